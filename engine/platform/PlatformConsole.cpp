#include "platform/PlatformConsole.h"

#include <atomic>
#include <cstring>
#include <unistd.h>

namespace Ambrel
{
    namespace
    {
        // -2: not yet detected, -1 never stored; 0/1 detected or forced.
        std::atomic<int> consoleTerminal(-2);

        void ConsoleWriteAll(const char* data, size_t size)
        {
            while (size > 0)
            {
                ssize_t written = write(STDERR_FILENO, data, size);
                if (written <= 0)
                {
                    return;
                }
                data += written;
                size -= (size_t)written;
            }
        }
    }

    bool PlatformConsoleTerminalCheck()
    {
        int terminal = consoleTerminal.load();
        if (terminal < 0)
        {
            terminal = isatty(STDERR_FILENO) ? 1 : 0;
            consoleTerminal.store(terminal);
        }
        return terminal != 0;
    }

    void PlatformConsoleTerminalForce(int terminal)
    {
        consoleTerminal.store(terminal < 0 ? -2 : (terminal != 0 ? 1 : 0));
    }

    void PlatformConsoleWrite(PlatformConsoleColour colour, const char* text)
    {
        if (text == nullptr)
        {
            return;
        }
        size_t size = strlen(text);
        const char* start = nullptr;
        if (colour != PLATFORM_CONSOLE_COLOUR_NORMAL && PlatformConsoleTerminalCheck())
        {
            start = colour == PLATFORM_CONSOLE_COLOUR_WARNING ? "\x1b[33m" : "\x1b[31m";
        }
        if (start == nullptr)
        {
            ConsoleWriteAll(text, size);
            return;
        }
        // One write for colour, text and reset, so lines of other threads
        // never pick up our colour. Long texts go in three writes.
        const char* reset = "\x1b[0m";
        char buffer[4096];
        size_t startSize = strlen(start);
        size_t resetSize = strlen(reset);
        if (startSize + size + resetSize <= sizeof(buffer))
        {
            memcpy(buffer, start, startSize);
            memcpy(buffer + startSize, text, size);
            memcpy(buffer + startSize + size, reset, resetSize);
            ConsoleWriteAll(buffer, startSize + size + resetSize);
        }
        else
        {
            ConsoleWriteAll(start, startSize);
            ConsoleWriteAll(text, size);
            ConsoleWriteAll(reset, resetSize);
        }
    }
}
