#pragma once

// The process console: standard error. Warning text is yellow and Error text
// red when standard error is a terminal; plain text otherwise.

namespace Ambrel
{
    enum PlatformConsoleColour
    {
        PLATFORM_CONSOLE_COLOUR_NORMAL = 0,
        PLATFORM_CONSOLE_COLOUR_WARNING = 1,
        PLATFORM_CONSOLE_COLOUR_ERROR = 2
    };

    // Writes UTF-8 text as one piece (no interleaving with other threads'
    // writes) and restores the normal colour afterwards.
    void PlatformConsoleWrite(PlatformConsoleColour colour, const char* text);

    // Names the terminal window (only when standard error is a terminal).
    void PlatformConsoleTitleSet(const char* title);

    // True when standard error is a terminal (colour codes are used).
    bool PlatformConsoleTerminalCheck();

    // Overrides the terminal check (tests); -1 restores detection.
    void PlatformConsoleTerminalForce(int terminal);
}
