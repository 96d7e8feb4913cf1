// Particle effects: seeded effects repeat themselves frame by frame, the
// draw order of the emission ranges, emission and physics edge cases,
// modifiers along their curves, warm-up, reload of a changed file on focus
// gain, the modifier registry, and bad effect files.

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "SpriteTestFixture.h"

#include "OutputCapture.h"
#include "core/Assert.h"
#include "core/MathTrig.h"
#include "core/ProgressionManager.h"
#include "core/Random.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "graphics/Particle2D.h"
#include "graphics/ParticleEffect2D.h"
#include "graphics/ParticleEffectEmitter2D.h"
#include "graphics/ParticleEffectParticle2D.h"
#include "graphics/ParticleManager2D.h"
#include "graphics/ParticleModifierScaleLinear2D.h"

using namespace Ambrel;

namespace
{
    // One emitter of 8 x 8 white particles ("Sprites/Ball" "Idle", drawn from
    // their top-left corner) that live 100 s; keys in extra come later and
    // win over these.
    std::string Emitter(const std::string& extra = "")
    {
        // Builds one emitter object as JSON text; extra is appended after the defaults, with a
        // comma only when it is not empty. For example, Emitter("\"Seed\": 3") ends with
        // "\"LifeDuration\": 100000, \"Seed\": 3}".
        return "{\"ParticleCountMax\": 10, \"SpriteResourceFilename\": \"Sprites/Ball\", \"Animation\": \"Idle\", \"LifeDuration\": 100000" +
               (extra.empty() ? std::string() : ", " + extra) + "}";
    }

    // Fixture for effect tests, on top of the sprite fixture that supplies Sprites/Ball. Every
    // effect a test loads goes into effects, so TearDown can release it before the particle and
    // progression managers shut down.
    class ParticleEffectTest : public SpriteTesting::SpriteFixture
    {
    protected:
        void SetUp() override
        {
            SpriteFixture::SetUp();
            // The progression manager must be up before any effect loads, because modifier
            // "Progression" names are looked up through ProgressionManager::Get while loading.
            theProgressionManager.Init();
            ASSERT_TRUE(theParticleManager2D.Init(HEAP_DEFAULT, HEAP_TEMP));
        }

        void TearDown() override
        {
            // Effects are deinitialized and deleted before the particle manager they were loaded
            // through is shut down.
            for (ParticleEffect2D* effect : effects)
            {
                effect->Deinit();
                delete effect;
            }
            effects.clear();
            theParticleManager2D.Deinit();
            theProgressionManager.Deinit();
            SpriteFixture::TearDown();
        }

        // Writes Graphics/Effects/<name>.json.
        void EffectWrite(const std::string& name, const std::string& text)
        {
            JsonWrite("Effects/" + name, text);
        }

        // Loads an effect (deleted by TearDown).
        ParticleEffect2D* EffectLoad(const std::string& name)
        {
            ParticleEffect2D* effect = new ParticleEffect2D();
            // The result of Load is not checked: even a failed load leaves an object that can be
            // queried, updated and drawn, which the bad-file test relies on.
            effect->Load(("Effects/" + name).c_str(), &files, HEAP_DEFAULT, HEAP_TEMP);
            effects.push_back(effect);
            return effect;
        }

        // Writes an effect of one emitter and loads it.
        ParticleEffect2D* EmitterLoad(const std::string& extra)
        {
            // The name includes the count of effects loaded so far, so every emitter loaded in one
            // test gets its own file; the third one, for example, is "One2".
            std::string name = "One" + std::to_string(effects.size());
            EffectWrite(name, "[" + Emitter(extra) + "]");
            return EffectLoad(name);
        }

        static ParticleEffectEmitter2D* EmitterOf(ParticleEffect2D* effect, int index = 0)
        {
            // EmitterGet returns the base emitter type; the cast gives access to the setters and
            // getters only ParticleEffectEmitter2D has.
            return static_cast<ParticleEffectEmitter2D*>(effect->EmitterGet(index));
        }

        // The first particle of the active list.
        static Particle2D* FirstParticle(ParticleEffect2D* effect)
        {
            List<Particle2D*>& active = effect->EmitterGet(0)->ActiveParticlesGet();
            // Returns nullptr for an empty list, so a caller can ASSERT that a particle was
            // emitted before using it.
            return active.EmptyCheck() ? nullptr : active.FirstValueGet();
        }

        // Runs frames of 33 ms and reads the picture after each listed one.
        std::vector<std::vector<uint8_t>> FramesShot(ParticleEffect2D* effect, const std::vector<int>& shots)
        {
            std::vector<std::vector<uint8_t>> pictures;
            int frame = 0;
            for (int shot : shots)
            {
                // frame carries over between shots, so shots {10, 25, 40} run 10, then 15, then 15
                // more updates, 40 in all. Shots must ascend, or a later shot runs no updates.
                for (; frame < shot; frame++)
                {
                    effect->Update(33);
                }
                FrameStart();
                effect->Draw();
                FrameRead();
                // The fixture's pixel buffer is copied, so the next FrameRead does not overwrite
                // an earlier picture.
                pictures.push_back(pixels);
            }
            return pictures;
        }

        std::vector<ParticleEffect2D*> effects;
    };

    // A busy effect: boxes, lines and points of particles flying, falling
    // and spinning.
    const char* const busyEffect = R"([
        {"ParticleCountMax": 60, "EmitterType": "BoxFilled", "EmissionBox": "200|200|400|200", "EmissionFrequency": 40,
         "SpriteResourceFilename": "Sprites/Ball", "Animation": "Idle", "LinearSpeedMin": 20, "LinearSpeedMax": 120,
         "LinearVelocityAngleMin": 0, "LinearVelocityAngleMax": 360, "LinearAcceleration": "0|60",
         "AngularVelocity": 0, "LifeDurationMin": 500, "LifeDurationMax": 1500, "SEEDKEY"},
        {"ParticleCountMax": 30, "EmitterType": "Line", "EmissionLinePointA": "100|600", "EmissionLinePointB": "900|650",
         "EmissionFrequency": 25, "SpriteResourceFilename": "Sprites/Ball", "Animation": "Idle", "LinearSpeed": 80,
         "LinearSpeedDeviation": 40, "LinearVelocityAngle": 90, "LinearVelocityAngleDeviation": 30, "LifeDuration": 1000,
         "LifeDurationDeviation": 300, "Color": "255|200|100|255", "SEEDKEY2"}
    ])";

    // The placeholders are replaced together with their quotes, which are 9 and 10 characters
    // long. The JSON only becomes valid once both are replaced with a real key and value.
    std::string BusyEffectText(const std::string& seed, const std::string& seed2)
    {
        std::string text = busyEffect;
        text.replace(text.find("\"SEEDKEY\""), 9, seed);
        text.replace(text.find("\"SEEDKEY2\""), 10, seed2);
        return text;
    }

    TEST_F(ParticleEffectTest, SeededEffectRepeatsItsFramesAndAProgramSeedRepeatsAnUnseededOne)
    {
        EffectWrite("Seeded", BusyEffectText("\"Seed\": 1234", "\"Seed\": 99"));
        // The unseeded version puts a harmless key where the seeds go, so both files have the same
        // emitters apart from the seed.
        EffectWrite("Unseeded", BusyEffectText("\"AdditiveBlending\": 0", "\"AdditiveBlending\": 0"));
        const std::vector<int> shots = {10, 25, 40};

        // A seeded effect does not care about the program's generator.
        RandomSeedSet(1);
        // Loading this effect after RandomSeedSet(1) and the next one after RandomSeedSet(2) shows
        // that the program's generator has no effect on a seeded effect.
        ParticleEffect2D* first = EffectLoad("Seeded");
        std::vector<std::vector<uint8_t>> expected = FramesShot(first, shots);
        RandomSeedSet(2);
        ParticleEffect2D* second = EffectLoad("Seeded");
        std::vector<std::vector<uint8_t>> again = FramesShot(second, shots);
        ASSERT_EQ(expected.size(), again.size());
        for (size_t i = 0; i < shots.size(); i++)
        {
            // Whole framebuffers are compared byte for byte, so a single particle drawn in a
            // different place fails the frame.
            EXPECT_TRUE(expected[i] == again[i]) << "frame " << shots[i];
        }

        // Something is on screen, and every live particle shows where it is.
        EXPECT_GT(second->ParticleCountGet(), 20);
        for (int e = 0; e < second->EmitterCountGet(); e++)
        {
            List<Particle2D*>& active = second->EmitterGet(e)->ActiveParticlesGet();
            for (List<Particle2D*>::Iterator it = active.Begin(); it.ValidCheck(); it.Next())
            {
                Point2F p = (*it)->PositionGet();
                // The limits 1016 and 760 are the 1024 x 768 screen less the 8-pixel particle, so
                // only particles lying fully on screen are checked. Since particles are drawn from
                // their top-left corner, p + 4 is their centre.
                if ((*it)->AliveCheck() && p.x >= 0 && p.y >= 0 && p.x < 1016 && p.y < 760)
                {
                    // Particles may cover each other, never leave a hole.
                    ScreenTesting::Pixel shown = At((int)p.x + 4, (int)p.y + 4);
                    // Both white box particles and the 255|200|100 line particles pass these
                    // thresholds, so the test holds whichever particle is drawn on top.
                    EXPECT_TRUE(shown.red > 200 && shown.green > 150 && shown.blue > 50) << "particle at " << p.x << ", " << p.y;
                }
            }
        }

        // Unseeded effects draw from the program's generator: the same
        // program seed (AMBREL_SEED) gives the same frames, another one not.
        RandomSeedSet(77);
        // Loading with program seed 77 twice must give identical last frames, seed 78 different
        // ones, and the seeded effect's frames must differ from both.
        std::vector<std::vector<uint8_t>> unseeded = FramesShot(EffectLoad("Unseeded"), shots);
        RandomSeedSet(77);
        std::vector<std::vector<uint8_t>> unseededAgain = FramesShot(EffectLoad("Unseeded"), shots);
        RandomSeedSet(78);
        std::vector<std::vector<uint8_t>> otherSeed = FramesShot(EffectLoad("Unseeded"), shots);
        EXPECT_TRUE(unseeded.back() == unseededAgain.back());
        EXPECT_FALSE(unseeded.back() == otherSeed.back());
        EXPECT_FALSE(unseeded.back() == expected.back());
    }

    TEST_F(ParticleEffectTest, SeededEmitterDrawsItsRangesInTheFixedOrder)
    {
        // Every property is given as a min/max range, so each one consumes a draw from the
        // emitter's own generator, in the order the expectations below follow.
        ParticleEffect2D* effect = EmitterLoad(
            "\"Seed\": 4242, \"EmitterType\": \"BoxFilled\", \"EmissionBox\": \"10|20|100|200\", \"EmissionFrequency\": 1000,"
            "\"LinearSpeedMin\": 10, \"LinearSpeedMax\": 110, \"LinearVelocityAngleMin\": 0, \"LinearVelocityAngleMax\": 90,"
            "\"LinearAccelerationMagnitudeMin\": 1, \"LinearAccelerationMagnitudeMax\": 3, \"LinearAccelerationAngleMin\": 180,"
            "\"LinearAccelerationAngleMax\": 270, \"LinearDampingMin\": 0.1, \"LinearDampingMax\": 0.3, \"RotationMin\": 5,"
            "\"RotationMax\": 45, \"AngularVelocityMin\": -10, \"AngularVelocityMax\": 10, \"AngularAccelerationMin\": 2,"
            "\"AngularAccelerationMax\": 4, \"AngularDampingMin\": 0.5, \"AngularDampingMax\": 0.75, \"LifeDurationMin\": 1000,"
            "\"LifeDurationMax\": 3000, \"Modifiers\": [{\"Type\": \"ScaleLinear\", \"ScaleBeginMin\": \"1|1\", \"ScaleBeginMax\": \"2|3\","
            "\"ScaleEndMin\": \"0|0\", \"ScaleEndMax\": \"4|8\"}]");
        // The emitter's own sequence, run through the program's generator.
        RandomSeedSet(4242);
        float r[16];
        for (float& value : r)
        {
            // With program seed 4242 these 16 draws match the emitter's seed 4242, giving the
            // values it should use in order.
            value = RandomFloatGet();
        }
        // Reseeding the program generator to a different value shows the emitter draws only from
        // its own sequence.
        RandomSeedSet(5);  // the emitter does not depend on it

        // At 1000 per second, one update of 1 ms is not enough to emit (see the exact case in the
        // emission test), so 2 ms is used.
        effect->Update(2);  // exactly one emission is due
        ASSERT_EQ(1, effect->ParticleCountGet());
        ParticleEffectParticle2D* particle = static_cast<ParticleEffectParticle2D*>(FirstParticle(effect));
        auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
        // r[0] decided the emission against the chance.
        EXPECT_FLOAT_EQ(10 + r[1] * 100, particle->PositionGet().x);
        EXPECT_FLOAT_EQ(20 + r[2] * 200, particle->PositionGet().y);
        float speed = lerp(10, 110, r[3]);
        float angle = lerp(0, 90, r[4]);
        EXPECT_FLOAT_EQ(CosDeg(angle) * speed, particle->VelocityGet().x);
        // Velocity y uses the negated angle because screen y grows downward; angle 90 points up
        // the screen.
        EXPECT_FLOAT_EQ(SinDeg(-angle) * speed, particle->VelocityGet().y);
        float magnitude = lerp(1, 3, r[5]);
        float accelerationAngle = lerp(180, 270, r[6]);
        EXPECT_FLOAT_EQ(CosDeg(accelerationAngle) * magnitude, particle->AccelerationGet().x);
        EXPECT_FLOAT_EQ(SinDeg(-accelerationAngle) * magnitude, particle->AccelerationGet().y);
        EXPECT_FLOAT_EQ(lerp(0.1f, 0.3f, r[7]), particle->LinearDampingGet());
        EXPECT_FLOAT_EQ(lerp(5, 45, r[8]), particle->RotationGet());
        EXPECT_FLOAT_EQ(lerp(-10, 10, r[9]), particle->AngularVelocityGet());
        EXPECT_FLOAT_EQ(lerp(2, 4, r[10]), particle->AngularAccelerationGet());
        EXPECT_FLOAT_EQ(lerp(0.5f, 0.75f, r[11]), particle->AngularDampingGet());
        // r[12] chose the emitter's scale, which the modifier replaces.
        EXPECT_EQ((int)(r[13] * 2000.0f) + 1000, particle->LifeDurationGet());
        ASSERT_EQ(1, particle->ModifierCountGet());
        // Each vector in the modifier takes one draw for both components: r[14] for begin and
        // r[15] for end, so x and y move together within their ranges.
        ParticleModifierScaleLinear2D* scale = static_cast<ParticleModifierScaleLinear2D*>(particle->ModifierGet(0));
        EXPECT_FLOAT_EQ(lerp(1, 2, r[14]), scale->BeginGet().x);
        EXPECT_FLOAT_EQ(lerp(1, 3, r[14]), scale->BeginGet().y);
        EXPECT_FLOAT_EQ(lerp(0, 4, r[15]), scale->EndGet().x);
        EXPECT_FLOAT_EQ(lerp(0, 8, r[15]), scale->EndGet().y);
        // At emission the particle's scale already equals the modifier's begin value.
        EXPECT_FLOAT_EQ(scale->BeginGet().x, particle->ScaleGet().x);
    }

    TEST_F(ParticleEffectTest, EmissionFollowsTheAccumulatorChanceActiveTimeAndPool)
    {
        OutputCapture capture;
        // An accumulator of exactly 1 waits for the next update.
        ParticleEffect2D* exact = EmitterLoad("\"EmissionFrequency\": 1000");
        exact->Update(1);
        EXPECT_EQ(0, exact->ParticleCountGet());
        exact->Update(1);
        EXPECT_EQ(1, exact->ParticleCountGet());

        // A chance of 0 suppresses every emission, even over 10 s at 1000 per second.
        ParticleEffect2D* never = EmitterLoad("\"EmissionFrequency\": 1000, \"EmissionChance\": 0");
        never->Update(10000);
        EXPECT_EQ(0, never->ParticleCountGet());

        // Emitting stops after 500 ms; the particles live on.
        ParticleEffect2D* brief = EmitterLoad("\"EmissionFrequency\": 10, \"EmissionActiveDuration\": 500, \"ParticleCountMax\": 100");
        // Five updates of 100 ms reach the 500 ms active duration; the test expects 3 particles
        // from those updates.
        for (int i = 0; i < 5; i++)
        {
            brief->Update(100);
        }
        EXPECT_FALSE(brief->EmittingCheck());
        int emitted = brief->ParticleCountGet();
        EXPECT_EQ(3, emitted);
        // 5000 ms is well short of the 100 s life, so no particle dies.
        brief->Update(5000);
        EXPECT_EQ(emitted, brief->ParticleCountGet());
        // Restart makes the effect emit again; EmissionStop switches it off straight away.
        brief->Restart();
        EXPECT_TRUE(brief->EmittingCheck());
        brief->EmissionStop();
        EXPECT_FALSE(brief->EmittingCheck());

        // A full pool skips emissions silently; killed particles go back.
        ParticleEffect2D* full = EmitterLoad("\"EmissionFrequency\": 100, \"ParticleCountMax\": 3");
        // 1 s at 100 per second would call for about 100 particles, but the pool caps the count at
        // 3.
        full->Update(1000);
        EXPECT_EQ(3, full->ParticleCountGet());
        // The count is read after KillAll and then an Update(0); by then all 3 particles are back
        // in the free list.
        full->KillAll();
        full->Update(0);
        EXPECT_EQ(0, full->ParticleCountGet());
        EXPECT_EQ(3, full->EmitterGet(0)->FreeParticleCountGet());
        // Neither the full pool nor anything else in this test may produce a warning.
        EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
    }

    // One row of the physics table: the emitter keys, how one emitted particle is stepped, and its
    // expected state afterwards. A NaN x skips the position x check.
    struct PhysicsCase
    {
        const char* label;
        const char* keys;
        int stepMilliseconds;
        int steps;
        bool alive;
        float x;  // position after the steps, from 100|100
        float y;
        float velocityX;
        float velocityY;
        float rotation;
    };

    TEST_F(ParticleEffectTest, ParticlesMoveTurnAndDieByTheirSettings)
    {
        // Worked rows: "falling" gains 100 of velocity before moving, so y ends at 200, not 150.
        // "Accelerating at an angle" gives velocity -50 and x 50 after one second, then -100 and
        // -50. "Spinning" turns at 100 degrees per second for 0.5 s (50 degrees), then at 110 (55
        // more), which gives 105. A damping of 7 acts as 1 and stops the particle before it moves.
        const PhysicsCase cases[] = {
            // Angle 90 points up the screen.
            {"straight up", "\"LinearSpeed\": 100, \"LinearVelocityAngle\": 90", 100, 10, true, 100, 0, 0, -100, 0},
            {"fixed velocity", "\"LinearVelocity\": \"30|-40\"", 500, 2, true, 130, 60, 30, -40, 0},
            // Velocity first takes the acceleration, then moves the particle.
            {"falling", "\"LinearAcceleration\": \"0|100\"", 1000, 1, true, 100, 200, 0, 100, 0},
            {"accelerating at an angle", "\"LinearAccelerationMagnitude\": 50, \"LinearAccelerationAngle\": 180", 1000, 2, true, -50, 100, -100, 0, 0},
            // Half the speed is lost over one second, in any steps.
            {"damped", "\"LinearSpeed\": 100, \"LinearDamping\": 0.5", 100, 10, true, NAN, 100, 50, 0, 0},
            {"damping held to 1", "\"LinearSpeed\": 100, \"LinearDamping\": 7", 100, 1, true, 100, 100, 0, 0, 0},
            {"spinning", "\"AngularVelocity\": 90, \"AngularAcceleration\": 20", 500, 2, true, 100, 100, 0, 0, 105},
            // Moving 10 units per update from 100: at 150 it leaves the
            // bounds and dies on that update.
            {"inside the bounds", "\"LinearSpeed\": 100, \"LifeBounds\": \"0|0|150|150\"", 100, 4, true, 140, 100, 100, 0, 0},
            {"leaving the bounds", "\"LinearSpeed\": 100, \"LifeBounds\": \"0|0|150|150\"", 100, 5, false, 150, 100, 100, 0, 0},
            {"before its life ends", "\"LifeDuration\": 300", 299, 1, true, 100, 100, 0, 0, 0},
            {"at its life's end", "\"LifeDuration\": 300", 300, 1, false, 100, 100, 0, 0, 0},
            {"life from a deviation below 0", "\"LifeDuration\": 100, \"LifeDurationDeviation\": 500", 1, 0, true, 100, 100, 0, 0, 0},
        };
        for (const PhysicsCase& c : cases)
        {
            SCOPED_TRACE(c.label);
            // Every case emits from 100|100 at 1000 per second, so Update(2) yields exactly one
            // particle to follow.
            ParticleEffect2D* effect = EmitterLoad(std::string("\"EmissionPoint\": \"100|100\", \"EmissionFrequency\": 1000, ") + c.keys);
            effect->Update(2);
            Particle2D* particle = FirstParticle(effect);
            ASSERT_TRUE(particle);
            // After the first particle, emission is switched off; from here on only that particle
            // is stepped, through its own Update.
            EmitterOf(effect)->EmissionFrequencySet(0.0f);
            for (int i = 0; i < c.steps; i++)
            {
                // The particle is updated directly rather than through the effect, so after it
                // dies it can still be read for AliveCheck and its last state.
                particle->Update(c.stepMilliseconds);
            }
            EXPECT_EQ(c.alive, particle->AliveCheck());
            // Only the damped case skips x, since the distance covered depends on how damping is
            // applied within each step.
            if (!std::isnan(c.x))
            {
                EXPECT_NEAR(c.x, particle->PositionGet().x, 0.01f);
            }
            EXPECT_NEAR(c.y, particle->PositionGet().y, 0.01f);
            EXPECT_NEAR(c.velocityX, particle->VelocityGet().x, 0.01f);
            EXPECT_NEAR(c.velocityY, particle->VelocityGet().y, 0.01f);
            EXPECT_NEAR(c.rotation, particle->RotationGet(), 0.01f);
        }
        // Bounds below 0 become 0.
        ParticleEffect2D* effect = EmitterLoad("\"LifeDuration\": 100, \"LifeDurationDeviation\": 500");
        // The deviation gives 100 - 500 = -400, which is raised to 0, and 100 + 500 = 600.
        EXPECT_EQ(0, EmitterOf(effect)->LifeDurationMinGet());
        EXPECT_EQ(600, EmitterOf(effect)->LifeDurationMaxGet());
    }

    TEST_F(ParticleEffectTest, ModifiersChangeParticlesAlongTheirCurves)
    {
        ParticleEffect2D* effect = EmitterLoad(
            "\"EmissionPoint\": \"300|300\", \"EmissionFrequency\": 1000, \"LifeDuration\": 1000, \"Modifiers\": ["
            "{\"Type\": \"ColorLinear\", \"ColorBegin\": \"0|0|0|255\", \"ColorEnd\": \"200|100|50|255\", \"Progression\": \"SmoothStart\"},"
            "{\"Type\": \"AdditiveBlendingLinear\", \"AdditiveBlendingBegin\": 0, \"AdditiveBlendingEnd\": 1},"
            "{\"Type\": \"ScaleLinear\", \"ScaleBegin\": \"1|1\", \"ScaleEnd\": \"3|5\", \"Progression\": \"Linear\"}]");
        // This emits the one particle at 300|300; its modifiers start at their begin values.
        effect->Update(2);
        Particle2D* particle = FirstParticle(effect);
        ASSERT_TRUE(particle);
        EmitterOf(effect)->EmissionFrequencySet(0.0f);
        // Just started: the begin values.
        EXPECT_EQ(ColorRGBA8(0, 0, 0, 255), particle->ColorGet());
        EXPECT_FLOAT_EQ(0.0f, particle->AdditiveBlendingGet());
        EXPECT_FLOAT_EQ(1.0f, particle->ScaleGet().x);

        // 500 ms of the 1000 ms life puts every modifier at progress one half.
        effect->Update(500);
        // SmoothStart at one half is CosDeg(225) + 1, about 0.2929.
        float t = CosDeg(225.0f) + 1.0f;
        // The casts truncate: 200 x 0.2929 = 58.58 becomes 58, 29.29 becomes 29 and 14.6 becomes
        // 14, the colour checked on screen below.
        EXPECT_EQ(ColorRGBA8((unsigned char)(200 * t), (unsigned char)(100 * t), (unsigned char)(50 * t), 255), particle->ColorGet());
        EXPECT_FLOAT_EQ(0.5f, particle->AdditiveBlendingGet());
        // The linear scale at one half is 1 + (3 - 1) / 2 = 2 across and 1 + (5 - 1) / 2 = 3 down.
        EXPECT_FLOAT_EQ(2.0f, particle->ScaleGet().x);
        EXPECT_FLOAT_EQ(3.0f, particle->ScaleGet().y);

        // On screen: a 16 x 24 block of that colour, half additive.
        particle->AdditiveBlendingSet(0.0f);
        FrameStart();
        effect->Draw();
        FrameRead();
        // The 8 x 8 sprite scaled 2 by 3 from (300, 300) covers x 300 to 315 and y 300 to 323.
        // (315, 323) is its last pixel, and x 317 and y 325 lie outside it.
        EXPECT_TRUE(Near(301, 301, 58, 29, 14, 1));
        EXPECT_TRUE(Near(315, 323, 58, 29, 14, 1));
        EXPECT_TRUE(Near(317, 301, 0, 0, 0));
        EXPECT_TRUE(Near(301, 325, 0, 0, 0));
    }

    TEST_F(ParticleEffectTest, WarmUpRunsTheFirstUpdatesAtLoad)
    {
        // Seed 3 makes the warm and cold effects draw the same numbers, so their particles can be
        // compared one to one.
        std::string keys = "\"Seed\": 3, \"EmissionFrequency\": 10, \"ParticleCountMax\": 50, \"LinearSpeed\": 50, \"LinearVelocityAngleMin\": 0,"
                           "\"LinearVelocityAngleMax\": 360";
        ParticleEffect2D* warm = EmitterLoad(keys + ", \"PreSimulateDuration\": 1000");
        ParticleEffect2D* cold = EmitterLoad(keys);
        // 1000 ms in steps of 33 ms: 30 updates.
        for (int i = 0; i < 30; i++)
        {
            // 30 updates of 33 ms, 990 ms, stand in for the 1000 ms warm-up.
            cold->Update(33);
        }
        ASSERT_EQ(9, warm->ParticleCountGet());
        // Matching counts and first-particle positions show that the warm-up ran the same steps as
        // this manual loop.
        ASSERT_EQ(cold->ParticleCountGet(), warm->ParticleCountGet());
        EXPECT_EQ(FirstParticle(cold)->PositionGet(), FirstParticle(warm)->PositionGet());

        // Without warm-up at load, Restart warms up.
        ParticleEffect2D* later = EmitterLoad(keys + ", \"PreSimulateDuration\": 1000, \"PreSimulateStepSize\": 100, \"PreSimulateOnInit\": false");
        // With PreSimulateOnInit false nothing is emitted at load; Restart then runs the warm-up
        // in 10 steps of 100 ms and reaches the same 9 particles.
        EXPECT_EQ(0, later->ParticleCountGet());
        later->Restart();
        EXPECT_EQ(9, later->ParticleCountGet());
    }

    TEST_F(ParticleEffectTest, ChangedFileIsReloadedWhenTheWindowRegainsFocus)
    {
        EffectWrite("Reload", "[" + Emitter("\"ParticleCountMax\": 4, \"EmissionFrequency\": 100") + "]");
        ParticleEffect2D* effect = EffectLoad("Reload");
        // The position is set before updating, so the particles start there.
        effect->PositionSet(Point2F(40, 50));
        // 100 ms at 100 per second would call for 10 particles; the pool of 4 caps the count.
        effect->Update(100);
        ASSERT_EQ(4, effect->ParticleCountGet());
        std::filesystem::path file = folder / "Graphics" / "Effects" / "Reload.json";
        // The watched path is the full file path under Graphics with the .json extension, not the
        // name passed to Load.
        EXPECT_EQ(std::string("Graphics/Effects/Reload.json"), effect->PathGet());

        // Unchanged: nothing happens.
        theEventManager.Trigger("OnOSFocusGain");
        EXPECT_EQ(4, effect->ParticleCountGet());

        EffectWrite("Reload", "[" + Emitter("\"ParticleCountMax\": 7, \"EmissionFrequency\": 1000, \"PreSimulateDuration\": 100") + "]");
        // The modification time is moved 5 seconds ahead so the rewrite is seen as a change
        // despite coarse file timestamps.
        std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
        theEventManager.Trigger("OnOSFocusGain");
        ASSERT_EQ(1, effect->EmitterCountGet());
        // The reload rebuilds the emitters from the new file: one emitter with a pool of 7.
        EXPECT_EQ(7, effect->PoolSizeGet());
        // Warmed up again where the effect is.
        EXPECT_EQ(7, effect->ParticleCountGet());
        EXPECT_EQ(Point2F(40, 50), effect->PositionGet());
        EXPECT_EQ(Point2F(40, 50), FirstParticle(effect)->PositionGet());

        // Deinit stops watching.
        effect->Deinit();
        // Deinit must remove every event registration the effect made, so later focus-gain events
        // no longer reach it.
        EXPECT_EQ(0, theEventManager.OwnerRegistrationCountGet(effect));
    }

    TEST_F(ParticleEffectTest, ModifierRegistryWarnsAndKeepsOneInitializerPerName)
    {
        // The fixture's initialized manager is shut down first, so the calls below meet it
        // uninitialized.
        theParticleManager2D.Deinit();
        OutputCapture capture;
        EXPECT_FALSE(theParticleManager2D.ModifierInitializerRegister("Spin", &ParticleModifierScaleLinear2D::Attach));
        EXPECT_TRUE(capture.WarningContains("ParticleManager2D::ModifierInitializerRegister -- Not initialized.\n"));
        EXPECT_EQ(nullptr, theParticleManager2D.Get("ColorLinear"));
        // The expected text is the exact message the manager prints, including its doubled name.
        EXPECT_TRUE(capture.WarningContains("ParticleManager2D::ModifierInitializerGet::Get -- Not initialized."));

        // The GUI brings it up with (0, true): the temporary heap is 1.
        ASSERT_TRUE(theParticleManager2D.Init(0, true));
        EXPECT_EQ(HEAP_TEMP, theParticleManager2D.TempHeapIdGet());
        // A second Init still returns true but keeps the heap ids from the first call.
        EXPECT_TRUE(theParticleManager2D.Init(5, 5));  // once only
        EXPECT_EQ(HEAP_DEFAULT, theParticleManager2D.HeapIdGet());
        // Initializing registers these three built-in modifier names.
        for (const char* name : {"ColorLinear", "AdditiveBlendingLinear", "ScaleLinear"})
        {
            EXPECT_NE(nullptr, theParticleManager2D.Get(name)) << name;
        }
        EXPECT_FALSE(theParticleManager2D.ModifierInitializerRegister("ScaleLinear", &ParticleModifierScaleLinear2D::Attach));
        // The expected message ends in "\n." exactly as the manager writes it.
        EXPECT_TRUE(capture.WarningContains(
            "ParticleManager2D::ModifierInitializerRegister -- There is already an initializer registered with the name ScaleLinear\n."));
        EXPECT_TRUE(theParticleManager2D.ModifierInitializerRegister("Spin", &ParticleModifierScaleLinear2D::Attach));
        EXPECT_EQ(&ParticleModifierScaleLinear2D::Attach, theParticleManager2D.Get("Spin"));
        // Lookup is case-sensitive: "Spin" was registered, so "spin" is not found.
        EXPECT_EQ(nullptr, theParticleManager2D.Get("spin"));
        EXPECT_TRUE(capture.WarningContains("ParticleManager2D::Get -- Unrecognized ModifierInitializer name: spin."));
    }

    TEST_F(ParticleEffectTest, BadFilesWarnAndRunSafely)
    {
        const std::string sprite = "\"SpriteResourceFilename\": \"Sprites/Ball\", \"Animation\": \"Idle\", \"LifeDuration\": 500";
        // Each emitter asks for 33000 particles. Two of them exceed the 65536 total, so the second
        // is refused and the pool stays at 33000.
        const std::string huge = "{\"ParticleCountMax\": 33000, " + sprite + "}";
        // Extreme but well-formed numbers, which must load with no warning at all and with the
        // 50-particle pool.
        const std::string wild = "{\"ParticleCountMax\": 50, " + sprite +
                                 ", \"EmissionFrequency\": 1e38, \"LinearSpeed\": 1e38, \"LinearDamping\": 0.5,"
                                 " \"AngularVelocity\": -1e38, \"LifeDuration\": 1e30, \"LifeDurationDeviation\": 1e30,"
                                 " \"Seed\": -1e300, \"EmissionActiveDuration\": 1e20, \"Scale\": \"1e38|-1e38\"}";
        // One bad-file case: its label, the file text (empty means no file is written), an
        // expected warning fragment (empty means no warning may appear) and the pool size left
        // afterwards. Cases with a nonzero pool show that the rest of the effect loads despite the
        // error.
        const struct
        {
            const char* label;
            std::string text;
            const char* warning;
            int poolSize;
        } cases[] = {
            {"missing file", "", "ParticleEffect2D::Init -- unable to find particle effect: \"Effects/Bad\"\n", 0},
            {"not JSON", "[{\"ParticleCountMax\": ", "ParticleEffect2D::Init -- failed to load particle effect: \"Effects/Bad\"\n", 0},
            {"an object at the root", "{}",
             "ParticleEffect2D::Init -- Particle effect specifications needs to be an array of emitters.  filename: Graphics/Effects/Bad.json\n", 0},
            {"emitter not an object", "[3, " + Emitter() + "]",
             "ParticleEffect2D::Init -- Emitters must be specified as JSON objects.  filename: Graphics/Effects/Bad.json\n", 10},
            {"pool size missing", "[{" + sprite + "}]",
             "ParticleEffectEmitter2D::Init -- Invalid or missing ParticleCountMax in Graphics/Effects/Bad.json.\n", 0},
            {"pool size negative", "[" + Emitter("\"ParticleCountMax\": -1") + "]", "Invalid or missing ParticleCountMax", 0},
            {"pool size a string", "[" + Emitter("\"ParticleCountMax\": \"10\"") + "]", "Invalid or missing ParticleCountMax", 0},
            {"pool size huge", "[" + Emitter("\"ParticleCountMax\": 1e12") + "]", "An effect holds at most 65536 particles", 0},
            {"pools too big together", "[" + huge + ", " + huge + "]", "the emitters before this one have 33000", 33000},
            {"unknown emitter type", "[" + Emitter("\"EmitterType\": \"Circle\"") + "]",
             "ParticleEffectEmitter2D::Init -- Unrecognized EmitterType: Circle.  filename: Graphics/Effects/Bad.json\n", 10},
            {"no sprite file", "[{\"ParticleCountMax\": 5, \"Animation\": \"Idle\"}]",
             "ParticleEffectEmitter2D::Init -- Missing SpriteResourceFilename in Graphics/Effects/Bad.json.\n", 0},
            {"no animation", "[{\"ParticleCountMax\": 5, \"SpriteResourceFilename\": \"Sprites/Ball\"}]",
             "ParticleEffectEmitter2D::Init -- Missing Animation in Graphics/Effects/Bad.json.\n", 0},
            {"unknown animation", "[" + Emitter("\"Animation\": \"Moon\", \"ParticleCountMax\": 500") + "]",
             "SpriteManager -- Unable to find sprite animation \"Moon\"", 500},
            {"nothing ends a life", "[{\"ParticleCountMax\": 5, \"SpriteResourceFilename\": \"Sprites/Ball\", \"Animation\": \"Idle\"}]",
             "ParticleEffectEmitter2D::Init -- No parameters specified to limit the life of the particles.  filename: Graphics/Effects/Bad.json\n", 5},
            {"bad point", "[" + Emitter("\"EmissionPoint\": \"1,2\"") + "]", "Incorrect EmissionPoint format", 10},
            {"bad box", "[" + Emitter("\"EmissionBox\": \"1|2|3\"") + "]", "Incorrect EmissionBox format", 10},
            {"bad life bounds", "[{\"ParticleCountMax\": 5, \"SpriteResourceFilename\": \"Sprites/Ball\", \"Animation\": \"Idle\", \"LifeBounds\": \"a\"}]",
             "No parameters specified to limit the life", 5},
            {"bad colour", "[" + Emitter("\"Color\": \"300|0|0|255\"") + "]", "Incorrect Color format", 10},
            {"unknown modifier", "[" + Emitter("\"Modifiers\": [{\"Type\": \"Spin\"}]") + "]",
             "ParticleManager2D::Get -- Unrecognized ModifierInitializer name: Spin.", 10},
            {"modifier without a type", "[" + Emitter("\"Modifiers\": [{\"ColorBegin\": \"1|2|3|4\"}, 5]") + "]",
             "ParticleEffectEmitter2D::Init -- Modifier missing Type in Graphics/Effects/Bad.json.\n", 10},
            {"bad modifier values", "[" + Emitter("\"Modifiers\": [{\"Type\": \"ColorLinear\", \"ColorEnd\": \"red\", \"Progression\": \"Wobbly\"}]") + "]",
             "ProgressionManager::Get -- Unrecognized progression name: Wobbly.", 10},
            {"endless warm-up", "[" + Emitter("\"EmissionFrequency\": 30, \"PreSimulateDuration\": 1e9") + "]",
             "more than 1000 steps", 10},
            {"warm-up with a negative step", "[" + Emitter("\"PreSimulateDuration\": 1000, \"PreSimulateStepSize\": -5") + "]", "", 10},
            {"numbers at the edge of the range", "[" + wild + "]", "", 50},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.label);
            // The file is deleted before each case, so the missing-file case finds nothing and no
            // case reads a file left by the one before.
            std::filesystem::remove(folder / "Graphics" / "Effects" / "Bad.json");
            if (!c.text.empty())
            {
                EffectWrite("Bad", c.text);
            }
            // The engine's assertion-failure count is read before the load and compared after
            // update, draw and restart, so any assertion hit along the way fails the case.
            int assertionsBefore = AssertionFailCountGet();
            OutputCapture capture;
            ParticleEffect2D* effect = EffectLoad("Bad");
            if (*c.warning)
            {
                EXPECT_TRUE(capture.WarningContains(c.warning)) << capture.WarningsGet();
            }
            else
            {
                EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
            }
            EXPECT_EQ(c.poolSize, effect->PoolSizeGet());
            FrameStart();
            // The step lengths include zero, a very long step and INT_MAX, and the effect is drawn
            // after each one.
            for (int ms : {16, 0, 1000000, 2147483647})
            {
                effect->Update(ms);
                effect->Draw();
            }
            FrameRead();
            effect->KillAll();
            effect->Restart();
            // After KillAll and Restart, which may warm up again, the particle count must still
            // fit in the pool.
            EXPECT_LE(effect->ParticleCountGet(), effect->PoolSizeGet());
            EXPECT_EQ(assertionsBefore, AssertionFailCountGet());
            // Each case's effect is deinitialized before the next case loads its own file.
            effect->Deinit();
        }
    }
}
