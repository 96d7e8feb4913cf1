// 1,000 animated sprites updated and drawn per frame, against the same frame
// images drawn directly through the renderer (Image::Draw at the same
// places, frames picked by hand). Needs a display (run under Xvfb).
// "sprite_over_direct" is the sprite frame time over the direct one: the
// cost of the sprite layer (play position, transform push and pop; with
// batching the transform is applied to the vertices on the CPU instead of an
// upload of the model-view per sprite).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Allocator.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "data/ColorRGBA8.h"
#include "data/File.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/Image.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/Screen.h"
#include "graphics/ScreenParameters.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteAnimation.h"
#include "graphics/SpriteManager.h"
#include "graphics/TextureManagerOpenGL.h"

using namespace Ambrel;

namespace
{
    const int SPRITE_COUNT = 1000;
    // Both paths advance every sprite by this many milliseconds per frame, so the sprite and
    // direct timelines stay in step.
    const int FRAME_MILLISECONDS = 16;
    // Sprite i plays ANIMATION_NAMES[i % 4], so sprite 6 plays "Sheet"; each name is a key of the
    // Hero.json written in SetUp.
    const char* const ANIMATION_NAMES[4] = {"Walk", "Spin", "Sheet", "Blink"};

    std::filesystem::path folder;
    FileManagerStdio files;
    std::vector<Sprite*> sprites;
    // The direct reference: per sprite its animation, position and play time.
    struct DirectSprite
    {
        SpriteAnimation* animation;
        Point2F position;
        float time;
    };
    // Filled in the same loop as sprites, so entry i mirrors sprite i.
    std::vector<DirectSprite> directSprites;

    // Writes a width x height RGBA8 image to Graphics/<name>.png; alpha is 0 wherever (x + y) % 7
    // == 0, and the colour bytes wrap (x = 31, seed = 8 gives 568, stored as 56).
    void PngWrite(const std::string& name, int width, int height, int seed)
    {
        Bitmap bitmap;
        bitmap.Init(allocatorDefault, Point2I(width, height), Bitmap::RGBA8);
        for (int y = 0; y < height; y++)
        {
            for (int x = 0; x < width; x++)
            {
                uint8_t p[4] = {(uint8_t)(x * 8 + seed * 40), (uint8_t)(y * 8), (uint8_t)(seed * 60), (uint8_t)(((x + y) % 7) ? 255 : 0)};
                bitmap.PixelSet(p, Point2I(x, y));
            }
        }
        // For "Bench/Walk/001" this creates Graphics/Bench/Walk, because the file itself is opened
        // by a path relative to the file manager's root.
        std::filesystem::create_directories((folder / "Graphics" / name).parent_path());
        std::string relative = "Graphics/" + name + ".png";
        // If the open fails, nothing is written and the failure is not reported here.
        File* file = files.Open(relative.c_str(), FILE_OPEN_WRITE, HEAP_TEMP);
        if (file)
        {
            theBitmapLoaderPNG.Save(&bitmap, file, HEAP_TEMP);
            files.Close(file);
        }
        // The bitmap is released whether or not the file could be written.
        bitmap.Deinit();
    }

    bool SetUp()
    {
        // The process id keeps parallel runs apart; remove_all clears anything left by an earlier
        // run with the same id.
        folder = std::filesystem::temp_directory_path() / ("ambrel_sprite_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Graphics" / "Bench");
        if (!files.Init(folder.string().c_str()))
        {
            return false;
        }
        // From here the global file manager resolves "Graphics/..." inside the temporary folder.
        theFileManager = &files;
        // Frames Bench/Walk/001 to 008; Walk, Spin and Blink all read them.
        for (int i = 1; i <= 8; i++)
        {
            char name[64];
            snprintf(name, sizeof(name), "Bench/Walk/%03d", i);
            PngWrite(name, 32, 32, i);
        }
        // A 128 x 64 sheet cut into 32|32 frames gives 4 x 2 = 8 frames, matching the "Sheet"
        // FrameCount of 8.
        PngWrite("Bench/Sheet", 128, 64, 3);
        PngWrite("Bench/Blink", 16, 16, 5);
        // Hero.json must exist before the sprites below are initialised with "Bench/Hero".
        std::ofstream json(folder / "Graphics" / "Bench" / "Hero.json");
        json << "{\n"
                "  \"Walk\": {\"Filename\": \"Bench/Walk\", \"FrameCount\": 8, \"FrameRate\": 12, \"Origin\": \"Bottom\"},\n"
                "  \"Spin\": {\"Filename\": \"Bench/Walk\", \"ImageSequence\": [1, 3, 5, 7], \"FrameDuration\": 50, \"PlayType\": \"PingPongLoop\", \"Origin\": \"Center\"},\n"
                "  \"Sheet\": {\"Filename\": \"Bench/Sheet\", \"FrameSize\": \"32|32\", \"FrameCount\": 8, \"FrameRate\": 20},\n"
                "  \"Blink\": {\"Filename\": \"Bench/Walk\", \"FrameCount\": 2, \"FrameDurations\": [400, 100], \"Offset\": \"-4|-4\"}\n"
                "}\n";
        json.close();

        // Managers start in this order, and TearDown stops them in reverse.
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
        for (int i = 0; i < SPRITE_COUNT; i++)
        {
            Sprite* sprite = new Sprite();
            sprite->Init("Bench/Hero", ANIMATION_NAMES[i % 4]);
            // A null animation means the sprite did not load; it is deleted here because it is not
            // yet in sprites, which TearDown frees.
            if (!sprite->AnimationGet())
            {
                delete sprite;
                return false;
            }
            // Positions are spread over the window: sprite 30 sits at (1110 % 1000, 1590 % 740) =
            // (110, 110).
            Point2F position((float)((i * 37) % 1000), (float)((i * 53) % 740));
            sprite->PositionSet(position);
            // Start times spread from 0 to 399 ms (sprite 20 starts at 580 % 400 = 180), so the
            // sprites do not all show the same frame.
            float start = (float)((i * 29) % 400);
            sprite->FramePositionSet(start);
            sprites.push_back(sprite);
            // The direct entry shares the sprite's animation and starting time, so both paths
            // begin on the same frame.
            DirectSprite direct = {sprite->AnimationGet(), position, start};
            directSprites.push_back(direct);
        }
        return true;
    }

    void TearDown()
    {
        // This also works after a set-up that failed partway, since sprites holds only the sprites
        // that were fully set up.
        for (Sprite* sprite : sprites)
        {
            sprite->Deinit();
            delete sprite;
        }
        sprites.clear();
        theSpriteManager.Deinit();
        theImageManager.Deinit();
        theTextureManager.Deinit();
        theScreen.Deinit();
        theEventManager.Deinit();
        // The global is cleared before the file manager it points to is deinitialised.
        theFileManager = nullptr;
        files.Deinit();
        std::filesystem::remove_all(folder);
    }

    void SpriteFrame()
    {
        theScreen.FrameBegin();
        for (Sprite* sprite : sprites)
        {
            sprite->Update(FRAME_MILLISECONDS);
            sprite->Draw();
        }
        theScreen.FrameEnd();
    }

    // The same work done by hand: advance the time, wrap it, pick the frame
    // (mirrored for ping-pong) and draw its image at position + offset.
    void DirectFrame()
    {
        const ColorRGBA8 white(255, 255, 255, 255);
        theScreen.FrameBegin();
        for (DirectSprite& direct : directSprites)
        {
            SpriteAnimation* animation = direct.animation;
            // A duration of 0 is treated as 1, so period is never zero.
            int duration = animation->DurationGet() ? animation->DurationGet() : 1;
            bool pingPong = animation->PlayTypeGet() == SpriteAnimation::PLAY_TYPE_PING_PONG_LOOP;
            // A ping-pong cycle plays forward and then back, so it lasts twice the duration.
            int period = pingPong ? 2 * duration : duration;
            direct.time += (float)FRAME_MILLISECONDS;
            // At most one period is subtracted per frame.
            if (direct.time >= (float)period)
            {
                direct.time -= (float)period;
            }
            int time = (int)direct.time;
            // This can hold only for ping-pong: Spin (4 frames x 50 ms = 200) at time 260 maps to
            // 400 - 260 = 140.
            if (time > duration)
            {
                time = 2 * duration - time;
            }
            Image* image = animation->FrameImageGet(animation->FrameIndexGet(time));
            if (image)
            {
                const Point2F& offset = animation->OffsetGet();
                // The image is drawn at position + offset with a white tint, so Blink's "-4|-4"
                // moves it up and left.
                image->Draw(Point2F(direct.position.x + offset.x, direct.position.y + offset.y), white, 0.0f, 0.0f);
            }
        }
        theScreen.FrameEnd();
    }

    void SpritesUpdateAndDraw(benchmark::State& state)
    {
        for (auto _ : state)
        {
            SpriteFrame();
        }
        // Each frame counts 1,000 items, so the reported rate is sprites per second.
        state.SetItemsProcessed(state.iterations() * SPRITE_COUNT);
    }

    void ImagesDrawnDirectly(benchmark::State& state)
    {
        for (auto _ : state)
        {
            DirectFrame();
        }
        state.SetItemsProcessed(state.iterations() * SPRITE_COUNT);
    }

    // Both in turn, so that the ratio is measured under the same conditions.
    void SpriteOverDirect(benchmark::State& state)
    {
        double spriteSeconds = 0.0;
        double directSeconds = 0.0;
        for (auto _ : state)
        {
            // Both halves are timed inside the same iteration, so they share the same conditions.
            auto start = std::chrono::steady_clock::now();
            SpriteFrame();
            auto middle = std::chrono::steady_clock::now();
            DirectFrame();
            auto end = std::chrono::steady_clock::now();
            spriteSeconds += std::chrono::duration<double>(middle - start).count();
            directSeconds += std::chrono::duration<double>(end - middle).count();
        }
        double frames = (double)state.iterations();
        // The guards keep the counters at 0 when no frame ran.
        state.counters["sprite_ms"] = frames > 0.0 ? 1000.0 * spriteSeconds / frames : 0.0;
        state.counters["direct_ms"] = frames > 0.0 ? 1000.0 * directSeconds / frames : 0.0;
        // For example, 3.0 ms for sprites over 2.0 ms direct gives 1.5.
        state.counters["sprite_over_direct"] = directSeconds > 0.0 ? spriteSeconds / directSeconds : 0.0;
    }
}

BENCHMARK(SpritesUpdateAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(ImagesDrawnDirectly)->Unit(benchmark::kMillisecond);
BENCHMARK(SpriteOverDirect)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The last argument, 0, keeps any value already set in the environment.
    setenv("AMBREL_AUTOMATION", "1", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    if (!SetUp())
    {
        fprintf(stderr, "SpriteBench: set-up failed (is there a display?)\n");
        // TearDown also runs after a failed set-up, to release whatever SetUp did start.
        TearDown();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TearDown();
    return 0;
}
