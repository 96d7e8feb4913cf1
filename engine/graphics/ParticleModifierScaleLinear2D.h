#pragma once

#include "data/Point2F.h"
#include "graphics/ParticleModifier2D.h"

// "ScaleLinear": each particle draws a begin scale and an end scale from
// their ranges when it starts ("ScaleBeginMin" .. "ScaleBeginMax",
// "ScaleEndMin" .. "ScaleEndMax"; without all four, "ScaleBegin" and
// "ScaleEnd" collapsed, default 1|1) and goes from one to the other over its
// life along a progression ("Progression", default "Linear"). One modifier
// per particle.

namespace Ambrel
{
    class JSONValue;
    class ParticleEffectEmitter2D;
    class Progression;

    class ParticleModifierScaleLinear2D : public ParticleModifier2D
    {
    public:
        ParticleModifierScaleLinear2D(const Point2F& beginMinNew, const Point2F& beginMaxNew, const Point2F& endMinNew, const Point2F& endMaxNew,
                                      Progression* progressionNew);

        void Update(Particle2D* particle, int milliseconds) override;
        // Draws this life's begin and end scales and applies the begin.
        void ParticleInit(Particle2D* particle) override;

        // The initializer registered as "ScaleLinear": one modifier for every
        // particle of the emitter.
        static bool Attach(const char* typeName, ParticleEffectEmitter2D* emitter, const JSONValue* modifier, int heapId, int tempHeapId,
                           const char* fileName);

        const Point2F& BeginGet() const { return begin; }
        const Point2F& EndGet() const { return end; }

    protected:
        Point2F beginMin;
        Point2F beginMax;
        Point2F endMin;
        Point2F endMax;
        Point2F begin;
        Point2F end;
        Progression* progression;
    };
}
