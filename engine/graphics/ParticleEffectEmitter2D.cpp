/*
 * Builds one emitter from a JSON object. On each Emit it takes a pooled particle and gives it a
 * start position, motion, look and life drawn from the ranges it read. Init reads
 * ParticleCountMax, SettingsRead fills the fields, ParticlesMake fills the pool, and ModifiersRead
 * builds modifiers through initializers that the particle manager looks up by type name. A failure
 * in the first two steps leaves the emitter with no particles. Update runs the base emitter and
 * then each modifier in order. Every Emit lets the modifiers adjust the new particle before Start.
 * The emitter deletes its own modifiers in Deinit.
 */
#include "graphics/ParticleEffectEmitter2D.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/MathTrig.h"
#include "core/Memory.h"
#include "data/JSONValue.h"
#include "graphics/ParticleEffect2D.h"
#include "graphics/ParticleEffectParticle2D.h"
#include "graphics/ParticleEmitterModifier2D.h"
#include "graphics/ParticleManager2D.h"

namespace Ambrel
{
    namespace
    {
        const char* const CALLER = "ParticleEffectEmitter2D::Init";

        // Truncated toward zero and held within the int range.
        int IntHeld(double value)
        {
            // NaN is the only value that is not equal to itself, so it maps to 0. Values outside
            // the range are held at its ends: 3e9 gives INT32_MAX, and -7.9 truncates to -7.
            if (!(value == value))
            {
                return 0;
            }
            if (value >= 2147483647.0)
            {
                return INT32_MAX;
            }
            if (value <= -2147483648.0)
            {
                return INT32_MIN;
            }
            return (int)value;
        }

        float Lerp(float from, float to, float r)
        {
            return from + (to - from) * r;
        }

        float Clamp01(float value)
        {
            // The test is written as "not greater than" so that NaN also becomes 0; 1.5 becomes 1
            // and -0.2 becomes 0.
            if (!(value > 0.0f))
            {
                return 0.0f;
            }
            return value > 1.0f ? 1.0f : value;
        }

        // A Warning in the form that names the file, or the one without.
        void FileWarningPrint(const char* withFile, const char* withoutFile, const char* fileName)
        {
            if (fileName)
            {
                WarningPrintf(withFile, fileName);
            }
            else
            {
                // The message without a file name is passed as an argument to "%s", so it is
                // printed exactly as written and never read as a format.
                WarningPrintf("%s", withoutFile);
            }
        }

        bool KeyPresentCheck(const JSONValue* json, const char* key)
        {
            // A missing key is told apart by ObjectGet returning the shared dummyValue, whatever
            // type the key's value would have had.
            return json->ObjectGet(key) != &dummyValue;
        }

        // A range by name: "<name>Min" and "<name>Max" when both are numbers,
        // else "<name>" (+- "<name>Deviation"), else the default collapsed.
        // True when the file gave one.
        bool RangeRead(const JSONValue* json, const char* name, float defaultValue, float* minimum, float* maximum)
        {
            char keyMin[64];
            char keyMax[64];
            char keyDeviation[64];
            snprintf(keyMin, sizeof(keyMin), "%sMin", name);
            snprintf(keyMax, sizeof(keyMax), "%sMax", name);
            snprintf(keyDeviation, sizeof(keyDeviation), "%sDeviation", name);
            // The Min/Max form needs both bounds to be numbers; a lone Min falls through. With
            // {"LinearSpeed": 100, "LinearSpeedDeviation": 20} the range is 80 to 120. A Min above
            // a Max is not swapped, so Lerp then runs downward.
            if (json->NumberCheck(keyMin) && json->NumberCheck(keyMax))
            {
                *minimum = json->ObjectGet(keyMin)->FloatGet();
                *maximum = json->ObjectGet(keyMax)->FloatGet();
                return true;
            }
            if (json->NumberCheck(name))
            {
                float value = json->ObjectGet(name)->FloatGet();
                float deviation = json->NumberCheck(keyDeviation) ? json->ObjectGet(keyDeviation)->FloatGet() : 0.0f;
                *minimum = value - deviation;
                *maximum = value + deviation;
                return true;
            }
            *minimum = defaultValue;
            *maximum = defaultValue;
            return false;
        }

        float NumberRead(const JSONValue* json, const char* key, float defaultValue)
        {
            return json->NumberCheck(key) ? json->ObjectGet(key)->FloatGet() : defaultValue;
        }

        int IntRead(const JSONValue* json, const char* key, int defaultValue)
        {
            // The value is read as a double and held to the int range, so a huge or fractional
            // number is converted without overflow.
            return json->NumberCheck(key) ? IntHeld(json->ObjectGet(key)->DoubleGet()) : defaultValue;
        }
    }

    ParticleEffectEmitter2D::ParticleEffectEmitter2D()
        : ParticleEmitter2D(),
          effect(nullptr),
          emitterType(EMITTER_TYPE_POINT),
          emissionPoint(),
          emissionLinePointA(),
          emissionLinePointB(),
          emissionBox(),
          velocityFixed(true),
          linearVelocity(),
          linearVelocityAngleMin(0.0f),
          linearVelocityAngleMax(0.0f),
          linearSpeedMin(0.0f),
          linearSpeedMax(0.0f),
          accelerationFixed(true),
          linearAcceleration(),
          linearAccelerationAngleMin(0.0f),
          linearAccelerationAngleMax(0.0f),
          linearAccelerationMagnitudeMin(0.0f),
          linearAccelerationMagnitudeMax(0.0f),
          linearDampingMin(0.0f),
          linearDampingMax(0.0f),
          rotationMin(0.0f),
          rotationMax(0.0f),
          angularVelocityMin(0.0f),
          angularVelocityMax(0.0f),
          angularAccelerationMin(0.0f),
          angularAccelerationMax(0.0f),
          angularDampingMin(0.0f),
          angularDampingMax(0.0f),
          lifeBoundsUsed(false),
          lifeBounds(),
          lifeDurationMin(-1),
          lifeDurationMax(-1),
          scaleMin(1.0f, 1.0f),
          scaleMax(1.0f, 1.0f),
          color(255, 255, 255, 255),
          additiveBlending(0.0f),
          preSimulateOnInit(true),
          modifiers()
    {
    }

    ParticleEffectEmitter2D::~ParticleEffectEmitter2D()
    {
        ParticleEffectEmitter2D::Deinit();
    }

    void ParticleEffectEmitter2D::Init(const JSONValue* json, ParticleEffect2D* effectNew, int heapId, int tempHeapId, const char* fileName)
    {
        AMBREL_ASSERT(!initialized);
        // The assert fires only in debug builds; elsewhere a second Init first tears down the
        // earlier one.
        if (initialized)
        {
            Deinit();
        }
        EmitterInit(heapId);
        effect = effectNew;
        modifiers.Init(allocatorTable[(heapId >= 0 && heapId < HEAP_COUNT) ? heapId : HEAP_DEFAULT]);
        if (!json || !json->ObjectCheck())
        {
            // Missing or non-object input is read through dummyValue, so every setting takes its
            // default and ParticleCountMax counts as missing.
            json = &dummyValue;  // read as an object without keys
        }

        // The pool comes first; without a usable size the emitter stays empty.
        int pooledBefore = effect ? effect->PoolSizeGet() : 0;
        double countRead = json->NumberCheck("ParticleCountMax") ? json->ObjectGet("ParticleCountMax")->DoubleGet() : -1.0;
        bool tooMany = countRead > (double)(PARTICLE_COUNT_MAX - pooledBefore);
        // The "not at least 0" form rejects NaN, negatives and the -1 used for a missing key. A
        // count of 0 is accepted and gives an emitter with no particles.
        if (!(countRead >= 0.0) || tooMany)
        {
            char detail[128] = "";
            if (tooMany)
            {
                // A pool is made up front: a size beyond reason would take all the memory there is.
                snprintf(detail, sizeof(detail), "   An effect holds at most %d particles; the emitters before this one have %d.\n",
                         (int)PARTICLE_COUNT_MAX, pooledBefore);
            }
            if (fileName)
            {
                WarningPrintf("ParticleEffectEmitter2D::Init -- Invalid or missing ParticleCountMax in %s.\n%s", fileName, detail);
            }
            else
            {
                WarningPrintf("ParticleEffectEmitter2D::Init -- Invalid or missing ParticleCountMax.\n%s", detail);
            }
            return;
        }
        // A fractional count is truncated, so 12.9 makes 12 particles; the check above keeps the
        // value within the int range.
        int count = (int)countRead;

        const char* resourceFile = nullptr;
        const char* animationName = nullptr;
        // A missing sprite file or animation returns before any particle is made. Fields read
        // before the failure keep their values.
        if (!SettingsRead(json, fileName, &resourceFile, &animationName))
        {
            return;
        }
        ParticlesMake(resourceFile, animationName, count, heapId);
        ModifiersRead(json, heapId, tempHeapId, fileName);
    }

    bool ParticleEffectEmitter2D::SettingsRead(const JSONValue* json, const char* fileName, const char** resourceFile, const char** animationName)
    {
        // An unrecognized EmitterType only warns and leaves the type as it was, Point from the
        // constructor.
        if (KeyPresentCheck(json, "EmitterType"))
        {
            const char* type = json->ObjectGet("EmitterType")->StringGet();
            if (type && strcmp(type, "Point") == 0)
            {
                emitterType = EMITTER_TYPE_POINT;
            }
            else if (type && strcmp(type, "Line") == 0)
            {
                emitterType = EMITTER_TYPE_LINE;
            }
            else if (type && strcmp(type, "BoxFilled") == 0)
            {
                emitterType = EMITTER_TYPE_BOX_FILLED;
            }
            else if (fileName)
            {
                WarningPrintf("ParticleEffectEmitter2D::Init -- Unrecognized %s: %s.  filename: %s\n", "EmitterType", type ? type : "", fileName);
            }
            else
            {
                WarningPrintf("ParticleEffectEmitter2D::Init -- Unrecognized %s: %s.\n", "EmitterType", type ? type : "");
            }
        }
        json->Point2FGet(&emissionPoint, "EmissionPoint", Point2F(), CALLER, fileName);
        json->Point2FGet(&emissionLinePointA, "EmissionLinePointA", Point2F(), CALLER, fileName);
        json->Point2FGet(&emissionLinePointB, "EmissionLinePointB", Point2F(), CALLER, fileName);
        json->Box2FGet(&emissionBox, "EmissionBox", Box2F(), CALLER, fileName);
        emissionFrequency = NumberRead(json, "EmissionFrequency", 0.0f);
        emissionChance = NumberRead(json, "EmissionChance", 1.0f);
        activeDuration = IntRead(json, "EmissionActiveDuration", -1);
        // The remaining active time starts as the full duration; both default to -1.
        activeRemaining = activeDuration;

        *resourceFile = json->ObjectGet("SpriteResourceFilename")->StringGet();
        if (!*resourceFile)
        {
            FileWarningPrint("ParticleEffectEmitter2D::Init -- Missing SpriteResourceFilename in %s.\n",
                             "ParticleEffectEmitter2D::Init -- Missing SpriteResourceFilename.\n", fileName);
            return false;
        }
        *animationName = json->ObjectGet("Animation")->StringGet();
        if (!*animationName)
        {
            FileWarningPrint("ParticleEffectEmitter2D::Init -- Missing Animation in %s.\n", "ParticleEffectEmitter2D::Init -- Missing Animation.\n",
                             fileName);
            return false;
        }

        // A LinearSpeed range switches to random polar velocity, a speed and an angle. Without
        // one, velocityFixed is true and the LinearVelocity vector is used as is. Acceleration
        // below follows the same rule.
        velocityFixed = !RangeRead(json, "LinearSpeed", 0.0f, &linearSpeedMin, &linearSpeedMax);
        json->Point2FGet(&linearVelocity, "LinearVelocity", Point2F(), CALLER, fileName);
        RangeRead(json, "LinearVelocityAngle", 0.0f, &linearVelocityAngleMin, &linearVelocityAngleMax);
        accelerationFixed = !RangeRead(json, "LinearAccelerationMagnitude", 0.0f, &linearAccelerationMagnitudeMin, &linearAccelerationMagnitudeMax);
        json->Point2FGet(&linearAcceleration, "LinearAcceleration", Point2F(), CALLER, fileName);
        RangeRead(json, "LinearAccelerationAngle", 0.0f, &linearAccelerationAngleMin, &linearAccelerationAngleMax);
        RangeRead(json, "LinearDamping", 0.0f, &linearDampingMin, &linearDampingMax);
        // Damping is clamped to 0..1 because Particle2D raises 1 - damping to a fractional power,
        // and a negative base there would give NaN.
        linearDampingMin = Clamp01(linearDampingMin);
        linearDampingMax = Clamp01(linearDampingMax);
        RangeRead(json, "Rotation", 0.0f, &rotationMin, &rotationMax);
        RangeRead(json, "AngularVelocity", 0.0f, &angularVelocityMin, &angularVelocityMax);
        RangeRead(json, "AngularAcceleration", 0.0f, &angularAccelerationMin, &angularAccelerationMax);
        RangeRead(json, "AngularDamping", 0.0f, &angularDampingMin, &angularDampingMax);
        angularDampingMin = Clamp01(angularDampingMin);
        angularDampingMax = Clamp01(angularDampingMax);

        if (KeyPresentCheck(json, "LifeBounds"))
        {
            // Life bounds count as used only when Box2FGet reports that it read them.
            lifeBoundsUsed = json->Box2FGet(&lifeBounds, "LifeBounds", Box2F(), CALLER, fileName);
        }
        // The Min/Max and deviation forms clamp negatives to 0, and a plain LifeDuration is taken
        // as is, so -1 there stays unlimited. LifeDuration 500 with deviation 800 gives 0 to 1300.
        if (json->NumberCheck("LifeDurationMin") && json->NumberCheck("LifeDurationMax"))
        {
            int minimum = IntHeld(json->ObjectGet("LifeDurationMin")->DoubleGet());
            int maximum = IntHeld(json->ObjectGet("LifeDurationMax")->DoubleGet());
            lifeDurationMin = minimum > 0 ? minimum : 0;
            lifeDurationMax = maximum > 0 ? maximum : 0;
        }
        else if (json->NumberCheck("LifeDuration"))
        {
            double value = json->ObjectGet("LifeDuration")->DoubleGet();
            if (json->NumberCheck("LifeDurationDeviation"))
            {
                double deviation = json->ObjectGet("LifeDurationDeviation")->DoubleGet();
                int minimum = IntHeld(value - deviation);
                int maximum = IntHeld(value + deviation);
                lifeDurationMin = minimum > 0 ? minimum : 0;
                lifeDurationMax = maximum > 0 ? maximum : 0;
            }
            else
            {
                lifeDurationMin = IntHeld(value);
                lifeDurationMax = lifeDurationMin;
            }
        }

        // The Min/Max form is used only when both keys hold strings. Otherwise Scale, default (1,
        // 1), becomes both bounds.
        if (json->StringCheck("ScaleMin") && json->StringCheck("ScaleMax"))
        {
            json->Point2FGet(&scaleMin, "ScaleMin", Point2F(1.0f, 1.0f), CALLER, fileName);
            json->Point2FGet(&scaleMax, "ScaleMax", Point2F(1.0f, 1.0f), CALLER, fileName);
        }
        else
        {
            json->Point2FGet(&scaleMin, "Scale", Point2F(1.0f, 1.0f), CALLER, fileName);
            scaleMax = scaleMin;
        }
        json->ColorRGBA8Get(&color, "Color", ColorRGBA8(255, 255, 255, 255), CALLER, fileName);
        additiveBlending = NumberRead(json, "AdditiveBlending", 0.0f);
        if (json->NumberCheck("Seed"))
        {
            double seed = json->ObjectGet("Seed")->DoubleGet();
            // The seed is held within int64 before the cast; 9.2e18 is just below INT64_MAX. The
            // unsigned conversion then keeps the low 32 bits, so -1 gives 4294967295.
            int64_t whole = (seed >= 9.2e18) ? INT64_MAX : (seed <= -9.2e18 ? INT64_MIN : (int64_t)seed);
            SeedSet((unsigned int)(uint64_t)whole);
        }
        preSimulateDuration = IntRead(json, "PreSimulateDuration", 0);
        preSimulateStepSize = IntRead(json, "PreSimulateStepSize", 33);
        json->BooleanGet(&preSimulateOnInit, "PreSimulateOnInit", true);

        // This only warns. Such particles then die only when something else kills them.
        if (!lifeBoundsUsed && lifeDurationMin == -1 && lifeDurationMax == -1)
        {
            FileWarningPrint("ParticleEffectEmitter2D::Init -- No parameters specified to limit the life of the particles.  filename: %s\n",
                             "ParticleEffectEmitter2D::Init -- No parameters specified to limit the life of the particles.\n", fileName);
        }
        // 10000 ms in 33 ms steps is 303 steps. When that passes PRE_SIMULATE_STEP_COUNT_MAX, the
        // warning reports the cap times the step as the time covered.
        if (preSimulateDuration > 0 && preSimulateStepSize > 0 && preSimulateDuration / preSimulateStepSize > PRE_SIMULATE_STEP_COUNT_MAX)
        {
            WarningPrintf("ParticleEffectEmitter2D::Init -- PreSimulateDuration %d needs more than %d steps of %d ms; only %d ms are pre-simulated.  "
                          "filename: %s\n",
                          preSimulateDuration, (int)PRE_SIMULATE_STEP_COUNT_MAX, preSimulateStepSize,
                          PRE_SIMULATE_STEP_COUNT_MAX * preSimulateStepSize, fileName ? fileName : "");
        }
        return true;
    }

    void ParticleEffectEmitter2D::ParticlesMake(const char* resourceFile, const char* animationName, int count, int heapId)
    {
        for (int i = 0; i < count; i++)
        {
            ParticleEffectParticle2D* particle = AMBREL_NEW(heapId) ParticleEffectParticle2D();
            particle->Init(this, resourceFile, animationName);
            // Only the first particle is checked. When its animation was not found, the rest are
            // made with null names, which skips the repeated failed look-up.
            if (i == 0 && !particle->AnimationGet())
            {
                // Warned once by the sprite manager; the others would only
                // repeat the failed look-up.
                resourceFile = nullptr;
                animationName = nullptr;
            }
            if (lifeBoundsUsed)
            {
                // Each particle gets its own copy of the bounds, because Particle2D tests its own
                // lifeBounds in Update.
                particle->LifeBoundsSet(lifeBounds);
            }
            ParticleAdd(particle);
        }
    }

    void ParticleEffectEmitter2D::ModifiersRead(const JSONValue* json, int heapId, int tempHeapId, const char* fileName)
    {
        const JSONValue* list = json->ObjectGet("Modifiers");
        // A missing or non-array Modifiers key gives no modifiers.
        int count = list->ArrayCheck() ? list->SizeGet() : 0;
        for (int i = 0; i < count; i++)
        {
            const JSONValue* entry = list->ArrayGet(i);
            const char* type = entry->ObjectCheck() ? entry->ObjectGet("Type")->StringGet() : nullptr;
            if (!type)
            {
                if (fileName)
                {
                    WarningPrintf("ParticleEffectEmitter2D::Init -- Modifier missing %s in %s.\n", "Type", fileName);
                }
                else
                {
                    WarningPrintf("ParticleEffectEmitter2D::Init -- Modifier missing %s.\n", "Type");
                }
                continue;
            }
            ParticleModifierInitializer initializer = theParticleManager2D.Get(type);
            // A type with no registered initializer is skipped without a warning.
            if (initializer)
            {
                initializer(type, this, entry, heapId, tempHeapId, fileName);
            }
        }
    }

    void ParticleEffectEmitter2D::Deinit()
    {
        ParticleEmitter2D::Deinit();
        for (int i = 0; i < modifiers.SizeGet(); i++)
        {
            modifiers[i]->Deinit();
            delete modifiers[i];
        }
        modifiers.Deinit();
        effect = nullptr;
    }

    void ParticleEffectEmitter2D::Update(int milliseconds)
    {
        // The modifiers run after the base update each frame, in the order they were added.
        ParticleEmitter2D::Update(milliseconds);
        for (int i = 0; i < modifiers.SizeGet(); i++)
        {
            modifiers[i]->Update(this, milliseconds);
        }
    }

    void ParticleEffectEmitter2D::ModifierAdd(ParticleEmitterModifier2D* modifier)
    {
        if (modifier)
        {
            modifiers.Add(modifier);
        }
    }

    void ParticleEffectEmitter2D::Emit()
    {
        Particle2D* _particle = ParticleTake();
        // ParticleTake gives null when no pooled particle is free, and the emission is then
        // dropped.
        if (!_particle)
        {
            return;
        }
        ParticleEffectParticle2D* particle = dynamic_cast<ParticleEffectParticle2D*>(_particle);
        AMBREL_ASSERT(!(_particle && !particle));

        // The effect's position is read at emit time, so moving the effect changes where new
        // particles start and leaves the others where they are.
        Point2F origin = effect ? effect->PositionGet() : Point2F();
        Point2F offset;
        switch (emitterType)
        {
        case EMITTER_TYPE_POINT:
            offset = emissionPoint;
            break;
        case EMITTER_TYPE_LINE:
        {
            float r = RandomDraw();
            // One draw is shared by x and y, which keeps the point on the segment: r = 0.25
            // between (0, 0) and (100, 40) gives (25, 10).
            offset = Point2F(Lerp(emissionLinePointA.x, emissionLinePointB.x, r), Lerp(emissionLinePointA.y, emissionLinePointB.y, r));
            break;
        }
        case EMITTER_TYPE_BOX_FILLED:
        {
            float r1 = RandomDraw();
            float r2 = RandomDraw();
            // Two separate draws scale the width and height independently, so points spread over
            // the whole box.
            offset = Point2F(emissionBox.x + r1 * emissionBox.width, emissionBox.y + r2 * emissionBox.height);
            break;
        }
        default:
            AMBREL_ASSERT(false);
            break;
        }
        _particle->PositionSet(Point2F(origin.x + offset.x, origin.y + offset.y));

        if (velocityFixed)
        {
            _particle->VelocitySet(linearVelocity);
        }
        else
        {
            float speed = Lerp(linearSpeedMin, linearSpeedMax, RandomDraw());
            float angle = Lerp(linearVelocityAngleMin, linearVelocityAngleMax, RandomDraw());
            // The sine takes the negated angle, so a positive angle turns toward negative y: angle
            // 90 at speed 100 gives (0, -100).
            _particle->VelocitySet(Point2F(CosDeg(angle) * speed, SinDeg(-angle) * speed));
        }
        if (accelerationFixed)
        {
            _particle->AccelerationSet(linearAcceleration);
        }
        else
        {
            float magnitude = Lerp(linearAccelerationMagnitudeMin, linearAccelerationMagnitudeMax, RandomDraw());
            float angle = Lerp(linearAccelerationAngleMin, linearAccelerationAngleMax, RandomDraw());
            _particle->AccelerationSet(Point2F(CosDeg(angle) * magnitude, SinDeg(-angle) * magnitude));
        }
        _particle->LinearDampingSet(Lerp(linearDampingMin, linearDampingMax, RandomDraw()));
        _particle->RotationSet(Lerp(rotationMin, rotationMax, RandomDraw()));
        _particle->AngularVelocitySet(Lerp(angularVelocityMin, angularVelocityMax, RandomDraw()));
        _particle->AngularAccelerationSet(Lerp(angularAccelerationMin, angularAccelerationMax, RandomDraw()));
        _particle->AngularDampingSet(Lerp(angularDampingMin, angularDampingMax, RandomDraw()));
        // One draw serves both scale axes: with bounds (1, 1) and (2, 4), r = 0.5 gives (1.5,
        // 2.5).
        float r = RandomDraw();
        _particle->ScaleSet(Point2F(Lerp(scaleMin.x, scaleMax.x, r), Lerp(scaleMin.y, scaleMax.y, r)));
        _particle->ColorSet(color);
        _particle->AdditiveBlendingSet(additiveBlending);
        if (lifeDurationMin != -1 || lifeDurationMax != -1)
        {
            // The span is computed in double so that Max - Min cannot overflow an int. With Min
            // 400, Max 600 and a draw of 0.5 the life is 500 ms.
            double span = (double)RandomDraw() * ((double)lifeDurationMax - (double)lifeDurationMin);
            _particle->LifeDurationSet(IntHeld((double)IntHeld(span) + (double)lifeDurationMin));
        }
        else
        {
            _particle->LifeDurationSet(-1);
        }

        // The modifiers see the particle after every default above is set, so their values take
        // precedence. Start comes last.
        for (int i = 0; i < modifiers.SizeGet(); i++)
        {
            modifiers[i]->ParticleInit(_particle);
        }
        _particle->Start();
    }
}
