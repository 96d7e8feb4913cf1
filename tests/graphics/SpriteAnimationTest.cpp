// Sprite animations from resource files: every key of a description, frames
// from numbered images and from sheets, and every kind of bad description.

#include <cstring>
#include <string>
#include <vector>

#include "SpriteTestFixture.h"

#include "OutputCapture.h"
#include "data/JSONValue.h"
#include "graphics/Image.h"
#include "graphics/ImageSegment.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteAnimation.h"
#include "core/Assert.h"
#include "graphics/SpriteResourceFile.h"
#include "graphics/Texture.h"

using namespace Ambrel;

namespace
{
    // Adds nothing to SpriteTesting::SpriteFixture, which supplies the setup and the JsonWrite
    // used below.
    class SpriteAnimationTest : public SpriteTesting::SpriteFixture
    {
    };

    // Checks each field with EXPECT_FLOAT_EQ, so small float rounding passes and every mismatching
    // field is reported on its own.
    void ExpectBox(const Box2F& box, float x, float y, float width, float height)
    {
        EXPECT_FLOAT_EQ(x, box.x);
        EXPECT_FLOAT_EQ(y, box.y);
        EXPECT_FLOAT_EQ(width, box.width);
        EXPECT_FLOAT_EQ(height, box.height);
    }

    // Collects each frame's startTime in order, so a whole timeline can be compared in one
    // EXPECT_EQ.
    std::vector<int> StartTimes(const SpriteAnimation* animation)
    {
        std::vector<int> times;
        for (int i = 0; i < animation->FramesGet().SizeGet(); i++)
        {
            times.push_back(animation->FramesGet()[i].startTime);
        }
        return times;
    }

    // The shared image of that name (loaded and given back at once: the
    // animation holds it, so the pointer stays valid).
    Image* SharedImage(const char* name)
    {
        // If the name does not load, the helper gives null and there is nothing to give back.
        Image* image = theImageManager.Load(name, 0, nullptr, 0, theFileManager, 1);
        if (image)
        {
            theImageManager.Unload(image);
        }
        return image;
    }

    TEST_F(SpriteAnimationTest, ResourceFileLoadsEveryKey)
    {
        // Every key here is valid, so the capture is checked at the end for zero warnings.
        OutputCapture capture;

        // A string: one frame of 33 ms, looping, no offset, shared and premultiplied.
        SpriteAnimation* idle = theSpriteManager.AnimationGet("Sprites/Ball", "Idle");
        ASSERT_TRUE(idle);
        EXPECT_STREQ("Idle", idle->NameGet());
        EXPECT_STREQ("Sprites/Ball/Idle", idle->FilenameGet());
        EXPECT_EQ(1, idle->FrameCountGet());
        EXPECT_EQ(33, idle->DurationGet());
        EXPECT_EQ(SpriteAnimation::PLAY_TYPE_LOOP, idle->PlayTypeGet());
        EXPECT_EQ(Point2F(0, 0), idle->OffsetGet());
        EXPECT_FALSE(idle->KeepBitmapDataCheck());
        EXPECT_TRUE(idle->PreMultiplyAlphaCheck());
        // Equal pointers show the frame uses the shared cached image of that name.
        EXPECT_EQ(SharedImage("Sprites/Ball/Idle"), idle->FrameImageGet(0));
        ExpectBox(idle->BoundsGet(), 0, 0, 8, 8);
        // The animation keeps the specification it was made from, here the plain JSON string.
        EXPECT_TRUE(idle->SpecificationGet()->StringCheck());

        // Numbered frames 001..003 with "FrameCount" and "FrameDuration".
        SpriteAnimation* spin = theSpriteManager.AnimationGet("Sprites/Ball", "Spin");
        ASSERT_TRUE(spin);
        EXPECT_EQ(3, spin->FrameCountGet());
        // Three frames of 100 ms start at 0, 100 and 200, and the duration is their sum, 300.
        EXPECT_EQ(std::vector<int>({0, 100, 200}), StartTimes(spin));
        EXPECT_EQ(300, spin->DurationGet());
        for (int i = 0; i < 3; i++)
        {
            // Frame images are found under the animation's Filename, named by three-digit numbers
            // starting at 001.
            std::string name = "Sprites/Ball/Spin/00" + std::to_string(i + 1);
            EXPECT_EQ(SharedImage(name.c_str()), spin->FrameImageGet(i)) << name;
            EXPECT_TRUE(spin->FrameImageGet(i));
            // Frames made from numbered images have no sheet image.
            EXPECT_EQ(nullptr, spin->FramesGet()[i].sheetImage);
        }

        // "ImageSequence" [1, 2, 2, 1] and "FrameRate" 7: four frames of 142 ms, two images.
        SpriteAnimation* bounce = theSpriteManager.AnimationGet("Sprites/Ball", "Bounce");
        ASSERT_TRUE(bounce);
        EXPECT_EQ(4, bounce->FrameCountGet());
        // 1000 / 7 = 142.86 is cut to 142 ms a frame, so the frames start at 0, 142, 284 and 426,
        // and the duration is 4 * 142 = 568.
        EXPECT_EQ(std::vector<int>({0, 142, 284, 426}), StartTimes(bounce));
        EXPECT_EQ(568, bounce->DurationGet());
        // ImageSequence numbers are 1-based: 1 selects the image of Spin frame 0 and 2 the image
        // of frame 1, shared by pointer.
        EXPECT_EQ(spin->FrameImageGet(0), bounce->FrameImageGet(0));
        EXPECT_EQ(spin->FrameImageGet(1), bounce->FrameImageGet(1));
        EXPECT_EQ(spin->FrameImageGet(1), bounce->FrameImageGet(2));
        EXPECT_EQ(spin->FrameImageGet(0), bounce->FrameImageGet(3));

        // "FrameDurations", "OneShot", "Origin" by name, "KeepBitmapData" and "PreMultiplyAlpha".
        SpriteAnimation* pop = theSpriteManager.AnimationGet("Sprites/Ball", "Pop");
        ASSERT_TRUE(pop);
        // Durations 10, 20 and 30 give starts of 0, 10 and 30, and a duration of 60.
        EXPECT_EQ(std::vector<int>({0, 10, 30}), StartTimes(pop));
        EXPECT_EQ(60, pop->DurationGet());
        EXPECT_EQ(SpriteAnimation::PLAY_TYPE_ONE_SHOT, pop->PlayTypeGet());
        // The named Origin gives the offset -4, -4, minus half of the 8 x 8 frame.
        EXPECT_EQ(Point2F(-4, -4), pop->OffsetGet());
        EXPECT_TRUE(pop->KeepBitmapDataCheck());
        EXPECT_FALSE(pop->PreMultiplyAlphaCheck());
        ASSERT_TRUE(pop->FrameImageGet(0));
        EXPECT_NE(spin->FrameImageGet(0), pop->FrameImageGet(0));  // unique, not the cached one
        // Pixel data kept, colours not premultiplied: the transparent row is still red.
        const Bitmap* bitmap = pop->FrameImageGet(0)->SegmentGet(0).texture->BitmapGet();
        ASSERT_TRUE(bitmap && bitmap->DataGet());
        // Byte offset of row 7, column 0 in the 8-pixel-wide RGBA bitmap, (7 * 8 + 0) * 4. A red
        // of 255 with an alpha of 0 shows the colour was not multiplied by alpha.
        const uint8_t* transparent = bitmap->DataGet() + (7 * 8 + 0) * 4;
        EXPECT_EQ(255, transparent[0]);
        EXPECT_EQ(0, transparent[3]);
        // Per-pixel questions need that data.
        ExpectBox(pop->BoundsGet(), -4, -4, 8, 8);
        // The opaque bounds leave out the transparent rows, so they are 6 high rather than 8.
        ExpectBox(pop->OpaqueBoundsGet(), -4, -4, 8, 6);
        // Points are in sprite space. With the offset -4, the point (0, 3) is image pixel (4, 7),
        // and (5, 0) is x 9, past the 8-pixel width.
        EXPECT_TRUE(pop->HitCheck(Point2F(0, 1), 0));
        EXPECT_FALSE(pop->HitCheck(Point2F(0, 3), 0));   // image row 7: transparent
        EXPECT_FALSE(pop->HitCheck(Point2F(5, 0), 0));   // outside
        // DataRelease frees the kept pixel data, after which HitCheck only tests the bounds.
        pop->DataRelease();
        EXPECT_TRUE(pop->HitCheck(Point2F(0, 3), 0));    // no pixels left: covered counts

        // "FrameSize": 32 x 32 cells of the 100-pixel-wide sheet, 3 columns; "FrameRate" 30; "Origin" point.
        SpriteAnimation* sheet = theSpriteManager.AnimationGet("Sprites/Ball", "Sheet");
        ASSERT_TRUE(sheet);
        // Five frames of 1000 / 30 = 33 ms start at 0, 33, 66, 99 and 132.
        EXPECT_EQ(5, sheet->FrameCountGet());
        EXPECT_EQ(std::vector<int>({0, 33, 66, 99, 132}), StartTimes(sheet));
        EXPECT_EQ(Point2F(-3, -4), sheet->OffsetGet());
        // Cells run left to right and wrap after 3 columns, because a fourth 32-pixel column would
        // pass the 100-pixel width. Frames 3 and 4 therefore start the second row, at y 32.
        const float cells[5][2] = {{0, 0}, {32, 0}, {64, 0}, {0, 32}, {32, 32}};
        for (int i = 0; i < 5; i++)
        {
            Image* frame = sheet->FrameImageGet(i);
            ASSERT_TRUE(frame);
            ASSERT_EQ(1, frame->SegmentCountGet());
            ExpectBox(frame->SegmentGet(0).rect, cells[i][0], cells[i][1], 32, 32);
            ExpectBox(frame->BoundsGet(), 0, 0, 32, 32);
            // Each sheet frame keeps a pointer to the shared sheet image, while its own image is
            // one 32 x 32 segment of that sheet.
            EXPECT_EQ(SharedImage("Sprites/Sheet"), sheet->FramesGet()[i].sheetImage);
        }
        // The animation bounds are one cell moved by the offset -3, -4.
        ExpectBox(sheet->BoundsGet(), -3, -4, 32, 32);

        // A sheet with "ImageSequence" (cells 5 and 1) and "Offset".
        SpriteAnimation* pick = theSpriteManager.AnimationGet("Sprites/Ball", "SheetPick");
        ASSERT_TRUE(pick);
        ASSERT_EQ(2, pick->FrameCountGet());
        // With a sheet, sequence numbers count cells from 1: cell 5 is column 1 of row 1, at (32,
        // 32), and cell 1 is at (0, 0).
        ExpectBox(pick->FrameImageGet(0)->SegmentGet(0).rect, 32, 32, 32, 32);
        ExpectBox(pick->FrameImageGet(1)->SegmentGet(0).rect, 0, 0, 32, 32);
        EXPECT_EQ(Point2F(-2, -3), pick->OffsetGet());

        EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();

        // Releasing all six animations must leave no resource file and no cached image, so each
        // release gives back what its AnimationGet took.
        SpriteAnimation* animations[] = {idle, spin, bounce, pop, sheet, pick};
        for (SpriteAnimation* animation : animations)
        {
            theSpriteManager.AnimationRelease(animation);
        }
        EXPECT_EQ(0, theSpriteManager.ResourceFileCountGet());
        EXPECT_EQ(0, theImageManager.CachedCountGet());
    }

    // Every bad description: its warning, and a null animation or one
    // without frames (or with frames missing images) that sprites tolerate.
    struct BadCase
    {
        const char* label;
        const char* json;            // written as Graphics/Sprites/Bad<n>.json; null: no file
        const char* warning;         // expected warning text (a part of it)
        bool animationNull;          // AnimationGet gives null
        int frameCount;              // otherwise: the frames made
        int framesWithImage;         // and how many of them have an image
    };

    // Case i is written as Sprites/Bad<i>, and the expected warnings quote that name, so inserting
    // or reordering cases changes the numbers they must contain.
    const BadCase badCases[] = {
        {"missing file", nullptr, "SpriteResourceFile::Init -- failed to load sprite resource file: \"Sprites/Bad0\"\n", true, 0, 0},
        {"syntax error", "{ \"A\": ", "SpriteResourceFile::Init -- failed to load sprite resource file: \"Sprites/Bad1\"\n", true, 0, 0},
        {"root not an object", "[\"A\"]", "SpriteManager -- Unable to find sprite animation \"A\" in resource file \"Sprites/Bad2\"\n", true, 0, 0},
        {"animation absent", "{}", "SpriteManager -- Unable to find sprite animation \"A\" in resource file \"Sprites/Bad3\"\n", true, 0, 0},
        {"animation null", "{\"A\": null}", "SpriteManager -- Unable to find sprite animation \"A\" in resource file \"Sprites/Bad4\"\n", true, 0, 0},
        {"neither string nor object", "{\"A\": 5}", "SpriteAnimation -- Animation \"Sprites/Bad5:A\" specification is neither a string nor an object\n", false, 0, 0},
        {"no Filename", "{\"A\": {\"FrameCount\": 2}}", "SpriteAnimation::Init -- Filename should be a string in animation \"A\" in file \"Sprites/Bad6\"\n", false, 0, 0},
        {"Filename a number", "{\"A\": {\"Filename\": 7}}", "SpriteAnimation::Init -- Filename should be a string in animation \"A\"", false, 0, 0},
        {"ImageSequence not an array", "{\"A\": {\"Filename\": \"Sprites/Ball/Spin\", \"ImageSequence\": 3}}", "SpriteAnimation::Init -- ImageSequence should be an array of numbers in animation \"A\" in file \"Sprites/Bad8\"\n", false, 0, 0},
        {"ImageSequence of strings", "{\"A\": {\"Filename\": \"Sprites/Ball/Spin\", \"ImageSequence\": [\"1\"]}}", "SpriteAnimation::Init -- ImageSequence should be an array of numbers", false, 0, 0},
        {"ImageSequence empty", "{\"A\": {\"Filename\": \"Sprites/Ball/Spin\", \"ImageSequence\": []}}", "SpriteAnimation::Init -- ImageSequence is empty in animation \"A\" in file \"Sprites/Bad10\"\n", false, 0, 0},
        {"FrameDurations not an array", "{\"A\": {\"Filename\": \"Sprites/Ball/Spin\", \"FrameCount\": 2, \"FrameDurations\": 5}}", "SpriteAnimation::Init -- FrameDurations should be an array of numbers", false, 0, 0},
        {"FrameDurations empty", "{\"A\": {\"Filename\": \"Sprites/Ball/Spin\", \"FrameDurations\": []}}", "SpriteAnimation::Init -- FrameDurations is empty", false, 0, 0},
        {"FrameDurations too few", "{\"A\": {\"Filename\": \"Sprites/Ball/Spin\", \"FrameCount\": 3, \"FrameDurations\": [10, 20]}}", "SpriteAnimation::Init -- Number of entries in FrameDurations does not match the number of frames in animation \"A\" in file \"Sprites/Bad13\"\n", false, 0, 0},
        {"FrameDurations vs ImageSequence", "{\"A\": {\"Filename\": \"Sprites/Ball/Spin\", \"ImageSequence\": [1, 2, 2, 1], \"FrameDurations\": [10, 20, 30]}}", "SpriteAnimation::Init -- Number of entries in FrameDurations does not match", false, 0, 0},
        {"FrameDurations negative", "{\"A\": {\"Filename\": \"Sprites/Ball/Spin\", \"FrameCount\": 1, \"FrameDurations\": [-5]}}", "SpriteAnimation::Init -- FrameDurations should not be negative", false, 0, 0},
        {"FrameDuration an array", "{\"A\": {\"Filename\": \"Sprites/Ball/Idle\", \"FrameDuration\": [10]}}", "SpriteAnimation::Init -- FrameDuration should be a number (not an array) in animation \"A\" in file \"Sprites/Bad16\"\n", false, 1, 1},
        {"FrameRate zero", "{\"A\": {\"Filename\": \"Sprites/Ball/Idle\", \"FrameRate\": 0}}", "SpriteAnimation::Init -- FrameRate should be above 0", false, 1, 1},
        {"FrameCount a string", "{\"A\": {\"Filename\": \"Sprites/Ball/Idle\", \"FrameCount\": \"3\"}}", "SpriteAnimation::Init -- FrameCount should be a number", false, 1, 1},
        {"FrameCount huge", "{\"A\": {\"Filename\": \"Sprites/Ball/Spin\", \"FrameCount\": 1e12}}", "SpriteAnimation::Init -- FrameCount is too large", false, 0, 0},
        {"PlayType unknown", "{\"A\": {\"Filename\": \"Sprites/Ball/Idle\", \"PlayType\": \"Sideways\"}}", "SpriteAnimation -- Invalid PlayType \"Sideways\" for animation: A\n", false, 1, 1},
        {"Origin unknown", "{\"A\": {\"Filename\": \"Sprites/Ball/Idle\", \"Origin\": \"Middle\"}}", "SpriteAnimation::Init -- Invalid Origin for animation: A\n", false, 1, 1},
        {"Offset malformed", "{\"A\": {\"Filename\": \"Sprites/Ball/Idle\", \"Offset\": \"4\"}}", "Offset", false, 1, 1},
        {"KeepBitmapData a string", "{\"A\": {\"Filename\": \"Sprites/Ball/Idle\", \"KeepBitmapData\": \"yes\"}}", "SpriteAnimation::Init -- KeepBitmapData should be a boolean", false, 1, 1},
        {"missing image", "{\"A\": \"Sprites/Ball/Nowhere\"}", "ImageManagerOpenGL::Load -- Unable to load image: Sprites/Ball/Nowhere\n", false, 1, 0},
        {"missing numbered frame", "{\"A\": {\"Filename\": \"Sprites/Ball/Spin\", \"FrameCount\": 4}}", "ImageManagerOpenGL::Load -- Unable to load image: Sprites/Ball/Spin/004\n", false, 4, 3},
        {"FrameSize zero", "{\"A\": {\"Filename\": \"Sprites/Sheet\", \"FrameSize\": \"0|32\"}}", "SpriteAnimation::Init -- FrameSize should be a size \"x|y\" of at least 1|1 in animation \"A\" in file \"Sprites/Bad26\"\n", false, 0, 0},
        {"FrameSize malformed", "{\"A\": {\"Filename\": \"Sprites/Sheet\", \"FrameSize\": \"big\"}}", "SpriteAnimation::Init -- FrameSize should be a size", false, 0, 0},
        {"FrameSize too wide", "{\"A\": {\"Filename\": \"Sprites/Sheet\", \"FrameSize\": \"200|32\"}}", "SpriteAnimation::FrameLoad -- frame size is too wide for this image.  frame size: (200,32), image size: (100,70), image filename: Sprites/Sheet\n", false, 1, 0},
        {"sheet cell outside", "{\"A\": {\"Filename\": \"Sprites/Sheet\", \"FrameSize\": \"32|32\", \"ImageSequence\": [1, 20]}}", "SpriteAnimation::FrameLoad -- frame 20 lies outside this image.", false, 2, 1},
        {"sheet missing", "{\"A\": {\"Filename\": \"Sprites/NoSheet\", \"FrameSize\": \"32|32\"}}", "ImageManagerOpenGL::Load -- Unable to load image: Sprites/NoSheet\n", false, 1, 0},
    };

    TEST_F(SpriteAnimationTest, PreloadingADocumentThatIsNoObjectWarns)
    {
        // Parses, but names no animations: a Warning, no failed check.
        const char* documents[] = {"0", "[\"A\"]", "\"A\""};
        // The engine's assertion failure count is read before and compared after, so the test
        // fails if a document trips a checked assertion instead of only warning.
        int before = AssertionFailCountGet();
        for (const char* document : documents)
        {
            SCOPED_TRACE(document);
            // Each document is valid JSON but not an object: a number, an array and a string.
            JsonWrite("Sprites/NoObject", document);
            OutputCapture capture;
            // Preloading reports through AnimationsAllLoad. The same array document given to
            // AnimationGet in badCases instead gives the "Unable to find sprite animation"
            // warning.
            theSpriteManager.ResourceFilePreload("Sprites/NoObject");
            EXPECT_TRUE(capture.WarningContains(
                "SpriteResourceFile::AnimationsAllLoad -- sprite resource file is not an object: \"Sprites/NoObject\"\n"))
                << capture.WarningsGet();
            // Unloading must leave no resource file, so the next document is read fresh.
            theSpriteManager.ResourceFileUnload("Sprites/NoObject");
            EXPECT_EQ(0, theSpriteManager.ResourceFileCountGet());
        }
        EXPECT_EQ(before, AssertionFailCountGet());
    }

    TEST_F(SpriteAnimationTest, BadDescriptionsWarnAndGiveNullOrEmptyAnimations)
    {
        for (int i = 0; i < (int)(sizeof(badCases) / sizeof(badCases[0])); i++)
        {
            const BadCase& bad = badCases[i];
            SCOPED_TRACE(bad.label);
            std::string name = "Sprites/Bad" + std::to_string(i);
            if (bad.json)
            {
                JsonWrite(name, bad.json);
            }
            // The capture starts after the file is written, so only the output of AnimationGet is
            // checked.
            OutputCapture capture;
            SpriteAnimation* animation = theSpriteManager.AnimationGet(name.c_str(), "A");
            EXPECT_TRUE(capture.WarningContains(bad.warning)) << capture.WarningsGet();
            if (bad.animationNull)
            {
                EXPECT_EQ(nullptr, animation);
                // A failed load must not leave its resource file loaded.
                EXPECT_EQ(0, theSpriteManager.ResourceFileCountGet());
                continue;
            }
            ASSERT_TRUE(animation);
            // Warnings still leave a usable animation, with frames whose image failed to load kept
            // with a null image. For example, "missing numbered frame" makes 4 frames, and only
            // 001 to 003 have images.
            EXPECT_EQ(bad.frameCount, animation->FramesGet().SizeGet());
            int withImage = 0;
            for (int f = 0; f < animation->FramesGet().SizeGet(); f++)
            {
                withImage += animation->FramesGet()[f].image ? 1 : 0;
            }
            EXPECT_EQ(bad.framesWithImage, withImage);

            // A sprite plays and draws it without trouble.
            Sprite sprite;
            // Init by file and animation name must reach the same animation through the sprite
            // manager.
            sprite.Init(name.c_str(), "A");
            EXPECT_EQ(animation, sprite.AnimationGet());
            FrameStart();
            // Five updates of 70 ms, 350 ms in all, advance the sprite through its frames and draw
            // each step, even where frames lack images or there are none.
            for (int step = 0; step < 5; step++)
            {
                sprite.Update(70);
                sprite.Draw();
            }
            theScreen.FrameEnd();
            // The results are not checked; these calls only have to run on an animation with
            // missing or no frames.
            sprite.BoundsGet();
            sprite.FrameSizeGet(0);
            sprite.Deinit();

            // Each release must bring the resource file count back to zero before the next case.
            theSpriteManager.AnimationRelease(animation);
            EXPECT_EQ(0, theSpriteManager.ResourceFileCountGet());
        }
        // Once every case is done, no image may stay in the cache.
        EXPECT_EQ(0, theImageManager.CachedCountGet());
    }
}
