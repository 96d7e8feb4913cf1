/*
 * Builds images from files and hands them out through the shared cache. Load returns a cached
 * image when one exists, unless FLAG_UNIQUE is set, and otherwise picks a payload allocator and
 * tries the prepacked "<name>.img" before the PNG. A prepacked file is parsed by ImagePrepacked,
 * and each segment's pixels, which point into the payload, become a bitmap and then a texture. A
 * PNG goes through the bitmap manager, is premultiplied unless asked not to, and is cut into
 * power-of-two pieces, each uploaded as its own texture. Shared images then release their pixel
 * data and are added to the cache.
 */
#include "graphics/ImageManagerOpenGL.h"

#include <cstdio>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/Table.h"
#include "data/FileManager.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapManagerDefault.h"
#include "graphics/BitmapSegment.h"
#include "graphics/BitmapSplitter.h"
#include "graphics/Image.h"
#include "graphics/ImagePrepacked.h"
#include "graphics/ImageSegment.h"
#include "graphics/Texture.h"
#include "graphics/TextureManagerOpenGL.h"
#include "graphics/TexturePrepacked.h"

namespace Ambrel
{
    // The global manager; Init gives its cache a heap.
    ImageManagerOpenGL theImageManager;

    namespace
    {
        const int PATH_SIZE = 260;
        // Pieces are powers of two from 8 to 1024 pixels, cut in steps no smaller than 256.
        const int SPLIT_SIZE_MIN = 8;
        const int SPLIT_SIZE_MAX = 1024;
        const int SPLIT_SIZE_STEP = 256;
        const int ALLOCATOR_DEFAULT_INDEX = 10;

        // A texture for one segment bitmap; the texture owns the bitmap on success.
        Texture* SegmentTextureMake(Bitmap* bitmap, int heapId)
        {
            Texture* texture = AMBREL_NEW(heapId) Texture();
            AMBREL_ASSERT(texture);
            // On failure the texture is deleted and the bitmap stays with the caller, which must
            // unload it.
            if (!texture->Init(heapId) || !texture->Upload(bitmap, false))
            {
                texture->Deinit();
                delete texture;
                return nullptr;
            }
            return texture;
        }
    }

    ImageManagerOpenGL::~ImageManagerOpenGL()
    {
    }

    bool ImageManagerOpenGL::Init(int heapIdNew)
    {
        return CommonInit(heapIdNew);
    }

    void ImageManagerOpenGL::Deinit()
    {
        ImageManagerCommon::Deinit();
    }

    Image* ImageManagerOpenGL::PrepackedLoad(const char* name, Allocator* dataAllocator, int heapIdNew, FileManager* fileManager, int tempHeapId, bool* found)
    {
        *found = false;
        char path[PATH_SIZE];
        // A path that would be cut short counts as no file, so Load falls back to the PNG.
        int length = snprintf(path, PATH_SIZE, "%s.img", name);
        if ((length < 0) || (length >= PATH_SIZE) || !fileManager->GraphicsPathFind(path, nullptr, 0))
        {
            return nullptr;
        }
        *found = true;
        int payloadSize = 0;
        void* payload = TexturePrepacked::Load(path, dataAllocator, fileManager, tempHeapId, &payloadSize);
        if (!payload)
        {
            return nullptr;
        }
        ImagePrepacked reader;
        if (!reader.Init(payload, payloadSize, path))
        {
            // Freed here because no image owns the payload yet.
            dataAllocator->Free(payload);
            return nullptr;
        }
        Image* image = AMBREL_NEW(heapIdNew) Image();
        AMBREL_ASSERT(image);
        if (!image->Init(reader.SegmentCountGet(), heapIdNew))
        {
            delete image;
            dataAllocator->Free(payload);
            return nullptr;
        }
        // The image owns the payload from this point; ImageDestroy frees it through Deinit.
        image->DataSet(payload, dataAllocator);
        for (int i = 0; i < reader.SegmentCountGet(); i++)
        {
            ImagePrepackedSegment parsed;
            if (!reader.SegmentNext(&parsed))
            {
                ImageDestroy(image);
                return nullptr;
            }
            Bitmap* bitmap = theBitmapManager.BitmapCreate(reader.FormatGet(), heapIdNew);
            AMBREL_ASSERT(bitmap);
            // The bitmap is handed a pointer into the payload, which ImagePrepacked has checked
            // holds enough bytes for this size and format.
            bitmap->DataSet((void*)parsed.pixels, Point2I(parsed.width, parsed.height), reader.FormatGet());
            Texture* texture = SegmentTextureMake(bitmap, heapIdNew);
            if (!texture)
            {
                // The texture was not made, so the bitmap still belongs here.
                theBitmapManager.Unload(bitmap);
                ImageDestroy(image);
                return nullptr;
            }
            ImageSegment segment;
            segment.texture = texture;
            segment.rect = parsed.rect;
            segment.offset = parsed.offset;
            segment.textureOwned = true;
            image->SegmentSet(segment, i);
        }
        return image;
    }

    Image* ImageManagerOpenGL::PngLoad(const char* name, int flags, Allocator* dataAllocator, int heapIdNew, FileManager* fileManager, int tempHeapId)
    {
        Bitmap* bitmap = theBitmapManager.Load(name, dataAllocator, heapIdNew, fileManager, tempHeapId);
        if (!bitmap)
        {
            return nullptr;
        }
        if (!(flags & FLAG_KEEP_COLORS))
        {
            bitmap->PreMultiplyAlpha();
        }
        bool success = false;
        // A null table with success means the bitmap already fits a texture whole; failure unloads
        // the bitmap.
        Table<BitmapSegment>* pieces = BitmapSplitter::Split(bitmap, &success, SPLIT_SIZE_MIN, SPLIT_SIZE_MAX, SPLIT_SIZE_STEP, dataAllocator, heapIdNew, tempHeapId);
        if (!success)
        {
            theBitmapManager.Unload(bitmap);
            return nullptr;
        }
        Image* image = AMBREL_NEW(heapIdNew) Image();
        if (!pieces)
        {
            // Already texture-shaped: one segment over the bitmap itself.
            Texture* texture = image->Init(1, heapIdNew) ? SegmentTextureMake(bitmap, heapIdNew) : nullptr;
            if (!texture)
            {
                theBitmapManager.Unload(bitmap);
                ImageDestroy(image);
                return nullptr;
            }
            ImageSegment segment;
            segment.texture = texture;
            segment.rect = Box2F(0.0f, 0.0f, (float)bitmap->WidthGet(), (float)bitmap->HeightGet());
            segment.offset = Point2F(0.0f, 0.0f);
            segment.textureOwned = true;
            image->SegmentSet(segment, 0);
            return image;
        }

        // Each piece has its own bitmap, so the source bitmap is not needed once the split is
        // done.
        theBitmapManager.Unload(bitmap);
        bool failed = !image->Init(pieces->SizeGet(), heapIdNew);
        for (int i = 0; i < pieces->SizeGet(); i++)
        {
            BitmapSegment& piece = (*pieces)[i];
            // After a failure later pieces get no texture and keep their bitmaps for SegmentsFree.
            Texture* texture = failed ? nullptr : SegmentTextureMake(piece.bitmap, heapIdNew);
            if (!texture)
            {
                // This piece and the rest are unloaded with the table.
                failed = true;
                continue;
            }
            ImageSegment segment;
            segment.texture = texture;
            segment.rect = Box2F((float)piece.rect.x, (float)piece.rect.y, (float)piece.rect.width, (float)piece.rect.height);
            segment.offset = Point2F((float)piece.position.x, (float)piece.position.y);
            segment.textureOwned = true;
            image->SegmentSet(segment, i);
            // Nulling keeps SegmentsFree from freeing a bitmap the texture now holds.
            piece.bitmap = nullptr;  // the texture has it now
        }
        BitmapSplitter::SegmentsFree(pieces);
        if (failed)
        {
            // Unloads the textures already made for earlier pieces.
            ImageDestroy(image);
            return nullptr;
        }
        return image;
    }

    Image* ImageManagerOpenGL::Load(const char* name, int flags, Allocator* dataAllocator, int heapIdNew, FileManager* fileManager, int tempHeapId)
    {
        if (!name || !fileManager)
        {
            return nullptr;
        }
        bool unique = (flags & FLAG_UNIQUE) != 0;
        if (!unique)
        {
            // A hit adds a reference and returns the cached image.
            Image* cached = (Image*)cache.ReferenceAdd(name, fileManager);
            if (cached)
            {
                return cached;
            }
        }
        if (!dataAllocator)
        {
            // Unique images keep their payload, so they take a fixed allocator; shared ones
            // release it at once and take tempHeapId's entry when it is in range, else entry 0.
            dataAllocator = unique ? allocatorTable[ALLOCATOR_DEFAULT_INDEX] : allocatorTable[((tempHeapId >= 0) && (tempHeapId < ALLOCATOR_TABLE_SIZE)) ? tempHeapId : 0];
        }
        bool prepackedFound = false;
        Image* image = PrepackedLoad(name, dataAllocator, heapIdNew, fileManager, tempHeapId, &prepackedFound);
        // The PNG is tried only when no .img file exists at all.
        if (!image && !prepackedFound)
        {
            image = PngLoad(name, flags, dataAllocator, heapIdNew, fileManager, tempHeapId);
        }
        if (!image)
        {
            WarningPrintf("ImageManagerOpenGL::Load -- Unable to load image: %s\n", name);
            return nullptr;
        }
        if (!unique)
        {
            // Pixel data is dropped before caching, so shared images cannot be cloned and hit-test
            // by bounds only.
            image->DataRelease();
            cache.Add(name, fileManager, image, 0);
        }
        return image;
    }
}
