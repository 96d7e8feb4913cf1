#pragma once

// Internal consistency checks. A failed check reports the expression text, the
// source file and the line, then the code after it takes its safe path. The
// handler decides what else happens: by default debug builds stop the process,
// other builds report and go on. Tests install their own handler to observe
// failed checks.

namespace Ambrel
{
    typedef void (*AssertionHandler)(const char* expression, const char* file, int line);

    // Called by AMBREL_ASSERT on failure.
    void AssertionFail(const char* expression, const char* file, int line);

    // Installs a handler (null restores the default). Returns the previous one.
    AssertionHandler AssertionHandlerSet(AssertionHandler handler);

    // The number of failed checks since the process started (all threads).
    int AssertionFailCountGet();
}

#define AMBREL_ASSERT(expression) \
    ((expression) ? (void)0 : ::Ambrel::AssertionFail(#expression, __FILE__, __LINE__))
