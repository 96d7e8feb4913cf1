#pragma once

#include "data/Point2I.h"
#include "graphics/BitmapRect.h"

// One texture-sized piece of a larger bitmap (see BitmapSplitter).

namespace Ambrel
{
    class Bitmap;

    struct BitmapSegment
    {
        BitmapSegment() : position(0, 0), rect(), bitmap(nullptr) {}

        Point2I position;  // where the piece's top-left lies in the source bitmap
        BitmapRect rect;   // the piece's content inside its own bitmap (x, y are 0)
        Bitmap* bitmap;    // owned; power-of-two sides
    };
}
