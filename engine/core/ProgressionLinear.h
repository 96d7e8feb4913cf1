/*
 * Declares the identity easing curve, overriding Progression::ValueGet.
 */
#pragma once

#include "core/Progression.h"

namespace Ambrel
{
    // "Linear": the identity.
    class ProgressionLinear : public Progression
    {
    public:
        float ValueGet(float t) const override;
    };
}
