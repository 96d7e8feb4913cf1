// One frame of the play state: the field full of pipes with water running
// through it, the player standing in a flooded shaft, the banner, the score,
// the editor and the cursor on top. The program is brought up as the entry
// point does (a real window and GL context, OpenAL on its null backend), so
// run it under a display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" PlayFrameBench
//
// Benchmarks (CPU time of the main thread is the figure; real time is shown
// beside it):
//   BM_PlayFrame/<refill>       one whole main-loop iteration: message pump,
//                               clock, input, and MainUpdate::Update with its
//                               FrameBegin / FrameEnd; the counter
//                               process_cpu_ms adds the CPU time of every
//                               thread (the GL rasteriser's, the sound's)
//   BM_PlayLogic/<refill>       MainGame::Update alone, inside real frames
//   BM_PlayDraw/<refill>        MainGame::Draw alone (the engine drawing the
//                               field, the collected quads drawn at its end),
//                               inside real frames
//   BM_PlayFrameParts/<refill>  a frame split into its parts in one run; the
//                               parts and their shares are counters and are
//                               summed up after the run
// refill 0: the field is flooded and stays so (the steady state);
// refill 1: before every frame the pipes are drained back to dry pipes, so
//           that frame's water flow floods the whole field again.
//
// Extra option (before the benchmark options): --screenshot <path> writes
// the flooded field as PNG once it is set up.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Brick.h"
#include "MainGame.h"
#include "MainUpdate.h"
#include "Program.h"
#include "Player.h"
#include "core/Allocator.h"
#include "core/Clock.h"
#include "core/DebugOutput.h"
#include "core/EventManager.h"
#include "core/GameStateManager.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "graphics/BitmapManagerDefault.h"
#include "graphics/FadeManager.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/PNGScreenshotWriter.h"
#include "graphics/Screen.h"
#include "graphics/ScreenParameters.h"
#include "graphics/SpriteManager.h"
#include "graphics/TextureManagerOpenGL.h"
#include "input/Cursor.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "platform/Automation.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformMessagePump.h"
#include "sound/SoundManagerOpenAL.h"

#ifndef AMBREL_DATA_DIR
#define AMBREL_DATA_DIR "data/"
#endif

using namespace Ambrel;

namespace
{
    bool started = false;
    std::string scriptPath;

    // Output lines written while frames were measured (the collision and
    // click messages would cost console time the frame does not have).
    int outputLines = 0;
    bool countingOutput = false;

    void OutputCount(int channel, const char* text, void* userData)
    {
        (void)channel;
        (void)userData;
        if (countingOutput && text && std::strchr(text, '\n'))
            outputLines++;
    }

    // ------------------------------------------------------------------
    // Start-up and shut-down in the entry point's order.

    bool ProgramStart(const std::string& script)
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("AMBREL_AUTOMATION", "1", 1);
        // Fixed frame length, time of day (no special theme) and seed: every
        // run draws and updates the same frames.
        setenv("AMBREL_FRAME_MS", "16", 1);
        setenv("AMBREL_LOCAL_TIME", "12:00", 1);
        setenv("AMBREL_SEED", "1", 1);
        if (!script.empty())
        {
            char path[] = "/tmp/ambrel_playframe_XXXXXX";
            int descriptor = mkstemp(path);
            if (descriptor < 0)
                return false;
            FILE* file = fdopen(descriptor, "w");
            if (!file)
                return false;
            std::fputs(script.c_str(), file);
            std::fclose(file);
            scriptPath = path;
            setenv("AMBREL_INPUT", path, 1);
        }
        else
        {
            unsetenv("AMBREL_INPUT");
        }
        PlatformEnvironmentReload();
        AutomationReset();
        PlatformMessagePumpReset();

        theClock.Init();
        theMemory.Init();
        if (!theProgram.StartUp(AMBREL_DATA_DIR))
        {
            theProgram.ShutDown();
            return false;
        }
        DebugOutputListenerSet(OutputCount, nullptr);
        started = true;

        theGameStateManager.Push(&mainGame);
        return true;
    }

    void ProgramStop()
    {
        if (!started)
            return;
        started = false;
        DebugOutputListenerSet(nullptr, nullptr);
        theProgram.ShutDown();
        theMemory.Deinit();
        AutomationReset();
        if (!scriptPath.empty())
            std::remove(scriptPath.c_str());
    }

    // ------------------------------------------------------------------
    // The main loop's iteration, split so that its parts can be timed.

    // Messages, clock and input: what the loop does before the frame's work.
    // False when the window is inactive (no frame would be run).
    bool IterationInputRun()
    {
        WindowMessage message;
        while (PlatformMessagePeek(&message, PM_REMOVE | PM_NOYIELD))
        {
            if (message.message == WM_QUIT)
                break;
            PlatformMessageTranslate(&message);
            PlatformMessageDispatch(&message);
        }
        bool active = theScreen.ActiveCheck();
        if (active)
            theClock.Update();
        theMouseManager.Update(active);
        theKeyboardManager.Update(active);
        if (active)
            theEventManager.Update();
        return active;
    }

    // One whole main-loop iteration, exactly as the program runs it.
    void IterationRun()
    {
        if (IterationInputRun())
            theMainUpdate.Update();
    }

    // ------------------------------------------------------------------
    // The field: pipes everywhere, a water source in the top left corner,
    // and a two-column shaft in the middle for the player (an air shaft the
    // water floods too: water is not solid, so the player never touches a
    // pipe and no collision messages are printed).

    int dryKinds[MainGame::COLUMNS][MainGame::ROWS];

    int DryKindGet(int column, int row)
    {
        if ((row == 0) || (row == MainGame::ROWS - 1) || (column == 0) || (column == MainGame::COLUMNS - 1))
            return Brick::KIND_INDESTRUCTIBLE;
        if ((column == 1) && (row == 1))
            return Brick::KIND_WATER;
        if ((column == 7) || (column == 8))
            return Brick::KIND_AIR;
        // Risers carry the water down; the rows between them carry it across.
        const int pipeHorizontal = 5;
        const int pipeCross = 7;
        if ((column == 1) || (column == 6) || (column == 9) || (column == 14))
            return pipeCross;
        return (row % 2 == 0) ? pipeHorizontal : pipeCross;
    }

    void FieldBuild()
    {
        for (int c = 0; c < MainGame::COLUMNS; c++)
        {
            for (int r = 0; r < MainGame::ROWS; r++)
            {
                dryKinds[c][r] = DryKindGet(c, r);
                mainGame.BrickGet(c, r)->KindSet(dryKinds[c][r]);
            }
        }
    }

    // Back to dry pipes; the next frame's water flow floods them again.
    void FieldDrain()
    {
        for (int c = 0; c < MainGame::COLUMNS; c++)
        {
            for (int r = 0; r < MainGame::ROWS; r++)
            {
                Brick* brick = mainGame.BrickGet(c, r);
                if (brick->kind != dryKinds[c][r])
                    brick->KindSet(dryKinds[c][r]);
            }
        }
    }

    int FilledCountGet()
    {
        int count = 0;
        for (int c = 0; c < MainGame::COLUMNS; c++)
            for (int r = 0; r < MainGame::ROWS; r++)
                if (mainGame.BrickGet(c, r)->filled)
                    count++;
        return count;
    }

    int PipeCountGet()
    {
        int count = 0;
        for (int c = 0; c < MainGame::COLUMNS; c++)
            for (int r = 0; r < MainGame::ROWS; r++)
                if ((dryKinds[c][r] >= 5) && (dryKinds[c][r] <= 15))
                    count++;
        return count;
    }

    bool ready = false;

    // Frames per benchmark run: ten seconds of play. A fixed count, because
    // the part benchmarks time a small share of each frame and a minimum
    // measured time would run them for many minutes.
    const benchmark::IterationCount frameCount = 600;

    // ------------------------------------------------------------------
    // Clocks: CPU time of this thread and wall time, in nanoseconds.

    int64_t CpuNowGet()
    {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
    }

    // All threads of the process: adds the GL rasteriser's worker threads
    // (llvmpipe under Xvfb) and the sound thread to the main thread.
    int64_t ProcessCpuNowGet()
    {
        timespec now;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
    }

    int64_t RealNowGet()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    bool SetupCheck(benchmark::State& state)
    {
        if (!ready)
        {
            state.SkipWithError("the program did not start (no display? run under xvfb-run)");
            return false;
        }
        FieldBuild();
        // A few frames to settle the player and flood the field.
        for (int i = 0; i < 4; i++)
            IterationRun();
        outputLines = 0;
        countingOutput = true;
        return true;
    }

    void Finish(benchmark::State& state)
    {
        countingOutput = false;
        state.counters["output_lines"] = (double)outputLines;
        state.counters["filled"] = (double)FilledCountGet();
    }

    // ------------------------------------------------------------------

    void BM_PlayFrame(benchmark::State& state)
    {
        if (!SetupCheck(state))
            return;
        bool refill = state.range(0) != 0;
        int64_t processCpu = 0;
        for (auto _ : state)
        {
            if (refill)
            {
                state.PauseTiming();
                FieldDrain();
                state.ResumeTiming();
            }
            int64_t start = ProcessCpuNowGet();
            IterationRun();
            processCpu += ProcessCpuNowGet() - start;
        }
        Finish(state);
        if (state.iterations() > 0)
            state.counters["process_cpu_ms"] = (double)processCpu / 1e6 / (double)state.iterations();
    }
    BENCHMARK(BM_PlayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(frameCount);

    // The frame of MainUpdate::Update, step by step, with a hook around the
    // state's update and draw. Kept in step with MainUpdate::Update; the
    // parts benchmark checks the sum against the whole frame.
    struct FrameTimes
    {
        int64_t cpu[6];
        int64_t real[6];
    };

    enum
    {
        PART_INPUT = 0,   // messages, clock, input, events, state switch, fade update
        PART_LOGIC = 1,   // MainGame::Update
        PART_BEGIN = 2,   // Screen::FrameBegin
        PART_DRAW = 3,    // MainGame::Draw
        PART_TOP = 4,     // the cursor and the fade drawn on top
        PART_END = 5,     // Screen::FrameEnd (finish and present)
        PART_COUNT = 6
    };

    const char* const partNames[PART_COUNT] = {"input", "logic", "begin", "draw", "top", "end"};

    void FrameSplitRun(FrameTimes& times)
    {
        int64_t cpu[PART_COUNT + 1];
        int64_t real[PART_COUNT + 1];
        cpu[0] = CpuNowGet();
        real[0] = RealNowGet();
        bool active = IterationInputRun();
        if (active)
        {
            theGameStateManager.Update();
            int dt = theClock.FrameTimeGet();
            theFadeManager.Update(dt > 0 ? (unsigned int)dt : 0u);
        }
        cpu[1] = CpuNowGet();
        real[1] = RealNowGet();
        if (active)
            theGameStateManager.StateUpdate();
        cpu[2] = CpuNowGet();
        real[2] = RealNowGet();
        if (active)
            theScreen.FrameBegin();
        cpu[3] = CpuNowGet();
        real[3] = RealNowGet();
        if (active)
        {
            theGameStateManager.StateDraw();
            // The quads the field left in the renderer's batch are part of
            // its drawing, not of what comes after.
            theScreen.BatchFlush();
        }
        cpu[4] = CpuNowGet();
        real[4] = RealNowGet();
        if (active)
        {
            Cursor* cursor = theMainUpdate.CursorGet();
            if (cursor)
                cursor->Draw();
            theFadeManager.Draw();
        }
        cpu[5] = CpuNowGet();
        real[5] = RealNowGet();
        if (active)
            theScreen.FrameEnd();
        cpu[6] = CpuNowGet();
        real[6] = RealNowGet();
        for (int i = 0; i < PART_COUNT; i++)
        {
            times.cpu[i] += cpu[i + 1] - cpu[i];
            times.real[i] += real[i + 1] - real[i];
        }
    }

    // The part measured by BM_PlayLogic / BM_PlayDraw, with the rest of the
    // frame run untimed around it.
    void FramePartBench(benchmark::State& state, bool draw)
    {
        if (!SetupCheck(state))
            return;
        bool refill = state.range(0) != 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            if (refill)
                FieldDrain();
            bool active = IterationInputRun();
            if (active)
            {
                theGameStateManager.Update();
                int dt = theClock.FrameTimeGet();
                theFadeManager.Update(dt > 0 ? (unsigned int)dt : 0u);
            }
            if (!draw)
                state.ResumeTiming();
            if (active)
                theGameStateManager.StateUpdate();
            if (!draw)
                state.PauseTiming();
            if (active)
                theScreen.FrameBegin();
            if (draw)
                state.ResumeTiming();
            if (active)
            {
                theGameStateManager.StateDraw();
                theScreen.BatchFlush();
            }
            if (draw)
                state.PauseTiming();
            if (active)
            {
                Cursor* cursor = theMainUpdate.CursorGet();
                if (cursor)
                    cursor->Draw();
                theFadeManager.Draw();
                theScreen.FrameEnd();
            }
            state.ResumeTiming();
        }
        Finish(state);
    }

    void BM_PlayLogic(benchmark::State& state)
    {
        FramePartBench(state, false);
    }
    BENCHMARK(BM_PlayLogic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(frameCount);

    void BM_PlayDraw(benchmark::State& state)
    {
        FramePartBench(state, true);
    }
    BENCHMARK(BM_PlayDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(frameCount);

    // Summed up after the run: per refill mode, the parts in ms per frame.
    struct PartsSummary
    {
        bool valid = false;
        int64_t frames = 0;
        FrameTimes times = {};
    };
    PartsSummary partsSummaries[2];

    void BM_PlayFrameParts(benchmark::State& state)
    {
        if (!SetupCheck(state))
            return;
        bool refill = state.range(0) != 0;
        FrameTimes times = {};
        int64_t frames = 0;
        for (auto _ : state)
        {
            if (refill)
            {
                state.PauseTiming();
                FieldDrain();
                state.ResumeTiming();
            }
            FrameSplitRun(times);
            frames++;
        }
        Finish(state);
        if (frames == 0)
            return;
        int64_t cpuTotal = 0;
        for (int i = 0; i < PART_COUNT; i++)
            cpuTotal += times.cpu[i];
        for (int i = 0; i < PART_COUNT; i++)
        {
            state.counters[std::string(partNames[i]) + "_ms"] = (double)times.cpu[i] / 1e6 / (double)frames;
            state.counters[std::string(partNames[i]) + "_share"] =
                cpuTotal > 0 ? (double)times.cpu[i] / (double)cpuTotal : 0.0;
        }
        // The last run of each mode is the one kept (the final repetition).
        PartsSummary& summary = partsSummaries[refill ? 1 : 0];
        summary.valid = true;
        summary.frames = frames;
        summary.times = times;
    }
    BENCHMARK(BM_PlayFrameParts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(frameCount);

    void SummaryPrint()
    {
        for (int mode = 0; mode < 2; mode++)
        {
            const PartsSummary& summary = partsSummaries[mode];
            if (!summary.valid)
                continue;
            double frames = (double)summary.frames;
            double cpuTotal = 0.0;
            double realTotal = 0.0;
            for (int i = 0; i < PART_COUNT; i++)
            {
                cpuTotal += (double)summary.times.cpu[i];
                realTotal += (double)summary.times.real[i];
            }
            std::printf("\nPlay frame, %s (%lld frames, %d pipes): ms per frame\n",
                        mode ? "pipes drained before every frame, water floods them again"
                             : "flooded field (steady state)",
                        (long long)summary.frames, PipeCountGet());
            std::printf("  %-44s %9s %7s %9s %7s\n", "part", "CPU ms", "share", "real ms", "share");
            static const char* const descriptions[PART_COUNT] = {
                "messages, clock, input, state switch, fade",
                "MainGame::Update (game logic)",
                "Screen::FrameBegin (clear)",
                "MainGame::Draw (engine drawing the field)",
                "cursor and fade drawn on top",
                "Screen::FrameEnd (finish, present)"};
            for (int i = 0; i < PART_COUNT; i++)
            {
                double cpu = (double)summary.times.cpu[i];
                double real = (double)summary.times.real[i];
                std::printf("  %-44s %9.3f %6.1f%% %9.3f %6.1f%%\n", descriptions[i], cpu / 1e6 / frames,
                            cpuTotal > 0.0 ? 100.0 * cpu / cpuTotal : 0.0, real / 1e6 / frames,
                            realTotal > 0.0 ? 100.0 * real / realTotal : 0.0);
            }
            std::printf("  %-44s %9.3f %6.1f%% %9.3f %6.1f%%\n", "whole frame", cpuTotal / 1e6 / frames, 100.0,
                        realTotal / 1e6 / frames, 100.0);
        }
        std::fflush(stdout);
    }
}

int main(int argc, char** argv)
{
    // Our own option first; the rest goes to the benchmark library.
    std::string screenshotPath;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; i++)
    {
        if ((std::strcmp(argv[i], "--screenshot") == 0) && (i + 1 < argc))
        {
            screenshotPath = argv[++i];
            continue;
        }
        arguments.push_back(argv[i]);
    }
    int argumentCount = (int)arguments.size();
    arguments.push_back(nullptr);
    benchmark::Initialize(&argumentCount, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(argumentCount, arguments.data()))
        return 1;

    // The play state is current after iteration 0; the fade-in lasts 500 ms
    // (32 frames of 16 ms). The field is built at iteration 40 and floods in
    // the frames after; the optional screenshot is taken at iteration 48.
    const int settleFrames = 40;
    std::string script;
    if (!screenshotPath.empty())
        script = std::to_string(settleFrames + 8) + " screenshot " + screenshotPath + "\n";
    ready = ProgramStart(script);
    if (ready)
    {
        for (int i = 0; i < settleFrames; i++)
            IterationRun();
        ready = (theGameStateManager.CurrentGet() == &mainGame) && mainGame.InitializedCheck() &&
                theScreen.ActiveCheck();
        if (!ready)
            std::fprintf(stderr, "PlayFrameBench: the play state is not running (window inactive?)\n");
    }
    if (ready)
    {
        FieldBuild();
        for (int i = 0; i < 12; i++)
            IterationRun();
        Player* player = mainGame.PlayerGet();
        std::printf("Field: %d pipes, %d cells filled with water; player at %.1f,%.1f\n", PipeCountGet(),
                    FilledCountGet(), player ? player->position.x : 0.0f, player ? player->position.y : 0.0f);
        std::fflush(stdout);
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SummaryPrint();

    ProgramStop();
    return 0;
}
