#pragma once

#include "GUI/ButtonWidget.h"

// The plain push button: states "UpOutState", "UpOverState",
// "DownOutState", "DownOverState", "DisabledState"; script events "OnPress"
// and "OnClick"; native callbacks for press, click, hold, mouse-over and the
// gamepad press and click, each a function with a data pointer:
//     static void PlayPressed(PressButtonWidget* button, void* data) { ... }
//     button->PressFunctionSet(PlayPressed, this);
// Setting replaces the stored pair; clearing empties it only when the given
// function is the one stored. It makes its sounds unless the specification
// turns them off.

namespace Ambrel
{
    class PressButtonWidget : public ButtonWidget
    {
    public:
        typedef void (*Function)(PressButtonWidget* button, void* data);
        typedef void (*HoldFunction)(PressButtonWidget* button, int count, void* data);

        enum
        {
            STATE_UP_OUT = 0,
            STATE_UP_OVER = 1,
            STATE_DOWN_OUT = 2,
            STATE_DOWN_OVER = 3,
            STATE_DISABLED = 4,
            STATE_COUNT = 5
        };

        PressButtonWidget();
        ~PressButtonWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        const char* TypeNameGet() override;
        void OnMouseDown() override;
        void OnClick() override;
        void OnMouseOver() override;
        void OnHold(int count) override;
        void OnGamepadPress() override;
        void OnGamepadClick() override;
        bool ScriptEventsCheck() override;
        bool MouseOverSoundEnabledDefaultGet() override;
        bool PressSoundEnabledDefaultGet() override;
        bool InvalidPressSoundEnabledDefaultGet() override;
        bool ClickSoundEnabledDefaultGet() override;
        int StateCountGet() override;
        const char* const* StateNamesGet() override;
        const int* StateFallbacksGet() override;
        int StateGet() override;

        void PressFunctionSet(Function function, void* data);
        void PressFunctionClear(Function function);
        void ClickFunctionSet(Function function, void* data);
        void ClickFunctionClear(Function function);
        void HoldFunctionSet(HoldFunction function, void* data);
        void HoldFunctionClear(HoldFunction function);
        void MouseOverFunctionSet(Function function, void* data);
        void MouseOverFunctionClear(Function function);
        void GamepadPressFunctionSet(Function function, void* data);
        void GamepadPressFunctionClear(Function function);
        void GamepadClickFunctionSet(Function function, void* data);
        void GamepadClickFunctionClear(Function function);

    protected:
        struct Callback
        {
            Function function;
            void* data;
        };

        Callback press;
        Callback click;
        HoldFunction holdFunction;
        void* holdData;
        Callback mouseOver;
        Callback gamepadPress;
        Callback gamepadClick;
    };
}
