#pragma once

#include "GUI/ToggleButtonWidget.h"

// The button of a drop-down list that shows the selected item's text and
// opens or closes the list when clicked; it is on while the list is open.

namespace Ambrel
{
    class DropDownListWidget;

    class DropDownListOpenButtonWidget : public ToggleButtonWidget
    {
    public:
        DropDownListOpenButtonWidget();
        ~DropDownListOpenButtonWidget() override;

        const char* TypeNameGet() override;
        void OnClick() override;
        void OnGamepadClick() override;
        // The list turns it over, not the click.
        bool ToggleOnClickGet() override;
        bool ScriptTableCreateCheck() override;
        bool ScriptEventsCheck() override;

        void ListSet(DropDownListWidget* listNew) { list = listNew; }
        DropDownListWidget* ListGet() const { return list; }

    protected:
        void ListToggle();

        DropDownListWidget* list;
    };
}
