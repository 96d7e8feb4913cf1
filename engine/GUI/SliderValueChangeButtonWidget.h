#pragma once

#include "GUI/PressButtonWidget.h"

// The increase or decrease button of a slider: a press button that moves
// the slider's value by its small step on the press and on every hold
// repeat after that.

namespace Ambrel
{
    class SliderWidget;

    class SliderValueChangeButtonWidget : public PressButtonWidget
    {
    public:
        SliderValueChangeButtonWidget();
        ~SliderValueChangeButtonWidget() override;

        void Update(int t) override;
        const char* TypeNameGet() override;
        void OnMouseDown() override;
        void OnHold(int count) override;

        bool IncreaseGet() const { return increase; }
        void IncreaseSet(bool on) { increase = on; }
        // The slider it belongs to (null when the parent is something else).
        SliderWidget* SliderGet();

    protected:
        void Step();

        bool increase;
    };
}
