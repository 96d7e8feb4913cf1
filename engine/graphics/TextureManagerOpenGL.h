#pragma once

#include "graphics/TextureManagerCommon.h"

// Loads textures: the prepacked "<name>.tex" when there is one, else
// "<name>.png" (premultiplied unless FLAG_KEEP_COLORS), found through the
// graphics paths. Textures from PNG files are loaded again on
// "OnOSFocusGain" when their file changed.

namespace Ambrel
{
    class Allocator;
    class EventRegistration;
    class FileManager;
    class Texture;

    class TextureManagerOpenGL : public TextureManagerCommon
    {
    public:
        TextureManagerOpenGL();
        ~TextureManagerOpenGL() override;

        bool Init(int heapId);
        void Deinit() override;

        Texture* Load(const char* name, int flags, Allocator* dataAllocator, int heapId, FileManager* fileManager, int tempHeapId);
        // A new texture with a copy of the source's bitmap (when it still has
        // pixel data); not cached.
        Texture* Clone(Texture* sourceTexture, Allocator* dataAllocator, int heapId);
        // Reloads every PNG texture whose file time changed.
        void OnOSFocusGain();

    private:
        Texture* PrepackedLoad(const char* name, int flags, int heapId, FileManager* fileManager, int tempHeapId);
        Texture* PngLoad(const char* name, int flags, int heapId, FileManager* fileManager, int tempHeapId, Allocator* pixelAllocator);

        EventRegistration* focusGainRegistration;
    };

    extern TextureManagerOpenGL theTextureManager;
}
