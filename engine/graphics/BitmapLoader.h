#pragma once

// Reads bitmaps from files and writes them back. One implementation per file
// kind; BitmapLoaderPNG is the one this platform uses.

namespace Ambrel
{
    class Allocator;
    class Bitmap;
    class File;

    class BitmapLoader
    {
    public:
        virtual ~BitmapLoader();
        // Pixel data comes from dataAllocator, the Bitmap object from
        // bitmapHeapId, every temporary buffer from tempHeapId.
        virtual Bitmap* Load(File* file, Allocator* dataAllocator, int bitmapHeapId, int tempHeapId) = 0;
        virtual bool Save(Bitmap* bitmap, File* file, int tempHeapId) = 0;
    };
}
