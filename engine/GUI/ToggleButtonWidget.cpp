/*
 * Builds a two-state button on top of ButtonWidget: the on flag splits the state list into an off
 * half and an on half, and StateGet picks the half. Pointer and gamepad clicks both go through
 * ClickApply, which flips the flag, raises the script event only for pointer clicks and calls the
 * matching native callback. Each callback slot holds one function and its data pointer, and
 * clearing a slot needs the same function that was set.
 */
#include "GUI/ToggleButtonWidget.h"

#include "GUI/GUIManager.h"
#include "data/JSONValue.h"

#include <cstdio>

namespace Ambrel
{
    namespace
    {
        // Indexed by the STATE_ constants; the on half mirrors the off half five entries later.
        const char* const stateNames[ToggleButtonWidget::STATE_COUNT] = {
            "OffUpOutState", "OffUpOverState", "OffDownOutState", "OffDownOverState", "OffDisabledState",
            "OnUpOutState",  "OnUpOverState",  "OnDownOutState",  "OnDownOverState",  "OnDisabledState"};

        // One row of STATE_COUNT - 1 entries per state, listing its fallback states in order, with
        // -1 filling the rest. For example, off down out tries 3 (off down over), then 0 (off up
        // out).
        const int stateFallbacks[ToggleButtonWidget::STATE_COUNT * (ToggleButtonWidget::STATE_COUNT - 1)] = {
            -1, -1, -1, -1, -1, -1, -1, -1, -1,  // off up out
            0, -1, -1, -1, -1, -1, -1, -1, -1,   // off up over
            3, 0, -1, -1, -1, -1, -1, -1, -1,    // off down out
            1, 0, -1, -1, -1, -1, -1, -1, -1,    // off down over
            0, -1, -1, -1, -1, -1, -1, -1, -1,   // off disabled
            -1, -1, -1, -1, -1, -1, -1, -1, -1,  // on up out
            5, -1, -1, -1, -1, -1, -1, -1, -1,   // on up over
            8, 5, -1, -1, -1, -1, -1, -1, -1,    // on down out
            6, 5, -1, -1, -1, -1, -1, -1, -1,    // on down over
            5, -1, -1, -1, -1, -1, -1, -1, -1,   // on disabled
        };
    }

    ToggleButtonWidget::ToggleButtonWidget()
        : toggleOnClick(true), on(false), clickFunction(nullptr), clickData(nullptr), mouseOverFunction(nullptr),
          mouseOverData(nullptr), gamepadClickFunction(nullptr), gamepadClickData(nullptr)
    {
    }

    ToggleButtonWidget::~ToggleButtonWidget()
    {
    }

    bool ToggleButtonWidget::Init(const char* nameNew, Widget* parentNew)
    {
        // Every toggle field is then reset, so a widget that is initialized again starts off with
        // no callbacks.
        ButtonWidget::Init(nameNew, parentNew);
        toggleOnClick = ToggleOnClickDefaultGet();
        on = false;
        clickFunction = nullptr;
        clickData = nullptr;
        mouseOverFunction = nullptr;
        mouseOverData = nullptr;
        gamepadClickFunction = nullptr;
        gamepadClickData = nullptr;
        return true;
    }

    bool ToggleButtonWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        Init(nameNew, parentNew);
        // A missing or non-object specification leaves the defaults set by the plain Init.
        if (specification && specification->ObjectCheck())
        {
            // The readers run from base to derived, so the toggle keys are applied last.
            SpecificationRead(specification);
            LabelSpecificationRead(specification);
            ButtonSpecificationRead(specification);
            ToggleSpecificationRead(specification);
        }
        return true;
    }

    void ToggleButtonWidget::ToggleSpecificationRead(JSONValue* spec)
    {
        // The state is always set here: a specification without a boolean "On" turns the button
        // off.
        bool onNew = false;
        if (KeyTypeCheck(spec, "ToggleOnClick", JSONValue::TYPE_BOOLEAN))
            spec->BooleanGet(&toggleOnClick, "ToggleOnClick", ToggleOnClickDefaultGet());
        if (KeyTypeCheck(spec, "On", JSONValue::TYPE_BOOLEAN))
            spec->BooleanGet(&onNew, "On", false);
        OnSet(onNew);
    }

    const char* ToggleButtonWidget::TypeNameGet()
    {
        return "ToggleButtonWidget";
    }

    // Virtual, so ClickApply and ToggleSpecificationRead both reach any override.
    void ToggleButtonWidget::OnSet(bool onNew)
    {
        on = onNew;
    }

    bool ToggleButtonWidget::ToggleOnClickGet()
    {
        return toggleOnClick;
    }

    void ToggleButtonWidget::ToggleOnClickSet(bool onNew)
    {
        toggleOnClick = onNew;
    }

    bool ToggleButtonWidget::ToggleOnClickDefaultGet()
    {
        return true;
    }

    void ToggleButtonWidget::ClickApply(bool scriptEvent, ClickFunction function, void* data)
    {
        // Hidden or disabled buttons ignore the click entirely: no flip, no event and no callback.
        if (!VisibleCheck() || !EnabledCheck())
            return;
        // With toggleOnClick false the state stays as it is, but the event and the callback still
        // report it.
        if (ToggleOnClickGet())
            OnSet(!on);
        // The Lua handler gets the state after the flip, as true or false.
        if (scriptEvent && theGUIManager.ScriptingEnabledCheck())
            EventScriptCall("OnClick", "%s", on ? "true" : "false");
        if (function)
            function(this, on, data);
    }

    void ToggleButtonWidget::OnClick()
    {
        Widget::OnClick();
        // The base handling runs first, then the toggle with the pointer's callback slot.
        ClickApply(true, clickFunction, clickData);
    }

    void ToggleButtonWidget::OnGamepadClick()
    {
        Widget::OnGamepadClick();
        // Gamepad clicks raise no script event and use their own callback slot.
        ClickApply(false, gamepadClickFunction, gamepadClickData);
    }

    void ToggleButtonWidget::OnMouseOver()
    {
        Widget::OnMouseOver();
        // Uses the same visibility and enabled gate as clicks.
        if (VisibleCheck() && EnabledCheck() && mouseOverFunction)
            mouseOverFunction(this, mouseOverData);
    }

    bool ToggleButtonWidget::ScriptEventsCheck()
    {
        return true;
    }

    bool ToggleButtonWidget::ValueTextGet(char* buffer, int bufferSize)
    {
        // snprintf cuts the text to fit, so a bufferSize of 3 turns "off" into "of"; the method
        // still returns true.
        snprintf(buffer, (size_t)bufferSize, "%s", on ? "on" : "off");
        return true;
    }

    bool ToggleButtonWidget::MouseOverSoundEnabledDefaultGet()
    {
        return true;
    }

    bool ToggleButtonWidget::PressSoundEnabledDefaultGet()
    {
        return true;
    }

    bool ToggleButtonWidget::InvalidPressSoundEnabledDefaultGet()
    {
        return true;
    }

    bool ToggleButtonWidget::ClickSoundEnabledDefaultGet()
    {
        return true;
    }

    int ToggleButtonWidget::StateCountGet()
    {
        return STATE_COUNT;
    }

    const char* const* ToggleButtonWidget::StateNamesGet()
    {
        return stateNames;
    }

    const int* ToggleButtonWidget::StateFallbacksGet()
    {
        return stateFallbacks;
    }

    int ToggleButtonWidget::StateGet()
    {
        // -1 means no state is forced.
        if (stateForced != -1)
            return stateForced;
        // Disabled takes precedence over the interaction state.
        if (!EnabledCheck())
            return on ? STATE_ON_DISABLED : STATE_OFF_DISABLED;
        // Adding STATE_ON_UP_OUT moves the interaction state into the on half; for example, an
        // interactionState of 3 gives STATE_ON_DOWN_OVER (8) when on.
        return interactionState + (on ? STATE_ON_UP_OUT : 0);
    }

    void ToggleButtonWidget::ClickFunctionSet(ClickFunction function, void* data)
    {
        // Replaces any earlier callback, since each slot holds one.
        clickFunction = function;
        clickData = data;
    }

    void ToggleButtonWidget::ClickFunctionClear(ClickFunction function)
    {
        // Clears only when the same function is registered, so clearing a different function
        // leaves the current one in place.
        if (clickFunction == function)
        {
            clickFunction = nullptr;
            clickData = nullptr;
        }
    }

    void ToggleButtonWidget::MouseOverFunctionSet(Function function, void* data)
    {
        mouseOverFunction = function;
        mouseOverData = data;
    }

    void ToggleButtonWidget::MouseOverFunctionClear(Function function)
    {
        // Same rule as ClickFunctionClear, for the mouse-over slot.
        if (mouseOverFunction == function)
        {
            mouseOverFunction = nullptr;
            mouseOverData = nullptr;
        }
    }

    void ToggleButtonWidget::GamepadClickFunctionSet(ClickFunction function, void* data)
    {
        gamepadClickFunction = function;
        gamepadClickData = data;
    }

    void ToggleButtonWidget::GamepadClickFunctionClear(ClickFunction function)
    {
        // Same rule as ClickFunctionClear, for the gamepad slot.
        if (gamepadClickFunction == function)
        {
            gamepadClickFunction = nullptr;
            gamepadClickData = nullptr;
        }
    }
}
