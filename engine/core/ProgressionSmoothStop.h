#pragma once

#include "core/Progression.h"

namespace Ambrel
{
    // "SmoothStop": full speed at the start, slow stop (a quarter cosine wave).
    class ProgressionSmoothStop : public Progression
    {
    public:
        float ValueGet(float t) const override;
    };
}
