// Animated backgrounds: what the screen shows at chosen times of the
// background clock (cross-fades of a series, a sprite fading in, drifting and
// out, its animation following the clock), the manager's rules, and bad
// background files.

#include <string>
#include <vector>

#include "SpriteTestFixture.h"

#include "OutputCapture.h"
#include "core/Assert.h"
#include "graphics/AnimatedBackground.h"
#include "graphics/AnimatedBackgroundManager.h"

using namespace Ambrel;
using ScreenTesting::Pixel;

namespace
{
    // Each test starts with theAnimatedBackgroundManager initialised but with no background set.
    // SetUp has already written the sprite resource file, its five 16 x 16 images and the
    // "Backgrounds/Test" file through the fixture's PngWrite and JsonWrite. Init runs last, after
    // those files exist.
    class AnimatedBackgroundTest : public SpriteTesting::SpriteFixture
    {
    protected:
        void SetUp() override
        {
            SpriteFixture::SetUp();
            // 16 x 16 squares, placed by their top-left corner.
            PngWrite("Sky/Red", 16, 16, [](int, int) { return ColorRGBA8(255, 0, 0, 255); });
            PngWrite("Sky/Green", 16, 16, [](int, int) { return ColorRGBA8(0, 255, 0, 255); });
            PngWrite("Sky/Blue", 16, 16, [](int, int) { return ColorRGBA8(0, 0, 255, 255); });
            // "Walk" has two frames of 100 ms each. The expected pixels below fit a 200 ms cycle:
            // clock 2000 falls at 0 into it and shows red, and 2150 falls at 150 and shows blue.
            JsonWrite("Sprites/Sky", R"({
                "Red": "Sky/Red",
                "Green": "Sky/Green",
                "Blue": "Sky/Blue",
                "Walk": {"Filename": "Sky", "ImageSequence": [1, 2], "FrameDuration": 100}
            })");
            // "Walk" frames: Sky/001 red, Sky/002 blue.
            PngWrite("Sky/001", 16, 16, [](int, int) { return ColorRGBA8(255, 0, 0, 255); });
            PngWrite("Sky/002", 16, 16, [](int, int) { return ColorRGBA8(0, 0, 255, 255); });
            // A series of red and green (the number is skipped) scaled to
            // 64 x 64 at the origin; a blue square from 2 s to 4 s drifting
            // right at 100 units per second from 200|100; a walker always
            // shown at 400|300; a series of one at 600|0.
            JsonWrite("Backgrounds/Test", R"({
                "Duration": 10000,
                "SpriteResourceFile": "Sprites/Sky",
                "Items": [
                    {"Type": "SpriteAnimationSeries", "Series": ["Red", 5, "Green"], "OpaqueDuration": 3000, "FadeDuration": 1000,
                     "Scale": "4|4"},
                    {"Type": "Sprite", "Animation": "Blue", "StartTime": 2000, "FadeDuration": 500, "OpaqueDuration": 1000,
                     "Position": "200|100", "Velocity": "100|0"},
                    {"Type": "Sprite", "Animation": "Walk", "Position": "400|300"},
                    {"Type": "SpriteAnimationSeries", "Series": ["Blue"], "OpaqueDuration": 3000, "FadeDuration": 1000,
                     "Position": "600|0"}
                ]
            })");
            // ASSERT rather than EXPECT, so that a failed Init stops the test before any
            // background is set.
            ASSERT_TRUE(theAnimatedBackgroundManager.Init());
        }

        void TearDown() override
        {
            // The manager is deinitialised before the base fixture tears down, while the sprite
            // and image files it loaded from are still in place.
            theAnimatedBackgroundManager.Deinit();
            SpriteFixture::TearDown();
        }

        // Draws the current background at a clock time and reads the frame.
        void DrawAt(int time)
        {
            // The clock is set outright rather than advanced with Update, so each case depends
            // only on its own time and not on the cases drawn before it. A background must already
            // be set, because BackgroundGet is dereferenced without a check.
            theAnimatedBackgroundManager.BackgroundGet()->TimeSet(time);
            FrameStart();
            theAnimatedBackgroundManager.Draw();
            FrameRead();
        }
    };

    // One probed screen pixel and the colour it should show.
    struct Expected
    {
        int x;
        int y;
        Pixel color;
    };

    TEST_F(AnimatedBackgroundTest, ItemsShowWhatTheClockSays)
    {
        OutputCapture capture;
        theAnimatedBackgroundManager.Set("Backgrounds/Test");
        // ASSERT, because the pixel cases below only make sense when all four items loaded.
        ASSERT_EQ(4, theAnimatedBackgroundManager.BackgroundGet()->ItemCountGet());
        // The warnings are streamed in, so a failure shows what the load complained about.
        EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();

        const Pixel black = {0, 0, 0};
        const Pixel red = {255, 0, 0};
        const Pixel green = {0, 255, 0};
        const Pixel blue = {0, 0, 255};
        const Pixel halfBlue = {0, 0, 127};          // alpha int(0.5 x 255)
        // Red keeps 255 - 127 = 128 of its weight under green at alpha 127.
        const Pixel redUnderHalfGreen = {128, 127, 0};  // green at alpha 127 over red
        // The same blend with the roles swapped: red at alpha 127 over green.
        const Pixel greenUnderHalfRed = {127, 128, 0};
        struct Case
        {
            int time;
            std::vector<Expected> pixels;
        };
        // Schedules traced from the background file. The series is red and opaque from 0 to 3000,
        // cross-fades to green from 3000 to 4000, stays green until 7000, fades back to red by
        // 8000, then stays red to 9999. The blue square fades in from 2000 to 2500, is opaque
        // until 3500, and fades out by 4000, with x = 200 + 100 x seconds since 2000. So at 2250
        // it spans 225 to 241, which is why 223 and 243 are black. The 4|4 scale makes the series
        // 64 x 64, so (40, 40) lies inside it.
        const Case cases[] = {
            // Series alone on red; blue not started; walker on its first frame.
            {0, {{40, 40, red}, {205, 105, black}, {405, 305, red}, {605, 5, blue}}},
            // Blue starts at alpha 0; the walker shows frame 2 from 100 ms of its own time.
            {2000, {{205, 105, black}, {405, 305, red}}},
            {2150, {{405, 305, blue}}},
            // Half way through the fade-in, moved 25 units.
            {2250, {{223, 105, black}, {227, 105, halfBlue}, {240, 105, halfBlue}, {243, 105, black}}},
            // Opaque, 100 units from the start; the series starts fading.
            {3000, {{40, 40, red}, {302, 105, blue}, {298, 105, black}}},
            // Half way through the cross-fade; one animation fades into itself.
            {3500, {{40, 40, redUnderHalfGreen}, {605, 5, blue}, {355, 105, blue}}},
            {3750, {{380, 105, halfBlue}}},
            // Gone from 4 s; green alone.
            {4000, {{40, 40, green}, {405, 105, black}, {395, 105, black}}},
            // The second cross-fade goes back to the first animation.
            {7500, {{40, 40, greenUnderHalfRed}}},
            {9999, {{40, 40, red}}},
        };
        for (const Case& c : cases)
        {
            // Puts the clock time into every failure message from this case.
            SCOPED_TRACE("time " + std::to_string(c.time));
            DrawAt(c.time);
            for (const Expected& e : c.pixels)
            {
                // A tolerance of 2 per channel absorbs rounding in alpha blending, such as 127
                // versus 128.
                EXPECT_TRUE(Near(e.x, e.y, e.color.red, e.color.green, e.color.blue, 2));
            }
        }
    }

    // Updates add 9000 + 2500 = 11500 ms, which wraps at the 10000 ms Duration to 1500. While
    // paused, an Update leaves the clock where it is.
    TEST_F(AnimatedBackgroundTest, ClockWrapsAtTheDurationAndHonoursPauseAndTint)
    {
        theAnimatedBackgroundManager.Set("Backgrounds/Test");
        AnimatedBackground* background = theAnimatedBackgroundManager.BackgroundGet();
        theAnimatedBackgroundManager.Update(9000);
        theAnimatedBackgroundManager.Update(2500);
        EXPECT_EQ(1500, background->TimeGet());

        theAnimatedBackgroundManager.PausedSet(true);
        theAnimatedBackgroundManager.Update(1000);
        EXPECT_EQ(1500, background->TimeGet());
        theAnimatedBackgroundManager.PausedSet(false);

        // The tint multiplies every colour drawn.
        theAnimatedBackgroundManager.ColorSet(ColorRGBA8(128, 255, 255, 255));
        // DrawAt(0) sets the clock itself, so the 1500 reached above plays no part here. At 0 the
        // series shows pure red, and the 128 tint on red gives 255 x 128 / 255 = 128.
        DrawAt(0);
        EXPECT_TRUE(Near(40, 40, 128, 0, 0, 1));
        // The tint belongs to the shared theAnimatedBackgroundManager, so it is put back to white
        // before the test ends.
        theAnimatedBackgroundManager.ColorSet(ColorRGBA8(255, 255, 255, 255));
    }

    TEST_F(AnimatedBackgroundTest, ManagerKeepsTheCurrentBackgroundAcrossTheSameName)
    {
        theAnimatedBackgroundManager.Set("Backgrounds/Test");
        AnimatedBackground* first = theAnimatedBackgroundManager.BackgroundGet();
        theAnimatedBackgroundManager.Update(1234);
        // Setting the name already current keeps the same object and its clock (1234), instead of
        // reloading.
        theAnimatedBackgroundManager.Set("Backgrounds/Test");
        EXPECT_EQ(first, theAnimatedBackgroundManager.BackgroundGet());
        EXPECT_EQ(1234, first->TimeGet());

        JsonWrite("Backgrounds/Other", R"({"SpriteResourceFile": "Sprites/Sky", "Items": []})");
        // A different name loads a new background whose clock starts at 0. The file has no
        // Duration and an empty Items array.
        theAnimatedBackgroundManager.Set("Backgrounds/Other");
        EXPECT_STREQ("Backgrounds/Other", theAnimatedBackgroundManager.NameGet());
        EXPECT_EQ(0, theAnimatedBackgroundManager.BackgroundGet()->TimeGet());

        // Clear drops both the background and the name. Update and Draw must then tolerate having
        // nothing set and draw nothing.
        theAnimatedBackgroundManager.Clear();
        EXPECT_EQ(nullptr, theAnimatedBackgroundManager.BackgroundGet());
        EXPECT_EQ(nullptr, theAnimatedBackgroundManager.NameGet());
        // Nothing to update or draw.
        theAnimatedBackgroundManager.Update(16);
        FrameStart();
        theAnimatedBackgroundManager.Draw();
        FrameRead();
        EXPECT_TRUE(Near(40, 40, 0, 0, 0));
    }

    TEST_F(AnimatedBackgroundTest, NothingRunsBeforeInit)
    {
        // After Deinit, Set still creates a background, since BackgroundGet is dereferenced below.
        // Update leaves its clock at 0 and Draw shows nothing.
        theAnimatedBackgroundManager.Deinit();
        theAnimatedBackgroundManager.Set("Backgrounds/Test");
        theAnimatedBackgroundManager.Update(500);
        EXPECT_EQ(0, theAnimatedBackgroundManager.BackgroundGet()->TimeGet());
        FrameStart();
        theAnimatedBackgroundManager.Draw();
        FrameRead();
        EXPECT_TRUE(Near(40, 40, 0, 0, 0));
        // Clear releases the background that was set while the manager was uninitialised.
        theAnimatedBackgroundManager.Clear();
    }

    // A malformed background file and what loading it should produce.
    struct BadCase
    {
        const char* label;
        const char* name;
        const char* text;     // null: no file
        const char* warning;  // expected in the warnings (empty: none expected)
        // The value Load should return: false when the whole file is refused, true when only
        // single items are skipped.
        bool loaded;
    };

    // Every case loads into a local AnimatedBackground, checks the result and the warnings, then
    // updates and draws at extreme clock values. This shows that neither a refused file nor odd
    // numbers raise an assertion, and that Deinit leaves no items behind.
    TEST_F(AnimatedBackgroundTest, BadFilesWarnAndDrawSafely)
    {
        // The first seven cases refuse the file. A non-string SpriteResourceFile, non-array Items
        // and an array root give the same messages as the keys being absent. The remaining cases
        // load, and each bad item only warns. Short warning strings are matched as substrings.
        const BadCase cases[] = {
            {"missing file", "Backgrounds/Nope", nullptr, "AnimatedBackground::Load -- unable to find animated background: \"Backgrounds/Nope\"\n", false},
            {"not JSON", "Backgrounds/Bad", "{\"Items\": [", "AnimatedBackground::Load -- failed to load animated background: \"Backgrounds/Bad\"\n", false},
            {"no sprite file", "Backgrounds/Bad", "{\"Items\": []}", "AnimatedBackground -- Missing SpriteResourceFile in file: Backgrounds/Bad\n", false},
            {"sprite file not a string", "Backgrounds/Bad", "{\"SpriteResourceFile\": 3, \"Items\": []}", "Missing SpriteResourceFile", false},
            {"no items", "Backgrounds/Bad", "{\"SpriteResourceFile\": \"Sprites/Sky\"}", "AnimatedBackground -- Missing Items in file: Backgrounds/Bad\n", false},
            {"items not an array", "Backgrounds/Bad", "{\"SpriteResourceFile\": \"Sprites/Sky\", \"Items\": {}}", "Missing Items", false},
            {"root is an array", "Backgrounds/Bad", "[1, 2]", "Missing SpriteResourceFile", false},
            {"unknown item type", "Backgrounds/Bad", "{\"SpriteResourceFile\": \"Sprites/Sky\", \"Items\": [{\"Type\": \"Cloud\"}]}",
             "AnimatedBackground -- Unrecognized Item Type: Cloud\n", true},
            {"item not an object", "Backgrounds/Bad", "{\"SpriteResourceFile\": \"Sprites/Sky\", \"Items\": [7, null]}",
             "AnimatedBackground -- Unrecognized Item Type: \n", true},
            {"unknown animation", "Backgrounds/Bad",
             "{\"SpriteResourceFile\": \"Sprites/Sky\", \"Items\": [{\"Type\": \"Sprite\", \"Animation\": \"Moon\"},"
             " {\"Type\": \"SpriteAnimationSeries\", \"Series\": [\"Sun\"]}]}",
             "Unable to find sprite animation \"Moon\"", true},
            {"missing sprite file", "Backgrounds/Bad", "{\"SpriteResourceFile\": \"Sprites/None\", \"Items\": [{\"Type\": \"Sprite\", \"Animation\": \"Red\"}]}",
             "failed to load sprite resource file", true},
            {"bad point text", "Backgrounds/Bad",
             "{\"SpriteResourceFile\": \"Sprites/Sky\", \"Items\": [{\"Type\": \"Sprite\", \"Animation\": \"Red\", \"Position\": \"1,2\"}]}",
             "Incorrect Position format", true},
            // Durations and times at the edges of the number range, negative
            // durations, an empty series and a series without a period.
            {"extreme numbers", "Backgrounds/Bad",
             "{\"Duration\": -5, \"SpriteResourceFile\": \"Sprites/Sky\", \"Items\": ["
             "{\"Type\": \"SpriteAnimationSeries\", \"Series\": [], \"OpaqueDuration\": 100},"
             "{\"Type\": \"SpriteAnimationSeries\", \"Series\": [\"Red\", \"Green\"]},"
             "{\"Type\": \"SpriteAnimationSeries\", \"Series\": [\"Red\"], \"OpaqueDuration\": -1e30, \"FadeDuration\": 1e30},"
             "{\"Type\": \"Sprite\", \"Animation\": \"Walk\", \"StartTime\": -1e30, \"FadeDuration\": 1e30, \"OpaqueDuration\": 1e30,"
             " \"Velocity\": \"1e30|-1e30\"},"
             "{\"Type\": \"Sprite\", \"Animation\": \"Blue\", \"StartTime\": 1e30, \"FadeDuration\": -7}]}",
             "", true},
            {"huge duration", "Backgrounds/Bad", "{\"Duration\": 1e300, \"SpriteResourceFile\": \"Sprites/Sky\", \"Items\": []}", "", true},
        };
        for (const BadCase& c : cases)
        {
            SCOPED_TRACE(c.label);
            // No file is written for the "missing file" case. Every other case rewrites
            // "Backgrounds/Bad", so each load sees only its own text.
            if (c.text)
            {
                JsonWrite(c.name, c.text);
            }
            OutputCapture capture;
            // Compared at the end, to prove that no engine assertion fired while loading, updating
            // or drawing.
            int assertionsBefore = AssertionFailCountGet();
            AnimatedBackground background;
            EXPECT_EQ(c.loaded, background.Load(c.name));
            // An empty expected warning means the load must stay silent.
            if (*c.warning)
            {
                EXPECT_TRUE(capture.WarningContains(c.warning)) << capture.WarningsGet();
            }
            else
            {
                EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
            }
            FrameStart();
            // Covers the int limits 2147483647 and -2147483648. Each step also adds the largest
            // int through Update, so the clock has to cope with sums past the range.
            for (int time : {0, 1, 999, 2147483647, -2147483647 - 1})
            {
                background.TimeSet(time);
                background.Update(2147483647);
                background.Draw();
            }
            FrameRead();
            background.Deinit();
            // Holds for every case, whether the load succeeded or not.
            EXPECT_EQ(0, background.ItemCountGet());
            EXPECT_EQ(assertionsBefore, AssertionFailCountGet());
        }
    }
}
