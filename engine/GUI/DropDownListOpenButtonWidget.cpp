/*
 * Makes the button of a drop-down list open or close its list on a mouse or gamepad click, and
 * leaves the button's on state to the list, which sets it in OpenSet.
 */
#include "GUI/DropDownListOpenButtonWidget.h"

#include "GUI/DropDownListWidget.h"

namespace Ambrel
{
    DropDownListOpenButtonWidget::DropDownListOpenButtonWidget() : list(nullptr)
    {
    }

    DropDownListOpenButtonWidget::~DropDownListOpenButtonWidget()
    {
    }

    const char* DropDownListOpenButtonWidget::TypeNameGet()
    {
        return "DropDownListOpenButtonWidget";
    }

    void DropDownListOpenButtonWidget::ListToggle()
    {
        // A hidden or disabled button, or one that ListSet has not yet attached, ignores the
        // click, but the base click handler still runs afterwards.
        if (list && VisibleCheck() && EnabledCheck())
            list->OpenSet(!list->OpenGet());
    }

    void DropDownListOpenButtonWidget::OnClick()
    {
        ListToggle();
        ToggleButtonWidget::OnClick();
    }

    void DropDownListOpenButtonWidget::OnGamepadClick()
    {
        ListToggle();
        ToggleButtonWidget::OnGamepadClick();
    }

    bool DropDownListOpenButtonWidget::ToggleOnClickGet()
    {
        return false;
    }

    bool DropDownListOpenButtonWidget::ScriptTableCreateCheck()
    {
        return false;
    }

    bool DropDownListOpenButtonWidget::ScriptEventsCheck()
    {
        return false;
    }
}
