#pragma once

#include "platform/WindowMessages.h"

// An object the application registers with Screen::MenuAdd: it adds its items
// to the window menu and sees the window messages the screen does not consume.

namespace Ambrel
{
    class WindowMessageHandler
    {
    public:
        virtual ~WindowMessageHandler() {}

        // Adds the handler's items to the window menu.
        virtual void MenuBuild() = 0;

        // True when the message was consumed; result is then the procedure's
        // answer.
        virtual bool MessageHandle(WindowHandle window, unsigned int message, WindowWParam wParam, WindowLParam lParam, WindowResult& result) = 0;
    };
}
