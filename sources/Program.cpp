/*
 * Brings the engine's global managers up and down in a fixed order. StartUp sets the file manager
 * first, because the constants are read through it and the window title comes from the constants.
 * The screen's result is only reported; every later Init still runs, and MainUpdate::Init comes
 * last. ShutDown starts with MainUpdate and its constants and ends by stopping the file manager
 * and clearing theFileManager.
 */
#include "Program.h"

#include "MainUpdate.h"
#include "WindowProc.h"
#include "core/Allocator.h"
#include "core/DebugOutput.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "data/DebugOutputLogFile.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "data/JSONValue.h"
#include "data/ScriptManager.h"
#include "graphics/BitmapManagerDefault.h"
#include "graphics/FontManager.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/PNGScreenshotWriter.h"
#include "graphics/Screen.h"
#include "graphics/ScreenParameters.h"
#include "graphics/TextureManagerOpenGL.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "sound/SoundManagerOpenAL.h"

namespace Ambrel
{
    Program theProgram;

    namespace
    {
        // The file manager behind theFileManager from StartUp until ShutDown.
        FileManagerStdio fileManagerStdio;

        // The constants' "WindowTitle" when it is a string; else no title.
        const char* WindowTitleGet()
        {
            // This is null when the constants could not be loaded; the window then gets no title.
            JSONValue* consts = theMainUpdate.ConstsGet();
            if (!consts)
                return nullptr;
            JSONValue* title = consts->ObjectGet("WindowTitle");
            return title ? title->StringGet() : nullptr;
        }
    }

    bool Program::StartUp(const char* dataRoot)
    {
        theEventManager.Init(HEAP_DEFAULT);

        fileManagerStdio.Init(dataRoot);
        theFileManager = &fileManagerStdio;
        // The constants are loaded as soon as theFileManager is set, since ConstsLoad reads
        // through it and the screen's title below needs them.
        theMainUpdate.ConstsLoad();

        // The log file hooks are installed before the debug output starts.
        DebugOutputLogFileHooksInstall();
        DebugOutputInit();

        theScripts.Init(HEAP_DEFAULT, theFileManager);

        ScreenParameters screenParameters;
        screenParameters.gameSize = Point2I(1024, 768);
        screenParameters.title = WindowTitleGet();
        screenParameters.windowProcedure = WindowProc;
        // A failed screen does not stop the start-up; the result is returned at the end.
        bool screenUp = theScreen.Init(&screenParameters);
        PNGScreenshotWriterInstall();

        theMouseManager.Init(nullptr, MouseManager::MODE_SCREEN);
        theKeyboardManager.Init();

        theBitmapManager.Init();
        theTextureManager.Init(HEAP_DEFAULT);
        theImageManager.Init(HEAP_DEFAULT);

        theFontManager.Init(HEAP_DEFAULT);
        theSoundManager.Init(HEAP_DEFAULT, HEAP_SOUND_THREAD, allocatorTable[12]);

        // Runs after every manager above is up.
        theMainUpdate.Init();
        return screenUp;
    }

    void Program::ShutDown()
    {
        theMainUpdate.Deinit();
        // The constants outlive MainUpdate::Deinit, so they are still available while it shuts
        // down.
        theMainUpdate.ConstsUnload();
        theSoundManager.Deinit();
        theKeyboardManager.Deinit();
        theMouseManager.Deinit();
        theScreen.Deinit();
        theFontManager.Deinit();
        theImageManager.Deinit();
        theTextureManager.Deinit();
        theBitmapManager.Deinit();
        theScripts.Deinit();
        theEventManager.Deinit();
        DebugOutputDeinit();
        fileManagerStdio.Deinit();
        // Cleared so that nothing points at the stopped file manager.
        theFileManager = nullptr;
    }
}
