#pragma once

#include "platform/WindowMessages.h"

namespace Ambrel
{
    // The game window's procedure: a close request ends the main loop, every
    // other message goes to the input managers and the screen.
    intptr_t WindowProc(WindowHandle window, unsigned int message, uintptr_t wParam, intptr_t lParam);
}
