/*
 * Wraps the bounded copy, append and format primitives so that each result is afterwards cut back
 * by UTF8Truncate, and reports success only when both steps report it. The duplication and
 * concatenation helpers allocate on a caller-chosen heap through MemoryAllocateLogged, and
 * StringFree or WideStringFree release those copies. The ordering helper is a plain strcmp.
 */
#include "core/StringUtility.h"

#include "core/Assert.h"
#include "core/Memory.h"
#include "core/QuorlString.h"
#include "core/Unicode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Ambrel
{
    bool StringVprintf(char* buffer, int bufferSize, const char* format, va_list arguments)
    {
        bool formatted = QuorlVsnprintf(buffer, bufferSize, format, arguments);
        // The primitive runs before this check, so a null or empty buffer still goes through it;
        // the check only keeps UTF8Truncate away from it and makes the result false.
        if (buffer == nullptr || bufferSize <= 0)
        {
            return false;
        }
        // The result is true only when formatting and UTF8Truncate both return true.
        bool whole = UTF8Truncate(buffer, bufferSize);
        return formatted && whole;
    }

    bool StringPrintf(char* buffer, int bufferSize, const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        bool result = StringVprintf(buffer, bufferSize, format, arguments);
        va_end(arguments);
        return result;
    }

    bool StringCopy(char* destination, const char* source, int destinationSize)
    {
        bool copied = QuorlStrncpy(destination, source, destinationSize);
        if (destination == nullptr || destinationSize <= 0)
        {
            return false;
        }
        bool whole = UTF8Truncate(destination, destinationSize);
        return copied && whole;
    }

    bool StringAppend(char* destination, const char* source, int destinationSize)
    {
        bool appended = QuorlStrncat(destination, source, destinationSize);
        if (destination == nullptr || destinationSize <= 0)
        {
            return false;
        }
        bool whole = UTF8Truncate(destination, destinationSize);
        return appended && whole;
    }

    // The allocation covers the terminator; a failed allocation returns nullptr with nothing
    // copied.
    char* StringDuplicate(const char* string, int heapId)
    {
        if (string == nullptr)
        {
            return nullptr;
        }
        size_t size = strlen(string) + 1;
        char* result = (char*)MemoryAllocateLogged(size, heapId, 4, __FILE__, __LINE__);
        if (result != nullptr)
        {
            memcpy(result, string, size);
        }
        return result;
    }

    // Always allocates length + 1 bytes, copies up to the first terminator and zero-fills the
    // rest: "abc" with length 5 copies 3 bytes into 6 and clears the last 3.
    char* StringDuplicateN(const char* string, int length, int heapId)
    {
        if (string == nullptr || length < 0)
        {
            return nullptr;
        }
        // Never read past the string's own terminator.
        const void* terminator = memchr(string, 0, (size_t)length);
        size_t copied = terminator != nullptr ? (size_t)((const char*)terminator - string) : (size_t)length;
        char* result = (char*)MemoryAllocateLogged((size_t)length + 1, heapId, 4, __FILE__, __LINE__);
        if (result != nullptr)
        {
            memcpy(result, string, copied);
            memset(result + copied, 0, (size_t)length + 1 - copied);
        }
        return result;
    }

    // Takes the caller's pointer by address and nulls it, so a second call on the same variable
    // does nothing.
    void StringFree(char** string)
    {
        if (string != nullptr && *string != nullptr)
        {
            MemoryFree(*string);
            *string = nullptr;
        }
    }

    void WideStringFree(char16_t** string)
    {
        if (string != nullptr && *string != nullptr)
        {
            MemoryFree(*string);
            *string = nullptr;
        }
    }

    // Walks the arguments twice, once to size the result and once to copy into it; null parts add
    // nothing, and count <= 0 returns nullptr.
    char* StringConcatenate(int heapId, int count, ...)
    {
        if (count <= 0)
        {
            return nullptr;
        }
        va_list arguments;
        va_start(arguments, count);
        // Starts at 1 for the terminator: "ab", nullptr, "c" gives 1 + 2 + 1 = 4 bytes.
        size_t total = 1;
        bool overflow = false;
        for (int index = 0; index < count; index++)
        {
            const char* part = va_arg(arguments, const char*);
            if (part != nullptr)
            {
                size_t length = strlen(part);
                // Keeps the total at or below INT32_MAX; a part that would pass it makes the whole
                // call return nullptr.
                if (length > (size_t)INT32_MAX - total)
                {
                    overflow = true;
                }
                else
                {
                    total += length;
                }
            }
        }
        va_end(arguments);
        if (overflow)
        {
            return nullptr;
        }
        char* result = (char*)MemoryAllocateLogged(total, heapId, 4, __FILE__, __LINE__);
        if (result == nullptr)
        {
            return nullptr;
        }
        char* out = result;
        // The first pass used up the argument list, so it is started again for the copy.
        va_start(arguments, count);
        for (int index = 0; index < count; index++)
        {
            const char* part = va_arg(arguments, const char*);
            if (part != nullptr)
            {
                size_t length = strlen(part);
                memcpy(out, part, length);
                out += length;
            }
        }
        va_end(arguments);
        *out = 0;
        return result;
    }

    bool StringLess(const char* a, const char* b)
    {
        return strcmp(a, b) < 0;
    }
}
