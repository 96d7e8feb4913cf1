/*
 * Runs a particle's own modifiers around the base particle's life: after the base start each
 * modifier sets its starting values, after each move they act only while the particle lives, and
 * Deinit deletes them. The table gets its allocator on the first non-null add, so a particle
 * without modifiers never initializes it.
 */
#include "graphics/ParticleEffectParticle2D.h"

#include "core/Allocator.h"
#include "graphics/ParticleModifier2D.h"

namespace Ambrel
{
    ParticleEffectParticle2D::ParticleEffectParticle2D() : Particle2D(), modifiers()
    {
    }

    ParticleEffectParticle2D::~ParticleEffectParticle2D()
    {
        ParticleEffectParticle2D::Deinit();
    }

    void ParticleEffectParticle2D::Deinit()
    {
        for (int i = 0; i < modifiers.SizeGet(); i++)
        {
            modifiers[i]->Deinit();
            delete modifiers[i];
        }
        modifiers.Deinit();
        Particle2D::Deinit();
    }

    void ParticleEffectParticle2D::Update(int milliseconds)
    {
        Particle2D::Update(milliseconds);
        // The base update may end the life, and a particle that died in it skips its modifiers.
        if (!alive)
        {
            return;
        }
        for (int i = 0; i < modifiers.SizeGet(); i++)
        {
            modifiers[i]->Update(this, milliseconds);
        }
    }

    void ParticleEffectParticle2D::Start()
    {
        Particle2D::Start();
        for (int i = 0; i < modifiers.SizeGet(); i++)
        {
            modifiers[i]->ParticleInit(this);
        }
    }

    void ParticleEffectParticle2D::ModifierAdd(ParticleModifier2D* modifier)
    {
        if (!modifier)
        {
            return;
        }
        if (!modifiers.AllocatorGet())
        {
            modifiers.Init(allocatorDefault);
        }
        modifiers.Add(modifier);
    }
}
