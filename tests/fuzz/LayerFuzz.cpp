// GUI layer files ("GUI/<Layer>/Widgets"): the layer and every widget type
// the GUI manager makes, built as a push does, then a few frames of pointer
// input over it (moves, presses, holds and a click), the widgets listing, a
// pop and the frame that destroys it. Fonts and sprite images are not there
// (no graphics context): they fail to load as missing files would.

#include <string>

#include "FuzzSupport.h"
#include "MemoryFileManager.h"
#include "GUI/GUIManager.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "data/TextManager.h"
#include "graphics/FontManager.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/SpriteManager.h"
#include "input/Mouse.h"
#include "input/MouseManager.h"

using namespace Ambrel;

namespace
{
    MemoryFileManager* files = nullptr;

    struct Step
    {
        int x;
        int y;
        bool left;
        int milliseconds;
    };
    const Step steps[] = {{512, 384, false, 16}, {512, 384, true, 16}, {520, 390, true, 600}, {520, 390, false, 16},
                          {100, 100, false, 16}, {100, 100, true, 16},  {100, 100, false, 16}, {-50, 2000, false, 16}};

    void PointerSet(Mouse& mouse, const Step& step)
    {
        mouse.FrameStart();
        mouse.MotionTargetSet((float)step.x, (float)step.y);
        mouse.ButtonRawSet(Mouse::BUTTON_LEFT, step.left);
        mouse.ButtonRawSet(Mouse::BUTTON_RIGHT, false);
        mouse.touchPending = false;
        mouse.Update(true);
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStart();
    files = new MemoryFileManager();
    theFileManager = files;
    theEventManager.Init(HEAP_DEFAULT);
    theImageManager.Init(0);
    theSpriteManager.Init();
    theFontManager.Init(0);
    theTextManager.Init();
    Mouse::Area area = {0, 0, 1024, 768};
    theMouseCombined.Init(Point2I(0, 0), area, true);
    for (Mouse& mouse : theMice)
        mouse.Init(Point2I(0, 0), area, true);
    theGUIManager.Init(false, 5, false);
    files->FileSet("Graphics/GUI/Fuzz/Sprites.json",
                   R"({"Up": {"Frames": [{"Image": "GUI/Up", "Duration": 100}]}, "Empty": {"Frames": []}})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    files->FileSet("Graphics/GUI/Fuzz/Widgets.json", std::string((const char*)data, size));
    if (theGUIManager.Push("Fuzz", nullptr, nullptr))
    {
        for (const Step& step : steps)
        {
            PointerSet(theMouseCombined, step);
            theGUIManager.Update(step.milliseconds);
        }
        theGUIManager.WidgetGetByPath("Fuzz.A.B");
        theGUIManager.Pop();
    }
    theGUIManager.Update(16);
    return 0;
}
