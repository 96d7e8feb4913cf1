#pragma once

#include "data/Box2F.h"
#include "data/Point2F.h"

// One rectangle of a texture placed at an offset inside an image.

namespace Ambrel
{
    class Texture;

    struct ImageSegment
    {
        ImageSegment() : texture(nullptr), rect(), offset(), textureOwned(true) {}

        Texture* texture;   // may be null
        Box2F rect;         // the region of the texture used, in texels
        Point2F offset;     // where that region's top-left lies in the image
        bool textureOwned;  // the image releases the texture when it is unloaded
    };
}
