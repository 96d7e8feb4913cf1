#pragma once

#include "GUI/TimedTransition.h"
#include "data/Point2F.h"

namespace Ambrel
{
    // A point moving along a quadratic Bézier curve from p0 towards p1 and
    // on to p2 as the progression goes from 0 to 1 (progress outside [0, 1]
    // is clamped, so the point stays on the curve). With p0 = p2 it goes
    // out and comes back: a bob of half the control point's offset.
    class TimedTransitionQuadraticBezier2D : public TimedTransition
    {
    public:
        TimedTransitionQuadraticBezier2D();

        void Set(uint32_t startDelay, uint32_t duration, Progression* progression, const Point2F& p0New,
                 const Point2F& p1New, const Point2F& p2New);
        Point2F ValueGet() const;
        // The value at progress x: (1 - x)^2 p0 + 2 (1 - x) x p1 + x^2 p2.
        static Point2F CurveGet(float x, const Point2F& p0, const Point2F& p1, const Point2F& p2);

    protected:
        Point2F p0;
        Point2F p1;
        Point2F p2;
    };
}
