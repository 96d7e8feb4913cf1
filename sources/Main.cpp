// The program's entry point: brings the managers up in order, runs the main
// loop and takes everything down again in the reverse dependency order. The
// program reads no command line; the current folder is its data folder.

#include "MainLoop.h"
#include "MainUpdate.h"
#include "Program.h"
#include "core/Clock.h"
#include "core/Memory.h"
#include "graphics/Screen.h"

using namespace Ambrel;

int main()
{
    theClock.Init();

    theMemory.Init();
    theMemory.LoggingStart();

    theProgram.StartUp("");

    MainLoop mainLoop;
    mainLoop.Start(theScreen.ActiveCheck());
    while (!theMainUpdate.QuitCheck())
    {
        if (!mainLoop.IterationRun())
            break;
    }

    theProgram.ShutDown();
    theMemory.Deinit();

    return mainLoop.ExitCodeGet();
}
