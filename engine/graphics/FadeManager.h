#pragma once

#include "data/ColorRGBA8.h"

namespace Ambrel
{
    class EventRegistration;

    // Covers the screen with one flat colour that moves from one colour to
    // another over a given time. Drawn last in every frame, so it fades the
    // whole picture, GUI included.
    class FadeManager
    {
    public:
        FadeManager();
        ~FadeManager();

        bool Init();
        void Deinit();

        // Stops any fade and shows color at once.
        void ColorSet(const ColorRGBA8& color);
        // Moves from the colour shown now to color over duration milliseconds.
        void FadeTo(const ColorRGBA8& color, unsigned int duration);
        // Shorthands: to transparent, and to opaque black.
        void FadeIn(unsigned int duration);
        void FadeOut(unsigned int duration);

        void Update(unsigned int dt);
        void Draw();

        ColorRGBA8 ColorGet() const;
        bool FadingCheck() const { return fading; }
        bool FadingBeforeCheck() const { return fadingBefore; }

        // A fixed rectangle instead of the screen's drawing area.
        void AreaSet(int x, int y, int width, int height);
        void AreaGet(int* x, int* y, int* width, int* height) const;

        void OnWindowChange();

    protected:
        void AreaFromScreenSet();

        int area[4];
        bool areaExplicit;
        bool fading;
        bool fadingBefore;
        unsigned int duration;
        unsigned int elapsed;
        ColorRGBA8 fromColor;
        ColorRGBA8 toColor;
        bool initialized;
    };

    extern FadeManager theFadeManager;
}
