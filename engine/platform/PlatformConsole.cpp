/*
 * Writes text to standard error and can wrap it in ANSI colour escapes. It also sets the terminal
 * title with an OSC sequence. Whether escapes are used depends on a cached terminal check, which
 * callers can force or reset. Every write goes through a loop that keeps calling write until all
 * bytes are out or a call fails.
 */
#include "platform/PlatformConsole.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace Ambrel
{
    namespace
    {
        // -2: not yet detected; 0 or 1: detected or forced.
        std::atomic<int> consoleTerminal(-2);

        // Loops because write may accept fewer bytes than asked. Any zero or negative return
        // abandons the remaining bytes.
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
        // Any negative value means not yet detected. The first check runs isatty and caches 0 or
        // 1, so later calls do not query again until the value is forced back to -2.
        if (terminal < 0)
        {
            terminal = isatty(STDERR_FILENO) ? 1 : 0;
            consoleTerminal.store(terminal);
        }
        return terminal != 0;
    }

    void PlatformConsoleTerminalForce(int terminal)
    {
        // Maps any negative value to -2 (detect again on the next check), zero to 0 and anything
        // else to 1. For example, Force(5) behaves like Force(1).
        consoleTerminal.store(terminal < 0 ? -2 : (terminal != 0 ? 1 : 0));
    }

    void PlatformConsoleTitleSet(const char* title)
    {
        if (title == nullptr || !PlatformConsoleTerminalCheck())
        {
            return;
        }
        char sequence[256];
        // The %.200s precision caps the title at 200 bytes. With the 4-byte prefix, the bell and
        // the terminator, the sequence always fits in 256 bytes.
        int size = snprintf(sequence, sizeof(sequence), "\x1b]0;%.200s\x07", title);
        if (size > 0)
        {
            ConsoleWriteAll(sequence, (size_t)size);
        }
    }

    void PlatformConsoleWrite(PlatformConsoleColour colour, const char* text)
    {
        if (text == nullptr)
        {
            return;
        }
        size_t size = strlen(text);
        const char* start = nullptr;
        // Colour is used only for a non-normal colour on a terminal. Warning gets yellow; Error
        // and any other value get red.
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
        // never pick up our colour. The reset goes before a final line feed.
        const char* reset = "\x1b[0m";
        size_t startSize = strlen(start);
        size_t resetSize = strlen(reset);
        // A trailing line feed is split off so the reset lands before it. For example, "Disk
        // full\n" as Error becomes ESC[31m + "Disk full" + ESC[0m + "\n".
        size_t bodySize = size > 0 && text[size - 1] == '\n' ? size - 1 : size;
        char buffer[4096];
        // The stack buffer keeps the piece in one write. Text too long for 4096 bytes falls back
        // to four separate writes, which other threads' output may interleave.
        if (startSize + size + resetSize <= sizeof(buffer))
        {
            memcpy(buffer, start, startSize);
            memcpy(buffer + startSize, text, bodySize);
            memcpy(buffer + startSize + bodySize, reset, resetSize);
            memcpy(buffer + startSize + bodySize + resetSize, text + bodySize, size - bodySize);
            ConsoleWriteAll(buffer, startSize + size + resetSize);
        }
        else
        {
            ConsoleWriteAll(start, startSize);
            ConsoleWriteAll(text, bodySize);
            ConsoleWriteAll(reset, resetSize);
            ConsoleWriteAll(text + bodySize, size - bodySize);
        }
    }
}
