/*
 * Checks the easing curves that the progression manager serves by name. Each maps a time t to a
 * value: exactly 0 at or below 0 and for NaN, exactly 1 at or above 1, and fixed values in
 * between. The manager hands out one shared instance per built-in name. It falls back to the
 * linear curve with a warning for unknown names or when uninitialised. Register accepts new names
 * but refuses duplicates with a failed assertion. Output capture and a silent assertion handler
 * let those warnings and failures be checked.
 */
#include "core/Assert.h"
#include "core/MathTrig.h"
#include "core/Progression.h"
#include "core/ProgressionBounceStop.h"
#include "core/ProgressionElasticStop.h"
#include "core/ProgressionLinear.h"
#include "core/ProgressionManager.h"
#include "core/ProgressionSmooth.h"
#include "core/ProgressionSmoothStart.h"
#include "core/ProgressionSmoothStop.h"

#include "OutputCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <typeinfo>

using namespace Ambrel;

namespace
{
    // The built-in names; the clamping test walks every one.
    const char* const CURVE_NAMES[] = {"Linear", "Smooth", "SmoothStart", "SmoothStop", "ElasticStop", "BounceStop"};

    void AssertionIgnore(const char*, const char*, int) {}

    class ProgressionManagerTest : public ::testing::Test
    {
    protected:
        // A fresh Init and Deinit per test keeps names registered in one test out of the others.
        void SetUp() override { manager.Init(); }
        void TearDown() override { manager.Deinit(); }
        ProgressionManager manager;
    };
}

TEST_F(ProgressionManagerTest, EveryCurveStartsAtZeroAndEndsAtOne)
{
    // Includes negative zero and both infinities. NaN is checked on its own and must give 0.
    const float belowZero[] = {0.0f, -0.0f, -0.001f, -1.0f, -1e30f, -std::numeric_limits<float>::infinity()};
    const float aboveOne[] = {1.0f, 1.001f, 2.0f, 1e30f, std::numeric_limits<float>::infinity()};
    for (const char* name : CURVE_NAMES)
    {
        Progression* curve = manager.Get(name);
        for (float t : belowZero)
        {
            EXPECT_EQ(0.0f, curve->ValueGet(t)) << name << " at " << t;
        }
        for (float t : aboveOne)
        {
            EXPECT_EQ(1.0f, curve->ValueGet(t)) << name << " at " << t;
        }
        EXPECT_EQ(0.0f, curve->ValueGet(std::numeric_limits<float>::quiet_NaN())) << name;
    }
}

TEST_F(ProgressionManagerTest, CurvesInTheMiddle)
{
    EXPECT_EQ(0.25f, manager.Get("Linear")->ValueGet(0.25f));
    // The exact equalities tie each curve at t = 0.5 to a CosDeg lookup. SmoothStart gives cos 225
    // + 1, about 1 - 0.7071; SmoothStop gives cos 315, about 0.7071; Smooth gives cos 270 * 0.5 +
    // 0.5, which is 0.5.
    EXPECT_EQ(CosDeg(225.0f) + 1.0f, manager.Get("SmoothStart")->ValueGet(0.5f));
    EXPECT_NEAR(0.2929f, manager.Get("SmoothStart")->ValueGet(0.5f), 1e-4f);
    EXPECT_EQ(CosDeg(315.0f), manager.Get("SmoothStop")->ValueGet(0.5f));
    EXPECT_NEAR(0.7071f, manager.Get("SmoothStop")->ValueGet(0.5f), 1e-4f);
    EXPECT_EQ(CosDeg(270.0f) * 0.5f + 0.5f, manager.Get("Smooth")->ValueGet(0.5f));
    EXPECT_NEAR(0.5f, manager.Get("Smooth")->ValueGet(0.5f), 1e-3f);

    // ElasticStop overshoots above 1 on its way.
    Progression* elastic = manager.Get("ElasticStop");
    float highest = 0.0f;
    for (int i = 0; i <= 100; i++)
    {
        // Sampling 101 points is enough to catch the overshoot past 1.05.
        highest = std::fmax(highest, elastic->ValueGet(i / 100.0f));
    }
    EXPECT_GT(highest, 1.05f);
    // s is t^2 and c is t^3, so this is 33t^5 - 106t^4 + 126t^3 - 67t^2 + 15t, whose coefficients
    // sum to 1 at t = 1. The exact comparison requires the curve to evaluate in this same
    // operation order.
    float t = 0.3f, s = t * t, c = s * t;
    EXPECT_EQ(((((33.0f * c * s) + (-106.0f * s * s)) + 126.0f * c) + (-67.0f * s)) + 15.0f * t, elastic->ValueGet(t));
}

// Every arc of BounceStop meets the next at 1 and the curve never leaves [0, 1].
TEST_F(ProgressionManagerTest, BounceStopArcsMeetAtOne)
{
    Progression* bounce = manager.Get("BounceStop");
    const float fourElevenths = 4.0f / 11.0f;
    EXPECT_EQ(0.36363637f, fourElevenths);
    // 7.5625 is 121/16, so 7.5625 * 16/121 = 1, and the first arc reaches 1 exactly at 4/11. The
    // float just below that point must give 1 too.
    EXPECT_FLOAT_EQ(1.0f, 7.5625f * fourElevenths * fourElevenths);
    EXPECT_FLOAT_EQ(1.0f, bounce->ValueGet(fourElevenths));
    EXPECT_FLOAT_EQ(1.0f, bounce->ValueGet(std::nextafter(fourElevenths, 0.0f)));
    EXPECT_FLOAT_EQ(1.0f, bounce->ValueGet(8.0f / 11.0f));
    EXPECT_FLOAT_EQ(1.0f, bounce->ValueGet(10.0f / 11.0f));
    // The arc between 4/11 and 8/11 dips to 0.75 at its middle, 6/11. The later arcs dip to 0.9375
    // and 0.984375.
    EXPECT_FLOAT_EQ(0.75f, bounce->ValueGet(6.0f / 11.0f));
    EXPECT_FLOAT_EQ(0.9375f, bounce->ValueGet(9.0f / 11.0f));
    EXPECT_FLOAT_EQ(0.984375f, bounce->ValueGet(21.0f / 22.0f));
    for (int i = 0; i <= 1000; i++)
    {
        float value = bounce->ValueGet(i / 1000.0f);
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f + 1e-6f);
    }
}

TEST_F(ProgressionManagerTest, GetByNameAndFallbacks)
{
    EXPECT_EQ(typeid(ProgressionLinear), typeid(*manager.Get("Linear")));
    EXPECT_EQ(typeid(ProgressionSmooth), typeid(*manager.Get("Smooth")));
    EXPECT_EQ(typeid(ProgressionSmoothStart), typeid(*manager.Get("SmoothStart")));
    EXPECT_EQ(typeid(ProgressionSmoothStop), typeid(*manager.Get("SmoothStop")));
    EXPECT_EQ(typeid(ProgressionElasticStop), typeid(*manager.Get("ElasticStop")));
    EXPECT_EQ(typeid(ProgressionBounceStop), typeid(*manager.Get("BounceStop")));
    // Two lookups of the same name return the same pointer, so one instance is shared.
    EXPECT_EQ(manager.Get("Smooth"), manager.Get("Smooth")); // shared

    OutputCapture capture;
    // Names are case-sensitive: "linear" is unknown, falls back to the linear curve and produces
    // exactly one warning.
    EXPECT_EQ(ProgressionManager::LinearGet(), manager.Get("linear")); // case-sensitive
    EXPECT_TRUE(capture.WarningContains(
        "ProgressionManager::Get -- Unrecognized progression name: linear.  Defaulting to linear.\n"));
    EXPECT_EQ(1, capture.WarningCountGet());
}

TEST_F(ProgressionManagerTest, RegisterAddsNamesAndRefusesDuplicates)
{
    static ProgressionSmooth custom;
    EXPECT_TRUE(manager.Register("Custom", &custom));
    EXPECT_EQ(&custom, manager.Get("Custom"));

    int failuresBefore = AssertionFailCountGet();
    AssertionHandler previous = AssertionHandlerSet(&AssertionIgnore);
    // A duplicate name is refused with one assertion failure, and the first registration stays.
    EXPECT_FALSE(manager.Register("Custom", manager.Get("Linear")));
    AssertionHandlerSet(previous);
    EXPECT_EQ(failuresBefore + 1, AssertionFailCountGet());
    EXPECT_EQ(&custom, manager.Get("Custom"));

    // A second Init does not reset registrations.
    manager.Init(); // already initialised: nothing changes
    EXPECT_EQ(&custom, manager.Get("Custom"));
}

TEST(ProgressionManager, WarnsWhenNotInitialized)
{
    ProgressionManager manager;
    OutputCapture capture;
    // Without Init, Register fails and Get falls back to linear, each with its own warning.
    EXPECT_FALSE(manager.Register("Linear", ProgressionManager::LinearGet()));
    EXPECT_TRUE(capture.WarningContains("ProgressionManager::Register -- Not initialized.\n"));
    EXPECT_EQ(ProgressionManager::LinearGet(), manager.Get("Smooth"));
    EXPECT_TRUE(capture.WarningContains("ProgressionManager::Get -- Not initialized.  Defaulting to linear.\n"));

    // After Deinit it is uninitialised again (and the name copies are freed:
    // the per-test leak check sees them otherwise).
    manager.Init();
    manager.Deinit();
    EXPECT_FALSE(manager.InitializedCheck());
    capture.Clear();
    manager.Get("Linear");
    // After Deinit the manager warns again on Get, once per call.
    EXPECT_EQ(1, capture.WarningCountGet());
}
