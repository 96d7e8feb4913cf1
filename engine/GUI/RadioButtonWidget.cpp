/*
 * A toggle button that can only be turned on by input. When it turns on, OnSet walks up the
 * parents to find the group root, then searches that subtree depth first and turns off every other
 * radio button with the same group name. A button without a group name uses the nearest
 * RadioButtonContainerWidget as its root; a button with one uses the nearest LayerWidget.
 */
#include "GUI/RadioButtonWidget.h"

#include "GUI/LayerWidget.h"
#include "GUI/RadioButtonContainerWidget.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "data/JSONValue.h"

#include <cstring>

namespace Ambrel
{
    RadioButtonWidget::RadioButtonWidget() : radioButtonGroupName(nullptr)
    {
    }

    RadioButtonWidget::~RadioButtonWidget()
    {
    }

    bool RadioButtonWidget::Init(const char* nameNew, Widget* parentNew)
    {
        ToggleButtonWidget::Init(nameNew, parentNew);
        // Re-running Init drops any group name left from before.
        StringFree(&radioButtonGroupName);
        return true;
    }

    bool RadioButtonWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        RadioButtonWidget::Init(nameNew, parentNew);
        if (specification && specification->ObjectCheck())
        {
            SpecificationRead(specification);
            LabelSpecificationRead(specification);
            ButtonSpecificationRead(specification);
            // Only a string value is taken as the group name.
            if (KeyTypeCheck(specification, "RadioButtonGroupName", JSONValue::TYPE_STRING))
            {
                const char* groupName = specification->ObjectGet("RadioButtonGroupName")->StringGet();
                if (groupName)
                    RadioButtonGroupNameSet(groupName);
            }
            ToggleSpecificationRead(specification);
        }
        return true;
    }

    void RadioButtonWidget::Deinit()
    {
        StringFree(&radioButtonGroupName);
        ToggleButtonWidget::Deinit();
    }

    const char* RadioButtonWidget::TypeNameGet()
    {
        return "RadioButtonWidget";
    }

    // Returns false, so the toggle base does not flip the button on a click; OnClick below turns
    // it on instead.
    bool RadioButtonWidget::ToggleOnClickGet()
    {
        return false;
    }

    bool RadioButtonWidget::ToggleOnClickDefaultGet()
    {
        return false;
    }

    void RadioButtonWidget::OnClick()
    {
        // A button already on stays on, so a click never turns it off.
        if (!on && VisibleCheck() && EnabledCheck())
            OnSet(true);
        ToggleButtonWidget::OnClick();
    }

    void RadioButtonWidget::OnGamepadClick()
    {
        if (!on && VisibleCheck() && EnabledCheck())
            OnSet(true);
        ToggleButtonWidget::OnGamepadClick();
    }

    void RadioButtonWidget::OnSet(bool onNew)
    {
        ToggleButtonWidget::OnSet(onNew);
        if (!onNew)
            return;
        Widget* group = nullptr;
        // The walk stops at a parent pending destruction. An unnamed button also stops at a layer,
        // so it never finds a container beyond its layer. If no root is found, no other button is
        // changed.
        for (Widget* w = ParentGet(); w; w = w->ParentGet())
        {
            if (w->DestroyPendingGet())
                break;
            bool layer = dynamic_cast<LayerWidget*>(w) != nullptr;
            if (!radioButtonGroupName)
            {
                if (dynamic_cast<RadioButtonContainerWidget*>(w))
                {
                    group = w;
                    break;
                }
                if (layer)
                    break;
            }
            else if (layer)
            {
                group = w;
                break;
            }
        }
        if (group)
            RadioGroupOthersOff(group);
    }

    const char* RadioButtonWidget::RadioButtonGroupNameGet()
    {
        return radioButtonGroupName;
    }

    void RadioButtonWidget::RadioButtonGroupNameSet(const char* groupName)
    {
        StringFree(&radioButtonGroupName);
        // Keeps its own copy, freeing any earlier name first.
        radioButtonGroupName = StringDuplicate(groupName, HEAP_DEFAULT);
    }

    void RadioButtonWidget::RadioGroupOthersOff(Widget* widget)
    {
        if (!widget || widget->DestroyPendingGet())
            return;
        RadioButtonWidget* other = dynamic_cast<RadioButtonWidget*>(widget);
        if (other)
        {
            // The button that started the walk is skipped.
            if (other == this)
                return;
            const char* a = radioButtonGroupName;
            const char* b = other->RadioButtonGroupNameGet();
            // Two unnamed buttons match, and so do two buttons with equal names.
            bool same = (!a && !b) || (a && b && (strcmp(a, b) == 0));
            if (same && other->OnCheck())
                other->OnSet(false);
            // The search does not descend into a radio button's children.
            return;
        }
        int count = widget->ChildCountGet();
        for (int i = 0; i < count; i++)
            RadioGroupOthersOff(widget->ChildGet(i));
    }
}
