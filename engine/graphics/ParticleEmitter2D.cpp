/*
 * Keeps each emitter's pool in two lists, free and active, and moves particles between them:
 * ParticleTake moves a free one to the end of the active list, and Update moves dead ones to the
 * front of the free list after updating them. Update also counts the active time down and turns
 * elapsed time into due emissions through the accumulator, each gated by RandomDraw, which reads
 * the emitter's own two words once SeedSet has run. EmitterInit gives the lists their allocator
 * and sets the initialized flag that Update, Draw, Restart and the other checks assert.
 */
#include "graphics/ParticleEmitter2D.h"

#include <cmath>
#include <cstdint>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/Memory.h"
#include "core/Random.h"
#include "graphics/Particle2D.h"

namespace Ambrel
{
    ParticleEmitter2D::ParticleEmitter2D()
        : initialized(false),
          activeRemaining(-1),
          activeDuration(-1),
          emissionFrequency(0.0f),
          emissionAccumulator(0.0f),
          emissionChance(1.0f),
          preSimulateDuration(0),
          preSimulateStepSize(33),
          seeded(false),
          owner(this),
          activeParticles(),
          freeParticles()
    {
        randomState[0] = 0;
        randomState[1] = 0;
    }

    ParticleEmitter2D::~ParticleEmitter2D()
    {
        ParticleEmitter2D::Deinit();
    }

    // Resets every emission setting to the constructor's defaults; a heapId outside
    // 0..HEAP_COUNT-1 falls back to the default heap.
    void ParticleEmitter2D::EmitterInit(int heapId)
    {
        activeRemaining = -1;
        activeDuration = -1;
        emissionFrequency = 0.0f;
        emissionAccumulator = 0.0f;
        emissionChance = 1.0f;
        preSimulateDuration = 0;
        preSimulateStepSize = 33;
        seeded = false;
        randomState[0] = 0;
        randomState[1] = 0;
        owner = this;
        Allocator* allocator = allocatorTable[(heapId >= 0 && heapId < HEAP_COUNT) ? heapId : HEAP_DEFAULT];
        activeParticles.Init(allocator);
        freeParticles.Init(allocator);
        initialized = true;
    }

    void ParticleEmitter2D::Deinit()
    {
        // The particles are deleted while the lists still hold them, then the lists themselves are
        // released.
        ParticlesClear();
        activeParticles.Deinit();
        freeParticles.Deinit();
        initialized = false;
    }

    void ParticleEmitter2D::Update(int milliseconds)
    {
        AMBREL_ASSERT(initialized);
        if (!initialized)
        {
            return;
        }
        // The iterator is advanced only when the particle stays; a dead one is removed through it
        // instead.
        for (List<Particle2D*>::Iterator it = activeParticles.Begin(); it.ValidCheck();)
        {
            Particle2D* particle = *it;
            if (particle->AliveCheck())
            {
                particle->Update(milliseconds);
            }
            // Aliveness is checked again because the update itself may end the life, so a particle
            // dying in this step goes back to the free list at once.
            if (particle->AliveCheck())
            {
                it.Next();
            }
            else
            {
                activeParticles.Remove(it);
                // ParticleTake takes from the front, so the particle that died last is reused
                // first.
                freeParticles.AddFirst(particle);
            }
        }

        // -1 (forever) and 0 (stopped) stay as they are; any other value is counted down.
        if (activeRemaining != 0 && activeRemaining != -1)
        {
            // The subtraction is done in 64 bits and clamped: 50 remaining minus an 80 ms step
            // gives 0, not -30, and a negative step cannot push the count past INT32_MAX.
            int64_t remaining = (int64_t)activeRemaining - milliseconds;
            activeRemaining = remaining < 0 ? 0 : (remaining > INT32_MAX ? INT32_MAX : (int)remaining);
        }

        if (emissionFrequency != 0.0f && emissionChance != 0.0f && activeRemaining != 0)
        {
            // Example: 30 per second over a 33 ms step adds 0.99; with 0.2 carried the accumulator
            // reaches 1.19, so one emission is decided and 0.19 is kept.
            emissionAccumulator += emissionFrequency * (float)milliseconds / 1000.0f;
            int looked = 0;
            // Strictly above 1: an accumulator of exactly 1.0 waits for the next update.
            while (emissionAccumulator > 1.0f)
            {
                if (looked == EMISSIONS_PER_UPDATE_MAX)
                {
                    // Example: with 70000.5 due, 65536 are looked at, leaving 4464.5, of which
                    // only the fraction 0.5 is kept.
                    emissionAccumulator = std::fmod(emissionAccumulator, 1.0f);
                    break;
                }
                // Every due emission costs one draw whether or not it emits, so the number of
                // draws depends only on the elapsed time and the frequency.
                if (RandomDraw() <= emissionChance)
                {
                    Emit();
                }
                emissionAccumulator -= 1.0f;
                looked++;
            }
            // An infinite rate leaves nothing sensible to carry over.
            if (!std::isfinite(emissionAccumulator))
            {
                emissionAccumulator = 0.0f;
            }
        }
    }

    void ParticleEmitter2D::Draw()
    {
        AMBREL_ASSERT(initialized);
        for (List<Particle2D*>::Iterator it = activeParticles.Begin(); it.ValidCheck(); it.Next())
        {
            Particle2D* particle = *it;
            if (particle->AliveCheck())
            {
                particle->Draw();
            }
        }
    }

    void ParticleEmitter2D::ParticleAdd(Particle2D* particle)
    {
        AMBREL_ASSERT(particle);
        if (!particle)
        {
            return;
        }
        freeParticles.AddLast(particle);
        // Moving between the lists reuses nodes instead of allocating.
        int poolSize = PoolSizeGet();
        activeParticles.PoolCapacitySet(poolSize);
        freeParticles.PoolCapacitySet(poolSize);
    }

    bool ParticleEmitter2D::ParticleRemove(Particle2D* particle)
    {
        // The particle is only unlinked, not deleted; false when it is in neither list.
        return freeParticles.RemoveValue(particle) || activeParticles.RemoveValue(particle);
    }

    void ParticleEmitter2D::ParticlesClear()
    {
        while (!activeParticles.EmptyCheck())
        {
            Particle2D* particle = activeParticles.RemoveLast();
            // Each particle is deinitialized before it is deleted; the node pools are emptied
            // afterwards.
            particle->Deinit();
            delete particle;
        }
        while (!freeParticles.EmptyCheck())
        {
            Particle2D* particle = freeParticles.RemoveLast();
            particle->Deinit();
            delete particle;
        }
        activeParticles.PoolCapacitySet(0);
        freeParticles.PoolCapacitySet(0);
    }

    Particle2D* ParticleEmitter2D::ParticleTake()
    {
        if (freeParticles.EmptyCheck())
        {
            return nullptr;
        }
        Particle2D* particle = freeParticles.FirstValueGet();
        freeParticles.Remove(freeParticles.FirstGet());
        activeParticles.AddLast(particle);
        return particle;
    }

    void ParticleEmitter2D::Restart()
    {
        AMBREL_ASSERT(initialized);
        // A duration of -1 makes the restarted emitter emit forever; pre-simulation then runs real
        // updates, so it emits too.
        activeRemaining = activeDuration;
        PreSimulate();
    }

    void ParticleEmitter2D::PreSimulate()
    {
        AMBREL_ASSERT(initialized);
        if (!initialized || preSimulateDuration <= 0 || preSimulateStepSize <= 0)
        {
            return;
        }
        // Example: 1000 ms in 33 ms steps gives 30 steps, 990 ms; the remaining 10 ms are not
        // simulated.
        int steps = preSimulateDuration / preSimulateStepSize;
        if (steps > PRE_SIMULATE_STEP_COUNT_MAX)
        {
            steps = PRE_SIMULATE_STEP_COUNT_MAX;
        }
        for (int i = 0; i < steps; i++)
        {
            Update(preSimulateStepSize);
        }
    }

    void ParticleEmitter2D::EmissionStop()
    {
        AMBREL_ASSERT(initialized);
        activeRemaining = 0;
    }

    bool ParticleEmitter2D::EmittingCheck() const
    {
        AMBREL_ASSERT(initialized);
        return activeRemaining != 0;
    }

    void ParticleEmitter2D::ActiveDurationSet(int milliseconds)
    {
        if (milliseconds == -1)
        {
            activeDuration = -1;
            activeRemaining = -1;
            return;
        }
        activeDuration = milliseconds;
        // An emitter emitting forever gets the full new duration; otherwise the remaining time is
        // only cut: 500 remaining with a new 300 gives 300, with 800 it stays 500, and a negative
        // duration gives 0.
        if (activeRemaining == -1)
        {
            activeRemaining = milliseconds;
        }
        else
        {
            int cut = activeRemaining < milliseconds ? activeRemaining : milliseconds;
            activeRemaining = cut > 0 ? cut : 0;
        }
    }

    void ParticleEmitter2D::KillAll()
    {
        // The killed particles return to the free list in the next Update, not here.
        for (List<Particle2D*>::Iterator it = activeParticles.Begin(); it.ValidCheck(); it.Next())
        {
            Particle2D* particle = *it;
            if (particle->AliveCheck())
            {
                particle->Kill();
            }
        }
    }

    float ParticleEmitter2D::RandomDraw()
    {
        if (!seeded)
        {
            // Unseeded draws leave the emitter's own words untouched.
            return RandomFloatGet();
        }
        // The emitter's words run through the program's generator; they are
        // not restored afterwards, so later unseeded draws go on from here.
        randomSeedA = randomState[0];
        randomSeedB = randomState[1];
        float r = RandomFloatGet();
        randomState[0] = randomSeedA;
        randomState[1] = randomSeedB;
        return r;
    }

    void ParticleEmitter2D::SeedSet(unsigned int seed)
    {
        // Both words get the same seed, and seeding again restarts the same sequence.
        randomState[0] = seed;
        randomState[1] = seed;
        seeded = true;
    }
}
