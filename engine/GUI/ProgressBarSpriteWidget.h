#pragma once

#include "GUI/SpriteWidget.h"

// The progress sprite of a ProgressBarWidget (its parent): every update
// cuts its clip area to the part the bar reveals.

namespace Ambrel
{
    class ProgressBarSpriteWidget : public SpriteWidget
    {
    public:
        ProgressBarSpriteWidget();
        ~ProgressBarSpriteWidget() override;

        bool Init(const char* name, Widget* parent) override;
        using SpriteWidget::Init;
        void Update(int t) override;
        const char* TypeNameGet() override;
        bool ScriptTableCreateCheck() override;

        // Milliseconds into the indeterminate sweep.
        virtual float EffectTimeGet();
        virtual void EffectTimeSet(float time);

    protected:
        float effectTime;
    };
}
