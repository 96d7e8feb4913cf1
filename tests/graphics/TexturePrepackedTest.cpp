// The prepacked containers of ".tex" and ".img" files: inflating with the
// stated size, and refusing payloads whose sizes, counts or data lie.

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "OutputCapture.h"
#include "core/Allocator.h"
#include "core/Assert.h"
#include "graphics/Bitmap.h"
#include "graphics/ImagePrepacked.h"
#include "graphics/TexturePrepacked.h"

using namespace Ambrel;

namespace
{
    typedef std::vector<uint8_t> Bytes;

    // The engine's own writer is used, so these bytes have the byte order the readers expect.
    void Int32Put(Bytes& out, int32_t value)
    {
        uint8_t b[4];
        TexturePrepacked::LittleEndianWrite(b, value);
        out.insert(out.end(), b, b + 4);
    }

    void FloatPut(Bytes& out, float value)
    {
        int32_t bits;
        // memcpy copies the float's bits without aliasing, and the bits are then written as a
        // little-endian int32.
        memcpy(&bits, &value, 4);
        Int32Put(out, bits);
    }

    // A container written independently of the engine: size, then raw deflate.
    Bytes Pack(const Bytes& payload, int32_t statedSize)
    {
        // The stated size is written apart from the payload, so callers can make it lie. Level 9
        // is used, and windowBits -15 means raw deflate with no zlib header or trailer.
        z_stream s;
        memset(&s, 0, sizeof(s));
        deflateInit2(&s, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        // deflateBound is an upper limit, so the single deflate call with Z_FINISH has room to
        // finish the stream.
        Bytes out(4 + deflateBound(&s, payload.size()));
        TexturePrepacked::LittleEndianWrite(out.data(), statedSize);
        s.next_in = (Bytef*)payload.data();
        s.avail_in = (uInt)payload.size();
        s.next_out = out.data() + 4;
        s.avail_out = (uInt)out.size() - 4;
        deflate(&s, Z_FINISH);
        // The buffer is cut down to the header plus the bytes deflate actually produced.
        out.resize(4 + s.total_out);
        deflateEnd(&s);
        return out;
    }

    // The fields are written in this order as nine 4-byte values, making a 36-byte segment header.
    struct Segment
    {
        int width, height;
        float offsetX, offsetY, rectX, rectY, rectWidth, rectHeight;
        int pixelsSize;  // -1: exactly the bitmap's size
    };

    // count and format are written as given and do not depend on segments, so a payload can claim
    // more or fewer segments than it holds. Each segment starts on a multiple of 4. In the padding
    // case below, the first header starts at 8 and its 9 pixel bytes at 44, running to 53; padding
    // brings the next header to 56 and its pixels to 92.
    Bytes ImagePayload(int count, int format, const std::vector<Segment>& segments)
    {
        Bytes p;
        Int32Put(p, count);
        Int32Put(p, format);
        for (const Segment& s : segments)
        {
            while (p.size() % 4)
                p.push_back(0xEE);
            int size = s.pixelsSize != -1 ? s.pixelsSize : (int)Bitmap::DataSizeCompute(format, s.width, s.height);
            Int32Put(p, s.width);
            Int32Put(p, s.height);
            FloatPut(p, s.offsetX);
            FloatPut(p, s.offsetY);
            FloatPut(p, s.rectX);
            FloatPut(p, s.rectY);
            FloatPut(p, s.rectWidth);
            FloatPut(p, s.rectHeight);
            Int32Put(p, size);
            // Writing stops at about a million bytes, so a stated size of 0x40000000 does not
            // build a gigabyte buffer; the false size is still in the header. A negative size
            // writes no bytes.
            for (int i = 0; i < size && p.size() < 1000000; i++)
                p.push_back((uint8_t)(i * 13));
        }
        return p;
    }

    int assertionsSeen = 0;
    // Installed as the assertion handler, it counts the calls.
    void AssertionCount(const char*, const char*, int)
    {
        assertionsSeen++;
    }

    TEST(TexturePrepackedTest, InflatesExactlyTheStatedSize)
    {
        Bytes payload;
        for (int i = 0; i < 5000; i++)
            payload.push_back((uint8_t)(i % 251));
        // The engine's packer and an independent one both load.
        int packedSize = 0;
        // The packed buffer comes from allocatorDefault and is freed once both containers have
        // been checked.
        void* packed = TexturePrepacked::Deflate(payload.data(), (int)payload.size(), allocatorDefault, &packedSize);
        ASSERT_TRUE(packed);
        // The same payload is loaded twice: once packed by the engine and once by the independent
        // Pack.
        for (const Bytes& file : {Bytes((uint8_t*)packed, (uint8_t*)packed + packedSize), Pack(payload, (int)payload.size())})
        {
            int size = 0;
            // On success the result comes from the allocator, and its length is returned through
            // size.
            uint8_t* out = (uint8_t*)TexturePrepacked::Inflate(file.data(), (int)file.size(), allocatorDefault, "t", &size);
            ASSERT_TRUE(out);
            EXPECT_EQ((int)payload.size(), size);
            EXPECT_EQ(0, memcmp(out, payload.data(), payload.size()));
            allocatorDefault->Free(out);
        }
        allocatorDefault->Free(packed);
    }

    TEST(TexturePrepackedTest, DamagedContainersAreRefused)
    {
        // The payload is mostly 7s, with every seventh byte changed, so it still compresses.
        Bytes payload(3000, 7);
        for (size_t i = 0; i < payload.size(); i += 7)
            payload[i] = (uint8_t)i;
        Bytes good = Pack(payload, (int)payload.size());
        struct Case
        {
            const char* name;
            Bytes file;
            const char* warning;
        };
        Bytes garbage = good;
        // Every byte after the 4-byte size is scrambled, so the stated size still matches the
        // payload.
        for (size_t i = 4; i < garbage.size(); i++)
            garbage[i] ^= 0xA5;
        Bytes trailing = good;
        // Four bytes after a complete stream must also be refused.
        trailing.insert(trailing.end(), {1, 2, 3, 4});
        // Three bytes are fewer than the size field needs. 0x7FFFFFF0 is 2147483632 in decimal.
        const Case cases[] = {
            {"empty", Bytes(), "File too short"},
            {"three bytes", Bytes{1, 0, 0}, "File too short"},
            {"size larger than the data", Pack(payload, (int)payload.size() + 1), "Damaged data"},
            {"size smaller than the data", Pack(payload, (int)payload.size() - 1), "Damaged data"},
            {"size zero", Pack(payload, 0), "Stated size 0"},
            {"size negative", Pack(payload, -5), "does not fit the data"},
            {"size beyond any expansion", Pack(payload, 0x7FFFFFF0), "Stated size 2147483632 does not fit the data"},
            {"deflate data cut short", Bytes(good.begin(), good.begin() + good.size() / 2), "Damaged data"},
            {"deflate data scrambled", garbage, "Damaged data"},
            {"bytes after the stream", trailing, "Damaged data"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            OutputCapture capture;
            int size = -1;
            EXPECT_EQ(nullptr, TexturePrepacked::Inflate(c.file.data(), (int)c.file.size(), allocatorDefault, "Broken.tex", &size));
            // A refused file leaves size as the caller set it.
            EXPECT_EQ(-1, size);
            EXPECT_TRUE(capture.WarningContains(c.warning)) << capture.WarningsGet();
            // Each warning names the file in quotes.
            EXPECT_TRUE(capture.WarningContains("\"Broken.tex\"")) << capture.WarningsGet();
        }
    }

    TEST(TexturePrepackedTest, TextureHeaders)
    {
        struct Case
        {
            int format, width, height, pixelBytes;
            bool ok;
        };
        // The header is format, width and height, followed by the pixels. RGBA8 4 x 2 needs 32
        // bytes, and RGB565 3 x 3 at two bytes a pixel needs 18. 65536 x 65536 x 4 is 2^34.
        const Case cases[] = {
            {Bitmap::RGBA8, 4, 2, 32, true},
            {Bitmap::RGB565, 3, 3, 18, true},
            {Bitmap::RGBA8, 4, 2, 31, false},      // pixel data cut short
            {13, 4, 2, 64, false},                 // unknown format
            {-1, 4, 2, 64, false},
            {Bitmap::RGBA8, 0, 2, 64, false},
            {Bitmap::RGBA8, 4, -2, 64, false},
            {Bitmap::RGBA8, 65536, 65536, 64, false},  // width x height x 4 over 32 bits
        };
        for (const Case& c : cases)
        {
            Bytes p;
            Int32Put(p, c.format);
            Int32Put(p, c.width);
            Int32Put(p, c.height);
            p.resize(p.size() + c.pixelBytes);
            OutputCapture capture;
            int format = -1, width = -1, height = -1;
            EXPECT_EQ(c.ok, TexturePrepacked::TextureHeaderParse(p.data(), (int)p.size(), "T.tex", &format, &width, &height)) << c.format << " " << c.width;
            // A refused header gives exactly one warning; an accepted one gives none.
            EXPECT_EQ(c.ok ? 0 : 1, capture.WarningCountGet());
            if (c.ok)
            {
                EXPECT_EQ(c.format, format);
                EXPECT_EQ(c.width, width);
                EXPECT_EQ(c.height, height);
            }
        }
        OutputCapture capture;
        int f, w, h;
        EXPECT_FALSE(TexturePrepacked::TextureHeaderParse(nullptr, 0, "T.tex", &f, &w, &h));
        // Four bytes hold only the format field.
        EXPECT_FALSE(TexturePrepacked::TextureHeaderParse("\1\0\0\0", 4, "T.tex", &f, &w, &h));
    }

    TEST(ImagePrepackedTest, ReadsSegmentsWithPadding)
    {
        // RGB8 segments of odd sizes, so that padding bytes are needed.
        Bytes p = ImagePayload(2, Bitmap::RGB8, {{3, 1, 0, 0, 0, 0, 3, 1, -1}, {2, 1, 3, 0, 0, 0, 1.5f, 1, -1}});
        ImagePrepacked reader;
        ASSERT_TRUE(reader.Init(p.data(), (int)p.size(), "I.img"));
        EXPECT_EQ(2, reader.SegmentCountGet());
        EXPECT_EQ(Bitmap::RGB8, reader.FormatGet());
        ImagePrepackedSegment s;
        ASSERT_TRUE(reader.SegmentNext(&s));
        EXPECT_EQ(3, s.width);
        EXPECT_EQ(9, s.pixelsSize);
        // The first pixels follow the 8-byte payload header and the 36-byte segment header.
        EXPECT_EQ((const void*)(p.data() + 8 + 36), s.pixels);
        ASSERT_TRUE(reader.SegmentNext(&s));
        EXPECT_EQ(2, s.width);
        EXPECT_EQ(3.0f, s.offset.x);
        EXPECT_EQ(1.5f, s.rect.width);
        // Stepping back 36 bytes from the pixels gives the header start, here 56, which must be a
        // multiple of 4.
        EXPECT_EQ(0, ((const uint8_t*)s.pixels - p.data() - 36) % 4);  // each segment starts on a multiple of 4
        EXPECT_FALSE(reader.SegmentNext(&s));  // no third
    }

    TEST(ImagePrepackedTest, DamagedPayloadsAreRefused)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        struct Case
        {
            const char* name;
            Bytes payload;
            const char* warning;
        };
        // 4 x 4 RGBA8 needs 64 bytes; dropping the last byte leaves 63.
        Bytes cut = ImagePayload(1, Bitmap::RGBA8, {{4, 4, 0, 0, 0, 0, 4, 4, -1}});
        cut.resize(cut.size() - 1);
        // 0x7FFFFFFF is 2147483647 and 0x40000000 is 1073741824. One 2 x 2 RGBA8 segment makes 8 +
        // 36 + 16 = 60 bytes. A rectangle starting at x 1 with width 2 spans 1..3 on a bitmap only
        // 2 wide. NaN and infinity are reported the same way as a rectangle outside the bitmap.
        const Case cases[] = {
            {"header cut", Bytes{1, 0, 0, 0}, "Image header cut short"},
            {"count beyond the payload", ImagePayload(1000, Bitmap::RGBA8, {{1, 1, 0, 0, 0, 0, 1, 1, -1}}), "Segment count 1000 does not fit"},
            {"count huge", ImagePayload(0x7FFFFFFF, Bitmap::RGBA8, {}), "Segment count 2147483647"},
            {"unknown format", ImagePayload(1, 44, {{1, 1, 0, 0, 0, 0, 1, 1, 4}}), "Unknown bitmap format 44"},
            {"second segment missing", ImagePayload(2, Bitmap::RGBA8, {{2, 2, 0, 0, 0, 0, 2, 2, -1}, }), "Segment count 2 does not fit 60 bytes"},
            {"second segment cut", ImagePayload(2, Bitmap::RGBA8, {{2, 2, 0, 0, 0, 0, 2, 2, 40}, }), "Segment 1 cut short"},
            {"pixel data cut", cut, "Segment 0 has 64 bytes of pixel data; 64 needed, 63 left"},
            {"pixel size larger than the payload", ImagePayload(1, Bitmap::RGBA8, {{1, 1, 0, 0, 0, 0, 1, 1, 0x40000000}}), "Segment 0 has 1073741824 bytes"},
            {"pixel size negative", ImagePayload(1, Bitmap::RGBA8, {{1, 1, 0, 0, 0, 0, 1, 1, -8}}), "Segment 0 has -8 bytes"},
            {"pixel size too small for the bitmap", ImagePayload(1, Bitmap::RGBA8, {{4, 4, 0, 0, 0, 0, 4, 4, 60}}), "60 bytes of pixel data; 64 needed"},
            {"zero width", ImagePayload(1, Bitmap::RGBA8, {{0, 4, 0, 0, 0, 0, 0, 4, 16}}), "bad size (0 x 4)"},
            {"sides overflowing", ImagePayload(1, Bitmap::RGBA8, {{65536, 65536, 0, 0, 0, 0, 1, 1, 16}}), "bad size (65536 x 65536)"},
            {"rect outside the bitmap", ImagePayload(1, Bitmap::RGBA8, {{2, 2, 0, 0, 1, 0, 2, 2, -1}}), "rectangle lies outside"},
            {"rect not a number", ImagePayload(1, Bitmap::RGBA8, {{2, 2, 0, 0, 0, 0, nan, 2, -1}}), "rectangle lies outside"},
            {"offset not finite", ImagePayload(1, Bitmap::RGBA8, {{2, 2, INFINITY, 0, 0, 0, 2, 2, -1}}), "rectangle lies outside"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            OutputCapture capture;
            ImagePrepacked reader;
            bool ok = reader.Init(c.payload.data(), (int)c.payload.size(), "Bad.img");
            ImagePrepackedSegment s;
            // Some faults only show while segments are read, so every segment is read once Init
            // succeeds.
            while (ok && reader.SegmentNext(&s))
            {
            }
            EXPECT_TRUE(capture.WarningContains(c.warning)) << capture.WarningsGet();
            // Each fault gives exactly one warning.
            EXPECT_EQ(1, capture.WarningCountGet()) << capture.WarningsGet();
        }

        // A negative count is also an internal check.
        AssertionHandler previous = AssertionHandlerSet(AssertionCount);
        assertionsSeen = 0;
        OutputCapture capture;
        Bytes negative = ImagePayload(-1, Bitmap::RGBA8, {});
        ImagePrepacked reader;
        EXPECT_FALSE(reader.Init(negative.data(), (int)negative.size(), "Bad.img"));
        AssertionHandlerSet(previous);
        EXPECT_EQ(1, assertionsSeen);
        EXPECT_TRUE(capture.WarningContains("Segment count -1 does not fit"));
    }
}
