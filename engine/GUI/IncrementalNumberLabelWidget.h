#pragma once

#include "GUI/NumberLabelWidget.h"

// A number label that counts towards its target: the shown value closes the
// gap by a decay and by a steady rate, pulsing its text scale and playing
// the increment sound while it counts.
//
// Specification keys after the number label's: "IncrementRate" (units per
// second, 1), "ScaleRate" (1), "ScaleOffsetMax" (1.3),
// "DifferenceDecaySpeed" (0), "Pulse" (true), "IncrementSound".

namespace Ambrel
{
    class Sound;

    class IncrementalNumberLabelWidget : public NumberLabelWidget
    {
    public:
        IncrementalNumberLabelWidget();
        ~IncrementalNumberLabelWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Update(int t) override;
        const char* TypeNameGet() override;
        // Shows value at once (target and shown value both).
        void ValueSet(double valueNew) override;

        // A new target to count towards from the value shown now.
        void TargetValueSet(double target);
        double TargetValueGet() const { return targetValue; }
        double DisplayedValueGet() const { return displayedValue; }
        float PulseScaleGet() const { return pulseScale; }
        void PulseSet(bool on);

    protected:
        Sound* incrementSound;
        double targetValue;
        double displayedValue;
        float pulseScale;
        float pulseScaleBase;
        float scaleRate;
        float scaleOffsetMax;
        float incrementRate;
        float differenceDecaySpeed;
        bool pulse;
    };
}
