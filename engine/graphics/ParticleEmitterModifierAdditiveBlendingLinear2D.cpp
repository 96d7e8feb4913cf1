/*
 * Fades the additive blending of every particle of one emitter from begin to end over its life:
 * ParticleInit sets begin at emission, and each Update sets begin + (end - begin) x
 * progression(life fraction) on the live active particles. Attach reads the two numbers from a
 * modifier's JSON object and adds a new instance to the emitter.
 */
#include "graphics/ParticleEmitterModifierAdditiveBlendingLinear2D.h"

#include "core/Memory.h"
#include "core/Progression.h"
#include "data/JSONValue.h"
#include "graphics/Particle2D.h"
#include "graphics/ParticleEffectEmitter2D.h"
#include "graphics/ParticleManager2D.h"

namespace Ambrel
{
    ParticleEmitterModifierAdditiveBlendingLinear2D::ParticleEmitterModifierAdditiveBlendingLinear2D(float beginNew, float endNew, Progression* progressionNew)
        : begin(beginNew), end(endNew), progression(progressionNew)
    {
    }

    void ParticleEmitterModifierAdditiveBlendingLinear2D::Update(ParticleEmitter2D* emitter, int)
    {
        List<Particle2D*>& particles = emitter->ActiveParticlesGet();
        for (List<Particle2D*>::Iterator it = particles.Begin(); it.ValidCheck(); it.Next())
        {
            Particle2D* particle = *it;
            float life = particle->LifeFractionGet();
            // A negative life fraction is skipped. Example: begin 1 and end 0 with a progression
            // value of 0.25 give 0.75.
            if (particle->AliveCheck() && life >= 0.0f)
            {
                particle->AdditiveBlendingSet(begin + (end - begin) * progression->ValueGet(life));
            }
        }
    }

    void ParticleEmitterModifierAdditiveBlendingLinear2D::ParticleInit(Particle2D* particle)
    {
        particle->AdditiveBlendingSet(begin);
    }

    bool ParticleEmitterModifierAdditiveBlendingLinear2D::Attach(const char*, ParticleEffectEmitter2D* emitter, const JSONValue* modifier, int heapId, int,
                                                                 const char*)
    {
        if (!emitter || !modifier)
        {
            return false;
        }
        // A missing or non-number key gives 0, so an empty object keeps the blending at 0 all
        // life.
        float begin = modifier->NumberCheck("AdditiveBlendingBegin") ? modifier->ObjectGet("AdditiveBlendingBegin")->FloatGet() : 0.0f;
        float end = modifier->NumberCheck("AdditiveBlendingEnd") ? modifier->ObjectGet("AdditiveBlendingEnd")->FloatGet() : 0.0f;
        // The modifier is made on heapId and owned by the emitter; Attach fails only on a null
        // emitter or object.
        emitter->ModifierAdd(AMBREL_NEW(heapId) ParticleEmitterModifierAdditiveBlendingLinear2D(begin, end, ParticleManager2D::ProgressionRead(modifier)));
        return true;
    }
}
