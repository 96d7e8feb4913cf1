#pragma once

#include "platform/WindowMessages.h"

// The message queue of the main thread: system events (keyboard, mouse,
// touch, focus, size, close) become window messages in arrival order and are
// taken out with PlatformMessagePeek, translated and dispatched to the window
// procedure, the way the main loop pumps them:
//
//     WindowMessage message;
//     while (PlatformMessagePeek(&message, PM_REMOVE | PM_NOYIELD))
//     {
//         if (message.message == WM_QUIT) { exitCode = (int)message.wParam; break; }
//         PlatformMessageTranslate(&message);
//         PlatformMessageDispatch(&message);
//     }
//
// Pump passes and iterations: a pass starts with the first PlatformMessagePeek
// after the previous pass ended and ends when PlatformMessagePeek returns false
// or hands out WM_QUIT. Each main-loop iteration pumps exactly once, so the
// start of a pass is the start of an iteration: that is where the iteration
// counter grows (first pass: iteration 0), where PlatformTimeIterationAdvance
// moves the fixed frame clock (AMBREL_FRAME_MS) on, where the pending system
// events are collected, and where the replayed input script (AMBREL_INPUT,
// Automation.h) queues the messages of this iteration after them, in file
// order.
//
// With an input script the real keyboard, mouse, touch and focus events are
// dropped; window events (close, size, expose) still arrive.

namespace Ambrel
{
    struct WindowMessage
    {
        WindowHandle window;    // null for thread messages (WM_QUIT)
        unsigned int message;
        uintptr_t wParam;
        intptr_t lParam;
        uint32_t time;          // milliseconds of the frame clock when queued
        uintptr_t extraInfo;    // MI_WP_SIGNATURE for mouse messages made from touch
    };

    enum : unsigned int
    {
        PM_NOREMOVE = 0x0000,
        PM_REMOVE = 0x0001,
        PM_NOYIELD = 0x0002
    };

    // Takes (PM_REMOVE) or looks at the next message; false when none is left
    // (the pass ends). A posted quit comes out as WM_QUIT (wParam = exit code)
    // once no other message is waiting.
    bool PlatformMessagePeek(WindowMessage* message, unsigned int flags);

    // Key-downs of Backspace, Tab, Enter and Escape queue the matching
    // WM_CHAR (8, 9, 13, 27) right behind the key message; typed text comes
    // as WM_CHAR from the text input of the system. Returns true when a
    // character was queued.
    bool PlatformMessageTranslate(const WindowMessage* message);

    // Calls the window procedure of message->window; 0 without one.
    intptr_t PlatformMessageDispatch(const WindowMessage* message);

    // What the default window procedure does: nothing, result 0. WM_CLOSE
    // does not destroy the window here.
    intptr_t PlatformDefaultWindowProcedure(WindowHandle window, unsigned int message, uintptr_t wParam, intptr_t lParam);

    // Queues a message at the end of the queue (PostMessage).
    bool PlatformMessagePost(WindowHandle window, unsigned int message, uintptr_t wParam, intptr_t lParam);

    // Asks the main loop to quit: WM_QUIT with the exit code (PostQuitMessage).
    void PlatformQuitMessagePost(int exitCode);

    // Extra info of the message last taken out (GetMessageExtraInfo).
    uintptr_t PlatformMessageExtraInfoGet();

    // The iteration of the current (or last) pump pass; -1 before the first.
    int PlatformMessagePumpIterationGet();

    // Drops every queued message, the posted quit, the touch table and the
    // keyboard state, and starts counting iterations from -1 again (tests).
    void PlatformMessagePumpReset();

    // Keyboard state by virtual-key code, 256 bytes (GetKeyboardState): bit 7
    // set while the key is down, bit 0 the toggle state of Caps Lock, Num Lock
    // and Scroll Lock. It follows the key and mouse-button messages as they
    // are taken out of the queue. The left and right Shift, Control and Alt
    // keys (160..165) also set their common codes (16, 17, 18).
    void PlatformKeyboardStateGet(unsigned char state[256]);

    // 0x8000 while the key or mouse button is down (GetAsyncKeyState).
    short PlatformAsyncKeyStateGet(int virtualKey);

    // Touch ------------------------------------------------------------------

    // One touch point as WM_TOUCH reports it (TOUCHINPUT).
    struct PlatformTouchInput
    {
        int x;             // screen position in hundredths of a pixel
        int y;
        uint32_t id;       // finger id, stable while the finger is down
        uint32_t flags;    // TOUCHEVENTF_*
        uint32_t time;     // milliseconds
    };

    // Touch is always available (scripts can touch without a touch screen).
    bool PlatformTouchAvailableCheck();
    bool PlatformTouchWindowRegister(WindowHandle window);
    bool PlatformTouchWindowUnregister(WindowHandle window);

    // Reads the inputs of a WM_TOUCH (lParam as handle); count is at most the
    // number the message holds. False for an unknown or closed handle.
    bool PlatformTouchInputInfoGet(intptr_t handle, int count, PlatformTouchInput* inputs);

    // Releases the handle (CloseTouchInputHandle).
    bool PlatformTouchInputHandleClose(intptr_t handle);

    // Raw relative mouse (one device, index 0) ------------------------------

    enum PlatformRawMouseEventType
    {
        PLATFORM_RAW_MOUSE_NONE = 0,
        PLATFORM_RAW_MOUSE_ABSOLUTE_MOTION = 1,
        PLATFORM_RAW_MOUSE_RELATIVE_MOTION = 2,
        PLATFORM_RAW_MOUSE_BUTTON = 3,
        PLATFORM_RAW_MOUSE_SCROLL = 4,
        PLATFORM_RAW_MOUSE_DISCONNECT = 5
    };

    struct PlatformRawMouseEvent
    {
        PlatformRawMouseEventType type;
        int device;   // always 0
        int item;     // motion: 0 = x, 1 = y; button: 0 left, 1 right, 2 middle; scroll: 0 vertical
        int value;    // motion in pixels; button 1 down / 0 up; scroll in steps (positive away from the user)
    };

    // Starts collecting raw events; returns the number of devices (1).
    int PlatformRawMouseInit();
    void PlatformRawMouseDeinit();

    // Takes the oldest collected event; false when none is left.
    bool PlatformRawMouseEventPoll(PlatformRawMouseEvent* event);

    // Platform layer use: queueing input the way a device would send it. The
    // system events and the replayed script both come through here; window
    // null means the main window (PlatformWindowMainGet).

    // A key: WM_KEYDOWN / WM_KEYUP (systemKeys: WM_SYSKEY* while Alt is held,
    // and for F10, as the system does for real keys) with the lParam packing
    // of WindowMessages.h. Scan code and extended bit come from the key code
    // when scanCode is negative.
    void PlatformInputKeyQueue(WindowHandle window, int virtualKey, bool down, bool repeat, bool systemKeys, int scanCode,
                               bool extended);

    // One WM_CHAR per UTF-16 unit of UTF-8 text. Invalid bytes are skipped.
    // Returns the number of messages queued.
    int PlatformInputTextQueue(WindowHandle window, const char* text);

    // WM_MOUSEMOVE at a client point; relativeX/Y also go to the raw mouse.
    void PlatformInputMouseMoveQueue(WindowHandle window, int x, int y, int relativeX, int relativeY, bool fromTouch);

    // button 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    void PlatformInputMouseButtonQueue(WindowHandle window, int button, bool down, int x, int y, bool fromTouch);

    // WM_MOUSEWHEEL with delta (120 per step), lParam the screen point.
    void PlatformInputMouseWheelQueue(WindowHandle window, int delta, bool horizontal);

    // WM_TOUCH with one input: phase 0 down, 1 move, 2 up; client point.
    void PlatformInputTouchQueue(WindowHandle window, int phase, int x, int y, uint32_t id, bool primary);

    void PlatformInputFocusQueue(WindowHandle window, bool gain);

    // The last client point the queued mouse input went to (the scripted
    // cursor).
    void PlatformInputPointGet(int* x, int* y);
    void PlatformInputPointSet(int x, int y);

    // A private queue entry that runs callback(value) when it is taken out,
    // in order with the messages around it.
    typedef void (*PlatformQueuedCall)(intptr_t value);
    void PlatformQueuedCallPost(PlatformQueuedCall callback, intptr_t value);

    // Decodes one UTF-8 character and advances text past it: the code point,
    // or -1 for an invalid, overlong or surrogate sequence (one byte skipped).
    int PlatformUtf8Decode(const unsigned char*& text);
}
