#include "core/ClockCommon.h"

namespace Ambrel
{
    ClockCommon::ClockCommon()
        : firstFrame(false), skipDelta(false), now(0), previous(0), frameTime(0), frameCount(0)
    {
    }

    ClockCommon::~ClockCommon()
    {
    }

    void ClockCommon::Init()
    {
        firstFrame = true;
        skipDelta = false;
        now = (int)TimeGet();
        previous = now;
        frameTime = 0;
        frameCount = 0;
    }

    void ClockCommon::Update()
    {
        previous = now;
        now = (int)TimeGet();

        if (skipDelta)
        {
            skipDelta = false;
            frameTime = 0;
        }
        else
        {
            // Subtract as unsigned words so that a wrap of the time source
            // still gives the right difference.
            frameTime = (int)((unsigned int)now - (unsigned int)previous);
        }

        if (firstFrame)
            firstFrame = false;
        else
            frameCount++;
    }
}
