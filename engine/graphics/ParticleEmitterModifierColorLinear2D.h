#pragma once

#include "data/ColorRGBA8.h"
#include "graphics/ParticleEmitterModifier2D.h"

// "ColorLinear": every particle of the emitter goes from "ColorBegin" to
// "ColorEnd" over its life along a progression ("Progression", default
// "Linear"). Particles of unlimited life keep their colour.

namespace Ambrel
{
    class JSONValue;
    class ParticleEffectEmitter2D;
    class Progression;

    class ParticleEmitterModifierColorLinear2D : public ParticleEmitterModifier2D
    {
    public:
        ParticleEmitterModifierColorLinear2D(const ColorRGBA8& colorBeginNew, const ColorRGBA8& colorEndNew, Progression* progressionNew);

        void Update(ParticleEmitter2D* emitter, int milliseconds) override;
        void ParticleInit(Particle2D* particle) override;

        // The initializer registered as "ColorLinear".
        static bool Attach(const char* typeName, ParticleEffectEmitter2D* emitter, const JSONValue* modifier, int heapId, int tempHeapId,
                           const char* fileName);

        const ColorRGBA8& ColorBeginGet() const { return colorBegin; }
        const ColorRGBA8& ColorEndGet() const { return colorEnd; }
        Progression* ProgressionGet() const { return progression; }

    protected:
        ColorRGBA8 colorBegin;
        ColorRGBA8 colorEnd;
        Progression* progression;
    };
}
