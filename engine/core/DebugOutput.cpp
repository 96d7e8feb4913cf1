/*
 * Routes diagnostic text to the console, an optional log file and an optional listener, and adds
 * the effects of each channel. The printf-style entry points format into a 2048-byte stack buffer
 * through MessageFormat, and DebugOutputWrite then fans the text out. ChannelVprintf adds a
 * message box for the first warning of the run and for every error; ErrorPrintf then closes the
 * log and aborts. The log is reached only through the hooks, and DebugOutputInit opens it only if
 * the open hook is already set. Thread-local flags stop output made while writing or formatting
 * from re-entering the same locks.
 */
#include "core/DebugOutput.h"

#include "core/StringUtility.h"
#include "core/Unicode.h"
#include "platform/PlatformConsole.h"
#include "platform/PlatformMessageBox.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Ambrel
{
    namespace
    {
        const int DEBUG_OUTPUT_BUFFER_SIZE = 2048;
        const int DEBUG_OUTPUT_WIDE_BUFFER_SIZE = 4096;

        // Atomic so that, across threads, only one warning wins the exchange and shows its box
        // until a reset.
        std::atomic<bool> warningShown(false);

        std::mutex listenerMutex;
        DebugOutputListener outputListener = nullptr;
        void* outputListenerUserData = nullptr;

        // The log file may be written from any thread; the file itself is not
        // thread-safe, so its writes are serialised.
        std::mutex logMutex;
        DebugOutputLogHooks logHooks = {nullptr, nullptr, nullptr};
        void* logFile = nullptr;

        // How deeply the current thread is nested in formatting messages: a
        // message cut to fit reports the cut itself, and that report must
        // not report again.
        thread_local int formatDepth = 0;
        // Set while this thread holds logMutex or runs a log hook. Any output those produce skips
        // the log, since locking the non-recursive logMutex again would deadlock.
        thread_local bool logWriting = false;

        void LogWrite(const char* text)
        {
            if (logWriting)
            {
                return;
            }
            logWriting = true;
            {
                std::lock_guard<std::mutex> lock(logMutex);
                if (logFile != nullptr && logHooks.write != nullptr)
                {
                    logHooks.write(logFile, text, (int)strlen(text));
                }
            }
            logWriting = false;
        }

        // Cuts text at the last whole UTF-8 character (no report).
        void QuietCut(char* text)
        {
            size_t length = strlen(text);
            size_t position = length;
            // Steps back over trailing continuation bytes (10xxxxxx) to the last lead byte.
            while (position > 0 && (((unsigned char)text[position - 1]) & 0xC0) == 0x80)
            {
                position--;
            }
            if (position > 0 && ((unsigned char)text[position - 1]) >= 0xC0)
            {
                unsigned char lead = (unsigned char)text[position - 1];
                size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
                // If fewer bytes follow the lead than it announces, the character was cut. Text
                // ending E2 82 finds lead E2 needing 3 bytes with only 2 present, so the string is
                // ended before E2.
                if (length - (position - 1) < needed)
                {
                    text[position - 1] = 0;
                }
            }
        }

        void MessageFormat(char* buffer, const char* format, va_list arguments)
        {
            formatDepth++;
            // Levels one and two use StringVprintf; deeper nesting uses plain vsnprintf and cuts
            // quietly, so the chain of reports stops.
            if (formatDepth <= 2)
            {
                StringVprintf(buffer, DEBUG_OUTPUT_BUFFER_SIZE, format, arguments);
            }
            else
            {
                // A null format or an encoding error gives an empty message rather than an unset
                // buffer.
                if (format == nullptr || vsnprintf(buffer, DEBUG_OUTPUT_BUFFER_SIZE, format, arguments) < 0)
                {
                    buffer[0] = 0;
                }
                QuietCut(buffer);
            }
            formatDepth--;
        }

        void MessageBoxShow(const char* caption, const char* text, PlatformMessageBoxIcon icon)
        {
            // Text that cannot be converted for the wide-character interfaces
            // is not shown in a box; the console and the log have it anyway.
            char16_t wide[DEBUG_OUTPUT_WIDE_BUFFER_SIZE / 2];
            formatDepth++;
            // The UTF-16 copy is only a check; the box gets the original UTF-8. Conversion counts
            // as a formatting level, so below the second level neither conversion nor box happens.
            bool converted = formatDepth <= 2 && UTF8ToUTF16(wide, text, DEBUG_OUTPUT_WIDE_BUFFER_SIZE);
            formatDepth--;
            if (converted)
            {
                PlatformMessageBoxShow(caption, text, icon);
            }
        }

        void ChannelVprintf(int channel, const char* format, va_list arguments)
        {
            char buffer[DEBUG_OUTPUT_BUFFER_SIZE];
            MessageFormat(buffer, format, arguments);
            DebugOutputWrite(channel, buffer);
            if (channel == DEBUG_CHANNEL_WARNING)
            {
                // exchange returns the previous value, so only the first warning since start or
                // reset opens a box; later ones still reach the console, the log and the listener.
                if (!warningShown.exchange(true))
                {
                    MessageBoxShow("Warning", buffer, PLATFORM_MESSAGE_BOX_ICON_WARNING);
                }
            }
            else if (channel == DEBUG_CHANNEL_ERROR)
            {
                MessageBoxShow("Error", buffer, PLATFORM_MESSAGE_BOX_ICON_ERROR);
            }
        }
    }

    void DebugOutputWrite(int channel, const char* text)
    {
        if (text == nullptr)
        {
            return;
        }
        PlatformConsoleColour colour = channel == DEBUG_CHANNEL_ERROR ? PLATFORM_CONSOLE_COLOUR_ERROR :
            channel == DEBUG_CHANNEL_WARNING                          ? PLATFORM_CONSOLE_COLOUR_WARNING :
                                                                        PLATFORM_CONSOLE_COLOUR_NORMAL;
        PlatformConsoleWrite(colour, text);
        LogWrite(text);

        DebugOutputListener listener;
        void* userData;
        // The listener is copied under listenerMutex and called after that lock is released, so a
        // listener may install another listener or write output without deadlocking.
        DebugOutputListenerGet(&listener, &userData);
        if (listener != nullptr)
        {
            listener(channel, text, userData);
        }
    }

    void DebugPrintf(const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        ChannelVprintf(DEBUG_CHANNEL_OUTPUT, format, arguments);
        va_end(arguments);
    }

    void DebugPrintLine(const char* format, ...)
    {
        char buffer[DEBUG_OUTPUT_BUFFER_SIZE];
        va_list arguments;
        va_start(arguments, format);
        MessageFormat(buffer, format, arguments);
        va_end(arguments);
        size_t length = strlen(buffer);
        // Fitting the newline and the terminator needs a length of at most 2046; a full 2047-byte
        // message is written as is, followed by a separate newline.
        if (length + 1 < sizeof(buffer))
        {
            buffer[length] = '\n';
            buffer[length + 1] = 0;
            DebugOutputWrite(DEBUG_CHANNEL_OUTPUT, buffer);
        }
        else
        {
            DebugOutputWrite(DEBUG_CHANNEL_OUTPUT, buffer);
            DebugOutputWrite(DEBUG_CHANNEL_OUTPUT, "\n");
        }
    }

    void DebugPrintChar(char character)
    {
        // A character of 0 gives an empty text.
        char buffer[2] = {character, 0};
        DebugOutputWrite(DEBUG_CHANNEL_OUTPUT, buffer);
    }

    void WarningPrintf(const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        ChannelVprintf(DEBUG_CHANNEL_WARNING, format, arguments);
        va_end(arguments);
    }

    void ErrorPrintf(const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        ChannelVprintf(DEBUG_CHANNEL_ERROR, format, arguments);
        va_end(arguments);
        // A thread inside a log write or hook may already hold logMutex, where DebugOutputDeinit
        // would deadlock, so the log is then left open.
        if (!logWriting)
        {
            DebugOutputDeinit();
        }
        // abort ends the process without destructors or atexit handlers, which is why the log is
        // closed first.
        abort();
    }

    void DebugOutputInit()
    {
        {
            std::lock_guard<std::mutex> lock(logMutex);
            // Opens only once; a second Init while the log is open leaves it alone.
            if (logFile == nullptr && logHooks.open != nullptr)
            {
                // A failed open reports a Warning; it reaches the console
                // but not the log, whose lock is held here.
                logWriting = true;
                // Without this flag, the Warning from a failed open would reach LogWrite and block
                // on logMutex, which this thread holds.
                logFile = logHooks.open("Log.txt");
                logWriting = false;
            }
        }
        // The console is the standard error stream that is already there.
        PlatformConsoleTitleSet("Debug Output");
    }

    void DebugOutputDeinit()
    {
        std::lock_guard<std::mutex> lock(logMutex);
        if (logFile != nullptr)
        {
            void* file = logFile;
            logFile = nullptr;
            if (logHooks.close != nullptr)
            {
                // The flag is saved and restored rather than cleared, so a caller that was already
                // inside a log write keeps skipping the log.
                bool wasWriting = logWriting;
                logWriting = true;
                logHooks.close(file);
                logWriting = wasWriting;
            }
        }
    }

    void DebugOutputListenerSet(DebugOutputListener listener, void* userData)
    {
        std::lock_guard<std::mutex> lock(listenerMutex);
        outputListener = listener;
        outputListenerUserData = userData;
    }

    void DebugOutputListenerGet(DebugOutputListener* listener, void** userData)
    {
        std::lock_guard<std::mutex> lock(listenerMutex);
        if (listener != nullptr)
        {
            *listener = outputListener;
        }
        if (userData != nullptr)
        {
            *userData = outputListenerUserData;
        }
    }

    void DebugOutputLogHooksSet(const DebugOutputLogHooks* hooks)
    {
        std::lock_guard<std::mutex> lock(logMutex);
        if (hooks != nullptr)
        {
            // Copied by value, so the caller's struct need not outlive the call; null removes all
            // hooks.
            logHooks = *hooks;
        }
        else
        {
            logHooks = DebugOutputLogHooks{nullptr, nullptr, nullptr};
        }
    }

    bool DebugOutputWarningShownCheck()
    {
        return warningShown.load();
    }

    void DebugOutputWarningShownReset()
    {
        // Re-arms the single warning box.
        warningShown.store(false);
    }
}
