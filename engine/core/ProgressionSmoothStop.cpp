/*
 * Quarter cosine from 270° to 360°: t 0 gives 0 and t 1 gives 1, steepest at the start.
 */
#include "core/ProgressionSmoothStop.h"

#include "core/MathTrig.h"

namespace Ambrel
{
    float ProgressionSmoothStop::ValueGet(float t) const
    {
        t = Clamp(t);
        return CosDeg(t * 90.0f + 270.0f);
    }
}
