#pragma once

// Cuts a bitmap into power-of-two pieces that can become textures. Pieces are
// between sizeMin (A) and sizeMax (B) pixels along each axis; past the whole
// pieces of sizeMax, halving stops below sizeStep (C) and the rest gets one
// padded piece. Content is copied to each piece's top-left and its last row
// and column are repeated once into the padding, so linear filtering never
// pulls in black at piece edges.

namespace Ambrel
{
    class Allocator;
    class Bitmap;
    struct BitmapSegment;
    template <typename T> class Table;

    class BitmapSplitter
    {
    public:
        // Null with success true when the source can be used as it is (both
        // sides powers of two, at most sizeMax). Null with success false on
        // failure. Otherwise the pieces, left to right, top to bottom; free
        // them with SegmentsFree.
        static Table<BitmapSegment>* Split(Bitmap* sourceBitmap, bool* success, int sizeMin, int sizeMax, int sizeStep, Allocator* dataAllocator, int bitmapHeapId, int tableHeapId);
        // Copies every piece's region of the source again (and redoes the padding).
        static void SegmentsRefresh(Table<BitmapSegment>* segments, Bitmap* sourceBitmap);
        // Unloads every piece's bitmap and deletes the table.
        static void SegmentsFree(Table<BitmapSegment>* segments);

        // Piece lengths along one axis (at most countMax); returns the count, or
        // -1 when they do not fit.
        static int AxisCut(int length, int sizeMin, int sizeMax, int sizeStep, int* pieces, int countMax);
    };
}
