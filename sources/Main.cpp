// The program's entry point: brings the managers up in order, runs the main
// loop and takes everything down again in the reverse dependency order.

#include "MainUpdate.h"
#include "WindowProc.h"
#include "core/Clock.h"
#include "core/DebugOutput.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "core/ThreadUtility.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "platform/PlatformMessagePump.h"

using namespace Ambrel;

namespace
{
    FileManagerStdio fileManagerStdio;

    // Takes every waiting message to the window procedure. A WM_QUIT stores
    // its exit code and ends this pass; only the quit request ends the loop.
    void MessagesPump(bool active, int* exitCode)
    {
        unsigned int flags = active ? (PM_REMOVE | PM_NOYIELD) : PM_REMOVE;
        WindowMessage message;
        while (PlatformMessagePeek(&message, flags))
        {
            if (message.message == WM_QUIT)
            {
                *exitCode = (int)message.wParam;
                break;
            }
            PlatformMessageTranslate(&message);
            PlatformMessageDispatch(&message);
        }
    }
}

int main()
{
    int exitCode = 0;

    theClock.Init();

    theMemory.Init();
    theMemory.LoggingStart();

    theEventManager.Init(HEAP_DEFAULT);

    fileManagerStdio.Init("");
    theFileManager = &fileManagerStdio;
    theMainUpdate.ConstsLoad();

    DebugOutputInit();

    // Scripts: ScriptManager::Init(0, theFileManager) comes here.
    // Screen: 1024 x 768, titled with the constants' "WindowTitle" when it is a
    //    string, WindowProc as window procedure; Screen::Init comes here.
    // Mouse: MouseManager::Init with no input area, mode 2, comes here.
    // Keyboard: KeyboardManager::Init() comes here.
    // Bitmaps: BitmapManagerDefault init comes here.
    // Textures: TextureManagerOpenGL::Init(0) comes here.
    // Images: ImageManagerOpenGL::Init(0) comes here.
    // Fonts: FontManager::Init(0) comes here.
    // Sound: SoundManagerOpenAL::Init(0, HEAP_SOUND_THREAD, allocatorTable[12]) comes here.

    theMainUpdate.Init();

    // Until the screen exists the program counts as active and, having no
    // window to wait on, ends after its first frame.
    bool activeBefore = true;
    const bool windowExists = false;

    while (!theMainUpdate.QuitCheck())
    {
        MessagesPump(activeBefore, &exitCode);
        if (theMainUpdate.QuitCheck())
            break;

        bool active = true;
        if (active && !activeBefore)
            theClock.DeltaSkip();
        if (active)
            theClock.Update();

        // Mouse and keyboard: Update(active) comes here.

        if (active)
        {
            // Scripts: GarbageCollect(false) comes here.
            theEventManager.Update();
            theMainUpdate.Update();
        }
        else
        {
            ThreadSleep(250);
        }
        activeBefore = active;

        if (!windowExists)
            theMainUpdate.QuitRequest();
    }

    theMainUpdate.Deinit();
    theMainUpdate.ConstsUnload();
    // Sound: Deinit comes here.
    // Keyboard: Deinit comes here.
    // Mouse: Deinit comes here.
    // Screen: Deinit comes here.
    // Fonts: Deinit comes here.
    // Images: Deinit comes here.
    // Textures: Deinit comes here.
    // Bitmaps: deinit comes here.
    // Scripts: Deinit comes here.
    theEventManager.Deinit();
    DebugOutputDeinit();
    fileManagerStdio.Deinit();
    theFileManager = nullptr;
    theMemory.Deinit();

    return exitCode;
}
