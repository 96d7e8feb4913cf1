#include "platform/PlatformTime.h"

#include "platform/PlatformEnvironment.h"

#include <atomic>
#include <ctime>

namespace Ambrel
{
    namespace
    {
        std::atomic<uint32_t> virtualTime(0);
    }

    uint32_t PlatformTimeGet()
    {
        if (PlatformFrameMsGet() != 0)
        {
            return virtualTime.load();
        }
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        uint64_t milliseconds = (uint64_t)now.tv_sec * 1000u + (uint64_t)now.tv_nsec / 1000000u;
        return (uint32_t)milliseconds;
    }

    void PlatformTimeIterationAdvance()
    {
        uint32_t frameMs = PlatformFrameMsGet();
        if (frameMs != 0)
        {
            virtualTime.fetch_add(frameMs);
        }
    }

    void PlatformLocalTimeGet(int* hour, int* minute, int* second)
    {
        int overrideHour = 0;
        int overrideMinute = 0;
        int overrideSecond = 0;
        if (!PlatformLocalTimeOverrideGet(&overrideHour, &overrideMinute))
        {
            time_t now = time(nullptr);
            tm local;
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
        if (PlatformSeedOverrideGet(&seed))
        {
            return seed;
        }
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        const uint64_t secondsFrom1601To1970 = 11644473600ull;
        uint64_t ticks = ((uint64_t)now.tv_sec + secondsFrom1601To1970) * 10000000ull + (uint64_t)now.tv_nsec / 100u;
        return (uint32_t)ticks;
    }
}
