/*
 * A sprite that, while alive, plays its animation and moves by velocity, acceleration and damping
 * on each Update. It kills itself when its age reaches its life duration or its position leaves
 * its life bounds. Init resets all motion state and Start brings the particle back to life for
 * reuse. Draw skips the sprite transform when nothing needs it.
 */
#include "graphics/Particle2D.h"

#include <climits>
#include <cmath>

#include "core/Assert.h"
#include "graphics/SpriteAnimation.h"

namespace Ambrel
{
    Particle2D::Particle2D()
        : Sprite(),
          initialized(false),
          alive(false),
          lifeBoundsUsed(false),
          lifeDuration(-1),
          age(0),
          velocity(),
          acceleration(),
          angularVelocity(0.0f),
          angularAcceleration(0.0f),
          linearDamping(0.0f),
          angularDamping(0.0f),
          lifeBounds(),
          emitter(nullptr)
    {
    }

    Particle2D::~Particle2D()
    {
        Particle2D::Deinit();
    }

    void Particle2D::Init(ParticleEmitter2D* emitterNew, const char* resourceFile, const char* animationName)
    {
        if (resourceFile && animationName)
        {
            Sprite::Init(resourceFile, animationName);
        }
        else
        {
            InitDefaults();
        }
        // Every motion and life field is reset here, so a particle reused after Deinit starts from
        // the same state as a new one. It stays dead until Start.
        emitter = emitterNew;
        alive = false;
        lifeBoundsUsed = false;
        lifeDuration = -1;
        age = 0;
        velocity = Point2F();
        acceleration = Point2F();
        angularVelocity = 0.0f;
        angularAcceleration = 0.0f;
        linearDamping = 0.0f;
        angularDamping = 0.0f;
        lifeBounds = Box2F();
        initialized = true;
    }

    void Particle2D::Deinit()
    {
        Sprite::Deinit();
        alive = false;
        initialized = false;
    }

    void Particle2D::Start()
    {
        alive = true;
        age = 0;
        // Rewinding framePosition makes the animation play from its first frame each time the
        // particle is reused.
        framePosition = 0.0f;
    }

    void Particle2D::Kill()
    {
        alive = false;
    }

    void Particle2D::Draw()
    {
        // Any rotation, any scale other than 1, or a source rectangle needs the sprite's full
        // transform path; only the plain case draws the frame directly at the position.
        if (rotation != 0.0f || scale.x != 1.0f || scale.y != 1.0f || sourceRectUsed)
        {
            Sprite::Draw();
            return;
        }
        if (!VisibleCheck() || !animation)
        {
            return;
        }
        animation->Draw(position, (int)framePosition, nullptr, color, DepthGet(), additiveBlending);
    }

    float Particle2D::LifeFractionGet() const
    {
        if (lifeDuration == -1)
        {
            return -1.0f;
        }
        if (lifeDuration <= 0)
        {
            return 1.0f;
        }
        return (float)age / (float)lifeDuration;
    }

    void Particle2D::Update(int milliseconds)
    {
        AMBREL_ASSERT(initialized);
        if (!alive)
        {
            return;
        }
        Sprite::Update(milliseconds);

        // A particle of unlimited life keeps its age at the top of the range.
        age = (milliseconds > 0 && age > INT_MAX - milliseconds) ? INT_MAX : age + milliseconds;
        if (lifeDuration != -1 && age >= lifeDuration)
        {
            Kill();
            return;
        }

        // The velocity is updated first and then used for the move, which is a semi-implicit Euler
        // step; d is in seconds, so 33 ms gives 0.033.
        float d = (float)milliseconds / 1000.0f;
        Point2F v(velocity.x + acceleration.x * d, velocity.y + acceleration.y * d);
        if (d != 0.0f && linearDamping != 0.0f)
        {
            // Damping is the fraction of speed lost per second, raised to the power of the elapsed
            // seconds so the result does not depend on step size: 0.5 over 0.25 s keeps 0.5^0.25,
            // about 0.84.
            float keep = powf(1.0f - linearDamping, d);
            v.x *= keep;
            v.y *= keep;
        }
        velocity = v;
        position.x += v.x * d;
        position.y += v.y * d;

        float w = angularAcceleration * d + angularVelocity;
        if (d != 0.0f && angularDamping != 0.0f)
        {
            w *= powf(1.0f - angularDamping, d);
        }
        angularVelocity = w;
        rotation += w * d;

        // The bounds are tested after the move, so the particle dies on the step that takes it
        // outside them.
        if (lifeBoundsUsed && !lifeBounds.ContainsCheck(position.x, position.y))
        {
            Kill();
        }
    }
}
