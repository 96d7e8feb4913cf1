#pragma once

#include "core/Table.h"
#include "data/Box2F.h"
#include "data/ColorRGBA8.h"
#include "data/Point2F.h"
#include "graphics/ParticleEmitter2D.h"

// The emitter of particle effect files: one JSON object of the effect's
// array describes where particles start (a point, a point on a line or in a
// box, relative to the effect's position), the ranges their speed,
// direction, acceleration, damping, rotation, spin, life and scale are drawn
// from, their colour and additive blending, and the modifiers that change
// them over their lives. Every range value is lerp(min, max, r) with one draw
// r per value, always in the same order, so a seeded emitter ("Seed")
// repeats itself exactly.

namespace Ambrel
{
    class JSONValue;
    class ParticleEffect2D;
    class ParticleEmitterModifier2D;

    class ParticleEffectEmitter2D : public ParticleEmitter2D
    {
    public:
        enum
        {
            EMITTER_TYPE_POINT = 0,
            EMITTER_TYPE_LINE = 1,
            EMITTER_TYPE_BOX_FILLED = 2
        };
        enum
        {
            // Particles of one effect at most (all its emitters together): a
            // larger "ParticleCountMax" is refused like a negative one.
            PARTICLE_COUNT_MAX = 65536
        };

        ParticleEffectEmitter2D();
        ~ParticleEffectEmitter2D() override;

        // Reads the emitter object, makes its particles and attaches its
        // modifiers. Problems are Warnings; the emitter keeps what it read
        // (possibly no particles). fileName (may be null) names the file in them.
        void Init(const JSONValue* json, ParticleEffect2D* effectNew, int heapId, int tempHeapId, const char* fileName);
        // Deletes the particles and the modifiers.
        void Deinit() override;
        // The emitter's update, then each modifier's.
        void Update(int milliseconds) override;
        void Emit() override;

        // Takes ownership.
        void ModifierAdd(ParticleEmitterModifier2D* modifier);
        int ModifierCountGet() const { return modifiers.SizeGet(); }
        ParticleEmitterModifier2D* ModifierGet(int index) const { return modifiers[index]; }

        ParticleEffect2D* EffectGet() const { return effect; }
        int EmitterTypeGet() const { return emitterType; }
        bool VelocityFixedCheck() const { return velocityFixed; }
        bool AccelerationFixedCheck() const { return accelerationFixed; }
        bool LifeBoundsUsedCheck() const { return lifeBoundsUsed; }
        const Box2F& LifeBoundsGet() const { return lifeBounds; }
        int LifeDurationMinGet() const { return lifeDurationMin; }
        int LifeDurationMaxGet() const { return lifeDurationMax; }
        float LinearDampingMinGet() const { return linearDampingMin; }
        float LinearDampingMaxGet() const { return linearDampingMax; }
        const ColorRGBA8& ColorGet() const { return color; }
        bool PreSimulateOnInitCheck() const { return preSimulateOnInit; }

    protected:
        // Reads what follows "ParticleCountMax"; false where the reading ends
        // early (a missing sprite).
        bool SettingsRead(const JSONValue* json, const char* fileName, const char** resourceFile, const char** animationName);
        void ParticlesMake(const char* resourceFile, const char* animationName, int count, int heapId);
        void ModifiersRead(const JSONValue* json, int heapId, int tempHeapId, const char* fileName);

        ParticleEffect2D* effect;
        int emitterType;
        Point2F emissionPoint;
        Point2F emissionLinePointA;
        Point2F emissionLinePointB;
        Box2F emissionBox;
        bool velocityFixed;
        Point2F linearVelocity;
        float linearVelocityAngleMin;
        float linearVelocityAngleMax;
        float linearSpeedMin;
        float linearSpeedMax;
        bool accelerationFixed;
        Point2F linearAcceleration;
        float linearAccelerationAngleMin;
        float linearAccelerationAngleMax;
        float linearAccelerationMagnitudeMin;
        float linearAccelerationMagnitudeMax;
        float linearDampingMin;
        float linearDampingMax;
        float rotationMin;
        float rotationMax;
        float angularVelocityMin;
        float angularVelocityMax;
        float angularAccelerationMin;
        float angularAccelerationMax;
        float angularDampingMin;
        float angularDampingMax;
        bool lifeBoundsUsed;
        Box2F lifeBounds;
        int lifeDurationMin;
        int lifeDurationMax;
        Point2F scaleMin;
        Point2F scaleMax;
        ColorRGBA8 color;
        float additiveBlending;
        bool preSimulateOnInit;
        Table<ParticleEmitterModifier2D*> modifiers;
    };
}
