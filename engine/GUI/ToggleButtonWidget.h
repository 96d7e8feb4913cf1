#pragma once

#include "GUI/ButtonWidget.h"

// A button with an on/off state: the off states "OffUpOutState",
// "OffUpOverState", "OffDownOutState", "OffDownOverState",
// "OffDisabledState" and the same five with "On". A click turns it over
// (unless "ToggleOnClick" is false), sends the script event "OnClick" with
// the new state as a Lua boolean and calls the native click callback with it.
// Specification keys after the button's: "On" (false), "ToggleOnClick".

namespace Ambrel
{
    class ToggleButtonWidget : public ButtonWidget
    {
    public:
        typedef void (*ClickFunction)(ToggleButtonWidget* button, bool on, void* data);
        typedef void (*Function)(ToggleButtonWidget* button, void* data);

        enum
        {
            STATE_OFF_UP_OUT = 0,
            STATE_OFF_UP_OVER = 1,
            STATE_OFF_DOWN_OUT = 2,
            STATE_OFF_DOWN_OVER = 3,
            STATE_OFF_DISABLED = 4,
            STATE_ON_UP_OUT = 5,
            STATE_ON_UP_OVER = 6,
            STATE_ON_DOWN_OUT = 7,
            STATE_ON_DOWN_OVER = 8,
            STATE_ON_DISABLED = 9,
            STATE_COUNT = 10
        };

        ToggleButtonWidget();
        ~ToggleButtonWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        const char* TypeNameGet() override;
        void OnClick() override;
        void OnGamepadClick() override;
        void OnMouseOver() override;
        bool ScriptEventsCheck() override;
        // "on" or "off".
        bool ValueTextGet(char* buffer, int bufferSize) override;
        bool MouseOverSoundEnabledDefaultGet() override;
        bool PressSoundEnabledDefaultGet() override;
        bool InvalidPressSoundEnabledDefaultGet() override;
        bool ClickSoundEnabledDefaultGet() override;
        int StateCountGet() override;
        const char* const* StateNamesGet() override;
        const int* StateFallbacksGet() override;
        int StateGet() override;

        // Stores the state (no event, no callback).
        virtual void OnSet(bool onNew);
        virtual bool ToggleOnClickGet();
        virtual void ToggleOnClickSet(bool on);
        virtual bool ToggleOnClickDefaultGet();

        bool OnCheck() const { return on; }

        void ClickFunctionSet(ClickFunction function, void* data);
        void ClickFunctionClear(ClickFunction function);
        void MouseOverFunctionSet(Function function, void* data);
        void MouseOverFunctionClear(Function function);
        void GamepadClickFunctionSet(ClickFunction function, void* data);
        void GamepadClickFunctionClear(ClickFunction function);

    protected:
        void ToggleSpecificationRead(JSONValue* specification);
        // The click behaviour shared by the pointer and the gamepad.
        void ClickApply(bool scriptEvent, ClickFunction function, void* data);

        bool toggleOnClick;
        bool on;
        ClickFunction clickFunction;
        void* clickData;
        Function mouseOverFunction;
        void* mouseOverData;
        ClickFunction gamepadClickFunction;
        void* gamepadClickData;
    };
}
