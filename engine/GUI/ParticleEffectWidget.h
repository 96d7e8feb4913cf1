#pragma once

#include "GUI/Widget.h"

// A widget that runs a particle effect at its position. The effect lives in
// the parent's space: moving the widget moves where new particles start,
// while particles in flight stay where they are.
//
// Specification keys after the widget's: "ParticleEffect" (the effect's
// file name, as for ParticleEffect2D::Load).

namespace Ambrel
{
    class ParticleEffect2D;

    class ParticleEffectWidget : public Widget
    {
    public:
        ParticleEffectWidget();
        ~ParticleEffectWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Update(int t) override;
        void Draw() override;
        const char* TypeNameGet() override;
        void PositionSet(const Point2F& positionNew) override;

        // The effect, or null when none was loaded.
        ParticleEffect2D* EffectGet() const { return effect; }

    protected:
        void EffectRelease();

        ParticleEffect2D* effect;
    };
}
