#pragma once

#include "GUI/TimedTransition.h"

namespace Ambrel
{
    // One number moving from one value to another along the progression
    // (not clamped).
    class TimedTransitionScalar : public TimedTransition
    {
    public:
        TimedTransitionScalar();

        void Set(uint32_t startDelay, uint32_t duration, Progression* progression, float from, float to);
        float ValueGet() const;
        float FromGet() const { return from; }
        float ToGet() const { return to; }

    protected:
        float from;
        float to;
    };
}
