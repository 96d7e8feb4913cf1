#include "core/DebugOutput.h"

#include "platform/PlatformConsole.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Ambrel
{
    namespace
    {
        std::atomic<DebugOutputListener> outputListener(nullptr);
        std::atomic<void*> outputListenerUserData(nullptr);

        void DebugOutputWrite(int channel, const char* text)
        {
            PlatformConsoleWrite(channel == DEBUG_CHANNEL_ERROR ? PLATFORM_CONSOLE_COLOUR_ERROR :
                channel == DEBUG_CHANNEL_WARNING ? PLATFORM_CONSOLE_COLOUR_WARNING : PLATFORM_CONSOLE_COLOUR_NORMAL, text);
            DebugOutputListener listener = outputListener.load();
            if (listener != nullptr)
            {
                listener(channel, text, outputListenerUserData.load());
            }
        }

        void DebugOutputVprintf(int channel, const char* format, va_list arguments)
        {
            char buffer[2048];
            vsnprintf(buffer, sizeof(buffer), format, arguments);
            DebugOutputWrite(channel, buffer);
        }
    }

    void DebugPrintf(const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        DebugOutputVprintf(DEBUG_CHANNEL_OUTPUT, format, arguments);
        va_end(arguments);
    }

    void DebugPrintLine(const char* format, ...)
    {
        char buffer[2048];
        va_list arguments;
        va_start(arguments, format);
        int size = vsnprintf(buffer, sizeof(buffer) - 1, format, arguments);
        va_end(arguments);
        if (size < 0)
        {
            size = 0;
        }
        if (size > (int)sizeof(buffer) - 2)
        {
            size = (int)sizeof(buffer) - 2;
        }
        buffer[size] = '\n';
        buffer[size + 1] = 0;
        DebugOutputWrite(DEBUG_CHANNEL_OUTPUT, buffer);
    }

    void DebugPrintChar(char character)
    {
        char buffer[2] = {character, 0};
        DebugOutputWrite(DEBUG_CHANNEL_OUTPUT, buffer);
    }

    void WarningPrintf(const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        DebugOutputVprintf(DEBUG_CHANNEL_WARNING, format, arguments);
        va_end(arguments);
    }

    void ErrorPrintf(const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        DebugOutputVprintf(DEBUG_CHANNEL_ERROR, format, arguments);
        va_end(arguments);
        abort();
    }

    void DebugOutputInit()
    {
    }

    void DebugOutputDeinit()
    {
    }

    void DebugOutputListenerSet(DebugOutputListener listener, void* userData)
    {
        outputListenerUserData.store(userData);
        outputListener.store(listener);
    }
}
