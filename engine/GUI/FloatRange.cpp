/*
 * Keeps a float between a minimum and a maximum, snapped to whole steps counted from the minimum.
 * ValueSet snaps through ValueSnap. When the snapped value passes a maximum that is off the step
 * grid, it is pulled back onto the grid before the clamp. MinimumSet and StepMinimumSet run
 * ValueSet again on the stored value, so it follows the new limits. MultipleCheck and MultipleWarn
 * are static helpers that range owners use to check and report specification numbers.
 */
#include "GUI/FloatRange.h"

#include "core/DebugOutput.h"

#include <cmath>

namespace Ambrel
{
    FloatRange::FloatRange() : value(0.0f), maximum(100.0f), minimum(0.0f), stepMinimum(1.0f)
    {
    }

    FloatRange::~FloatRange()
    {
    }

    void FloatRange::ValueSet(float x)
    {
        // Snapping happens before clamping, so a value near the maximum can round past it and then
        // be clamped back: with step 5 and maximum 100, 99 snaps to 100 and stays.
        float snapped = ValueSnap(x);
        // A maximum off the step grid keeps values on the grid: the highest
        // whole step below it (a maximum of 99 with step 5 gives 95).
        if ((snapped > maximum) && (stepMinimum != 0.0f) && !MultipleCheck(maximum, stepMinimum, minimum))
        {
            // The absolute value makes a negative step count up from the minimum too, so the grid
            // value found stays at or below the maximum.
            float step = std::fabs(stepMinimum);
            snapped = std::floor((maximum - minimum) / step) * step + minimum;
        }
        // With a minimum above the maximum, the minimum check runs first and the maximum check
        // then wins.
        if (snapped < minimum)
            snapped = minimum;
        if (snapped > maximum)
            snapped = maximum;
        value = snapped;
    }

    float FloatRange::ValueGet()
    {
        return value;
    }

    float FloatRange::MaximumGet()
    {
        return maximum;
    }

    void FloatRange::MaximumSet(float maximumNew)
    {
        maximum = maximumNew;
    }

    float FloatRange::MinimumGet()
    {
        return minimum;
    }

    void FloatRange::MinimumSet(float minimumNew)
    {
        minimum = minimumNew;
        // The stored value is snapped again from the new origin: value 10 with step 5 and a new
        // minimum of 3 gives floor(1.4 + 0.5) = 1 step, so 8.
        ValueSet(ValueGet());
    }

    float FloatRange::StepMinimumGet()
    {
        return stepMinimum;
    }

    void FloatRange::StepMinimumSet(float stepMinimumNew)
    {
        stepMinimum = stepMinimumNew;
        // A step of 0 skips the re-apply, so the value keeps whatever it was.
        if (stepMinimum != 0.0f)
            ValueSet(ValueGet());
    }

    float FloatRange::ValueSnap(float x)
    {
        if (stepMinimum == 0.0f)
            return x;
        // Rounds half up in step units: with minimum 0 and step 5, 12 gives floor(2.4 + 0.5) = 2,
        // so 10, and 12.5 gives floor(3.0) = 3, so 15.
        return std::floor((x - minimum) / stepMinimum + 0.5f) * stepMinimum + minimum;
    }

    float FloatRange::RangeGet()
    {
        return maximum - minimum;
    }

    bool FloatRange::MultipleCheck(float x, float step, float origin)
    {
        if (step == 0.0f)
            return true;
        // The division is done in double so the whole-number test below does not suffer float
        // rounding.
        double quotient = ((double)x - (double)origin) / (double)step;
        // Decimal steps such as 0.1 are not exact in binary: a quotient
        // within a millionth of a whole number counts as whole.
        return std::fabs(quotient - std::floor(quotient + 0.5)) <= 1e-6 * (1.0 + std::fabs(quotient));
    }

    void FloatRange::MultipleWarn(const char* typeName, const char* widgetName, const char* key, float x, float step,
                                  float origin)
    {
        if (widgetName)
            WarningPrintf("%s %s -- %s %f is not a multiple of the minimum step %f from the minimum %f\n", typeName,
                          widgetName, key, (double)x, (double)step, (double)origin);
        else
            WarningPrintf("%s -- %s %f is not a multiple of the minimum step %f from the minimum %f\n", typeName, key,
                          (double)x, (double)step, (double)origin);
    }
}
