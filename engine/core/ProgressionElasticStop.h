#pragma once

#include "core/Progression.h"

namespace Ambrel
{
    // "ElasticStop": overshoots above 1, then settles at exactly 1.
    class ProgressionElasticStop : public Progression
    {
    public:
        float ValueGet(float t) const override;
    };
}
