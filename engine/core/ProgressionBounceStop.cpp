#include "core/ProgressionBounceStop.h"

namespace Ambrel
{
    float ProgressionBounceStop::ValueGet(float t) const
    {
        t = Clamp(t);
        // Four parabolic arcs of the same curvature; every arc meets the next
        // at the value 1.
        const float curvature = 7.5625f;
        if (t < 4.0f / 11.0f)
        {
            return curvature * t * t;
        }
        if (t < 8.0f / 11.0f)
        {
            float u = t - 6.0f / 11.0f;
            return curvature * u * u + 0.75f;
        }
        if (t < 10.0f / 11.0f)
        {
            float u = t - 9.0f / 11.0f;
            return curvature * u * u + 0.9375f;
        }
        float u = t - 21.0f / 22.0f;
        return curvature * u * u + 0.984375f;
    }
}
