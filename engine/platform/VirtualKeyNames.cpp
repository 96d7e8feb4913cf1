/*
 * Defines the one name table declared in VirtualKeyNames.h, pairing each engine key name with its
 * virtual-key code from WindowMessages.h. Entries are plain name and code pairs in search order,
 * not sorted by code.
 */
#include "platform/VirtualKeyNames.h"

namespace Ambrel
{
    // The initialisers must number exactly VIRTUAL_KEY_NAME_COUNT (115): fewer would leave zeroed
    // entries with a null name, and more would not compile. Only the left and right variants of
    // Shift, Control and Alt are named, so VK_SHIFT (16), VK_CONTROL (17) and VK_MENU (18) have no
    // entry. VK_SEPARATOR (108) and VK_OEM_102 (226) have none either. "Plus" is VK_OEM_PLUS
    // (187), the "=+" key, not NumpadAdd (107).
    const VirtualKeyName virtualKeyNames[VIRTUAL_KEY_NAME_COUNT] = {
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
        {"LeftWin", 91}, {"RightWin", 92}, {"Apps", 93}
    };
}
