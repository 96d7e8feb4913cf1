#pragma once

#include "core/Progression.h"

namespace Ambrel
{
    // "SmoothStart": slow start, full speed at the end (a quarter cosine wave).
    class ProgressionSmoothStart : public Progression
    {
    public:
        float ValueGet(float t) const override;
    };
}
