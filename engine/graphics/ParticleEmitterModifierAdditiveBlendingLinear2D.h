#pragma once

#include "graphics/ParticleEmitterModifier2D.h"

// "AdditiveBlendingLinear": every particle of the emitter goes from
// "AdditiveBlendingBegin" to "AdditiveBlendingEnd" (0 normal, 1 additive)
// over its life along a progression ("Progression", default "Linear").

namespace Ambrel
{
    class JSONValue;
    class ParticleEffectEmitter2D;
    class Progression;

    class ParticleEmitterModifierAdditiveBlendingLinear2D : public ParticleEmitterModifier2D
    {
    public:
        ParticleEmitterModifierAdditiveBlendingLinear2D(float beginNew, float endNew, Progression* progressionNew);

        void Update(ParticleEmitter2D* emitter, int milliseconds) override;
        void ParticleInit(Particle2D* particle) override;

        // The initializer registered as "AdditiveBlendingLinear".
        static bool Attach(const char* typeName, ParticleEffectEmitter2D* emitter, const JSONValue* modifier, int heapId, int tempHeapId,
                           const char* fileName);

        float BeginGet() const { return begin; }
        float EndGet() const { return end; }

    protected:
        float begin;
        float end;
        Progression* progression;
    };
}
