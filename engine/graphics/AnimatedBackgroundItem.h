#pragma once

// One drawable part of an AnimatedBackground: a series of animations that
// cross-fade (AnimatedBackgroundSeries) or a sprite that fades in, drifts and
// fades out (AnimatedBackgroundSprite). Items are drawn at a time of the
// background clock; they keep no clock of their own.

namespace Ambrel
{
    class AnimatedBackground;
    struct ColorRGBA8;

    class AnimatedBackgroundItem
    {
    public:
        explicit AnimatedBackgroundItem(AnimatedBackground* backgroundNew) : background(backgroundNew) {}
        virtual ~AnimatedBackgroundItem() {}
        // Gives back the sprites.
        virtual void Deinit() = 0;
        // Draws the item as it looks at time milliseconds of the background clock.
        virtual void Draw(int time) = 0;

        AnimatedBackground* BackgroundGet() const { return background; }

        // The tint rule of backgrounds: each channel is a / 255 x b / 255 x 255,
        // truncated (white leaves a colour as it is).
        static ColorRGBA8 ColorMultiply(const ColorRGBA8& a, const ColorRGBA8& b);

    protected:
        AnimatedBackground* background;

    private:
        AnimatedBackgroundItem(const AnimatedBackgroundItem&) = delete;
        AnimatedBackgroundItem& operator=(const AnimatedBackgroundItem&) = delete;
    };
}
