/*
 * Moves a point on a quadratic Bézier curve. Set stores the timing and three control points, and
 * ValueGet feeds the current progress into CurveGet. CurveGet clamps the progress to [0, 1] and
 * blends the points with the weights shown below.
 */
#include "GUI/TimedTransitionQuadraticBezier2D.h"

namespace Ambrel
{
    TimedTransitionQuadraticBezier2D::TimedTransitionQuadraticBezier2D()
    {
    }

    void TimedTransitionQuadraticBezier2D::Set(uint32_t startDelay, uint32_t duration, Progression* progressionNew,
                                               const Point2F& p0New, const Point2F& p1New, const Point2F& p2New)
    {
        TimedTransition::Set(startDelay, duration, progressionNew);
        p0 = p0New;
        p1 = p1New;
        p2 = p2New;
    }

    Point2F TimedTransitionQuadraticBezier2D::ValueGet() const
    {
        return CurveGet(ProgressGet(), p0, p1, p2);
    }

    Point2F TimedTransitionQuadraticBezier2D::CurveGet(float x, const Point2F& p0, const Point2F& p1, const Point2F& p2)
    {
        if (x < 0.0f)
            x = 0.0f;
        if (x > 1.0f)
            x = 1.0f;
        float u = 1.0f - x;
        float a = u * u;
        // At x = 0.5 the weights are 0.25, 0.5 and 0.25, so p0 = p2 = (0, 0) with p1 = (0, 10)
        // gives (0, 5).
        float b = 2.0f * u * x;
        float c = x * x;
        return Point2F(a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y);
    }
}
