/*
 * Moves the player character each frame from keyboard input. Update adds gravity to an impulse
 * vector and lets its horizontal part fade, key presses set a control vector, and their clamped
 * sum becomes the velocity that moves the position; the position is then held inside the game
 * screen by half the current frame size. Init loads the sprites and resets all motion state, so it
 * must run before Update and Draw. Deinit, also run by the destructor, releases the sound and the
 * sprites. The current animation name is cached so that the sprite only switches when the name
 * changes.
 */
#include "Player.h"

#include "data/FileManager.h"
#include "graphics/Screen.h"
#include "input/KeyboardManager.h"
#include "sound/Sound.h"
#include "sound/SoundManagerOpenAL.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Ambrel
{
    namespace
    {
        // Added to impulse.y once per frame, not scaled by dt: after 40 frames it reaches 500,
        // enough to use up a full jump.
        const float gravity = 12.5f;
        // The horizontal impulse keeps 90% per frame. A wall-jump push of 2400 drops below the
        // walk speed of 325 after 19 frames.
        const float impulseDamping = 0.9f;
        const float wallJumpPush = 2400.0f;
        // Negative y is up: the screen clamp below treats a larger y as nearer the bottom edge.
        const float wallJumpRise = -260.0f;
        const float jumpSpeed = -500.0f;
        const float walkSpeed = 325.0f;
        const float walkDamping = 0.7f;
        // With no direction key held, the Idle animation is shown once the horizontal speed falls
        // below this.
        const float idleSpeed = 100.0f;
        const float slidePush = 1200.0f;
        // Each velocity component is clamped to plus or minus 800, so a 2400 wall-jump push still
        // moves the player at 800 at most.
        const float speedMax = 800.0f;

        float Clamp(float value, float low, float high)
        {
            return (value < low) ? low : ((value > high) ? high : value);
        }
    }

    Player::Player()
        : onGround(false), wall(0), takeoverSound(nullptr)
    {
        // An empty string, so AnimationNameGet returns a valid name even before Init.
        animationName[0] = 0;
    }

    Player::~Player()
    {
        Deinit();
    }

    void Player::Init(const Point2F& start)
    {
        sprite.Init("Sprites/Player", "Idle");
        // The cache is written to match the sprite's starting animation, so a later
        // AnimationSet("Idle") changes nothing.
        std::snprintf(animationName, sizeof(animationName), "Idle");
        powerSprite.Init("Sprites/PaddlePower", "Laser");
        // The sound is loaded only when the sound manager is up; otherwise takeoverSound stays
        // null, which Deinit checks.
        if (theSoundManager.InitializedCheck())
            takeoverSound = theSoundManager.Load("Sounds/Takeover", theFileManager);
        position = start;
        velocity = Point2F();
        impulse = Point2F();
        control = Point2F();
        onGround = false;
        wall = 0;
        FacingSet(1);
    }

    void Player::Deinit()
    {
        if (takeoverSound)
            theSoundManager.Unload(takeoverSound);
        // Clearing the pointer means a later call, such as the destructor's, does not unload the
        // sound again.
        takeoverSound = nullptr;
        powerSprite.Deinit();
        sprite.Deinit();
    }

    void Player::FacingSet(int facing)
    {
        // Any negative value mirrors the sprite horizontally; zero or positive shows it
        // unmirrored.
        sprite.ScaleSet(Point2F(facing < 0 ? -1.0f : 1.0f, 1.0f));
    }

    void Player::AnimationSet(const char* name)
    {
        // Update calls this every frame, so sprite.AnimationSet is reached only when the name
        // changes.
        if (std::strcmp(animationName, name) == 0)
            return;
        // Names longer than 31 characters are cut short in the cache.
        std::snprintf(animationName, sizeof(animationName), "%s", name);
        sprite.AnimationSet(name);
    }

    void Player::Update(int dt)
    {
        const KeyboardManager& keyboard = theKeyboardManager;
        // dt is in milliseconds: 16 gives t = 0.016 seconds.
        float t = (float)dt / 1000.0f;

        // Gravity and the fading pushes act per frame.
        impulse.y += gravity;
        impulse.x *= impulseDamping;

        // The jump has been used up by gravity.
        if (std::fabs(control.y) <= impulse.y)
        {
            impulse.y -= std::fabs(control.y);
            control.y = 0.0f;
        }

        bool spacePressed = keyboard.KeyPressedCheck(KEY_SPACE);
        bool sDown = keyboard.KeyDownCheck(KEY_S);
        // Space held together with S is the slide, handled further down, not a jump.
        if (spacePressed && !sDown)
        {
            // A wall of -1 pushes the player right and faces them right; any other nonzero wall
            // does the reverse. impulse.y is zeroed so that the fall built up so far does not
            // cancel the -260 rise.
            if ((wall != 0) && !onGround)
            {
                if (wall == -1)
                {
                    FacingSet(1);
                    impulse.x = wallJumpPush;
                }
                else
                {
                    FacingSet(-1);
                    impulse.x = -wallJumpPush;
                }
                control.y = wallJumpRise;
                impulse.y = 0.0f;
            }
            // Any jump press clears the wall, even on the ground.
            wall = 0;
            if (onGround)
            {
                control.y = jumpSpeed;
                impulse.y = 0.0f;
                onGround = false;
            }
        }

        // Letting go early ends the rise.
        if (keyboard.KeyReleasedCheck(KEY_SPACE))
        {
            // This only applies while the player is still rising. For example, with control.y at
            // -500 and impulse.y at 200 the velocity is -300; releasing the key zeroes both, so
            // the fall starts from rest.
            if ((control.y < 0.0f) && (impulse.y > 0.0f) && (std::fabs(control.y) > impulse.y))
            {
                control.y = 0.0f;
                impulse.y = 0.0f;
            }
        }

        bool aDown = keyboard.KeyDownCheck(KEY_A);
        bool dDown = keyboard.KeyDownCheck(KEY_D);
        if (aDown && !dDown)
        {
            control.x = -walkSpeed;
            FacingSet(-1);
            AnimationSet("Walk");
        }
        else if (dDown && !aDown)
        {
            control.x = walkSpeed;
            FacingSet(1);
            AnimationSet("Walk");
        }
        else
        {
            // Without a key, control.x keeps 70% per frame: 325 becomes 227.5, then 159.25, 111.5
            // and 78. With no impulse, the Idle animation therefore appears on the fourth frame.
            control.x *= walkDamping;
            if (std::fabs(velocity.x) < idleSpeed)
                AnimationSet("Idle");
        }

        // The slide only happens on the ground. Its direction comes from the sign of control.x,
        // which includes the fading leftover, so it still works just after the key is let go.
        if (spacePressed && sDown && onGround)
        {
            if (control.x > 0.0f)
            {
                impulse.x = slidePush;
                AnimationSet("Slide");
            }
            else if (control.x < 0.0f)
            {
                impulse.x = -slidePush;
                AnimationSet("Slide");
            }
        }

        velocity.x = Clamp(impulse.x + control.x, -speedMax, speedMax);
        velocity.y = Clamp(impulse.y + control.y, -speedMax, speedMax);
        position.x += velocity.x * t;
        position.y += velocity.y * t;

        // Keep the player on the screen.
        Point2I screenSize = theScreen.GameSizeGet();
        // The position is the sprite's center, so half the current frame size keeps the whole
        // sprite on screen.
        Point2F frame = sprite.FrameSizeGet((int)sprite.FramePositionGet());
        float hx = frame.x * 0.5f;
        float hy = frame.y * 0.5f;
        // Each edge is enforced only when the velocity points outward; the velocity itself is left
        // unchanged.
        if ((position.x > (float)screenSize.x - hx) && (velocity.x > 0.0f))
            position.x = (float)screenSize.x - hx;
        if ((position.x < hx) && (velocity.x < 0.0f))
            position.x = hx;
        if ((position.y > (float)screenSize.y - hy) && (velocity.y > 0.0f))
            position.y = (float)screenSize.y - hy;
        if ((position.y < hy) && (velocity.y < 0.0f))
            position.y = hy;

        sprite.Update(dt);
    }

    void Player::Draw()
    {
        // The sprite receives the position only when it is drawn.
        sprite.PositionSet(position);
        sprite.Draw();
    }
}
