#pragma once

// A value kept between a minimum and a maximum and snapped to whole steps
// of stepMinimum counted from the minimum (a step of 0 does not snap).
// Sliders and progress bars take it as a second base:
//     FloatRange range;               // 0 to 100, step 1, value 0
//     range.StepMinimumSet(5.0f);
//     range.ValueSet(12.0f);          // 10
//     range.ValueSet(250.0f);         // 100
// MinimumSet and StepMinimumSet apply the new limits to the stored value;
// MaximumSet only stores, so set the maximum before the value.

namespace Ambrel
{
    class FloatRange
    {
    public:
        FloatRange();
        virtual ~FloatRange();

        // Stores x snapped to the step, then clamped to [minimum, maximum];
        // above a maximum that is off the grid it stores the highest whole
        // step below the maximum.
        virtual void ValueSet(float x);
        virtual float ValueGet();
        virtual float MaximumGet();
        virtual void MaximumSet(float maximumNew);
        virtual float MinimumGet();
        virtual void MinimumSet(float minimumNew);
        virtual float StepMinimumGet();
        // A step of 0 is stored but leaves the value alone.
        virtual void StepMinimumSet(float stepMinimumNew);
        // x on the nearest whole step from the minimum (x itself with step 0).
        virtual float ValueSnap(float x);
        // maximum - minimum.
        virtual float RangeGet();

        // Whether (value - origin) / step is a whole number (always with
        // step 0). Range owners use it to check their specification:
        // steps are checked from 0, positions from the minimum.
        static bool MultipleCheck(float value, float step, float origin);
        // The not-a-multiple warning, with or without a widget name.
        static void MultipleWarn(const char* typeName, const char* widgetName, const char* key, float value, float step,
                                 float origin);

    protected:
        float value;
        float maximum;
        float minimum;
        float stepMinimum;
    };
}
