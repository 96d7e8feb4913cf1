/*
 * Creates and owns one WidgetChildSprite and forwards the widget's life cycle to it. The
 * two-argument Init makes the sprite on first use and registers the widget as its owner. The
 * specification Init runs that first, then reads the widget keys, starts the animation and can
 * take its bounds from the sprite. Update, Draw and the pixel hit test call the base widget and
 * the sprite, and Deinit destroys the sprite before the base widget's Deinit.
 */
#include "GUI/SpriteWidget.h"

#include "GUI/WidgetChildSprite.h"
#include "core/Memory.h"
#include "data/JSONValue.h"

namespace Ambrel
{
    SpriteWidget::SpriteWidget() : sprite(nullptr), clippingAffectsDrawing(true)
    {
    }

    SpriteWidget::~SpriteWidget()
    {
    }

    bool SpriteWidget::Init(const char* nameNew, Widget* parentNew)
    {
        Widget::Init(nameNew, parentNew);
        clippingAffectsDrawing = true;
        // A sprite left from an earlier Init is reused; a new one is made only when none exists,
        // as after Deinit.
        if (!sprite)
            sprite = AMBREL_NEW(HEAP_DEFAULT) WidgetChildSprite();
        // No animation yet: this only makes the widget the sprite's owner.
        sprite->Init((const char*)nullptr, this);
        return true;
    }

    bool SpriteWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        // The qualified call binds statically, so an override of the two-argument Init in a
        // derived class is not run from here.
        SpriteWidget::Init(nameNew, parentNew);
        // A missing or non-object specification still leaves a usable widget that has an empty
        // sprite, and still answers true.
        if (!specification || !specification->ObjectCheck())
            return true;
        SpecificationRead(specification);
        if (KeyTypeCheck(specification, "Animation", JSONValue::TYPE_STRING))
        {
            const char* animationName = specification->ObjectGet("Animation")->StringGet();
            if (animationName)
                AnimationSet(nullptr, animationName);
        }
        // This runs after the animation is set, so the placed bounds copied here are those of the
        // chosen animation.
        if (specification->ObjectGet("Bounds")->NullCheck())
            BoundsSet(sprite->BoundsPlacedGet());
        // The type check keeps a value that is not a boolean from replacing the default of true
        // that Init set.
        if (KeyTypeCheck(specification, "ClippingAffectsDrawing", JSONValue::TYPE_BOOLEAN))
            specification->BooleanGet(&clippingAffectsDrawing, "ClippingAffectsDrawing", true);
        return true;
    }

    void SpriteWidget::Deinit()
    {
        if (sprite)
        {
            sprite->Deinit();
            // The pointer is cleared so that a second Deinit does nothing and a later Init creates
            // a fresh sprite.
            delete sprite;
            sprite = nullptr;
        }
        Widget::Deinit();
    }

    void SpriteWidget::Update(int t)
    {
        Widget::Update(t);
        if (sprite)
            sprite->Update(t);
    }

    void SpriteWidget::Draw()
    {
        // A hidden widget draws neither its base nor its sprite.
        if (!VisibleCheck())
            return;
        Widget::Draw();
        if (sprite)
            sprite->Draw();
    }

    const char* SpriteWidget::TypeNameGet()
    {
        return "SpriteWidget";
    }

    bool SpriteWidget::PointTestPixel(const Point2F& localPoint)
    {
        if (!VisibleCheck())
            return false;
        // A hit on a sprite pixel answers true without the base test; otherwise the widget's own
        // test decides.
        if (sprite && sprite->PixelHitCheck(localPoint))
            return true;
        return Widget::PointTestPixel(localPoint);
    }

    void SpriteWidget::AnimationSet(const char* resourceFile, const char* animationName)
    {
        if (!sprite || !animationName)
            return;
        // When resourceFile is null, the inherited file is used; if that is null too, the
        // animation stays unchanged.
        if (!resourceFile)
            resourceFile = SpriteResourceFilenameGet();
        if (!resourceFile)
            return;
        sprite->AnimationSet(resourceFile, animationName);
    }

    void SpriteWidget::AnimationRelease()
    {
        if (sprite)
            sprite->AnimationRelease();
    }

    bool SpriteWidget::ClippingAffectsDrawingGet()
    {
        return clippingAffectsDrawing;
    }

    void SpriteWidget::ClippingAffectsDrawingSet(bool on)
    {
        clippingAffectsDrawing = on;
    }

    WidgetChildSprite* SpriteWidget::SpriteGet()
    {
        return sprite;
    }
}
