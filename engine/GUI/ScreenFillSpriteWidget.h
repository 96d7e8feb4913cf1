#pragma once

#include "GUI/SpriteWidget.h"

// A sprite widget that scales and places its sprite to fill the screen's
// interface area: "FullKeepAspectRatio" covers the area keeping the
// sprite's proportions (overflowing on one axis, centred), "Full" stretches
// it onto the area exactly. Without given bounds the widget's bounds cover
// the area.
//
// Specification keys after the sprite widget's: "FillMode" ("Full" or
// "FullKeepAspectRatio", the default).

namespace Ambrel
{
    class ScreenFillSpriteWidget : public SpriteWidget
    {
    public:
        enum
        {
            FILL_MODE_FULL = 0,
            FILL_MODE_FULL_KEEP_ASPECT_RATIO = 1
        };

        ScreenFillSpriteWidget();
        ~ScreenFillSpriteWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        const char* TypeNameGet() override;
        // Also keeps the bounds from then on (Fit no longer sets them).
        void BoundsSet(const Box2F& boundsNew) override;
        using Widget::BoundsSet;
        void AnimationSet(const char* resourceFile, const char* animationName) override;
        void AnimationRelease() override;

        virtual void FillModeSet(int mode);
        virtual int FillModeGet();
        // Scales and places the widget so that its sprite fills the area.
        virtual void Fit();

        // The area the sprite fills: the screen's interface area when it
        // designates one, else its visible area, else the whole game area.
        static Box2F AreaGet();

    protected:
        int fillMode;
        bool boundsGiven;
    };
}
