#pragma once

#include "GUI/RadioButtonContainerWidget.h"

// The items of a ring selector: drawn back to front (by the height of
// their places on the ring, the front item last), each with an optional
// mirrored reflection under it. The pointer never hits the items on the
// ring: the ring is turned by its buttons, the wheel and code.

namespace Ambrel
{
    class RingSelectorWidget;

    class RingSelectorItemContainerWidget : public RadioButtonContainerWidget
    {
    public:
        void Draw() override;
        const char* TypeNameGet() override;
        Widget* PointTest(const Point2F& point) override;
        bool MouseOverSubtreeCheck(GUIMouse* pointer) override;
        Box2F ChildrenBoundsGet() override;

        // The ring it belongs to (null when the parent is something else).
        RingSelectorWidget* RingGet();
    };
}
