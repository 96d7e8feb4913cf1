/*
 * Places a sprite relative to its owner widget and draws it cut to the owner's effective clip
 * area. Both Init overloads reset the defaults and record the owner. They then load the named
 * animation from the owner's sprite resource file, and they fail when the name, the file or the
 * loaded animation is missing; the JSON overload sets the position first. Draw either draws the
 * whole frame, for a SpriteWidget owner whose clipping does not affect drawing, or draws only the
 * part of the frame that overlaps the clip area. PixelHitCheck and BoundsPlacedGet shift by the
 * same position, so points and boxes in owner space match the drawn frame.
 */
#include "GUI/WidgetChildSprite.h"

#include "GUI/SpriteWidget.h"
#include "GUI/Widget.h"
#include "data/JSONValue.h"
#include "graphics/SpriteAnimation.h"

namespace Ambrel
{
    WidgetChildSprite::WidgetChildSprite() : owner(nullptr)
    {
    }

    WidgetChildSprite::~WidgetChildSprite()
    {
    }

    bool WidgetChildSprite::Init(const char* animationName, Widget* ownerNew)
    {
        // InitDefaults runs before any check, so it takes effect even when Init returns false.
        InitDefaults();
        owner = ownerNew;
        // A null owner gives no resource file, so Init returns false without setting an animation.
        const char* resourceFile = owner ? owner->SpriteResourceFilenameGet() : nullptr;
        if (!animationName || !resourceFile)
            return false;
        AnimationSet(resourceFile, animationName);
        // Success means AnimationSet actually produced an animation; a non-null name alone is not
        // enough.
        return animation != nullptr;
    }

    bool WidgetChildSprite::Init(JSONValue* specification, Widget* ownerNew)
    {
        InitDefaults();
        owner = ownerNew;
        // The owner is stored even when the specification is rejected.
        if (!specification || !specification->ObjectCheck() || !owner)
            return false;
        const char* ownerName = owner->NameGet();
        Point2F place(0.0f, 0.0f);
        // A string "Position" is read as absolute GUI coordinates and turned into an offset from
        // the owner, e.g. (300, 200) on an owner at (250, 180) gives (50, 20).
        if (specification->ObjectGet("Position")->StringCheck())
        {
            specification->Point2FGet(&place, "Position", place, owner->TypeNameGet(), ownerName, false);
            Point2F origin = owner->AbsolutePositionGet();
            place = Point2F(place.x - origin.x, place.y - origin.y);
        }
        else
        {
            // Otherwise "PositionOffset" is used as given, with (0, 0) passed as its default.
            specification->Point2FGet(&place, "PositionOffset", place, owner->TypeNameGet(), ownerName, false);
        }
        PositionSet(place);
        // The position is already set here, so a specification without a usable animation still
        // moves the sprite.
        const char* animationName = specification->ObjectGet("Animation")->StringGet();
        const char* resourceFile = owner->SpriteResourceFilenameGet();
        if (!animationName || !resourceFile)
            return false;
        AnimationSet(resourceFile, animationName);
        return animation != nullptr;
    }

    Box2F WidgetChildSprite::BoundsPlacedGet() const
    {
        Box2F box = BoundsGet();
        // Only the corner moves; width and height stay as the animation gives them.
        box.x += position.x;
        box.y += position.y;
        return box;
    }

    void WidgetChildSprite::Draw()
    {
        if (!animation || !VisibleCheck() || !owner)
            return;
        // A sprite widget may draw its sprite whole, past its clip area.
        SpriteWidget* spriteOwner = dynamic_cast<SpriteWidget*>(owner);
        if (spriteOwner && !spriteOwner->ClippingAffectsDrawingGet())
        {
            // The whole frame is drawn with no source region and is tinted with the owner's
            // colour.
            animation->Draw(position, (int)framePosition, nullptr, owner->ColorGet(), DepthGet(), additiveBlending);
            return;
        }
        Box2F placed = BoundsPlacedGet();
        // A width or height of zero or less means the frame lies wholly outside the clip area.
        Box2F visiblePart = Widget::BoxIntersectionGet(owner->ClipAreaEffectiveGet(false), placed);
        if ((visiblePart.width <= 0.0f) || (visiblePart.height <= 0.0f))
            return;
        // The visible part of the frame, given relative to the sprite's
        // position and drawn where it lies.
        Box2F region(visiblePart.x - position.x, visiblePart.y - position.y, visiblePart.width, visiblePart.height);
        // Example: a 32-wide frame at x 10 (bounds x 0) against a clip area starting at x 20 gives
        // a visible part from x 20, 22 wide; the region starts at x 10 within the frame and is
        // drawn at x 20.
        animation->Draw(Point2F(visiblePart.x, visiblePart.y), (int)framePosition, &region, owner->ColorGet(), DepthGet(), additiveBlending);
    }

    bool WidgetChildSprite::PixelHitCheck(const Point2F& point)
    {
        if (!animation)
            return false;
        // The point is moved into the frame's own space by undoing the shift BoundsPlacedGet
        // applies; the frame index is framePosition truncated to an int.
        return animation->HitCheck(Point2F(point.x - position.x, point.y - position.y), (int)framePosition);
    }
}
