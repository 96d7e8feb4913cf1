/*
 * A progress bar container that owns two sprites in different ways. The background sprite is not a
 * child, so this class itself updates it, draws it first, hit-tests it and frees it. The progress
 * sprite is added as a child, so the container manages it. This class keeps only a pointer,
 * cleared when the child is removed or on Deinit. On each update, ProgressBarSpriteWidget reads
 * the bar's value, range, pixel step and indeterminate settings back through the getters below.
 */
#include "GUI/ProgressBarWidget.h"

#include "GUI/ProgressBarSpriteWidget.h"
#include "GUI/WidgetChildSprite.h"
#include "core/Memory.h"
#include "data/JSONValue.h"

#include <cstdio>

namespace Ambrel
{
    ProgressBarWidget::ProgressBarWidget()
        : indeterminate(false), indeterminateEffectBarWidth(16), indeterminateEffectDuration(1000.0f), userValue(0.0f),
          pixelStep(1.0f), backgroundSprite(nullptr), progressSprite(nullptr)
    {
    }

    ProgressBarWidget::~ProgressBarWidget()
    {
    }

    // Resets the FloatRange fields too. The sprite pointers are set to null without being
    // released.
    void ProgressBarWidget::DefaultsSet()
    {
        indeterminate = false;
        indeterminateEffectBarWidth = 16;
        indeterminateEffectDuration = 1000.0f;
        userValue = 0.0f;
        pixelStep = 1.0f;
        backgroundSprite = nullptr;
        progressSprite = nullptr;
        minimum = 0.0f;
        maximum = 0.0f;
        stepMinimum = 1.0f;
        value = 0.0f;
    }

    bool ProgressBarWidget::Init(const char* nameNew, Widget* parentNew)
    {
        ContainerWidget::Init(nameNew, parentNew);
        DefaultsSet();
        return true;
    }

    bool ProgressBarWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        // The container part (common keys, children) first.
        ContainerWidget::Init(nameNew, parentNew, specification);
        // Runs after the container's Init, so the keys read below override these defaults.
        DefaultsSet();
        if (!specification || !specification->ObjectCheck())
            return true;
        const char* typeName = TypeNameGet();
        // The widget name is passed to the warnings only when one was given.
        const char* widgetName = nameGiven ? name : nullptr;
        float step = 1.0f, maximumNew = 0.0f, minimumNew = 0.0f, valueNew = 0.0f;
        specification->NumberGet(&step, "StepMinimum", 1.0f, typeName, widgetName);
        specification->NumberGet(&maximumNew, "Maximum", 0.0f, typeName, widgetName);
        specification->NumberGet(&minimumNew, "Minimum", 0.0f, typeName, widgetName);
        specification->NumberGet(&valueNew, "Value", 0.0f, typeName, widgetName);
        // A value off the step grid is only warned about and is still applied.
        if (!FloatRange::MultipleCheck(maximumNew, step, minimumNew))
            FloatRange::MultipleWarn(typeName, widgetName, "Maximum", maximumNew, step, minimumNew);
        if (!FloatRange::MultipleCheck(valueNew, step, minimumNew))
            FloatRange::MultipleWarn(typeName, widgetName, "Value", valueNew, step, minimumNew);
        // The value is set last, once the range and step it belongs to are in place.
        MaximumSet(maximumNew);
        MinimumSet(minimumNew);
        StepMinimumSet(step);
        ValueSet(valueNew);
        specification->NumberGet(&pixelStep, "PixelStep", 1.0f, typeName, widgetName);
        // The key is read only when it holds a boolean.
        if (KeyTypeCheck(specification, "Indeterminate", JSONValue::TYPE_BOOLEAN))
            specification->BooleanGet(&indeterminate, "Indeterminate", false, typeName, widgetName);
        float barWidth = 16.0f;
        specification->NumberGet(&barWidth, "IndeterminateEffectBarWidth", 16.0f, typeName, widgetName);
        // Truncated toward zero, so 16.9 becomes 16.
        indeterminateEffectBarWidth = (int)barWidth;
        specification->NumberGet(&indeterminateEffectDuration, "IndeterminateEffectDuration", 1000.0f, typeName, widgetName);

        JSONValue* background = specification->ObjectGet("BackgroundSprite");
        if (!background->NullCheck())
        {
            backgroundSprite = AMBREL_NEW(HEAP_DEFAULT) WidgetChildSprite();
            // The background is not added as a child; Update, Draw, PointTestPixel and
            // SpritesRelease handle it here.
            backgroundSprite->Init(background, this);
        }
        JSONValue* progress = specification->ObjectGet("ProgressSprite");
        // The progress sprite is created only when the key holds an object.
        if (!progress->NullCheck() && KeyTypeCheck(specification, "ProgressSprite", JSONValue::TYPE_OBJECT))
        {
            progressSprite = AMBREL_NEW(HEAP_DEFAULT) ProgressBarSpriteWidget();
            progressSprite->Init("ProgressSprite", this, progress);
            ChildAdd(progressSprite);
        }
        // Without given bounds the bar covers its two sprites.
        if (specification->ObjectGet("Bounds")->NullCheck())
        {
            // Starts from the bounds left by the container's Init.
            Box2F box = bounds;
            // A background without an animation does not widen the bounds.
            if (backgroundSprite && backgroundSprite->AnimationGet())
                box = box.UnionGet(backgroundSprite->BoundsPlacedGet());
            if (progressSprite)
            {
                Box2F sprite = progressSprite->BoundsGet();
                Point2F at = progressSprite->PositionGet();
                // The progress sprite's own box is shifted by its position into the bar's space.
                box = box.UnionGet(Box2F(sprite.x + at.x, sprite.y + at.y, sprite.width, sprite.height));
            }
            BoundsSet(box);
        }
        return true;
    }

    // Frees only the background sprite; the progress sprite is released with the children.
    void ProgressBarWidget::SpritesRelease()
    {
        if (backgroundSprite)
        {
            backgroundSprite->Deinit();
            delete backgroundSprite;
            backgroundSprite = nullptr;
        }
    }

    void ProgressBarWidget::Deinit()
    {
        SpritesRelease();
        // The pointer is dropped before the container tears down its children, so it is never left
        // pointing at a freed child.
        progressSprite = nullptr;
        ContainerWidget::Deinit();
    }

    // Keeps progressSprite from outliving a removed child.
    void ProgressBarWidget::ChildRemoveBefore(Widget* child)
    {
        if (child && (child == progressSprite))
            progressSprite = nullptr;
        ContainerWidget::ChildRemoveBefore(child);
    }

    void ProgressBarWidget::Update(int t)
    {
        // The background is not in the child list, so it is updated here, ahead of the children.
        if (backgroundSprite)
            backgroundSprite->Update(t);
        ContainerWidget::Update(t);
    }

    void ProgressBarWidget::Draw()
    {
        if (!VisibleCheck())
            return;
        // Drawn before the children, so it lies behind the progress sprite.
        if (backgroundSprite)
            backgroundSprite->Draw();
        ContainerWidget::Draw();
    }

    const char* ProgressBarWidget::TypeNameGet()
    {
        return "ProgressBarWidget";
    }

    bool ProgressBarWidget::PointTestPixel(const Point2F& localPoint)
    {
        // A pixel hit on the background counts as a hit on the bar.
        if (backgroundSprite && backgroundSprite->PixelHitCheck(localPoint))
            return true;
        return ContainerWidget::PointTestPixel(localPoint);
    }

    bool ProgressBarWidget::ValueTextGet(char* buffer, int bufferSize)
    {
        // The text is cut to fit bufferSize. A value of 25 gives "25.00".
        if (indeterminate)
            snprintf(buffer, (size_t)bufferSize, "indeterminate");
        else
            snprintf(buffer, (size_t)bufferSize, "%.2f", (double)value);
        return true;
    }

    void ProgressBarWidget::PixelStepSet(float step)
    {
        pixelStep = step;
    }

    float ProgressBarWidget::PixelStepGet()
    {
        return pixelStep;
    }

    bool ProgressBarWidget::IndeterminateGet()
    {
        return indeterminate;
    }

    void ProgressBarWidget::IndeterminateSet(bool on)
    {
        indeterminate = on;
        // Restarts the sweep only when turning on with a progress sprite present.
        if (on && progressSprite)
            progressSprite->EffectTimeSet(0.0f);
    }

    int ProgressBarWidget::IndeterminateEffectBarWidthGet()
    {
        return indeterminateEffectBarWidth;
    }

    void ProgressBarWidget::IndeterminateEffectBarWidthSet(int width)
    {
        indeterminateEffectBarWidth = width;
    }

    float ProgressBarWidget::IndeterminateEffectDurationGet()
    {
        return indeterminateEffectDuration;
    }

    void ProgressBarWidget::IndeterminateEffectDurationSet(float duration)
    {
        indeterminateEffectDuration = duration;
    }

    float ProgressBarWidget::UserValueGet()
    {
        return userValue;
    }

    void ProgressBarWidget::UserValueSet(float userValueNew)
    {
        userValue = userValueNew;
    }
}
