#pragma once

#include "core/Map.h"
#include "data/FileReferenceCounter.h"
#include "graphics/TextureReloadRecord.h"

// The shared part of texture managers: a reference-counted cache of loaded
// textures keyed by (file name, file manager), with a reload record for each
// texture that came from a PNG.

namespace Ambrel
{
    class FileManager;
    class Texture;

    class TextureManagerCommon
    {
    public:
        // Texture load flags.
        enum
        {
            FLAG_KEEP_COLORS = 1,  // do not premultiply by alpha
            FLAG_MIPMAPS = 2
        };

        TextureManagerCommon();
        virtual ~TextureManagerCommon();
        // Unloads every cached texture regardless of its references.
        virtual void Deinit();

        // Drops one reference of a cached texture; the last one (or any call
        // for an uncached texture) releases its bitmap, its GL texture and
        // the object.
        void Unload(Texture* texture);
        void Unload(const char* name, FileManager* fileManager);
        // Cached textures (for tests and statistics).
        int CachedCountGet() const { return cache.SizeGet(); }

    protected:
        bool CommonInit(int heapId);
        void TextureDestroy(Texture* texture);

        int heapId;
        bool initialized;
        FileReferenceCounter cache;
        Map<Texture*, TextureReloadRecord> reloadRecords;
    };
}
