/*
 * Shares images through a reference-counted cache keyed by name and file manager, and builds
 * derived images from existing ones. Unload drops one cache reference and destroys the image when
 * none remain, or destroys it at once when it was never cached. ImageDestroy unloads only the
 * segment textures flagged as owned, so a sub-image that borrows a source's textures never frees
 * them. CloneCreate gives every segment its own copied texture, and SubImageCreate clips an image
 * to a rectangle in two passes. Deinit gathers every cached image, tears down the cache, then
 * destroys each image.
 */
#include "graphics/ImageManagerCommon.h"

#include <cmath>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/Table.h"
#include "data/Box2F.h"
#include "data/Point2F.h"
#include "graphics/Bitmap.h"
#include "graphics/Image.h"
#include "graphics/ImageSegment.h"
#include "graphics/Texture.h"
#include "graphics/TextureManagerOpenGL.h"

namespace Ambrel
{
    namespace
    {
        // userData is the table Deinit passes in, and entry.data is the image pointer the loader
        // stored with cache.Add.
        void ImageCollect(const FileKey&, FileReferenceEntry& entry, void* userData)
        {
            ((Table<Image*>*)userData)->Add((Image*)entry.data);
        }
    }

    ImageManagerCommon::ImageManagerCommon() : heapId(0), initialized(false)
    {
    }

    ImageManagerCommon::~ImageManagerCommon()
    {
    }

    bool ImageManagerCommon::CommonInit(int heapIdNew)
    {
        heapId = heapIdNew;
        cache.Init(heapId);
        initialized = true;
        return true;
    }

    void ImageManagerCommon::Deinit()
    {
        // Deinit before CommonInit, or a second Deinit, does nothing.
        if (!initialized)
        {
            return;
        }
        // Pointers are gathered before cache.Deinit so they survive the cache's teardown, and each
        // image is destroyed once whatever its reference count.
        Table<Image*> images;
        images.Init(allocatorTemp);
        cache.EntriesVisit(ImageCollect, &images);
        cache.Deinit();
        for (int i = 0; i < images.SizeGet(); i++)
        {
            ImageDestroy(images[i]);
        }
        images.Deinit();
        initialized = false;
    }

    void ImageManagerCommon::ImageDestroy(Image* image)
    {
        // Borrowed textures, as in sub-images, are left to the image that owns them.
        for (int i = 0; i < image->SegmentCountGet(); i++)
        {
            const ImageSegment& segment = image->SegmentGet(i);
            if (segment.texture && segment.textureOwned)
            {
                theTextureManager.Unload(segment.texture);
            }
        }
        // Deinit must come after the loop, since it deletes the segment array the loop reads.
        image->Deinit();
        delete image;
    }

    void ImageManagerCommon::Unload(Image* image)
    {
        AMBREL_ASSERT(image);
        if (!image)
        {
            return;
        }
        FileKey key;
        // Images outside the cache, such as unique loads, clones and sub-images, or any image
        // after Deinit, go straight to ImageDestroy.
        if (initialized && cache.FindByData(image, &key))
        {
            if (!cache.ReferenceRemoveByData(image))
            {
                return;  // references remain
            }
        }
        ImageDestroy(image);
    }

    Image* ImageManagerCommon::CloneCreate(Image* sourceImage, Allocator* dataAllocator, int heapIdNew)
    {
        AMBREL_ASSERT(sourceImage);
        AMBREL_ASSERT(dataAllocator);
        if (!sourceImage || !dataAllocator)
        {
            return nullptr;
        }
        int count = sourceImage->SegmentCountGet();
        // Every segment is checked before allocating, so a source missing bitmap data fails with
        // nothing built.
        for (int i = 0; i < count; i++)
        {
            Texture* texture = sourceImage->SegmentGet(i).texture;
            if (!texture || !texture->BitmapGet() || !texture->BitmapGet()->DataGet())
            {
                return nullptr;
            }
        }
        Image* image = AMBREL_NEW(heapIdNew) Image();
        if (!image->Init(count, heapIdNew))
        {
            delete image;
            return nullptr;
        }
        for (int i = 0; i < count; i++)
        {
            // The copy keeps the rect and offset; only the texture is replaced by a clone.
            ImageSegment segment = sourceImage->SegmentGet(i);
            segment.texture = theTextureManager.Clone(segment.texture, allocatorDefault, heapIdNew);
            segment.textureOwned = true;
            if (!segment.texture)
            {
                WarningPrintf("ImageManagerCommon::CloneCreate -- Unable to clone texture for segment %d.\n", i);
                // Destroys the textures cloned so far; segments not yet set have no texture and
                // are skipped.
                ImageDestroy(image);
                return nullptr;
            }
            image->SegmentSet(segment, i);
        }
        return image;
    }

    Image* ImageManagerCommon::SubImageCreate(Image* sourceImage, const Box2F& rect, const Point2F& offset, int heapIdNew)
    {
        AMBREL_ASSERT(sourceImage);
        if (!sourceImage)
        {
            return nullptr;
        }
        int count = 0;
        // Pass 0 counts the segments that meet rect so Init gets the exact size; pass 1 allocates
        // and fills them with the same clipping.
        for (int pass = 0; pass < 2; pass++)
        {
            Image* image = nullptr;
            if (pass == 1)
            {
                if (count == 0)
                {
                    return nullptr;
                }
                image = AMBREL_NEW(heapIdNew) Image();
                if (!image->Init(count, heapIdNew))
                {
                    delete image;
                    return nullptr;
                }
            }
            int index = 0;
            for (int i = 0; i < sourceImage->SegmentCountGet(); i++)
            {
                const ImageSegment& segment = sourceImage->SegmentGet(i);
                Texture* texture = segment.texture;
                AMBREL_ASSERT(texture);
                if (!texture)
                {
                    continue;
                }
                // rect in this segment's texel space, cut to the segment.
                float sx = rect.x - segment.offset.x + segment.rect.x;
                float sy = rect.y - segment.offset.y + segment.rect.y;
                float x0 = std::fmax(sx, segment.rect.x);
                float y0 = std::fmax(sy, segment.rect.y);
                float x1 = std::fmin(sx + rect.width, segment.rect.x + segment.rect.width);
                float y1 = std::fmin(sy + rect.height, segment.rect.y + segment.rect.height);
                if ((x1 <= x0) || (y1 <= y0))
                {
                    continue;
                }
                if (pass == 0)
                {
                    count++;
                    continue;
                }
                ImageSegment part;
                part.texture = texture;
                part.textureOwned = false;
                part.rect = Box2F(x0, y0, x1 - x0, y1 - y0);
                // The part keeps its place in source-image coordinates, moved only by offset; the
                // corner of rect does not become the origin.
                part.offset = Point2F(offset.x + segment.offset.x + (x0 - segment.rect.x), offset.y + segment.offset.y + (y0 - segment.rect.y));
                image->SegmentSet(part, index++);
            }
            if (pass == 1)
            {
                return image;
            }
        }
        return nullptr;
    }
}
