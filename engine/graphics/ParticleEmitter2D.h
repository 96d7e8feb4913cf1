#pragma once

#include "core/List.h"

// What every particle emitter shares: a fixed pool of particles (made up
// front, kept in a free list, moved to the active list when emitted and back
// when they die), an emission rate with a chance per due emission, an active
// time after which it stops emitting, pre-simulation, and a random sequence
// of its own when seeded. Derived emitters decide in Emit where and how a
// particle starts.
//
// Emission: every update adds frequency x ms / 1000 to an accumulator; while
// it is above 1, one draw r decides (r <= chance) whether a particle is
// emitted, and 1 is taken off. A full pool skips emissions silently.

namespace Ambrel
{
    class Particle2D;

    class ParticleEmitter2D
    {
    public:
        enum
        {
            // Due emissions looked at in one update at most; the rest of a
            // larger backlog (an absurd frequency or a huge time step) is
            // dropped, so an update always ends.
            EMISSIONS_PER_UPDATE_MAX = 65536,
            // Pre-simulation steps at most (the warm-up is shortened to fit).
            PRE_SIMULATE_STEP_COUNT_MAX = 1000
        };

        ParticleEmitter2D();
        virtual ~ParticleEmitter2D();

        // Deletes the particles.
        virtual void Deinit();
        // Updates the live particles (taking back the dead ones), counts the
        // active time down and emits what is due.
        virtual void Update(int milliseconds);
        // Draws every live particle.
        virtual void Draw();
        // Puts a particle into the pool (free); the emitter owns it from then on.
        virtual void ParticleAdd(Particle2D* particle);
        // Takes a particle out of the pool, giving ownership back; false when
        // it is not there.
        virtual bool ParticleRemove(Particle2D* particle);
        // Deletes every particle of the pool.
        virtual void ParticlesClear();
        // Emits again for the active duration, pre-simulating first.
        virtual void Restart();
        virtual void EmissionStop();
        virtual bool EmittingCheck() const;
        // Starts one particle from the pool, if one is free.
        virtual void Emit() = 0;

        // -1: emit forever; otherwise the remaining time is cut to ms.
        void ActiveDurationSet(int milliseconds);
        // Runs the updates of the pre-simulation time.
        void PreSimulate();
        void KillAll();

        // The next r in 0..1: from the emitter's own sequence when seeded,
        // else from the program's.
        float RandomDraw();
        // Both words of the emitter's sequence take the seed.
        void SeedSet(unsigned int seed);
        bool SeededCheck() const { return seeded; }

        bool InitializedCheck() const { return initialized; }
        int ActiveRemainingGet() const { return activeRemaining; }
        int ActiveDurationGet() const { return activeDuration; }
        float EmissionFrequencyGet() const { return emissionFrequency; }
        void EmissionFrequencySet(float frequency) { emissionFrequency = frequency; }
        float EmissionAccumulatorGet() const { return emissionAccumulator; }
        float EmissionChanceGet() const { return emissionChance; }
        void EmissionChanceSet(float chance) { emissionChance = chance; }
        int PreSimulateDurationGet() const { return preSimulateDuration; }
        int PreSimulateStepSizeGet() const { return preSimulateStepSize; }
        int ActiveParticleCountGet() const { return activeParticles.SizeGet(); }
        int FreeParticleCountGet() const { return freeParticles.SizeGet(); }
        int PoolSizeGet() const { return activeParticles.SizeGet() + freeParticles.SizeGet(); }
        List<Particle2D*>& ActiveParticlesGet() { return activeParticles; }
        List<Particle2D*>& FreeParticlesGet() { return freeParticles; }

    protected:
        // Defaults; the particle lists take their nodes from heapId.
        void EmitterInit(int heapId);
        // Moves a free particle to the end of the active list; null when none is free.
        Particle2D* ParticleTake();

        bool initialized;
        int activeRemaining;
        int activeDuration;
        float emissionFrequency;
        float emissionAccumulator;
        float emissionChance;
        int preSimulateDuration;
        int preSimulateStepSize;
        bool seeded;
        unsigned int randomState[2];
        ParticleEmitter2D* owner;
        List<Particle2D*> activeParticles;
        List<Particle2D*> freeParticles;

    private:
        ParticleEmitter2D(const ParticleEmitter2D&) = delete;
        ParticleEmitter2D& operator=(const ParticleEmitter2D&) = delete;
    };
}
