/*
 * Tests FadeManager, which moves a displayed colour towards a target over a duration as Update is
 * called with elapsed milliseconds. It also tests ColorRGBA8Interpolate. The fixture initialises
 * the global event manager before the fade and releases it after, in reverse order, and Run feeds
 * Update in 10 ms steps. The cases cover fading in from black, interpolated channels truncated to
 * integers, zero durations, restarting from the colour shown mid-fade, an oversized frame time,
 * and a fade area that stays explicit across OnWindowChange.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "graphics/ColorInterpolation.h"
#include "graphics/FadeManager.h"

using namespace Ambrel;

namespace
{
    const ColorRGBA8 black(0, 0, 0, 255);
    const ColorRGBA8 transparent(0, 0, 0, 0);

    class FadeManagerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            theEventManager.Init(HEAP_DEFAULT);
            fade.Init();
        }

        void TearDown() override
        {
            fade.Deinit();
            theEventManager.Deinit();
        }

        // Advances in 10 ms steps, as frames would.
        void Run(unsigned int milliseconds)
        {
            // Run(250) makes 25 calls of 10 ms; a length that is not a multiple of 10 rounds up to
            // one extra step.
            for (unsigned int t = 0; t < milliseconds; t += 10)
                fade.Update(10);
        }

        FadeManager fade;
    };
}

TEST_F(FadeManagerTest, StartUpFadeClearsTheBlackScreenInHalfASecond)
{
    EXPECT_EQ(transparent, fade.ColorGet());
    fade.ColorSet(black);
    fade.FadeIn(500);
    // Before any update the fade shows its starting colour, the black set just before.
    EXPECT_EQ(black, fade.ColorGet());
    EXPECT_TRUE(fade.FadingCheck());

    // 255 * (1 - 0.5) = 127.5, truncated.
    Run(250);
    EXPECT_EQ(ColorRGBA8(0, 0, 0, 127), fade.ColorGet());
    EXPECT_TRUE(fade.FadingCheck());

    Run(240);
    EXPECT_TRUE(fade.FadingCheck());
    fade.Update(10);
    // The fade is still running after 490 ms and ends on the update that reaches 500.
    // FadingBeforeCheck is still true on that update and turns false on the next one.
    EXPECT_FALSE(fade.FadingCheck());
    EXPECT_TRUE(fade.FadingBeforeCheck());
    EXPECT_EQ(transparent, fade.ColorGet());

    // Afterwards it stays transparent and idle.
    fade.Update(10);
    EXPECT_FALSE(fade.FadingBeforeCheck());
    EXPECT_EQ(0, fade.ColorGet().alpha);
}

TEST_F(FadeManagerTest, ColourFollowsTheElapsedShareOfTheDuration)
{
    struct Case
    {
        ColorRGBA8 from;
        ColorRGBA8 to;
        unsigned int duration;
        unsigned int elapsed;
        ColorRGBA8 expected;
    };
    // 100 of 500 ms is 0.2, so alpha is 255 * 0.2 = 51 going up and 204 going down. At 0.25 the
    // third case gives 200 - 50 = 150, 100 + 25 = 125, 63.75 truncated to 63, and 191.25 truncated
    // to 191. Equal colours stay unchanged.
    const Case cases[] = {
        {transparent, black, 500, 100, ColorRGBA8(0, 0, 0, 51)},
        {black, transparent, 500, 100, ColorRGBA8(0, 0, 0, 204)},
        {ColorRGBA8(200, 100, 0, 255), ColorRGBA8(0, 200, 255, 0), 1000, 250, ColorRGBA8(150, 125, 63, 191)},
        {ColorRGBA8(10, 20, 30, 40), ColorRGBA8(10, 20, 30, 40), 100, 50, ColorRGBA8(10, 20, 30, 40)},
    };
    for (const Case& c : cases)
    {
        fade.ColorSet(c.from);
        fade.FadeTo(c.to, c.duration);
        fade.Update(c.elapsed);
        ColorRGBA8 color = fade.ColorGet();
        EXPECT_EQ(c.expected.red, color.red);
        EXPECT_EQ(c.expected.green, color.green);
        EXPECT_EQ(c.expected.blue, color.blue);
        EXPECT_EQ(c.expected.alpha, color.alpha);
    }
}

TEST_F(FadeManagerTest, ZeroDurationEndsAtTheFirstUpdate)
{
    fade.FadeTo(black, 0);
    // Before the update the target already shows (no division by zero).
    EXPECT_EQ(black, fade.ColorGet());
    EXPECT_TRUE(fade.FadingCheck());
    fade.Update(0);
    EXPECT_FALSE(fade.FadingCheck());
    EXPECT_EQ(black, fade.ColorGet());
}

TEST_F(FadeManagerTest, FadeToTheShownColourStillRunsTheWholeDuration)
{
    fade.ColorSet(black);
    fade.FadeOut(500);
    Run(490);
    EXPECT_TRUE(fade.FadingCheck());
    // FadeOut's target matches the colour already shown, yet the fade still counts down the full
    // 500 ms before it stops.
    EXPECT_EQ(black, fade.ColorGet());
    fade.Update(10);
    EXPECT_FALSE(fade.FadingCheck());
}

TEST_F(FadeManagerTest, ANewFadeStartsFromTheColourShownNow)
{
    fade.ColorSet(black);
    fade.FadeIn(500);
    Run(250);
    fade.FadeOut(500);
    // The second fade starts from the alpha of 127 shown when it began, not from the earlier start
    // colour.
    EXPECT_EQ(127, fade.ColorGet().alpha);
    Run(250);
    // 127 + (255 - 127) * 0.5
    EXPECT_EQ(191, fade.ColorGet().alpha);

    // ColorSet stops the fade at once.
    fade.ColorSet(transparent);
    EXPECT_FALSE(fade.FadingCheck());
    EXPECT_EQ(transparent, fade.ColorGet());
}

TEST_F(FadeManagerTest, AHugeFrameEndsTheFadeInsteadOfWrapping)
{
    fade.FadeOut(500);
    fade.Update(400);
    // 400 plus this value would wrap a 32-bit unsigned sum. The fade must end at its target black
    // instead.
    fade.Update(0xFFFFFF00u);
    EXPECT_FALSE(fade.FadingCheck());
    EXPECT_EQ(black, fade.ColorGet());
}

TEST_F(FadeManagerTest, AreaFollowsTheWindowUnlessGivenExplicitly)
{
    int x, y, width, height;
    fade.AreaGet(&x, &y, &width, &height);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);

    fade.AreaSet(10, 20, 30, 40);
    // An area given with AreaSet must survive the window-change event unchanged.
    theEventManager.Trigger("OnWindowChange");
    fade.AreaGet(&x, &y, &width, &height);
    EXPECT_EQ(10, x);
    EXPECT_EQ(20, y);
    EXPECT_EQ(30, width);
    EXPECT_EQ(40, height);
}

TEST(ColorInterpolation, ClampedAndUnclamped)
{
    ColorRGBA8 from(0, 100, 200, 255);
    ColorRGBA8 to(100, 100, 0, 0);
    // With clamping, t below 0 or above 1 returns the end colours. At t 0.5, alpha 127.5 is
    // truncated to 127.
    EXPECT_EQ(from, ColorRGBA8Interpolate(from, to, -1.0f, true));
    EXPECT_EQ(to, ColorRGBA8Interpolate(from, to, 2.0f, true));
    EXPECT_EQ(ColorRGBA8(50, 100, 100, 127), ColorRGBA8Interpolate(from, to, 0.5f, true));
    // Past the ends without clamping the channels stop at 0 and 255.
    EXPECT_EQ(ColorRGBA8(200, 100, 0, 0), ColorRGBA8Interpolate(from, to, 2.0f, false));
    EXPECT_EQ(ColorRGBA8(0, 100, 255, 255), ColorRGBA8Interpolate(from, to, -1.0f, false));
}
