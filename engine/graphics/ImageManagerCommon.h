#pragma once

#include "data/FileReferenceCounter.h"

// The shared part of image managers: a reference-counted cache keyed by
// (file name, file manager), unloading, cloning and sub-images.

namespace Ambrel
{
    class Allocator;
    class FileManager;
    class Image;
    struct Box2F;
    struct Point2F;

    class ImageManagerCommon
    {
    public:
        // Image load flags.
        enum
        {
            FLAG_UNIQUE = 1,       // not shared, not cached, pixel data kept
            FLAG_KEEP_COLORS = 2   // do not premultiply by alpha
        };

        ImageManagerCommon();
        virtual ~ImageManagerCommon();
        // Unloads every cached image.
        virtual void Deinit();

        // Drops a reference of a cached image; the last one (or any call for
        // an uncached image) unloads the textures the image owns and deletes it.
        void Unload(Image* image);
        // A copy whose segments have their own textures; only for images whose
        // textures still have pixel data (unique images).
        Image* CloneCreate(Image* sourceImage, Allocator* dataAllocator, int heapId);
        // The part of an image inside rect, sharing the source's textures,
        // moved by offset. Null when rect meets no segment.
        Image* SubImageCreate(Image* sourceImage, const Box2F& rect, const Point2F& offset, int heapId);
        int CachedCountGet() const { return cache.SizeGet(); }

    protected:
        bool CommonInit(int heapId);
        static void ImageDestroy(Image* image);

        int heapId;
        bool initialized;
        FileReferenceCounter cache;
    };
}
