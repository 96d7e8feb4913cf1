/*
 * Draws one background sprite whose alpha follows a fade-in, opaque, fade-out timeline that Init
 * computes once from the JSON item. Draw asks AlphaGet for the alpha at the given time and skips
 * the sprite outside its window. Otherwise it moves the sprite by velocity times the time since
 * startTime and replays the animation from frame zero up to that time. Deinit frees the sprite and
 * resets the timeline, and Init calls it first, so initialising again drops the old sprite.
 */
#include "graphics/AnimatedBackgroundSprite.h"

#include <cstdint>

#include "core/Allocator.h"
#include "core/Memory.h"
#include "data/JSONValue.h"
#include "graphics/AnimatedBackgroundManager.h"
#include "graphics/Sprite.h"

namespace Ambrel
{
    namespace
    {
        // Reads key as an int only when it holds a number; a missing or non-numeric entry yields
        // defaultValue.
        int IntRead(const JSONValue* item, const char* key, int defaultValue)
        {
            return item->NumberCheck(key) ? item->ObjectGet(key)->IntGet() : defaultValue;
        }

        // a + b held within the int range.
        int SumHeld(int a, int b)
        {
            int64_t sum = (int64_t)a + (int64_t)b;
            // Adding in 64 bits means the sum cannot wrap before it is clamped. For example,
            // 2147483000 + 1000 gives INT32_MAX instead of a negative value, so a late startTime
            // never gets an end before its start.
            if (sum > INT32_MAX)
            {
                return INT32_MAX;
            }
            return sum < INT32_MIN ? INT32_MIN : (int)sum;
        }
    }

    // A startTime of -1 is the "always shown" state that AlphaGet checks first, so an unloaded
    // sprite would not be hidden by its timeline.
    AnimatedBackgroundSprite::AnimatedBackgroundSprite(AnimatedBackground* backgroundNew)
        : AnimatedBackgroundItem(backgroundNew),
          sprite(nullptr),
          startTime(-1),
          fadeDuration(0),
          opaqueDuration(0),
          position(),
          velocity(),
          fadeInEnd(0),
          opaqueEnd(0),
          end(0)
    {
    }

    AnimatedBackgroundSprite::~AnimatedBackgroundSprite()
    {
        // The qualified call names this class's Deinit directly, so the sprite is freed here.
        AnimatedBackgroundSprite::Deinit();
    }

    void AnimatedBackgroundSprite::Init(const JSONValue* item, const char* spriteResourceFile, const char* fileName)
    {
        // Any sprite from an earlier Init is freed first, so calling Init twice does not leave one
        // behind.
        Deinit();
        opaqueDuration = IntRead(item, "OpaqueDuration", 0);
        fadeDuration = IntRead(item, "FadeDuration", 0);
        // Negative durations are clamped to zero, so the phase ends computed below never run
        // backwards.
        opaqueDuration = opaqueDuration > 0 ? opaqueDuration : 0;
        fadeDuration = fadeDuration > 0 ? fadeDuration : 0;
        // A missing StartTime leaves -1, which makes AlphaGet ignore the phase ends.
        startTime = IntRead(item, "StartTime", -1);
        item->Point2FGet(&position, "Position", Point2F(0.0f, 0.0f), "AnimatedBackgroundSprite::Init", fileName);
        Point2F perSecond;
        item->Point2FGet(&perSecond, "Velocity", Point2F(0.0f, 0.0f), "AnimatedBackgroundSprite::Init", fileName);
        // Velocity is given per second and kept per millisecond, the unit Draw multiplies it by:
        // 200 units per second becomes 0.2 per millisecond.
        velocity = Point2F(perSecond.x / 1000.0f, perSecond.y / 1000.0f);
        // The phases chain one after another: startTime 1000, fade 500 and opaque 2000 give
        // fadeInEnd 1500, opaqueEnd 3500 and end 4000.
        fadeInEnd = SumHeld(startTime, fadeDuration);
        opaqueEnd = SumHeld(fadeInEnd, opaqueDuration);
        end = SumHeld(opaqueEnd, fadeDuration);

        // Without an Animation string no sprite is made, and Draw then returns at once.
        const char* animationName = item->ObjectGet("Animation")->StringGet();
        if (animationName)
        {
            sprite = AMBREL_NEW(HEAP_DEFAULT) Sprite();
            sprite->Init(spriteResourceFile, animationName);
            Point2F scale;
            item->Point2FGet(&scale, "Scale", Point2F(1.0f, 1.0f), "AnimatedBackgroundSprite::Init", fileName);
            sprite->ScaleSet(scale);
        }
    }

    void AnimatedBackgroundSprite::Deinit()
    {
        if (sprite)
        {
            sprite->Deinit();
            delete sprite;
            sprite = nullptr;
        }
        startTime = -1;
        fadeDuration = 0;
        opaqueDuration = 0;
        fadeInEnd = 0;
        opaqueEnd = 0;
        end = 0;
    }

    int AnimatedBackgroundSprite::AlphaGet(int time) const
    {
        // A sprite with no start time skips every window test and is drawn fully opaque.
        if (startTime == -1)
        {
            return 255;
        }
        // The visible window is half-open: with the example ends, time 1000 is shown and time 4000
        // is not.
        if (time < startTime || time >= end)
        {
            return -1;
        }
        if (time < fadeInEnd)
        {
            // Alpha rises linearly: with startTime 1000 and fade 500, time 1250 gives 0.5 x 255 =
            // 127.5, truncated to 127.
            return fadeDuration ? (int)((float)((int64_t)time - startTime) / (float)fadeDuration * 255.0f) : 0;
        }
        if (time < opaqueEnd)
        {
            return 255;
        }
        // Here fadeDuration > 0: opaqueEnd <= time < end.
        return (int)((1.0f - (float)((int64_t)time - opaqueEnd) / (float)fadeDuration) * 255.0f);
    }

    void AnimatedBackgroundSprite::Draw(int time)
    {
        // Nothing is drawn without a sprite or without an animation loaded into it.
        if (!sprite || !sprite->AnimationGet())
        {
            return;
        }
        int alpha = AlphaGet(time);
        // A negative alpha means the time lies outside the sprite's window.
        if (alpha < 0)
        {
            return;
        }
        // Elapsed time is taken in 64 bits so that time minus startTime cannot overflow; with
        // startTime -1 it is time + 1.
        float local = (float)((int64_t)time - startTime);
        sprite->PositionSet(Point2F(position.x + velocity.x * local, position.y + velocity.y * local));
        // The alpha rides on a white tint, which is then combined with the manager's colour so
        // that both apply to the sprite.
        ColorRGBA8 white(255, 255, 255, (unsigned char)(alpha > 255 ? 255 : alpha));
        sprite->ColorSet(ColorMultiply(white, theAnimatedBackgroundManager.ColorGet()));
        // The frame shown is the one for the time since the start.
        sprite->FramePositionSet(0.0f);
        // Elapsed time beyond INT32_MAX is clamped so the narrowing cast cannot turn negative.
        sprite->Update((int)((int64_t)time - startTime > INT32_MAX ? INT32_MAX : (int64_t)time - startTime));
        sprite->Draw();
    }
}
