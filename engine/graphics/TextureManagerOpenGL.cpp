/*
 * Loads textures through the shared cache: Load returns a cached texture with one more reference,
 * else tries PrepackedLoad and then PngLoad, adds the result to the cache and releases its
 * CPU-side pixels. Textures from PNG files also get a reload record holding their flags, heaps,
 * allocator and file time. Init registers OnOSFocusGain with the event manager and Deinit removes
 * that registration before the common teardown. On focus gain, each PNG texture whose file time
 * differs from its record is loaded again and re-uploaded in place, keeping its GL name and its
 * cache entry.
 */
#include "graphics/TextureManagerOpenGL.h"

#include <cstdio>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "core/Table.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapManagerDefault.h"
#include "graphics/Texture.h"
#include "graphics/TexturePrepacked.h"

namespace Ambrel
{
    TextureManagerOpenGL theTextureManager;

    namespace
    {
        // snprintf reports the untruncated length, so a 256-character name needs 261 bytes with
        // ".tex" and the terminator; its length of 260 is refused.
        const int PATH_SIZE = 260;

        bool PowerOfTwoCheck(int value)
        {
            return (value > 0) && ((value & (value - 1)) == 0);
        }

        Allocator* AllocatorOfHeap(int heapId)
        {
            return allocatorTable[((heapId >= 0) && (heapId < ALLOCATOR_TABLE_SIZE)) ? heapId : 0];
        }

        struct ReloadCandidate
        {
            const char* name;
            FileManager* fileManager;
            Texture* texture;
        };

        void ReloadCollect(const FileKey& key, FileReferenceEntry& entry, void* userData)
        {
            ReloadCandidate candidate = {key.fileName, key.fileManager, (Texture*)entry.data};
            ((Table<ReloadCandidate>*)userData)->Add(candidate);
        }
    }

    TextureManagerOpenGL::TextureManagerOpenGL() : focusGainRegistration(nullptr)
    {
    }

    TextureManagerOpenGL::~TextureManagerOpenGL()
    {
    }

    bool TextureManagerOpenGL::Init(int heapIdNew)
    {
        CommonInit(heapIdNew);
        focusGainRegistration = theEventManager.Register("OnOSFocusGain", this, &TextureManagerOpenGL::OnOSFocusGain);
        return true;
    }

    void TextureManagerOpenGL::Deinit()
    {
        if (focusGainRegistration)
        {
            theEventManager.Unregister(focusGainRegistration);
            focusGainRegistration = nullptr;
        }
        TextureManagerCommon::Deinit();
    }

    Texture* TextureManagerOpenGL::PrepackedLoad(const char* name, int flags, int heapIdNew, FileManager* fileManager, int tempHeapId)
    {
        char path[PATH_SIZE];
        int length = snprintf(path, PATH_SIZE, "%s.tex", name);
        if ((length < 0) || (length >= PATH_SIZE))
        {
            return nullptr;
        }
        Allocator* pixelAllocator = AllocatorOfHeap(tempHeapId);
        int payloadSize = 0;
        // The payload is the inflated ".tex" contents from the temporary heap's allocator.
        uint8_t* payload = (uint8_t*)TexturePrepacked::Load(path, pixelAllocator, fileManager, tempHeapId, &payloadSize);
        if (!payload)
        {
            return nullptr;
        }
        int format;
        int width;
        int height;
        if (!TexturePrepacked::TextureHeaderParse(payload, payloadSize, path, &format, &width, &height))
        {
            pixelAllocator->Free(payload);
            return nullptr;
        }
        Bitmap* bitmap = theBitmapManager.BitmapCreate(format, heapIdNew);
        AMBREL_ASSERT(bitmap);
        Texture* texture = AMBREL_NEW(heapIdNew) Texture();
        AMBREL_ASSERT(texture);
        // The bitmap points into the payload past its 12-byte header instead of copying, so the
        // payload must live as long as the texture uses it.
        bitmap->DataSet(payload + TexturePrepacked::TEXTURE_HEADER_SIZE, Point2I(width, height), format);
        // InitWithData hands the payload to the texture even when Init fails, so the failure path
        // frees it through Deinit.
        bool success = texture->InitWithData(payload, pixelAllocator, heapIdNew) && texture->Upload(bitmap, (flags & FLAG_MIPMAPS) != 0);
        if (!success)
        {
            texture->Deinit();  // frees the payload too
            delete texture;
            theBitmapManager.Unload(bitmap);
            return nullptr;
        }
        return texture;
    }

    Texture* TextureManagerOpenGL::PngLoad(const char* name, int flags, int heapIdNew, FileManager* fileManager, int tempHeapId, Allocator* pixelAllocator)
    {
        if (!theBitmapManager.Exists(name, fileManager))
        {
            return nullptr;
        }
        Bitmap* bitmap = theBitmapManager.Load(name, pixelAllocator, heapIdNew, fileManager, tempHeapId);
        if (!bitmap)
        {
            DebugPrintf("TextureManagerOpenGL::Load -- Unable to load bitmap for texture: \"%s\"\n", name);
            return nullptr;
        }
        // Non-power-of-two sides only warn; such a bitmap still uploads, and Upload then skips
        // mipmaps.
        if (!PowerOfTwoCheck(bitmap->WidthGet()) || !PowerOfTwoCheck(bitmap->HeightGet()))
        {
            WarningPrintf("TextureManagerOpenGL::Load -- '%s' has an edge size that is not a power of 2. (%dx%d)\n", name, bitmap->WidthGet(), bitmap->HeightGet());
        }
        if (!(flags & FLAG_KEEP_COLORS))
        {
            bitmap->PreMultiplyAlpha();
        }
        Texture* texture = AMBREL_NEW(heapIdNew) Texture();
        if (!texture->Init(heapIdNew) || !texture->Upload(bitmap, (flags & FLAG_MIPMAPS) != 0))
        {
            texture->Deinit();
            delete texture;
            theBitmapManager.Unload(bitmap);
            return nullptr;
        }
        return texture;
    }

    Texture* TextureManagerOpenGL::Load(const char* name, int flags, Allocator* dataAllocator, int heapIdNew, FileManager* fileManager, int tempHeapId)
    {
        if (!name || !fileManager)
        {
            return nullptr;
        }
        // ReferenceAdd both finds an existing entry and counts the new reference, so a hit returns
        // with no load.
        Texture* cached = (Texture*)cache.ReferenceAdd(name, fileManager);
        if (cached)
        {
            return cached;
        }
        Texture* texture = PrepackedLoad(name, flags, heapIdNew, fileManager, tempHeapId);
        bool fromPng = false;
        if (!texture)
        {
            // Reached for a missing ".tex" as well as a damaged one.
            texture = PngLoad(name, flags, heapIdNew, fileManager, tempHeapId, AllocatorOfHeap(tempHeapId));
            fromPng = texture != nullptr;
        }
        if (!texture)
        {
            WarningPrintf("TextureManagerOpenGL::Load -- Unable to load texture: %s\n", name);
            return nullptr;
        }
        cache.Add(name, fileManager, texture, 0);
        if (fromPng)
        {
            // The dataAllocator argument is used only here, for later reloads; the first load
            // reads pixels through the temporary heap's allocator.
            TextureReloadRecord record = {flags, dataAllocator, heapIdNew, tempHeapId, theBitmapManager.FileTimeGet(name, fileManager)};
            reloadRecords.Set(texture, record);
        }
        // For a prepacked texture this frees the payload; for a PNG it calls Deinit on the bitmap.
        // The pixels then stay in GL memory.
        texture->BitmapDataRelease();
        return texture;
    }

    Texture* TextureManagerOpenGL::Clone(Texture* sourceTexture, Allocator* dataAllocator, int heapIdNew)
    {
        AMBREL_ASSERT(sourceTexture);
        AMBREL_ASSERT(dataAllocator);
        if (!sourceTexture || !dataAllocator)
        {
            return nullptr;
        }
        Texture* texture = AMBREL_NEW(heapIdNew) Texture();
        if (!texture->Init(heapIdNew))
        {
            texture->Deinit();
            delete texture;
            return nullptr;
        }
        Bitmap* sourceBitmap = sourceTexture->BitmapGet();
        if (sourceBitmap && sourceBitmap->DataGet())
        {
            // Only possible while the source still has pixel data; textures from Load have
            // released theirs, so for those the clone is an empty GL name.
            Bitmap* bitmap = sourceBitmap->Clone(dataAllocator, heapIdNew);
            // Mipmaps are asked for exactly when the source has more than one level.
            if (!bitmap || !texture->Upload(bitmap, sourceTexture->MipmapLevelCountGet() > 1))
            {
                if (bitmap)
                {
                    theBitmapManager.Unload(bitmap);
                }
                // Upload did not record the bitmap, so Unload, which finds no cache entry,
                // destroys the texture without touching the bitmap freed above.
                Unload(texture);
                return nullptr;
            }
        }
        return texture;
    }

    void TextureManagerOpenGL::OnOSFocusGain()
    {
        // With no records no texture came from a PNG, so the cache walk is skipped.
        if (!initialized || reloadRecords.EmptyCheck())
        {
            return;
        }
        Table<ReloadCandidate> candidates;
        candidates.Init(allocatorTemp);
        // Candidates keep the cache's own file name pointers; nothing in the loop removes cache
        // entries, so these pointers stay valid.
        cache.EntriesVisit(ReloadCollect, &candidates);
        for (int i = 0; i < candidates.SizeGet(); i++)
        {
            ReloadCandidate& candidate = candidates[i];
            TextureReloadRecord* record = reloadRecords.ValueFind(candidate.texture);
            if (!record)
            {
                continue;
            }
            int64_t fileTime = theBitmapManager.FileTimeGet(candidate.name, candidate.fileManager);
            if (fileTime == record->fileTime)
            {
                continue;
            }
            Allocator* pixelAllocator = record->dataAllocator ? record->dataAllocator : AllocatorOfHeap(record->tempHeapId);
            Bitmap* bitmap = theBitmapManager.Load(candidate.name, pixelAllocator, record->heapId, candidate.fileManager, record->tempHeapId);
            // The record's file time is not updated, so the next focus gain tries again.
            if (!bitmap)
            {
                DebugPrintf("TextureManagerOpenGL::OnOSFocusGain -- Unable to load bitmap for texture: \"%s\"\n", candidate.name);
                continue;
            }
            if (!(record->flags & FLAG_KEEP_COLORS))
            {
                bitmap->PreMultiplyAlpha();
            }
            // The old bitmap is taken first so a refused upload leaves the texture's pointer null,
            // which the check below relies on.
            Bitmap* previous = candidate.texture->BitmapTake();
            if (previous)
            {
                theBitmapManager.Unload(previous);
            }
            candidate.texture->Upload(bitmap, (record->flags & FLAG_MIPMAPS) != 0);
            if (!candidate.texture->BitmapGet())
            {
                theBitmapManager.Unload(bitmap);  // the upload refused it
            }
            candidate.texture->BitmapDataRelease();
            // Updated even when the upload was refused, so the same file is not retried until its
            // time changes again.
            record->fileTime = fileTime;
        }
        candidates.Deinit();
    }
}
