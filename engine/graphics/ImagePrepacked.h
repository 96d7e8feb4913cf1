#pragma once

#include "data/Box2F.h"
#include "data/Point2F.h"

// Reads the payload of an ".img" file: int32 segment count, int32 bitmap
// format, then per segment (each starting at a multiple of 4 bytes from the
// payload start): int32 width and height of the segment bitmap, float32
// offset x and y, float32 rect x, y, width and height, int32 pixel data size
// and the pixel data. All values are little-endian. Every field is checked
// against the payload before it is used.

namespace Ambrel
{
    struct ImagePrepackedSegment
    {
        int width;
        int height;
        Point2F offset;
        Box2F rect;
        const void* pixels;  // inside the payload
        int pixelsSize;
    };

    class ImagePrepacked
    {
    public:
        enum
        {
            HEADER_SIZE = 8,
            SEGMENT_HEADER_SIZE = 36
        };

        ImagePrepacked();

        // Reads the header; false with a Warning naming the file when it is
        // damaged (a count that cannot fit the payload, an unknown format).
        bool Init(const void* payload, int payloadSize, const char* name);
        int SegmentCountGet() const { return segmentCount; }
        int FormatGet() const { return format; }
        // The next segment; false with a Warning when it does not fit.
        bool SegmentNext(ImagePrepackedSegment* segment);

    private:
        const unsigned char* payload;
        int payloadSize;
        const char* name;
        int segmentCount;
        int format;
        int position;
        int segmentIndex;
    };
}
