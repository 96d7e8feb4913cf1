/*
 * Moves a ball in screen pixels, with y growing downward. Update clamps its speed on each axis,
 * bounces it off the side and top edges with a wall sound, and turns, rolls or mirrors its sprite
 * according to the skin mode. Draw copies the position into the sprite only at draw time, so
 * Update works on the ball's own fields.
 */
#include "Ball.h"

#include "data/FileManager.h"
#include "sound/Sound.h"
#include "sound/SoundManagerOpenAL.h"

#include <cmath>

namespace Ambrel
{
    namespace
    {
        const float speedMax = 400.0f;
        const float radius = 8.0f;

        // Limits one axis to plus or minus 400 px/s; the axes are clamped separately, so a
        // diagonal speed can still reach about 566.
        float Clamp(float value)
        {
            return (value < -speedMax) ? -speedMax : ((value > speedMax) ? speedMax : value);
        }
    }

    Ball::Ball()
        : hitSound(nullptr), wallSound(nullptr), skinMode(SKIN_TURNS), active(false)
    {
    }

    Ball::~Ball()
    {
        Deinit();
    }

    void Ball::Init()
    {
        sprite.Init("Sprites/Ball", "Ball");
        if (theSoundManager.InitializedCheck())
        {
            hitSound = theSoundManager.Load("Sounds/Hit", theFileManager);
            wallSound = theSoundManager.Load("Sounds/Wall", theFileManager);
        }
        position = Point2F();
        velocity = Point2F();
        skinMode = SKIN_TURNS;
        active = false;
    }

    void Ball::Deinit()
    {
        if (hitSound)
            theSoundManager.Unload(hitSound);
        if (wallSound)
            theSoundManager.Unload(wallSound);
        hitSound = nullptr;
        wallSound = nullptr;
        sprite.Deinit();
    }

    void Ball::SkinSet(const char* animation, int skinModeNew)
    {
        sprite.AnimationSet(animation);
        skinMode = skinModeNew;
    }

    void Ball::Update(int dt, float screenWidth)
    {
        if (!active)
            return;
        // dt arrives in milliseconds and t is seconds, so 16 ms moves a 400 px/s ball 6.4 px.
        float t = (float)dt / 1000.0f;
        velocity.x = Clamp(velocity.x);
        velocity.y = Clamp(velocity.y);
        position.x += velocity.x * t;
        position.y += velocity.y * t;
        bool bounced = false;
        // Flips only while moving toward the wall, so a ball still past the edge after flipping is
        // not flipped back on the next frame.
        if (((position.x < radius) && (velocity.x < 0.0f)) || ((position.x > screenWidth - radius) && (velocity.x > 0.0f)))
        {
            velocity.x = -velocity.x;
            bounced = true;
        }
        if ((position.y < radius) && (velocity.y < 0.0f))
        {
            velocity.y = -velocity.y;
            bounced = true;
        }
        if (bounced && wallSound)
            wallSound->Play(false, 0, 100);
        // Sprites turn by degrees.
        const float degreesPerRadian = 57.2957795f;
        if (skinMode == SKIN_TURNS)
            sprite.RotationSet(std::atan2(velocity.y, velocity.x) * degreesPerRadian);
        else if (skinMode == SKIN_SPINS)
        {
            // Rolls: the distance flown over the radius, clockwise while it
            // flies right, kept within a turn.
            float distance = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y) * t;
            // Distance over radius is the roll angle in radians: at 400 px/s for 20 ms the ball
            // flies 8 px, one radius, and turns about 57.3 degrees.
            float turn = distance / radius * degreesPerRadian * (velocity.x < 0.0f ? -1.0f : 1.0f);
            sprite.RotationSet(std::fmod(sprite.RotationGet() + turn, 360.0f));
        }
        else if (skinMode == SKIN_MIRRORS)
            sprite.ScaleSet(Point2F(velocity.x < 0.0f ? -1.0f : 1.0f, 1.0f));
        sprite.Update(dt);
    }

    void Ball::Draw()
    {
        if (!active)
            return;
        sprite.PositionSet(position);
        sprite.Draw();
    }
}
