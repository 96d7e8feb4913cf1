#pragma once

#include "GUI/SliderWidget.h"

// A slider bound to one axis of its parent scroll box: moving it scrolls
// the box, and the box keeps its range and value in step with the content.
// Built by the scroll box from its "VerticalScrollbar" and
// "HorizontalScrollbar" keys (slider specifications).

namespace Ambrel
{
    class ScrollbarWidget : public SliderWidget
    {
    public:
        ScrollbarWidget();
        ~ScrollbarWidget() override;

        void OnValueChange(float value, float valueOld, bool fromUser) override;
        const char* TypeNameGet() override;
        bool ScriptTableCreateCheck() override;
        bool ScriptEventsCheck() override;
        virtual bool Init(const char* name, Widget* parent, JSONValue* specification, bool verticalNew);
        using SliderWidget::Init;

        bool VerticalCheck() const { return vertical; }

    protected:
        bool vertical;
    };
}
