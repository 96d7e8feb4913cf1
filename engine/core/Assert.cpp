/*
 * Counts failed checks and passes each one to the installed handler. When no handler is set, a
 * default writes the expression, file and line to the console. The count and the handler pointer
 * are atomics, so any thread may fail a check or swap the handler.
 */
#include "core/Assert.h"

#include "platform/PlatformConsole.h"

#include <cstdio>

#include <atomic>
#include <cstdlib>

namespace Ambrel
{
    namespace
    {
        std::atomic<int> assertionFailCount(0);
        std::atomic<AssertionHandler> assertionHandler(nullptr);

        void AssertionHandleDefault(const char* expression, const char* file, int line)
        {
            char text[1024];
            // snprintf truncates an overlong message to fit the buffer and keeps it terminated.
            snprintf(text, sizeof(text), "Assertion failed: %s, file %s, line %d\n", expression, file, line);
            PlatformConsoleWrite(PLATFORM_CONSOLE_COLOUR_ERROR, text);
#ifdef AMBREL_DEBUG
            // Only debug builds abort; in other builds the caller continues.
            abort();
#endif
        }
    }

    void AssertionFail(const char* expression, const char* file, int line)
    {
        assertionFailCount.fetch_add(1);
        // The handler is loaded once, so a concurrent swap affects only later failures.
        AssertionHandler handler = assertionHandler.load();
        if (handler != nullptr)
        {
            handler(expression, file, line);
        }
        else
        {
            AssertionHandleDefault(expression, file, line);
        }
    }

    AssertionHandler AssertionHandlerSet(AssertionHandler handler)
    {
        return assertionHandler.exchange(handler);
    }

    int AssertionFailCountGet()
    {
        return assertionFailCount.load();
    }
}
