/*
 * Tests the frame clock through a subclass whose time source is a field the test sets by hand, so
 * every Init and Update reads an exact time. The tests expect the first Update after Init to
 * report a frame time but not count a frame, DeltaSkip to zero one frame only, a second Init to
 * drop a pending skip, and frame times to survive an unsigned wrap of the source. The last test
 * runs the real clock.
 */
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/ClockCommon.h"

using namespace Ambrel;

namespace
{
    // A clock whose time the test sets by hand.
    class ManualClock : public ClockCommon
    {
    public:
        unsigned int time = 0;
        // Init and Update read the time through this override, so set time before each call.
        unsigned int TimeGet() override { return time; }
    };
}

TEST(Clock, FirstUpdateIsNotCountedAsAFrame)
{
    ManualClock clock;
    clock.time = 1000;
    clock.Init();
    EXPECT_EQ(0, clock.FrameTimeGet());
    EXPECT_EQ(0, clock.FrameCountGet());

    clock.time = 1016;
    clock.Update();
    // 1016 - 1000 gives 16 while the count stays 0.
    EXPECT_EQ(16, clock.FrameTimeGet());
    EXPECT_EQ(0, clock.FrameCountGet());

    clock.time = 1049;
    clock.Update();
    // 1049 - 1016 gives 33, and NowGet and PreviousGet hold the last two times read.
    EXPECT_EQ(33, clock.FrameTimeGet());
    EXPECT_EQ(1, clock.FrameCountGet());
    EXPECT_EQ(1049, clock.NowGet());
    EXPECT_EQ(1016, clock.PreviousGet());
}

TEST(Clock, DeltaSkipZeroesOnlyTheNextFrame)
{
    ManualClock clock;
    clock.Init();
    clock.time = 10;
    clock.Update();

    // A long pause, then a skip: the pause never reaches the game.
    clock.time = 5010;
    clock.DeltaSkip();
    clock.Update();
    // The 5000-unit gap from 10 to 5010 reads as 0, yet the frame is still counted.
    EXPECT_EQ(0, clock.FrameTimeGet());
    EXPECT_EQ(1, clock.FrameCountGet());

    clock.time = 5030;
    clock.Update();
    // 5030 - 5010 gives 20, so the skipped frame still moved the previous time on to 5010.
    EXPECT_EQ(20, clock.FrameTimeGet());
    EXPECT_EQ(2, clock.FrameCountGet());
}

TEST(Clock, InitClearsAPendingSkipAndRestartsTheCount)
{
    ManualClock clock;
    clock.Init();
    clock.time = 5;
    clock.Update();
    clock.time = 7;
    clock.Update();
    clock.DeltaSkip();

    clock.time = 100;
    clock.Init();
    EXPECT_EQ(0, clock.FrameCountGet());
    clock.time = 116;
    clock.Update();
    // 116 - 100 gives 16 rather than 0, and the count restarts at 0 as after the first Init.
    EXPECT_EQ(16, clock.FrameTimeGet());
    EXPECT_EQ(0, clock.FrameCountGet());
}

TEST(Clock, FrameTimeSurvivesAWrapOfTheTimeSource)
{
    ManualClock clock;
    clock.time = 0xFFFFFFF0u;
    clock.Init();
    clock.time = 0x00000010u;
    clock.Update();
    // Unsigned subtraction wraps modulo 2^32: 0x10 - 0xFFFFFFF0 gives 0x20.
    EXPECT_EQ(0x20, clock.FrameTimeGet());
}

TEST(Clock, RealClockCountsFromInit)
{
    Clock clock;
    clock.Init();
    // Right after Init the time is close to zero and never runs backwards.
    unsigned int first = clock.TimeGet();
    // A value under 1000 right after Init shows the real time is measured from Init.
    EXPECT_LT(first, 1000u);
    EXPECT_GE(clock.TimeGet(), first);
    clock.Update();
    EXPECT_GE(clock.FrameTimeGet(), 0);
}
