#pragma once

#include "graphics/ImageManagerCommon.h"

// Loads images: the prepacked "<name>.img" when there is one, else
// "<name>.png" (premultiplied unless FLAG_KEEP_COLORS) cut into power-of-two
// textures. Shared images are cached and their pixel data released after
// upload; unique images keep it (for cloning and per-pixel hit tests).

namespace Ambrel
{
    class Allocator;
    class FileManager;
    class Image;

    class ImageManagerOpenGL : public ImageManagerCommon
    {
    public:
        ImageManagerOpenGL() {}
        ~ImageManagerOpenGL() override;

        bool Init(int heapId);
        void Deinit() override;

        Image* Load(const char* name, int flags, Allocator* dataAllocator, int heapId, FileManager* fileManager, int tempHeapId);

    private:
        Image* PrepackedLoad(const char* name, Allocator* dataAllocator, int heapId, FileManager* fileManager, int tempHeapId, bool* found);
        Image* PngLoad(const char* name, int flags, Allocator* dataAllocator, int heapId, FileManager* fileManager, int tempHeapId);
    };

    extern ImageManagerOpenGL theImageManager;
}
