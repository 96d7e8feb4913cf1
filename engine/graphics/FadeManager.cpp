/*
 * Draws a full-screen colour overlay. Init resets the fade and registers OnWindowChange. Update
 * advances the elapsed time, ColorGet blends fromColor toward toColor by elapsed / duration, and
 * Draw fills area with that colour. area follows the screen's shown game area unless AreaSet fixes
 * it; window changes then leave it alone.
 */
#include "graphics/FadeManager.h"

#include "core/EventManager.h"
#include "data/Box2F.h"
#include "graphics/ColorInterpolation.h"
#include "graphics/Screen.h"

#include <cmath>

namespace Ambrel
{
    FadeManager theFadeManager;

    namespace
    {
        const ColorRGBA8 colorTransparent = {0, 0, 0, 0};
        const ColorRGBA8 colorBlack = {0, 0, 0, 255};

        // The game area, in units, while there is no screen to ask.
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
        // Init puts the overlay back to transparent with no fade and takes the area from the
        // screen again, which drops any rectangle set by AreaSet.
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
        // The guard keeps a Deinit without Init, or a second Deinit, from unregistering again.
        if (!initialized)
            return;
        theEventManager.UnregisterAll(this);
        fading = false;
        fadingBefore = false;
        initialized = false;
    }

    void FadeManager::ColorSet(const ColorRGBA8& color)
    {
        // fromColor is left as it was. With fading false, ColorGet returns toColor alone, so the
        // change shows at once.
        fading = false;
        toColor = color;
    }

    void FadeManager::FadeTo(const ColorRGBA8& color, unsigned int newDuration)
    {
        // Starting from ColorGet rather than fromColor lets a new fade begin partway through a
        // running one without a jump.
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
        // fadingBefore holds the state from before this update. So in the frame a fade ends,
        // FadingCheck is false and FadingBeforeCheck is true.
        fadingBefore = fading;
        if (!fading)
            return;
        // Saturate, so that a huge dt cannot wrap back below the duration.
        elapsed = (dt > 0xFFFFFFFFu - elapsed) ? 0xFFFFFFFFu : elapsed + dt;
        // A zero duration ends the fade on the first update.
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
        // Fully transparent draws nothing, which is the state after a completed FadeIn.
        if (color.alpha == 0)
            return;

        // Without a window there is nothing to draw into.
        if (!theScreen.InitializedCheck())
            return;
        Box2F rect((float)area[0], (float)area[1], (float)area[2], (float)area[3]);
        theScreen.RectangleDraw(rect, color, 0.0f, nullptr);
    }

    void FadeManager::AreaSet(int x, int y, int width, int height)
    {
        // The explicit flag makes OnWindowChange keep this rectangle; Init returns to the screen's
        // area.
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
        // Defaults to the whole game area, which is kept when there is no screen or when the shown
        // area is empty.
        area[0] = 0;
        area[1] = 0;
        area[2] = gameAreaWidth;
        area[3] = gameAreaHeight;
        if (!theScreen.InitializedCheck())
            return;
        // The part of the game area that is actually shown, widened to whole
        // units so that no sliver at an edge stays unfaded.
        Box2F shown = theScreen.ScreenFillAreaGet();
        if ((shown.width <= 0.0f) || (shown.height <= 0.0f))
            return;
        float left = floorf(shown.x);
        float top = floorf(shown.y);
        area[0] = (int)left;
        area[1] = (int)top;
        // Example: a shown x of -0.5 and width of 1025 give left -1 and width ceil(1025.5) = 1026.
        // That covers -1 to 1025, around the shown -0.5 to 1024.5.
        area[2] = (int)ceilf(shown.x + shown.width - left);
        area[3] = (int)ceilf(shown.y + shown.height - top);
    }
}
