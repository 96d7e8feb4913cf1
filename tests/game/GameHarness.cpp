#include "GameHarness.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "MainGame.h"
#include "MainUpdate.h"
#include "core/Allocator.h"
#include "core/Clock.h"
#include "core/EventManager.h"
#include "core/GameStateManager.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "graphics/BitmapManagerDefault.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/PNGScreenshotWriter.h"
#include "graphics/Screen.h"
#include "graphics/ScreenParameters.h"
#include "graphics/SpriteManager.h"
#include "graphics/TextureManagerOpenGL.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "platform/Automation.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformMessagePump.h"
#include "sound/SoundManagerOpenAL.h"

using namespace Ambrel;

namespace
{
    FileManagerStdio harnessFiles;

    // The window procedure of the entry point: close requests the quit, the
    // mouse may consume a message, the keyboard observes it, then the screen.
    intptr_t HarnessWindowProc(WindowHandle window, unsigned int message, uintptr_t wParam, intptr_t lParam)
    {
        if (message == WM_CLOSE)
        {
            theMainUpdate.QuitRequest();
            return 0;
        }
        WindowResult result = 0;
        if (theMouseManager.WindowMessageHandle(window, message, wParam, lParam, result))
            return result;
        theKeyboardManager.WindowMessageHandle(window, message, wParam, lParam);
        if (theScreen.WindowMessageHandle(window, message, wParam, lParam, result))
            return result;
        return PlatformDefaultWindowProcedure(window, message, wParam, lParam);
    }
}

GameHarness::~GameHarness()
{
    Stop();
}

bool GameHarness::Start(const std::string& script, const std::string& localTime)
{
    char path[] = "/tmp/ambrel_game_XXXXXX";
    int descriptor = mkstemp(path);
    if (descriptor < 0)
        return false;
    close(descriptor);
    scriptPath = path;
    FILE* file = std::fopen(path, "w");
    if (!file)
        return false;
    std::fputs(script.c_str(), file);
    std::fclose(file);

    setenv("AMBREL_FRAME_MS", "16", 1);
    setenv("AMBREL_INPUT", path, 1);
    setenv("AMBREL_LOCAL_TIME", localTime.empty() ? "12:00" : localTime.c_str(), 1);
    PlatformEnvironmentReload();
    AutomationReset();
    PlatformMessagePumpReset();

    // The entry point's order (memory and logging are the test main's).
    theClock.Init();
    theEventManager.Init(HEAP_DEFAULT);
    harnessFiles.Init(AMBREL_SOURCE_DIR "/data/");
    theFileManager = &harnessFiles;
    theMainUpdate.ConstsLoad();

    ScreenParameters screenParameters;
    screenParameters.gameSize = Point2I(1024, 768);
    screenParameters.windowProcedure = HarnessWindowProc;
    if (!theScreen.Init(&screenParameters))
        return false;
    PNGScreenshotWriterInstall();
    theMouseManager.Init(nullptr, MouseManager::MODE_SCREEN);
    theKeyboardManager.Init();
    theBitmapManager.Init();
    theTextureManager.Init(HEAP_DEFAULT);
    theImageManager.Init(HEAP_DEFAULT);
    theSoundManager.Init(HEAP_DEFAULT, HEAP_SOUND_THREAD, allocatorTable[12]);
    theMainUpdate.Init();
    // The sprites are brought up with the main update; until it does so itself, here.
    if (!theSpriteManager.InitializedCheck())
        theSpriteManager.Init();
    started = true;

    theGameStateManager.Push(&mainGame);
    return true;
}

void GameHarness::Run(int n)
{
    for (int i = 0; (i < n) && started && !theMainUpdate.QuitCheck(); i++)
    {
        WindowMessage message;
        while (PlatformMessagePeek(&message, PM_REMOVE | PM_NOYIELD))
        {
            if (message.message == WM_QUIT)
                break;
            PlatformMessageTranslate(&message);
            PlatformMessageDispatch(&message);
        }
        if (theMainUpdate.QuitCheck())
            break;
        bool active = theScreen.ActiveCheck();
        if (active)
            theClock.Update();
        theMouseManager.Update(active);
        theKeyboardManager.Update(active);
        if (active)
        {
            theEventManager.Update();
            theMainUpdate.Update();
        }
    }
}

void GameHarness::Stop()
{
    if (!started)
        return;
    started = false;
    theMainUpdate.Deinit();
    if (theSpriteManager.InitializedCheck())
        theSpriteManager.Deinit();
    theMainUpdate.ConstsUnload();
    theSoundManager.Deinit();
    theKeyboardManager.Deinit();
    theMouseManager.Deinit();
    theScreen.Deinit();
    theImageManager.Deinit();
    theTextureManager.Deinit();
    theBitmapManager.Deinit();
    theEventManager.Deinit();
    harnessFiles.Deinit();
    theFileManager = nullptr;

    AutomationReset();
    PlatformMessagePumpReset();
    unsetenv("AMBREL_INPUT");
    unsetenv("AMBREL_FRAME_MS");
    unsetenv("AMBREL_LOCAL_TIME");
    PlatformEnvironmentReload();
    std::remove(scriptPath.c_str());
}
