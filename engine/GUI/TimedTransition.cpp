/*
 * Keeps the clock of one timed transition: Set stores a delay and an end time and rewinds the
 * elapsed count, Update adds frame times until the end is reached, and ProgressGet maps the
 * elapsed time onto the progression. Restart rewinds without touching the timings or the curve.
 */
#include "GUI/TimedTransition.h"

#include "core/Progression.h"
#include "core/ProgressionManager.h"

namespace Ambrel
{
    TimedTransition::TimedTransition()
        : active(false), finished(false), start(0), end(0), elapsed(0), progression(ProgressionManager::LinearGet())
    {
    }

    TimedTransition::~TimedTransition()
    {
    }

    void TimedTransition::Set(uint32_t startDelay, uint32_t duration, Progression* progressionNew)
    {
        active = true;
        finished = false;
        elapsed = 0;
        start = startDelay;
        end = startDelay + duration;
        progression = progressionNew ? progressionNew : ProgressionManager::LinearGet();
        // end is delay plus duration, so only Set(0, 0, ...) starts finished.
        if (elapsed >= end)
        {
            finished = true;
        }
    }

    void TimedTransition::Restart()
    {
        elapsed = 0;
        active = true;
        finished = false;
    }

    void TimedTransition::Finish()
    {
        finished = true;
    }

    void TimedTransition::Update(uint32_t t)
    {
        if (!active || finished)
        {
            return;
        }
        elapsed += t;
        finished = elapsed >= end;
    }

    float TimedTransition::ProgressGet() const
    {
        // The checks run in order: before the delay the curve at 0, then at 1 when finished or
        // when the duration is zero (which also avoids dividing by zero).
        if (!active || elapsed < start)
        {
            return progression->ValueGet(0.0f);
        }
        if (finished || end == start)
        {
            return progression->ValueGet(1.0f);
        }
        // Example: start 200, end 1200, elapsed 700 gives ValueGet(0.5).
        return progression->ValueGet((float)(elapsed - start) / (float)(end - start));
    }
}
