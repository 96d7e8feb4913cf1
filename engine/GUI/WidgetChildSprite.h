#pragma once

#include "graphics/Sprite.h"

namespace Ambrel
{
    class JSONValue;
    class Widget;

    // A sprite drawn on behalf of a widget (its owner): placed relative to
    // the owner, tinted with the owner's colour and cut to the owner's
    // effective clip area. Its animations come from the owner's (inherited)
    // sprite resource file.
    class WidgetChildSprite : public Sprite
    {
    public:
        WidgetChildSprite();
        ~WidgetChildSprite() override;

        // Plays the named animation of the owner's sprite resource file.
        bool Init(const char* animationName, Widget* owner);
        // From an object with "Animation", and "Position" (absolute GUI
        // coordinates) or "PositionOffset" (relative to the owner).
        bool Init(JSONValue* specification, Widget* owner);

        void Draw() override;
        // Whether the current frame has an opaque pixel at point (the
        // owner's space). Needs animations that keep their bitmap data.
        bool PixelHitCheck(const Point2F& point);
        // The animation's bounds placed at the sprite's position (owner space).
        Box2F BoundsPlacedGet() const;

        Widget* OwnerGet() const { return owner; }

    protected:
        Widget* owner;
    };
}
