#include "graphics/FadeManager.h"

#include "core/EventManager.h"
#include "graphics/ColorInterpolation.h"

namespace Ambrel
{
    FadeManager theFadeManager;

    namespace
    {
        const ColorRGBA8 colorTransparent = {0, 0, 0, 0};
        const ColorRGBA8 colorBlack = {0, 0, 0, 255};

        // The game area, in units, until the screen reports its drawing area.
        const int gameAreaWidth = 1024;
        const int gameAreaHeight = 768;
    }

    FadeManager::FadeManager()
        : areaExplicit(false), fading(false), fadingBefore(false), duration(0), elapsed(0),
          fromColor(colorTransparent), toColor(colorTransparent), initialized(false)
    {
        area[0] = area[1] = area[2] = area[3] = 0;
    }

    FadeManager::~FadeManager()
    {
    }

    bool FadeManager::Init()
    {
        fading = false;
        fadingBefore = false;
        duration = 0;
        elapsed = 0;
        fromColor = colorTransparent;
        toColor = colorTransparent;
        AreaFromScreenSet();
        theEventManager.Register("OnWindowChange", this, &FadeManager::OnWindowChange, 0);
        initialized = true;
        return true;
    }

    void FadeManager::Deinit()
    {
        if (!initialized)
            return;
        theEventManager.UnregisterAll(this);
        fading = false;
        fadingBefore = false;
        initialized = false;
    }

    void FadeManager::ColorSet(const ColorRGBA8& color)
    {
        fading = false;
        toColor = color;
    }

    void FadeManager::FadeTo(const ColorRGBA8& color, unsigned int newDuration)
    {
        fromColor = ColorGet();
        toColor = color;
        elapsed = 0;
        duration = newDuration;
        fading = true;
    }

    void FadeManager::FadeIn(unsigned int newDuration)
    {
        FadeTo(colorTransparent, newDuration);
    }

    void FadeManager::FadeOut(unsigned int newDuration)
    {
        FadeTo(colorBlack, newDuration);
    }

    void FadeManager::Update(unsigned int dt)
    {
        fadingBefore = fading;
        if (!fading)
            return;
        // Saturate, so that a huge dt cannot wrap back below the duration.
        elapsed = (dt > 0xFFFFFFFFu - elapsed) ? 0xFFFFFFFFu : elapsed + dt;
        if (elapsed >= duration)
            fading = false;
    }

    ColorRGBA8 FadeManager::ColorGet() const
    {
        if (!fading)
            return toColor;
        // A zero duration has nothing left to show but the target.
        float t = duration ? (float)elapsed / (float)duration : 1.0f;
        return ColorRGBA8Interpolate(fromColor, toColor, t, true);
    }

    void FadeManager::Draw()
    {
        ColorRGBA8 color = ColorGet();
        if (color.alpha == 0)
            return;

        // RENDERER: fill area with color through the screen's rectangle
        // drawing (blended by alpha) once the renderer is in place.
    }

    void FadeManager::AreaSet(int x, int y, int width, int height)
    {
        areaExplicit = true;
        area[0] = x;
        area[1] = y;
        area[2] = width;
        area[3] = height;
    }

    void FadeManager::AreaGet(int* x, int* y, int* width, int* height) const
    {
        if (x)
            *x = area[0];
        if (y)
            *y = area[1];
        if (width)
            *width = area[2];
        if (height)
            *height = area[3];
    }

    void FadeManager::OnWindowChange()
    {
        if (!areaExplicit)
            AreaFromScreenSet();
    }

    void FadeManager::AreaFromScreenSet()
    {
        areaExplicit = false;
        // SCREEN: take the screen's drawing rectangle (its viewport when it has
        // one, else its full size) once the screen is in place.
        area[0] = 0;
        area[1] = 0;
        area[2] = gameAreaWidth;
        area[3] = gameAreaHeight;
    }
}
