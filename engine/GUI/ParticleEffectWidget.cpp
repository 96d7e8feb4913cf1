/*
 * Owns one ParticleEffect2D loaded from the specification's "ParticleEffect" file. It keeps the
 * effect's position in step with the widget's, advances it on each Update and draws it after the
 * widget's own drawing. Only the specification Init creates the effect. EffectRelease frees it on
 * a failed load or on Deinit, and Update, Draw and PositionSet all allow a null effect.
 */
#include "GUI/ParticleEffectWidget.h"

#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "data/JSONValue.h"
#include "graphics/ParticleEffect2D.h"
#include "graphics/Screen.h"

namespace Ambrel
{
    ParticleEffectWidget::ParticleEffectWidget() : effect(nullptr)
    {
    }

    ParticleEffectWidget::~ParticleEffectWidget()
    {
    }

    bool ParticleEffectWidget::Init(const char* nameNew, Widget* parentNew)
    {
        Widget::Init(nameNew, parentNew);
        // The specification Init relies on this reset: without a loadable effect, the widget stays
        // without one.
        effect = nullptr;
        return true;
    }

    bool ParticleEffectWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        ParticleEffectWidget::Init(nameNew, parentNew);
        if (!specification || !specification->ObjectCheck())
            return true;
        SpecificationRead(specification);
        JSONValue* effectValue = specification->ObjectGet("ParticleEffect");
        // A null value means no effect, without a warning.
        if (effectValue->NullCheck())
            return true;
        const char* effectName = effectValue->StringGet();
        // Any other non-string value warns and leaves the widget without an effect.
        if (!effectName)
        {
            WarningPrintf("ParticleEffectWidget::Init -- %s can only be a string that specifies the file containing the details of the effect.\n",
                          "ParticleEffect");
            return true;
        }
        effect = AMBREL_NEW(HEAP_DEFAULT) ParticleEffect2D();
        // Placed first: loading warms the emitters up where the effect is.
        effect->PositionSet(position);
        // A missing or damaged file is reported by the effect; the widget
        // then shows nothing.
        if (!effect->Load(effectName, theFileManager, HEAP_DEFAULT, HEAP_TEMP))
        {
            EffectRelease();
            return true;
        }
        return true;
    }

    void ParticleEffectWidget::EffectRelease()
    {
        if (effect)
        {
            // The effect is deinitialised before it is deleted, and the pointer is cleared so a
            // second release does nothing.
            effect->Deinit();
            delete effect;
            effect = nullptr;
        }
    }

    void ParticleEffectWidget::Deinit()
    {
        EffectRelease();
        Widget::Deinit();
    }

    void ParticleEffectWidget::Update(int t)
    {
        Widget::Update(t);
        if (effect)
            effect->Update(t);
    }

    void ParticleEffectWidget::Draw()
    {
        // A hidden widget skips the base drawing as well as the effect.
        if (!VisibleCheck())
            return;
        Widget::Draw();
        if (!effect)
            return;
        // The effect's positions are in the parent's space, which the
        // widget's own translation would count twice.
        theScreen.MatrixPush();
        theScreen.TranslateBefore(-position.x, -position.y, 0.0f);
        effect->Draw();
        theScreen.MatrixPop();
    }

    const char* ParticleEffectWidget::TypeNameGet()
    {
        return "ParticleEffectWidget";
    }

    void ParticleEffectWidget::PositionSet(const Point2F& positionNew)
    {
        // The effect moves with the widget, so new particles start at the new position.
        Widget::PositionSet(positionNew);
        if (effect)
            effect->PositionSet(positionNew);
    }
}
