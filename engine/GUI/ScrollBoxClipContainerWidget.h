#pragma once

#include "GUI/ContainerWidget.h"

// The content of a scroll box: a container moved by scrolling and seen
// through its clip area (the scroll box's view). Its bounds are the content
// size; changing them or the clip area updates the scroll box's bars. It
// has no Lua table of its own: paths of the content skip its name
// (GUI.Layer.ScrollBox.Widget).

namespace Ambrel
{
    class ScrollBoxWidget;

    class ScrollBoxClipContainerWidget : public ContainerWidget
    {
    public:
        ScrollBoxClipContainerWidget();
        ~ScrollBoxClipContainerWidget() override;

        using ContainerWidget::BoundsSet;
        void BoundsSet(const Box2F& boundsNew) override;
        void ClipAreaSet(const Box2F& area) override;
        char* EventHandlerTableBuild(int extra) override;
        const char* TypeNameGet() override;
        bool ScriptTableCreateCheck() override;

        // The parent scroll box (null when the parent is something else).
        ScrollBoxWidget* ScrollBoxGet();
    };
}
