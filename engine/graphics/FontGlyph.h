#pragma once

#include "data/Box2F.h"

// One character of a bitmap font: a tight rectangle of an image.

namespace Ambrel
{
    class Image;

    struct FontGlyph
    {
        FontGlyph() : image(nullptr), rect(), baselineOffset(0.0f) {}

        Image* image;
        Box2F rect;            // the glyph's opaque pixels, in image space
        float baselineOffset;  // from the rect's top to the baseline; 0 for an empty rect
    };
}
