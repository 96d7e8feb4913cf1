// The program's entry point: brings the managers up in order, runs the main
// loop and takes everything down again in the reverse dependency order.

#include "MainLoop.h"
#include "MainUpdate.h"
#include "WindowProc.h"
#include "core/Clock.h"
#include "core/DebugOutput.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "data/JSONValue.h"
#include "graphics/BitmapManagerDefault.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/PNGScreenshotWriter.h"
#include "graphics/Screen.h"
#include "graphics/ScreenParameters.h"
#include "graphics/TextureManagerOpenGL.h"

using namespace Ambrel;

namespace
{
    FileManagerStdio fileManagerStdio;
    MainLoop mainLoop;

    // The constants' "WindowTitle" when it is a string; else no title.
    const char* WindowTitleGet()
    {
        JSONValue* consts = theMainUpdate.ConstsGet();
        if (!consts)
            return nullptr;
        JSONValue* title = consts->ObjectGet("WindowTitle");
        return title ? title->StringGet() : nullptr;
    }
}

int main()
{
    theClock.Init();

    theMemory.Init();
    theMemory.LoggingStart();

    theEventManager.Init(HEAP_DEFAULT);

    fileManagerStdio.Init("");
    theFileManager = &fileManagerStdio;
    theMainUpdate.ConstsLoad();

    DebugOutputInit();

    // Scripts: ScriptManager::Init(0, theFileManager) comes here.

    ScreenParameters screenParameters;
    screenParameters.gameSize = Point2I(1024, 768);
    screenParameters.title = WindowTitleGet();
    screenParameters.windowProcedure = WindowProc;
    theScreen.Init(&screenParameters);
    PNGScreenshotWriterInstall();

    // Mouse: MouseManager::Init with no input area, mode 2, comes here.
    // Keyboard: KeyboardManager::Init() comes here.

    theBitmapManager.Init();
    theTextureManager.Init(HEAP_DEFAULT);
    theImageManager.Init(HEAP_DEFAULT);

    // Fonts: FontManager::Init(0) comes here.
    // Sound: SoundManagerOpenAL::Init(0, HEAP_SOUND_THREAD, allocatorTable[12]) comes here.

    theMainUpdate.Init();

    mainLoop.Start(theScreen.ActiveCheck());
    while (!theMainUpdate.QuitCheck())
    {
        if (!mainLoop.IterationRun())
            break;
    }

    theMainUpdate.Deinit();
    theMainUpdate.ConstsUnload();
    // Sound: Deinit comes here.
    // Keyboard: Deinit comes here.
    // Mouse: Deinit comes here.
    theScreen.Deinit();
    // Fonts: Deinit comes here.
    theImageManager.Deinit();
    theTextureManager.Deinit();
    theBitmapManager.Deinit();
    // Scripts: Deinit comes here.
    theEventManager.Deinit();
    DebugOutputDeinit();
    fileManagerStdio.Deinit();
    theFileManager = nullptr;
    theMemory.Deinit();

    return mainLoop.ExitCodeGet();
}
