#pragma once

#include "core/ClockCommon.h"

namespace Ambrel
{
    // The frame clock on the platform's millisecond clock, counted from Init.
    class Clock : public ClockCommon
    {
    public:
        Clock();
        virtual ~Clock();

        virtual void Init();
        virtual unsigned int TimeGet();

    protected:
        unsigned int baseTime;
    };

    extern Clock theClock;
}
