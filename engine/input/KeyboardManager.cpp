#include "input/KeyboardManager.h"

#include "core/Unicode.h"
#include "platform/PlatformMessagePump.h"

#include <cstring>

namespace Ambrel
{
    KeyboardManager theKeyboardManager;

    namespace
    {
        struct KeyName
        {
            const char* name;
            int code;
        };

        // Searched in this order; the Windows and menu keys come last.
        const KeyName keyNames[KeyboardManager::KEY_NAME_COUNT] = {
            {"Backspace", 8}, {"Tab", 9}, {"Enter", 13}, {"Pause", 19}, {"CapsLock", 20}, {"Escape", 27},
            {"Space", 32}, {"PageUp", 33}, {"PageDown", 34}, {"End", 35}, {"Home", 36}, {"Left", 37}, {"Up", 38},
            {"Right", 39}, {"Down", 40}, {"PrintScreen", 44}, {"Insert", 45}, {"Delete", 46},
            {"0", 48}, {"1", 49}, {"2", 50}, {"3", 51}, {"4", 52}, {"5", 53}, {"6", 54}, {"7", 55}, {"8", 56}, {"9", 57},
            {"A", 65}, {"B", 66}, {"C", 67}, {"D", 68}, {"E", 69}, {"F", 70}, {"G", 71}, {"H", 72}, {"I", 73},
            {"J", 74}, {"K", 75}, {"L", 76}, {"M", 77}, {"N", 78}, {"O", 79}, {"P", 80}, {"Q", 81}, {"R", 82},
            {"S", 83}, {"T", 84}, {"U", 85}, {"V", 86}, {"W", 87}, {"X", 88}, {"Y", 89}, {"Z", 90},
            {"Numpad0", 96}, {"Numpad1", 97}, {"Numpad2", 98}, {"Numpad3", 99}, {"Numpad4", 100}, {"Numpad5", 101},
            {"Numpad6", 102}, {"Numpad7", 103}, {"Numpad8", 104}, {"Numpad9", 105}, {"NumpadMultiply", 106},
            {"NumpadAdd", 107}, {"NumpadSubtract", 109}, {"NumpadDecimal", 110}, {"NumpadDivide", 111},
            {"F1", 112}, {"F2", 113}, {"F3", 114}, {"F4", 115}, {"F5", 116}, {"F6", 117}, {"F7", 118}, {"F8", 119},
            {"F9", 120}, {"F10", 121}, {"F11", 122}, {"F12", 123}, {"F13", 124}, {"F14", 125}, {"F15", 126},
            {"F16", 127}, {"F17", 128}, {"F18", 129}, {"F19", 130}, {"F20", 131}, {"F21", 132}, {"F22", 133},
            {"F23", 134}, {"F24", 135}, {"NumLock", 144}, {"ScrollLock", 145}, {"LeftShift", 160},
            {"RightShift", 161}, {"LeftControl", 162}, {"RightControl", 163}, {"LeftAlt", 164}, {"RightAlt", 165},
            {"Semicolon", 186}, {"Plus", 187}, {"Comma", 188}, {"Minus", 189}, {"Period", 190}, {"Slash", 191},
            {"Grave", 192}, {"LeftBracket", 219}, {"Backslash", 220}, {"RightBracket", 221}, {"Quote", 222},
            {"LeftWin", 91}, {"RightWin", 92}, {"Apps", 93}};

        bool CodeValidCheck(int code)
        {
            return (code >= 0) && (code < KeyboardManager::KEY_COUNT);
        }
    }

    KeyboardManager::KeyboardManager()
        : charactersWriting(charactersA), charactersReading(charactersB), charactersReadingCount(0),
          charactersWritingCount(0)
    {
        memset(keysDown, 0, sizeof(keysDown));
        memset(keysDownPrevious, 0, sizeof(keysDownPrevious));
        memset(keysRaw, 0, sizeof(keysRaw));
        memset(charactersA, 0, sizeof(charactersA));
        memset(charactersB, 0, sizeof(charactersB));
    }

    bool KeyboardManager::Init()
    {
        memset(keysDown, 0, sizeof(keysDown));
        memset(keysDownPrevious, 0, sizeof(keysDownPrevious));
        memset(keysRaw, 0, sizeof(keysRaw));
        charactersWriting = charactersA;
        charactersReading = charactersB;
        charactersReadingCount = 0;
        charactersWritingCount = 0;
        return true;
    }

    void KeyboardManager::Deinit()
    {
    }

    void KeyboardManager::Update(bool active)
    {
        unsigned char state[KEY_COUNT];
        PlatformKeyboardStateGet(state);
        for (int code = 0; code < KEY_COUNT; ++code)
        {
            keysRaw[code] = (state[code] & 0x80) ? 1 : 0;
        }
        if (active)
        {
            memcpy(keysDownPrevious, keysDown, sizeof(keysDown));
            memcpy(keysDown, keysRaw, sizeof(keysDown));
        }
        char (*characters)[CHARACTER_SIZE] = charactersReading;
        charactersReading = charactersWriting;
        charactersReadingCount = charactersWritingCount;
        charactersWriting = characters;
        charactersWritingCount = 0;
    }

    void KeyboardManager::WindowMessageHandle(WindowHandle, unsigned int message, WindowWParam wParam, WindowLParam)
    {
        if ((message != WM_CHAR) || (charactersWritingCount >= CHARACTER_COUNT_MAX))
        {
            return;
        }
        const char16_t unit[2] = {(char16_t)(wParam & 0xFFFF), 0};
        if (unit[0] == 0)
        {
            return;  // would make an empty character
        }
        char* slot = charactersWriting[charactersWritingCount];
        if (UTF16ToUTF8(slot, unit, CHARACTER_SIZE))
        {
            ++charactersWritingCount;
        }
        else
        {
            slot[0] = 0;
        }
    }

    bool KeyboardManager::KeyDownCheck(int code) const
    {
        return CodeValidCheck(code) && (keysDown[code] != 0);
    }

    bool KeyboardManager::KeyPressedCheck(int code) const
    {
        return CodeValidCheck(code) && (keysDown[code] != 0) && (keysDownPrevious[code] == 0);
    }

    bool KeyboardManager::KeyReleasedCheck(int code) const
    {
        return CodeValidCheck(code) && (keysDown[code] == 0) && (keysDownPrevious[code] != 0);
    }

    bool KeyboardManager::AnyKeyDownCheck() const
    {
        for (int code = 0; code < KEY_COUNT; ++code)
        {
            if (KeyDownCheck(code))
            {
                return true;
            }
        }
        return false;
    }

    bool KeyboardManager::AnyKeyPressedCheck() const
    {
        for (int code = 0; code < KEY_COUNT; ++code)
        {
            if (KeyPressedCheck(code))
            {
                return true;
            }
        }
        return false;
    }

    bool KeyboardManager::AnyKeyReleasedCheck() const
    {
        for (int code = 0; code < KEY_COUNT; ++code)
        {
            if (KeyReleasedCheck(code))
            {
                return true;
            }
        }
        return false;
    }

    const char* KeyboardManager::KeyNameGet(int code)
    {
        for (int index = 0; index < KEY_NAME_COUNT; ++index)
        {
            if (keyNames[index].code == code)
            {
                return keyNames[index].name;
            }
        }
        return nullptr;
    }

    int KeyboardManager::KeyCodeGet(const char* name)
    {
        if (name == nullptr)
        {
            return -1;
        }
        for (int index = 0; index < KEY_NAME_COUNT; ++index)
        {
            if (strcmp(keyNames[index].name, name) == 0)
            {
                return keyNames[index].code;
            }
        }
        return -1;
    }

    const char* KeyboardManager::KeyNameTableNameGet(int index)
    {
        return ((index >= 0) && (index < KEY_NAME_COUNT)) ? keyNames[index].name : nullptr;
    }

    int KeyboardManager::KeyNameTableCodeGet(int index)
    {
        return ((index >= 0) && (index < KEY_NAME_COUNT)) ? keyNames[index].code : -1;
    }

    const char* KeyboardManager::CharacterGet(int index) const
    {
        if ((index < 0) || (index >= charactersReadingCount))
        {
            return nullptr;
        }
        return charactersReading[index];
    }
}
