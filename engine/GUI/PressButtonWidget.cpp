/*
 * A push button built on ButtonWidget. Each input handler first runs the matching Widget handler,
 * then acts only while the button is visible and enabled. Press and click fire a script event,
 * then the stored native callback. Every other handler fires only its callback. Each event keeps
 * its own function and data pair: a Set replaces the pair, and a Clear empties it only for the
 * matching function. The state name and fallback tables, together with StateGet, tell the base
 * class which state to show.
 */
#include "GUI/PressButtonWidget.h"

#include "data/JSONValue.h"

namespace Ambrel
{
    namespace
    {
        // Index equals the state enum value, from STATE_UP_OUT (0) to STATE_DISABLED (4).
        const char* const stateNames[PressButtonWidget::STATE_COUNT] = {"UpOutState", "UpOverState", "DownOutState",
                                                                         "DownOverState", "DisabledState"};

        // Where a state without a sprite looks next.
        const int stateFallbacks[PressButtonWidget::STATE_COUNT * (PressButtonWidget::STATE_COUNT - 1)] = {
            -1, -1, -1, -1,  // up out
            0, -1, -1, -1,   // up over
            3, 0, -1, -1,    // down out
            1, 0, -1, -1,    // down over
            0, -1, -1, -1,   // disabled
        };
    }

    PressButtonWidget::PressButtonWidget()
        : press{nullptr, nullptr}, click{nullptr, nullptr}, holdFunction(nullptr), holdData(nullptr),
          mouseOver{nullptr, nullptr}, gamepadPress{nullptr, nullptr}, gamepadClick{nullptr, nullptr}
    {
    }

    PressButtonWidget::~PressButtonWidget()
    {
    }

    bool PressButtonWidget::Init(const char* nameNew, Widget* parentNew)
    {
        ButtonWidget::Init(nameNew, parentNew);
        // Re-running Init drops any callbacks left from an earlier use.
        press = click = mouseOver = gamepadPress = gamepadClick = Callback{nullptr, nullptr};
        holdFunction = nullptr;
        holdData = nullptr;
        return true;
    }

    bool PressButtonWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        // The qualified call runs this class's two-argument Init even when a subclass overrides
        // it.
        PressButtonWidget::Init(nameNew, parentNew);
        // A missing or non-object specification leaves the defaults and still succeeds.
        if (specification && specification->ObjectCheck())
        {
            SpecificationRead(specification);
            LabelSpecificationRead(specification);
            ButtonSpecificationRead(specification);
        }
        return true;
    }

    const char* PressButtonWidget::TypeNameGet()
    {
        return "PressButtonWidget";
    }

    void PressButtonWidget::OnMouseDown()
    {
        // The base handler runs even for a hidden or disabled button; only this class's own
        // reactions are gated.
        Widget::OnMouseDown();
        if (!VisibleCheck() || !EnabledCheck())
            return;
        // The script event fires before the native callback.
        EventScriptCall("OnPress", "");
        if (press.function)
            press.function(this, press.data);
    }

    void PressButtonWidget::OnClick()
    {
        Widget::OnClick();
        if (!VisibleCheck() || !EnabledCheck())
            return;
        EventScriptCall("OnClick", "");
        if (click.function)
            click.function(this, click.data);
    }

    void PressButtonWidget::OnMouseOver()
    {
        Widget::OnMouseOver();
        if (VisibleCheck() && EnabledCheck() && mouseOver.function)
            mouseOver.function(this, mouseOver.data);
    }

    // Unlike the other handlers, no base handler runs here, and count is passed through unchanged.
    void PressButtonWidget::OnHold(int count)
    {
        if (VisibleCheck() && EnabledCheck() && holdFunction)
            holdFunction(this, count, holdData);
    }

    void PressButtonWidget::OnGamepadPress()
    {
        Widget::OnGamepadPress();
        if (VisibleCheck() && EnabledCheck() && gamepadPress.function)
            gamepadPress.function(this, gamepadPress.data);
    }

    void PressButtonWidget::OnGamepadClick()
    {
        Widget::OnGamepadClick();
        if (VisibleCheck() && EnabledCheck() && gamepadClick.function)
            gamepadClick.function(this, gamepadClick.data);
    }

    bool PressButtonWidget::ScriptEventsCheck()
    {
        return true;
    }

    bool PressButtonWidget::MouseOverSoundEnabledDefaultGet()
    {
        return true;
    }

    bool PressButtonWidget::PressSoundEnabledDefaultGet()
    {
        return true;
    }

    bool PressButtonWidget::InvalidPressSoundEnabledDefaultGet()
    {
        return true;
    }

    bool PressButtonWidget::ClickSoundEnabledDefaultGet()
    {
        return true;
    }

    int PressButtonWidget::StateCountGet()
    {
        return STATE_COUNT;
    }

    const char* const* PressButtonWidget::StateNamesGet()
    {
        return stateNames;
    }

    // Five rows of four state indices, one row per state and tried in order, padded with -1. For
    // example, down over (3) tries up over (1), then up out (0).
    const int* PressButtonWidget::StateFallbacksGet()
    {
        return stateFallbacks;
    }

    // A forced state wins over the disabled state, and disabled wins over the interaction state.
    // With stateForced at -1 and the button disabled, the result is 4.
    int PressButtonWidget::StateGet()
    {
        if (stateForced != -1)
            return stateForced;
        if (!EnabledCheck())
            return STATE_DISABLED;
        return interactionState;
    }

    void PressButtonWidget::PressFunctionSet(Function function, void* data)
    {
        press = Callback{function, data};
    }

    // If the given function is not the stored one, nothing changes, so one owner cannot clear
    // another owner's callback.
    void PressButtonWidget::PressFunctionClear(Function function)
    {
        if (press.function == function)
            press = Callback{nullptr, nullptr};
    }

    void PressButtonWidget::ClickFunctionSet(Function function, void* data)
    {
        click = Callback{function, data};
    }

    void PressButtonWidget::ClickFunctionClear(Function function)
    {
        if (click.function == function)
            click = Callback{nullptr, nullptr};
    }

    // The hold callback takes an extra count and so is kept as two separate fields instead of a
    // Callback.
    void PressButtonWidget::HoldFunctionSet(HoldFunction function, void* data)
    {
        holdFunction = function;
        holdData = data;
    }

    void PressButtonWidget::HoldFunctionClear(HoldFunction function)
    {
        if (holdFunction == function)
        {
            holdFunction = nullptr;
            holdData = nullptr;
        }
    }

    void PressButtonWidget::MouseOverFunctionSet(Function function, void* data)
    {
        mouseOver = Callback{function, data};
    }

    void PressButtonWidget::MouseOverFunctionClear(Function function)
    {
        if (mouseOver.function == function)
            mouseOver = Callback{nullptr, nullptr};
    }

    void PressButtonWidget::GamepadPressFunctionSet(Function function, void* data)
    {
        gamepadPress = Callback{function, data};
    }

    void PressButtonWidget::GamepadPressFunctionClear(Function function)
    {
        if (gamepadPress.function == function)
            gamepadPress = Callback{nullptr, nullptr};
    }

    void PressButtonWidget::GamepadClickFunctionSet(Function function, void* data)
    {
        gamepadClick = Callback{function, data};
    }

    void PressButtonWidget::GamepadClickFunctionClear(Function function)
    {
        if (gamepadClick.function == function)
            gamepadClick = Callback{nullptr, nullptr};
    }
}
