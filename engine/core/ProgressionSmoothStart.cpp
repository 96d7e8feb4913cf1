/*
 * Quarter cosine plus one: t 0 gives cos 180° + 1 = 0, and t 1 gives cos 270° + 1 = 1.
 */
#include "core/ProgressionSmoothStart.h"

#include "core/MathTrig.h"

namespace Ambrel
{
    float ProgressionSmoothStart::ValueGet(float t) const
    {
        t = Clamp(t);
        return CosDeg(t * 90.0f + 180.0f) + 1.0f;
    }
}
