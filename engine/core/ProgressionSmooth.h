#pragma once

#include "core/Progression.h"

namespace Ambrel
{
    // "Smooth": slow start, slow stop (half a cosine wave).
    class ProgressionSmooth : public Progression
    {
    public:
        float ValueGet(float t) const override;
    };
}
