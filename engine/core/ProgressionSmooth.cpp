/*
 * Half a cosine wave: t 0 gives cos 180° scaled to 0, t 0.5 gives 0.5, and t 1 gives 1.
 */
#include "core/ProgressionSmooth.h"

#include "core/MathTrig.h"

namespace Ambrel
{
    float ProgressionSmooth::ValueGet(float t) const
    {
        t = Clamp(t);
        return CosDeg(t * 180.0f + 180.0f) * 0.5f + 0.5f;
    }
}
