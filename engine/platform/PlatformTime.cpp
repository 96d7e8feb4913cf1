/*
 * Keeps the engine's millisecond clock either real or virtual. PlatformTimeGet reads the monotonic
 * clock unless a fixed frame time or a recording is active; in that case it returns virtualTime,
 * which only PlatformTimeIterationAdvance moves, once per pump pass. The time of day and the
 * random seed take script or environment overrides before the system clocks are read.
 */
#include "platform/PlatformTime.h"

#include "platform/Automation.h"
#include "platform/PlatformEnvironment.h"

#include <atomic>
#include <ctime>

namespace Ambrel
{
    namespace
    {
        // Virtual milliseconds. It is atomic so reads and the pump's additions never tear, and it
        // wraps at 32 bits like the real clock.
        std::atomic<uint32_t> virtualTime(0);

        // While a recording measures the frames: the real time the virtual
        // clock has caught up with.
        bool measureStarted = false;
        // Monotonic nanoseconds already turned into virtual milliseconds. Only
        // PlatformTimeIterationAdvance and PlatformTimeReset touch this and measureStarted.
        uint64_t measuredNanoseconds = 0;

        uint64_t MonotonicNanosecondsGet()
        {
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            return (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
        }

        // The fixed frame time: a script's frame lines, else AMBREL_FRAME_MS.
        bool FrameFixedGet(uint32_t* milliseconds)
        {
            if (AutomationFrameMsGet(milliseconds))
            {
                return true;
            }
            *milliseconds = PlatformFrameMsGet();
            // An environment value of 0 means no fixed frame, while a script's frame value counts
            // even when it is 0.
            return *milliseconds != 0;
        }
    }

    uint32_t PlatformTimeGet()
    {
        uint32_t frameMs = 0;
        if (FrameFixedGet(&frameMs) || AutomationRecordActiveCheck())
        {
            return virtualTime.load();
        }
        // For example, 5,000,123,456,789 ns gives 5,000,123 ms. The cast keeps the low 32 bits, so
        // the value wraps about every 49.7 days.
        return (uint32_t)(MonotonicNanosecondsGet() / 1000000u);
    }

    void PlatformTimeIterationAdvance()
    {
        uint32_t frameMs = 0;
        bool recording = AutomationRecordActiveCheck();
        if (!FrameFixedGet(&frameMs))
        {
            if (!recording)
            {
                return;  // the real clock runs
            }
            // Whole milliseconds of real time since the last pass; the rest
            // carries over, so the clock does not drift.
            uint64_t now = MonotonicNanosecondsGet();
            // The first measured pass only sets the start point, so it adds 0 ms.
            if (!measureStarted)
            {
                measureStarted = true;
                measuredNanoseconds = now;
            }
            // For example, 16.7 ms after the mark: elapsed is 16, the mark moves by exactly
            // 16,000,000 ns, and the 0.7 ms left over counts toward the next pass. Above one hour
            // the frame is capped, but the mark still moves by the full elapsed time, so the
            // excess is dropped.
            uint64_t elapsed = (now - measuredNanoseconds) / 1000000u;
            frameMs = elapsed > 3600000u ? 3600000u : (uint32_t)elapsed;
            measuredNanoseconds += elapsed * 1000000u;
        }
        virtualTime.fetch_add(frameMs);
        if (recording)
        {
            AutomationRecordFrame(frameMs);
        }
    }

    void PlatformTimeReset()
    {
        virtualTime.store(0);
        measureStarted = false;
        measuredNanoseconds = 0;
    }

    void PlatformLocalTimeGet(int* hour, int* minute, int* second)
    {
        int overrideHour = 0;
        int overrideMinute = 0;
        int overrideSecond = 0;
        // A script's time comes first, then the environment override; with either, the second
        // stays 0.
        if (!AutomationLocalTimeGet(&overrideHour, &overrideMinute) &&
            !PlatformLocalTimeOverrideGet(&overrideHour, &overrideMinute))
        {
            time_t now = time(nullptr);
            tm local;
            // If localtime_r fails, all three values stay 0.
            if (localtime_r(&now, &local) != nullptr)
            {
                overrideHour = local.tm_hour;
                overrideMinute = local.tm_min;
                overrideSecond = local.tm_sec;
            }
        }
        if (hour != nullptr)
        {
            *hour = overrideHour;
        }
        if (minute != nullptr)
        {
            *minute = overrideMinute;
        }
        if (second != nullptr)
        {
            *second = overrideSecond;
        }
    }

    uint32_t PlatformSystemTimeLow32Get()
    {
        uint32_t seed;
        if (AutomationSeedGet(&seed) || PlatformSeedOverrideGet(&seed))
        {
            return seed;
        }
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        const uint64_t secondsFrom1601To1970 = 11644473600ull;
        // Seconds since 1601 times 10,000,000, plus nanoseconds divided by 100. The cast keeps
        // only the low 32 bits, which change every 100 ns.
        uint64_t ticks = ((uint64_t)now.tv_sec + secondsFrom1601To1970) * 10000000ull + (uint64_t)now.tv_nsec / 100u;
        return (uint32_t)ticks;
    }
}
