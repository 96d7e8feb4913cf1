/*
 * Eases one float from from to to by the shared timing's progress. For example, 10 to 20 at
 * progress 0.3 gives 13, and overshooting curves leave that range.
 */
#include "GUI/TimedTransitionScalar.h"

namespace Ambrel
{
    TimedTransitionScalar::TimedTransitionScalar() : from(0.0f), to(0.0f)
    {
    }

    void TimedTransitionScalar::Set(uint32_t startDelay, uint32_t duration, Progression* progressionNew, float fromNew, float toNew)
    {
        TimedTransition::Set(startDelay, duration, progressionNew);
        from = fromNew;
        to = toNew;
    }

    float TimedTransitionScalar::ValueGet() const
    {
        return from + (to - from) * ProgressGet();
    }
}
