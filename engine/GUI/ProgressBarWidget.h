#pragma once

#include "GUI/ContainerWidget.h"
#include "GUI/FloatRange.h"

// A bar that reveals part of its progress sprite by its value in the range
// (from the left, in whole steps of PixelStep pixels), or, indeterminate,
// slides a narrow window across the progress sprite once per duration.
//
// Specification keys after the container's: "StepMinimum" (1), "Maximum",
// "Minimum", "Value" (0), "PixelStep" (1), "Indeterminate" (false),
// "IndeterminateEffectBarWidth" (16 pixels), "IndeterminateEffectDuration"
// (1000 ms), "BackgroundSprite" (a child sprite object), "ProgressSprite"
// (a sprite widget specification; the child "ProgressSprite").
//     bar->ValueSet(25.0f);          // a quarter of a 0..100 bar

namespace Ambrel
{
    class ProgressBarSpriteWidget;
    class WidgetChildSprite;

    class ProgressBarWidget : public ContainerWidget, public FloatRange
    {
    public:
        ProgressBarWidget();
        ~ProgressBarWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Update(int t) override;
        void Draw() override;
        const char* TypeNameGet() override;
        bool PointTestPixel(const Point2F& localPoint) override;
        bool ValueTextGet(char* buffer, int bufferSize) override;

        virtual void PixelStepSet(float step);
        virtual float PixelStepGet();
        virtual bool IndeterminateGet();
        // Turning it on starts the sweep from its beginning.
        virtual void IndeterminateSet(bool on);
        virtual int IndeterminateEffectBarWidthGet();
        virtual void IndeterminateEffectBarWidthSet(int width);
        virtual float IndeterminateEffectDurationGet();
        virtual void IndeterminateEffectDurationSet(float duration);
        // A number kept for the game's own use.
        virtual float UserValueGet();
        virtual void UserValueSet(float userValueNew);

        void ChildRemoveBefore(Widget* child) override;

        ProgressBarSpriteWidget* ProgressSpriteGet() const { return progressSprite; }
        WidgetChildSprite* BackgroundSpriteGet() const { return backgroundSprite; }

    protected:
        void DefaultsSet();
        void SpritesRelease();

        bool indeterminate;
        int indeterminateEffectBarWidth;
        float indeterminateEffectDuration;
        float userValue;
        float pixelStep;
        WidgetChildSprite* backgroundSprite;
        ProgressBarSpriteWidget* progressSprite;
    };
}
