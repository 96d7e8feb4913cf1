#pragma once

#include "platform/WindowMessages.h"

// The operating-system window with its OpenGL context, the displays and their
// modes, and the system cursor.
//
// A window has one OpenGL 2.0 (compatibility) context: RGBA 8888, double
// buffered, 24-bit depth, 8-bit stencil and optional multisampling. The
// context is current on the calling (main) thread after PlatformWindowCreate.
// The video system is brought up on first use (a window, a display query) and
// taken down when the last window is destroyed.
//
// Coordinates: "client" points are pixels relative to the top-left corner of
// the window's drawing area; "screen" points are pixels on the desktop.
//
// Main thread only.
//
// Focus: a window counts as having the input focus from the moment it is
// shown until a focus-lose message is delivered for it (and again after a
// focus-gain message). Without a window manager (Xvfb) nothing else changes it.

namespace Ambrel
{
    struct PlatformWindowParameters
    {
        const char* title;              // UTF-8; null gives an empty title
        int width;                      // client size in pixels
        int height;
        bool fullscreen;                // start in the display mode displayModeIndex
        int displayModeIndex;           // index for PlatformDisplayModeGet; -1 the desktop mode
        int multisampleCount;           // 0: none; else samples per pixel (2, 4, 8, 16, 32)
        bool visible;                   // show (and take the focus) at once
        WindowProcedure windowProcedure;  // receives the window's messages (may be null)

        PlatformWindowParameters()
            : title(nullptr), width(1024), height(768), fullscreen(false), displayModeIndex(-1),
              multisampleCount(0), visible(true), windowProcedure(nullptr)
        {
        }
    };

    // What the context really got.
    struct PlatformWindowAttributes
    {
        int redBits;
        int greenBits;
        int blueBits;
        int alphaBits;
        int depthBits;
        int stencilBits;
        bool doubleBuffer;
        int sampleBuffers;
        int samples;
        int contextMajorVersion;  // the GL version the driver reports
        int contextMinorVersion;
    };

    // Creates the window and its context and makes the context current.
    // Multisampling that the driver cannot give is retried with fewer samples
    // (halving down to 2), then without; the outcome is reported on the Output
    // channel and read back with PlatformWindowSampleCountGet. Returns null
    // (with a Warning) when no window or context could be made.
    WindowHandle PlatformWindowCreate(const PlatformWindowParameters* parameters);

    // Destroys the context and the window (null is ignored). Leaves full
    // screen and releases the cursor confinement first.
    void PlatformWindowDestroy(WindowHandle window);

    // The most recently created window that still exists (null when none).
    // Scripted input is addressed to it.
    WindowHandle PlatformWindowMainGet();

    // The window procedure of a window (null for a null window).
    WindowProcedure PlatformWindowProcedureGet(WindowHandle window);
    void PlatformWindowProcedureSet(WindowHandle window, WindowProcedure procedure);

    // The real frame-buffer attributes of the context. False for a null window.
    bool PlatformWindowAttributesGet(WindowHandle window, PlatformWindowAttributes* attributes);

    // Samples per pixel that the context got (0: no multisampling).
    int PlatformWindowSampleCountGet(WindowHandle window);

    // Makes the window's context current on the calling thread.
    bool PlatformWindowContextMakeCurrent(WindowHandle window);

    // Swap interval: 1 waits for the vertical blank, 0 does not. False when
    // the driver refuses.
    bool PlatformWindowSwapIntervalSet(WindowHandle window, int interval);

    // Presents the back buffer.
    void PlatformWindowSwap(WindowHandle window);

    void PlatformWindowTitleSet(WindowHandle window, const char* title);

    // Client (drawing area) size in window coordinates, and the drawable size
    // in pixels (equal unless the system scales windows).
    void PlatformWindowClientSizeGet(WindowHandle window, int* width, int* height);
    void PlatformWindowDrawableSizeGet(WindowHandle window, int* width, int* height);
    void PlatformWindowClientSizeSet(WindowHandle window, int width, int height);

    // Screen position of the client area's top-left corner.
    void PlatformWindowPositionGet(WindowHandle window, int* x, int* y);
    void PlatformWindowPositionSet(WindowHandle window, int x, int y);

    // Size of the frame around the client area (title bar and borders);
    // all 0 when the system does not tell.
    void PlatformWindowBorderSizeGet(WindowHandle window, int* top, int* left, int* bottom, int* right);

    // With false the window has no title bar or borders (a pop-up).
    void PlatformWindowBorderedSet(WindowHandle window, bool bordered);

    enum PlatformWindowShowCommand
    {
        PLATFORM_WINDOW_SHOW_HIDE = 0,
        PLATFORM_WINDOW_SHOW_NORMAL = 1,
        PLATFORM_WINDOW_SHOW_MINIMIZED = 2,
        PLATFORM_WINDOW_SHOW_MAXIMIZED = 3
    };

    // Shows, hides, minimises, maximises or restores the window. Showing
    // raises it and gives it the focus.
    void PlatformWindowShow(WindowHandle window, PlatformWindowShowCommand command);

    // Brings the window to the top and asks for the input focus.
    void PlatformWindowRaise(WindowHandle window);

    bool PlatformWindowVisibleCheck(WindowHandle window);
    bool PlatformWindowMinimizedCheck(WindowHandle window);

    // True while the window has the input focus (see the note at the top).
    bool PlatformWindowFocusCheck(WindowHandle window);

    // Coordinate conversion between client and screen points.
    void PlatformWindowScreenToClient(WindowHandle window, int* x, int* y);
    void PlatformWindowClientToScreen(WindowHandle window, int* x, int* y);

    // Reads a rectangle of the back buffer (the frame being drawn, before the
    // swap) as RGBA bytes, rows top-down (row 0 is the top of the rectangle),
    // x and y in pixels from the top-left corner of the drawable. rgba holds
    // width * height * 4 bytes. False for a null window or bad sizes.
    bool PlatformWindowPixelsRead(WindowHandle window, int x, int y, int width, int height, unsigned char* rgba);

    // Displays and display modes ---------------------------------------------

    struct PlatformDisplayMode
    {
        int width;
        int height;
        int bitsPerPixel;
        int refreshRate;  // Hz, 0 when unknown
    };

    // Modes of the primary display, largest first. Count 0 when the video
    // system cannot be brought up.
    int PlatformDisplayModeCountGet();
    bool PlatformDisplayModeGet(int index, PlatformDisplayMode* mode);

    // The mode the desktop runs in (before this program changed anything).
    bool PlatformDesktopDisplayModeGet(PlatformDisplayMode* mode);

    // The usable area of the primary display (without task bars), in screen
    // coordinates.
    bool PlatformDisplayWorkAreaGet(int* x, int* y, int* width, int* height);

    // Puts the window into full screen in display mode modeIndex
    // (PlatformDisplayModeGet; -1 or -2: the desktop mode). False when the
    // mode does not exist or the system refuses.
    bool PlatformDisplayModeChange(WindowHandle window, int modeIndex);

    // Leaves full screen and gives the display its desktop mode back.
    void PlatformDisplayModeRestore(WindowHandle window);

    bool PlatformWindowFullscreenCheck(WindowHandle window);

    // The system cursor ------------------------------------------------------

    // Shows or hides the system cursor.
    void PlatformCursorShow(bool show);
    bool PlatformCursorShownCheck();

    enum PlatformCursorConfineMode
    {
        PLATFORM_CURSOR_CONFINE_NONE = 0,
        PLATFORM_CURSOR_CONFINE_CENTRE = 1,     // pinned; only relative motion reaches the program
        PLATFORM_CURSOR_CONFINE_RECTANGLE = 2   // kept inside the client area
    };

    // Confines the cursor to the window (grab) or pins it (relative mode).
    void PlatformCursorConfine(WindowHandle window, PlatformCursorConfineMode mode);

    // The cursor position in screen coordinates. With a replayed input script
    // (AMBREL_INPUT) this is the scripted point (initially the client
    // origin of the main window). False when the position is not known.
    bool PlatformCursorPositionGet(int* x, int* y);

    // Moves the cursor to a screen point.
    void PlatformCursorPositionSet(int x, int y);

    // True when the cursor lies inside the window's client area.
    bool PlatformCursorInsideCheck(WindowHandle window);

    // Platform layer use (message pump) -------------------------------------

    // True while the video system is up (events can be polled).
    bool PlatformVideoActiveCheck();

    // The window with the system's window id (null when none).
    WindowHandle PlatformWindowFromSystemIdGet(uint32_t systemId);

    // The focus as the delivered messages left it (set when WM_SETFOCUS or
    // WM_KILLFOCUS is taken out of the queue), and as the queued messages
    // will leave it (to drop repeated system focus events).
    void PlatformWindowFocusStateSet(WindowHandle window, bool focused);
    bool PlatformWindowFocusQueuedCheck(WindowHandle window);
    void PlatformWindowFocusQueuedSet(WindowHandle window, bool focused);
}
