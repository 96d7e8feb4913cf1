// The GUI's cost per frame, each against a reference in the same run. Needs
// a display (run under Xvfb); the figures are CPU time of the main thread
// (the GL rasteriser's threads are not counted).
//
//   GUIOverDirect     a layer of 100 labels and 100 press buttons: the GUI
//                     manager's Update and Draw in a frame, against drawing
//                     the same button images and texts directly (images at
//                     their places, texts at their aligned pen positions).
//                     Counter gui_over_direct: the ratio (goal: at most 1.5).
//   RoutingOverDraw   a tree of 1,000 widgets (20 containers of 49 labels):
//                     one frame's input pass (the GUI manager's Update with
//                     the mouse moving across the widgets and pressing) against
//                     the same frame's drawing of the tree. Counters
//                     routing_over_draw (the ratio) and routing_share_of_16ms
//                     (the input pass as a share of a 16 ms frame; goal:
//                     under 0.05).
//
// The layers are built from files written to a temporary data folder that
// links the repository's fonts and title-menu sprites.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "GUI/ButtonWidget.h"
#include "GUI/ButtonWidgetChildSprite.h"
#include "GUI/ContainerWidget.h"
#include "GUI/GUIManager.h"
#include "GUI/LabelWidget.h"
#include "GUI/LayerWidget.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/Screen.h"
#include "graphics/ScreenParameters.h"
#include "graphics/SpriteAnimation.h"
#include "graphics/SpriteManager.h"
#include "graphics/TextureManagerOpenGL.h"
#include "input/Mouse.h"
#include "input/MouseManager.h"

using namespace Ambrel;

namespace
{
    const int LABEL_COUNT = 100;
    const int BUTTON_COUNT = 100;
    const int CONTAINER_COUNT = 20;
    // Each container counts as a widget alongside its 49 labels: 20 × (49 + 1) = 1,000, the figure
    // reported at the end of RoutingOverDraw.
    const int LEAVES_PER_CONTAINER = 49;
    // Passed to Update as the elapsed time of each frame.
    const int FRAME_MILLISECONDS = 16;

    std::filesystem::path folder;
    FileManagerStdio files;

    // CPU time of the calling thread only, so time spent in other threads, such as the
    // rasteriser's, is excluded.
    double ThreadSecondsGet()
    {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
    }

    // The 200-widget layer: labels and buttons spread over the screen.
    std::string MixedLayerWrite()
    {
        // Labels go in 5 columns 200 apart and rows 36 apart: label 7 sits at (400, 36). Label
        // entries always end with a comma because the buttons follow them.
        std::string json = "{\"Font\": \"UI\", \"Children\": [\n";
        for (int i = 0; i < LABEL_COUNT; i++)
        {
            char entry[256];
            snprintf(entry, sizeof(entry),
                     "{\"Name\": \"L%d\", \"Type\": \"Label\", \"Position\": \"%d|%d\", \"Bounds\": \"0|0|180|24\", \"Text\": \"Label %d\"},\n",
                     i, (i % 5) * 200, (i / 5) * 36, i);
            json += entry;
        }
        // Buttons go in 4 columns 240 apart, with rows 28 apart starting at y 40. Only the last
        // button omits the trailing comma, which keeps the array valid JSON.
        for (int i = 0; i < BUTTON_COUNT; i++)
        {
            char entry[320];
            snprintf(entry, sizeof(entry),
                     "{\"Name\": \"B%d\", \"Type\": \"PressButton\", \"Position\": \"%d|%d\", \"Text\": \"Button %d\", "
                     "\"UpOutState\": \"ButtonUp\", \"UpOverState\": \"ButtonOver\", \"DownOverState\": \"ButtonDown\"}%s\n",
                     i, (i % 4) * 240, (i / 4) * 28 + 40, i, i + 1 < BUTTON_COUNT ? "," : "");
            json += entry;
        }
        json += "]}\n";
        return json;
    }

    // The 1,000-widget tree: containers of labels in a grid.
    std::string TreeLayerWrite()
    {
        // Containers go in 5 columns 204 apart and rows 192 apart. Their labels form a 7-by-7 grid
        // of offsets 29 and 27 apart: leaf 48 sits at (174, 162), inside its container's cell.
        std::string json = "{\"Font\": \"UI\", \"Children\": [\n";
        for (int c = 0; c < CONTAINER_COUNT; c++)
        {
            char entry[128];
            snprintf(entry, sizeof(entry), "{\"Name\": \"C%d\", \"Type\": \"Container\", \"Position\": \"%d|%d\", \"Children\": [\n",
                     c, (c % 5) * 204, (c / 5) * 192);
            json += entry;
            for (int k = 0; k < LEAVES_PER_CONTAINER; k++)
            {
                char leaf[192];
                snprintf(leaf, sizeof(leaf),
                         "{\"Name\": \"W%d\", \"Type\": \"Label\", \"PositionOffset\": \"%d|%d\", \"Bounds\": \"0|0|28|26\", \"Text\": \"%d\"}%s\n",
                         k, (k % 7) * 29, (k / 7) * 27, k, k + 1 < LEAVES_PER_CONTAINER ? "," : "");
                json += leaf;
            }
            json += (c + 1 < CONTAINER_COUNT) ? "]},\n" : "]}\n";
        }
        json += "]}\n";
        return json;
    }

    bool SetUp()
    {
        // The process id keeps concurrent runs apart, and remove_all clears leftovers from an
        // earlier run with the same id.
        folder = std::filesystem::temp_directory_path() / ("ambrel_gui_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Graphics" / "GUI" / "Mixed");
        std::filesystem::create_directories(folder / "Graphics" / "GUI" / "Tree");
        std::filesystem::path data = AMBREL_DATA_DIR;
        // The links give the layers' "UI" font and the GUI/MainMenu/Buttons sheet named in the
        // sprite file below. AMBREL_DATA_DIR must be defined at build time.
        std::filesystem::create_directory_symlink(data / "Graphics" / "Fonts", folder / "Graphics" / "Fonts");
        std::filesystem::create_directory_symlink(data / "Graphics" / "GUI" / "MainMenu", folder / "Graphics" / "GUI" / "MainMenu");
        std::ofstream(folder / "Graphics" / "GUI" / "Mixed" / "Widgets.json") << MixedLayerWrite();
        // Three button states, each a single 288×64 frame of the Buttons sheet (frames 1, 2 and
        // 3), matching the state names used by the buttons in MixedLayerWrite.
        std::ofstream(folder / "Graphics" / "GUI" / "Mixed" / "Sprites.json")
            << "{\"ButtonUp\": {\"Filename\": \"GUI/MainMenu/Buttons\", \"FrameSize\": \"288|64\", \"ImageSequence\": [1], \"Origin\": \"TopLeft\"},"
               " \"ButtonOver\": {\"Filename\": \"GUI/MainMenu/Buttons\", \"FrameSize\": \"288|64\", \"ImageSequence\": [2], \"Origin\": \"TopLeft\"},"
               " \"ButtonDown\": {\"Filename\": \"GUI/MainMenu/Buttons\", \"FrameSize\": \"288|64\", \"ImageSequence\": [3], \"Origin\": \"TopLeft\"}}";
        std::ofstream(folder / "Graphics" / "GUI" / "Tree" / "Widgets.json") << TreeLayerWrite();
        // The tree has only labels, so its sprite file defines nothing.
        std::ofstream(folder / "Graphics" / "GUI" / "Tree" / "Sprites.json") << "{}";

        if (!files.Init((folder.string() + "/").c_str()))
            return false;
        theFileManager = &files;
        if (!theEventManager.Init(0))
            return false;
        ScreenParameters parameters;
        if (!theScreen.Init(&parameters))
            return false;
        if (!theTextureManager.Init(0) || !theImageManager.Init(0) || !theFontManager.Init(0) || !theSpriteManager.Init())
            return false;
        // The mouse is confined to the 1024×768 area that PointerStep's targets stay within.
        Mouse::Area area = {0, 0, 1024, 768};
        theMouseCombined.Init(Point2I(0, 0), area, true);
        theGUIManager.Init(false, 5, false);
        return true;
    }

    void TearDown()
    {
        // Shuts down in reverse order of SetUp. main also calls this after a failed SetUp.
        theGUIManager.Deinit();
        theSpriteManager.Deinit();
        theFontManager.Deinit();
        theImageManager.Deinit();
        theTextureManager.Deinit();
        theScreen.Deinit();
        theEventManager.Deinit();
        theFileManager = nullptr;
        files.Deinit();
        std::filesystem::remove_all(folder);
    }

    // The mouse moves across the screen and presses every eighth frame.
    void PointerStep(int frame)
    {
        // The button is down when frame % 8 is 0 or 1 (frames 0, 1, 8, 9, …), so each press lasts
        // two frames before a release. Positions wrap: frame 30 targets (86, 690).
        Mouse& mouse = theMouseCombined;
        mouse.FrameStart();
        mouse.MotionTargetSet((float)((frame * 37) % 1024), (float)((frame * 23) % 768));
        mouse.ButtonRawSet(Mouse::BUTTON_LEFT, (frame % 8) < 2);
        mouse.Update(true);
    }

    // What the GUI draws for the mixed layer, recorded once so the reference
    // can draw it directly: the button images and every text with its pen
    // position.
    struct DirectImage
    {
        SpriteAnimation* animation;
        Point2F position;
    };
    struct DirectText
    {
        std::string text;
        Point2F position;
    };
    std::vector<DirectImage> directImages;
    std::vector<DirectText> directTexts;
    Font* directFont = nullptr;

    // Must follow Push and a zero-time Update, because it reads positions and current sprites from
    // the live layer. Button sprites are fixed at that moment, while the GUI frames keep changing
    // state with the mouse.
    void DirectRecord()
    {
        directImages.clear();
        directTexts.clear();
        ContainerWidget* layer = static_cast<ContainerWidget*>(theGUIManager.WidgetGetByPath("Mixed"));
        for (int i = 0; layer && (i < layer->ChildCountGet()); i++)
        {
            // Buttons pass this cast too, since each is then cast from the label pointer. Children
            // of any other type are skipped.
            LabelWidget* label = dynamic_cast<LabelWidget*>(layer->ChildGet(i));
            if (!label)
                continue;
            Point2F at = label->AbsolutePositionGet();
            ButtonWidget* button = dynamic_cast<ButtonWidget*>(label);
            if (button && button->CurrentSpriteGet())
                directImages.push_back({button->CurrentSpriteGet()->AnimationGet(), at});
            // Overwritten for every label, so DirectFrame draws all texts with the font of the
            // last label visited.
            directFont = label->FontGet();
            if (directFont)
            {
                // The pen offset is relative to the label, so it is added to the absolute position
                // to get screen coordinates.
                Point2F pen = directFont->AlignedPositionGet(label->TextGet(), label->TextBoundsGet(), label->TextAlignmentFlagsGet(),
                                                            false, Point2F(1.0f, 1.0f));
                directTexts.push_back({label->TextGet(), Point2F(at.x + pen.x, at.y + pen.y)});
            }
        }
    }

    void GUIFrame(int frame)
    {
        // The pointer step falls inside the GUI's timed interval, since GUIOverDirect starts its
        // clock before calling this.
        PointerStep(frame);
        theScreen.FrameBegin();
        theGUIManager.Update(FRAME_MILLISECONDS);
        theGUIManager.Draw();
        theScreen.FrameEnd();
    }

    void DirectFrame()
    {
        const ColorRGBA8 white(255, 255, 255, 255);
        theScreen.FrameBegin();
        for (const DirectImage& image : directImages)
            image.animation->Draw(image.position, 0, nullptr, white, 0.0f, 0.0f);
        for (const DirectText& text : directTexts)
            directFont->Draw(text.text.c_str(), text.position, white, Point2F(1.0f, 1.0f), 0.0f, 0.0f);
        theScreen.FrameEnd();
    }

    void GUIOverDirect(benchmark::State& state)
    {
        // The layer name matches the Graphics/GUI/Mixed folder written in SetUp.
        if (!theGUIManager.Push("Mixed", nullptr, nullptr))
        {
            state.SkipWithError("layer Mixed not built");
            return;
        }
        theGUIManager.Update(0);
        DirectRecord();
        double guiSeconds = 0.0;
        double directSeconds = 0.0;
        int frame = 0;
        for (auto _ : state)
        {
            double start = ThreadSecondsGet();
            GUIFrame(frame++);
            double middle = ThreadSecondsGet();
            DirectFrame();
            double end = ThreadSecondsGet();
            guiSeconds += middle - start;
            directSeconds += end - middle;
        }
        // Pop followed by a zero-time Update, the same sequence RoutingOverDraw ends with.
        theGUIManager.Pop();
        theGUIManager.Update(0);
        double frames = (double)state.iterations();
        state.counters["gui_ms"] = frames > 0.0 ? 1000.0 * guiSeconds / frames : 0.0;
        state.counters["direct_ms"] = frames > 0.0 ? 1000.0 * directSeconds / frames : 0.0;
        // Example: GUI 3 ms and direct 2 ms per frame gives 1.5, the stated limit.
        state.counters["gui_over_direct"] = directSeconds > 0.0 ? guiSeconds / directSeconds : 0.0;
        state.counters["widgets"] = (double)(LABEL_COUNT + BUTTON_COUNT);
        // Shows how many labels yielded a text when a font was present.
        state.counters["texts_drawn_directly"] = (double)directTexts.size();
    }

    void RoutingOverDraw(benchmark::State& state)
    {
        if (!theGUIManager.Push("Tree", nullptr, nullptr))
        {
            state.SkipWithError("layer Tree not built");
            return;
        }
        double routingSeconds = 0.0;
        double drawSeconds = 0.0;
        int frame = 0;
        for (auto _ : state)
        {
            // The pointer step and FrameBegin lie outside both timed intervals, so only Update and
            // Draw are measured.
            PointerStep(frame++);
            theScreen.FrameBegin();
            double start = ThreadSecondsGet();
            theGUIManager.Update(FRAME_MILLISECONDS);
            double middle = ThreadSecondsGet();
            theGUIManager.Draw();
            double end = ThreadSecondsGet();
            theScreen.FrameEnd();
            routingSeconds += middle - start;
            drawSeconds += end - middle;
        }
        theGUIManager.Pop();
        theGUIManager.Update(0);
        double frames = (double)state.iterations();
        double routingMs = frames > 0.0 ? 1000.0 * routingSeconds / frames : 0.0;
        state.counters["routing_ms"] = routingMs;
        state.counters["draw_ms"] = frames > 0.0 ? 1000.0 * drawSeconds / frames : 0.0;
        state.counters["routing_over_draw"] = drawSeconds > 0.0 ? routingSeconds / drawSeconds : 0.0;
        // A share of a 16 ms frame: 0.4 ms of routing gives 0.025.
        state.counters["routing_share_of_16ms"] = routingMs / 16.0;
        state.counters["widgets"] = (double)(CONTAINER_COUNT * (LEAVES_PER_CONTAINER + 1));
    }
}

BENCHMARK(GUIOverDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(RoutingOverDraw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // An overwrite argument of 0 keeps any value already set in the environment.
    setenv("AMBREL_AUTOMATION", "1", 0);
    benchmark::Initialize(&argc, argv);
    // Unrecognised arguments end the run before any window or file is created.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!SetUp())
    {
        fprintf(stderr, "GUIBench: set-up failed (is there a display?)\n");
        TearDown();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TearDown();
    return 0;
}
