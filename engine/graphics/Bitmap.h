#pragma once

#include <cstdint>

#include "data/Point2I.h"
#include "graphics/BitmapRect.h"

// An in-memory pixel buffer in one of thirteen formats. Rows are packed top to
// bottom with no padding; 16-bit formats are stored in the machine's byte
// order. The pixel data either belongs to the bitmap (allocated through the
// allocator given to Init, freed by Deinit) or is borrowed (DataSet).

namespace Ambrel
{
    class Allocator;

    class Bitmap
    {
    public:
        enum Format
        {
            RGB8 = 0,           // bytes R, G, B
            RGBA8 = 1,          // bytes R, G, B, A
            RGBA4 = 2,          // 16 bits: R 12-15, G 8-11, B 4-7, A 0-3
            RGB565 = 3,         // 16 bits: R 11-15, G 5-10, B 0-4
            LA8 = 4,            // bytes luminance, alpha
            RGB8_NATIVE = 5,    // three 8-bit channels of another platform; saved and split like RGB8
            RGBA8_NATIVE = 6,   // four 8-bit channels, alpha last; treated like RGBA8
            WII_RGBA8 = 7,      // 4 x 4 tiles: 16 (A, R) pairs, then 16 (G, B) pairs
            PACKED4_ALPHA = 8,  // 4 bits per pixel, allocation only
            PACKED16 = 9,       // no operations
            PACKED16_ALPHA = 10,
            PACKED24 = 11,
            PACKED32_ALPHA = 12,
            FORMAT_COUNT = 13
        };

        // Copy flags.
        enum
        {
            COPY_BLEND = 1  // blend the source over the destination (RGBA8, RGBA8_NATIVE)
        };

        Bitmap();
        virtual ~Bitmap();

        virtual Bitmap* Clone(Allocator* allocator, int heapId);
        // The smallest rectangle holding every pixel with non-zero alpha
        // inside the clip rectangle (or the whole bitmap); (0, 0, 0, 0) when
        // there is none. Formats without alpha give the area itself.
        virtual BitmapRect BoundsGet(const BitmapRect* clipRect);
        virtual void Copy(Bitmap* sourceBitmap, const BitmapRect* destinationRect, const BitmapRect* sourceRect, int flags);
        // color is a buffer of PixelSizeGet() bytes in the bitmap's format.
        virtual void PixelGet(void* color, const Point2I& point);
        virtual void PixelSet(const void* color, const Point2I& point);
        virtual void Fill(const void* color, const BitmapRect* rect);
        virtual void Clear();
        virtual void PreMultiplyAlpha();

        // Allocates ceil(bits x width x height / 8) bytes through the
        // allocator (releasing any old data first).
        bool Init(Allocator* _allocator, const Point2I& _dimensions, int _format);
        void Deinit();
        // Borrows a buffer (never freed by the bitmap).
        void DataSet(void* _data, const Point2I& _dimensions, int _format);

        uint8_t* DataGet() const { return data; }
        int FormatGet() const { return _format; }
        int WidthGet() const { return _dimensions.x; }
        int HeightGet() const { return _dimensions.y; }
        const Point2I& DimensionsGet() const { return _dimensions; }
        Allocator* AllocatorGet() const { return _allocator; }
        // Bytes per pixel (0 for the 4-bit format).
        int PixelSizeGet() const;
        // Bytes of pixel data for the current format and dimensions.
        int64_t DataSizeGet() const;

        static int BitsPerPixelGet(int format);
        static bool FormatAlphaCheck(int format);
        // ceil(bits x width x height / 8), or -1 for a bad format or size.
        static int64_t DataSizeCompute(int format, int width, int height);

        uint8_t* data;
        int _format;
        Allocator* _allocator;
        Point2I _dimensions;

    private:
        Bitmap(const Bitmap&);
        Bitmap& operator=(const Bitmap&);
    };
}
