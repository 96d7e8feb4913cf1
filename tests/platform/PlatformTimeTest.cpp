/*
 * Tests the time calls and their environment overrides. AMBREL_FRAME_MS swaps the real millisecond
 * clock for one that moves only per iteration, AMBREL_LOCAL_TIME fixes the hour and minute, and
 * AMBREL_SEED fixes the low 32 bits of the system time. The fixture rereads the environment after
 * each change and clears all three overrides after every test.
 */
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace Ambrel;

namespace
{
    // Sets the automation variables for one test and restores them after.
    class PlatformTimeTest : public ::testing::Test
    {
    protected:
        // Clearing all three overrides and reloading keeps one test's clock setup from leaking
        // into the next.
        void TearDown() override
        {
            unsetenv("AMBREL_FRAME_MS");
            unsetenv("AMBREL_LOCAL_TIME");
            unsetenv("AMBREL_SEED");
            PlatformEnvironmentReload();
        }

        void Set(const char* name, const char* value)
        {
            setenv(name, value, 1);
            PlatformEnvironmentReload();
        }
    };
}

TEST_F(PlatformTimeTest, VirtualClockAdvancesPerIteration)
{
    Set("AMBREL_FRAME_MS", "16");
    uint32_t start = PlatformTimeGet();
    timespec pause = {0, 20 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    // Under the virtual clock, real sleeping does not move the time; only iterations do, 16 ms
    // each, so two advances give start + 32.
    EXPECT_EQ(start, PlatformTimeGet());
    PlatformTimeIterationAdvance();
    PlatformTimeIterationAdvance();
    EXPECT_EQ(start + 32, PlatformTimeGet());
}

TEST_F(PlatformTimeTest, RealClockIsMonotonicMilliseconds)
{
    Set("AMBREL_FRAME_MS", "bogus");
    // An unparsable frame length reads as 0, which selects the real clock.
    EXPECT_EQ(0u, PlatformFrameMsGet());
    uint32_t start = PlatformTimeGet();
    PlatformTimeIterationAdvance();
    timespec pause = {0, 30 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    uint32_t elapsed = PlatformTimeGet() - start;
    // After a 30 ms sleep at least 30 ms must have passed; the upper bound only guards against
    // wraparound or a wrong unit.
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 5000u);
}

TEST_F(PlatformTimeTest, LocalTimeOverride)
{
    struct Case
    {
        const char* value;
        bool valid;
        int hour;
        int minute;
    };
    // Hours 0 to 23 may have one or two digits, minutes must have exactly two digits from 00 to
    // 59, and no trailing text is allowed.
    const Case cases[] = {
        {"04:25", true, 4, 25}, {"16:29", true, 16, 29}, {"9:05", true, 9, 5}, {"23:59", true, 23, 59},
        {"24:00", false, 0, 0}, {"12:60", false, 0, 0}, {"1225", false, 0, 0}, {"12:5", false, 0, 0}, {"12:30x", false, 0, 0},
    };
    for (const Case& row : cases)
    {
        Set("AMBREL_LOCAL_TIME", row.value);
        int hour = -1;
        int minute = -1;
        int second = -1;
        EXPECT_EQ(row.valid, PlatformLocalTimeOverrideGet(&hour, &minute)) << row.value;
        // A valid override gives second 0. An invalid one falls back to the real clock, so only
        // ranges are checked, with second up to 60 to allow for a leap second.
        PlatformLocalTimeGet(&hour, &minute, &second);
        if (row.valid)
        {
            EXPECT_EQ(row.hour, hour) << row.value;
            EXPECT_EQ(row.minute, minute) << row.value;
            EXPECT_EQ(0, second);
        }
        else
        {
            EXPECT_TRUE(hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second <= 60) << row.value;
        }
    }
}

TEST_F(PlatformTimeTest, SeedOverride)
{
    Set("AMBREL_SEED", "12345");
    EXPECT_EQ(12345u, PlatformSystemTimeLow32Get());
    Set("AMBREL_SEED", "4294967295");
    // The largest 32-bit value is accepted.
    EXPECT_EQ(0xFFFFFFFFu, PlatformSystemTimeLow32Get());
    Set("AMBREL_SEED", "-1");
    uint32_t seed = 0;
    // A negative seed is rejected rather than wrapped.
    EXPECT_FALSE(PlatformSeedOverrideGet(&seed));
    unsetenv("AMBREL_SEED");
    PlatformEnvironmentReload();
    // The system time moves in 100 ns steps: two reads a moment apart differ.
    uint32_t first = PlatformSystemTimeLow32Get();
    timespec pause = {0, 2 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    EXPECT_NE(first, PlatformSystemTimeLow32Get());
}
