/*
 * Checks the built-in sine table against values computed at run time, and the degree-based lookups
 * built on it. Each entry must equal the float parsed from the true sine printed to six decimals,
 * with no negative zero. SinDeg must map an angle to an index by truncating toward zero and
 * wrapping within the table. CosDeg must equal SinDeg shifted by 90 degrees, and even infinite or
 * NaN angles must give a value within [-1, 1].
 */
#include "core/MathTrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

using namespace Ambrel;

// Each entry is the float nearest to sin(2*pi*i/4096) written with 6 decimals.
TEST(MathTrig, TableHoldsSinesRoundedToSixDecimals)
{
    for (int i = 0; i < SIN_TABLE_SIZE; i++)
    {
        char text[32];
        // Printing and parsing back reproduces the six-decimal rounding, so the table can be
        // compared exactly.
        snprintf(text, sizeof(text), "%.6f", std::sin(2.0 * M_PI * i / SIN_TABLE_SIZE));
        float expected = strtof(text, nullptr);
        ASSERT_EQ(expected, SinTableGet(i)) << "entry " << i << " (" << text << ")";
        // ASSERT_EQ treats -0 and +0 as equal, so the sign of zero entries is checked separately.
        ASSERT_FALSE(std::signbit(SinTableGet(i)) && SinTableGet(i) == 0.0f) << "negative zero at " << i;
    }
    EXPECT_EQ(1.0f, SinTableGet(1024));
    EXPECT_EQ(0.0f, SinTableGet(2048));
    EXPECT_EQ(-1.0f, SinTableGet(3072));
}

TEST(MathTrig, SinDegAndCosDegIndexTheTable)
{
    struct Case
    {
        float degrees;
        int index;
    };
    // index = trunc(degrees * 11.377778) & 4095, truncating toward zero.
    const Case cases[] = {
        {0.0f, 0},        {90.0f, 1024},      {180.0f, 2048},  {270.0f, 3072},   {360.0f, 0},
        {450.0f, 1024},   {45.0f, 512},       {0.05f, 0},      {-0.05f, 0},      {-0.1f, 4095},
        {-90.0f, 3072},   {-360.0f, 0},       {720.5f, 5},     {3600090.0f, 1024},
    };
    // 11.377778 is 4096/360 entries per degree. For example, 720.5 gives about 8197.69, which
    // truncates to 8197, and 8197 & 4095 = 5. Likewise -0.1 gives -1.14, which truncates to -1,
    // and -1 & 4095 = 4095, while -0.05 truncates to 0.
    for (const Case& c : cases)
    {
        EXPECT_EQ(SinTableGet(c.index), SinDeg(c.degrees)) << c.degrees;
        EXPECT_EQ(SinDeg(c.degrees + 90.0f), CosDeg(c.degrees)) << c.degrees;
    }
    EXPECT_EQ(1.0f, CosDeg(0.0f));
    EXPECT_EQ(-1.0f, CosDeg(180.0f));
}

// Angles far outside the int range or not numbers still give a table value.
TEST(MathTrig, HugeAnglesStayInTheTable)
{
    const float angles[] = {1e12f, -1e12f, 3e38f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (float degrees : angles)
    {
        float value = SinDeg(degrees);
        EXPECT_GE(value, -1.0f);
        EXPECT_LE(value, 1.0f);
    }
    // NaN must give exactly 0, not just some value in range.
    EXPECT_EQ(0.0f, SinDeg(std::numeric_limits<float>::quiet_NaN()));
}
