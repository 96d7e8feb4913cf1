/*
 * Holds a scroll box's content, and tells its parent scroll box to refresh its bars whenever its
 * bounds or clip area change. Event handler tables are built by the parent, and it creates no
 * script table of its own.
 */
#include "GUI/ScrollBoxClipContainerWidget.h"

#include "GUI/ScrollBoxWidget.h"
#include "core/DebugOutput.h"

namespace Ambrel
{
    ScrollBoxClipContainerWidget::ScrollBoxClipContainerWidget()
    {
    }

    ScrollBoxClipContainerWidget::~ScrollBoxClipContainerWidget()
    {
    }

    ScrollBoxWidget* ScrollBoxClipContainerWidget::ScrollBoxGet()
    {
        // A dynamic_cast, so under any other parent this gives null and bounds changes refresh no
        // bars.
        return dynamic_cast<ScrollBoxWidget*>(parent);
    }

    void ScrollBoxClipContainerWidget::BoundsSet(const Box2F& boundsNew)
    {
        // The base applies the bounds first, so the bars are computed from the new content size.
        ContainerWidget::BoundsSet(boundsNew);
        ScrollBoxWidget* box = ScrollBoxGet();
        if (box)
            box->ScrollbarsUpdate();
    }

    void ScrollBoxClipContainerWidget::ClipAreaSet(const Box2F& area)
    {
        ContainerWidget::ClipAreaSet(area);
        ScrollBoxWidget* box = ScrollBoxGet();
        if (box)
            box->ScrollbarsUpdate();
    }

    char* ScrollBoxClipContainerWidget::EventHandlerTableBuild(int extra)
    {
        // The content's tables hang under the scroll box's.
        if (!parent)
        {
            WarningPrintf("%s::EventHandlerTableBuild parent not defined for widget \"%s\".", TypeNameGet(), name);
            return nullptr;
        }
        return parent->EventHandlerTableBuild(extra);
    }

    const char* ScrollBoxClipContainerWidget::TypeNameGet()
    {
        return "ScrollBoxClipContainerWidget";
    }

    bool ScrollBoxClipContainerWidget::ScriptTableCreateCheck()
    {
        // Returning false keeps this widget out of the script tables.
        return false;
    }
}
