/*
 * Drives the colour of every particle of one emitter from a begin colour to an end colour over the
 * particle's life, shaped by a progression curve. Attach reads "ColorBegin" and "ColorEnd" (white
 * when absent) and the curve, builds one modifier and adds it to the emitter. ParticleInit gives
 * each new life the begin colour, and Update recolours the live particles on every tick.
 */
#include "graphics/ParticleEmitterModifierColorLinear2D.h"

#include "core/Memory.h"
#include "core/Progression.h"
#include "data/JSONValue.h"
#include "graphics/ColorInterpolation.h"
#include "graphics/Particle2D.h"
#include "graphics/ParticleEffectEmitter2D.h"
#include "graphics/ParticleManager2D.h"

namespace Ambrel
{
    ParticleEmitterModifierColorLinear2D::ParticleEmitterModifierColorLinear2D(const ColorRGBA8& colorBeginNew, const ColorRGBA8& colorEndNew,
                                                                               Progression* progressionNew)
        : colorBegin(colorBeginNew), colorEnd(colorEndNew), progression(progressionNew)
    {
    }

    void ParticleEmitterModifierColorLinear2D::Update(ParticleEmitter2D* emitter, int)
    {
        List<Particle2D*>& particles = emitter->ActiveParticlesGet();
        for (List<Particle2D*>::Iterator it = particles.Begin(); it.ValidCheck(); it.Next())
        {
            Particle2D* particle = *it;
            // A negative life fraction is skipped, so those particles keep the colour they already
            // have.
            float life = particle->LifeFractionGet();
            if (particle->AliveCheck() && life >= 0.0f)
            {
                // The curve maps the life fraction to the blend factor. With a curve that returns
                // its input, life 0.25 gives a colour a quarter of the way from begin to end.
                particle->ColorSet(ColorRGBA8Interpolate(colorBegin, colorEnd, progression->ValueGet(life), true));
            }
        }
    }

    void ParticleEmitterModifierColorLinear2D::ParticleInit(Particle2D* particle)
    {
        particle->ColorSet(colorBegin);
    }

    bool ParticleEmitterModifierColorLinear2D::Attach(const char*, ParticleEffectEmitter2D* emitter, const JSONValue* modifier, int heapId, int,
                                                      const char* fileName)
    {
        if (!emitter || !modifier)
        {
            return false;
        }
        const char* caller = "ParticleEmitterModifierColorLinear2D::Attach";
        const ColorRGBA8 white(255, 255, 255, 255);
        ColorRGBA8 begin;
        ColorRGBA8 end;
        modifier->ColorRGBA8Get(&begin, "ColorBegin", white, caller, fileName);
        modifier->ColorRGBA8Get(&end, "ColorEnd", white, caller, fileName);
        // One modifier serves the whole emitter, so the colours and the curve are fixed here for
        // all its particles.
        emitter->ModifierAdd(AMBREL_NEW(heapId) ParticleEmitterModifierColorLinear2D(begin, end, ParticleManager2D::ProgressionRead(modifier)));
        return true;
    }
}
