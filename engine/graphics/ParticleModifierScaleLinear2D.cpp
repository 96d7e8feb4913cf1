/*
 * Gives every particle its own scale modifier. Each time the particle starts a life, the modifier
 * picks a begin scale and an end scale from their ranges, then blends between them by life
 * fraction through a progression curve. Attach reads either all four range keys or the two single
 * keys, then builds one modifier for each particle in both the emitter's free list and its active
 * list, so recycled particles already carry one. Lerp is the componentwise blend used both for the
 * draw and for each update.
 */
#include "graphics/ParticleModifierScaleLinear2D.h"

#include "core/Assert.h"
#include "core/Memory.h"
#include "core/Progression.h"
#include "core/Random.h"
#include "data/JSONValue.h"
#include "graphics/ParticleEffectEmitter2D.h"
#include "graphics/ParticleEffectParticle2D.h"
#include "graphics/ParticleManager2D.h"

namespace Ambrel
{
    namespace
    {
        Point2F Lerp(const Point2F& from, const Point2F& to, float r)
        {
            // Each axis is blended separately. From (1,1) to (3,2) with r 0.5 the result is
            // (2,1.5).
            return Point2F(from.x + (to.x - from.x) * r, from.y + (to.y - from.y) * r);
        }

        void AttachToEach(List<Particle2D*>& particles, const Point2F* scales, Progression* progression, int heapId)
        {
            for (List<Particle2D*>::Iterator it = particles.Begin(); it.ValidCheck(); it.Next())
            {
                // ModifierAdd belongs to the effect particle type, so the particle is cast first.
                // A particle of another type asserts and is then skipped.
                ParticleEffectParticle2D* particle = dynamic_cast<ParticleEffectParticle2D*>(*it);
                AMBREL_ASSERT(particle);
                if (particle)
                {
                    particle->ModifierAdd(AMBREL_NEW(heapId) ParticleModifierScaleLinear2D(scales[0], scales[1], scales[2], scales[3], progression));
                }
            }
        }
    }

    // begin and end start at the minimums until the first ParticleInit draws values for them.
    ParticleModifierScaleLinear2D::ParticleModifierScaleLinear2D(const Point2F& beginMinNew, const Point2F& beginMaxNew, const Point2F& endMinNew,
                                                                 const Point2F& endMaxNew, Progression* progressionNew)
        : beginMin(beginMinNew),
          beginMax(beginMaxNew),
          endMin(endMinNew),
          endMax(endMaxNew),
          begin(beginMinNew),
          end(endMinNew),
          progression(progressionNew)
    {
    }

    void ParticleModifierScaleLinear2D::Update(Particle2D* particle, int)
    {
        float life = particle->LifeFractionGet();
        // A negative life fraction leaves the scale as it is.
        if (life >= 0.0f)
        {
            particle->ScaleSet(Lerp(begin, end, progression->ValueGet(life)));
        }
    }

    void ParticleModifierScaleLinear2D::ParticleInit(Particle2D* particle)
    {
        ParticleEmitter2D* emitter = particle->EmitterGet();
        // The emitter's random source is used when the particle has an emitter, and the global one
        // otherwise. The two draws are independent, so the begin and end scales are unrelated
        // within their ranges.
        float r1 = emitter ? emitter->RandomDraw() : RandomFloatGet();
        float r2 = emitter ? emitter->RandomDraw() : RandomFloatGet();
        // With beginMin (1,1), beginMax (2,2) and r1 0.25, begin becomes (1.25,1.25). When min
        // equals max, every life gets the same value.
        begin = Lerp(beginMin, beginMax, r1);
        end = Lerp(endMin, endMax, r2);
        particle->ScaleSet(begin);
    }

    bool ParticleModifierScaleLinear2D::Attach(const char*, ParticleEffectEmitter2D* emitter, const JSONValue* modifier, int heapId, int,
                                               const char* fileName)
    {
        if (!emitter || !modifier)
        {
            return false;
        }
        const char* caller = "ParticleModifierScaleLinear2D::Attach";
        const Point2F one(1.0f, 1.0f);
        // beginMin, beginMax, endMin, endMax
        Point2F scales[4] = {one, one, one, one};
        // The ranges are used only when all four keys are present. If any one is missing, the
        // single "ScaleBegin" and "ScaleEnd" keys are read instead.
        if (modifier->StringCheck("ScaleBeginMin") && modifier->StringCheck("ScaleBeginMax") && modifier->StringCheck("ScaleEndMin") &&
            modifier->StringCheck("ScaleEndMax"))
        {
            modifier->Point2FGet(&scales[0], "ScaleBeginMin", one, caller, fileName);
            modifier->Point2FGet(&scales[1], "ScaleBeginMax", one, caller, fileName);
            modifier->Point2FGet(&scales[2], "ScaleEndMin", one, caller, fileName);
            modifier->Point2FGet(&scales[3], "ScaleEndMax", one, caller, fileName);
        }
        else
        {
            modifier->Point2FGet(&scales[0], "ScaleBegin", one, caller, fileName);
            modifier->Point2FGet(&scales[2], "ScaleEnd", one, caller, fileName);
            // The ranges collapse to one value each, so every draw in ParticleInit returns the
            // configured scale.
            scales[1] = scales[0];
            scales[3] = scales[2];
        }
        Progression* progression = ParticleManager2D::ProgressionRead(modifier);
        // Both lists are covered so that particles still waiting to be emitted get a modifier as
        // well as live ones. The curve pointer is shared by all of them.
        AttachToEach(emitter->FreeParticlesGet(), scales, progression, heapId);
        AttachToEach(emitter->ActiveParticlesGet(), scales, progression, heapId);
        return true;
    }
}
