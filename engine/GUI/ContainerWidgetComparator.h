#pragma once

namespace Ambrel
{
    class Widget;

    // Orders the children of a container (ContainerWidget::ChildrenSort).
    class ContainerWidgetComparator
    {
    public:
        virtual ~ContainerWidgetComparator() {}
        // True when a sorts before b.
        virtual bool Compare(Widget* a, Widget* b) = 0;
    };
}
