#include "core/ProgressionElasticStop.h"

namespace Ambrel
{
    float ProgressionElasticStop::ValueGet(float t) const
    {
        t = Clamp(t);
        float s = t * t;
        float c = s * t;
        // Summed in this order so every machine gets the same float.
        return ((((33.0f * c * s) + (-106.0f * s * s)) + 126.0f * c) + (-67.0f * s)) + 15.0f * t;
    }
}
