#include "WindowProc.h"

#include "MainUpdate.h"
#include "graphics/Screen.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "platform/PlatformMessagePump.h"

namespace Ambrel
{
    intptr_t WindowProc(WindowHandle window, unsigned int message, uintptr_t wParam, intptr_t lParam)
    {
        // The window is not destroyed here: the main loop ends and shut-down
        // destroys it in order.
        if (message == WM_CLOSE)
        {
            theMainUpdate.QuitRequest();
            return 0;
        }

        WindowResult result = 0;

        // The mouse may consume the message and give the result; the keyboard
        // only observes it.
        if (theMouseManager.WindowMessageHandle(window, message, wParam, lParam, result))
            return result;
        theKeyboardManager.WindowMessageHandle(window, message, wParam, lParam);

        if (theScreen.WindowMessageHandle(window, message, wParam, lParam, result))
            return result;

        return PlatformDefaultWindowProcedure(window, message, wParam, lParam);
    }
}
