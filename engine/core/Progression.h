#pragma once

// An easing curve: maps a progress value t (0 to 1) to an eased value that is
// 0 at t = 0 and 1 at t = 1. Curves are stateless and shared; the
// ProgressionManager hands them out by name.

namespace Ambrel
{
    class Progression
    {
    public:
        virtual ~Progression() {}

        // t is clamped to [0, 1] first (NaN counts as 0).
        virtual float ValueGet(float t) const = 0;

    protected:
        static float Clamp(float t)
        {
            if (!(t > 0.0f))
            {
                return 0.0f;
            }
            return t > 1.0f ? 1.0f : t;
        }
    };
}
