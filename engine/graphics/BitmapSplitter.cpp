/*
 * Split cuts a source bitmap into power-of-two pieces. AxisCut chooses the piece lengths along
 * each axis into one temporary buffer. Each grid cell then gets a new bitmap of its piece size,
 * which SegmentFill fills with the matching source region plus a one-pixel edge repeat. The
 * returned table owns those bitmaps: SegmentsRefresh refills them from the same regions, and
 * SegmentsFree unloads them and deletes the table.
 */
#include "graphics/BitmapSplitter.h"

#include <cstring>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/Memory.h"
#include "core/Table.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapManagerDefault.h"
#include "graphics/BitmapSegment.h"

namespace Ambrel
{
    namespace
    {
        // Upper bound on pieces per axis. Split keeps columns and rows in one allocation of twice
        // this many ints, with rows starting at columns + PIECES_MAX.
        const int PIECES_MAX = 4096;

        // True only for positive values with a single bit set: 64 passes, while 96 and 0 do not.
        bool PowerOfTwoCheck(int value)
        {
            return (value > 0) && ((value & (value - 1)) == 0);
        }

        // Smallest power of two not below value, so 100 gives 128, and values of 1 or less give 1.
        // It works in 64 bits so that doubling past 2^30 cannot overflow.
        int64_t PowerOfTwoNext(int value)
        {
            int64_t result = 1;
            while (result < value)
            {
                result <<= 1;
            }
            return result;
        }

        // Only these formats get the edge repeat in SegmentFill; pieces in any other format keep
        // just the copied content and the cleared padding.
        bool PaddingFormatCheck(int format)
        {
            return (format == Bitmap::RGB8) || (format == Bitmap::RGBA8) || (format == Bitmap::RGB8_NATIVE) || (format == Bitmap::RGBA8_NATIVE);
        }

        // Copies the piece's content out of the source and repeats its last
        // column and row once into the padding.
        void SegmentFill(BitmapSegment& segment, Bitmap* sourceBitmap)
        {
            Bitmap* bitmap = segment.bitmap;
            // Clearing first means every padding pixel beyond the one repeated row and column
            // holds whatever Clear sets, also when a refresh reuses the bitmap.
            bitmap->Clear();
            BitmapRect sourceRect(segment.position.x, segment.position.y, segment.rect.width, segment.rect.height);
            BitmapRect destinationRect(0, 0, segment.rect.width, segment.rect.height);
            bitmap->Copy(sourceBitmap, &destinationRect, &sourceRect, 0);
            if (!PaddingFormatCheck(bitmap->FormatGet()))
            {
                return;
            }
            int pixelSize = bitmap->PixelSizeGet();
            int width = segment.rect.width;
            int height = segment.rect.height;
            int stride = bitmap->WidthGet() * pixelSize;
            uint8_t* pixels = bitmap->DataGet();
            // These flags tell whether the piece has padding on that side. A piece whose content
            // fills that side gets no repeat there, because writing one pixel past the content
            // would leave the row or the bitmap.
            bool wider = width < bitmap->WidthGet();
            bool taller = height < bitmap->HeightGet();
            if (wider)
            {
                for (int y = 0; y < height; y++)
                {
                    uint8_t* row = pixels + (int64_t)y * stride;
                    // Copies the last content pixel of each row into the first padding column.
                    memcpy(row + width * pixelSize, row + (width - 1) * pixelSize, (size_t)pixelSize);
                }
            }
            if (taller)
            {
                // Duplicates the last content row into the first padding row, for the content
                // width only; the pixel below the padding column is written by the corner copy.
                memcpy(pixels + (int64_t)height * stride, pixels + (int64_t)(height - 1) * stride, (size_t)width * pixelSize);
            }
            if (wider && taller)
            {
                // The last content pixel also goes diagonally into the padding corner, so both
                // padded edges are closed.
                memcpy(pixels + (int64_t)height * stride + width * pixelSize, pixels + (int64_t)(height - 1) * stride + (width - 1) * pixelSize, (size_t)pixelSize);
            }
        }
    }

    // Greedy cut: whole pieces of sizeMax first, then halving lengths that still fit the remainder
    // while they are at least sizeStep, then one piece of sizeMin doubled until it covers what is
    // left. Example with length 100, sizeMin 16, sizeMax 256 and sizeStep 32: 256 and 128 are too
    // long, 64 fits (36 left), 32 fits (4 left), and 16 is below sizeStep, so the rest gets 16.
    // The result is 64, 32, 16.
    int BitmapSplitter::AxisCut(int length, int sizeMin, int sizeMax, int sizeStep, int* pieces, int countMax)
    {
        if ((length <= 0) || (sizeMin <= 0) || (sizeMax < sizeMin) || (countMax <= 0))
        {
            return -1;
        }
        // A length no longer than sizeMin becomes one piece of exactly sizeMin, which is a power
        // of two only if sizeMin is.
        if (sizeMin >= length)
        {
            pieces[0] = sizeMin;
            return 1;
        }
        int count = 0;
        int remaining = length;
        while (remaining >= sizeMax)
        {
            if (count == countMax)
            {
                return -1;
            }
            pieces[count++] = sizeMax;
            remaining -= sizeMax;
        }
        int pieceLength = sizeMax;
        // The pieceLength > 0 test ends the halving when sizeStep is zero or negative.
        while ((remaining > 0) && (pieceLength >= sizeStep) && (pieceLength > 0))
        {
            if (remaining >= pieceLength)
            {
                if (count == countMax)
                {
                    return -1;
                }
                pieces[count++] = pieceLength;
                remaining -= pieceLength;
            }
            else
            {
                pieceLength /= 2;
            }
        }
        if (remaining > 0)
        {
            // The remainder gets sizeMin doubled until it reaches the remainder, computed in 64
            // bits so the doubling cannot overflow. A result above 2^30 is refused.
            int64_t last = sizeMin;
            while (last < remaining)
            {
                last <<= 1;
            }
            if ((count == countMax) || (last > 0x40000000))
            {
                return -1;
            }
            pieces[count++] = (int)last;
        }
        return count;
    }

    Table<BitmapSegment>* BitmapSplitter::Split(Bitmap* sourceBitmap, bool* success, int sizeMin, int sizeMax, int sizeStep, Allocator* dataAllocator, int bitmapHeapId, int tableHeapId)
    {
        // success is cleared first so that every early return below reports failure.
        if (success)
        {
            *success = false;
        }
        AMBREL_ASSERT(sourceBitmap);
        AMBREL_ASSERT(dataAllocator);
        if (!sourceBitmap || !dataAllocator || !sourceBitmap->DataGet())
        {
            return nullptr;
        }
        int width = sourceBitmap->WidthGet();
        int height = sourceBitmap->HeightGet();
        int format = sourceBitmap->FormatGet();
        if ((width <= 0) || (height <= 0))
        {
            return nullptr;
        }

        int* columns = (int*)MemoryAllocateLogged(sizeof(int) * PIECES_MAX * 2, HEAP_TEMP, 16, "BitmapSplitter", __LINE__);
        if (!columns)
        {
            return nullptr;
        }
        int* rows = columns + PIECES_MAX;
        int columnCount = 0;
        int rowCount = 0;
        // A source within sizeMax on both sides either needs no pieces or becomes one padded piece
        // when both rounded-up sides are within sizeStep. For example, 100 x 60 with sizeStep 128
        // gives a single 128 x 64 piece.
        if ((width <= sizeMax) && (height <= sizeMax))
        {
            // The source is usable as it is, so no table is built; returning null with success
            // true tells the caller to use the source directly.
            if (PowerOfTwoCheck(width) && PowerOfTwoCheck(height))
            {
                MemoryFree(columns);
                if (success)
                {
                    *success = true;
                }
                return nullptr;
            }
            if ((PowerOfTwoNext(width) <= sizeStep) && (PowerOfTwoNext(height) <= sizeStep))
            {
                columns[0] = (int)PowerOfTwoNext(width);
                rows[0] = (int)PowerOfTwoNext(height);
                columnCount = 1;
                rowCount = 1;
            }
        }
        if (!columnCount)
        {
            columnCount = AxisCut(width, sizeMin, sizeMax, sizeStep, columns, PIECES_MAX);
            rowCount = AxisCut(height, sizeMin, sizeMax, sizeStep, rows, PIECES_MAX);
        }
        // A -1 from either AxisCut call ends here with success still false.
        if ((columnCount <= 0) || (rowCount <= 0))
        {
            MemoryFree(columns);
            return nullptr;
        }

        Table<BitmapSegment>* segments = AMBREL_NEW(tableHeapId) Table<BitmapSegment>();
        // The table's allocator falls back to entry 0 when tableHeapId is outside the allocator
        // table.
        segments->Init(allocatorTable[((tableHeapId >= 0) && (tableHeapId < ALLOCATOR_TABLE_SIZE)) ? tableHeapId : 0]);
        segments->Reserve(columnCount * rowCount);
        bool failed = false;
        int y = 0;
        for (int row = 0; !failed && (row < rowCount); row++)
        {
            int x = 0;
            for (int column = 0; column < columnCount; column++)
            {
                BitmapSegment segment;
                segment.position = Point2I(x, y);
                // Each piece starts where the previous one ended, and only the last column or row
                // can run past the source. So the content is the full piece length except there,
                // where it is whatever remains of the source.
                int contentWidth = width - x;
                int contentHeight = height - y;
                segment.rect = BitmapRect(0, 0, (columns[column] < contentWidth) ? columns[column] : contentWidth, (rows[row] < contentHeight) ? rows[row] : contentHeight);
                segment.bitmap = theBitmapManager.BitmapCreate(format, bitmapHeapId);
                // The bitmap is sized to the whole piece, not its content, so its sides stay
                // powers of two.
                if (!segment.bitmap || !segment.bitmap->Init(dataAllocator, Point2I(columns[column], rows[row]), format))
                {
                    if (segment.bitmap)
                    {
                        // This bitmap is not in the table yet, so it is deleted here, while pieces
                        // already added are unloaded by SegmentsFree below. The break leaves only
                        // the column loop; the row loop stops on failed.
                        delete segment.bitmap;
                    }
                    failed = true;
                    break;
                }
                SegmentFill(segment, sourceBitmap);
                segments->Add(segment);
                // Advancing by the piece length rather than the content width keeps the piece
                // positions contiguous in the source.
                x += columns[column];
            }
            y += rows[row];
        }
        MemoryFree(columns);
        if (failed)
        {
            SegmentsFree(segments);
            return nullptr;
        }
        if (success)
        {
            *success = true;
        }
        return segments;
    }

    // Reads the source again at the positions and sizes Split stored. Pieces without a bitmap or
    // pixel data are skipped.
    void BitmapSplitter::SegmentsRefresh(Table<BitmapSegment>* segments, Bitmap* sourceBitmap)
    {
        if (!segments || !sourceBitmap || !sourceBitmap->DataGet())
        {
            return;
        }
        for (int i = 0; i < segments->SizeGet(); i++)
        {
            BitmapSegment& segment = (*segments)[i];
            if (segment.bitmap && segment.bitmap->DataGet())
            {
                SegmentFill(segment, sourceBitmap);
            }
        }
    }

    // Each bitmap goes through theBitmapManager.Unload, and the table is deinitialized and
    // deleted, so the pointer is dangling afterwards.
    void BitmapSplitter::SegmentsFree(Table<BitmapSegment>* segments)
    {
        if (!segments)
        {
            return;
        }
        for (int i = 0; i < segments->SizeGet(); i++)
        {
            if ((*segments)[i].bitmap)
            {
                theBitmapManager.Unload((*segments)[i].bitmap);
            }
        }
        segments->Deinit();
        delete segments;
    }
}
