// The range value type: snapping to steps from the minimum, clamping, which
// setters re-apply the limits, and the whole-step check used by the
// widgets that read ranges from their specification.

#include <gtest/gtest.h>

#include "GUI/FloatRange.h"
#include "support/OutputCapture.h"

using namespace Ambrel;

TEST(FloatRangeTest, ValuesSnapToStepsFromTheMinimumAndClamp)
{
    struct Case
    {
        float minimum;
        float maximum;
        float step;
        float in;
        float stored;
    };
    const Case cases[] = {
        {0, 100, 5, 12, 10},   {0, 100, 5, 13, 15},     {0, 100, 5, 250, 100}, {0, 100, 5, -7, 0},
        {0, 100, 5, 12.5f, 15}, // halves round up
        {3, 100, 5, 10, 8},    {3, 100, 5, 11, 13},     // steps count from the minimum
        {0, 99, 5, 98, 95},    {0, 99, 5, 99, 95},      // the snapped value clamps below a maximum off the grid
        {0, 100, 0, 12.25f, 12.25f},                    // step 0: no snapping
        {-50, 50, 10, -26, -30}, {0, 1, 0.25f, 0.4f, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " step " << c.step << " in " << c.in);
        FloatRange range;
        range.MaximumSet(c.maximum);
        range.MinimumSet(c.minimum);
        range.StepMinimumSet(c.step);
        range.ValueSet(c.in);
        EXPECT_FLOAT_EQ(c.stored, range.ValueGet());
        EXPECT_FLOAT_EQ(c.maximum - c.minimum, range.RangeGet());
    }
}

TEST(FloatRangeTest, MinimumAndNonZeroStepReapplyTheValueMaximumOnlyStores)
{
    FloatRange range;
    EXPECT_FLOAT_EQ(0, range.MinimumGet());
    EXPECT_FLOAT_EQ(100, range.MaximumGet());
    EXPECT_FLOAT_EQ(1, range.StepMinimumGet());
    range.StepMinimumSet(0);
    range.ValueSet(42.7f);
    range.MaximumSet(20);
    EXPECT_FLOAT_EQ(42.7f, range.ValueGet());  // only stored
    range.StepMinimumSet(0);
    EXPECT_FLOAT_EQ(42.7f, range.ValueGet());  // a zero step leaves the value
    range.StepMinimumSet(10);
    EXPECT_FLOAT_EQ(20, range.ValueGet());     // 40 after snapping, clamped to 20
    range.MinimumSet(30);
    EXPECT_FLOAT_EQ(20, range.ValueGet());     // minimum above maximum: the maximum wins the clamp
    range.MaximumSet(100);
    range.MinimumSet(35);
    EXPECT_FLOAT_EQ(35, range.ValueGet());
}

TEST(FloatRangeTest, WholeStepCheckAndItsMessage)
{
    EXPECT_TRUE(FloatRange::MultipleCheck(100, 5, 0));
    EXPECT_FALSE(FloatRange::MultipleCheck(99, 5, 0));
    EXPECT_TRUE(FloatRange::MultipleCheck(13, 5, 3));
    EXPECT_TRUE(FloatRange::MultipleCheck(0.3f, 0.1f, 0));  // decimal steps are not exact in binary
    EXPECT_FALSE(FloatRange::MultipleCheck(0.35f, 0.1f, 0));
    EXPECT_TRUE(FloatRange::MultipleCheck(7, 0, 0));
    EXPECT_TRUE(FloatRange::MultipleCheck(-20, -5, 0));

    OutputCapture capture;
    FloatRange::MultipleWarn("SliderWidget", "Volume", "Maximum", 99, 5, 0);
    FloatRange::MultipleWarn("SliderWidget", nullptr, "Value", 3, 2, 0);
    EXPECT_TRUE(capture.WarningContains(
        "SliderWidget Volume -- Maximum 99.000000 is not a multiple of the minimum step 5.000000 from the minimum 0.000000\n"));
    EXPECT_TRUE(capture.WarningContains(
        "SliderWidget -- Value 3.000000 is not a multiple of the minimum step 2.000000 from the minimum 0.000000\n"));
}
