/*
 * Counts `remaining` down by each frame's elapsed milliseconds while the button is held and
 * reports the frames on which the auto-repeat fires; Update expects exactly one call per frame.
 */
#include "GUI/HoldTracker.h"

namespace Ambrel
{
    HoldTracker::HoldTracker()
        : wasDown(false), fireOnPress(true), remaining(0), startDelay(500), interval(50), count(0)
    {
    }

    HoldTracker::HoldTracker(int32_t startDelayNew, int32_t intervalNew)
        : wasDown(false), fireOnPress(true), remaining(0), startDelay(startDelayNew), interval(intervalNew), count(0)
    {
    }

    HoldTracker::~HoldTracker()
    {
    }

    bool HoldTracker::Update(int32_t t, bool down)
    {
        bool fire = false;
        if (!down)
        {
            count = 0;
        }
        else if (!wasDown)
        {
            remaining = startDelay;
            fire = fireOnPress;
        }
        else if (t >= remaining)
        {
            // With 100 ms frames and a 500 ms delay, remaining reads 500, 400, 300, 200, 100 over
            // the frames after the press, then the sixth frame fires and restarts at interval.
            remaining = interval;
            fire = true;
        }
        else
        {
            remaining -= t;
        }
        wasDown = down;
        if (fire)
        {
            ++count;
        }
        return fire;
    }
}
