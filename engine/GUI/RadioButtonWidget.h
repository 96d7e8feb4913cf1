#pragma once

#include "GUI/ToggleButtonWidget.h"

// A toggle button of which only one of its group is on: a click turns it on
// (never off) and turns the others of the group off. Without
// "RadioButtonGroupName" the group is its nearest RadioButtonContainerWidget;
// with one, every radio button of the same group name in its layer.

namespace Ambrel
{
    class RadioButtonWidget : public ToggleButtonWidget
    {
    public:
        RadioButtonWidget();
        ~RadioButtonWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        const char* TypeNameGet() override;
        void OnClick() override;
        void OnGamepadClick() override;
        void OnSet(bool onNew) override;
        bool ToggleOnClickGet() override;
        bool ToggleOnClickDefaultGet() override;

        virtual const char* RadioButtonGroupNameGet();
        virtual void RadioButtonGroupNameSet(const char* groupName);
        // Turns off every other radio button of this one's group at or
        // below widget.
        virtual void RadioGroupOthersOff(Widget* widget);

    protected:
        char* radioButtonGroupName;
    };
}
