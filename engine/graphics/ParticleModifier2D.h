#pragma once

// A change applied to one particle over its life (one object per particle),
// as opposed to ParticleEmitterModifier2D, one of which serves all the
// particles of an emitter. The particle owns its modifiers.

namespace Ambrel
{
    class Particle2D;

    class ParticleModifier2D
    {
    public:
        ParticleModifier2D() {}
        virtual ~ParticleModifier2D() {}
        virtual void Deinit() {}
        // After the particle moved, every update of a live particle.
        virtual void Update(Particle2D* particle, int milliseconds) = 0;
        // When the particle starts a new life.
        virtual void ParticleInit(Particle2D* particle) = 0;

    private:
        ParticleModifier2D(const ParticleModifier2D&) = delete;
        ParticleModifier2D& operator=(const ParticleModifier2D&) = delete;
    };
}
