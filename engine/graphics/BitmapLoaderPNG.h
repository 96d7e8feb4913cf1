#pragma once

#include "graphics/BitmapLoader.h"

// The engine's own PNG reader and writer. The chunk stream is parsed here;
// zlib only inflates and deflates. Reads 8-bit truecolour files (colour types
// 2 and 6, plain or Adam7-interlaced) and the raw-deflate variant with a
// leading "CgBI" chunk; anything else is refused with a Warning and null.
// Writes RGB8 and RGBA8 bitmaps (and the two native 8-bit formats).

namespace Ambrel
{
    class BitmapLoaderPNG : public BitmapLoader
    {
    public:
        BitmapLoaderPNG() {}
        ~BitmapLoaderPNG() override;

        Bitmap* Load(File* file, Allocator* dataAllocator, int bitmapHeapId, int tempHeapId) override;
        bool Save(Bitmap* bitmap, File* file, int tempHeapId) override;
    };

    // The one instance that serves the whole program.
    extern BitmapLoaderPNG theBitmapLoaderPNG;
}
