/*
 * Runs one pass of the program loop: it pumps window messages, stops if a quit was requested,
 * advances the clock only while the screen is active, updates input, then either does the frame's
 * work or sleeps. Start seeds activeBefore, and each IterationRun compares it with the new
 * activity to detect the return from the background.
 */
#include "MainLoop.h"

#include "MainUpdate.h"
#include "core/Clock.h"
#include "core/EventManager.h"
#include "core/ThreadUtility.h"
#include "data/ScriptManager.h"
#include "graphics/Screen.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "platform/PlatformMessagePump.h"

namespace Ambrel
{
    MainLoop::MainLoop()
        : activeBefore(false), exitCode(0)
    {
    }

    void MainLoop::Start(bool active)
    {
        activeBefore = active;
        exitCode = 0;
    }

    void MainLoop::MessagesPump(bool active)
    {
        // While active the loop never waits in the pump.
        unsigned int flags = active ? (PM_REMOVE | PM_NOYIELD) : PM_REMOVE;
        WindowMessage message;
        // Drains every waiting message. On WM_QUIT the loop breaks, so any messages behind it stay
        // queued for the next pass.
        while (PlatformMessagePeek(&message, flags))
        {
            if (message.message == WM_QUIT)
            {
                exitCode = (int)message.wParam;
                break;
            }
            PlatformMessageTranslate(&message);
            PlatformMessageDispatch(&message);
        }
    }

    bool MainLoop::IterationRun()
    {
        // The pump comes before the quit test, so a quit raised while handling messages stops this
        // iteration before any frame work is done.
        MessagesPump(theScreen.ActiveCheck());
        if (theMainUpdate.QuitCheck())
            return false;

        // Activity is read again after pumping because the handled messages can change it.
        bool active = theScreen.ActiveCheck();
        // Back from the background: the pause never reaches the game.
        if (active && !activeBefore)
            theClock.DeltaSkip();
        if (active)
            theClock.Update();

        // Input is updated on every pass, inactive ones too, with the activity flag passed along.
        theMouseManager.Update(active);
        theKeyboardManager.Update(active);

        if (active)
        {
            theScripts.GarbageCollect(false);
            theEventManager.Update();
            theMainUpdate.Update();
        }
        else
        {
            ThreadSleep(INACTIVE_SLEEP_MILLISECONDS);
        }
        // Remembered for the next pass's edge test.
        activeBefore = active;
        return true;
    }
}
