/*
 * Reads a prepacked image payload in place: a header holding the segment count and bitmap format,
 * then one segment after another. Each segment starts at a 4-byte boundary with a header of
 * little-endian integers and floats, followed by its pixel bytes. Init checks the header, and
 * SegmentNext must then be called in order, at most segmentCount times, each call moving position
 * past the segment it returns. Returned pixel pointers point into the caller's payload, which must
 * outlive their use.
 */
#include "graphics/ImagePrepacked.h"

#include <cmath>
#include <cstring>

#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "graphics/Bitmap.h"
#include "graphics/TexturePrepacked.h"

namespace Ambrel
{
    namespace
    {
        float FloatRead(const unsigned char* bytes)
        {
            // The float's bits are stored little-endian; memcpy moves them into a float without
            // breaking strict aliasing.
            int32_t bits = TexturePrepacked::LittleEndianRead(bytes);
            float value;
            memcpy(&value, &bits, 4);
            return value;
        }
    }

    ImagePrepacked::ImagePrepacked() : payload(nullptr), payloadSize(0), name(""), segmentCount(0), format(0), position(0), segmentIndex(0)
    {
    }

    bool ImagePrepacked::Init(const void* payload, int payloadSize, const char* name)
    {
        // Fields are stored before any check so warnings can name the file.
        this->payload = (const unsigned char*)payload;
        this->payloadSize = payloadSize;
        this->name = name ? name : "";
        segmentIndex = 0;
        // The first segment starts right after the header.
        position = HEADER_SIZE;
        if (!payload || (payloadSize < HEADER_SIZE))
        {
            WarningPrintf("ImagePrepacked::Init -- Image header cut short: \"%s\"\n", this->name);
            return false;
        }
        // The segment count is read at byte 0 and the format at byte 4.
        segmentCount = TexturePrepacked::LittleEndianRead(this->payload);
        format = TexturePrepacked::LittleEndianRead(this->payload + 4);
        AMBREL_ASSERT(segmentCount >= 0);
        // Every segment needs at least its header: a count beyond that is a lie.
        if ((segmentCount < 0) || (segmentCount > (payloadSize - HEADER_SIZE) / SEGMENT_HEADER_SIZE))
        {
            WarningPrintf("ImagePrepacked::Init -- Segment count %d does not fit %d bytes: \"%s\"\n", segmentCount, payloadSize, this->name);
            return false;
        }
        if ((format < 0) || (format >= Bitmap::FORMAT_COUNT))
        {
            WarningPrintf("ImagePrepacked::Init -- Unknown bitmap format %d: \"%s\"\n", format, this->name);
            return false;
        }
        return true;
    }

    bool ImagePrepacked::SegmentNext(ImagePrepackedSegment* segment)
    {
        if (!payload || (segmentIndex >= segmentCount))
        {
            return false;
        }
        // Rounds up to a multiple of 4: position 13 becomes 16, and 16 stays 16.
        int start = (position + 3) & ~3;
        // start < position catches overflow from rounding near the int limit, and the 64-bit sum
        // keeps the end check from wrapping.
        if ((start < position) || ((int64_t)start + SEGMENT_HEADER_SIZE > payloadSize))
        {
            WarningPrintf("ImagePrepacked::SegmentNext -- Segment %d cut short: \"%s\"\n", segmentIndex, name);
            return false;
        }
        const unsigned char* bytes = payload + start;
        // Width at byte 0, height at 4, offset floats at 8 and 12, rect floats from 16 to 28,
        // pixel byte count at 32.
        segment->width = TexturePrepacked::LittleEndianRead(bytes);
        segment->height = TexturePrepacked::LittleEndianRead(bytes + 4);
        segment->offset = Point2F(FloatRead(bytes + 8), FloatRead(bytes + 12));
        segment->rect = Box2F(FloatRead(bytes + 16), FloatRead(bytes + 20), FloatRead(bytes + 24), FloatRead(bytes + 28));
        segment->pixelsSize = TexturePrepacked::LittleEndianRead(bytes + 32);
        segment->pixels = bytes + SEGMENT_HEADER_SIZE;

        // Computed in 64 bits, so large dimensions do not wrap.
        int64_t needed = Bitmap::DataSizeCompute(format, segment->width, segment->height);
        if ((segment->width <= 0) || (segment->height <= 0) || (needed <= 0))
        {
            WarningPrintf("ImagePrepacked::SegmentNext -- Segment %d has a bad size (%d x %d): \"%s\"\n", segmentIndex, segment->width, segment->height, name);
            return false;
        }
        int64_t left = (int64_t)payloadSize - start - SEGMENT_HEADER_SIZE;
        // Extra bytes past what the format needs are allowed, but pixels must not run past the
        // payload.
        if ((segment->pixelsSize < needed) || (segment->pixelsSize > left))
        {
            WarningPrintf("ImagePrepacked::SegmentNext -- Segment %d has %d bytes of pixel data; %lld needed, %lld left: \"%s\"\n", segmentIndex, segment->pixelsSize, (long long)needed, (long long)left, name);
            return false;
        }
        const Box2F& r = segment->rect;
        bool finite = std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height) && std::isfinite(segment->offset.x) && std::isfinite(segment->offset.y);
        // The rect must be finite and lie inside the segment's bitmap, since drawing and hit tests
        // read texels through it.
        if (!finite || (r.x < 0.0f) || (r.y < 0.0f) || (r.width < 0.0f) || (r.height < 0.0f) || (r.x + r.width > (float)segment->width) || (r.y + r.height > (float)segment->height))
        {
            WarningPrintf("ImagePrepacked::SegmentNext -- Segment %d rectangle lies outside its bitmap: \"%s\"\n", segmentIndex, name);
            return false;
        }
        // Skips the pixel bytes; the next call realigns from here.
        position = start + SEGMENT_HEADER_SIZE + segment->pixelsSize;
        segmentIndex++;
        return true;
    }
}
