/*
 * Keeps three per-key arrays and a double buffer of typed characters. Once per frame, Update
 * copies the platform keyboard state into keysRaw. On active frames it also shifts that state into
 * keysDown and keysDownPrevious. It then swaps the character buffers, so the characters
 * WindowMessageHandle gathered since the last Update become readable. Key queries compare the two
 * snapshots, and name lookups scan a static table.
 */
#include "input/KeyboardManager.h"

#include "platform/VirtualKeyNames.h"

#include "core/Unicode.h"
#include "platform/PlatformMessagePump.h"

#include <cstring>

namespace Ambrel
{
    KeyboardManager theKeyboardManager;

    // KEY_NAME_COUNT bounds every table loop, so it must match the table's real length.
    static_assert(KeyboardManager::KEY_NAME_COUNT == VIRTUAL_KEY_NAME_COUNT, "one key-name table");

    namespace
    {
        // Rejects negative codes and codes from 256 up, so queries never index outside the arrays.
        bool CodeValidCheck(int code)
        {
            return (code >= 0) && (code < KeyboardManager::KEY_COUNT);
        }
    }

    KeyboardManager::KeyboardManager()
        : charactersWriting(charactersA), charactersReading(charactersB), charactersReadingCount(0),
          charactersWritingCount(0), highSurrogatePending(0)
    {
        memset(keysDown, 0, sizeof(keysDown));
        memset(keysDownPrevious, 0, sizeof(keysDownPrevious));
        memset(keysRaw, 0, sizeof(keysRaw));
        memset(charactersA, 0, sizeof(charactersA));
        memset(charactersB, 0, sizeof(charactersB));
    }

    // Clears every snapshot and both character counts, so nothing typed or held before Init is
    // reported.
    bool KeyboardManager::Init()
    {
        memset(keysDown, 0, sizeof(keysDown));
        memset(keysDownPrevious, 0, sizeof(keysDownPrevious));
        memset(keysRaw, 0, sizeof(keysRaw));
        charactersWriting = charactersA;
        charactersReading = charactersB;
        charactersReadingCount = 0;
        charactersWritingCount = 0;
        highSurrogatePending = 0;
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
            // A key counts as down when the high bit of its state byte is set.
            keysRaw[code] = (state[code] & 0x80) ? 1 : 0;
        }
        if (active)
        {
            // Previous is saved before current is overwritten, which is what makes pressed and
            // released edges last exactly one active frame.
            memcpy(keysDownPrevious, keysDown, sizeof(keysDown));
            memcpy(keysDown, keysRaw, sizeof(keysDown));
        }
        // Swaps the buffer pointers without copying. Characters written since the last Update
        // become the reading set, and the old reading buffer is reused empty for writing.
        char (*characters)[CHARACTER_SIZE] = charactersReading;
        charactersReading = charactersWriting;
        charactersReadingCount = charactersWritingCount;
        charactersWriting = characters;
        charactersWritingCount = 0;
    }

    void KeyboardManager::WindowMessageHandle(WindowHandle, unsigned int message, WindowWParam wParam, WindowLParam)
    {
        if (message != WM_CHAR)
        {
            return;
        }
        // Only the low 16 bits hold the UTF-16 unit.
        const char16_t unit = (char16_t)(wParam & 0xFFFF);
        if (unit == 0)
        {
            return;  // would make an empty character
        }
        const bool high = (unit >= 0xD800) && (unit <= 0xDBFF);
        const bool low = (unit >= 0xDC00) && (unit <= 0xDFFF);
        char16_t units[3] = {unit, 0, 0};
        // Example: U+1F600 arrives as 0xD83D, which waits here, and then 0xDE00, which completes
        // the pair. If 'a' followed 0xD83D instead, 0xD83D would go alone and 'a' would be typed
        // after it. Another high half would replace it as pending.
        if (highSurrogatePending != 0)
        {
            const char16_t first = highSurrogatePending;
            highSurrogatePending = 0;
            if (low)
            {
                units[0] = first;
                units[1] = unit;
            }
            else
            {
                // The first half came alone: it converts as it can (it
                // cannot, with the conversion's warning) and is dropped.
                const char16_t alone[2] = {first, 0};
                CharacterAdd(alone);
            }
        }
        // A high half is never typed at once. It waits, even after a dropped one.
        if (high)
        {
            highSurrogatePending = unit;
            return;
        }
        CharacterAdd(units);
    }

    void KeyboardManager::CharacterAdd(const char16_t* units)
    {
        // Characters beyond 256 in one frame are dropped.
        if (charactersWritingCount >= CHARACTER_COUNT_MAX)
        {
            return;
        }
        char* slot = charactersWriting[charactersWritingCount];
        // The slot is filled in place. The count rises only on success, so a failed slot is
        // overwritten by the next character.
        if (UTF16ToUTF8(slot, units, CHARACTER_SIZE))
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
        // Pressed means down now and up at the previous active frame.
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
        // A linear search. The first entry with the code wins if a code appears twice.
        for (int index = 0; index < KEY_NAME_COUNT; ++index)
        {
            if (virtualKeyNames[index].code == code)
            {
                return virtualKeyNames[index].name;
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
            // An exact, case-sensitive match, so "space" does not find "Space".
            if (strcmp(virtualKeyNames[index].name, name) == 0)
            {
                return virtualKeyNames[index].code;
            }
        }
        return -1;
    }

    const char* KeyboardManager::KeyNameTableNameGet(int index)
    {
        return ((index >= 0) && (index < KEY_NAME_COUNT)) ? virtualKeyNames[index].name : nullptr;
    }

    int KeyboardManager::KeyNameTableCodeGet(int index)
    {
        return ((index >= 0) && (index < KEY_NAME_COUNT)) ? virtualKeyNames[index].code : -1;
    }

    const char* KeyboardManager::CharacterGet(int index) const
    {
        // Indices outside 0..count - 1 give null rather than a stale slot.
        if ((index < 0) || (index >= charactersReadingCount))
        {
            return nullptr;
        }
        return charactersReading[index];
    }
}
