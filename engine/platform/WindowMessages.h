#pragma once

#include <cstdint>

// Window messages as the engine's window procedure sees them. Message numbers,
// virtual-key codes, button flags and the packing of wParam / lParam keep
// their Win32 values, so code written against those messages reads the same
// here. Only this header and the platform layer know how they are produced.
//
// Types: wParam is an unsigned pointer-sized integer (uintptr_t), lParam and
// the procedure's result are signed pointer-sized integers (intptr_t), exactly
// the widths of the Win32 WPARAM, LPARAM and LRESULT on a 64-bit build.

namespace Ambrel
{
    // Opaque window handle; null means "no window".
    typedef struct PlatformWindowRecord* WindowHandle;

    typedef uintptr_t WindowWParam;
    typedef intptr_t WindowLParam;
    typedef intptr_t WindowResult;

    // The window procedure the message pump dispatches to.
    typedef intptr_t (*WindowProcedure)(WindowHandle window, unsigned int message, uintptr_t wParam, intptr_t lParam);

    // Messages ---------------------------------------------------------------
    enum : unsigned int
    {
        WM_NULL = 0x0000,
        WM_CREATE = 0x0001,
        WM_DESTROY = 0x0002,
        WM_MOVE = 0x0003,
        WM_SIZE = 0x0005,
        WM_ACTIVATE = 0x0006,
        WM_SETFOCUS = 0x0007,
        WM_KILLFOCUS = 0x0008,
        WM_PAINT = 0x000F,
        WM_CLOSE = 0x0010,
        WM_QUIT = 0x0012,
        WM_ERASEBKGND = 0x0014,
        WM_SHOWWINDOW = 0x0018,
        WM_ACTIVATEAPP = 0x001C,
        WM_SETCURSOR = 0x0020,
        WM_INPUT = 0x00FF,
        WM_KEYDOWN = 0x0100,
        WM_KEYUP = 0x0101,
        WM_CHAR = 0x0102,
        WM_DEADCHAR = 0x0103,
        WM_SYSKEYDOWN = 0x0104,
        WM_SYSKEYUP = 0x0105,
        WM_SYSCHAR = 0x0106,
        WM_UNICHAR = 0x0109,
        WM_COMMAND = 0x0111,
        WM_SYSCOMMAND = 0x0112,
        WM_MOUSEMOVE = 0x0200,
        WM_LBUTTONDOWN = 0x0201,
        WM_LBUTTONUP = 0x0202,
        WM_LBUTTONDBLCLK = 0x0203,
        WM_RBUTTONDOWN = 0x0204,
        WM_RBUTTONUP = 0x0205,
        WM_RBUTTONDBLCLK = 0x0206,
        WM_MBUTTONDOWN = 0x0207,
        WM_MBUTTONUP = 0x0208,
        WM_MBUTTONDBLCLK = 0x0209,
        WM_MOUSEWHEEL = 0x020A,
        WM_XBUTTONDOWN = 0x020B,
        WM_XBUTTONUP = 0x020C,
        WM_MOUSEHWHEEL = 0x020E,
        WM_DEVICECHANGE = 0x0219,
        WM_TOUCH = 0x0240,
        WM_USER = 0x0400,
        WM_APP = 0x8000
    };

    // WM_SYSCOMMAND wParam values (low four bits are used by the system).
    enum : unsigned int
    {
        SC_SIZE = 0xF000,
        SC_MOVE = 0xF010,
        SC_MINIMIZE = 0xF020,
        SC_MAXIMIZE = 0xF030,
        SC_CLOSE = 0xF060,
        SC_KEYMENU = 0xF100,
        SC_RESTORE = 0xF120,
        SC_SCREENSAVE = 0xF140,
        SC_MONITORPOWER = 0xF170
    };

    // WM_ACTIVATE low word of wParam.
    enum : unsigned int
    {
        WA_INACTIVE = 0,
        WA_ACTIVE = 1,
        WA_CLICKACTIVE = 2
    };

    // WM_SIZE wParam.
    enum : unsigned int
    {
        SIZE_RESTORED = 0,
        SIZE_MINIMIZED = 1,
        SIZE_MAXIMIZED = 2
    };

    // Mouse messages: button and modifier flags in wParam.
    enum : unsigned int
    {
        MK_LBUTTON = 0x0001,
        MK_RBUTTON = 0x0002,
        MK_SHIFT = 0x0004,
        MK_CONTROL = 0x0008,
        MK_MBUTTON = 0x0010,
        MK_XBUTTON1 = 0x0020,
        MK_XBUTTON2 = 0x0040
    };

    // One wheel notch; WM_MOUSEWHEEL carries steps * WHEEL_DELTA in the
    // signed high word of wParam.
    enum : int
    {
        WHEEL_DELTA = 120
    };

    // Mouse messages synthesised from touch carry this signature in their
    // extra info (PlatformMessageExtraInfoGet) once masked with
    // MI_WP_SIGNATURE_MASK.
    enum : uint32_t
    {
        MI_WP_SIGNATURE = 0xFF515700u,
        MI_WP_SIGNATURE_MASK = 0xFFFFFF00u
    };

    // WM_TOUCH: the low word of wParam is the number of inputs, lParam the
    // touch input handle read with PlatformTouchInputInfoGet
    // (PlatformMessagePump.h). Flags of one input:
    enum : uint32_t
    {
        TOUCHEVENTF_MOVE = 0x0001,
        TOUCHEVENTF_DOWN = 0x0002,
        TOUCHEVENTF_UP = 0x0004,
        TOUCHEVENTF_INRANGE = 0x0008,
        TOUCHEVENTF_PRIMARY = 0x0010,
        TOUCHEVENTF_NOCOALESCE = 0x0020,
        TOUCHEVENTF_PALM = 0x0080
    };

    // Virtual-key codes ------------------------------------------------------
    // Letters are their upper-case ASCII codes ('A' = 65 .. 'Z' = 90) and the
    // digit keys their ASCII digits ('0' = 48 .. '9' = 57).
    enum : int
    {
        VK_LBUTTON = 0x01,
        VK_RBUTTON = 0x02,
        VK_CANCEL = 0x03,
        VK_MBUTTON = 0x04,
        VK_XBUTTON1 = 0x05,
        VK_XBUTTON2 = 0x06,
        VK_BACK = 0x08,
        VK_TAB = 0x09,
        VK_CLEAR = 0x0C,
        VK_RETURN = 0x0D,
        VK_SHIFT = 0x10,
        VK_CONTROL = 0x11,
        VK_MENU = 0x12,
        VK_PAUSE = 0x13,
        VK_CAPITAL = 0x14,
        VK_ESCAPE = 0x1B,
        VK_SPACE = 0x20,
        VK_PRIOR = 0x21,
        VK_NEXT = 0x22,
        VK_END = 0x23,
        VK_HOME = 0x24,
        VK_LEFT = 0x25,
        VK_UP = 0x26,
        VK_RIGHT = 0x27,
        VK_DOWN = 0x28,
        VK_SELECT = 0x29,
        VK_PRINT = 0x2A,
        VK_EXECUTE = 0x2B,
        VK_SNAPSHOT = 0x2C,
        VK_INSERT = 0x2D,
        VK_DELETE = 0x2E,
        VK_HELP = 0x2F,
        VK_0 = 0x30,
        VK_9 = 0x39,
        VK_A = 0x41,
        VK_Z = 0x5A,
        VK_LWIN = 0x5B,
        VK_RWIN = 0x5C,
        VK_APPS = 0x5D,
        VK_SLEEP = 0x5F,
        VK_NUMPAD0 = 0x60,
        VK_NUMPAD1 = 0x61,
        VK_NUMPAD2 = 0x62,
        VK_NUMPAD3 = 0x63,
        VK_NUMPAD4 = 0x64,
        VK_NUMPAD5 = 0x65,
        VK_NUMPAD6 = 0x66,
        VK_NUMPAD7 = 0x67,
        VK_NUMPAD8 = 0x68,
        VK_NUMPAD9 = 0x69,
        VK_MULTIPLY = 0x6A,
        VK_ADD = 0x6B,
        VK_SEPARATOR = 0x6C,
        VK_SUBTRACT = 0x6D,
        VK_DECIMAL = 0x6E,
        VK_DIVIDE = 0x6F,
        VK_F1 = 0x70,
        VK_F2 = 0x71,
        VK_F3 = 0x72,
        VK_F4 = 0x73,
        VK_F5 = 0x74,
        VK_F6 = 0x75,
        VK_F7 = 0x76,
        VK_F8 = 0x77,
        VK_F9 = 0x78,
        VK_F10 = 0x79,
        VK_F11 = 0x7A,
        VK_F12 = 0x7B,
        VK_F13 = 0x7C,
        VK_F14 = 0x7D,
        VK_F15 = 0x7E,
        VK_F16 = 0x7F,
        VK_F17 = 0x80,
        VK_F18 = 0x81,
        VK_F19 = 0x82,
        VK_F20 = 0x83,
        VK_F21 = 0x84,
        VK_F22 = 0x85,
        VK_F23 = 0x86,
        VK_F24 = 0x87,
        VK_NUMLOCK = 0x90,
        VK_SCROLL = 0x91,
        VK_LSHIFT = 0xA0,
        VK_RSHIFT = 0xA1,
        VK_LCONTROL = 0xA2,
        VK_RCONTROL = 0xA3,
        VK_LMENU = 0xA4,
        VK_RMENU = 0xA5,
        VK_BROWSER_BACK = 0xA6,
        VK_VOLUME_MUTE = 0xAD,
        VK_VOLUME_DOWN = 0xAE,
        VK_VOLUME_UP = 0xAF,
        VK_MEDIA_NEXT_TRACK = 0xB0,
        VK_MEDIA_PREV_TRACK = 0xB1,
        VK_MEDIA_STOP = 0xB2,
        VK_MEDIA_PLAY_PAUSE = 0xB3,
        VK_OEM_1 = 0xBA,       // ";:" on a US keyboard
        VK_OEM_PLUS = 0xBB,    // "=+"
        VK_OEM_COMMA = 0xBC,   // ",<"
        VK_OEM_MINUS = 0xBD,   // "-_"
        VK_OEM_PERIOD = 0xBE,  // ".>"
        VK_OEM_2 = 0xBF,       // "/?"
        VK_OEM_3 = 0xC0,       // "`~"
        VK_OEM_4 = 0xDB,       // "[{"
        VK_OEM_5 = 0xDC,       // "\|"
        VK_OEM_6 = 0xDD,       // "]}"
        VK_OEM_7 = 0xDE,       // "'\""
        VK_OEM_102 = 0xE2      // the extra key left of Z on 102-key keyboards
    };

    // Key messages pack lParam as Win32 does:
    //   bits 0-15  repeat count (1 for every message this layer produces)
    //   bits 16-23 scan code (set 1)
    //   bit 24     extended key (right Control / Alt, arrows, navigation block, ...)
    //   bit 29     context code: Alt held (WM_SYSKEYDOWN / WM_SYSKEYUP only)
    //   bit 30     previous key state: 1 when the key was down before the message
    //   bit 31     transition state: 0 for a key-down, 1 for a key-up
    enum : uint32_t
    {
        KEY_LPARAM_EXTENDED = 1u << 24,
        KEY_LPARAM_CONTEXT = 1u << 29,
        KEY_LPARAM_PREVIOUS = 1u << 30,
        KEY_LPARAM_TRANSITION = 1u << 31
    };
}

// Word helpers with the Win32 meaning. The point helpers sign-extend the
// 16-bit halves, so points left of or above the client area stay negative.
#ifndef LOWORD
#define LOWORD(value) ((unsigned short)(((uintptr_t)(value)) & 0xFFFF))
#endif
#ifndef HIWORD
#define HIWORD(value) ((unsigned short)((((uintptr_t)(value)) >> 16) & 0xFFFF))
#endif
#ifndef GET_X_LPARAM
#define GET_X_LPARAM(lParam) ((int)(short)LOWORD(lParam))
#endif
#ifndef GET_Y_LPARAM
#define GET_Y_LPARAM(lParam) ((int)(short)HIWORD(lParam))
#endif
#ifndef GET_WHEEL_DELTA_WPARAM
#define GET_WHEEL_DELTA_WPARAM(wParam) ((short)HIWORD(wParam))
#endif
#ifndef GET_KEYSTATE_WPARAM
#define GET_KEYSTATE_WPARAM(wParam) (LOWORD(wParam))
#endif
#ifndef GET_TOUCHINPUT_COUNT_WPARAM
#define GET_TOUCHINPUT_COUNT_WPARAM(wParam) ((int)LOWORD(wParam))
#endif
#ifndef MAKELONG
#define MAKELONG(low, high) ((uint32_t)(((uint32_t)((low) & 0xFFFF)) | (((uint32_t)((high) & 0xFFFF)) << 16)))
#endif
// lParam from two 16-bit halves; like Win32 the 32-bit value is zero-extended
// (a key-up lParam with bit 31 set stays a positive intptr_t).
#ifndef MAKELPARAM
#define MAKELPARAM(low, high) ((intptr_t)MAKELONG(low, high))
#endif
#ifndef MAKEWPARAM
#define MAKEWPARAM(low, high) ((uintptr_t)MAKELONG(low, high))
#endif
