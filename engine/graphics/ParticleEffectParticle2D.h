#pragma once

#include "core/Table.h"
#include "graphics/Particle2D.h"

// The particle of effect files: a Particle2D with modifiers of its own (one
// object per particle, such as a scale range drawn anew for every life),
// which it owns.

namespace Ambrel
{
    class ParticleModifier2D;

    class ParticleEffectParticle2D : public Particle2D
    {
    public:
        ParticleEffectParticle2D();
        ~ParticleEffectParticle2D() override;

        // Deletes the modifiers too.
        void Deinit() override;
        // Moves the particle, then runs its modifiers while it lives.
        void Update(int milliseconds) override;
        // Starts the life, then lets every modifier set its starting values.
        void Start() override;

        // Takes ownership.
        void ModifierAdd(ParticleModifier2D* modifier);
        int ModifierCountGet() const { return modifiers.SizeGet(); }
        ParticleModifier2D* ModifierGet(int index) const { return modifiers[index]; }

    protected:
        Table<ParticleModifier2D*> modifiers;
    };
}
