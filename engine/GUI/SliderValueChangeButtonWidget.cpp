/*
 * The increase or decrease button of a slider. Each press, and each hold repeat after the first,
 * moves the parent slider's value by its small step, signed by increase, through ValueSetNotify as
 * a user change. Update lights the button from the gamepad, counting only the direction the button
 * stands for.
 */
#include "GUI/SliderValueChangeButtonWidget.h"

#include "GUI/SliderWidget.h"

namespace Ambrel
{
    SliderValueChangeButtonWidget::SliderValueChangeButtonWidget() : increase(true)
    {
    }

    SliderValueChangeButtonWidget::~SliderValueChangeButtonWidget()
    {
    }

    SliderWidget* SliderValueChangeButtonWidget::SliderGet()
    {
        return dynamic_cast<SliderWidget*>(parent);
    }

    void SliderValueChangeButtonWidget::Update(int t)
    {
        PressButtonWidget::Update(t);
        SliderWidget* slider = SliderGet();
        if (!slider)
            return;
        // Only this button's own direction counts as held, so the other button does not light up
        // with it.
        int feedback = slider->GamepadFeedbackGet(increase, !increase);
        if (feedback == INTERACTION_DOWN_OVER)
            interactionState = INTERACTION_DOWN_OVER;
        else if ((feedback == INTERACTION_UP_OVER) && (interactionState == INTERACTION_UP_OUT))
            interactionState = INTERACTION_UP_OVER;
    }

    const char* SliderValueChangeButtonWidget::TypeNameGet()
    {
        return "SliderValueChangeButtonWidget";
    }

    void SliderValueChangeButtonWidget::Step()
    {
        SliderWidget* slider = SliderGet();
        // A hidden or disabled button, or one without a slider parent, changes nothing.
        if (!slider || !VisibleCheck() || !EnabledCheck())
            return;
        float step = slider->StepSmallGet();
        // Example: value 40 with small step 5 on a decrease button asks for 35.
        slider->ValueSetNotify(slider->ValueGet() + (increase ? step : -step), true);
    }

    void SliderValueChangeButtonWidget::OnMouseDown()
    {
        PressButtonWidget::OnMouseDown();
        Step();
    }

    void SliderValueChangeButtonWidget::OnHold(int count)
    {
        PressButtonWidget::OnHold(count);
        // The first firing comes in the press frame, which the press has
        // already stepped: the repeats start with the second.
        if (count > 1)
            Step();
    }
}
