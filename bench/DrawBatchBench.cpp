// N moving 32x32 blended sprites of one texture, a whole frame each
// (FrameBegin, the draws, FrameEnd with its finish and present), in a
// 1024x768 window with vertical sync off. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" DrawBatchBench
//
// Each benchmark draws frames of two ways in turn, so that both run under the
// same conditions, and reports per way the main thread's CPU time per sprite
// (CLOCK_THREAD_CPUTIME_ID over the frame: the draw calls, the vertex work
// the GL driver does on the calling thread, the present) and the frames per
// second (wall time, the rasteriser threads included):
//
//   BM_OverFloor/<N>/<way>     the way against the floor: a bare GL 2.0 loop
//                              that writes all N quads into one vertex array
//                              and draws them with one glDrawArrays.
//                              way 0: Image::Draw per sprite; way 1:
//                              Sprite::Draw per sprite.
//   BM_BatchedOverAlone/<N>/<way>  the way with batching on against the same
//                              way with batching off (every quad its own
//                              draw call and model-view upload).
//
// Counters: us_per_sprite and fps of the way, ref_us_per_sprite and ref_fps
// of the reference, cpu_ratio (way over reference, CPU per sprite) and
// fps_ratio (way over reference, frames per second).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <unistd.h>

#include "core/Allocator.h"
#include "core/EventManager.h"
#include "data/File.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/Image.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/ImageSegment.h"
#include "graphics/Screen.h"
#include "graphics/ScreenParameters.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteManager.h"
#include "graphics/Texture.h"
#include "graphics/TextureManagerOpenGL.h"

using namespace Ambrel;

namespace
{
    const int SPRITE_COUNT_MAX = 8000;
    const float SIZE = 32.0f;

    enum Way
    {
        WAY_IMAGE = 0,
        WAY_SPRITE = 1,
        WAY_FLOOR = 2
    };

    std::filesystem::path folder;
    FileManagerStdio files;
    Image* image = nullptr;
    std::vector<Sprite*> sprites;
    bool ready = false;

    // Positions and velocities, shared by every way: each frame moves them.
    struct Mover
    {
        float x;
        float y;
        float dx;
        float dy;
    };
    std::vector<Mover> movers;

    // The floor's vertex array: six vertices (two triangles) per quad.
    std::vector<ScreenOpenGL::TexturedVertex> floorVertices;

    void Move(int count)
    {
        for (int i = 0; i < count; i++)
        {
            Mover& m = movers[(size_t)i];
            m.x += m.dx;
            m.y += m.dy;
            if ((m.x < 0.0f) || (m.x > 1024.0f - SIZE))
                m.dx = -m.dx;
            if ((m.y < 0.0f) || (m.y > 768.0f - SIZE))
                m.dy = -m.dy;
        }
    }

    void PngWrite(const char* relative)
    {
        Bitmap bitmap;
        bitmap.Init(allocatorDefault, Point2I(32, 32), Bitmap::RGBA8);
        for (int y = 0; y < 32; y++)
        {
            for (int x = 0; x < 32; x++)
            {
                int dx = x - 16;
                int dy = y - 16;
                uint8_t alpha = (dx * dx + dy * dy < 15 * 15) ? 255 : 0;
                uint8_t p[4] = {(uint8_t)(x * 8), (uint8_t)(y * 8), 200, alpha};
                bitmap.PixelSet(p, Point2I(x, y));
            }
        }
        File* file = files.Open(relative, FILE_OPEN_WRITE, HEAP_TEMP);
        if (file)
        {
            theBitmapLoaderPNG.Save(&bitmap, file, HEAP_TEMP);
            files.Close(file);
        }
        bitmap.Deinit();
    }

    bool SetUp()
    {
        folder = std::filesystem::temp_directory_path() / ("ambrel_batch_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Graphics" / "Bench");
        if (!files.Init(folder.string().c_str()))
            return false;
        theFileManager = &files;
        PngWrite("Graphics/Bench/Ball.png");
        std::ofstream json(folder / "Graphics" / "Bench" / "Ball.json");
        json << "{ \"Idle\": \"Bench/Ball\" }\n";
        json.close();

        if (!theEventManager.Init(0))
            return false;
        ScreenParameters parameters;
        parameters.verticalSync = false;
        if (!theScreen.Init(&parameters))
            return false;
        if (!theTextureManager.Init(0) || !theImageManager.Init(0) || !theSpriteManager.Init())
            return false;
        image = theImageManager.Load("Bench/Ball", 0, nullptr, 0, &files, HEAP_TEMP);
        if (!image || (image->SegmentCountGet() != 1))
            return false;

        unsigned int seed = 7;
        auto next = [&seed]() {
            seed = seed * 1103515245u + 12345u;
            return (float)((seed >> 8) & 0xFFFF) / 65536.0f;
        };
        for (int i = 0; i < SPRITE_COUNT_MAX; i++)
        {
            Mover m = {(1024.0f - SIZE) * next(), (768.0f - SIZE) * next(), 4.0f * next() - 2.0f, 4.0f * next() - 2.0f};
            movers.push_back(m);
            Sprite* sprite = new Sprite();
            sprite->Init("Bench/Ball", "Idle");
            if (!sprite->AnimationGet())
            {
                delete sprite;
                return false;
            }
            sprites.push_back(sprite);
        }
        floorVertices.resize((size_t)SPRITE_COUNT_MAX * 6);
        return true;
    }

    void TearDown()
    {
        for (Sprite* sprite : sprites)
        {
            sprite->Deinit();
            delete sprite;
        }
        sprites.clear();
        if (image)
            theImageManager.Unload(image);
        image = nullptr;
        theSpriteManager.Deinit();
        theImageManager.Deinit();
        theTextureManager.Deinit();
        theScreen.Deinit();
        theEventManager.Deinit();
        theFileManager = nullptr;
        files.Deinit();
        std::filesystem::remove_all(folder);
    }

    // The bare loop: the renderer's textured program and the texture set up
    // by hand, the quads written as two triangles each, one draw call.
    void FloorDraw(int count)
    {
        const ImageSegment& segment = image->SegmentGet(0);
        theScreen.ProgramSelect(true, true);
        theScreen.ColorSet(ColorRGBA8(255, 255, 255, 255), 0.0f, true);
        theScreen.AttributesEnable(ScreenOpenGL::ATTRIBUTE_MASK_POSITION | ScreenOpenGL::ATTRIBUTE_MASK_TEXCOORD);
        glBindTexture(GL_TEXTURE_2D, segment.texture->TextureIDGet());
        theScreen.TextureParametersApply();
        ScreenOpenGL::TexturedVertex* v = floorVertices.data();
        for (int i = 0; i < count; i++)
        {
            const Mover& m = movers[(size_t)i];
            float x1 = m.x + SIZE;
            float y1 = m.y + SIZE;
            v[0] = {m.x, m.y, 0.0f, 0.0f, 0.0f};
            v[1] = {m.x, y1, 0.0f, 0.0f, 1.0f};
            v[2] = {x1, m.y, 0.0f, 1.0f, 0.0f};
            v[3] = {x1, m.y, 0.0f, 1.0f, 0.0f};
            v[4] = {m.x, y1, 0.0f, 0.0f, 1.0f};
            v[5] = {x1, y1, 0.0f, 1.0f, 1.0f};
            v += 6;
        }
        glVertexAttribPointer(ScreenOpenGL::ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(ScreenOpenGL::TexturedVertex), &floorVertices[0].x);
        glVertexAttribPointer(ScreenOpenGL::ATTRIBUTE_TEXCOORD0, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenOpenGL::TexturedVertex), &floorVertices[0].u);
        glDrawArrays(GL_TRIANGLES, 0, count * 6);
        theScreen.TriangleCountAdd(count * 2);
    }

    void WayDraw(Way way, int count)
    {
        const ColorRGBA8 white(255, 255, 255, 255);
        switch (way)
        {
        case WAY_IMAGE:
            for (int i = 0; i < count; i++)
            {
                const Mover& m = movers[(size_t)i];
                image->Draw(Point2F(m.x, m.y), white, 0.0f, 0.0f);
            }
            break;
        case WAY_SPRITE:
            for (int i = 0; i < count; i++)
            {
                const Mover& m = movers[(size_t)i];
                Sprite* sprite = sprites[(size_t)i];
                sprite->PositionSet(Point2F(m.x, m.y));
                sprite->Draw();
            }
            break;
        case WAY_FLOOR:
            FloorDraw(count);
            break;
        }
    }

    int64_t ThreadCpuNanoseconds()
    {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
    }

    int64_t WallNanoseconds()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    struct Totals
    {
        int64_t cpu = 0;
        int64_t wall = 0;
    };

    // One whole frame of the way, timed.
    void Frame(Way way, int count, bool batching, Totals& totals)
    {
        theScreen.BatchingSet(batching);
        int64_t cpu = ThreadCpuNanoseconds();
        int64_t wall = WallNanoseconds();
        Move(count);
        theScreen.FrameBegin();
        WayDraw(way, count);
        theScreen.FrameEnd();
        totals.cpu += ThreadCpuNanoseconds() - cpu;
        totals.wall += WallNanoseconds() - wall;
    }

    void Report(benchmark::State& state, int count, const Totals& way, const Totals& reference)
    {
        double frames = (double)state.iterations();
        if (frames <= 0.0)
            return;
        double usPerSprite = (double)way.cpu / 1e3 / frames / (double)count;
        double refUsPerSprite = (double)reference.cpu / 1e3 / frames / (double)count;
        double fps = way.wall > 0 ? frames * 1e9 / (double)way.wall : 0.0;
        double refFps = reference.wall > 0 ? frames * 1e9 / (double)reference.wall : 0.0;
        state.counters["us_per_sprite"] = usPerSprite;
        state.counters["ref_us_per_sprite"] = refUsPerSprite;
        state.counters["cpu_ratio"] = refUsPerSprite > 0.0 ? usPerSprite / refUsPerSprite : 0.0;
        state.counters["fps"] = fps;
        state.counters["ref_fps"] = refFps;
        state.counters["fps_ratio"] = refFps > 0.0 ? fps / refFps : 0.0;
    }

    // A few untimed frames of both first: caches warm, buffers grown.
    void WarmUp(Way way, Way reference, int count, bool batching, bool referenceBatching)
    {
        Totals unused;
        for (int i = 0; i < 3; i++)
        {
            Frame(reference, count, referenceBatching, unused);
            Frame(way, count, batching, unused);
        }
    }

    void BM_OverFloor(benchmark::State& state)
    {
        if (!ready)
        {
            state.SkipWithError("no window (run under xvfb-run)");
            return;
        }
        int count = (int)state.range(0);
        Way way = (Way)state.range(1);
        WarmUp(way, WAY_FLOOR, count, true, true);
        Totals wayTotals;
        Totals floorTotals;
        for (auto _ : state)
        {
            Frame(WAY_FLOOR, count, true, floorTotals);
            Frame(way, count, true, wayTotals);
        }
        Report(state, count, wayTotals, floorTotals);
    }

    void BM_BatchedOverAlone(benchmark::State& state)
    {
        if (!ready)
        {
            state.SkipWithError("no window (run under xvfb-run)");
            return;
        }
        int count = (int)state.range(0);
        Way way = (Way)state.range(1);
        WarmUp(way, way, count, true, false);
        Totals batched;
        Totals alone;
        for (auto _ : state)
        {
            Frame(way, count, false, alone);
            Frame(way, count, true, batched);
        }
        theScreen.BatchingSet(true);
        Report(state, count, batched, alone);
    }

    void OverFloorArguments(benchmark::internal::Benchmark* b)
    {
        for (int way = WAY_IMAGE; way <= WAY_SPRITE; way++)
            for (int count : {500, 1000, 2000, 4000, 8000})
                b->Args({count, way});
    }
}

BENCHMARK(BM_OverFloor)->Apply(OverFloorArguments)->ArgNames({"N", "way"})->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_BatchedOverAlone)->Args({1000, WAY_IMAGE})->Args({8000, WAY_IMAGE})->Args({1000, WAY_SPRITE})->Args({8000, WAY_SPRITE})->ArgNames({"N", "way"})->Unit(benchmark::kMillisecond)->Iterations(40);

int main(int argc, char** argv)
{
    setenv("AMBREL_AUTOMATION", "1", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ready = SetUp();
    if (!ready)
        fprintf(stderr, "DrawBatchBench: set-up failed (is there a display?)\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TearDown();
    return ready ? 0 : 1;
}
