// Bitmap operations, format conversions and splitting into texture pieces.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "OutputCapture.h"
#include "core/Allocator.h"
#include "core/Memory.h"
#include "core/Table.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapManagerDefault.h"
#include "graphics/BitmapSegment.h"
#include "graphics/BitmapSplitter.h"

using namespace Ambrel;

namespace
{
    // Channel order matches an RGBA8 pixel, so one Rgba can be passed to PixelSet and PixelGet.
    struct Rgba
    {
        uint8_t r, g, b, a;
    };

    // Callers use this only on RGBA8 bitmaps, whose 4-byte pixel fits Rgba.
    Rgba PixelRead(Bitmap& bitmap, int x, int y)
    {
        Rgba pixel;
        bitmap.PixelGet(&pixel, Point2I(x, y));
        return pixel;
    }

    void Expect(const BitmapRect& expected, const BitmapRect& actual)
    {
        EXPECT_EQ(expected.x, actual.x);
        EXPECT_EQ(expected.y, actual.y);
        EXPECT_EQ(expected.width, actual.width);
        EXPECT_EQ(expected.height, actual.height);
    }

    TEST(BitmapTest, FormatTablesAndSizes)
    {
        // Indexed by format number 0 to 12. PACKED16 is 9 (see the warning in the bounds test),
        // which has 16 bits and no alpha.
        const int bits[] = {24, 32, 16, 16, 16, 24, 32, 32, 4, 16, 16, 24, 32};
        const bool alpha[] = {false, true, true, false, true, false, true, true, true, false, true, false, true};
        for (int format = 0; format < Bitmap::FORMAT_COUNT; format++)
        {
            EXPECT_EQ(bits[format], Bitmap::BitsPerPixelGet(format));
            EXPECT_EQ(alpha[format], Bitmap::FormatAlphaCheck(format));
        }
        EXPECT_EQ(13, Bitmap::FORMAT_COUNT);
        // PACKED4_ALPHA packs 4 bits per pixel, so 3 pixels need 12 bits, which rounds up to 2
        // bytes.
        EXPECT_EQ(2, Bitmap::DataSizeCompute(Bitmap::PACKED4_ALPHA, 3, 1));  // rounded up
        // 65536 x 65536 x 4 bytes = 2^34, beyond int range, so the size is reported as -1 rather
        // than wrapping.
        EXPECT_EQ(-1, Bitmap::DataSizeCompute(Bitmap::RGBA8, 65536, 65536));  // over 2^31 bytes

        Bitmap bitmap;
        ASSERT_TRUE(bitmap.Init(allocatorDefault, Point2I(5, 3), Bitmap::RGB8));
        EXPECT_EQ(3, bitmap.PixelSizeGet());
        // 5 x 3 pixels at 3 bytes each = 45.
        EXPECT_EQ(45, bitmap.DataSizeGet());
        EXPECT_FALSE(bitmap.Init(allocatorDefault, Point2I(65536, 65536), Bitmap::RGBA8));
        EXPECT_TRUE(bitmap.DataGet());  // the old data survives a refused Init
    }

    TEST(BitmapTest, FillPixelsCloneAndPremultiply)
    {
        Bitmap bitmap;
        ASSERT_TRUE(bitmap.Init(allocatorDefault, Point2I(4, 4), Bitmap::RGBA8));
        bitmap.Clear();
        Rgba red = {200, 100, 51, 128};
        // Clipped to the 4 x 4 bitmap, the fill covers x 2 to 3 and y 1 to 2, the pixels the loop
        // below expects at alpha 128.
        BitmapRect rect(2, 1, 5, 2);  // hangs over the right edge
        bitmap.Fill(&red, &rect);
        BitmapRect negative(0, 0, -1, 2);
        Rgba blue = {0, 0, 255, 255};
        bitmap.Fill(&blue, &negative);  // nothing
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 4; x++)
                EXPECT_EQ((x >= 2 && y >= 1 && y <= 2) ? 128 : 0, PixelRead(bitmap, x, y).a) << x << "," << y;

        // The clone copies all 64 bytes (4 x 4 x 4). It is later freed through
        // theBitmapManager.Unload, not delete.
        Bitmap* clone = bitmap.Clone(allocatorDefault, HEAP_DEFAULT);
        ASSERT_TRUE(clone);
        EXPECT_EQ(0, memcmp(clone->DataGet(), bitmap.DataGet(), 64));
        clone->PreMultiplyAlpha();
        Rgba p = PixelRead(*clone, 3, 2);
        // 200 x 128 / 255 = 100.39 truncates to 100, and 100 x 128 / 255 gives 50.
        EXPECT_EQ(200 * 128 / 255, p.r);
        EXPECT_EQ(100 * 128 / 255, p.g);
        EXPECT_EQ(51 * 128 / 255, p.b);  // 25.6 truncated
        EXPECT_EQ(128, p.a);
        theBitmapManager.Unload(clone);
    }

    TEST(BitmapTest, BoundsOfOpaquePixelsPerFormat)
    {
        Bitmap rgba;
        ASSERT_TRUE(rgba.Init(allocatorDefault, Point2I(8, 8), Bitmap::RGBA8));
        rgba.Clear();
        // BoundsGet encloses the pixels with non-zero alpha. A fully transparent bitmap gives an
        // empty 0,0,0,0 rectangle.
        Expect(BitmapRect(0, 0, 0, 0), rgba.BoundsGet(nullptr));
        Rgba dot = {0, 0, 0, 1};
        rgba.PixelSet(&dot, Point2I(2, 5));
        rgba.PixelSet(&dot, Point2I(6, 3));
        // Dots at (2, 5) and (6, 3) span x 2 to 6 and y 3 to 5, giving width 5 and height 3.
        Expect(BitmapRect(2, 3, 5, 3), rgba.BoundsGet(nullptr));
        BitmapRect clip(0, 0, 4, 8);
        // Clipping to x 0 to 3 leaves only the dot at (2, 5).
        Expect(BitmapRect(2, 5, 1, 1), rgba.BoundsGet(&clip));
        BitmapRect outside(20, 20, 4, 4);
        Expect(BitmapRect(0, 0, 0, 0), rgba.BoundsGet(&outside));

        // The other alpha formats, converted from the same picture.
        const int formats[] = {Bitmap::RGBA4, Bitmap::LA8, Bitmap::WII_RGBA8};
        // The dots are redrawn at alpha 255, because RGBA4 keeps only the top four bits (1 >> 4 =
        // 0), which would turn an alpha-1 dot transparent.
        Rgba strong = {10, 20, 30, 255};
        rgba.PixelSet(&strong, Point2I(2, 5));
        rgba.PixelSet(&strong, Point2I(6, 3));
        for (int format : formats)
        {
            Bitmap* converted = theBitmapManager.BitmapDataConvert(format, &rgba, HEAP_DEFAULT, allocatorDefault);
            ASSERT_TRUE(converted) << format;
            Expect(BitmapRect(2, 3, 5, 3), converted->BoundsGet(nullptr));
            theBitmapManager.Unload(converted);
        }

        Bitmap rgb;
        ASSERT_TRUE(rgb.Init(allocatorDefault, Point2I(3, 2), Bitmap::RGB8));
        rgb.Clear();
        // A format without alpha counts every pixel, so its bounds are the whole bitmap.
        Expect(BitmapRect(0, 0, 3, 2), rgb.BoundsGet(nullptr));

        OutputCapture capture;
        Bitmap other;
        ASSERT_TRUE(other.Init(allocatorDefault, Point2I(2, 2), Bitmap::PACKED16));
        // For an unsupported format, BoundsGet warns and returns the whole bitmap.
        Expect(BitmapRect(0, 0, 2, 2), other.BoundsGet(nullptr));
        EXPECT_TRUE(capture.WarningContains("Bitmap::BoundsGet -- Unsupported format: 9\n"));
    }

    TEST(BitmapTest, CopyClipsAndShiftsRectangles)
    {
        Bitmap source;
        Bitmap destination;
        ASSERT_TRUE(source.Init(allocatorDefault, Point2I(4, 4), Bitmap::RGB8));
        ASSERT_TRUE(destination.Init(allocatorDefault, Point2I(4, 4), Bitmap::RGB8));
        // Every byte of pixel (x, y) holds y x 4 + x + 1, so a read byte names the source pixel it
        // came from.
        for (int i = 0; i < 48; i++)
            source.DataGet()[i] = (uint8_t)(i / 3 + 1);  // pixel number + 1 in every byte
        destination.Clear();

        // Destination starting at (-1, -2): the source origin moves to (1, 2).
        BitmapRect to(-1, -2, 4, 4);
        destination.Copy(&source, &to, nullptr, 0);
        uint8_t pixel[3];
        destination.PixelGet(pixel, Point2I(0, 0));
        // Destination (0, 0) takes source (1, 2): 2 x 4 + 1 + 1 = 10.
        EXPECT_EQ(2 * 4 + 1 + 1, pixel[0]);
        destination.PixelGet(pixel, Point2I(2, 1));
        // Destination (2, 1) takes source (3, 3): 3 x 4 + 3 + 1 = 16.
        EXPECT_EQ(3 * 4 + 3 + 1, pixel[0]);
        destination.PixelGet(pixel, Point2I(3, 0));
        EXPECT_EQ(0, pixel[0]);  // only 3 columns of the shifted rectangle remain
        destination.PixelGet(pixel, Point2I(0, 2));
        EXPECT_EQ(0, pixel[0]);

        // Source starting at negative coordinates moves the destination origin.
        destination.Clear();
        BitmapRect from(-2, 0, 3, 1);
        // Only source column 0 survives the clip. It lands at destination x 2, the two columns cut
        // off on the left, and holds pixel 0 + 1 = 1.
        destination.Copy(&source, nullptr, &from, 0);
        destination.PixelGet(pixel, Point2I(2, 0));
        EXPECT_EQ(1, pixel[0]);
        destination.PixelGet(pixel, Point2I(1, 0));
        EXPECT_EQ(0, pixel[0]);

        // Rectangles that miss, or negative sizes, copy nothing.
        destination.Clear();
        BitmapRect miss(10, 0, 2, 2);
        BitmapRect inverted(0, 0, -2, 2);
        destination.Copy(&source, &miss, nullptr, 0);
        destination.Copy(&source, &inverted, nullptr, 0);
        destination.Copy(&source, nullptr, &miss, 0);
        // All three copies must leave the cleared 48 bytes untouched.
        for (int i = 0; i < 48; i++)
            ASSERT_EQ(0, destination.DataGet()[i]);
    }

    TEST(BitmapTest, CopyBlendsSourceOverDestination)
    {
        struct Case
        {
            Rgba source, destination, expected;
        };
        const Case cases[] = {
            {{10, 20, 30, 255}, {200, 200, 200, 255}, {10, 20, 30, 255}},   // opaque source wins exactly
            {{10, 20, 30, 128}, {255, 255, 255, 0}, {10, 20, 30, 129}},     // transparent destination takes the source colour
            {{10, 20, 30, 0}, {90, 80, 70, 200}, {90, 80, 70, 201}},        // transparent source keeps the colour
            {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},                     // both transparent: unchanged
            {{255, 0, 0, 128}, {0, 0, 255, 255}, {128, 0, 126, 255}},       // half over opaque
        };
        for (const Case& c : cases)
        {
            Bitmap source;
            Bitmap destination;
            ASSERT_TRUE(source.Init(allocatorDefault, Point2I(1, 1), Bitmap::RGBA8));
            ASSERT_TRUE(destination.Init(allocatorDefault, Point2I(1, 1), Bitmap::RGBA8));
            source.PixelSet(&c.source, Point2I(0, 0));
            destination.PixelSet(&c.destination, Point2I(0, 0));
            // Fresh 1 x 1 bitmaps per case keep the results from accumulating. Null rectangles
            // copy the whole bitmap.
            destination.Copy(&source, nullptr, nullptr, Bitmap::COPY_BLEND);
            Rgba result = PixelRead(destination, 0, 0);
            EXPECT_EQ(c.expected.r, result.r);
            EXPECT_EQ(c.expected.g, result.g);
            EXPECT_EQ(c.expected.b, result.b);
            EXPECT_EQ(c.expected.a, result.a);
        }
    }

    TEST(BitmapTest, ConversionsFromRgbAndRgba)
    {
        Bitmap rgba;
        ASSERT_TRUE(rgba.Init(allocatorDefault, Point2I(4, 4), Bitmap::RGBA8));
        // Alpha i x 17 runs from 0 to 255 in 16 steps, so every case from transparent to opaque is
        // converted.
        for (int i = 0; i < 16; i++)
        {
            Rgba p = {(uint8_t)(i * 16 + 1), (uint8_t)(255 - i * 16), (uint8_t)(i * 5), (uint8_t)(i * 17)};
            rgba.PixelSet(&p, Point2I(i % 4, i / 4));
        }
        Bitmap rgb;
        ASSERT_TRUE(rgb.Init(allocatorDefault, Point2I(4, 4), Bitmap::RGB8));
        // The RGB source gets the same colours without alpha; its conversions are expected to
        // treat alpha as 255.
        for (int i = 0; i < 16; i++)
            memcpy(rgb.DataGet() + i * 3, rgba.DataGet() + i * 4, 3);

        for (Bitmap* source : {&rgba, &rgb})
        {
            bool hasAlpha = source == &rgba;
            Bitmap* rgba4 = theBitmapManager.BitmapDataConvert(Bitmap::RGBA4, source, HEAP_DEFAULT, allocatorDefault);
            Bitmap* rgb565 = theBitmapManager.BitmapDataConvert(Bitmap::RGB565, source, HEAP_DEFAULT, allocatorDefault);
            Bitmap* la8 = theBitmapManager.BitmapDataConvert(Bitmap::LA8, source, HEAP_DEFAULT, allocatorDefault);
            Bitmap* wii = theBitmapManager.BitmapDataConvert(Bitmap::WII_RGBA8, source, HEAP_DEFAULT, allocatorDefault);
            ASSERT_TRUE(rgba4 && rgb565 && la8 && wii);
            for (int i = 0; i < 16; i++)
            {
                const uint8_t* p = rgba.DataGet() + i * 4;
                int a = hasAlpha ? p[3] : 255;
                uint16_t v4, v565;
                memcpy(&v4, rgba4->DataGet() + i * 2, 2);
                memcpy(&v565, rgb565->DataGet() + i * 2, 2);
                // For pixel 15 (241, 15, 75, 255): nibbles 15, 0, 4, 15 give 0xF04F.
                EXPECT_EQ(((p[0] >> 4) << 12) | ((p[1] >> 4) << 8) | ((p[2] >> 4) << 4) | (a >> 4), v4);
                EXPECT_EQ(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3), v565);
                // Luminance is the plain integer mean of the three channels.
                EXPECT_EQ((p[0] + p[1] + p[2]) / 3, la8->DataGet()[i * 2]);
                EXPECT_EQ(a, la8->DataGet()[i * 2 + 1]);
                // One 4 x 4 tile: (A, R) pairs, then (G, B) pairs, row-major.
                EXPECT_EQ(a, wii->DataGet()[i * 2]);
                EXPECT_EQ(p[0], wii->DataGet()[i * 2 + 1]);
                // The (G, B) half of the tile starts at byte 32, after the 16 (A, R) pairs.
                EXPECT_EQ(p[1], wii->DataGet()[32 + i * 2]);
                EXPECT_EQ(p[2], wii->DataGet()[32 + i * 2 + 1]);
            }
            for (Bitmap* b : {rgba4, rgb565, la8, wii})
                theBitmapManager.Unload(b);
        }

        // Into a caller's buffer.
        std::vector<uint8_t> buffer(32);
        // 4 x 4 LA8 needs 16 x 2 = 32 bytes. Byte 1 is the alpha of the first pixel, 255 for the
        // alpha-less RGB source.
        EXPECT_TRUE(theBitmapManager.BitmapDataConvert(buffer.data(), Bitmap::LA8, &rgb));
        EXPECT_EQ(255, buffer[1]);
    }

    TEST(BitmapTest, ConversionsThatDoNotExist)
    {
        Bitmap odd;
        ASSERT_TRUE(odd.Init(allocatorDefault, Point2I(6, 8), Bitmap::RGBA8));
        odd.Clear();
        Bitmap la8;
        ASSERT_TRUE(la8.Init(allocatorDefault, Point2I(4, 4), Bitmap::LA8));
        la8.Clear();
        Bitmap tall;
        ASSERT_TRUE(tall.Init(allocatorDefault, Point2I(4, 6), Bitmap::RGB8));
        tall.Clear();

        OutputCapture capture;
        EXPECT_EQ(nullptr, theBitmapManager.BitmapDataConvert(Bitmap::WII_RGBA8, &odd, HEAP_DEFAULT, allocatorDefault));
        EXPECT_TRUE(capture.OutputContains("Bitmap conversion to WII_RGBA8 not possible.  Width of source bitmap must be a multiple of 4.\n"));
        EXPECT_EQ(nullptr, theBitmapManager.BitmapDataConvert(Bitmap::WII_RGBA8, &tall, HEAP_DEFAULT, allocatorDefault));
        EXPECT_TRUE(capture.OutputContains("Bitmap conversion to WII_RGBA8 not possible.  Height of source bitmap must be a multiple of 4.\n"));
        EXPECT_EQ(nullptr, theBitmapManager.BitmapDataConvert(Bitmap::RGBA4, &la8, HEAP_DEFAULT, allocatorDefault));
        EXPECT_EQ(nullptr, theBitmapManager.BitmapDataConvert(Bitmap::RGBA8, &odd, HEAP_DEFAULT, allocatorDefault));
        // The four refused conversions leave four warnings in all.
        EXPECT_EQ(4, capture.WarningCountGet());
        EXPECT_TRUE(capture.WarningContains("BitmapManagerDefault::BitmapDataConvert -- No converter available for bitmap.\n"));

        // 13 equals FORMAT_COUNT and so names no format. BitmapCreate still returns a default
        // Bitmap, with a warning, and it is freed with delete.
        Bitmap* made = theBitmapManager.BitmapCreate(13, HEAP_DEFAULT);
        ASSERT_TRUE(made);
        EXPECT_TRUE(capture.WarningContains("BitmapManagerDefault::BitmapCreate -- No specific implementation defined for type \"13\".  Using default Bitmap.\n"));
        delete made;
    }

    TEST(BitmapSplitterTest, AxisCuts)
    {
        struct Case
        {
            int length;
            std::vector<int> pieces;
        };
        // Every piece is a power of two and the pieces together cover the length. For example,
        // 1000 takes 512 + 256 + 256 = 1024, and the 52 left over from 2100 after two 1024s become
        // one 64.
        const Case cases[] = {
            {1000, {512, 256, 256}},
            {700, {512, 256}},
            {300, {256, 64}},
            {5, {8}},
            {2048, {1024, 1024}},
            {2100, {1024, 1024, 64}},
            {1024 + 512 + 256 + 1, {1024, 512, 256, 8}},
        };
        for (const Case& c : cases)
        {
            int pieces[16];
            int count = BitmapSplitter::AxisCut(c.length, 8, 1024, 256, pieces, 16);
            // A count of zero or below is compared as no pieces.
            EXPECT_EQ(c.pieces, std::vector<int>(pieces, pieces + (count > 0 ? count : 0))) << c.length;
        }
    }

    TEST(BitmapSplitterTest, GridTilesTheSourceExactly)
    {
        Bitmap source;
        ASSERT_TRUE(source.Init(allocatorDefault, Point2I(1000, 700), Bitmap::RGBA8));
        for (int y = 0; y < 700; y++)
            for (int x = 0; x < 1000; x++)
            {
                // Each pixel holds its own x and y as low and high bytes, so any misplaced pixel
                // in a segment shows up.
                Rgba p = {(uint8_t)x, (uint8_t)(x >> 8), (uint8_t)y, (uint8_t)(y >> 8)};
                source.PixelSet(&p, Point2I(x, y));
            }
        bool success = false;
        Table<BitmapSegment>* segments = BitmapSplitter::Split(&source, &success, 8, 1024, 256, allocatorDefault, HEAP_DEFAULT, HEAP_DEFAULT);
        ASSERT_TRUE(success);
        ASSERT_TRUE(segments);
        // The 1000 x 700 source splits into 3 columns (512, 256, 256) by 2 rows (512, 256),
        // ordered row by row.
        ASSERT_EQ(6, segments->SizeGet());
        const int widths[] = {512, 256, 256};
        const int heights[] = {512, 256};
        // The last column holds 1000 - 768 = 232 real pixels and the last row 700 - 512 = 188. The
        // rest of those pieces is padding.
        const int contentWidths[] = {512, 256, 232};
        const int contentHeights[] = {512, 188};
        const int xs[] = {0, 512, 768};
        const int ys[] = {0, 512};
        long long area = 0;
        for (int i = 0; i < 6; i++)
        {
            BitmapSegment& s = (*segments)[i];
            int column = i % 3;
            int row = i / 3;
            EXPECT_EQ(widths[column], s.bitmap->WidthGet());
            EXPECT_EQ(heights[row], s.bitmap->HeightGet());
            EXPECT_EQ(xs[column], s.position.x);
            EXPECT_EQ(ys[row], s.position.y);
            Expect(BitmapRect(0, 0, contentWidths[column], contentHeights[row]), s.rect);
            area += (long long)s.rect.width * s.rect.height;
            // Content matches the source, corners included.
            for (int y : {0, s.rect.height - 1})
                for (int x : {0, s.rect.width - 1})
                {
                    Rgba a = PixelRead(*s.bitmap, x, y);
                    Rgba b = PixelRead(source, s.position.x + x, s.position.y + y);
                    EXPECT_EQ(0, memcmp(&a, &b, 4));
                }
        }
        // The content rectangles add up to the source's 700 000 pixels.
        EXPECT_EQ(1000LL * 700, area);
        BitmapSplitter::SegmentsFree(segments);
    }

    TEST(BitmapSplitterTest, SmallSourcesArePaddedOrUsedAsTheyAre)
    {
        Bitmap square;
        ASSERT_TRUE(square.Init(allocatorDefault, Point2I(256, 128), Bitmap::RGB8));
        square.Clear();
        bool success = false;
        // A 256 x 128 source needs no pieces: the result is null while success is still true.
        EXPECT_EQ(nullptr, BitmapSplitter::Split(&square, &success, 8, 1024, 256, allocatorDefault, HEAP_DEFAULT, HEAP_DEFAULT));
        EXPECT_TRUE(success);

        Bitmap source;
        ASSERT_TRUE(source.Init(allocatorDefault, Point2I(100, 60), Bitmap::RGBA8));
        for (int y = 0; y < 60; y++)
            for (int x = 0; x < 100; x++)
            {
                Rgba p = {(uint8_t)x, (uint8_t)y, 7, 255};
                source.PixelSet(&p, Point2I(x, y));
            }
        // With every limit at 1024, the 100 x 60 source fits one piece, padded up to the powers of
        // two 128 x 64.
        Table<BitmapSegment>* segments = BitmapSplitter::Split(&source, &success, 1024, 1024, 1024, allocatorDefault, HEAP_DEFAULT, HEAP_DEFAULT);
        ASSERT_TRUE(segments);
        ASSERT_EQ(1, segments->SizeGet());
        Bitmap& piece = *(*segments)[0].bitmap;
        EXPECT_EQ(128, piece.WidthGet());
        EXPECT_EQ(64, piece.HeightGet());
        Expect(BitmapRect(0, 0, 100, 60), (*segments)[0].rect);
        for (int y = 0; y < 60; y++)
        {
            Rgba edge = PixelRead(piece, 100, y);
            EXPECT_EQ(99, edge.r);
            EXPECT_EQ(y, edge.g);
            // The padding repeats the last column and row once, presumably so filtering at the
            // edge does not pull in transparent texels. Pixels beyond that stay transparent.
            EXPECT_EQ(0, PixelRead(piece, 101, y).a);  // only one column is repeated
        }
        for (int x = 0; x < 100; x++)
            EXPECT_EQ(59, PixelRead(piece, x, 60).g);
        Rgba corner = PixelRead(piece, 100, 60);
        EXPECT_EQ(99, corner.r);
        EXPECT_EQ(59, corner.g);

        // Refresh copies changed source pixels again.
        Rgba changed = {1, 2, 3, 4};
        source.PixelSet(&changed, Point2I(99, 59));
        // Refresh recopies the source into existing pieces, including the repeated edge. So the
        // changed (99, 59) also updates the padded corner (100, 60).
        BitmapSplitter::SegmentsRefresh(segments, &source);
        EXPECT_EQ(4, PixelRead(piece, 99, 59).a);
        EXPECT_EQ(4, PixelRead(piece, 100, 60).a);
        BitmapSplitter::SegmentsFree(segments);
    }
}
