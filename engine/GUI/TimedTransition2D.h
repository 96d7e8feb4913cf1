#pragma once

#include "GUI/TimedTransition.h"
#include "data/Point2F.h"

namespace Ambrel
{
    // A point moving from one place to another along the progression. The
    // value is not clamped, so overshooting curves overshoot.
    class TimedTransition2D : public TimedTransition
    {
    public:
        TimedTransition2D();

        void Set(uint32_t startDelay, uint32_t duration, Progression* progression, const Point2F& from, const Point2F& to);
        // New end points without restarting the timing.
        void EndPointsSet(const Point2F& from, const Point2F& to);
        Point2F ValueGet() const;
        const Point2F& FromGet() const { return from; }
        const Point2F& ToGet() const { return to; }

    protected:
        Point2F from;
        Point2F to;
    };
}
