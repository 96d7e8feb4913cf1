#pragma once

#include "data/Box2F.h"
#include "data/Point2F.h"
#include "graphics/Sprite.h"

// A sprite with a life: it plays its animation while simple physics moves and
// turns it (velocity, acceleration and damping, linear and angular), and dies
// when its age reaches its life duration (-1: unlimited) or its position
// leaves its life bounds. Particles are made up front by an emitter, which
// starts them (Start) and takes the dead ones back.
// Units: game units, milliseconds, speeds per second, angles in degrees,
// damping the fraction of speed lost per second.

namespace Ambrel
{
    class ParticleEmitter2D;

    class Particle2D : public Sprite
    {
    public:
        Particle2D();
        ~Particle2D() override;

        // A sprite of the animation (none when either name is null) that
        // belongs to the emitter (may be null) and is not alive yet.
        void Init(ParticleEmitter2D* emitterNew, const char* resourceFile, const char* animationName);
        void Deinit() override;
        // Plays the animation, ages, moves and turns the particle; it may die.
        void Update(int milliseconds) override;
        // As a sprite's; an unturned, unscaled particle (most of them) is
        // drawn at its place directly, which gives the same pixels without
        // a transform of its own.
        void Draw() override;
        // Alive, age 0, animation from its start.
        virtual void Start();
        virtual void Kill();

        bool InitializedCheck() const { return initialized; }
        bool AliveCheck() const { return alive; }
        int AgeGet() const { return age; }
        int LifeDurationGet() const { return lifeDuration; }
        void LifeDurationSet(int lifeDurationNew) { lifeDuration = lifeDurationNew; }
        // The age over the life, 0 to 1 (1 for a life of 0 or less), or -1
        // for an unlimited life.
        float LifeFractionGet() const;
        const Point2F& VelocityGet() const { return velocity; }
        void VelocitySet(const Point2F& velocityNew) { velocity = velocityNew; }
        const Point2F& AccelerationGet() const { return acceleration; }
        void AccelerationSet(const Point2F& accelerationNew) { acceleration = accelerationNew; }
        float AngularVelocityGet() const { return angularVelocity; }
        void AngularVelocitySet(float angularVelocityNew) { angularVelocity = angularVelocityNew; }
        float AngularAccelerationGet() const { return angularAcceleration; }
        void AngularAccelerationSet(float angularAccelerationNew) { angularAcceleration = angularAccelerationNew; }
        float LinearDampingGet() const { return linearDamping; }
        void LinearDampingSet(float linearDampingNew) { linearDamping = linearDampingNew; }
        float AngularDampingGet() const { return angularDamping; }
        void AngularDampingSet(float angularDampingNew) { angularDamping = angularDampingNew; }
        bool LifeBoundsUsedCheck() const { return lifeBoundsUsed; }
        const Box2F& LifeBoundsGet() const { return lifeBounds; }
        void LifeBoundsSet(const Box2F& lifeBoundsNew)
        {
            lifeBounds = lifeBoundsNew;
            lifeBoundsUsed = true;
        }
        ParticleEmitter2D* EmitterGet() const { return emitter; }

    protected:
        bool initialized;
        bool alive;
        bool lifeBoundsUsed;
        int lifeDuration;
        int age;
        Point2F velocity;
        Point2F acceleration;
        float angularVelocity;
        float angularAcceleration;
        float linearDamping;
        float angularDamping;
        Box2F lifeBounds;
        ParticleEmitter2D* emitter;
    };
}
