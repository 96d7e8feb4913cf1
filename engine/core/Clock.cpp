/*
 * Measures milliseconds from the platform clock, counted from the moment Init runs.
 */
#include "core/Clock.h"

#include "platform/PlatformTime.h"

namespace Ambrel
{
    Clock theClock;

    Clock::Clock()
        : baseTime(0)
    {
    }

    Clock::~Clock()
    {
    }

    void Clock::Init()
    {
        // The base is taken before ClockCommon::Init, so that method's first TimeGet sample reads
        // close to 0.
        baseTime = PlatformTimeGet();
        ClockCommon::Init();
    }

    unsigned int Clock::TimeGet()
    {
        return PlatformTimeGet() - baseTime;
    }
}
