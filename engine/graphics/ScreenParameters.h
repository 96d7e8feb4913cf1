#pragma once

#include "data/Point2I.h"
#include "platform/WindowMessages.h"

// Everything Screen::Init needs to know, filled by the entry point. The
// constructor sets the defaults; the entry point then changes what it wants.

namespace Ambrel
{
    class ScreenParameters
    {
    public:
        ScreenParameters();

        // Overrides of the built-in shader programs (null: built-in text).
        const char* texturedVertexShaderSource;
        const char* texturedFragmentShaderSource;
        const char* untexturedVertexShaderSource;
        const char* untexturedFragmentShaderSource;
        // Start in a full-screen display mode.
        bool fullscreen;
        // 1: keep the game's aspect ratio in full screen (and on a fixed
        // screen) and letterbox; anything else: stretch.
        int scaleMode;
        // Never set the letterbox scissor rectangle.
        bool scissorDisabled;
        // The game area in game units.
        Point2I gameSize;
        // Window title (UTF-8).
        const char* title;
        // Swap interval 1 (true) or 0.
        bool verticalSync;
        // 0: no multisampling; 1..5: 2, 4, 8, 16 or 32 samples.
        int multisampleLevel;
        // Virtual key that takes a screenshot in Screen::Update (F9).
        int screenshotKey;
        // Hide the system cursor while focused and over the client area.
        bool cursorHide;
        // 0: never confine; 1: pin to the client centre; 2: confine to the
        // client rectangle; 3: pin to the centre in full screen only.
        int cursorClipMode;
        bool preparedAreaShowFullscreen;
        bool preparedAreaShowWindowed;
        // x, y, width, height in game units: the area artwork exists for.
        int preparedArea[4];
        // A display of fixed size: no desktop query and no full screen.
        bool fixedScreen;
        Point2I fixedScreenSize;
        // Window icon and cursor resources (0: none / the standard arrow).
        int iconResource;
        int cursorResource;
        const char* graphicsPath;
        const char* graphicsPathSecondary;
        // The program instance (unused on this platform, kept for the record).
        void* instance;
        WindowProcedure windowProcedure;
        int showCommand;
        bool menuCreate;
        int heapId;
    };
}
