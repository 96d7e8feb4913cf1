/*
 * Supplies the base transition's neutral defaults: no offset, no rotation, a unit scale, and empty
 * Deinit and Recompute, so a derived transition overrides only what it animates.
 */
#include "GUI/WidgetTransition.h"

namespace Ambrel
{
    WidgetTransition::WidgetTransition(Widget* widgetNew, bool remainAfterFinishedNew)
        : widget(widgetNew), remainAfterFinished(remainAfterFinishedNew)
    {
    }

    WidgetTransition::~WidgetTransition()
    {
    }

    void WidgetTransition::Deinit()
    {
    }

    Point2F WidgetTransition::PositionOffsetGet()
    {
        return Point2F(0.0f, 0.0f);
    }

    float WidgetTransition::RotationOffsetGet()
    {
        return 0.0f;
    }

    Point2F WidgetTransition::ScaleFactorGet()
    {
        // A factor of one leaves the widget's size unchanged when multiplied in.
        return Point2F(1.0f, 1.0f);
    }

    bool WidgetTransition::RemainAfterFinishedGet()
    {
        return remainAfterFinished;
    }

    void WidgetTransition::Recompute()
    {
    }
}
