// The particle effects "Effects/Fountain" (a jet of water falling back in
// arcs, with spray where it lands) and "Effects/Embers" (a small fire:
// glowing embers rising and fading, sparks, smoke drifting off), and their
// particles in "Sprites/Particles". Particles are a few art pixels each,
// drawn at 8 x 8 in the game's palette and written four times larger; sizes
// change through their frames rather than through scaling where the
// pixels must stay sharp.

#include <string>
#include <vector>

#include "ArtSet.h"
#include "Palette.h"

namespace ArtMaker
{
    namespace
    {
        Canvas Particle(const char* const* rows, int rowCount, const Canvas::Legend* legend, int legendCount)
        {
            Canvas c(8, 8);
            c.Ascii(0, 0, rows, rowCount, legend, legendCount);
            return c.Scaled(SCALE);
        }
    }

    void ParticleEffectsMake(ArtSet& art)
    {
        const Canvas::Legend legend[] = {
            {'w', Pal::white}, {'1', Pal::blue4}, {'2', Pal::blue3}, {'3', Pal::blue2},
            {'y', Pal::gold3}, {'o', Pal::gold2}, {'O', Pal::gold1}, {'r', Pal::red2}, {'R', Pal::red1},
            {'g', Pal::grey4}, {'G', Pal::grey3}, {'d', Pal::grey2},
        };
        const int legendCount = (int)(sizeof(legend) / sizeof(legend[0]));
        SpriteSheet& sheet = art.SheetAdd("Sprites/Particles", 8 * SCALE, 8 * SCALE, 8);

        // Water: a drop with a glint that moves as it tumbles, and a fleck
        // of spray.
        const char* dropA[] = {"........", "........", "...1....", "...2....", "...3....", "........"};
        const char* dropB[] = {"........", "........", "...2....", "...1....", "...3....", "........"};
        sheet.AnimationAdd("Droplet", {sheet.FrameAdd(Particle(dropA, 6, legend, legendCount)), sheet.FrameAdd(Particle(dropB, 6, legend, legendCount))}, 90);
        const char* sprayA[] = {"........", "........", "........", "...w....", "........"};
        const char* sprayB[] = {"........", "........", "........", "...1....", "........"};
        sheet.AnimationAdd("Spray", {sheet.FrameAdd(Particle(sprayA, 5, legend, legendCount)), sheet.FrameAdd(Particle(sprayB, 5, legend, legendCount))}, 60);

        // Fire: an ember that burns down from a glowing cross to a dot over
        // one second, a twinkling spark, and a puff of smoke.
        const char* ember0[] = {"........", "........", "...o....", "..oyo...", "...o....", "........"};
        const char* ember1[] = {"........", "........", "........", "...yo...", "...oO...", "........"};
        const char* ember2[] = {"........", "........", "........", "...o....", "........", "........"};
        const char* ember3[] = {"........", "........", "........", "...r....", "........", "........"};
        std::vector<int> ember;
        for (const char* const* rows : {ember0, ember1, ember2, ember3})
            ember.push_back(sheet.FrameAdd(Particle(rows, 6, legend, legendCount)));
        sheet.AnimationAdd("Ember", ember, 260, "OneShot");
        const char* sparkA[] = {"........", "........", "...y....", "..ywy...", "...y....", "........"};
        const char* sparkB[] = {"........", "........", "........", "...w....", "........", "........"};
        const char* sparkC[] = {"........", "........", "........", "...y....", "........", "........"};
        int cross = sheet.FrameAdd(Particle(sparkA, 6, legend, legendCount));
        int bright = sheet.FrameAdd(Particle(sparkB, 6, legend, legendCount));
        int dim = sheet.FrameAdd(Particle(sparkC, 6, legend, legendCount));
        sheet.AnimationAdd("Spark", {bright, dim, bright, cross, bright, dim}, 70);
        const char* smoke[] = {"........", "..GGG...", ".GgggG..", ".ggggGd.", ".GggGGd.", "..GGdd..", "...dd...", "........"};
        sheet.AnimationAdd("Smoke", {sheet.FrameAdd(Particle(smoke, 8, legend, legendCount))}, 33);

        // The fountain's position is its nozzle. Drops leave upwards at
        // 240-300 units per second and fall back under gravity into a bowl
        // about 140 units below the nozzle and 90 to either side, turning
        // from white-blue to a fainter deep blue on the way; spray jumps up
        // where they land.
        art.TextAdd("Effects/Fountain.json", R"([
    {
        "ParticleCountMax": 180,
        "EmitterType": "Point",
        "EmissionPoint": "0|0",
        "EmissionFrequency": 100,
        "SpriteResourceFilename": "Sprites/Particles",
        "Animation": "Droplet",
        "LinearSpeedMin": 240,
        "LinearSpeedMax": 300,
        "LinearVelocityAngleMin": 77,
        "LinearVelocityAngleMax": 103,
        "LinearAcceleration": "0|480",
        "LifeDurationMin": 1480,
        "LifeDurationMax": 1560,
        "PreSimulateDuration": 1500,
        "Modifiers": [
            {"Type": "ColorLinear", "ColorBegin": "230|244|255|255", "ColorEnd": "120|170|255|170", "Progression": "SmoothStart"}
        ]
    },
    {
        "ParticleCountMax": 60,
        "EmitterType": "Line",
        "EmissionLinePointA": "-90|142",
        "EmissionLinePointB": "90|142",
        "EmissionFrequency": 60,
        "SpriteResourceFilename": "Sprites/Particles",
        "Animation": "Spray",
        "LinearSpeedMin": 30,
        "LinearSpeedMax": 80,
        "LinearVelocityAngleMin": 55,
        "LinearVelocityAngleMax": 125,
        "LinearAcceleration": "0|300",
        "LifeDuration": 380,
        "LifeDurationDeviation": 120,
        "PreSimulateDuration": 1500,
        "Modifiers": [
            {"Type": "AdditiveBlendingLinear", "AdditiveBlendingBegin": 0.6, "AdditiveBlendingEnd": 0},
            {"Type": "ColorLinear", "ColorBegin": "255|255|255|255", "ColorEnd": "160|210|255|0"}
        ]
    }
]
)");

        // The fire's position is the middle of its bed of coals. Smoke is
        // drawn first so that the glow lies over it; the wind takes it to
        // the right.
        art.TextAdd("Effects/Embers.json", R"([
    {
        "ParticleCountMax": 20,
        "EmitterType": "BoxFilled",
        "EmissionBox": "-14|-52|28|10",
        "EmissionFrequency": 6,
        "SpriteResourceFilename": "Sprites/Particles",
        "Animation": "Smoke",
        "LinearSpeedMin": 18,
        "LinearSpeedMax": 30,
        "LinearVelocityAngleMin": 84,
        "LinearVelocityAngleMax": 96,
        "LinearAcceleration": "14|0",
        "RotationMin": 0,
        "RotationMax": 360,
        "AngularVelocityMin": -30,
        "AngularVelocityMax": 30,
        "LifeDurationMin": 1800,
        "LifeDurationMax": 2500,
        "PreSimulateDuration": 2500,
        "Modifiers": [
            {"Type": "ColorLinear", "ColorBegin": "96|92|116|150", "ColorEnd": "60|58|80|0", "Progression": "SmoothStart"},
            {"Type": "ScaleLinear", "ScaleBeginMin": "0.8|0.8", "ScaleBeginMax": "1|1", "ScaleEndMin": "1.8|1.8", "ScaleEndMax": "2.6|2.6",
             "Progression": "SmoothStop"}
        ]
    },
    {
        "ParticleCountMax": 90,
        "EmitterType": "BoxFilled",
        "EmissionBox": "-22|-8|44|8",
        "EmissionFrequency": 70,
        "SpriteResourceFilename": "Sprites/Particles",
        "Animation": "Ember",
        "LinearSpeedMin": 30,
        "LinearSpeedMax": 70,
        "LinearVelocityAngleMin": 78,
        "LinearVelocityAngleMax": 102,
        "LinearAccelerationMagnitudeMin": 30,
        "LinearAccelerationMagnitudeMax": 60,
        "LinearAccelerationAngle": 90,
        "LinearDamping": 0.25,
        "LifeDurationMin": 800,
        "LifeDurationMax": 1150,
        "PreSimulateDuration": 2500,
        "Modifiers": [
            {"Type": "ColorLinear", "ColorBegin": "255|236|156|255", "ColorEnd": "222|84|70|40"},
            {"Type": "AdditiveBlendingLinear", "AdditiveBlendingBegin": 1, "AdditiveBlendingEnd": 0.3}
        ]
    },
    {
        "ParticleCountMax": 30,
        "EmitterType": "Point",
        "EmissionPoint": "0|-8",
        "EmissionFrequency": 12,
        "EmissionChance": 0.6,
        "SpriteResourceFilename": "Sprites/Particles",
        "Animation": "Spark",
        "LinearSpeedMin": 100,
        "LinearSpeedMax": 170,
        "LinearVelocityAngleMin": 62,
        "LinearVelocityAngleMax": 118,
        "LinearAcceleration": "0|110",
        "LifeDurationMin": 700,
        "LifeDurationMax": 1400,
        "Color": "255|226|150|255",
        "AdditiveBlending": 1,
        "PreSimulateDuration": 2500
    }
]
)");
    }
}
