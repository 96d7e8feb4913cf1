/*
 * Adds two end points to the shared timing and blends them component by component by the progress.
 * For example, progress 0.25 from (0, 0) to (8, 4) gives (2, 1).
 */
#include "GUI/TimedTransition2D.h"

namespace Ambrel
{
    TimedTransition2D::TimedTransition2D()
    {
    }

    void TimedTransition2D::Set(uint32_t startDelay, uint32_t duration, Progression* progressionNew, const Point2F& fromNew, const Point2F& toNew)
    {
        TimedTransition::Set(startDelay, duration, progressionNew);
        from = fromNew;
        to = toNew;
    }

    // Leaves elapsed and finished as they are.
    void TimedTransition2D::EndPointsSet(const Point2F& fromNew, const Point2F& toNew)
    {
        from = fromNew;
        to = toNew;
    }

    Point2F TimedTransition2D::ValueGet() const
    {
        float progress = ProgressGet();
        return Point2F(from.x + (to.x - from.x) * progress, from.y + (to.y - from.y) * progress);
    }
}
