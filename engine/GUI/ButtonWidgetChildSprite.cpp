/*
 * Adds a button state's text settings to a widget child sprite. Both Init variants store the
 * button's text offset as the default and return whether the sprite got an animation. The object
 * variant also reads optional per-state keys, and it loads a named font that this sprite then
 * owns. Deinit unloads that font before the sprite part.
 */
#include "GUI/ButtonWidgetChildSprite.h"

#include "GUI/Widget.h"
#include "core/DebugOutput.h"
#include "data/FileManager.h"
#include "data/JSONValue.h"
#include "graphics/FontManager.h"

namespace Ambrel
{
    ButtonWidgetChildSprite::ButtonWidgetChildSprite()
        : textScale(1.0f, 1.0f), textScaleSet(false), textColor(255, 255, 255, 255), textColorSet(false),
          boundsFilledColor(58, 58, 58, 255), boundsFilledColorSet(false), fontOwned(false), font(nullptr)
    {
    }

    ButtonWidgetChildSprite::~ButtonWidgetChildSprite()
    {
    }

    bool ButtonWidgetChildSprite::Init(const char* animationName, Widget* ownerNew, const Point2F& textPositionOffsetDefault)
    {
        textPositionOffset = textPositionOffsetDefault;
        return WidgetChildSprite::Init(animationName, ownerNew);
    }

    bool ButtonWidgetChildSprite::Init(JSONValue* spec, Widget* ownerNew, const char* stateName, const Point2F& textPositionOffsetDefault)
    {
        // The base Init runs first, and its result is returned even when the specification is not
        // usable, so the caller can still drop a sprite that has no animation.
        bool animated = WidgetChildSprite::Init(spec, ownerNew);
        textPositionOffset = textPositionOffsetDefault;
        if (!spec || !spec->ObjectCheck() || !ownerNew)
            return animated;
        const char* typeName = ownerNew->TypeNameGet();
        const char* ownerName = ownerNew->NameGet();
        spec->Point2FGet(&textPositionOffset, "TextPositionOffset", textPositionOffsetDefault, typeName, ownerName, false);
        if (spec->ObjectGet("TextScale")->StringCheck())
            textScaleSet = spec->Point2FGet(&textScale, "TextScale", Point2F(1.0f, 1.0f), typeName, ownerName, false);
        if (spec->ObjectGet("TextColor")->StringCheck())
            textColorSet = spec->ColorRGBA8Get(&textColor, "TextColor", textColor, typeName, ownerName, false);
        if (spec->ObjectGet("BoundsFilledColor")->StringCheck())
            boundsFilledColorSet = spec->ColorRGBA8Get(&boundsFilledColor, "BoundsFilledColor", boundsFilledColor, typeName, ownerName, false);
        const char* fontName = spec->ObjectGet("Font")->StringGet();
        if (fontName)
        {
            // Without a file manager no font is loaded and the warning below is printed.
            font = theFileManager ? theFontManager.Load(fontName, theFileManager) : nullptr;
            // Only a font this sprite loaded is marked owned, so Deinit unloads nothing it did not
            // load.
            fontOwned = (font != nullptr);
            if (!font)
                WarningPrintf("%s::Init -- In Widget \"%s\", font \"%s\" not found in button sprite: \"%s\"\n", typeName, ownerName,
                              fontName, stateName ? stateName : "");
        }
        return animated;
    }

    void ButtonWidgetChildSprite::Deinit()
    {
        if (fontOwned && font)
            theFontManager.Unload(font);
        // Reset so that a second Deinit does not unload the font again.
        fontOwned = false;
        font = nullptr;
        WidgetChildSprite::Deinit();
    }
}
