// A GUI function called from Lua against a bare published function of the
// same signature, in the same run. No window is needed.
//
//   GUICall / BareCall  1,000 calls from a Lua loop of
//                       GUINumberLabelValueGet("Bench.Panel.Score") (the path
//                       looked up through the layer stack, the class checked,
//                       the value read) and of a function published with the
//                       same signature (ns) that returns a stored value.
//   CallRatio           both in turn, processor time; counter "ratio" is the
//                       GUI function's time over the bare one's (goal: at
//                       most 3; the path look-up is the difference).
//
// The widget is at the far end of every level: three layers on the stack,
// the score label the last of 16 children of the last of 8 panels of the
// top layer, so the look-up compares 27 names.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "GUI/GUIManager.h"
#include "core/EventManager.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "data/ScriptManager.h"
#include "graphics/SpriteManager.h"

using namespace Ambrel;

namespace
{
    const int CALLS = 1000;
    const int PANELS = 8;
    const int LABELS_PER_PANEL = 16;

    std::filesystem::path folder;
    FileManagerStdio files;
    double storedValue = 42.0;

    // The reference: same signature, no look-up.
    __attribute__((noinline)) double BareValueGet(const char* path)
    {
        return path ? (double)(float)storedValue : 0.0;
    }

    void LayerWrite(const char* name, bool withScore)
    {
        std::string json = "{\"Children\": [\n";
        for (int p = 0; p < PANELS; p++)
        {
            // The last panel is "Panel", the last label in it "Score".
            char panel[32];
            std::snprintf(panel, sizeof(panel), p == PANELS - 1 ? "Panel" : "Group%d", p);
            json += std::string(p ? ",\n" : "") + "{\"Name\": \"" + panel + "\", \"Type\": \"Container\", \"Children\": [";
            for (int l = 0; l < LABELS_PER_PANEL; l++)
            {
                char label[32];
                bool score = withScore && (p == PANELS - 1) && (l == LABELS_PER_PANEL - 1);
                std::snprintf(label, sizeof(label), score ? "Score" : "Item%02d", l);
                json += std::string(l ? ", " : "") + "{\"Name\": \"" + label + "\", \"Type\": \"NumberLabel\", \"Value\": 42}";
            }
            json += "]}";
        }
        json += "\n]}";
        std::filesystem::create_directories(folder / "Graphics" / "GUI" / name);
        std::ofstream(folder / "Graphics" / "GUI" / name / "Widgets.json") << json;
        std::ofstream(folder / "Graphics" / "GUI" / name / "Sprites.json") << "{}";
    }

    bool SetUp()
    {
        folder = std::filesystem::temp_directory_path() / ("ambrel_gui_script_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        LayerWrite("Back", false);
        LayerWrite("Middle", false);
        LayerWrite("Bench", true);
        if (!files.Init((folder.string() + "/").c_str()))
            return false;
        theFileManager = &files;
        if (!theEventManager.Init(0) || !theScripts.Init(HEAP_DEFAULT, &files) || !theSpriteManager.Init())
            return false;
        theGUIManager.Init(false, 5, true);
        if (!theGUIManager.Push("Back", nullptr, nullptr) || !theGUIManager.Push("Middle", nullptr, nullptr) ||
            !theGUIManager.Push("Bench", nullptr, nullptr))
            return false;
        theScripts.MethodRegister("BareValueGet", BareValueGet);
        return theScripts.Execute("function LoopGUI() local f, x = GUINumberLabelValueGet, 0 for i = 1, 1000 do x = f('Bench.Panel.Score') end return x end\n"
                                  "function LoopBare() local f, x = BareValueGet, 0 for i = 1, 1000 do x = f('Bench.Panel.Score') end return x end\n") &&
               (theScripts.FunctionCall("LoopGUI") == 42) && (theScripts.FunctionCall("LoopBare") == 42);
    }

    void TearDown()
    {
        theGUIManager.Deinit();
        theSpriteManager.Deinit();
        theScripts.Deinit();
        theEventManager.Deinit();
        theFileManager = nullptr;
        files.Deinit();
        std::filesystem::remove_all(folder);
    }

    const char* const loops[2] = {"LoopGUI", "LoopBare"};

    // Argument: 0 the GUI function, 1 the bare one.
    void Call(benchmark::State& state)
    {
        const char* loop = loops[state.range(0)];
        for (auto _ : state)
            benchmark::DoNotOptimize(theScripts.FunctionCall(loop));
        state.SetItemsProcessed(state.iterations() * CALLS);
    }

    void CallRatio(benchmark::State& state)
    {
        double seconds[2] = {0.0, 0.0};
        for (auto _ : state)
        {
            for (int form = 0; form < 2; form++)
            {
                std::clock_t start = std::clock();
                for (int i = 0; i < 10; i++)
                    theScripts.FunctionCall(loops[form]);
                seconds[form] += (double)(std::clock() - start) / CLOCKS_PER_SEC;
            }
        }
        state.counters["ratio"] = seconds[1] > 0.0 ? seconds[0] / seconds[1] : 0.0;
    }
}

BENCHMARK(Call)->Arg(0)->Arg(1);
BENCHMARK(CallRatio);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!SetUp())
    {
        fprintf(stderr, "GUIScriptBench: set-up failed\n");
        TearDown();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TearDown();
    return 0;
}
