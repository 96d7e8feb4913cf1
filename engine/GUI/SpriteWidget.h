#pragma once

#include "GUI/Widget.h"

// A widget that shows one animated sprite of its (inherited) sprite resource
// file. Without "Bounds" the widget's bounds are the sprite's.
//
// Specification keys after the widget's: "Animation" (animation name),
// "ClippingAffectsDrawing" (bool, default true; false draws the sprite
// without cutting it to the clip area).

namespace Ambrel
{
    class WidgetChildSprite;

    class SpriteWidget : public Widget
    {
    public:
        SpriteWidget();
        ~SpriteWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Update(int t) override;
        void Draw() override;
        const char* TypeNameGet() override;
        bool PointTestPixel(const Point2F& localPoint) override;

        // Plays the named animation of resourceFile, or of the inherited
        // sprite resource file when resourceFile is null.
        virtual void AnimationSet(const char* resourceFile, const char* animationName);
        virtual void AnimationRelease();
        virtual bool ClippingAffectsDrawingGet();
        virtual void ClippingAffectsDrawingSet(bool on);
        virtual WidgetChildSprite* SpriteGet();

    protected:
        WidgetChildSprite* sprite;
        bool clippingAffectsDrawing;
    };
}
