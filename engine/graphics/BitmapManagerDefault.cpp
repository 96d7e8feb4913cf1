/*
 * Turns a bare bitmap name into "<name>.png", finds and opens it through the file manager's
 * graphics path search, and hands the open file to the single PNG loader. It also converts loaded
 * 8-bit RGB or RGBA bitmaps into three 16-bit-per-pixel formats and a tiled 32-bit layout.
 * ConverterFind picks the pixel converter, and both BitmapDataConvert overloads share it: one
 * writes into a new bitmap, the other into a caller's buffer. Bitmaps from Load or BitmapCreate
 * are released with Unload, which deinitialises and deletes them. The global theBitmapManager is
 * the instance used by the rest of the program.
 */
#include "graphics/BitmapManagerDefault.h"

#include <cstdio>
#include <cstring>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/File.h"
#include "data/FileManager.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"

namespace Ambrel
{
    BitmapManagerDefault theBitmapManager;

    namespace
    {
        const int PATH_SIZE = 260;
        const int WII_TILE_SIZE = 4;

        // A converter reads width*height packed pixels of sourcePixelSize bytes, which is 3 for
        // RGB8 and 4 for RGBA8. The destination must already be large enough for the target
        // format.
        typedef void (*BitmapConverter)(uint8_t* destination, const uint8_t* source, int width, int height, int sourcePixelSize);

        // "<filename>.png"; false when it does not fit.
        bool PngPathMake(char* path, const char* filename)
        {
            // snprintf returns the untruncated length, so a 256-character filename gives 260 and
            // is rejected: the terminator would not fit in PATH_SIZE.
            int length = snprintf(path, PATH_SIZE, "%s.png", filename);
            return (length >= 0) && (length < PATH_SIZE);
        }

        inline int AlphaRead(const uint8_t* pixel, int sourcePixelSize)
        {
            // RGB8 pixels carry no alpha byte, so they convert as fully opaque.
            return (sourcePixelSize == 4) ? pixel[3] : 255;
        }

        void ConvertToRGBA4(uint8_t* destination, const uint8_t* source, int width, int height, int sourcePixelSize)
        {
            // The pixel count is widened to 64 bits so that width*height cannot overflow int on
            // large bitmaps.
            int64_t count = (int64_t)width * height;
            for (int64_t i = 0; i < count; i++, source += sourcePixelSize, destination += 2)
            {
                // Each channel keeps its top four bits; RGBA (255,128,0,255) packs to
                // 0xF000|0x800|0|0xF = 0xF80F. memcpy stores it in host byte order and needs no
                // alignment from the destination.
                uint16_t value = (uint16_t)(((source[0] >> 4) << 12) | ((source[1] >> 4) << 8) | ((source[2] >> 4) << 4) | (AlphaRead(source, sourcePixelSize) >> 4));
                memcpy(destination, &value, 2);
            }
        }

        void ConvertToRGB565(uint8_t* destination, const uint8_t* source, int width, int height, int sourcePixelSize)
        {
            int64_t count = (int64_t)width * height;
            for (int64_t i = 0; i < count; i++, source += sourcePixelSize, destination += 2)
            {
                // Red and blue keep five bits, green six: (255,128,0) gives 0xF800|(32<<5)|0 =
                // 0xFC00. Source alpha is dropped.
                uint16_t value = (uint16_t)(((source[0] >> 3) << 11) | ((source[1] >> 2) << 5) | (source[2] >> 3));
                memcpy(destination, &value, 2);
            }
        }

        void ConvertToLA8(uint8_t* destination, const uint8_t* source, int width, int height, int sourcePixelSize)
        {
            int64_t count = (int64_t)width * height;
            for (int64_t i = 0; i < count; i++, source += sourcePixelSize, destination += 2)
            {
                // This is an unweighted average; the largest sum, 765, divides to 255, so it
                // always fits a byte.
                destination[0] = (uint8_t)((source[0] + source[1] + source[2]) / 3);
                destination[1] = (uint8_t)AlphaRead(source, sourcePixelSize);
            }
        }

        void ConvertToWiiRGBA8(uint8_t* destination, const uint8_t* source, int width, int height, int sourcePixelSize)
        {
            for (int tileY = 0; tileY < height; tileY += WII_TILE_SIZE)
            {
                for (int tileX = 0; tileX < width; tileX += WII_TILE_SIZE)
                {
                    // Each 4x4 tile becomes 64 bytes: 32 bytes of alpha/red pairs for its 16
                    // pixels row by row, then 32 bytes of green/blue pairs. Tiles follow each
                    // other left to right, then top to bottom.
                    uint8_t* ar = destination;
                    uint8_t* gb = destination + 32;
                    for (int y = 0; y < WII_TILE_SIZE; y++)
                    {
                        const uint8_t* pixel = source + ((int64_t)(tileY + y) * width + tileX) * sourcePixelSize;
                        for (int x = 0; x < WII_TILE_SIZE; x++, pixel += sourcePixelSize)
                        {
                            *ar++ = (uint8_t)AlphaRead(pixel, sourcePixelSize);
                            *ar++ = pixel[0];
                            *gb++ = pixel[1];
                            *gb++ = pixel[2];
                        }
                    }
                    // Step past both 32-byte halves of the tile just written.
                    destination += 64;
                }
            }
        }

        BitmapConverter ConverterFind(int format, Bitmap* sourceBitmap)
        {
            int sourceFormat = sourceBitmap->FormatGet();
            // Only 8-bit RGB and RGBA sources are converted; any other source format gets no
            // converter.
            if ((sourceFormat != Bitmap::RGB8) && (sourceFormat != Bitmap::RGBA8))
            {
                return nullptr;
            }
            switch (format)
            {
            case Bitmap::RGBA4:
                return ConvertToRGBA4;
            case Bitmap::RGB565:
                return ConvertToRGB565;
            case Bitmap::LA8:
                return ConvertToLA8;
            case Bitmap::WII_RGBA8:
                // The tile loop reads four full rows and columns from every tile origin, so both
                // dimensions must be multiples of 4 to keep it inside the source.
                if ((sourceBitmap->WidthGet() % WII_TILE_SIZE) != 0)
                {
                    DebugPrintf("Bitmap conversion to WII_RGBA8 not possible.  Width of source bitmap must be a multiple of %d.\n", WII_TILE_SIZE);
                    return nullptr;
                }
                if ((sourceBitmap->HeightGet() % WII_TILE_SIZE) != 0)
                {
                    DebugPrintf("Bitmap conversion to WII_RGBA8 not possible.  Height of source bitmap must be a multiple of %d.\n", WII_TILE_SIZE);
                    return nullptr;
                }
                return ConvertToWiiRGBA8;
            default:
                return nullptr;
            }
        }
    }

    bool BitmapManagerDefault::Exists(const char* filename, FileManager* fileManager)
    {
        char path[PATH_SIZE];
        if (!filename || !fileManager || !PngPathMake(path, filename))
        {
            return false;
        }
        // A null buffer of size 0 asks only whether the path resolves; FileTimeGet passes a buffer
        // to get the resolved path.
        return fileManager->GraphicsPathFind(path, nullptr, 0);
    }

    Bitmap* BitmapManagerDefault::Load(const char* filename, Allocator* dataAllocator, int bitmapHeapId, FileManager* fileManager, int tempHeapId)
    {
        AMBREL_ASSERT(filename);
        AMBREL_ASSERT(dataAllocator);
        AMBREL_ASSERT(fileManager);
        // The asserts catch bad arguments in checked builds, and this test makes other builds
        // return null instead of continuing.
        if (!filename || !dataAllocator || !fileManager)
        {
            return nullptr;
        }
        char path[PATH_SIZE];
        if (!PngPathMake(path, filename) || !fileManager->GraphicsPathFind(path, nullptr, 0))
        {
            WarningPrintf("BitmapManagerDefault::Load -- unable to find bitmap: \"%s\"\n", filename);
            return nullptr;
        }
        File* file = fileManager->GraphicsPathOpen(path, FILE_OPEN_READ, tempHeapId, nullptr, 0);
        if (!file)
        {
            WarningPrintf("BitmapManagerDefault::Load -- unable to open bitmap: \"%s\"\n", filename);
            return nullptr;
        }
        Bitmap* bitmap = theBitmapLoaderPNG.Load(file, dataAllocator, bitmapHeapId, tempHeapId);
        // The file is closed here once the loader returns, whether or not it produced a bitmap.
        fileManager->Close(file);
        if (!bitmap)
        {
            WarningPrintf("BitmapManagerDefault::Load -- unable to load bitmap: \"%s\"\n", filename);
        }
        return bitmap;
    }

    void BitmapManagerDefault::Unload(Bitmap* bitmap)
    {
        AMBREL_ASSERT(bitmap);
        if (!bitmap)
        {
            return;
        }
        bitmap->Deinit();
        delete bitmap;
    }

    Bitmap* BitmapManagerDefault::BitmapCreate(int type, int heapId)
    {
        // An out-of-range type only triggers a warning. A plain Bitmap is returned for every type.
        if ((type < 0) || (type >= Bitmap::FORMAT_COUNT))
        {
            WarningPrintf("BitmapManagerDefault::BitmapCreate -- No specific implementation defined for type \"%d\".  Using default Bitmap.\n", type);
        }
        return AMBREL_NEW(heapId) Bitmap();
    }

    Bitmap* BitmapManagerDefault::BitmapDataConvert(int format, Bitmap* sourceBitmap, int heapId, Allocator* dataAllocator)
    {
        AMBREL_ASSERT(sourceBitmap);
        if (!sourceBitmap || !sourceBitmap->DataGet())
        {
            return nullptr;
        }
        BitmapConverter converter = ConverterFind(format, sourceBitmap);
        if (!converter)
        {
            WarningPrintf("BitmapManagerDefault::BitmapDataConvert -- No converter available for bitmap.\n");
            return nullptr;
        }
        Bitmap* bitmap = BitmapCreate(format, heapId);
        if (!bitmap)
        {
            return nullptr;
        }
        // Init takes the source's dimensions with the target format. If it fails, the empty bitmap
        // is deleted so the caller gets nothing to release.
        if (!bitmap->Init(dataAllocator, sourceBitmap->DimensionsGet(), format))
        {
            delete bitmap;
            return nullptr;
        }
        // The destination is the storage Init set up for the target format. Source pixels are read
        // with the source's own pixel size.
        converter(bitmap->DataGet(), sourceBitmap->DataGet(), sourceBitmap->WidthGet(), sourceBitmap->HeightGet(), sourceBitmap->PixelSizeGet());
        return bitmap;
    }

    // Nothing checks the buffer size. It needs 2 bytes per pixel for RGBA4, RGB565 and LA8, and 64
    // bytes per 4x4 tile for WII_RGBA8; a 4x4 image needs 32 or 64 bytes.
    bool BitmapManagerDefault::BitmapDataConvert(void* buffer, int format, Bitmap* sourceBitmap)
    {
        AMBREL_ASSERT(sourceBitmap);
        if (!sourceBitmap || !buffer || !sourceBitmap->DataGet())
        {
            return false;
        }
        BitmapConverter converter = ConverterFind(format, sourceBitmap);
        if (!converter)
        {
            WarningPrintf("BitmapManagerDefault::BitmapDataConvert -- No converter available for bitmap.\n");
            return false;
        }
        converter((uint8_t*)buffer, sourceBitmap->DataGet(), sourceBitmap->WidthGet(), sourceBitmap->HeightGet(), sourceBitmap->PixelSizeGet());
        return true;
    }

    int64_t BitmapManagerDefault::FileTimeGet(const char* filename, FileManager* fileManager)
    {
        char path[PATH_SIZE];
        char found[PATH_SIZE];
        if (!filename || !fileManager || !PngPathMake(path, filename))
        {
            return 0;
        }
        // A name that cannot be built or found yields 0, the same value used for every failure
        // here.
        if (!fileManager->GraphicsPathFind(path, found, PATH_SIZE))
        {
            return 0;
        }
        // The time is read from the resolved path in found, not from the searched "<name>.png".
        return fileManager->ModificationTimeGet(found);
    }
}
