#pragma once

#include <cstdarg>
#include <cstddef>

// Bounded byte-string primitives. None of them writes past the size it is
// given; every output is left null-terminated when its size is at least 1.
// On truncation or error they warn (naming the function) and return false.
// They know nothing of UTF-8: the String* wrappers cut at character
// boundaries.

namespace Ambrel
{
    bool QuorlVsnprintf(char* buffer, int bufferSize, const char* format, va_list arguments);
    bool QuorlStrncpy(char* destination, const char* source, int destinationSize);
    bool QuorlStrncat(char* destination, const char* source, int destinationSize);

    // A new string on heapId holding the formatted text (free it with
    // StringFree), or null after a warning.
    char* QuorlVasprintf(int heapId, const char* format, ...) __attribute__((format(printf, 2, 3)));
    char* QuorlVasprintfV(int heapId, const char* format, va_list arguments);
}
