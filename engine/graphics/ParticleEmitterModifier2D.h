#pragma once

// A change applied to every particle of an emitter over its life (one object
// per emitter, owned by the emitter). ParticleModifier2D is the per-particle
// kind.

namespace Ambrel
{
    class Particle2D;
    class ParticleEmitter2D;

    class ParticleEmitterModifier2D
    {
    public:
        ParticleEmitterModifier2D() {}
        virtual ~ParticleEmitterModifier2D() {}
        virtual void Deinit() {}
        // After the emitter's update: applies the change to its active particles.
        virtual void Update(ParticleEmitter2D* emitter, int milliseconds) = 0;
        // When a particle of the emitter is emitted, before it starts.
        virtual void ParticleInit(Particle2D* particle) = 0;

    private:
        ParticleEmitterModifier2D(const ParticleEmitterModifier2D&) = delete;
        ParticleEmitterModifier2D& operator=(const ParticleEmitterModifier2D&) = delete;
    };
}
