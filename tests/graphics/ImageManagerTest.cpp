// Textures and images on a real GL context: loading from PNG and prepacked
// files through the graphics paths, sharing, splitting, sub-images, hit tests,
// drawing, and reloading changed artwork on focus gain.

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ScreenTestFixture.h"

#include "OutputCapture.h"
#include "core/Allocator.h"
#include "core/Memory.h"
#include "data/ColorRGBA8.h"
#include "data/File.h"
#include "data/FileManagerStdio.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/Image.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/ImageSegment.h"
#include "graphics/Texture.h"
#include "graphics/TextureManagerOpenGL.h"
#include "graphics/TexturePrepacked.h"

using namespace Ambrel;

namespace
{
    // Byte buffer in which the prepacked tests build an uncompressed ".img" or ".tex" payload
    // before PackedWrite compresses it.
    typedef std::vector<uint8_t> Bytes;

    // Each test gets a started screen, an empty per-process temporary folder with a Graphics
    // subfolder, a stdio file manager rooted at that folder, and initialized texture and image
    // managers; TearDown undoes these steps in reverse order.
    class ImageManagerTest : public ScreenTesting::ScreenFixture
    {
    protected:
        void SetUp() override
        {
            ScreenFixture::SetUp();
            ASSERT_TRUE(Start());
            // The process id in the folder name keeps test processes that run at the same time
            // apart, and remove_all clears anything a crashed earlier run left behind before the
            // folder is made again.
            folder = std::filesystem::temp_directory_path() / ("ambrel_images_" + std::to_string(getpid()));
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder / "Graphics");
            // Rooting the file manager at the temporary folder makes the "Graphics/<name>" paths
            // used by the loaders and by PngWrite resolve inside it.
            ASSERT_TRUE(files.Init(folder.string().c_str()));
            // The texture manager is brought up before the image manager, and TearDown
            // deinitializes them in the opposite order.
            ASSERT_TRUE(theTextureManager.Init(0));
            ASSERT_TRUE(theImageManager.Init(0));
        }

        void TearDown() override
        {
            // The managers are released before the file manager and before the folder is deleted,
            // so nothing they hold still points into it.
            theImageManager.Deinit();
            theTextureManager.Deinit();
            files.Deinit();
            std::filesystem::remove_all(folder);
            ScreenFixture::TearDown();
        }

        // Writes Graphics/<name>.png of the given size; pixel (x, y) gets
        // colour(x, y) (RGBA).
        template <class Colour>
        void PngWrite(const char* name, int width, int height, Colour colour)
        {
            // The picture is built as an in-memory RGBA8 bitmap and then saved as a PNG, so each
            // test controls every pixel that the loader will read back.
            Bitmap bitmap;
            ASSERT_TRUE(bitmap.Init(allocatorDefault, Point2I(width, height), Bitmap::RGBA8));
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++)
                {
                    ColorRGBA8 c = colour(x, y);
                    // The bytes go in red, green, blue, alpha order to match the RGBA8 format the
                    // bitmap was created with.
                    uint8_t p[4] = {c.red, c.green, c.blue, c.alpha};
                    bitmap.PixelSet(p, Point2I(x, y));
                }
            std::string path = std::string("Graphics/") + name + ".png";
            // An ASSERT inside this void helper returns only from the helper, so a failed open or
            // save reports a failure but the calling test keeps running.
            File* file = files.Open(path.c_str(), FILE_OPEN_WRITE, HEAP_TEMP);
            ASSERT_TRUE(file);
            ASSERT_TRUE(theBitmapLoaderPNG.Save(&bitmap, file, HEAP_TEMP));
            files.Close(file);
        }

        void PngWrite(const char* name, int width, int height)
        {
            // The default overload writes a plain opaque red image, for tests that only care about
            // the image's size.
            PngWrite(name, width, height, [](int, int) { return ColorRGBA8(255, 0, 0, 255); });
        }

        void PackedWrite(const char* fileName, const Bytes& payload)
        {
            int size = 0;
            // The payload is compressed with the same TexturePrepacked::Deflate the loader's
            // inflate side reads. The compressed block comes from allocatorDefault and is written
            // with plain stdio, outside the file manager.
            void* packed = TexturePrepacked::Deflate(payload.data(), (int)payload.size(), allocatorDefault, &size);
            ASSERT_TRUE(packed);
            FILE* f = fopen((folder / "Graphics" / fileName).string().c_str(), "wb");
            ASSERT_TRUE(f);
            fwrite(packed, 1, (size_t)size, f);
            fclose(f);
            // The block is freed through the same allocator that was passed to Deflate.
            allocatorDefault->Free(packed);
        }

        static void Int32Put(Bytes& out, int32_t value)
        {
            uint8_t b[4];
            // Integers are stored through TexturePrepacked::LittleEndianWrite, so the test payload
            // uses the same byte layout the loader decodes.
            TexturePrepacked::LittleEndianWrite(b, value);
            out.insert(out.end(), b, b + 4);
        }

        static void FloatPut(Bytes& out, float value)
        {
            // memcpy copies the float's bit pattern into an int32 without breaking aliasing rules,
            // so floats are stored as their raw bits in the same byte order as the integers.
            int32_t bits;
            memcpy(&bits, &value, 4);
            Int32Put(out, bits);
        }

        std::filesystem::path folder;
        FileManagerStdio files;
    };

    // Compares every field of a box with EXPECT_FLOAT_EQ, which allows a few units in the last
    // place. A mismatch reports the field but still checks the others.
    void ExpectBox(const Box2F& box, float x, float y, float width, float height)
    {
        EXPECT_FLOAT_EQ(x, box.x);
        EXPECT_FLOAT_EQ(y, box.y);
        EXPECT_FLOAT_EQ(width, box.width);
        EXPECT_FLOAT_EQ(height, box.height);
    }

    TEST_F(ImageManagerTest, SharedImagesAreCountedAndFreedByTheLastUnload)
    {
        PngWrite("Ball", 32, 16);
        // Loading the same name twice without FLAG_UNIQUE must return the one cached Image, which
        // leaves exactly one cache entry.
        Image* first = theImageManager.Load("Ball", 0, nullptr, 0, &files, 1);
        ASSERT_TRUE(first);
        Image* second = theImageManager.Load("Ball", 0, nullptr, 0, &files, 1);
        EXPECT_EQ(first, second);
        EXPECT_EQ(1, theImageManager.CachedCountGet());
        // After two loads, one Unload keeps the entry alive; calling SegmentCountGet on the other
        // pointer shows the image was not freed. Only the second Unload empties the cache.
        theImageManager.Unload(second);
        EXPECT_EQ(1, theImageManager.CachedCountGet());
        EXPECT_EQ(1, first->SegmentCountGet());  // still alive
        theImageManager.Unload(first);
        EXPECT_EQ(0, theImageManager.CachedCountGet());

        // Unique images are never shared.
        Image* a = theImageManager.Load("Ball", ImageManagerOpenGL::FLAG_UNIQUE, nullptr, 0, &files, 1);
        // FLAG_UNIQUE loads give two distinct images and never enter the cache, so the count stays
        // 0 and each one must be unloaded on its own.
        Image* b = theImageManager.Load("Ball", ImageManagerOpenGL::FLAG_UNIQUE, nullptr, 0, &files, 1);
        ASSERT_TRUE(a && b);
        EXPECT_NE(a, b);
        EXPECT_EQ(0, theImageManager.CachedCountGet());
        theImageManager.Unload(a);
        theImageManager.Unload(b);
    }

    TEST_F(ImageManagerTest, PngsAreCutIntoPowerOfTwoSegments)
    {
        PngWrite("Large", 1000, 700);
        PngWrite("Square", 256, 128);
        PngWrite("Small", 100, 60);

        Image* large = theImageManager.Load("Large", 0, nullptr, 0, &files, 1);
        ASSERT_TRUE(large);
        // The 1000 x 700 image is cut as 512 + 256 + 232 across and 512 + 188 down, giving 3 x 2 =
        // 6 segments. Segment i sits in column i % 3 and row i / 3, and each texture is rounded up
        // to a power of two, so 232 becomes 256 and 188 becomes 256.
        ASSERT_EQ(6, large->SegmentCountGet());
        const float widths[] = {512, 256, 232};
        const float heights[] = {512, 188};
        const float xs[] = {0, 512, 768};
        const float ys[] = {0, 512};
        const int textureWidths[] = {512, 256, 256};
        const int textureHeights[] = {512, 256};
        for (int i = 0; i < 6; i++)
        {
            const ImageSegment& s = large->SegmentGet(i);
            ASSERT_TRUE(s.texture);
            EXPECT_TRUE(s.textureOwned);
            // A segment's rect is its area inside its own texture, which always starts at 0, 0;
            // the offset places the segment within the whole image. For example, i = 5 has rect
            // 232 x 188 at offset (768, 512).
            ExpectBox(s.rect, 0, 0, widths[i % 3], heights[i / 3]);
            EXPECT_FLOAT_EQ(xs[i % 3], s.offset.x);
            EXPECT_FLOAT_EQ(ys[i / 3], s.offset.y);
            EXPECT_EQ(textureWidths[i % 3], s.texture->WidthGet());
            EXPECT_EQ(textureHeights[i / 3], s.texture->HeightGet());
            // A shared, non-unique image keeps its pixels only in GL, so the bitmap behind the
            // texture has no data. Hit tests and clones below depend on this.
            EXPECT_EQ(nullptr, s.texture->BitmapGet()->DataGet());  // shared: pixels live in GL only
        }
        // The segments together cover exactly the source size, with none of the rounded-up texture
        // padding.
        ExpectBox(large->BoundsGet(), 0, 0, 1000, 700);

        Image* square = theImageManager.Load("Square", 0, nullptr, 0, &files, 1);
        ASSERT_TRUE(square);
        ASSERT_EQ(1, square->SegmentCountGet());
        // 256 x 128 is already power-of-two on both edges, so it needs a single segment whose rect
        // fills its texture.
        ExpectBox(square->SegmentGet(0).rect, 0, 0, 256, 128);
        EXPECT_EQ(256, square->SegmentGet(0).texture->WidthGet());

        Image* small = theImageManager.Load("Small", 0, nullptr, 0, &files, 1);
        ASSERT_TRUE(small);
        ASSERT_EQ(1, small->SegmentCountGet());
        ExpectBox(small->SegmentGet(0).rect, 0, 0, 100, 60);
        // A 100 x 60 image fits in one segment; its texture is rounded up to 128 x 64 while the
        // rect keeps the real 100 x 60.
        EXPECT_EQ(128, small->SegmentGet(0).texture->WidthGet());
        EXPECT_EQ(64, small->SegmentGet(0).texture->HeightGet());

        theImageManager.Unload(large);
        theImageManager.Unload(square);
        theImageManager.Unload(small);
    }

    TEST_F(ImageManagerTest, PrepackedImageWinsOverPngAndDamagedOnesFail)
    {
        PngWrite("Both", 64, 64);
        // Payload layout: segment count 2 and pixel format RGB8, then for each segment, aligned to
        // 4 bytes: texture width 2 and height 1, offset (2i, 5), rect (0, 0, 2, 1), the pixel byte
        // count and the pixels.
        Bytes payload;
        Int32Put(payload, 2);
        Int32Put(payload, Bitmap::RGB8);
        for (int i = 0; i < 2; i++)
        {
            // Each segment holds 42 bytes, so after the first one the payload is 50 bytes long;
            // two zero bytes pad it to 52 before the second segment starts.
            while (payload.size() % 4)
                payload.push_back(0);
            Int32Put(payload, 2);
            Int32Put(payload, 1);
            FloatPut(payload, 2.0f * i);
            FloatPut(payload, 5.0f);
            FloatPut(payload, 0.0f);
            FloatPut(payload, 0.0f);
            FloatPut(payload, 2.0f);
            FloatPut(payload, 1.0f);
            // 6 bytes is 2 x 1 pixels at 3 bytes each for RGB8.
            Int32Put(payload, 6);
            for (int b = 0; b < 6; b++)
                payload.push_back(200);
        }
        PackedWrite("Both.img", payload);
        // Both Both.png and Both.img exist; getting two segments and bounds (0, 5, 4, 1) shows the
        // prepacked file was used. The offsets 0 and 2 with width 2 span x 0 to 4 at y 5.
        Image* image = theImageManager.Load("Both", 0, nullptr, 0, &files, 1);
        ASSERT_TRUE(image);
        ASSERT_EQ(2, image->SegmentCountGet());
        ExpectBox(image->BoundsGet(), 0, 5, 4, 1);
        EXPECT_EQ(2, image->SegmentGet(1).texture->WidthGet());
        theImageManager.Unload(image);

        // A damaged ".img" is not replaced by the PNG: the image fails.
        payload[0] = 9;  // more segments than the payload holds
        // The count's first little-endian byte is now 9, but the payload still holds only two
        // segments. The load must fail rather than fall back to Both.png.
        PackedWrite("Both.img", payload);
        // The capture collects warnings from here to the end of the test, so later checks can also
        // see earlier messages.
        OutputCapture capture;
        EXPECT_EQ(nullptr, theImageManager.Load("Both", 0, nullptr, 0, &files, 1));
        EXPECT_TRUE(capture.WarningContains("Segment count 9 does not fit"));
        EXPECT_TRUE(capture.WarningContains("ImageManagerOpenGL::Load -- Unable to load image: Both\n"));

        FILE* f = fopen((folder / "Graphics" / "Both.img").string().c_str(), "wb");
        // These 11 bytes are written directly, not produced by Deflate, so the inflate step
        // rejects them before any segment is read.
        fwrite("\x10\0\0\0garbage", 1, 11, f);
        fclose(f);
        EXPECT_EQ(nullptr, theImageManager.Load("Both", 0, nullptr, 0, &files, 1));
        EXPECT_TRUE(capture.WarningContains("TexturePrepacked::Inflate -- Damaged data"));

        // With neither a PNG nor an ".img" the load fails with the generic warning.
        EXPECT_EQ(nullptr, theImageManager.Load("Missing", 0, nullptr, 0, &files, 1));
        EXPECT_TRUE(capture.WarningContains("ImageManagerOpenGL::Load -- Unable to load image: Missing\n"));
        // None of the failed loads left a cache entry.
        EXPECT_EQ(0, theImageManager.CachedCountGet());
    }

    TEST_F(ImageManagerTest, OpaqueBoundsHitTestsAndSubImages)
    {
        // Opaque only in x 10..19, y 4..7 of a 40 x 12 sheet.
        auto colour = [](int x, int y) {
            bool inside = x >= 10 && x < 20 && y >= 4 && y < 8;
            return inside ? ColorRGBA8(0, 255, 0, 255) : ColorRGBA8(0, 0, 0, 0);
        };
        PngWrite("Sheet", 40, 12, colour);
        Image* unique = theImageManager.Load("Sheet", ImageManagerOpenGL::FLAG_UNIQUE, nullptr, 0, &files, 1);
        ASSERT_TRUE(unique);
        // The opaque bounds enclose only the non-transparent pixels, x 10 to 19 and y 4 to 7,
        // which gives (10, 4, 10, 4).
        ExpectBox(unique->OpaqueBoundsGet(nullptr), 10, 4, 10, 4);
        Box2F left(0, 0, 15, 12);
        // With a limiting box 15 wide, only x 10 to 14 of the opaque block counts, so the width
        // becomes 5.
        ExpectBox(unique->OpaqueBoundsGet(&left), 10, 4, 5, 4);
        // A unique image still has its pixels, so hits depend on alpha: (12.5, 5) is in the green
        // block, (2, 2) is transparent, and (50, 2) lies outside the 40-pixel sheet.
        EXPECT_TRUE(unique->HitCheck(Point2F(12.5f, 5.0f)));
        EXPECT_FALSE(unique->HitCheck(Point2F(2.0f, 2.0f)));
        EXPECT_FALSE(unique->HitCheck(Point2F(50.0f, 2.0f)));

        // Shared images have no pixels left: every covered point hits.
        Image* shared = theImageManager.Load("Sheet", 0, nullptr, 0, &files, 1);
        ASSERT_TRUE(shared);
        // The shared copy has no pixel data, so any point inside its bounds hits even where the
        // PNG is transparent; only points outside the bounds, like x = -1, miss.
        EXPECT_TRUE(shared->HitCheck(Point2F(2.0f, 2.0f)));
        EXPECT_FALSE(shared->HitCheck(Point2F(-1.0f, 2.0f)));

        // A frame cut out of the sheet, moved so that its corner is at (0, 0).
        Image* frame = theImageManager.SubImageCreate(unique, Box2F(8, 2, 16, 8), Point2F(-8, -2), 0);
        ASSERT_TRUE(frame);
        ASSERT_EQ(1, frame->SegmentCountGet());
        // The sub-image borrows the sheet's texture instead of copying it, so it does not own it.
        EXPECT_FALSE(frame->SegmentGet(0).textureOwned);
        EXPECT_EQ(unique->SegmentGet(0).texture, frame->SegmentGet(0).texture);
        ExpectBox(frame->SegmentGet(0).rect, 8, 2, 16, 8);
        ExpectBox(frame->BoundsGet(), 0, 0, 16, 8);
        ExpectBox(frame->OpaqueBoundsGet(nullptr), 2, 2, 10, 4);
        EXPECT_TRUE(frame->HitCheck(Point2F(2.5f, 2.5f)));
        // Frame point (1.5, 2.5) maps back to sheet x 9.5, just left of the opaque block at x 10.
        EXPECT_FALSE(frame->HitCheck(Point2F(1.5f, 2.5f)));
        // An area lying wholly outside the sheet gives no sub-image.
        EXPECT_EQ(nullptr, theImageManager.SubImageCreate(unique, Box2F(100, 100, 4, 4), Point2F(0, 0), 0));

        Image* clone = theImageManager.CloneCreate(unique, allocatorDefault, 0);
        ASSERT_TRUE(clone);
        // CloneCreate copies the pixels into a new texture, so the clone has its own texture and
        // the same opaque bounds.
        EXPECT_NE(unique->SegmentGet(0).texture, clone->SegmentGet(0).texture);
        ExpectBox(clone->OpaqueBoundsGet(nullptr), 10, 4, 10, 4);
        // The shared image has no pixels left to copy, so cloning it fails.
        EXPECT_EQ(nullptr, theImageManager.CloneCreate(shared, allocatorDefault, 0));  // no pixels to copy

        // The frame does not own its texture, so unloading it first leaves the sheet's texture for
        // the unloads that follow.
        theImageManager.Unload(frame);  // shares, so the sheet's texture survives
        theImageManager.Unload(clone);
        theImageManager.Unload(shared);
        theImageManager.Unload(unique);
    }

    TEST_F(ImageManagerTest, DrawAndDrawRegionPutPixelsWhereAsked)
    {
        // Left half red, right half blue; 1000 x 8 so that the image has three segments across.
        PngWrite("Bar", 1000, 8, [](int x, int) { return x < 500 ? ColorRGBA8(255, 0, 0, 255) : ColorRGBA8(0, 0, 255, 255); });
        Image* bar = theImageManager.Load("Bar", 0, nullptr, 0, &files, 1);
        ASSERT_TRUE(bar);
        // 1000 pixels across are cut as 512 + 256 + 232, as in the segment test, so a draw crosses
        // two segment edges.
        ASSERT_EQ(3, bar->SegmentCountGet());
        FrameStart();
        // The bar's top-left corner lands at (10, 100) with a white tint, so the source colours
        // show unchanged.
        bar->Draw(Point2F(10, 100), ColorRGBA8(255, 255, 255, 255), 0.0f, 0.0f);
        // The region covers bar x 490 to 509 and is drawn at (100, 300). Its first 10 pixels come
        // from the red half and the next 10 from the blue half, so screen x 105 is red, 115 is
        // blue and 125 is past the region.
        bar->DrawRegion(Box2F(490, 0, 20, 8), Point2F(100, 300), ColorRGBA8(255, 255, 255, 255), 0.0f, 0.0f);
        FrameRead();
        Point2I size = theScreen.FrameBufferSizeGet();
        // The framebuffer must be 1024 wide for the checks up to x 1012 to land on screen.
        ASSERT_EQ(1024, size.x);
        EXPECT_TRUE(Near(12, 104, 255, 0, 0, 2));
        // Bar x 520 is past the colour change at 500 and inside the second segment, which spans
        // 512 to 767.
        EXPECT_TRUE(Near(10 + 520, 104, 0, 0, 255, 2));
        EXPECT_TRUE(Near(10 + 800, 104, 0, 0, 255, 2));   // third segment
        // 511/512 and 767/768 are the pixels on either side of each segment edge, and 999 is the
        // last column.
        for (int x : {511, 512, 767, 768, 999})           // no seams where segments meet
            EXPECT_TRUE(Near(10 + x, 104, 0, 0, 255, 2));
        // The image ends at screen x 1010, so 1012 must still be the cleared background.
        EXPECT_TRUE(Near(10 + 1002, 104, 0, 0, 0, 2));    // past the image
        // The bar is 8 high from y 100, so y 120 is below it.
        EXPECT_TRUE(Near(10 + 500, 120, 0, 0, 0, 2));     // below it
        EXPECT_TRUE(Near(105, 303, 255, 0, 0, 2));        // region: red part
        EXPECT_TRUE(Near(115, 303, 0, 0, 255, 2));        // region: blue part
        EXPECT_TRUE(Near(125, 303, 0, 0, 0, 2));          // region is 20 wide
        theImageManager.Unload(bar);
    }

    TEST_F(ImageManagerTest, TexturesFromPngAndPrepackedFiles)
    {
        OutputCapture capture;
        PngWrite("Odd", 300, 300);
        // A 300 x 300 PNG still loads as a texture; the non-power-of-two edge only causes a
        // warning.
        Texture* odd = theTextureManager.Load("Odd", 0, allocatorDefault, 0, &files, 1);
        ASSERT_TRUE(odd);
        EXPECT_TRUE(capture.WarningContains("TextureManagerOpenGL::Load -- 'Odd' has an edge size that is not a power of 2. (300x300)\n"));
        // A second load of the same name returns the cached texture.
        EXPECT_EQ(odd, theTextureManager.Load("Odd", 0, allocatorDefault, 0, &files, 1));
        theTextureManager.Unload(odd);
        EXPECT_EQ(1, theTextureManager.CachedCountGet());
        // After two loads, one Unload by pointer leaves the entry; the Unload by name then empties
        // the cache.
        theTextureManager.Unload("Odd", &files);
        EXPECT_EQ(0, theTextureManager.CachedCountGet());

        // A ".tex" is used before the PNG of the same name.
        PngWrite("Packed", 16, 16);
        Bytes payload;
        // ".tex" payload: pixel format, width 8, height 4, then 8 x 4 pixels of 4 bytes each, all
        // 0x80.
        Int32Put(payload, Bitmap::RGBA8);
        Int32Put(payload, 8);
        Int32Put(payload, 4);
        payload.resize(payload.size() + 8 * 4 * 4, 0x80);
        PackedWrite("Packed.tex", payload);
        Texture* packed = theTextureManager.Load("Packed", TextureManagerOpenGL::FLAG_MIPMAPS, allocatorDefault, 0, &files, 1);
        ASSERT_TRUE(packed);
        EXPECT_EQ(8, packed->WidthGet());
        EXPECT_EQ(4, packed->HeightGet());
        // FLAG_MIPMAPS is set, but an 8 x 4 texture gets a single level.
        EXPECT_EQ(1, packed->MipmapLevelCountGet());  // not square: no mipmaps
        theTextureManager.Unload(packed);

        // A damaged ".tex" falls back to the PNG.
        payload.resize(20);
        // Cutting the payload to 20 bytes leaves the 12-byte header and only 8 of the 128 pixel
        // bytes, so the ".tex" is rejected and Packed.png is used instead.
        PackedWrite("Packed.tex", payload);
        Texture* fallback = theTextureManager.Load("Packed", TextureManagerOpenGL::FLAG_MIPMAPS, allocatorDefault, 0, &files, 1);
        ASSERT_TRUE(fallback);
        EXPECT_EQ(16, fallback->WidthGet());
        // The 16 x 16 PNG with FLAG_MIPMAPS gets the levels 16, 8, 4, 2 and 1, which makes five.
        EXPECT_EQ(5, fallback->MipmapLevelCountGet());
        EXPECT_TRUE(capture.WarningContains("Pixel data cut short"));
        theTextureManager.Unload(fallback);

        // With neither a PNG nor a ".tex" the load fails with a warning.
        EXPECT_EQ(nullptr, theTextureManager.Load("Nothing", 0, allocatorDefault, 0, &files, 1));
        EXPECT_TRUE(capture.WarningContains("TextureManagerOpenGL::Load -- Unable to load texture: Nothing\n"));
    }

    TEST_F(ImageManagerTest, ChangedPngTexturesReloadOnFocusGain)
    {
        PngWrite("Live", 16, 16);
        Texture* texture = theTextureManager.Load("Live", 0, allocatorDefault, 0, &files, 1);
        ASSERT_TRUE(texture);
        // The GL texture name is kept so the test can show that a reload refills the same texture
        // rather than making a new one.
        unsigned int name = texture->TextureIDGet();

        // Unchanged file: nothing happens.
        theEventManager.Trigger("OnOSFocusGain");
        // The file was not touched, so a focus gain leaves the 16 x 16 texture as it was.
        EXPECT_EQ(16, texture->WidthGet());

        PngWrite("Live", 32, 8);
        std::filesystem::path png = folder / "Graphics" / "Live.png";
        // The modification time is moved 5 seconds ahead so the rewrite counts as a change even
        // when it happens within the file system's timestamp resolution.
        std::filesystem::last_write_time(png, std::filesystem::last_write_time(png) + std::chrono::seconds(5));
        theEventManager.Trigger("OnOSFocusGain");
        // The reload updates the same Texture object in place, so the pointer the test holds now
        // reports 32 x 8.
        EXPECT_EQ(32, texture->WidthGet());
        EXPECT_EQ(8, texture->HeightGet());
        EXPECT_EQ(name, texture->TextureIDGet());  // the same GL texture
        theTextureManager.Unload(texture);
    }
}
