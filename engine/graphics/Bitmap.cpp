/*
 * Carries out Bitmap's pixel operations on a packed buffer whose byte size comes from
 * DataSizeCompute, using two tables indexed by format for bits per pixel and for alpha. Rectangles
 * are clipped with Intersect, which works in 64 bits so that x + width cannot overflow, before any
 * pixel loop runs. Copy, Fill, PixelGet and PixelSet act only on whole-byte formats. BoundsGet
 * reads alpha in five formats. Deinit frees data only when an allocator is recorded, which is how
 * buffers borrowed through DataSet stay untouched.
 */
#include "graphics/Bitmap.h"

#include <cstring>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "graphics/BitmapManagerDefault.h"

namespace Ambrel
{
    namespace
    {
        // Both tables are indexed by the Format value, so their entries must stay in the enum's
        // order and number FORMAT_COUNT.
        const int bitsPerPixelTable[Bitmap::FORMAT_COUNT] = {24, 32, 16, 16, 16, 24, 32, 32, 4, 16, 16, 24, 32};
        const bool alphaTable[Bitmap::FORMAT_COUNT] = {false, true, true, false, true, false, true, true, true, false, true, false, true};

        // Largest pixel buffer a bitmap may hold; keeps every byte offset in an int.
        const int64_t DATA_SIZE_MAX = 0x7FFFFFFF;

        // Returns the overlap of two rectangles, or (0, 0, 0, 0) when either has a negative side
        // or they do not overlap; edges that only touch count as no overlap. For example, (0, 0,
        // 10, 10) and (5, 5, 10, 10) give (5, 5, 5, 5).
        BitmapRect Intersect(const BitmapRect& a, const BitmapRect& b)
        {
            int64_t x0 = (a.x > b.x) ? a.x : b.x;
            int64_t y0 = (a.y > b.y) ? a.y : b.y;
            int64_t ax1 = (int64_t)a.x + a.width;
            int64_t bx1 = (int64_t)b.x + b.width;
            int64_t ay1 = (int64_t)a.y + a.height;
            int64_t by1 = (int64_t)b.y + b.height;
            int64_t x1 = (ax1 < bx1) ? ax1 : bx1;
            int64_t y1 = (ay1 < by1) ? ay1 : by1;
            if ((a.width < 0) || (a.height < 0) || (b.width < 0) || (b.height < 0) || (x1 <= x0) || (y1 <= y0))
            {
                return BitmapRect(0, 0, 0, 0);
            }
            return BitmapRect((int)x0, (int)y0, (int)(x1 - x0), (int)(y1 - y0));
        }
    }

    Bitmap::Bitmap() : data(nullptr), _format(RGBA8), _allocator(nullptr), _dimensions(0, 0)
    {
    }

    Bitmap::~Bitmap()
    {
        Deinit();
    }

    int Bitmap::BitsPerPixelGet(int format)
    {
        // An out-of-range format reports 0 bits, which PixelSizeGet turns into a pixel size of 0
        // that the pixel operations refuse.
        if ((format < 0) || (format >= FORMAT_COUNT))
        {
            return 0;
        }
        return bitsPerPixelTable[format];
    }

    bool Bitmap::FormatAlphaCheck(int format)
    {
        if ((format < 0) || (format >= FORMAT_COUNT))
        {
            return false;
        }
        return alphaTable[format];
    }

    int64_t Bitmap::DataSizeCompute(int format, int width, int height)
    {
        if ((format < 0) || (format >= FORMAT_COUNT) || (width < 0) || (height < 0))
        {
            return -1;
        }
        int64_t pixels = (int64_t)width * height;
        // The pixel count is checked before multiplying, so the byte count can never exceed
        // DATA_SIZE_MAX. For RGBA8 at 32 bits the limit is 0x7FFFFFFF x 8 / 32 = 536870911 pixels.
        if (pixels > DATA_SIZE_MAX * 8 / bitsPerPixelTable[format])
        {
            return -1;
        }
        // The size rounds up to whole bytes: a 3 x 1 bitmap at 4 bits is 12 bits, which gives 2
        // bytes. A zero side gives 0.
        return (pixels * bitsPerPixelTable[format] + 7) / 8;
    }

    int Bitmap::PixelSizeGet() const
    {
        // The 4-bit format, and any format outside the table, gives 0 here.
        return BitsPerPixelGet(_format) / 8;
    }

    int64_t Bitmap::DataSizeGet() const
    {
        int64_t size = DataSizeCompute(_format, _dimensions.x, _dimensions.y);
        // An invalid format or negative size gives 0, so memcpy and memset sizes built from this
        // are never negative.
        return (size < 0) ? 0 : size;
    }

    bool Bitmap::Init(Allocator* _allocator, const Point2I& _dimensions, int _format)
    {
        AMBREL_ASSERT(_allocator);
        AMBREL_ASSERT((_format >= 0) && (_format < FORMAT_COUNT));
        AMBREL_ASSERT(_dimensions.x && _dimensions.y);
        // Zero sides are refused here; negative sides and oversized images are refused by
        // DataSizeCompute below.
        if (!_allocator || (_format < 0) || (_format >= FORMAT_COUNT) || !_dimensions.x || !_dimensions.y)
        {
            return false;
        }
        int64_t size = DataSizeCompute(_format, _dimensions.x, _dimensions.y);
        if (size <= 0)
        {
            // Negative sides, or more pixels than one buffer may hold.
            return false;
        }

        // The old buffer is released only after validation, so a refused Init keeps the old
        // pixels. A failed allocation, however, leaves the bitmap empty with no allocator.
        Deinit();
        data = (uint8_t*)_allocator->Allocate((size_t)size);
        AMBREL_ASSERT(data);
        if (!data)
        {
            return false;
        }
        // The parameters shadow the members, hence this->. The members change only once the
        // allocation has succeeded.
        this->_allocator = _allocator;
        this->_dimensions = _dimensions;
        this->_format = _format;
        return true;
    }

    void Bitmap::Deinit()
    {
        // A borrowed buffer has no allocator recorded, so it is dropped without being freed.
        if (_allocator && data)
        {
            _allocator->Free(data);
        }
        _allocator = nullptr;
        data = nullptr;
    }

    void Bitmap::DataSet(void* _data, const Point2I& _dimensions, int _format)
    {
        AMBREL_ASSERT(_data);
        // Any owned buffer is freed first, and the allocator stays null afterwards, so Deinit will
        // never free the borrowed one. The format and dimensions are taken as given, without
        // checks.
        Deinit();
        data = (uint8_t*)_data;
        this->_dimensions = _dimensions;
        this->_format = _format;
    }

    Bitmap* Bitmap::Clone(Allocator* allocator, int heapId)
    {
        AMBREL_ASSERT(data);
        if (!data)
        {
            return nullptr;
        }
        // The clone always owns a fresh buffer from allocator, even when this bitmap borrows its
        // data, and gets the same format and size.
        Bitmap* bitmap = theBitmapManager.BitmapCreate(_format, heapId);
        if (!bitmap)
        {
            return nullptr;
        }
        if (!bitmap->Init(allocator, _dimensions, _format))
        {
            // A clone that could not allocate is deleted here, so the caller gets either a filled
            // bitmap or nullptr.
            delete bitmap;
            return nullptr;
        }
        memcpy(bitmap->data, data, (size_t)DataSizeGet());
        return bitmap;
    }

    BitmapRect Bitmap::BoundsGet(const BitmapRect* clipRect)
    {
        // The search area starts as the whole bitmap and is narrowed by the clip rectangle; the
        // early returns below give it back unscanned.
        BitmapRect area(0, 0, _dimensions.x, _dimensions.y);
        if (clipRect)
        {
            area = Intersect(area, *clipRect);
        }
        if (!data)
        {
            return area;
        }
        // Formats numbered after WII_RGBA8 are warned about and get the whole area.
        if (_format > WII_RGBA8)
        {
            WarningPrintf("Bitmap::BoundsGet -- Unsupported format: %d\n", _format);
            return area;
        }
        if (!FormatAlphaCheck(_format))
        {
            return area;
        }

        int width = _dimensions.x;
        // The minimums start past the far edge and the maximums before the near edge, so if no
        // pixel has alpha then maxX < minX and the empty rectangle is returned.
        int minX = area.x + area.width;
        int minY = area.y + area.height;
        int maxX = area.x - 1;
        int maxY = area.y - 1;
        for (int y = area.y; y < area.y + area.height; y++)
        {
            for (int x = area.x; x < area.x + area.width; x++)
            {
                int alpha = 0;
                int64_t index = (int64_t)y * width + x;
                switch (_format)
                {
                case RGBA8:
                case RGBA8_NATIVE:
                    alpha = data[index * 4 + 3];
                    break;
                case RGBA4:
                {
                    uint16_t value;
                    memcpy(&value, data + index * 2, 2);
                    // RGBA4 keeps alpha in the low four bits of a 16-bit value in machine order;
                    // memcpy reads it without an unaligned access.
                    alpha = value & 0xF;
                    break;
                }
                case LA8:
                    alpha = data[index * 2 + 1];
                    break;
                case WII_RGBA8:
                {
                    // Each 4 x 4 tile is 64 bytes, and alpha is the first byte of the pixel's (A,
                    // R) pair. In an 8-wide bitmap, pixel (5, 2) is in tile 1 at index 9, so its
                    // alpha sits at byte 64 + 18 = 82.
                    int64_t tile = (int64_t)(y / 4) * (width / 4) + (x / 4);
                    int inTile = (y % 4) * 4 + (x % 4);
                    alpha = data[tile * 64 + inTile * 2];
                    break;
                }
                default:
                    break;
                }
                if (alpha)
                {
                    minX = (x < minX) ? x : minX;
                    maxX = (x > maxX) ? x : maxX;
                    minY = (y < minY) ? y : minY;
                    maxY = (y > maxY) ? y : maxY;
                }
            }
        }
        if (maxX < minX)
        {
            return BitmapRect(0, 0, 0, 0);
        }
        // The extents are inclusive: alpha at columns 3 and 7 gives x 3 with width 5.
        return BitmapRect(minX, minY, maxX - minX + 1, maxY - minY + 1);
    }

    // Copies pixels from sourceBitmap into this bitmap, in one shared whole-byte format; a null
    // rectangle means the whole bitmap. The amount copied is the smaller of the two clipped
    // rectangles, anchored at their top-left corners.
    void Bitmap::Copy(Bitmap* sourceBitmap, const BitmapRect* destinationRect, const BitmapRect* sourceRect, int flags)
    {
        AMBREL_ASSERT(sourceBitmap);
        if (!sourceBitmap)
        {
            return;
        }
        uint8_t* sourceData = sourceBitmap->data;
        int sourceFormat = sourceBitmap->_format;
        int format = _format;
        AMBREL_ASSERT(data);
        AMBREL_ASSERT(sourceData);
        AMBREL_ASSERT(sourceFormat == format);
        if (!data || !sourceData || (sourceFormat != format))
        {
            return;
        }
        // The 4-bit format has no byte-sized pixels, so Copy does nothing for it.
        int bits = BitsPerPixelGet(format);
        if ((bits % 8) != 0)
        {
            return;
        }
        int pixelSize = bits / 8;

        BitmapRect r = destinationRect ? *destinationRect : BitmapRect(0, 0, _dimensions.x, _dimensions.y);
        BitmapRect s = sourceRect ? *sourceRect : BitmapRect(0, 0, sourceBitmap->_dimensions.x, sourceBitmap->_dimensions.y);
        // Negative sizes are refused before the edge adjustments below can act on them.
        if ((r.width < 0) || (r.height < 0) || (s.width < 0) || (s.height < 0))
        {
            return;
        }
        // A rectangle hanging over the top or left edge moves the other one's origin.
        if (destinationRect)
        {
            // Overhang on the destination's left moves the source start right by the same amount.
            // For example, destination x -3 and width 10 give source x + 3, width 7 and
            // destination x 0.
            if (r.x < 0)
            {
                s.x -= r.x;
                r.width += r.x;
                r.x = 0;
            }
            if (r.y < 0)
            {
                s.y -= r.y;
                r.height += r.y;
                r.y = 0;
            }
        }
        if (sourceRect)
        {
            if (s.x < 0)
            {
                // The same shift runs the other way: a source starting left of 0 moves the
                // destination start right by the overhang.
                r.x -= s.x;
                s.width += s.x;
                s.x = 0;
            }
            if (s.y < 0)
            {
                r.y -= s.y;
                s.height += s.y;
                s.y = 0;
            }
        }
        // Clipping to each bitmap's bounds now only trims the right and bottom overhang, since the
        // top and left are already 0 or more.
        r = Intersect(r, BitmapRect(0, 0, _dimensions.x, _dimensions.y));
        s = Intersect(s, BitmapRect(0, 0, sourceBitmap->_dimensions.x, sourceBitmap->_dimensions.y));
        // Each side is the smaller of the two, so no pixel is read or written outside either
        // clipped rectangle.
        int width = (r.width < s.width) ? r.width : s.width;
        int height = (r.height < s.height) ? r.height : s.height;
        if ((width <= 0) || (height <= 0))
        {
            return;
        }

        int64_t destinationStride = (int64_t)_dimensions.x * pixelSize;
        int64_t sourceStride = (int64_t)sourceBitmap->_dimensions.x * pixelSize;
        // Row addresses are computed in 64 bits so that large bitmaps do not overflow the offset.
        uint8_t* destinationRow = data + r.y * destinationStride + (int64_t)r.x * pixelSize;
        const uint8_t* sourceRow = sourceData + s.y * sourceStride + (int64_t)s.x * pixelSize;

        // COPY_BLEND takes effect only for the two four-byte formats; any other format falls
        // through to the plain copy.
        if ((flags & COPY_BLEND) && ((format == RGBA8) || (format == RGBA8_NATIVE)))
        {
            for (int y = 0; y < height; y++)
            {
                uint8_t* d = destinationRow + y * destinationStride;
                const uint8_t* p = sourceRow + y * sourceStride;
                for (int x = 0; x < width; x++, d += 4, p += 4)
                {
                    int sourceAlpha = p[3];
                    int destinationAlpha = d[3];
                    // total approximates the result alpha, using >> 8 in place of / 255. A source
                    // of 128 over a destination of 255 gives 128 + (127 x 255 >> 8) = 254.
                    int total = sourceAlpha + (((255 - sourceAlpha) * destinationAlpha) >> 8);
                    if (total == 0)
                    {
                        // When both pixels are fully transparent, the destination pixel is left as
                        // it was.
                        continue;
                    }
                    // Source weight out of 256; the destination gets the rest,
                    // so an opaque source or a transparent destination yields
                    // the source colour exactly.
                    int weight = sourceAlpha * 256 / total;
                    if (weight > 256)
                    {
                        weight = 256;
                    }
                    for (int c = 0; c < 3; c++)
                    {
                        // Continuing the example, the weight is 128 x 256 / 254 = 129, so each
                        // channel becomes (src x 129 + dst x 127) >> 8.
                        d[c] = (uint8_t)((p[c] * weight + d[c] * (256 - weight)) >> 8);
                    }
                    // The alpha combines as 1 - (1 - a)(1 - b): a source of 128 over a transparent
                    // destination gives 255 - 127 x 255 / 256 = 129.
                    d[3] = (uint8_t)(255 - (255 - sourceAlpha) * (255 - destinationAlpha) / 256);
                }
            }
            return;
        }

        size_t rowBytes = (size_t)width * pixelSize;
        for (int y = 0; y < height; y++)
        {
            // memmove keeps each row correct even when the source and destination rows overlap in
            // memory.
            memmove(destinationRow + y * destinationStride, sourceRow + y * sourceStride, rowBytes);
        }
    }

    void Bitmap::PixelGet(void* color, const Point2I& point)
    {
        AMBREL_ASSERT(color);
        AMBREL_ASSERT(data);
        int pixelSize = PixelSizeGet();
        // Any point outside the bitmap leaves color untouched.
        if (!color || !data || !pixelSize || (point.x < 0) || (point.y < 0) || (point.x >= _dimensions.x) || (point.y >= _dimensions.y))
        {
            return;
        }
        // The pixel sits at byte (y x width + x) x pixelSize, computed in 64 bits.
        memcpy(color, data + ((int64_t)point.y * _dimensions.x + point.x) * pixelSize, (size_t)pixelSize);
    }

    void Bitmap::PixelSet(const void* color, const Point2I& point)
    {
        AMBREL_ASSERT(color);
        AMBREL_ASSERT(data);
        int pixelSize = PixelSizeGet();
        // Any point outside the bitmap leaves the pixels unchanged.
        if (!color || !data || !pixelSize || (point.x < 0) || (point.y < 0) || (point.x >= _dimensions.x) || (point.y >= _dimensions.y))
        {
            return;
        }
        memcpy(data + ((int64_t)point.y * _dimensions.x + point.x) * pixelSize, color, (size_t)pixelSize);
    }

    void Bitmap::Fill(const void* color, const BitmapRect* rect)
    {
        AMBREL_ASSERT(data);
        AMBREL_ASSERT(color);
        int pixelSize = PixelSizeGet();
        if (!data || !color || !pixelSize)
        {
            return;
        }
        BitmapRect area(0, 0, _dimensions.x, _dimensions.y);
        if (rect)
        {
            area = Intersect(area, *rect);
        }
        if ((area.width <= 0) || (area.height <= 0))
        {
            return;
        }
        int64_t stride = (int64_t)_dimensions.x * pixelSize;
        uint8_t* first = data + area.y * stride + (int64_t)area.x * pixelSize;
        // Only the first row is written pixel by pixel. Each later row is one memcpy of that row,
        // which is why row 0 must be complete before the second loop runs.
        for (int x = 0; x < area.width; x++)
        {
            memcpy(first + (int64_t)x * pixelSize, color, (size_t)pixelSize);
        }
        size_t rowBytes = (size_t)area.width * pixelSize;
        for (int y = 1; y < area.height; y++)
        {
            memcpy(first + y * stride, first, rowBytes);
        }
    }

    void Bitmap::Clear()
    {
        AMBREL_ASSERT(data);
        if (!data)
        {
            return;
        }
        // Clear refuses the 4-bit format with an assert and leaves its data as it is.
        if (_format == PACKED4_ALPHA)
        {
            AMBREL_ASSERT(false);
            return;
        }
        memset(data, 0, (size_t)DataSizeGet());
    }

    void Bitmap::PreMultiplyAlpha()
    {
        // Only RGBA8 is premultiplied; RGBA8_NATIVE and every other format are left unchanged.
        if (!data || (_format != RGBA8))
        {
            return;
        }
        int64_t count = (int64_t)_dimensions.x * _dimensions.y;
        uint8_t* p = data;
        for (int64_t i = 0; i < count; i++, p += 4)
        {
            int alpha = p[3];
            // Fully opaque pixels would come out the same, so they are skipped.
            if (alpha == 255)
            {
                continue;
            }
            // c x (A / 255), truncated: exact in integers.
            p[0] = (uint8_t)(p[0] * alpha / 255);
            p[1] = (uint8_t)(p[1] * alpha / 255);
            p[2] = (uint8_t)(p[2] * alpha / 255);
        }
    }
}
