#pragma once

#include "GUI/WidgetChildSprite.h"
#include "data/ColorRGBA8.h"

namespace Ambrel
{
    class Font;

    // The sprite of one button state, with that state's text settings: the
    // text position offset, and optionally its own text scale, text colour,
    // bounds fill colour and font ("TextPositionOffset", "TextScale",
    // "TextColor", "BoundsFilledColor", "Font" next to the sprite keys).
    class ButtonWidgetChildSprite : public WidgetChildSprite
    {
    public:
        ButtonWidgetChildSprite();
        ~ButtonWidgetChildSprite() override;

        // stateName names the state in messages; textPositionOffsetDefault
        // is the button's.
        bool Init(JSONValue* specification, Widget* owner, const char* stateName, const Point2F& textPositionOffsetDefault);
        bool Init(const char* animationName, Widget* owner, const Point2F& textPositionOffsetDefault);
        // Releases the animation and an owned font.
        void Deinit() override;

        const Point2F& TextPositionOffsetGet() const { return textPositionOffset; }
        bool TextScaleCheck() const { return textScaleSet; }
        const Point2F& TextScaleGet() const { return textScale; }
        bool TextColorCheck() const { return textColorSet; }
        const ColorRGBA8& TextColorGet() const { return textColor; }
        bool BoundsFilledColorCheck() const { return boundsFilledColorSet; }
        const ColorRGBA8& BoundsFilledColorGet() const { return boundsFilledColor; }
        Font* FontGet() const { return font; }

    protected:
        Point2F textPositionOffset;
        Point2F textScale;
        bool textScaleSet;
        ColorRGBA8 textColor;
        bool textColorSet;
        ColorRGBA8 boundsFilledColor;
        bool boundsFilledColorSet;
        bool fontOwned;
        Font* font;
    };
}
