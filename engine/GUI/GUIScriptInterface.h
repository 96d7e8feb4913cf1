#pragma once

// The GUI's functions for Lua, published by the GUI manager's Init when GUI
// scripting is on (42 globals, GUIDropDownListItemAdd to
// GUIWidgetEnabledSet). Scripts push, pop and preload layers, move the focus
// and read or change widgets addressed by dotted path:
//     GUILabelTextSet("MainMenu.Play", "Start")
//     if GUIToggleButtonOnGet("Options.Sound") then ... end
// A path that names no widget does nothing and gives the empty result (nil,
// 0 or false) without a message; a widget of the wrong class is reported
// ("GUILabelTextSet -- Widget is not a Label: \"<path>\"") and gives the
// empty result too. Numbers cross the boundary as 32-bit floats.

namespace Ambrel
{
    class GUIScriptInterface
    {
    public:
        enum
        {
            FUNCTION_COUNT = 42
        };

        // Publishes every function through the script manager's method
        // proxies, in alphabetical order; false when one of them failed.
        static bool FunctionsRegister();
        // The Lua name of function index (0 to FUNCTION_COUNT - 1, the order
        // of registration), or null.
        static const char* FunctionNameGet(int index);
    };
}
