// The quadratic Bézier point transition (the item list cursor's bob): the
// curve through its three points, the start delay, and progress clamped to
// the curve when the progression overshoots.

#include <gtest/gtest.h>

#include <string>

#include "GUI/TimedTransitionQuadraticBezier2D.h"
#include "core/Progression.h"
#include "core/ProgressionManager.h"

using namespace Ambrel;

TEST(TimedTransitionQuadraticBezier2DTest, FollowsTheCurveAndStaysOnIt)
{
    ASSERT_FALSE(theProgressionManager.InitializedCheck());
    theProgressionManager.Init();
    struct Case
    {
        const char* progression;
        uint32_t delay;
        uint32_t elapsed;
        Point2F expected;
    };
    // From (0, 0) over (10, 20) to (4, 0) in 100 ms.
    const Case cases[] = {
        {"Linear", 0, 0, Point2F(0, 0)},
        {"Linear", 0, 50, Point2F(6, 10)},    // 0.25 p0 + 0.5 p1 + 0.25 p2
        {"Linear", 0, 25, Point2F(4, 7.5f)},  // 0.5625 p0 + 0.375 p1 + 0.0625 p2
        {"Linear", 0, 100, Point2F(4, 0)},
        {"Linear", 0, 500, Point2F(4, 0)},
        {"Linear", 40, 40, Point2F(0, 0)},     // still waiting
        {"Linear", 40, 90, Point2F(6, 10)},
        {"ElasticStop", 0, 80, Point2F(4, 0)},  // past 1 at 0.8: clamped to the end point
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.progression) + " " + std::to_string(c.delay) + " " + std::to_string(c.elapsed));
        TimedTransitionQuadraticBezier2D bob;
        bob.Set(c.delay, 100, theProgressionManager.Get(c.progression), Point2F(0, 0), Point2F(10, 20), Point2F(4, 0));
        bob.Update(c.elapsed);
        if (std::string(c.progression) == "ElasticStop")
        {
            ASSERT_GT(theProgressionManager.Get("ElasticStop")->ValueGet(0.8f), 1.0f);
        }
        EXPECT_NEAR(c.expected.x, bob.ValueGet().x, 1e-4);
        EXPECT_NEAR(c.expected.y, bob.ValueGet().y, 1e-4);
        EXPECT_EQ(c.elapsed >= c.delay + 100, bob.FinishedCheck());
    }
    // A restarted bob begins at its first point again.
    TimedTransitionQuadraticBezier2D bob;
    bob.Set(0, 100, nullptr, Point2F(1, 1), Point2F(5, 5), Point2F(1, 1));
    bob.Update(100);
    EXPECT_TRUE(bob.FinishedCheck());
    bob.Restart();
    EXPECT_FALSE(bob.FinishedCheck());
    EXPECT_EQ(Point2F(1, 1), bob.ValueGet());
    theProgressionManager.Deinit();
}
