/*
 * Shows one sprite for each string in "Series", in turn, each for a period of opaque plus fade
 * milliseconds, and cross-fades into the next sprite during the fade part. Init reads the
 * durations, position and scale and builds the sprites, freeing any earlier ones through Deinit
 * first. Draw derives the sprite index and the fade amount from the background time and tints with
 * the manager's colour.
 */
#include "graphics/AnimatedBackgroundSeries.h"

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
        // Durations are whole milliseconds; negative ones count as 0.
        int DurationRead(const JSONValue* item, const char* key)
        {
            int value = item->NumberCheck(key) ? item->ObjectGet(key)->IntGet() : 0;
            return value > 0 ? value : 0;
        }
    }

    AnimatedBackgroundSeries::AnimatedBackgroundSeries(AnimatedBackground* backgroundNew)
        : AnimatedBackgroundItem(backgroundNew), opaqueDuration(0), fadeDuration(0), position(), period(0), sprites()
    {
    }

    AnimatedBackgroundSeries::~AnimatedBackgroundSeries()
    {
        AnimatedBackgroundSeries::Deinit();
    }

    void AnimatedBackgroundSeries::Init(const JSONValue* item, const char* spriteResourceFile, const char* fileName)
    {
        Deinit();
        sprites.Init(allocatorDefault);
        opaqueDuration = DurationRead(item, "OpaqueDuration");
        fadeDuration = DurationRead(item, "FadeDuration");
        int64_t sum = (int64_t)opaqueDuration + (int64_t)fadeDuration;
        // The sum is capped: opaque and fade of 2000000000 each would give 4000000000, so period
        // becomes INT32_MAX.
        period = sum > INT32_MAX ? INT32_MAX : (int)sum;
        item->Point2FGet(&position, "Position", Point2F(0.0f, 0.0f), "AnimatedBackgroundSeries::Init", fileName);
        Point2F scale;
        item->Point2FGet(&scale, "Scale", Point2F(1.0f, 1.0f), "AnimatedBackgroundSeries::Init", fileName);

        const JSONValue* series = item->ObjectGet("Series");
        int count = series->ArrayCheck() ? series->SizeGet() : 0;
        for (int i = 0; i < count; i++)
        {
            const char* animationName = series->ArrayGet(i)->StringGet();
            if (!animationName)
            {
                // Non-string entries are dropped, so indexes count only the named animations.
                continue;
            }
            Sprite* sprite = AMBREL_NEW(HEAP_DEFAULT) Sprite();
            sprite->Init(spriteResourceFile, animationName);
            sprite->ScaleSet(scale);
            sprite->PositionSet(position);
            sprites.Add(sprite);
        }
    }

    void AnimatedBackgroundSeries::Deinit()
    {
        for (int i = 0; i < sprites.SizeGet(); i++)
        {
            sprites[i]->Deinit();
            delete sprites[i];
        }
        sprites.Deinit();
        opaqueDuration = 0;
        fadeDuration = 0;
        period = 0;
    }

    void AnimatedBackgroundSeries::Draw(int time)
    {
        int count = sprites.SizeGet();
        if (count == 0)
        {
            return;
        }
        // Without a period (both durations 0) the first animation stays.
        int step = 0;
        int phase = 0;
        if (period > 0)
        {
            // Floor division for negative times: with period 10000, time -2500 gives step 0 and
            // phase -2500, corrected below to step -1 and phase 7500.
            step = time / period;
            phase = time % period;
            if (phase < 0)
            {
                phase += period;
                step--;
            }
        }
        // With two sprites, step 3 shows index 1, and step -1 wraps to index 1 as well.
        int index = step % count;
        if (index < 0)
        {
            index += count;
        }
        const ColorRGBA8& tint = theAnimatedBackgroundManager.ColorGet();
        Sprite* shown = sprites[index];
        shown->ColorSet(tint);
        shown->Draw();
        if (phase < opaqueDuration)
        {
            return;
        }
        // With opaque 8000 and fade 2000, phase 9000 gives x 0.5 and alpha 127. When both
        // durations are 0, phase and opaqueDuration are both 0, so x is 0 and the alpha check
        // returns.
        float x = fadeDuration ? (float)(phase - opaqueDuration) / (float)fadeDuration : 0.0f;
        int alpha = (int)(x * 255.0f);
        if (alpha <= 0)
        {
            return;  // nothing to see
        }
        // After the last sprite the fade goes into the first, and a single sprite fades over
        // itself.
        Sprite* next = sprites[(index + 1) % count];
        // The colour is white with the fade alpha, multiplied by the tint, so the tint's alpha
        // also scales the fade.
        next->ColorSet(ColorMultiply(ColorRGBA8(255, 255, 255, (unsigned char)(alpha > 255 ? 255 : alpha)), tint));
        next->Draw();
    }
}
