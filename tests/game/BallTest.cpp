// The pool's balls: how the skin follows the flight (sprites turn by degrees).

#include <gtest/gtest.h>

#include "Ball.h"

using namespace Ambrel;

TEST(BallTest, SkinsTurnMirrorAndSpinByDegrees)
{
    struct Case
    {
        const char* name;
        int skinMode;
        Point2F velocity;
        int steps;          // Update calls of 100 ms
        float rotation;     // degrees afterwards
        float scaleX;
    };
    // 40 pixels per 100 ms on a radius of 8: five radians, 286.48 degrees.
    const Case cases[] = {
        {"turns down-right", Ball::SKIN_TURNS, Point2F(100.0f, 100.0f), 1, 45.0f, 1.0f},
        {"turns left", Ball::SKIN_TURNS, Point2F(-100.0f, 0.0f), 1, 180.0f, 1.0f},
        {"mirrors left", Ball::SKIN_MIRRORS, Point2F(-100.0f, 0.0f), 1, 0.0f, -1.0f},
        {"spins right", Ball::SKIN_SPINS, Point2F(400.0f, 0.0f), 1, 286.4789f, 1.0f},
        {"spins on, within a turn", Ball::SKIN_SPINS, Point2F(0.0f, 400.0f), 2, 212.9578f, 1.0f},
        {"spins back when flying left", Ball::SKIN_SPINS, Point2F(-400.0f, 0.0f), 1, -286.4789f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ball ball;
        ball.skinMode = c.skinMode;
        ball.active = true;
        ball.position = Point2F(500.0f, 300.0f);
        ball.velocity = c.velocity;
        for (int step = 0; step < c.steps; step++)
            ball.Update(100, 1024.0f);
        EXPECT_NEAR(c.rotation, ball.sprite.RotationGet(), 0.01f);
        EXPECT_EQ(c.scaleX, ball.sprite.ScaleGet().x);
    }
}
