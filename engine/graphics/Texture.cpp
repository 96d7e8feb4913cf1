/*
 * Wraps one GL texture name together with the Bitmap last uploaded into it. Init (or InitWithData,
 * which also hands over a buffer) must run first, because Upload and Refresh refuse to work while
 * textureID is 0. Upload binds the name, sends the bitmap's pixels and keeps the bitmap pointer,
 * which the size, format and alpha queries then read. Refresh resends that bitmap's pixels into
 * the existing storage. BitmapDataRelease and Deinit both free the owned buffer through
 * dataAllocator; only Deinit deletes the GL name.
 */
#include "graphics/Texture.h"

#include <cmath>

#include <epoxy/gl.h>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "graphics/Bitmap.h"
#include "graphics/Screen.h"

namespace Ambrel
{
    namespace
    {
        // The GL form of a bitmap format; false for formats GL cannot take.
        bool FormatMap(int format, GLenum* glFormat, GLenum* glType)
        {
            // Internal and external formats are the same unsized enum; the 8-bit native variants
            // share the plain RGB8/RGBA8 mapping.
            switch (format)
            {
            case Bitmap::RGB8:
            case Bitmap::RGB8_NATIVE:
                *glFormat = GL_RGB;
                *glType = GL_UNSIGNED_BYTE;
                return true;
            case Bitmap::RGBA8:
            case Bitmap::RGBA8_NATIVE:
                *glFormat = GL_RGBA;
                *glType = GL_UNSIGNED_BYTE;
                return true;
            case Bitmap::RGBA4:
                *glFormat = GL_RGBA;
                *glType = GL_UNSIGNED_SHORT_4_4_4_4;
                return true;
            case Bitmap::RGB565:
                *glFormat = GL_RGB;
                *glType = GL_UNSIGNED_SHORT_5_6_5;
                return true;
            case Bitmap::LA8:
                *glFormat = GL_LUMINANCE_ALPHA;
                *glType = GL_UNSIGNED_BYTE;
                return true;
            default:
                return false;
            }
        }

        // Clearing the lowest set bit leaves zero only for a single bit: 64 & 63 is 0, but 96 & 95
        // is 64; zero and negatives fail the first test.
        bool PowerOfTwoCheck(int value)
        {
            return (value > 0) && ((value & (value - 1)) == 0);
        }
    }

    Texture::Texture() : mipmapLevelCount(1), bitmap(nullptr), textureID(0), data(nullptr), dataAllocator(nullptr)
    {
    }

    Texture::~Texture()
    {
    }

    // A second call keeps the existing name instead of generating another one; the heap id is not
    // used here.
    bool Texture::Init(int)
    {
        if (!textureID)
        {
            GLuint name = 0;
            glGenTextures(1, &name);
            textureID = name;
        }
        AMBREL_ASSERT(textureID);
        return textureID != 0;
    }

    // The buffer is recorded before Init runs, so Deinit frees it even when Init fails.
    bool Texture::InitWithData(void* data, Allocator* dataAllocator, int heapId)
    {
        this->data = data;
        this->dataAllocator = dataAllocator;
        return Init(heapId);
    }

    // The bitmap pointer is left alone here; TextureDestroy takes it with BitmapTake before
    // calling this.
    void Texture::Deinit()
    {
        if (textureID)
        {
            theScreen.TextureChange(textureID);
            GLuint name = textureID;
            glDeleteTextures(1, &name);
            textureID = 0;
        }
        mipmapLevelCount = 1;
        if (data && dataAllocator)
        {
            dataAllocator->Free(data);
        }
        data = nullptr;
        dataAllocator = nullptr;
    }

    bool Texture::Upload(Bitmap* _bitmap, bool mipmaps)
    {
        AMBREL_ASSERT(_bitmap);
        // On any refusal the previously remembered bitmap stays in place, because bitmap is only
        // assigned after glTexImage2D.
        if (!_bitmap || !textureID || !_bitmap->DataGet())
        {
            return false;
        }
        GLenum glFormat;
        GLenum glType;
        if (!FormatMap(_bitmap->FormatGet(), &glFormat, &glType))
        {
            return false;
        }
        int width = _bitmap->WidthGet();
        int height = _bitmap->HeightGet();
        // A 256x256 bitmap with mipmaps asked for generates them; 256x128 or 100x100 uploads level
        // 0 only.
        bool generate = mipmaps && (width == height) && PowerOfTwoCheck(width);

        // Quads already collected with this texture show its old contents.
        theScreen.TextureChange(textureID);
        glBindTexture(GL_TEXTURE_2D, textureID);
        // Rows are packed without padding (RGB rows need not be 4-byte multiples).
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (generate)
        {
            // The flag must be set before the level-0 upload, because generation is triggered by
            // changes to level 0.
            glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        }
        glTexImage2D(GL_TEXTURE_2D, 0, (GLint)glFormat, width, height, 0, glFormat, glType, _bitmap->DataGet());
        bitmap = _bitmap;
        // log2 of the width plus one level: 256 gives 8 + 1 = 9 levels, and 1x1 gives 1; lround
        // absorbs rounding error in log2.
        mipmapLevelCount = generate ? (int)std::lround(std::log2((double)width)) + 1 : 1;
        return true;
    }

    bool Texture::Refresh()
    {
        AMBREL_ASSERT(bitmap);
        if (!bitmap || !bitmap->DataGet() || !textureID)
        {
            return false;
        }
        GLenum glFormat;
        GLenum glType;
        if (!FormatMap(bitmap->FormatGet(), &glFormat, &glType))
        {
            return false;
        }
        theScreen.ProgramSelect(true);
        glBindTexture(GL_TEXTURE_2D, textureID);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // glTexSubImage2D writes into the storage Upload made, so the bitmap must still have the
        // size it had at upload.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, bitmap->WidthGet(), bitmap->HeightGet(), glFormat, glType, bitmap->DataGet());
        return true;
    }

    void Texture::BitmapDataRelease()
    {
        if (bitmap)
        {
            bitmap->Deinit();
        }
        if (data && dataAllocator)
        {
            dataAllocator->Free(data);
        }
        data = nullptr;
        dataAllocator = nullptr;
    }

    int Texture::WidthGet() const
    {
        AMBREL_ASSERT(bitmap);
        return bitmap ? bitmap->WidthGet() : 0;
    }

    int Texture::HeightGet() const
    {
        AMBREL_ASSERT(bitmap);
        return bitmap ? bitmap->HeightGet() : 0;
    }

    Point2I Texture::DimensionsGet() const
    {
        AMBREL_ASSERT(bitmap);
        return bitmap ? bitmap->DimensionsGet() : Point2I(0, 0);
    }

    bool Texture::AlphaCheck() const
    {
        return bitmap && Bitmap::FormatAlphaCheck(bitmap->FormatGet());
    }

    // Lets a caller detect whether a later Upload accepted a new bitmap: after this the pointer
    // stays null until an upload succeeds.
    Bitmap* Texture::BitmapTake()
    {
        Bitmap* taken = bitmap;
        bitmap = nullptr;
        return taken;
    }
}
