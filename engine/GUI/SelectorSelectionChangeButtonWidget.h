#pragma once

#include "GUI/PressButtonWidget.h"

// The "next" or "previous" button of a selector: a press button that moves
// its parent selector's selection by one item on the press and on every
// hold repeat after that.

namespace Ambrel
{
    class SelectorWidget;

    class SelectorSelectionChangeButtonWidget : public PressButtonWidget
    {
    public:
        SelectorSelectionChangeButtonWidget();
        ~SelectorSelectionChangeButtonWidget() override;

        // The button belongs to a selector: the plain forms make a "next"
        // button.
        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        virtual bool Init(const char* name, Widget* parent, JSONValue* specification, bool nextNew);
        const char* TypeNameGet() override;
        void OnMouseDown() override;
        void OnHold(int count) override;
        bool ScriptTableCreateCheck() override;
        bool ScriptEventsCheck() override;

        bool NextGet() const { return next; }
        // The selector it belongs to (null when the parent is something else).
        SelectorWidget* SelectorGet();

    protected:
        void Step();

        bool next;
    };
}
