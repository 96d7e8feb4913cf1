#pragma once

#include <cstdarg>

// The three diagnostic channels: Output (information), Warning (handled
// failure; the first one of a run also shows a message box) and Error
// (message box, then the process ends without shut-down).

namespace Ambrel
{
    enum DebugChannel
    {
        DEBUG_CHANNEL_OUTPUT = 0,
        DEBUG_CHANNEL_WARNING = 1,
        DEBUG_CHANNEL_ERROR = 2
    };

    void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    void DebugPrintLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
    void DebugPrintChar(char character);
    void WarningPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    [[noreturn]] void ErrorPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

    void DebugOutputInit();
    void DebugOutputDeinit();

    // Observers of everything written to the channels (tests, the automation
    // harness). The listener sees the final UTF-8 text of each message.
    typedef void (*DebugOutputListener)(int channel, const char* text, void* userData);
    void DebugOutputListenerSet(DebugOutputListener listener, void* userData);

    // The listener currently installed (so a new one can pass texts on).
    void DebugOutputListenerGet(DebugOutputListener* listener, void** userData);

    // Writes an already formatted text to the console, the log and the
    // listener, coloured for its channel; shows no message box and never
    // ends the process.
    void DebugOutputWrite(int channel, const char* text);

    // The log file lives in the persistence folder, which the file manager
    // owns. It connects these hooks; DebugOutputInit then opens "Log.txt"
    // through them (open returns null when there is no persistence folder).
    struct DebugOutputLogHooks
    {
        void* (*open)(const char* fileName);
        void (*write)(void* file, const char* data, int size);
        void (*close)(void* file);
    };
    void DebugOutputLogHooksSet(const DebugOutputLogHooks* hooks);

    // Whether the first warning of the run has been shown; tests reset it.
    bool DebugOutputWarningShownCheck();
    void DebugOutputWarningShownReset();
}
