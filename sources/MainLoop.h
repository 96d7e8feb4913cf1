#pragma once

namespace Ambrel
{
    // The program's main loop, one iteration at a time: the message pump, the
    // active/inactive decision, the clock and the frame's work, or a 250 ms
    // sleep while the window is in the background.
    //
    //     mainLoop.Start(theScreen.ActiveCheck());
    //     while (!theMainUpdate.QuitCheck() && mainLoop.IterationRun()) {}
    //     return mainLoop.ExitCodeGet();
    class MainLoop
    {
    public:
        enum
        {
            INACTIVE_SLEEP_MILLISECONDS = 250
        };

        MainLoop();

        // Starts counting with the activity the screen reports after start-up.
        void Start(bool active);

        // One iteration of the loop. False when the quit was requested during
        // the message pump: the caller leaves the loop.
        bool IterationRun();

        // The exit code of the last WM_QUIT taken out of the queue, else 0.
        int ExitCodeGet() const { return exitCode; }
        // The activity of the latest iteration.
        bool ActiveBeforeCheck() const { return activeBefore; }

    protected:
        // Takes every waiting message to the window procedure. A WM_QUIT
        // stores its exit code and ends this pass; only the quit request ends
        // the loop.
        void MessagesPump(bool active);

        bool activeBefore;
        int exitCode;
    };
}
