/*
 * Runs the whole program inside a test process. Start writes the input script to a temporary file,
 * points the environment variables at it, resets the platform layers, starts the program and its
 * main loop, and can push the play state. Run steps the loop. Stop shuts down and undoes the
 * environment. The started flag links them: Run and Stop do nothing until a Start succeeds, and
 * the destructor calls Stop, so a failed test still shuts down.
 */
#include "GameHarness.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "MainGame.h"
#include "MainUpdate.h"
#include "Program.h"
#include "core/Clock.h"
#include "core/GameStateManager.h"
#include "graphics/Screen.h"
#include "platform/Automation.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformMessagePump.h"
#include "platform/PlatformTime.h"

using namespace Ambrel;

GameHarness::~GameHarness()
{
    Stop();
}

bool GameHarness::Start(const std::string& script, const std::string& localTime, const std::string& dataRoot, bool play)
{
    char path[] = "/tmp/ambrel_game_XXXXXX";
    int descriptor = mkstemp(path);
    if (descriptor < 0)
        return false;
    // Only the unique name is wanted from mkstemp; fopen reopens the file to write the script
    // text.
    close(descriptor);
    scriptPath = path;
    FILE* file = std::fopen(path, "w");
    if (!file)
        return false;
    std::fputs(script.c_str(), file);
    std::fclose(file);

    // Without the real clock every frame advances game time by a fixed 16 ms.
    if (realClock)
        unsetenv("AMBREL_FRAME_MS");
    else
        setenv("AMBREL_FRAME_MS", "16", 1);
    if (!recordPath.empty())
        setenv("AMBREL_RECORD", recordPath.c_str(), 1);
    setenv("AMBREL_INPUT", path, 1);
    setenv("AMBREL_LOCAL_TIME", localTime.empty() ? "12:00" : localTime.c_str(), 1);
    // Reloaded after the variables change so the new values are read.
    PlatformEnvironmentReload();
    AutomationReset();
    PlatformMessagePumpReset();
    PlatformTimeReset();

    // The entry point's order (memory and logging are the test main's).
    theClock.Init();
    // ShutDown runs even when StartUp fails; started stays false, so Run and Stop then do nothing.
    if (!theProgram.StartUp(dataRoot.empty() ? AMBREL_SOURCE_DIR "/data/" : dataRoot.c_str()))
    {
        theProgram.ShutDown();
        return false;
    }
    started = true;
    mainLoop.Start(theScreen.ActiveCheck());

    if (play)
        theGameStateManager.Push(&mainGame);
    return true;
}

void GameHarness::Run(int n)
{
    for (int i = 0; (i < n) && started && !theMainUpdate.QuitCheck(); i++)
    {
        if (!mainLoop.IterationRun())
            break;
    }
}

void GameHarness::Stop()
{
    if (!started)
        return;
    // Cleared first, so the destructor's Stop after an explicit one returns at once.
    started = false;
    theProgram.ShutDown();

    AutomationReset();
    PlatformMessagePumpReset();
    unsetenv("AMBREL_INPUT");
    unsetenv("AMBREL_FRAME_MS");
    unsetenv("AMBREL_LOCAL_TIME");
    unsetenv("AMBREL_RECORD");
    PlatformEnvironmentReload();
    std::remove(scriptPath.c_str());
}
