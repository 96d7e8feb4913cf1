/*
 * Linear curve: returns the clamped progress unchanged, so 0.3 gives 0.3.
 */
#include "core/ProgressionLinear.h"

namespace Ambrel
{
    float ProgressionLinear::ValueGet(float t) const
    {
        t = Clamp(t);
        return t;
    }
}
