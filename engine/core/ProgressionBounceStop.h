#pragma once

#include "core/Progression.h"

namespace Ambrel
{
    // "BounceStop": falls and bounces three times, each bounce smaller.
    class ProgressionBounceStop : public Progression
    {
    public:
        float ValueGet(float t) const override;
    };
}
