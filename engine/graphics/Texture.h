#pragma once

#include "data/Point2I.h"

// One OpenGL texture object and the Bitmap it was made from. The bitmap stays
// for its dimensions and format; on this platform its pixel data is released
// after upload (BitmapDataRelease), so only GL memory holds the pixels.

namespace Ambrel
{
    class Allocator;
    class Bitmap;

    class Texture
    {
    public:
        Texture();
        virtual ~Texture();

        // Creates the GL texture name.
        bool Init(int heapId);
        // Init, and take ownership of a buffer (a prepacked file) that the
        // bitmap borrows; it is freed through dataAllocator.
        bool InitWithData(void* data, Allocator* dataAllocator, int heapId);
        void Deinit();

        // Uploads the bitmap's pixels (RGB8, RGBA8, RGBA4, RGB565, LA8 and the
        // two native 8-bit formats) and remembers the bitmap. Mipmaps only for
        // square power-of-two bitmaps.
        bool Upload(Bitmap* bitmap, bool mipmaps);
        // Uploads the remembered bitmap's pixels again.
        bool Refresh();
        // Frees the bitmap's pixel data (the Bitmap object stays) and the owned buffer.
        void BitmapDataRelease();

        int WidthGet() const;
        int HeightGet() const;
        Point2I DimensionsGet() const;
        bool AlphaCheck() const;
        Bitmap* BitmapGet() const { return bitmap; }
        // Forgets the bitmap without releasing it (the caller takes it).
        Bitmap* BitmapTake();
        unsigned int TextureIDGet() const { return textureID; }
        int MipmapLevelCountGet() const { return mipmapLevelCount; }

        int mipmapLevelCount;
        Bitmap* bitmap;
        unsigned int textureID;
        void* data;
        Allocator* dataAllocator;

    private:
        Texture(const Texture&);
        Texture& operator=(const Texture&);
    };
}
