/*
 * Binds a slider to one axis of its parent scroll box: every value change rewrites that axis of
 * the box's scroll position and keeps the other axis. User moves go through the box's protected
 * user setter, which this class may call as a friend.
 */
#include "GUI/ScrollbarWidget.h"

#include "GUI/ScrollBoxWidget.h"

namespace Ambrel
{
    ScrollbarWidget::ScrollbarWidget() : vertical(false)
    {
    }

    ScrollbarWidget::~ScrollbarWidget()
    {
    }

    bool ScrollbarWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification, bool verticalNew)
    {
        // The axis is stored before the slider initialises, so a value change raised while the
        // slider reads its specification already targets the right axis.
        vertical = verticalNew;
        return SliderWidget::Init(nameNew, parentNew, specification);
    }

    void ScrollbarWidget::OnValueChange(float valueNew, float valueOld, bool fromUser)
    {
        SliderWidget::OnValueChange(valueNew, valueOld, fromUser);
        // A bar whose parent is not a scroll box acts as a plain slider.
        ScrollBoxWidget* box = dynamic_cast<ScrollBoxWidget*>(parent);
        if (!box)
            return;
        Point2F scroll = box->ScrollPositionGet();
        if (vertical)
            scroll.y = valueNew;
        else
            scroll.x = valueNew;
        // User drags end an animated scroll. Values the box sets on the bar itself go through the
        // plain setter, so they do not stop an animation that is in progress.
        if (fromUser)
            box->ScrollPositionUserSet(scroll.x, scroll.y);
        else
            box->ScrollPositionSet(scroll.x, scroll.y);
    }

    const char* ScrollbarWidget::TypeNameGet()
    {
        return "ScrollbarWidget";
    }

    bool ScrollbarWidget::ScriptTableCreateCheck()
    {
        return false;
    }

    bool ScrollbarWidget::ScriptEventsCheck()
    {
        return false;
    }
}
