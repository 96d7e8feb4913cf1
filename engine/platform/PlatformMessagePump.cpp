/*
 * Emulates a Win32-style message queue on top of SDL: device events and program or scripted input
 * become WindowMessage entries in a fixed ring, which PlatformMessagePeek hands out. The first
 * Peek after the queue ran dry opens a pass. A pass advances the iteration counter and the frame
 * clock, polls SDL events and runs the automation step for that iteration. A Peek that finds
 * nothing closes the pass, so each pass is one main-loop iteration. Input state is kept twice:
 * keyQueued, buttonsQueued and the point follow input as it is queued, while keyState and focus
 * change only when messages are removed.
 */
#include "platform/PlatformMessagePump.h"

#include "platform/Automation.h"
#include "platform/PlatformTime.h"
#include "platform/PlatformWindow.h"
#include "core/DebugOutput.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

namespace Ambrel
{
    namespace
    {
        // A private queue entry (never handed out): runs a call when taken out.
        const unsigned int messageQueuedCall = WM_APP + 0x3F00;

        // In the main ring, queueHead indexes the oldest entry and queueCount counts entries from
        // there. The next free slot is (queueHead + queueCount) % queueCapacity.
        const int queueCapacity = 4096;
        WindowMessage queue[queueCapacity];
        int queueHead = 0;
        int queueCount = 0;
        // Makes the overflow warning print once until PlatformMessagePumpReset, not once per
        // dropped message.
        bool queueOverflowReported = false;

        // A posted quit is held apart from the ring and returned only once the ring is empty.
        bool quitPosted = false;
        int quitExitCode = 0;
        // True from the Peek that opened a pass until a Peek returns false or removes the quit.
        bool passOpen = false;
        // Starts at -1 so the first pass is iteration 0.
        int iteration = -1;
        // Holds the extraInfo of the last removed message, as returned by
        // PlatformMessageExtraInfoGet.
        uintptr_t extraInfoLast = 0;

        // Key state as the delivered messages left it (GetKeyboardState).
        unsigned char keyState[256];
        // Keys and buttons as the queued input will leave them: gives the
        // previous-state bit of key messages and the MK_ flags of mouse ones.
        bool keyQueued[256];
        unsigned int buttonsQueued = 0;  // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2
        int pointX = 0;                  // the client point of the last queued mouse input
        int pointY = 0;

        // Touch inputs read through WM_TOUCH handles.
        struct TouchSlot
        {
            intptr_t handle;  // 0: free
            PlatformTouchInput input;
        };
        const int touchSlotCount = 64;
        TouchSlot touchSlots[touchSlotCount];
        // Handles count up from 1, so among occupied slots the smallest handle marks the oldest.
        intptr_t touchHandleNext = 1;
        // The first finger down while none is primary becomes primary until it lifts.
        bool touchPrimaryDown = false;
        SDL_FingerID touchPrimaryFinger = 0;

        // Raw mouse events.
        const int rawCapacity = 1024;
        // A ring like the main queue, except that when full it discards the oldest event rather
        // than the new one.
        PlatformRawMouseEvent rawEvents[rawCapacity];
        int rawHead = 0;
        int rawCount = 0;
        // Set by PlatformRawMouseInit; RawPush ignores events while it is false.
        bool rawActive = false;

        // Key table: system scan code (USB usage) -> virtual key, set-1 scan
        // code and the extended bit.
        struct KeyEntry
        {
            int systemScanCode;
            int virtualKey;
            int scanCode;
            bool extended;
        };

        // Keys with neither an entry here nor a letter symbol produce no key messages. Both
        // lookups below scan linearly and take the first match.
        const KeyEntry keyTable[] = {
            {SDL_SCANCODE_A, 'A', 0x1E, false}, {SDL_SCANCODE_B, 'B', 0x30, false}, {SDL_SCANCODE_C, 'C', 0x2E, false},
            {SDL_SCANCODE_D, 'D', 0x20, false}, {SDL_SCANCODE_E, 'E', 0x12, false}, {SDL_SCANCODE_F, 'F', 0x21, false},
            {SDL_SCANCODE_G, 'G', 0x22, false}, {SDL_SCANCODE_H, 'H', 0x23, false}, {SDL_SCANCODE_I, 'I', 0x17, false},
            {SDL_SCANCODE_J, 'J', 0x24, false}, {SDL_SCANCODE_K, 'K', 0x25, false}, {SDL_SCANCODE_L, 'L', 0x26, false},
            {SDL_SCANCODE_M, 'M', 0x32, false}, {SDL_SCANCODE_N, 'N', 0x31, false}, {SDL_SCANCODE_O, 'O', 0x18, false},
            {SDL_SCANCODE_P, 'P', 0x19, false}, {SDL_SCANCODE_Q, 'Q', 0x10, false}, {SDL_SCANCODE_R, 'R', 0x13, false},
            {SDL_SCANCODE_S, 'S', 0x1F, false}, {SDL_SCANCODE_T, 'T', 0x14, false}, {SDL_SCANCODE_U, 'U', 0x16, false},
            {SDL_SCANCODE_V, 'V', 0x2F, false}, {SDL_SCANCODE_W, 'W', 0x11, false}, {SDL_SCANCODE_X, 'X', 0x2D, false},
            {SDL_SCANCODE_Y, 'Y', 0x15, false}, {SDL_SCANCODE_Z, 'Z', 0x2C, false},
            {SDL_SCANCODE_1, '1', 0x02, false}, {SDL_SCANCODE_2, '2', 0x03, false}, {SDL_SCANCODE_3, '3', 0x04, false},
            {SDL_SCANCODE_4, '4', 0x05, false}, {SDL_SCANCODE_5, '5', 0x06, false}, {SDL_SCANCODE_6, '6', 0x07, false},
            {SDL_SCANCODE_7, '7', 0x08, false}, {SDL_SCANCODE_8, '8', 0x09, false}, {SDL_SCANCODE_9, '9', 0x0A, false},
            {SDL_SCANCODE_0, '0', 0x0B, false},
            {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false}, {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},
            {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false}, {SDL_SCANCODE_TAB, VK_TAB, 0x0F, false},
            {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false}, {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C, false},
            {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D, false}, {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A, false},
            {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B, false}, {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B, false},
            {SDL_SCANCODE_NONUSHASH, VK_OEM_5, 0x2B, false}, {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27, false},
            {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28, false}, {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29, false},
            {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33, false}, {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34, false},
            {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35, false}, {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A, false},
            {SDL_SCANCODE_F1, VK_F1, 0x3B, false}, {SDL_SCANCODE_F2, VK_F2, 0x3C, false},
            {SDL_SCANCODE_F3, VK_F3, 0x3D, false}, {SDL_SCANCODE_F4, VK_F4, 0x3E, false},
            {SDL_SCANCODE_F5, VK_F5, 0x3F, false}, {SDL_SCANCODE_F6, VK_F6, 0x40, false},
            {SDL_SCANCODE_F7, VK_F7, 0x41, false}, {SDL_SCANCODE_F8, VK_F8, 0x42, false},
            {SDL_SCANCODE_F9, VK_F9, 0x43, false}, {SDL_SCANCODE_F10, VK_F10, 0x44, false},
            {SDL_SCANCODE_F11, VK_F11, 0x57, false}, {SDL_SCANCODE_F12, VK_F12, 0x58, false},
            {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46, false},
            {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false}, {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true},
            {SDL_SCANCODE_HOME, VK_HOME, 0x47, true}, {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true},
            {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true}, {SDL_SCANCODE_END, VK_END, 0x4F, true},
            {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true}, {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true},
            {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true}, {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true},
            {SDL_SCANCODE_UP, VK_UP, 0x48, true}, {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true},
            {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true}, {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37, false},
            {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A, false}, {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E, false},
            {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true}, {SDL_SCANCODE_KP_1, VK_NUMPAD1, 0x4F, false},
            {SDL_SCANCODE_KP_2, VK_NUMPAD2, 0x50, false}, {SDL_SCANCODE_KP_3, VK_NUMPAD3, 0x51, false},
            {SDL_SCANCODE_KP_4, VK_NUMPAD4, 0x4B, false}, {SDL_SCANCODE_KP_5, VK_NUMPAD5, 0x4C, false},
            {SDL_SCANCODE_KP_6, VK_NUMPAD6, 0x4D, false}, {SDL_SCANCODE_KP_7, VK_NUMPAD7, 0x47, false},
            {SDL_SCANCODE_KP_8, VK_NUMPAD8, 0x48, false}, {SDL_SCANCODE_KP_9, VK_NUMPAD9, 0x49, false},
            {SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x52, false}, {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53, false},
            {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56, false}, {SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true},
            {SDL_SCANCODE_F13, VK_F13, 0x64, false}, {SDL_SCANCODE_F14, VK_F14, 0x65, false},
            {SDL_SCANCODE_F15, VK_F15, 0x66, false}, {SDL_SCANCODE_F16, VK_F16, 0x67, false},
            {SDL_SCANCODE_F17, VK_F17, 0x68, false}, {SDL_SCANCODE_F18, VK_F18, 0x69, false},
            {SDL_SCANCODE_F19, VK_F19, 0x6A, false}, {SDL_SCANCODE_F20, VK_F20, 0x6B, false},
            {SDL_SCANCODE_F21, VK_F21, 0x6C, false}, {SDL_SCANCODE_F22, VK_F22, 0x6D, false},
            {SDL_SCANCODE_F23, VK_F23, 0x6E, false}, {SDL_SCANCODE_F24, VK_F24, 0x76, false},
            {SDL_SCANCODE_LCTRL, VK_LCONTROL, 0x1D, false}, {SDL_SCANCODE_LSHIFT, VK_LSHIFT, 0x2A, false},
            {SDL_SCANCODE_LALT, VK_LMENU, 0x38, false}, {SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true},
            {SDL_SCANCODE_RCTRL, VK_RCONTROL, 0x1D, true}, {SDL_SCANCODE_RSHIFT, VK_RSHIFT, 0x36, false},
            {SDL_SCANCODE_RALT, VK_RMENU, 0x38, true}, {SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true},
        };
        const int keyTableCount = (int)(sizeof(keyTable) / sizeof(keyTable[0]));

        // Returns null for scan codes the table lacks, which makes KeyEventConvert drop any such
        // key that is not a letter.
        const KeyEntry* KeyEntryBySystemGet(int systemScanCode)
        {
            for (int index = 0; index < keyTableCount; ++index)
            {
                if (keyTable[index].systemScanCode == systemScanCode)
                {
                    return &keyTable[index];
                }
            }
            return nullptr;
        }

        // The first table entry of a virtual key gives its scan code (the main
        // block wins over the keypad for Enter). The common modifier codes use
        // their left keys.
        const KeyEntry* KeyEntryByVirtualGet(int virtualKey)
        {
            // VK_SHIFT, VK_CONTROL and VK_MENU have no rows of their own; without this mapping
            // they would get scan code 0.
            if (virtualKey == VK_SHIFT)
            {
                virtualKey = VK_LSHIFT;
            }
            else if (virtualKey == VK_CONTROL)
            {
                virtualKey = VK_LCONTROL;
            }
            else if (virtualKey == VK_MENU)
            {
                virtualKey = VK_LMENU;
            }
            for (int index = 0; index < keyTableCount; ++index)
            {
                if (keyTable[index].virtualKey == virtualKey)
                {
                    return &keyTable[index];
                }
            }
            return nullptr;
        }

        WindowHandle TargetGet(WindowHandle window)
        {
            // A null window means the main window, which is itself null when there is none.
            return window != nullptr ? window : PlatformWindowMainGet();
        }

        void QueuePushBack(const WindowMessage& message)
        {
            // When the queue is full the new message is dropped, and the older ones keep their
            // order.
            if (queueCount >= queueCapacity)
            {
                if (!queueOverflowReported)
                {
                    queueOverflowReported = true;
                    WarningPrintf("PlatformMessagePump::Post -- Message queue full; messages dropped\n");
                }
                return;
            }
            queue[(queueHead + queueCount) % queueCapacity] = message;
            ++queueCount;
        }

        void QueuePushFront(const WindowMessage& message)
        {
            // Puts a translated WM_CHAR ahead of everything still queued. A full queue drops it
            // silently.
            if (queueCount >= queueCapacity)
            {
                return;
            }
            // Adding queueCapacity before subtracting keeps the index non-negative, so head 0
            // moves to 4095.
            queueHead = (queueHead + queueCapacity - 1) % queueCapacity;
            queue[queueHead] = message;
            ++queueCount;
        }

        void MessageQueue(WindowHandle window, unsigned int message, uintptr_t wParam, intptr_t lParam,
                          uintptr_t extraInfo)
        {
            WindowMessage entry;
            entry.window = window;
            entry.message = message;
            entry.wParam = wParam;
            entry.lParam = lParam;
            // Stamped with the platform time when queued, not when removed.
            entry.time = PlatformTimeGet();
            entry.extraInfo = extraInfo;
            QueuePushBack(entry);
        }

        void RawPush(PlatformRawMouseEventType type, int item, int value)
        {
            if (!rawActive)
            {
                return;
            }
            if (rawCount >= rawCapacity)
            {
                // Oldest first out: keep the latest events.
                rawHead = (rawHead + 1) % rawCapacity;
                --rawCount;
            }
            // The new event goes one past the newest: with head 1020 and count 10 it lands in slot
            // 6.
            PlatformRawMouseEvent& event = rawEvents[(rawHead + rawCount) % rawCapacity];
            event.type = type;
            // Device is always 0, as every event comes from the one merged pointer.
            event.device = 0;
            event.item = item;
            event.value = value;
            ++rawCount;
        }

        unsigned int MouseKeyFlagsGet()
        {
            // buttonsQueued already holds the MK_ button bits. Shift and Control are added from
            // the queued key state, generic or sided.
            unsigned int flags = buttonsQueued;
            if (keyQueued[VK_LSHIFT] || keyQueued[VK_RSHIFT] || keyQueued[VK_SHIFT])
            {
                flags |= MK_SHIFT;
            }
            if (keyQueued[VK_LCONTROL] || keyQueued[VK_RCONTROL] || keyQueued[VK_CONTROL])
            {
                flags |= MK_CONTROL;
            }
            return flags;
        }

        void CommonKeyStateUpdate(int virtualKey)
        {
            if (virtualKey == VK_LSHIFT || virtualKey == VK_RSHIFT)
            {
                // The generic key's down bit (0x80) becomes the OR of the two sided keys' down
                // bits, and its low toggle bit is kept. With LSHIFT at 0x80 and RSHIFT at 0x00,
                // VK_SHIFT gets 0x80; releasing LSHIFT clears it unless RSHIFT is held.
                keyState[VK_SHIFT] = (unsigned char)((keyState[VK_SHIFT] & 0x7F) | ((keyState[VK_LSHIFT] | keyState[VK_RSHIFT]) & 0x80));
            }
            else if (virtualKey == VK_LCONTROL || virtualKey == VK_RCONTROL)
            {
                keyState[VK_CONTROL] =
                    (unsigned char)((keyState[VK_CONTROL] & 0x7F) | ((keyState[VK_LCONTROL] | keyState[VK_RCONTROL]) & 0x80));
            }
            else if (virtualKey == VK_LMENU || virtualKey == VK_RMENU)
            {
                keyState[VK_MENU] = (unsigned char)((keyState[VK_MENU] & 0x7F) | ((keyState[VK_LMENU] | keyState[VK_RMENU]) & 0x80));
            }
        }

        void KeyStateApply(int virtualKey, bool down)
        {
            // Valid virtual keys are 1 to 255, the keyState index range.
            if (virtualKey <= 0 || virtualKey > 255)
            {
                return;
            }
            if (down)
            {
                bool toggles = virtualKey == VK_CAPITAL || virtualKey == VK_NUMLOCK || virtualKey == VK_SCROLL;
                // The toggle bit flips only on a fresh press, not on auto-repeat downs. Caps Lock
                // goes 0x00, then down 0x81, up 0x01, down 0x80, up 0x00.
                if (toggles && (keyState[virtualKey] & 0x80) == 0)
                {
                    keyState[virtualKey] ^= 0x01;
                }
                keyState[virtualKey] |= 0x80;
            }
            else
            {
                keyState[virtualKey] &= 0x7F;
            }
            CommonKeyStateUpdate(virtualKey);
        }

        // What taking a message out of the queue changes.
        void RetrievalApply(const WindowMessage& message)
        {
            // Every removed message sets this, so a message without extra info resets it to 0.
            extraInfoLast = message.extraInfo;
            switch (message.message)
            {
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                // Only the low byte of wParam is used as the virtual key.
                KeyStateApply((int)(message.wParam & 0xFF), true);
                break;
            case WM_KEYUP:
            case WM_SYSKEYUP:
                KeyStateApply((int)(message.wParam & 0xFF), false);
                break;
            case WM_LBUTTONDOWN:
                KeyStateApply(VK_LBUTTON, true);
                break;
            case WM_LBUTTONUP:
                KeyStateApply(VK_LBUTTON, false);
                break;
            case WM_RBUTTONDOWN:
                KeyStateApply(VK_RBUTTON, true);
                break;
            case WM_RBUTTONUP:
                KeyStateApply(VK_RBUTTON, false);
                break;
            case WM_MBUTTONDOWN:
                KeyStateApply(VK_MBUTTON, true);
                break;
            case WM_MBUTTONUP:
                KeyStateApply(VK_MBUTTON, false);
                break;
            case WM_XBUTTONDOWN:
            case WM_XBUTTONUP:
                // The high word of wParam names the X button: 2 means the second, anything else
                // the first. This matches what PlatformInputMouseButtonQueue packs.
                KeyStateApply(HIWORD(message.wParam) == 2 ? VK_XBUTTON2 : VK_XBUTTON1, message.message == WM_XBUTTONDOWN);
                break;
            case WM_SETFOCUS:
                // The delivered focus changes here, on removal; PlatformInputFocusQueue has
                // already set the queued focus.
                PlatformWindowFocusStateSet(message.window, true);
                break;
            case WM_KILLFOCUS:
                PlatformWindowFocusStateSet(message.window, false);
                break;
            default:
                break;
            }
        }

        int ClampToShort(int value)
        {
            // Coordinates beyond the signed 16-bit range are pinned to its ends, so each fits its
            // half of the packed lParam.
            return value < -32768 ? -32768 : (value > 32767 ? 32767 : value);
        }

        intptr_t PointPack(int x, int y)
        {
            return MAKELPARAM(ClampToShort(x), ClampToShort(y));
        }

        // The recording sees every input as it is queued, from the devices
        // or from a replayed script.
        void InputRecord(AutomationCommandType type, int value0, int value1, int value2, const char* text)
        {
            // Nothing is built when no recording runs.
            if (!AutomationRecordActiveCheck())
            {
                return;
            }
            AutomationCommand command;
            // Zeroing first leaves the copied text terminated and the unused values at 0.
            memset(&command, 0, sizeof(command));
            command.type = type;
            command.value0 = value0;
            command.value1 = value1;
            command.value2 = value2;
            if (text != nullptr)
            {
                size_t length = strlen(text);
                if (length >= sizeof(command.text))
                {
                    // Longer text is cut to the command's text capacity minus the terminator.
                    length = sizeof(command.text) - 1;
                }
                memcpy(command.text, text, length);
            }
            AutomationRecordInput(&command);
        }

        // System events -----------------------------------------------------

        bool windowCloseQueued = false;

        bool ScriptedInputCheck()
        {
            // True while an input script replaces the devices. Device input events are then
            // ignored by SystemEventsCollect.
            return AutomationInputActiveCheck();
        }

        void KeyEventConvert(const SDL_KeyboardEvent& event, bool down)
        {
            // The physical key decides the scan code and the extended bit.
            const KeyEntry* entry = KeyEntryBySystemGet(event.keysym.scancode);
            int virtualKey = 0;
            int scanCode = 0;
            bool extended = false;
            if (entry != nullptr)
            {
                virtualKey = entry->virtualKey;
                scanCode = entry->scanCode;
                extended = entry->extended;
            }
            // Letters follow the keyboard layout, as virtual keys do.
            SDL_Keycode symbol = event.keysym.sym;
            // SDL reports the layout's symbol. On a layout where the key in the Q position types
            // 'a', the virtual key is 'A' while the scan code stays that of Q.
            if (symbol >= 'a' && symbol <= 'z')
            {
                virtualKey = (int)(symbol - 'a' + 'A');
            }
            if (virtualKey == 0)
            {
                return;  // a key without a virtual-key code
            }
            WindowHandle window = PlatformWindowFromSystemIdGet(event.windowID);
            // A non-negative scan code stops PlatformInputKeyQueue from looking one up by virtual
            // key. The repeat flag sets the previous-state bit, and a null window becomes the main
            // window there.
            PlatformInputKeyQueue(window, virtualKey, down, event.repeat != 0, true, scanCode, extended);
        }

        void MouseMotionConvert(const SDL_MouseMotionEvent& event)
        {
            // Mouse events synthesised from touch carry SDL_TOUCH_MOUSEID. Their relative motion
            // is zeroed so touch never feeds raw mouse motion.
            bool fromTouch = event.which == SDL_TOUCH_MOUSEID;
            WindowHandle window = PlatformWindowFromSystemIdGet(event.windowID);
            PlatformInputMouseMoveQueue(window, event.x, event.y, fromTouch ? 0 : event.xrel, fromTouch ? 0 : event.yrel,
                                        fromTouch);
        }

        void MouseButtonConvert(const SDL_MouseButtonEvent& event, bool down)
        {
            // SDL buttons map to 0 left, 1 right, 2 middle, and 3 and 4 for the X buttons; any
            // other button is ignored.
            int button = -1;
            switch (event.button)
            {
            case SDL_BUTTON_LEFT:
                button = 0;
                break;
            case SDL_BUTTON_RIGHT:
                button = 1;
                break;
            case SDL_BUTTON_MIDDLE:
                button = 2;
                break;
            case SDL_BUTTON_X1:
                button = 3;
                break;
            case SDL_BUTTON_X2:
                button = 4;
                break;
            default:
                return;
            }
            WindowHandle window = PlatformWindowFromSystemIdGet(event.windowID);
            PlatformInputMouseButtonQueue(window, button, down, event.x, event.y, event.which == SDL_TOUCH_MOUSEID);
        }

        void MouseWheelConvert(const SDL_MouseWheelEvent& event)
        {
            // Wheel events synthesised from touch are ignored.
            if (event.which == SDL_TOUCH_MOUSEID)
            {
                return;
            }
            float sign = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // A notch of 1.0 becomes one WHEEL_DELTA and fractional scrolling a proportional part;
            // the flipped direction negates it. Each axis is queued only when its rounded delta is
            // nonzero.
            int deltaY = (int)lroundf(event.preciseY * sign * (float)WHEEL_DELTA);
            int deltaX = (int)lroundf(event.preciseX * sign * (float)WHEEL_DELTA);
            WindowHandle window = PlatformWindowFromSystemIdGet(event.windowID);
            if (deltaY != 0)
            {
                PlatformInputMouseWheelQueue(window, deltaY, false);
            }
            if (deltaX != 0)
            {
                PlatformInputMouseWheelQueue(window, deltaX, true);
            }
        }

        void FingerConvert(const SDL_TouchFingerEvent& event, int phase)
        {
            // Only direct touch devices (screens) are converted; the others move the pointer
            // through mouse events.
            if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT)
            {
                return;  // touch pads move the pointer; only screens touch
            }
            WindowHandle window = PlatformWindowFromSystemIdGet(event.windowID);
            if (window == nullptr)
            {
                window = PlatformWindowMainGet();
            }
            int width = 0;
            int height = 0;
            PlatformWindowClientSizeGet(window, &width, &height);
            // Finger coordinates are normalised from 0 to 1 over the window, so x 0.25 in an
            // 800-pixel-wide client area becomes 200.
            int x = (int)lroundf(event.x * (float)width);
            int y = (int)lroundf(event.y * (float)height);
            bool primary = false;
            // Phase 0 is down, 1 move and 2 up. A down while no finger is primary makes this
            // finger primary.
            if (phase == 0 && !touchPrimaryDown)
            {
                touchPrimaryDown = true;
                touchPrimaryFinger = event.fingerId;
            }
            if (touchPrimaryDown && touchPrimaryFinger == event.fingerId)
            {
                primary = true;
                // The primary finger's up ends its primacy, so the next finger down becomes
                // primary.
                if (phase == 2)
                {
                    touchPrimaryDown = false;
                }
            }
            PlatformInputTouchQueue(window, phase, x, y, (uint32_t)event.fingerId, primary);
        }

        void WindowEventConvert(const SDL_WindowEvent& event)
        {
            WindowHandle window = PlatformWindowFromSystemIdGet(event.windowID);
            // Events for windows this layer cannot map are dropped.
            if (window == nullptr)
            {
                return;
            }
            switch (event.event)
            {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // For this event, data1 and data2 are the new client width and height.
                MessageQueue(window, WM_SIZE, SIZE_RESTORED, PointPack(event.data1, event.data2), 0);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                MessageQueue(window, WM_SIZE, SIZE_MINIMIZED, 0, 0);
                break;
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
            {
                // Maximise and restore carry no size, so the current client size is queried.
                int width = 0;
                int height = 0;
                PlatformWindowClientSizeGet(window, &width, &height);
                unsigned int kind = event.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED;
                MessageQueue(window, WM_SIZE, kind, PointPack(width, height), 0);
                break;
            }
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // A focus message is queued only when the queued focus state differs, so repeated
                // gains or losses become one. While an input script runs, system focus changes are
                // ignored.
                if (!ScriptedInputCheck() && !PlatformWindowFocusQueuedCheck(window))
                {
                    PlatformInputFocusQueue(window, true);
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (!ScriptedInputCheck() && PlatformWindowFocusQueuedCheck(window))
                {
                    PlatformInputFocusQueue(window, false);
                }
                break;
            case SDL_WINDOWEVENT_CLOSE:
                // Recorded as a close command. windowCloseQueued lets a following SDL_QUIT in the
                // same pass skip a duplicate close.
                MessageQueue(window, WM_CLOSE, 0, 0, 0);
                InputRecord(AUTOMATION_COMMAND_CLOSE, 0, 0, 0, nullptr);
                windowCloseQueued = true;
                break;
            default:
                break;
            }
        }

        void SystemEventsCollect()
        {
            // Without video there is no SDL event queue to poll.
            if (!PlatformVideoActiveCheck())
            {
                return;
            }
            // Read once per pass, so every event of this pass is treated the same way.
            bool scripted = ScriptedInputCheck();
            // Cleared each pass, so the duplicate-close check covers only this pass's events.
            windowCloseQueued = false;
            SDL_Event event;
            // Bounded, so a flood of events cannot hold the frame forever.
            for (int count = 0; count < 10000 && SDL_PollEvent(&event) != 0; ++count)
            {
                switch (event.type)
                {
                case SDL_QUIT:
                    // A close of the last window comes twice (window close,
                    // then quit); a signal or session end only as quit.
                    if (!windowCloseQueued && PlatformWindowMainGet() != nullptr)
                    {
                        MessageQueue(PlatformWindowMainGet(), WM_CLOSE, 0, 0, 0);
                        InputRecord(AUTOMATION_COMMAND_CLOSE, 0, 0, 0, nullptr);
                        windowCloseQueued = true;
                    }
                    break;
                case SDL_WINDOWEVENT:
                    WindowEventConvert(event.window);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (!scripted)
                    {
                        KeyEventConvert(event.key, event.type == SDL_KEYDOWN);
                    }
                    break;
                case SDL_TEXTINPUT:
                    if (!scripted)
                    {
                        PlatformInputTextQueue(PlatformWindowFromSystemIdGet(event.text.windowID), event.text.text);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (!scripted)
                    {
                        MouseMotionConvert(event.motion);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (!scripted)
                    {
                        MouseButtonConvert(event.button, event.type == SDL_MOUSEBUTTONDOWN);
                    }
                    break;
                case SDL_MOUSEWHEEL:
                    if (!scripted)
                    {
                        MouseWheelConvert(event.wheel);
                    }
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    if (!scripted)
                    {
                        int phase = event.type == SDL_FINGERDOWN ? 0 : (event.type == SDL_FINGERMOTION ? 1 : 2);
                        FingerConvert(event.tfinger, phase);
                    }
                    break;
                default:
                    break;
                }
            }
        }

        void PassBegin()
        {
            // The clock advances before events are collected, so their messages carry this
            // iteration's time. The automation step runs only after this pass's device events are
            // queued.
            passOpen = true;
            ++iteration;
            AutomationIterationBegin(iteration);
            PlatformTimeIterationAdvance();
            SystemEventsCollect();
            AutomationIterationRun(iteration);
        }

    }

    // Queue ----------------------------------------------------------------------

    bool PlatformMessagePeek(WindowMessage* message, unsigned int flags)
    {
        // The first Peek of an iteration, meaning any Peek after one returned false or removed the
        // quit, opens a new pass.
        if (!passOpen)
        {
            PassBegin();
        }
        bool remove = (flags & PM_REMOVE) != 0;
        // Queued calls at the front run and are consumed on every Peek, even without PM_REMOVE,
        // before a real message is looked at.
        while (queueCount > 0)
        {
            WindowMessage entry = queue[queueHead];
            // The null-window test keeps a posted message with this number but a window from
            // running as a call; PlatformMessagePost refuses that number anyway.
            if (entry.message == messageQueuedCall && entry.window == nullptr)
            {
                queueHead = (queueHead + 1) % queueCapacity;
                --queueCount;
                PlatformQueuedCall call = (PlatformQueuedCall)entry.wParam;
                if (call != nullptr)
                {
                    call(entry.lParam);
                }
                continue;
            }
            // Without PM_REMOVE the message stays at the front, and keyState and focus are
            // unchanged.
            if (remove)
            {
                queueHead = (queueHead + 1) % queueCapacity;
                --queueCount;
                RetrievalApply(entry);
            }
            if (message != nullptr)
            {
                *message = entry;
            }
            return true;
        }
        // Quit is reported only once the ring is empty. Removing it also closes the pass; peeking
        // at it without removal leaves both flags set.
        if (quitPosted)
        {
            if (message != nullptr)
            {
                message->window = nullptr;
                message->message = WM_QUIT;
                // The exit code travels sign-extended in wParam, so -1 comes back as the all-ones
                // value.
                message->wParam = (uintptr_t)(intptr_t)quitExitCode;
                message->lParam = 0;
                message->time = PlatformTimeGet();
                message->extraInfo = 0;
            }
            if (remove)
            {
                quitPosted = false;
                passOpen = false;
            }
            return true;
        }
        // Closing the pass here makes the next Peek begin the next iteration, so a loop that peeks
        // until false runs one iteration per pass.
        passOpen = false;
        return false;
    }

    bool PlatformMessageTranslate(const WindowMessage* message)
    {
        // Only a plain WM_KEYDOWN is translated; system keys and key-ups never give characters
        // here.
        if (message == nullptr || message->message != WM_KEYDOWN)
        {
            return false;
        }
        // Only Backspace, Tab, Return and Escape yield characters here, as control codes 8, 9, 13
        // and 27. Printable text arrives as WM_CHAR from PlatformInputTextQueue instead.
        int character = 0;
        switch (message->wParam)
        {
        case VK_BACK:
            character = 8;
            break;
        case VK_TAB:
            character = 9;
            break;
        case VK_RETURN:
            character = 13;
            break;
        case VK_ESCAPE:
            character = 27;
            break;
        default:
            return false;
        }
        WindowMessage entry = *message;
        entry.message = WM_CHAR;
        entry.wParam = (uintptr_t)character;
        // Pushed to the front, so the WM_CHAR follows the key-down the caller just removed, ahead
        // of messages already queued. It keeps the key-down's lParam and time.
        QueuePushFront(entry);
        return true;
    }

    intptr_t PlatformMessageDispatch(const WindowMessage* message)
    {
        // Messages without a window, such as WM_QUIT, are not dispatched and give 0.
        if (message == nullptr || message->window == nullptr)
        {
            return 0;
        }
        // Windows without a procedure get the default one, which ignores the message and returns
        // 0.
        WindowProcedure procedure = PlatformWindowProcedureGet(message->window);
        if (procedure == nullptr)
        {
            return PlatformDefaultWindowProcedure(message->window, message->message, message->wParam, message->lParam);
        }
        return procedure(message->window, message->message, message->wParam, message->lParam);
    }

    intptr_t PlatformDefaultWindowProcedure(WindowHandle window, unsigned int message, uintptr_t wParam, intptr_t lParam)
    {
        (void)window;
        (void)message;
        (void)wParam;
        (void)lParam;
        return 0;
    }

    bool PlatformMessagePost(WindowHandle window, unsigned int message, uintptr_t wParam, intptr_t lParam)
    {
        // Refuses the private queued-call number. When the queue is full it refuses rather than
        // letting QueuePushBack drop the message, so the caller learns of the loss.
        if (message == messageQueuedCall || queueCount >= queueCapacity)
        {
            return false;
        }
        MessageQueue(window, message, wParam, lParam, 0);
        return true;
    }

    void PlatformQuitMessagePost(int exitCode)
    {
        // Posting again before the quit is removed overwrites the exit code.
        quitPosted = true;
        quitExitCode = exitCode;
    }

    uintptr_t PlatformMessageExtraInfoGet()
    {
        return extraInfoLast;
    }

    int PlatformMessagePumpIterationGet()
    {
        // Returns -1 before the first pass.
        return iteration;
    }

    void PlatformMessagePumpReset()
    {
        // Returns the pump to its start state: empty queues, no quit, no open pass, iteration -1,
        // and all keys, buttons and touches released. Raw activation and the touch handle counter
        // are kept.
        queueHead = 0;
        queueCount = 0;
        queueOverflowReported = false;
        quitPosted = false;
        quitExitCode = 0;
        passOpen = false;
        iteration = -1;
        extraInfoLast = 0;
        memset(keyState, 0, sizeof(keyState));
        memset(keyQueued, 0, sizeof(keyQueued));
        buttonsQueued = 0;
        pointX = 0;
        pointY = 0;
        memset(touchSlots, 0, sizeof(touchSlots));
        touchPrimaryDown = false;
        rawHead = 0;
        rawCount = 0;
        if (PlatformVideoActiveCheck())
        {
            // Pending SDL events are pumped in and discarded, so nothing from before the reset
            // reaches the next pass.
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
    }

    void PlatformKeyboardStateGet(unsigned char state[256])
    {
        if (state != nullptr)
        {
            // Copies the delivered state: 0x80 marks a key as down and 0x01 is the toggle bit of
            // Caps Lock, Num Lock and Scroll Lock.
            memcpy(state, keyState, sizeof(keyState));
        }
    }

    short PlatformAsyncKeyStateGet(int virtualKey)
    {
        if (virtualKey <= 0 || virtualKey > 255)
        {
            return 0;
        }
        bool down = (keyState[virtualKey] & 0x80) != 0;
        bool mouseButton = virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON || virtualKey == VK_MBUTTON;
        // For the three main mouse buttons, with real devices and video, the physical state
        // replaces the delivered one, so a release outside the window is still seen. Other keys,
        // and scripted runs, use keyState.
        if (mouseButton && !AutomationInputActiveCheck() && PlatformVideoActiveCheck())
        {
            // The physical buttons, also for releases outside the window.
            Uint32 buttons = SDL_GetGlobalMouseState(nullptr, nullptr);
            Uint32 mask = virtualKey == VK_LBUTTON ? SDL_BUTTON_LMASK
                                                   : (virtualKey == VK_RBUTTON ? SDL_BUTTON_RMASK : SDL_BUTTON_MMASK);
            down = (buttons & mask) != 0;
        }
        // Only the down bit is reported.
        return down ? (short)0x8000 : (short)0;
    }

    // Touch ----------------------------------------------------------------------

    bool PlatformTouchAvailableCheck()
    {
        // Reports touch as available in every case.
        return true;
    }

    bool PlatformTouchWindowRegister(WindowHandle window)
    {
        // Registration keeps no state; touch messages are queued for any window.
        return window != nullptr;
    }

    bool PlatformTouchWindowUnregister(WindowHandle window)
    {
        return window != nullptr;
    }

    bool PlatformTouchInputInfoGet(intptr_t handle, int count, PlatformTouchInput* inputs)
    {
        // Handles are positive, as 0 marks a free slot.
        if (handle <= 0 || count <= 0 || inputs == nullptr)
        {
            return false;
        }
        for (int index = 0; index < touchSlotCount; ++index)
        {
            if (touchSlots[index].handle == handle)
            {
                // Every WM_TOUCH of this layer holds one input; further
                // entries asked for are empty.
                memset(inputs, 0, sizeof(PlatformTouchInput) * (size_t)count);
                // inputs must have room for count entries; all but the first are zeroed.
                inputs[0] = touchSlots[index].input;
                return true;
            }
        }
        return false;
    }

    bool PlatformTouchInputHandleClose(intptr_t handle)
    {
        if (handle <= 0)
        {
            return false;
        }
        for (int index = 0; index < touchSlotCount; ++index)
        {
            if (touchSlots[index].handle == handle)
            {
                // Freeing the slot lets PlatformInputTouchQueue reuse it without falling back to
                // the oldest slot.
                touchSlots[index].handle = 0;
                return true;
            }
        }
        return false;
    }

    // Raw mouse ------------------------------------------------------------------

    int PlatformRawMouseInit()
    {
        // The raw ring starts empty, so events from before init are never returned.
        rawActive = true;
        rawHead = 0;
        rawCount = 0;
        return 1;
    }

    void PlatformRawMouseDeinit()
    {
        rawActive = false;
        rawHead = 0;
        rawCount = 0;
    }

    bool PlatformRawMouseEventPoll(PlatformRawMouseEvent* event)
    {
        // Events come out oldest first; false when none remain.
        if (rawCount == 0 || event == nullptr)
        {
            return false;
        }
        *event = rawEvents[rawHead];
        rawHead = (rawHead + 1) % rawCapacity;
        --rawCount;
        return true;
    }

    // Input queueing ---------------------------------------------------------------

    void PlatformInputKeyQueue(WindowHandle window, int virtualKey, bool down, bool repeat, bool systemKeys, int scanCode,
                               bool extended)
    {
        // Keys outside 1 to 255 are ignored, matching the range of keyState and keyQueued.
        if (virtualKey <= 0 || virtualKey > 255)
        {
            return;
        }
        window = TargetGet(window);
        // A negative scan code asks for the table values. Generic Shift, Control and Alt take
        // those of the left key.
        if (scanCode < 0)
        {
            const KeyEntry* entry = KeyEntryByVirtualGet(virtualKey);
            scanCode = entry != nullptr ? entry->scanCode : 0;
            extended = entry != nullptr && entry->extended;
        }
        // The previous-state bit comes from the queued state, or from the repeat flag for repeats
        // the queue did not see.
        bool wasDown = keyQueued[virtualKey] || repeat;
        bool altDown = keyQueued[VK_LMENU] || keyQueued[VK_RMENU] || keyQueued[VK_MENU];
        bool controlDown = keyQueued[VK_LCONTROL] || keyQueued[VK_RCONTROL] || keyQueued[VK_CONTROL];
        bool isAlt = virtualKey == VK_LMENU || virtualKey == VK_RMENU || virtualKey == VK_MENU;
        bool altContext = down ? (altDown || isAlt) : (altDown && !isAlt);
        // A key is a system key when systemKeys allows it, Control is not held, and either Alt is
        // involved or the key is F10. On an up, altDown still includes the Alt being released,
        // since keyQueued changes only afterwards. So with LMENU queued down, F4 gives
        // WM_SYSKEYDOWN with the context bit, and releasing LMENU gives WM_SYSKEYUP without it.
        bool system = systemKeys && !controlDown && ((down ? (altDown || isAlt) : altDown) || virtualKey == VK_F10);

        // Bits 0 to 15 hold the repeat count 1 and bits 16 to 23 the scan code, so scan code s
        // gives 1 | s << 16.
        uint32_t packed = 1u | ((uint32_t)(scanCode & 0xFF) << 16);
        if (extended)
        {
            packed |= KEY_LPARAM_EXTENDED;
        }
        if (system && altContext)
        {
            packed |= KEY_LPARAM_CONTEXT;
        }
        if (down)
        {
            if (wasDown)
            {
                packed |= KEY_LPARAM_PREVIOUS;
            }
        }
        else
        {
            // Key-ups always set the previous-state and transition bits.
            packed |= KEY_LPARAM_PREVIOUS | KEY_LPARAM_TRANSITION;
        }
        // Updated before queueing, so the next input sees this key's new state.
        keyQueued[virtualKey] = down;
        InputRecord(AUTOMATION_COMMAND_KEY, virtualKey, down ? 1 : 0, 0, nullptr);
        unsigned int message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        MessageQueue(window, message, (uintptr_t)virtualKey, (intptr_t)packed, 0);
    }

    int PlatformInputTextQueue(WindowHandle window, const char* text)
    {
        if (text == nullptr)
        {
            return 0;
        }
        window = TargetGet(window);
        // The text is recorded once, whole, before it is split into characters.
        InputRecord(AUTOMATION_COMMAND_TYPE, 0, 0, 0, text);
        int count = 0;
        const unsigned char* cursor = (const unsigned char*)text;
        while (*cursor != 0)
        {
            // Decoding advances the cursor at least one byte, so the loop ends. Invalid sequences
            // are skipped, not replaced.
            int code = PlatformUtf8Decode(cursor);
            if (code < 0)
            {
                continue;
            }
            // Code points above the BMP go out as a UTF-16 surrogate pair. U+1F600 gives value
            // 0xF600, then 0xD83D and 0xDE00.
            if (code >= 0x10000)
            {
                unsigned int value = (unsigned int)code - 0x10000;
                MessageQueue(window, WM_CHAR, (uintptr_t)(0xD800 + (value >> 10)), 1, 0);
                MessageQueue(window, WM_CHAR, (uintptr_t)(0xDC00 + (value & 0x3FF)), 1, 0);
                count += 2;
            }
            else
            {
                MessageQueue(window, WM_CHAR, (uintptr_t)code, 1, 0);
                ++count;
            }
        }
        // The count is of WM_CHAR messages, so a surrogate pair counts 2.
        return count;
    }

    void PlatformInputMouseMoveQueue(WindowHandle window, int x, int y, int relativeX, int relativeY, bool fromTouch)
    {
        window = TargetGet(window);
        if (!fromTouch)
        {
            // Mouse messages made from touch come back from the touch lines.
            InputRecord(AUTOMATION_COMMAND_MOVE, x, y, 0, nullptr);
        }
        // The point is updated even for touch-made moves, so later wheel messages and the
        // recorder's move check use it.
        pointX = x;
        pointY = y;
        if (relativeX != 0)
        {
            RawPush(PLATFORM_RAW_MOUSE_RELATIVE_MOTION, 0, relativeX);
        }
        if (relativeY != 0)
        {
            RawPush(PLATFORM_RAW_MOUSE_RELATIVE_MOTION, 1, relativeY);
        }
        // Touch-made mouse messages carry MI_WP_SIGNATURE with 0x80 in extraInfo. Receivers can
        // tell them from mouse input through PlatformMessageExtraInfoGet.
        uintptr_t extraInfo = fromTouch ? (uintptr_t)(MI_WP_SIGNATURE | 0x80u) : 0;
        MessageQueue(window, WM_MOUSEMOVE, MouseKeyFlagsGet(), PointPack(x, y), extraInfo);
    }

    void PlatformInputMouseButtonQueue(WindowHandle window, int button, bool down, int x, int y, bool fromTouch)
    {
        static const unsigned int flagByButton[5] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON, MK_XBUTTON1, MK_XBUTTON2};
        static const unsigned int downByButton[5] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_XBUTTONDOWN,
                                                      WM_XBUTTONDOWN};
        static const unsigned int upByButton[5] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP, WM_XBUTTONUP, WM_XBUTTONUP};
        // Buttons are 0 left, 1 right, 2 middle, and 3 and 4 for the X buttons.
        if (button < 0 || button > 4)
        {
            return;
        }
        window = TargetGet(window);
        // Touch-made buttons and the X buttons are not recorded. The move check compares against
        // the point before this button updates it.
        if (!fromTouch && button <= 2)
        {
            // A replayed button acts at the current point: one away from it
            // is recorded with a move there first.
            if (x != pointX || y != pointY)
            {
                InputRecord(AUTOMATION_COMMAND_MOVE, x, y, 0, nullptr);
            }
            InputRecord(AUTOMATION_COMMAND_BUTTON, button, down ? 1 : 0, 0, nullptr);
        }
        pointX = x;
        pointY = y;
        // The flag changes before wParam is built, so a down message carries its own button in the
        // MK_ flags and an up does not.
        if (down)
        {
            buttonsQueued |= flagByButton[button];
        }
        else
        {
            buttonsQueued &= ~flagByButton[button];
        }
        // Raw input covers only the three main buttons.
        if (button <= 2)
        {
            RawPush(PLATFORM_RAW_MOUSE_BUTTON, button, down ? 1 : 0);
        }
        uintptr_t wParam = MouseKeyFlagsGet();
        if (button >= 3)
        {
            // X buttons name themselves in the high word: button 3 gives 1 and button 4 gives 2,
            // which RetrievalApply reads back.
            wParam |= (uintptr_t)(button - 2) << 16;
        }
        uintptr_t extraInfo = fromTouch ? (uintptr_t)(MI_WP_SIGNATURE | 0x80u) : 0;
        MessageQueue(window, down ? downByButton[button] : upByButton[button], wParam, PointPack(x, y), extraInfo);
    }

    void PlatformInputMouseWheelQueue(WindowHandle window, int delta, bool horizontal)
    {
        window = TargetGet(window);
        delta = ClampToShort(delta);
        // Only vertical deltas of whole notches are recorded; horizontal and fractional scrolls
        // are not.
        if (!horizontal && delta % WHEEL_DELTA == 0)
        {
            InputRecord(AUTOMATION_COMMAND_WHEEL, delta / WHEEL_DELTA, 0, 0, nullptr);
        }
        if (!horizontal)
        {
            // Steps, rounded toward zero; a partial notch is lost to raw input.
            RawPush(PLATFORM_RAW_MOUSE_SCROLL, 0, delta / WHEEL_DELTA);
        }
        // Wheel messages carry the pointer in screen coordinates, taken from the last queued
        // point.
        int screenX = pointX;
        int screenY = pointY;
        PlatformWindowClientToScreen(window, &screenX, &screenY);
        // The delta goes into the high word as a 16-bit two's-complement value, so a negative
        // delta survives; the low word holds the MK_ flags.
        uintptr_t wParam = (uintptr_t)MouseKeyFlagsGet() | ((uintptr_t)(unsigned short)(short)delta << 16);
        MessageQueue(window, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, wParam, PointPack(screenX, screenY), 0);
    }

    void PlatformInputTouchQueue(WindowHandle window, int phase, int x, int y, uint32_t id, bool primary)
    {
        window = TargetGet(window);
        // Only the primary finger is recorded.
        if (primary)
        {
            InputRecord(AUTOMATION_COMMAND_TOUCH, phase, x, y, nullptr);
        }
        TouchSlot* slot = nullptr;
        for (int index = 0; index < touchSlotCount; ++index)
        {
            if (touchSlots[index].handle == 0)
            {
                slot = &touchSlots[index];
                break;
            }
        }
        // With all 64 slots unclosed, the slot with the smallest handle, the oldest, is
        // overwritten. A later PlatformTouchInputInfoGet on its old handle then fails.
        if (slot == nullptr)
        {
            // Handles nobody closed: reuse the oldest.
            slot = &touchSlots[0];
            for (int index = 1; index < touchSlotCount; ++index)
            {
                if (touchSlots[index].handle < slot->handle)
                {
                    slot = &touchSlots[index];
                }
            }
        }
        int screenX = x;
        int screenY = y;
        PlatformWindowClientToScreen(window, &screenX, &screenY);
        // Down and move are in range; up is not.
        uint32_t flags = phase == 0 ? (TOUCHEVENTF_DOWN | TOUCHEVENTF_INRANGE)
                                    : (phase == 1 ? (TOUCHEVENTF_MOVE | TOUCHEVENTF_INRANGE) : TOUCHEVENTF_UP);
        if (primary)
        {
            flags |= TOUCHEVENTF_PRIMARY;
        }
        slot->handle = touchHandleNext++;
        // Touch coordinates are screen pixels in hundredths, so screen point (110, 220) becomes
        // (11000, 22000).
        slot->input.x = screenX * 100;
        slot->input.y = screenY * 100;
        slot->input.id = id;
        slot->input.flags = flags;
        slot->input.time = PlatformTimeGet();
        // wParam 1 gives one input. lParam is the handle the receiver passes to
        // PlatformTouchInputInfoGet and then PlatformTouchInputHandleClose.
        MessageQueue(window, WM_TOUCH, 1, slot->handle, 0);
    }

    void PlatformInputFocusQueue(WindowHandle window, bool gain)
    {
        window = TargetGet(window);
        InputRecord(AUTOMATION_COMMAND_FOCUS, gain ? 1 : 0, 0, 0, nullptr);
        // The queued focus state changes at once, and WindowEventConvert compares against it. The
        // delivered focus follows when the message is removed.
        PlatformWindowFocusQueuedSet(window, gain);
        MessageQueue(window, gain ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0, 0);
    }

    void PlatformInputPointGet(int* x, int* y)
    {
        if (x != nullptr)
        {
            *x = pointX;
        }
        if (y != nullptr)
        {
            *y = pointY;
        }
    }

    void PlatformInputPointSet(int x, int y)
    {
        // Moves the point without queueing a message. The next wheel message and the recorder's
        // check for a move before a button use it.
        pointX = x;
        pointY = y;
    }

    void PlatformQueuedCallPost(PlatformQueuedCall callback, intptr_t value)
    {
        // Stored with a null window, so PlatformMessagePeek runs callback(value) when the entry
        // reaches the front. Like any message, it is dropped when the queue is full.
        MessageQueue(nullptr, messageQueuedCall, (uintptr_t)callback, value, 0);
    }

    int PlatformUtf8Decode(const unsigned char*& text)
    {
        // The lead byte is consumed in every case, so the caller always advances.
        unsigned int lead = *text++;
        if (lead < 0x80)
        {
            return (int)lead;
        }
        int length = 0;
        unsigned int code = 0;
        unsigned int minimum = 0;
        // The lead byte's prefix gives the number of continuation bytes and the smallest code
        // point that length may encode.
        if ((lead & 0xE0) == 0xC0)
        {
            length = 1;
            code = lead & 0x1F;
            minimum = 0x80;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            length = 2;
            code = lead & 0x0F;
            minimum = 0x800;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            length = 3;
            code = lead & 0x07;
            minimum = 0x10000;
        }
        else
        {
            return -1;
        }
        for (int index = 0; index < length; ++index)
        {
            // A bad continuation byte fails with only the lead consumed, so that byte is decoded
            // afresh on the next call.
            if ((text[index] & 0xC0) != 0x80)
            {
                return -1;
            }
            code = (code << 6) | (text[index] & 0x3F);
        }
        // Rejects overlong forms (C0 80 gives 0, below 0x80), values beyond U+10FFFF and UTF-16
        // surrogates. For C3 A9, (0x03 << 6) | 0x29 gives 0xE9.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        {
            return -1;
        }
        // Continuation bytes are consumed only on success.
        text += length;
        return (int)code;
    }
}
