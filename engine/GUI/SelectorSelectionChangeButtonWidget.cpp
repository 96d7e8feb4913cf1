/*
 * Makes the buttons that step a selector's selection by one, forward or back. A press steps once,
 * and hold repeats step again from the second firing on. A button hidden, disabled or not parented
 * by a selector does nothing. Each step counts as a user change.
 */
#include "GUI/SelectorSelectionChangeButtonWidget.h"

#include "GUI/SelectorWidget.h"

namespace Ambrel
{
    SelectorSelectionChangeButtonWidget::SelectorSelectionChangeButtonWidget() : next(true)
    {
    }

    SelectorSelectionChangeButtonWidget::~SelectorSelectionChangeButtonWidget()
    {
    }

    bool SelectorSelectionChangeButtonWidget::Init(const char* nameNew, Widget* parentNew)
    {
        PressButtonWidget::Init(nameNew, parentNew);
        // The plain form resets the direction, so a reused button is again a "next" button.
        next = true;
        return true;
    }

    bool SelectorSelectionChangeButtonWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        return Init(nameNew, parentNew, specification, true);
    }

    bool SelectorSelectionChangeButtonWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification, bool nextNew)
    {
        PressButtonWidget::Init(nameNew, parentNew, specification);
        // The direction is set after the base Init, which replaces whatever the press button's
        // initialisation did to it.
        next = nextNew;
        return true;
    }

    const char* SelectorSelectionChangeButtonWidget::TypeNameGet()
    {
        return "SelectorSelectionChangeButtonWidget";
    }

    SelectorWidget* SelectorSelectionChangeButtonWidget::SelectorGet()
    {
        return dynamic_cast<SelectorWidget*>(parent);
    }

    void SelectorSelectionChangeButtonWidget::Step()
    {
        SelectorWidget* selector = SelectorGet();
        // Holding a button while it is hidden or disabled, or after it has left its selector,
        // sends no step.
        if (!selector || !VisibleCheck() || !EnabledCheck())
            return;
        // Wrap-around or clamping at the ends is left to the selector's SelectionMove.
        selector->SelectionMove(next ? 1 : -1, true);
    }

    void SelectorSelectionChangeButtonWidget::OnMouseDown()
    {
        PressButtonWidget::OnMouseDown();
        Step();
    }

    void SelectorSelectionChangeButtonWidget::OnHold(int count)
    {
        PressButtonWidget::OnHold(count);
        // The first firing comes in the press frame, which the press has
        // already stepped: the repeats start with the second.
        if (count > 1)
            Step();
    }

    bool SelectorSelectionChangeButtonWidget::ScriptTableCreateCheck()
    {
        return false;
    }

    bool SelectorSelectionChangeButtonWidget::ScriptEventsCheck()
    {
        return false;
    }
}
