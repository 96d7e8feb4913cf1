// The real main loop, frame by frame, in a real window: the start-up fade,
// inactive frames while the window is in the background, and the rule that
// only a close request ends the loop.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "MainLoop.h"
#include "MainUpdate.h"
#include "WindowProc.h"
#include "core/Clock.h"
#include "core/EventManager.h"
#include "graphics/FadeManager.h"
#include "graphics/PNGScreenshotWriter.h"
#include "graphics/Screen.h"
#include "graphics/ScreenParameters.h"
#include "platform/Automation.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformMessagePump.h"

using namespace Ambrel;

namespace
{
    struct Shot
    {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> rgba;

        // Red, green and blue at (x, y), top row first.
        const unsigned char* At(int x, int y) const { return rgba.data() + ((size_t)y * (size_t)width + (size_t)x) * 4; }
    };

    // The scripted screenshots, kept in memory by name.
    std::map<std::string, Shot> shots;

    bool ShotKeep(const char* path, int width, int height, const unsigned char* rgba)
    {
        Shot& shot = shots[path];
        shot.width = width;
        shot.height = height;
        shot.rgba.assign(rgba, rgba + (size_t)width * (size_t)height * 4);
        return true;
    }

    const ColorRGBA8 background(40, 120, 200, 255);

    class MainLoopTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Every iteration lasts exactly 16 ms of the clock.
            setenv("AMBREL_FRAME_MS", "16", 1);
            PlatformEnvironmentReload();
            AutomationReset();
            PlatformMessagePumpReset();
            shots.clear();

            ASSERT_TRUE(theEventManager.Init(HEAP_DEFAULT));
            theClock.Init();
            ScreenParameters parameters;
            parameters.gameSize = Point2I(1024, 768);
            parameters.windowProcedure = WindowProc;
            ASSERT_TRUE(theScreen.Init(&parameters));
            theScreen.ClearColorSet(background);
            AutomationScreenshotWriterSet(ShotKeep);
            theMainUpdate.Init();
            mainLoop.Start(theScreen.ActiveCheck());
        }

        void TearDown() override
        {
            theMainUpdate.Deinit();
            theScreen.Deinit();
            theEventManager.Deinit();
            AutomationReset();
            PlatformMessagePumpReset();
            PNGScreenshotWriterInstall();
            unsetenv("AMBREL_FRAME_MS");
            PlatformEnvironmentReload();
            shots.clear();
        }

        // Runs iterations until the loop ends or the limit is reached; the
        // number of iterations run.
        int Run(const char* script, int limit)
        {
            AutomationScriptParse(script, "MainLoopTest");
            int count = 0;
            while ((count < limit) && !theMainUpdate.QuitCheck())
            {
                count++;
                if (!mainLoop.IterationRun())
                    break;
            }
            return count;
        }

        // Every sampled pixel (corners, edges, centre) is (red, green, blue)
        // within one step.
        testing::AssertionResult Uniform(const char* name, int red, int green, int blue)
        {
            auto found = shots.find(name);
            if (found == shots.end())
                return testing::AssertionFailure() << "no screenshot " << name;
            const Shot& shot = found->second;
            if ((shot.width != 1024) || (shot.height != 768))
                return testing::AssertionFailure() << name << " is " << shot.width << "x" << shot.height;
            const int points[][2] = {{0, 0}, {1023, 0}, {0, 767}, {1023, 767}, {512, 384}, {512, 0}, {0, 384}, {1023, 384}, {512, 767}};
            for (const auto& point : points)
            {
                const unsigned char* p = shot.At(point[0], point[1]);
                if ((abs(p[0] - red) > 1) || (abs(p[1] - green) > 1) || (abs(p[2] - blue) > 1))
                    return testing::AssertionFailure() << name << " at (" << point[0] << ", " << point[1] << ") is (" << (int)p[0] << ", "
                                                       << (int)p[1] << ", " << (int)p[2] << "), expected (" << red << ", " << green << ", "
                                                       << blue << ")";
            }
            return testing::AssertionSuccess();
        }

        MainLoop mainLoop;
    };

    // The background seen through the fade at an alpha of the black fade.
    int Faded(int channel, int alpha)
    {
        return channel * (255 - alpha) / 255;
    }
}

TEST_F(MainLoopTest, StartsBlackAndFadesInOverHalfASecond)
{
    // The first frame is not counted (frame time 0); then 16 ms a frame.
    int count = Run("0 screenshot first\n"
                    "15 screenshot middle\n"
                    "31 screenshot almost\n"
                    "32 screenshot cleared\n"
                    "33 quit\n",
                    100);
    EXPECT_EQ(34, count);
    EXPECT_EQ(0, mainLoop.ExitCodeGet());

    EXPECT_TRUE(Uniform("first", 0, 0, 0));
    // 240 ms of 500: alpha 255 * 0.52, truncated to 132.
    EXPECT_TRUE(Uniform("middle", Faded(40, 132), Faded(120, 132), Faded(200, 132)));
    // 496 ms: alpha 2 is still drawn.
    EXPECT_TRUE(Uniform("almost", Faded(40, 2), Faded(120, 2), Faded(200, 2)));
    EXPECT_TRUE(Uniform("cleared", 40, 120, 200));
    EXPECT_FALSE(theFadeManager.FadingCheck());
}

TEST_F(MainLoopTest, InactiveFramesSleepAndTheClockSkipsThePause)
{
    struct Frame
    {
        bool active;
        int now;
        int frameTime;
        int frameCount;
        double milliseconds;
    };
    AutomationScriptParse("3 focus lose\n"
                          "6 focus gain\n",
                          "MainLoopTest");
    std::vector<Frame> frames;
    for (int i = 0; i < 8; i++)
    {
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(mainLoop.IterationRun());
        std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        frames.push_back({mainLoop.ActiveBeforeCheck(), theClock.NowGet(), theClock.FrameTimeGet(), theClock.FrameCountGet(), spent.count()});
    }

    for (int i = 0; i < 8; i++)
        EXPECT_EQ((i < 3) || (i >= 6), frames[i].active) << "iteration " << i;
    EXPECT_EQ(16, frames[2].frameTime);
    // In the background the clock stands still and each frame sleeps.
    for (int i = 3; i < 6; i++)
    {
        EXPECT_EQ(frames[2].now, frames[i].now) << "iteration " << i;
        EXPECT_EQ(frames[2].frameCount, frames[i].frameCount) << "iteration " << i;
        EXPECT_GE(frames[i].milliseconds, 240.0) << "iteration " << i;
    }
    // Back in front: the first frame takes no time, the next one 16 ms.
    EXPECT_EQ(0, frames[6].frameTime);
    EXPECT_EQ(frames[2].now + 4 * 16, frames[6].now);
    EXPECT_EQ(16, frames[7].frameTime);
    EXPECT_LT(frames[7].milliseconds, 240.0);

    // The fade saw only the active frames: 16 + 16 + 0 + 16 ms of 500.
    EXPECT_EQ(255 * (500 - 48) / 500, (int)theFadeManager.ColorGet().alpha);
}

TEST_F(MainLoopTest, OnlyACloseEndsTheLoopAndAQuitMessageGivesTheExitCode)
{
    PlatformQuitMessagePost(7);
    EXPECT_EQ(5, Run("", 5));
    EXPECT_FALSE(theMainUpdate.QuitCheck());
    EXPECT_EQ(7, mainLoop.ExitCodeGet());

    AutomationScriptParse("6 close\n", "MainLoopTest");
    int more = 0;
    while (mainLoop.IterationRun())
        ASSERT_LT(++more, 10);
    EXPECT_TRUE(theMainUpdate.QuitCheck());
    EXPECT_EQ(7, mainLoop.ExitCodeGet());
}
