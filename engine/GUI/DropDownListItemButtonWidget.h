#pragma once

#include "GUI/ToggleButtonWidget.h"

// One item of a drop-down list, built from the list's item template: on
// while it is the highlighted item. A hovering pointer that moves over it
// highlights it; a left release on it closes the list and selects it.

namespace Ambrel
{
    class DropDownListWidget;

    class DropDownListItemButtonWidget : public ToggleButtonWidget
    {
    public:
        DropDownListItemButtonWidget();
        ~DropDownListItemButtonWidget() override;

        const char* TypeNameGet() override;
        void Update(int t) override;
        void OnMouseUp() override;
        void OnRemoveBegin() override;
        bool ToggleOnClickDefaultGet() override;
        bool ScriptTableCreateCheck() override;
        bool ScriptEventsCheck() override;

        void ListSet(DropDownListWidget* listNew) { list = listNew; }
        DropDownListWidget* ListGet() const { return list; }

    protected:
        DropDownListWidget* list;
    };
}
