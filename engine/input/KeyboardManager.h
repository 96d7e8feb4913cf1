#pragma once

#include "platform/WindowMessages.h"

// Keyboard snapshot by Windows virtual-key code, taken once per frame from
// the keyboard state, so a key pressed and released between two frames is
// not seen (its character still arrives). Typed characters come from WM_CHAR
// and are readable during the following frame.
//
// The key-name table names keys for scripts and data files ("A", "Space",
// "LeftShift", "Plus", "Escape", ...); KeyNameGet and KeyCodeGet need no
// initialised manager.

namespace Ambrel
{
    class KeyboardManager
    {
    public:
        enum
        {
            KEY_COUNT = 256,
            CHARACTER_COUNT_MAX = 256,
            CHARACTER_SIZE = 5,  // one UTF-8 character and its terminating zero
            KEY_NAME_COUNT = 115
        };

        KeyboardManager();

        bool Init();
        void Deinit();
        // Every frame, active or not: inactive frames keep the snapshot, so
        // no edge is reported in the background and none invented on return.
        void Update(bool active);
        // Observes WM_CHAR; never consumes a message.
        void WindowMessageHandle(WindowHandle window, unsigned int message, WindowWParam wParam, WindowLParam lParam);

        bool KeyDownCheck(int code) const;
        bool KeyPressedCheck(int code) const;
        bool KeyReleasedCheck(int code) const;
        bool AnyKeyDownCheck() const;
        bool AnyKeyPressedCheck() const;
        bool AnyKeyReleasedCheck() const;

        // The table name of a code, or null.
        static const char* KeyNameGet(int code);
        // The code of a table name (exact, case-sensitive), -1 otherwise.
        static int KeyCodeGet(const char* name);
        // The table itself, in search order (index 0..KEY_NAME_COUNT - 1).
        static const char* KeyNameTableNameGet(int index);
        static int KeyNameTableCodeGet(int index);

        // The UTF-8 characters typed during the previous frame, in order.
        int CharacterCountGet() const { return charactersReadingCount; }
        const char* CharacterGet(int index) const;

    private:
        unsigned char keysDown[KEY_COUNT];
        unsigned char keysDownPrevious[KEY_COUNT];
        unsigned char keysRaw[KEY_COUNT];
        char charactersA[CHARACTER_COUNT_MAX][CHARACTER_SIZE];
        char charactersB[CHARACTER_COUNT_MAX][CHARACTER_SIZE];
        char (*charactersWriting)[CHARACTER_SIZE];
        char (*charactersReading)[CHARACTER_SIZE];
        int charactersReadingCount;
        int charactersWritingCount;
    };

    extern KeyboardManager theKeyboardManager;
}
