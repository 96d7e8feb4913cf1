/*
 * Animates a number label from the value it shows towards a target. Each Update closes part of the
 * gap by exponential decay plus a steady step, then hands the result to the base number label.
 * While it counts, it swings the text scale between its base and the base plus the offset, and it
 * plays the increment sound. ValueSet jumps at once and TargetValueSet only moves the target. Both
 * Inits capture the base text scale so that the pulse can return to it.
 */
#include "GUI/IncrementalNumberLabelWidget.h"

#include "core/DebugOutput.h"
#include "data/FileManager.h"
#include "data/JSONValue.h"
#include "sound/Sound.h"
#include "sound/SoundManagerOpenAL.h"

#include <cmath>

namespace Ambrel
{
    IncrementalNumberLabelWidget::IncrementalNumberLabelWidget()
        : incrementSound(nullptr), targetValue(0.0), displayedValue(0.0), pulseScale(1.0f), pulseScaleBase(1.0f),
          scaleRate(1.0f), scaleOffsetMax(1.3f), incrementRate(1.0f), differenceDecaySpeed(0.0f), pulse(true)
    {
    }

    IncrementalNumberLabelWidget::~IncrementalNumberLabelWidget()
    {
    }

    bool IncrementalNumberLabelWidget::Init(const char* nameNew, Widget* parentNew)
    {
        NumberLabelWidget::Init(nameNew, parentNew);
        incrementSound = nullptr;
        targetValue = displayedValue = 0.0;
        scaleRate = 1.0f;
        scaleOffsetMax = 1.3f;
        incrementRate = 1.0f;
        differenceDecaySpeed = 0.0f;
        pulse = true;
        // The pulse swings around the text scale the base Init left, so a spec that sets a larger
        // text scale pulses from that size.
        pulseScaleBase = pulseScale = TextScaleGet().x;
        return true;
    }

    bool IncrementalNumberLabelWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* spec)
    {
        // Qualified so that this class's two-argument Init runs and resets every field before the
        // specification keys override them.
        IncrementalNumberLabelWidget::Init(nameNew, parentNew);
        if (!spec || !spec->ObjectCheck())
            return true;
        SpecificationRead(spec);
        LabelSpecificationRead(spec);
        NumberSpecificationRead(spec);
        const int typeNumber = JSONValue::TYPE_NUMBER;
        if (KeyTypeCheck(spec, "IncrementRate", typeNumber))
            spec->NumberGet(&incrementRate, "IncrementRate", 1.0f);
        if (KeyTypeCheck(spec, "ScaleRate", typeNumber))
            spec->NumberGet(&scaleRate, "ScaleRate", 1.0f);
        if (KeyTypeCheck(spec, "ScaleOffsetMax", typeNumber))
            spec->NumberGet(&scaleOffsetMax, "ScaleOffsetMax", 1.3f);
        if (KeyTypeCheck(spec, "DifferenceDecaySpeed", typeNumber))
            spec->NumberGet(&differenceDecaySpeed, "DifferenceDecaySpeed", 0.0f);
        if (KeyTypeCheck(spec, "Pulse", JSONValue::TYPE_BOOLEAN))
            spec->BooleanGet(&pulse, "Pulse", true);
        // Called even when the key is absent; the result is kept as is and released in Deinit.
        incrementSound = SpecificationSoundLoad(spec, "IncrementSound");
        pulseScaleBase = pulseScale = TextScaleGet().x;
        return true;
    }

    void IncrementalNumberLabelWidget::Deinit()
    {
        if (incrementSound)
            theSoundManager.Unload(incrementSound);
        incrementSound = nullptr;
        NumberLabelWidget::Deinit();
    }

    const char* IncrementalNumberLabelWidget::TypeNameGet()
    {
        return "IncrementalNumberLabelWidget";
    }

    void IncrementalNumberLabelWidget::ValueSet(double valueNew)
    {
        targetValue = valueNew;
        // Both values move together, so the next Update sees no gap and neither counts nor pulses.
        displayedValue = valueNew;
        NumberLabelWidget::ValueSet(valueNew);
    }

    void IncrementalNumberLabelWidget::TargetValueSet(double target)
    {
        targetValue = target;
    }

    void IncrementalNumberLabelWidget::PulseSet(bool on)
    {
        pulse = on;
        pulseScale = pulseScaleBase;
    }

    void IncrementalNumberLabelWidget::Update(int t)
    {
        // No counting happens while a transition runs; the label's own Update still runs below
        // every frame.
        if (!TransitionActiveCheck() && (displayedValue != targetValue))
        {
            double s = (double)(t > 0 ? t : 0) / 1000.0;
            double gap = targetValue - displayedValue;
            // Decay part: with speed 0.5 over one second, a gap of 10 from 0 to 10 leaves 10 - 10
            // * 0.5 = 5. Speed 0 makes the factor 1, so only the steady step moves the value.
            displayedValue = targetValue - gap * std::pow(1.0 - (double)differenceDecaySpeed, s);
            double step = (double)incrementRate * s;
            bool rising = targetValue > displayedValue;
            // Steady part: incrementRate units per second, so the 5 above becomes 6 with the
            // default rate 1.
            displayedValue += rising ? step : -step;
            // Passing the target snaps to it and puts the text scale back to its base, so counting
            // ends exactly on the target.
            if (rising ? (displayedValue >= targetValue) : (displayedValue <= targetValue))
            {
                displayedValue = targetValue;
                pulseScale = pulseScaleBase;
            }
            else
            {
                pulseScale += (float)s * scaleRate;
                // With rate 1 and offset 1.3 from base 1, the scale grows for 1.3 s to 2.3, then
                // shrinks back to 1, then grows again.
                if (((scaleRate > 0.0f) && (pulseScale > pulseScaleBase + scaleOffsetMax)) ||
                    ((scaleRate < 0.0f) && (pulseScale < pulseScaleBase)))
                    scaleRate = -scaleRate;
                if (incrementSound)
                    incrementSound->Play(false, 0, 100);
            }
            NumberLabelWidget::ValueSet(displayedValue);
            if (pulse)
                TextScaleSet(Point2F(pulseScale, pulseScale));
        }
        LabelWidget::Update(t);
    }
}
