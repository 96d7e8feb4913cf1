/*
 * Keeps loaded textures in a reference-counted cache keyed by name and file manager, plus a map of
 * reload records keyed by texture. CommonInit must run before Unload or Deinit do anything with
 * the cache; until then Unload destroys textures directly. Both Unload overloads and Deinit end in
 * TextureDestroy, which removes the record, returns the bitmap to the bitmap manager, deletes the
 * GL name and deletes the object.
 */
#include "graphics/TextureManagerCommon.h"

#include "core/Assert.h"
#include "core/Table.h"
#include "graphics/BitmapManagerDefault.h"
#include "graphics/Texture.h"

namespace Ambrel
{
    namespace
    {
        // EntriesVisit callback; userData must be a Table<Texture*>.
        void TextureCollect(const FileKey&, FileReferenceEntry& entry, void* userData)
        {
            ((Table<Texture*>*)userData)->Add((Texture*)entry.data);
        }
    }

    TextureManagerCommon::TextureManagerCommon() : heapId(0), initialized(false)
    {
    }

    TextureManagerCommon::~TextureManagerCommon()
    {
    }

    bool TextureManagerCommon::CommonInit(int heapIdNew)
    {
        heapId = heapIdNew;
        cache.Init(heapId);
        // An out-of-range heap id such as -1 falls back to allocatorTable[0].
        reloadRecords.Init(nullptr, allocatorTable[((heapId >= 0) && (heapId < ALLOCATOR_TABLE_SIZE)) ? heapId : 0]);
        initialized = true;
        return true;
    }

    void TextureManagerCommon::Deinit()
    {
        if (!initialized)
        {
            return;
        }
        // Textures are gathered first, so the cache is torn down before any texture it points to
        // is deleted.
        Table<Texture*> textures;
        textures.Init(allocatorTemp);
        cache.EntriesVisit(TextureCollect, &textures);
        cache.Deinit();
        for (int i = 0; i < textures.SizeGet(); i++)
        {
            TextureDestroy(textures[i]);
        }
        textures.Deinit();
        reloadRecords.Deinit();
        initialized = false;
    }

    void TextureManagerCommon::TextureDestroy(Texture* texture)
    {
        // The record is removed first so no reload can later find a deleted texture.
        reloadRecords.Remove(texture);
        Bitmap* bitmap = texture->BitmapTake();
        if (bitmap)
        {
            theBitmapManager.Unload(bitmap);
        }
        texture->Deinit();
        delete texture;
    }

    void TextureManagerCommon::Unload(Texture* texture)
    {
        AMBREL_ASSERT(texture);
        if (!texture)
        {
            return;
        }
        FileKey key;
        // A texture absent from the cache, such as one made by Clone, skips reference counting and
        // is destroyed at once.
        if (initialized && cache.FindByData(texture, &key))
        {
            if (!cache.ReferenceRemoveByData(texture))
            {
                return;  // references remain
            }
        }
        TextureDestroy(texture);
    }

    void TextureManagerCommon::Unload(const char* name, FileManager* fileManager)
    {
        Texture* texture = initialized ? (Texture*)cache.Get(name, fileManager) : nullptr;
        if (texture)
        {
            Unload(texture);
        }
    }
}
