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
        // Observes WM_CHAR; never consumes a message. A character outside
        // the BMP arrives as two messages (a UTF-16 pair) and is typed once
        // both halves are in; a half without its partner is dropped with the
        // conversion's warning, so no broken UTF-8 is ever typed.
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
        // Converts one UTF-16 character (a unit or a pair, zero-terminated)
        // into the next slot; a failed conversion types nothing.
        void CharacterAdd(const char16_t* units);

        unsigned char keysDown[KEY_COUNT];
        unsigned char keysDownPrevious[KEY_COUNT];
        unsigned char keysRaw[KEY_COUNT];
        char charactersA[CHARACTER_COUNT_MAX][CHARACTER_SIZE];
        char charactersB[CHARACTER_COUNT_MAX][CHARACTER_SIZE];
        char (*charactersWriting)[CHARACTER_SIZE];
        char (*charactersReading)[CHARACTER_SIZE];
        int charactersReadingCount;
        int charactersWritingCount;
        // The first half of a UTF-16 pair waiting for its second (0: none).
        char16_t highSurrogatePending;
    };

    extern KeyboardManager theKeyboardManager;
}
