#pragma once

#include <cstdarg>

// UTF-8 safe string helpers: the bounded primitives followed by a cut at a
// character boundary, plus duplication and concatenation on a chosen heap.

namespace Ambrel
{
    bool StringPrintf(char* buffer, int bufferSize, const char* format, ...) __attribute__((format(printf, 3, 4)));
    bool StringVprintf(char* buffer, int bufferSize, const char* format, va_list arguments);
    bool StringCopy(char* destination, const char* source, int destinationSize);
    bool StringAppend(char* destination, const char* source, int destinationSize);

    // Copies live on heapId and are freed with StringFree / WideStringFree.
    char* StringDuplicate(const char* string, int heapId);
    char* StringDuplicateN(const char* string, int length, int heapId);
    void StringFree(char** string);
    void WideStringFree(char16_t** string);

    // The non-null strings among the count arguments, joined.
    char* StringConcatenate(int heapId, int count, ...);

    // Byte order, the ordering of string-keyed maps.
    bool StringLess(const char* a, const char* b);
}
