/*
 * Scales and places a sprite widget so that its sprite fills the area given by AreaGet, either
 * stretched or covering it with its proportions kept. Fit does the work and is called after each
 * change that can alter the sprite's placed bounds or the mode: both Inits, BoundsSet,
 * AnimationSet, AnimationRelease and FillModeSet. Fit sets the scale and the absolute position,
 * then, unless boundsGiven is set, makes the widget's bounds cover the area. boundsGiven is set by
 * the BoundsSet override and by a "Bounds" key in the specification.
 */
#include "GUI/ScreenFillSpriteWidget.h"

#include "GUI/WidgetChildSprite.h"
#include "core/DebugOutput.h"
#include "data/JSONValue.h"
#include "graphics/Screen.h"

#include <cstring>

namespace Ambrel
{
    ScreenFillSpriteWidget::ScreenFillSpriteWidget() : fillMode(FILL_MODE_FULL_KEEP_ASPECT_RATIO), boundsGiven(false)
    {
    }

    ScreenFillSpriteWidget::~ScreenFillSpriteWidget()
    {
    }

    bool ScreenFillSpriteWidget::Init(const char* nameNew, Widget* parentNew)
    {
        fillMode = FILL_MODE_FULL_KEEP_ASPECT_RATIO;
        boundsGiven = false;
        SpriteWidget::Init(nameNew, parentNew);
        // Calls made inside the base Init reach the BoundsSet override, which sets the flag, so it
        // is cleared again here.
        boundsGiven = false;
        Fit();
        return true;
    }

    bool ScreenFillSpriteWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        fillMode = FILL_MODE_FULL_KEEP_ASPECT_RATIO;
        boundsGiven = false;
        SpriteWidget::Init(nameNew, parentNew, specification);
        // The sprite widget sets bounds of its own; only given ones count.
        boundsGiven = false;
        if (specification && specification->ObjectCheck())
        {
            // Only a non-null "Bounds" value in the specification makes the bounds count as given.
            boundsGiven = !specification->ObjectGet("Bounds")->NullCheck();
            JSONValue* mode = specification->ObjectGet("FillMode");
            if (!mode->NullCheck())
            {
                // A name that is not one of the two, or a value that has no string, prints a
                // warning and keeps the default mode.
                const char* modeName = mode->StringGet();
                if (modeName && (strcmp(modeName, "Full") == 0))
                    fillMode = FILL_MODE_FULL;
                else if (modeName && (strcmp(modeName, "FullKeepAspectRatio") == 0))
                    fillMode = FILL_MODE_FULL_KEEP_ASPECT_RATIO;
                else
                    WarningPrintf("ScreenFillSpriteWidget::Init -- Unrecognized fill mode: %s\n", modeName ? modeName : "(null)");
            }
        }
        Fit();
        return true;
    }

    const char* ScreenFillSpriteWidget::TypeNameGet()
    {
        return "ScreenFillSpriteWidget";
    }

    void ScreenFillSpriteWidget::BoundsSet(const Box2F& boundsNew)
    {
        SpriteWidget::BoundsSet(boundsNew);
        boundsGiven = true;
        Fit();
    }

    void ScreenFillSpriteWidget::AnimationSet(const char* resourceFile, const char* animationName)
    {
        SpriteWidget::AnimationSet(resourceFile, animationName);
        Fit();
    }

    void ScreenFillSpriteWidget::AnimationRelease()
    {
        SpriteWidget::AnimationRelease();
        Fit();
    }

    void ScreenFillSpriteWidget::FillModeSet(int mode)
    {
        fillMode = mode;
        Fit();
    }

    int ScreenFillSpriteWidget::FillModeGet()
    {
        return fillMode;
    }

    // Before the screen is initialised the game size is used, and 1024 × 768 is used when either
    // of its sides is not positive.
    Box2F ScreenFillSpriteWidget::AreaGet()
    {
        if (theScreen.InitializedCheck())
            return theScreen.ScreenFillAreaGet();
        Point2I size = theScreen.GameSizeGet();
        if ((size.x <= 0) || (size.y <= 0))
            size = Point2I(1024, 768);
        return Box2F(0.0f, 0.0f, (float)size.x, (float)size.y);
    }

    void ScreenFillSpriteWidget::Fit()
    {
        // With no sprite or animation, s is an empty box. Any zero size then skips the scaling,
        // and the widget keeps its scale and position.
        Box2F s = (sprite && sprite->AnimationGet()) ? sprite->BoundsPlacedGet() : Box2F();
        Box2F area = AreaGet();
        if ((s.width != 0.0f) && (s.height != 0.0f) && (area.width != 0.0f) && (area.height != 0.0f))
        {
            Point2F factor;
            Point2F place;
            if (fillMode == FILL_MODE_FULL)
            {
                // Each axis is scaled on its own, and the sprite's top-left maps onto the area's
                // top-left. For example, an area of 1024 × 768 and a sprite of 512 × 256 at the
                // origin give factors (2, 3).
                factor = Point2F(area.width / s.width, area.height / s.height);
                place = Point2F(area.x - s.x * factor.x, area.y - s.y * factor.y);
            }
            else
            {
                // Covers the area: the sprite overflows on one axis.
                float k = (area.width / area.height > s.width / s.height) ? area.width / s.width : area.height / s.height;
                factor = Point2F(k, k);
                place = Point2F(area.x + area.width / 2.0f - (s.x + s.width / 2.0f) * k,
                                area.y + area.height / 2.0f - (s.y + s.height / 2.0f) * k);
            }
            ScaleSet(factor);
            PositionAbsoluteSet(place);
        }
        if (boundsGiven)
            return;
        // Reads the scale member, which is the one just set when the fit above ran. A zero size or
        // a zero factor leaves the widget with empty bounds.
        Point2F factor = scale;
        if ((s.width == 0.0f) || (s.height == 0.0f) || (factor.x == 0.0f) || (factor.y == 0.0f))
        {
            SpriteWidget::BoundsSet(Box2F());
            return;
        }
        // The bounds cover the area exactly, in the widget's own space.
        Point2F origin = AbsolutePositionGet();
        // Local = (absolute - origin) / scale. For example, with origin (0, -128) and k = 2, the
        // area (0, 0, 1024, 768) becomes the bounds (0, 64, 512, 384).
        SpriteWidget::BoundsSet(Box2F((area.x - origin.x) / factor.x, (area.y - origin.y) / factor.y, area.width / factor.x,
                                      area.height / factor.y));
    }
}
