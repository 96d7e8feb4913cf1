#pragma once

// The engine's names of the virtual-key codes the message pump produces
// ("Escape", "LeftShift", "A", "F1", ...), in search order: the Windows and
// menu keys come last. The keyboard manager and input scripts both name keys
// by this table.

namespace Ambrel
{
    struct VirtualKeyName
    {
        const char* name;
        int code;
    };

    static constexpr int VIRTUAL_KEY_NAME_COUNT = 115;

    extern const VirtualKeyName virtualKeyNames[VIRTUAL_KEY_NAME_COUNT];
}
