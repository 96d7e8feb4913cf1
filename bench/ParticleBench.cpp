// 10,000 live particles of one effect updated and drawn per frame, against a
// bare loop that moves the same positions by the same velocities and
// accelerations, picks the same animation frames and draws the same images
// directly (Image::Draw). Needs a display (run under Xvfb).
// The figures are main-thread CPU time per frame (the GL driver's own
// threads are not counted); "particles_over_direct" is the effect's time over
// the bare loop's, measured in turns within one run.

#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Allocator.h"
#include "core/EventManager.h"
#include "core/List.h"
#include "core/Memory.h"
#include "core/ProgressionManager.h"
#include "core/Random.h"
#include "data/ColorRGBA8.h"
#include "data/File.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/Image.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/Particle2D.h"
#include "graphics/ParticleEffect2D.h"
#include "graphics/ParticleEmitter2D.h"
#include "graphics/ParticleManager2D.h"
#include "graphics/Screen.h"
#include "graphics/ScreenParameters.h"
#include "graphics/SpriteAnimation.h"
#include "graphics/SpriteManager.h"
#include "graphics/TextureManagerOpenGL.h"

using namespace Ambrel;

namespace
{
    // Must equal ParticleCountMax written into Swarm.json; SetUp checks both the effect's count
    // and the bare copy's size against it.
    const int PARTICLE_COUNT = 10000;
    // The fixed step fed to both forms each frame; the bare loop turns it into 0.016 seconds.
    const int FRAME_MILLISECONDS = 16;

    std::filesystem::path folder;
    FileManagerStdio files;
    // One effect shared by all benchmarks, so each one continues from the particle state the
    // previous one left.
    ParticleEffect2D effect;

    // The bare loop's particles: what it needs to move and draw them.
    struct BareParticle
    {
        SpriteAnimation* animation;
        Point2F position;
        Point2F velocity;
        Point2F acceleration;
        // Milliseconds into the animation, taken from the particle's frame position at set-up.
        float time;
        ColorRGBA8 color;
    };
    std::vector<BareParticle> bare;

    // Time of the calling thread only, unlike std::clock, which counts the whole process.
    double ThreadSecondsGet()
    {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
    }

    void PngWrite(const std::string& name, int seed)
    {
        Bitmap bitmap;
        // An 8 by 8 image, small enough that drawing stays cheap per particle.
        bitmap.Init(allocatorDefault, Point2I(8, 8), Bitmap::RGBA8);
        for (int y = 0; y < 8; y++)
        {
            for (int x = 0; x < 8; x++)
            {
                // Red differs by seed (120 or 180), so the two frames differ; alpha is 255 only in
                // the 4 by 4 centre where x and y run 2 to 5, and 0 elsewhere.
                uint8_t p[4] = {(uint8_t)(120 + seed * 60), (uint8_t)(x * 30), (uint8_t)(y * 30), (uint8_t)((x > 1 && x < 6 && y > 1 && y < 6) ? 255 : 0)};
                bitmap.PixelSet(p, Point2I(x, y));
            }
        }
        // The name holds subfolders, such as "Bench/Dot/001", so its parent folders are created
        // before the engine's file manager opens the relative path.
        std::filesystem::create_directories((folder / "Graphics" / name).parent_path());
        std::string relative = "Graphics/" + name + ".png";
        File* file = files.Open(relative.c_str(), FILE_OPEN_WRITE, HEAP_TEMP);
        // A failed open silently writes nothing.
        if (file)
        {
            theBitmapLoaderPNG.Save(&bitmap, file, HEAP_TEMP);
            files.Close(file);
        }
        bitmap.Deinit();
    }

    bool SetUp()
    {
        // The process id keeps concurrent runs apart; remove_all clears anything left from an
        // earlier run with the same id.
        folder = std::filesystem::temp_directory_path() / ("ambrel_particle_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Graphics" / "Bench");
        // The file manager must be ready before PngWrite, which opens its files through it.
        if (!files.Init(folder.string().c_str()))
        {
            return false;
        }
        theFileManager = &files;
        // Written before Dots.json, which names "Bench/Dot" with a FrameCount of 2.
        PngWrite("Bench/Dot/001", 0);
        PngWrite("Bench/Dot/002", 1);
        std::ofstream(folder / "Graphics" / "Bench" / "Dots.json")
            << "{\"Twinkle\": {\"Filename\": \"Bench/Dot\", \"FrameCount\": 2, \"FrameDuration\": 120, \"Origin\": \"Center\"}}\n";
        // Every particle is emitted in the warm-up and lives through the
        // run, drifting slowly under a little gravity.
        std::ofstream(folder / "Graphics" / "Bench" / "Swarm.json")
            << "[{\"ParticleCountMax\": " << PARTICLE_COUNT
            << ", \"EmitterType\": \"BoxFilled\", \"EmissionBox\": \"0|0|1024|768\","
               " \"EmissionFrequency\": 1000000, \"SpriteResourceFilename\": \"Bench/Dots\", \"Animation\": \"Twinkle\","
               " \"LinearSpeedMin\": 2, \"LinearSpeedMax\": 12, \"LinearVelocityAngleMin\": 0, \"LinearVelocityAngleMax\": 360,"
               " \"LinearAcceleration\": \"0|1\", \"LifeDuration\": 100000000, \"Color\": \"255|240|200|255\", \"Seed\": 7,"
               " \"PreSimulateDuration\": 33}]\n";

        // The screen is initialised before the texture and image managers, and TearDown
        // deinitialises in reverse order.
        if (!theEventManager.Init(0))
        {
            return false;
        }
        ScreenParameters parameters;
        if (!theScreen.Init(&parameters))
        {
            return false;
        }
        if (!theTextureManager.Init(0) || !theImageManager.Init(0) || !theSpriteManager.Init())
        {
            return false;
        }
        theProgressionManager.Init();
        theParticleManager2D.Init(0, 1);
        // Set-up fails unless the load left exactly PARTICLE_COUNT particles, rather than
        // benchmarking a smaller swarm.
        if (!effect.Load("Bench/Swarm", &files, 0, 1) || effect.ParticleCountGet() != PARTICLE_COUNT)
        {
            return false;
        }
        // The bare loop starts from the same particles.
        List<Particle2D*>& active = effect.EmitterGet(0)->ActiveParticlesGet();
        // Copies from emitter 0's active list; Swarm.json describes one emitter.
        for (List<Particle2D*>::Iterator it = active.Begin(); it.ValidCheck(); it.Next())
        {
            Particle2D* particle = *it;
            BareParticle b = {particle->AnimationGet(), particle->PositionGet(), particle->VelocityGet(), particle->AccelerationGet(),
                              particle->FramePositionGet(), particle->ColorGet()};
            bare.push_back(b);
        }
        return (int)bare.size() == PARTICLE_COUNT;
    }

    // main also calls this after a failed SetUp, so it runs even when not every part was
    // initialised.
    void TearDown()
    {
        effect.Deinit();
        theParticleManager2D.Deinit();
        theProgressionManager.Deinit();
        theSpriteManager.Deinit();
        theImageManager.Deinit();
        theTextureManager.Deinit();
        theScreen.Deinit();
        theEventManager.Deinit();
        theFileManager = nullptr;
        files.Deinit();
        std::filesystem::remove_all(folder);
    }

    void EffectFrame()
    {
        // Both forms are bracketed by the same frame begin and end, so both pay the same screen
        // cost.
        theScreen.FrameBegin();
        effect.Update(FRAME_MILLISECONDS);
        effect.Draw();
        theScreen.FrameEnd();
    }

    // The same motion by hand: velocity takes the acceleration, the position
    // the velocity; the loop animation's time wraps and picks the frame.
    void BareFrame()
    {
        // Velocities and accelerations are per second, so each is scaled by the step in seconds.
        const float d = (float)FRAME_MILLISECONDS / 1000.0f;
        theScreen.FrameBegin();
        for (BareParticle& b : bare)
        {
            // Velocity is updated before position: with an acceleration of 1 in y, the y velocity
            // grows by 0.016 each frame, and the position moves by the new velocity times 0.016.
            b.velocity.x += b.acceleration.x * d;
            b.velocity.y += b.acceleration.y * d;
            b.position.x += b.velocity.x * d;
            b.position.y += b.velocity.y * d;
            int duration = b.animation->DurationGet();
            b.time += (float)FRAME_MILLISECONDS;
            // Subtracting once keeps the time below the duration as long as one 16 ms step is
            // shorter than the animation.
            if (b.time >= (float)duration)
            {
                b.time -= (float)duration;
            }
        }
        // Drawing is a separate pass after every particle has moved, in the same order as the
        // effect's update then draw.
        for (const BareParticle& b : bare)
        {
            // The frame is chosen from the elapsed milliseconds, and the animation's offset is
            // added to the position.
            Image* image = b.animation->FrameImageGet(b.animation->FrameIndexGet((int)b.time));
            const Point2F& offset = b.animation->OffsetGet();
            image->Draw(Point2F(b.position.x + offset.x, b.position.y + offset.y), b.color, 0.0f, 0.0f);
        }
        theScreen.FrameEnd();
    }

    void ParticlesUpdateAndDraw(benchmark::State& state)
    {
        for (auto _ : state)
        {
            EffectFrame();
        }
        // Items are particles, so items per second is particles handled per second.
        state.SetItemsProcessed(state.iterations() * PARTICLE_COUNT);
    }

    void BareLoopUpdateAndDraw(benchmark::State& state)
    {
        for (auto _ : state)
        {
            BareFrame();
        }
        state.SetItemsProcessed(state.iterations() * PARTICLE_COUNT);
    }

    // Both in turn, so that the ratio is measured under the same conditions.
    void ParticlesOverDirect(benchmark::State& state)
    {
        double effectSeconds = 0.0;
        double bareSeconds = 0.0;
        for (auto _ : state)
        {
            // Thread times around each form, so the GL driver's threads count for neither.
            double start = ThreadSecondsGet();
            EffectFrame();
            double middle = ThreadSecondsGet();
            BareFrame();
            double end = ThreadSecondsGet();
            effectSeconds += middle - start;
            bareSeconds += end - middle;
        }
        double frames = (double)state.iterations();
        // Average per-frame milliseconds for each form; zero when no frames ran.
        state.counters["particles_ms"] = frames > 0.0 ? 1000.0 * effectSeconds / frames : 0.0;
        state.counters["direct_ms"] = frames > 0.0 ? 1000.0 * bareSeconds / frames : 0.0;
        // An effect at 3 ms a frame against 2 ms for the bare loop gives 1.5; zero if the bare
        // loop's time is zero.
        state.counters["particles_over_direct"] = bareSeconds > 0.0 ? effectSeconds / bareSeconds : 0.0;
    }
}

// Results are shown in milliseconds per frame.
BENCHMARK(ParticlesUpdateAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BareLoopUpdateAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(ParticlesOverDirect)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The last argument 0 keeps a value already set in the environment; it is set before any
    // engine initialisation.
    setenv("AMBREL_AUTOMATION", "1", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    if (!SetUp())
    {
        // Set-up most often fails when no display is available for the screen.
        fprintf(stderr, "ParticleBench: set-up failed (is there a display?)\n");
        TearDown();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TearDown();
    return 0;
}
