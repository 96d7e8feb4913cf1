/*
 * The progress sprite of a ProgressBarWidget, placed as that bar's child. After each sprite update
 * it reads the parent's range, value, pixel step and indeterminate settings, and sets a clip box
 * over the part to reveal. In the indeterminate case, effectTime accumulates the update times and
 * drives a window that slides across the sprite.
 */
#include "GUI/ProgressBarSpriteWidget.h"

#include "GUI/ProgressBarWidget.h"
#include "GUI/WidgetChildSprite.h"

#include <cmath>

namespace Ambrel
{
    namespace
    {
        // Rounds to the nearest multiple, with halves going up: v 10 and step 4 give floor(3) * 4
        // = 12. Callers pass only a non-zero step.
        float NearestMultiple(float v, float step)
        {
            return std::floor(v / step + 0.5f) * step;
        }
    }

    ProgressBarSpriteWidget::ProgressBarSpriteWidget() : effectTime(0.0f)
    {
    }

    ProgressBarSpriteWidget::~ProgressBarSpriteWidget()
    {
    }

    bool ProgressBarSpriteWidget::Init(const char* nameNew, Widget* parentNew)
    {
        SpriteWidget::Init(nameNew, parentNew);
        effectTime = 0.0f;
        return true;
    }

    void ProgressBarSpriteWidget::Update(int t)
    {
        SpriteWidget::Update(t);
        // Without a ProgressBarWidget parent, a sprite or an animation, the clip area is left as
        // it was.
        ProgressBarWidget* bar = dynamic_cast<ProgressBarWidget*>(parent);
        if (!sprite || !sprite->AnimationGet() || !bar)
            return;
        // A negative step is taken by its size.
        float step = std::fabs(bar->PixelStepGet());
        Point2F frame = sprite->FrameSizeGet(0);
        Point2F offset = sprite->OffsetGet();
        Point2F at = PositionGet();
        float dx = 0.0f;
        float width;
        if (bar->IndeterminateGet())
        {
            effectTime += (float)t;
            int duration = (int)bar->IndeterminateEffectDurationGet();
            float barWidth = (float)bar->IndeterminateEffectBarWidthGet();
            // A duration of 0 (or below) does not sweep.
            if (duration > 0)
            {
                // Wraps the time into one duration; the integer cast drops fractions. For example,
                // 1250 with a duration of 1000 gives 250.
                effectTime = (float)((int)effectTime % duration);
                // dx runs from -barWidth to frame.x. With barWidth 16, a frame of 100 and time 250
                // of 1000, dx is 0.25 * 116 - 16 = 13.
                dx = effectTime / (float)duration * (barWidth + frame.x) - barWidth;
            }
            else
            {
                effectTime = 0.0f;
            }
            width = barWidth;
            if (step != 0.0f)
            {
                // The width and the on-screen left edge are both snapped to the pixel step; dx is
                // then recomputed from the snapped edge.
                width = NearestMultiple(width, step);
                float x = NearestMultiple(offset.x + at.x + dx, step);
                dx = x - offset.x - at.x;
            }
        }
        else
        {
            float range = bar->MaximumGet() - bar->MinimumGet();
            // Proportional reveal: minimum 0, maximum 100, value 25 and a 200-pixel frame give 50.
            // An empty range shows the whole frame.
            width = (range != 0.0f) ? (bar->ValueGet() - bar->MinimumGet()) * frame.x / range : frame.x;
            if (step != 0.0f)
                width = std::floor(width / step) * step;
            // A minimum above the maximum never reveals more than the sprite
            // or less than nothing.
            if (!(width >= 0.0f))
                width = 0.0f;
            if (width > frame.x)
                width = frame.x;
        }
        // Also catches a negative indeterminate bar width.
        if (width < 0.0f)
            width = 0.0f;
        ClipAreaSet(Box2F(offset.x + at.x + dx, offset.y + at.y, width, frame.y));
    }

    const char* ProgressBarSpriteWidget::TypeNameGet()
    {
        return "ProgressBarSpriteWidget";
    }

    bool ProgressBarSpriteWidget::ScriptTableCreateCheck()
    {
        return false;
    }

    float ProgressBarSpriteWidget::EffectTimeGet()
    {
        return effectTime;
    }

    void ProgressBarSpriteWidget::EffectTimeSet(float time)
    {
        effectTime = time;
    }
}
