/*
 * Implements the bounded string helpers on top of vsnprintf: formatting into a caller's buffer,
 * copying, appending, and formatting into a newly allocated string of exact size. Each one checks
 * its buffer and size first and writes at most the given size. On truncation or failure it leaves
 * a terminated, possibly shortened result, warns, and returns false or null.
 */
#include "core/QuorlString.h"

#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/Unicode.h"

#include <cstdio>
#include <cstring>

namespace Ambrel
{
    bool QuorlVsnprintf(char* buffer, int bufferSize, const char* format, va_list arguments)
    {
        AMBREL_ASSERT(buffer);
        AMBREL_ASSERT(bufferSize);
        AMBREL_ASSERT(format);
        if (buffer == nullptr || bufferSize <= 0)
        {
            return false;
        }
        int size = -1;
        if (format != nullptr)
        {
            size = vsnprintf(buffer, (size_t)bufferSize, format, arguments);
        }
        else
        {
            buffer[0] = 0;
        }
        // vsnprintf returns the full length it wanted, so a result of bufferSize or more means
        // truncation. For example, 10 characters into a 10-byte buffer keeps 9 and returns false.
        // A negative result empties the buffer.
        if (size < 0 || size >= bufferSize)
        {
            if (size < 0)
            {
                buffer[0] = 0;
            }
            WarningPrintf("QuorlVsnprintf -- truncation or error occurred\n   bufferSize: %d\n   format: %s\n", bufferSize,
                format != nullptr ? format : "(null)");
            return false;
        }
        return true;
    }

    bool QuorlStrncpy(char* destination, const char* source, int destinationSize)
    {
        AMBREL_ASSERT(destination);
        AMBREL_ASSERT(source);
        AMBREL_ASSERT(destinationSize);
        if (destination == nullptr || destinationSize <= 0)
        {
            return false;
        }
        if (source != nullptr)
        {
            // Copies byte by byte, including the terminator, and stops once it is copied.
            for (int index = 0; index < destinationSize; index++)
            {
                destination[index] = source[index];
                if (source[index] == 0)
                {
                    return true;
                }
            }
        }
        // A null source empties the destination. Otherwise a copy too long for the buffer is cut
        // to destinationSize - 1 bytes, e.g. "abcdef" into 4 bytes leaves "abc".
        destination[source != nullptr ? destinationSize - 1 : 0] = 0;
        WarningPrintf("QuorlStrncpy -- truncation or error occurred\n   destinationSize: %d\n", destinationSize);
        return false;
    }

    bool QuorlStrncat(char* destination, const char* source, int destinationSize)
    {
        AMBREL_ASSERT(destination);
        AMBREL_ASSERT(source);
        AMBREL_ASSERT(destinationSize);
        if (destination == nullptr || destinationSize <= 0)
        {
            return false;
        }
        // Searches for the existing end only within the buffer. If no terminator is in range, the
        // last byte is forced to 0 and nothing is appended.
        const void* terminator = memchr(destination, 0, (size_t)destinationSize);
        if (terminator == nullptr)
        {
            destination[destinationSize - 1] = 0;
            WarningPrintf("QuorlStrncat -- destination was not null-terminated.  truncating\n   destinationSize: %d\n", destinationSize);
            return false;
        }
        int length = (int)((const char*)terminator - destination);
        if (source == nullptr)
        {
            WarningPrintf("QuorlStrncat -- truncation or error occurred\n   destinationSize: %d\n", destinationSize);
            return false;
        }
        // Appends from the old terminator onward. For example, "ab" plus "cde" in a 5-byte buffer
        // writes c, d, e, then the last byte becomes 0, leaving "abcd" and returning false.
        for (int index = length; index < destinationSize; index++)
        {
            destination[index] = source[index - length];
            if (destination[index] == 0)
            {
                return true;
            }
        }
        destination[destinationSize - 1] = 0;
        WarningPrintf("QuorlStrncat -- truncation or error occurred\n   destinationSize: %d\n", destinationSize);
        return false;
    }

    char* QuorlVasprintfV(int heapId, const char* format, va_list arguments)
    {
        AMBREL_ASSERT(format);
        if (format == nullptr)
        {
            WarningPrintf("QuorlVasprintf -- error occurred\n   bufferSize: %d\n   format: %s\n", 0, "(null)");
            return nullptr;
        }
        va_list sizing;
        // The first pass measures the text on a copy of the argument list. The list is copied
        // again for the real pass because a va_list cannot be reused after vsnprintf consumes it.
        va_copy(sizing, arguments);
        int size = vsnprintf(nullptr, 0, format, sizing);
        va_end(sizing);
        // Rejects sizes whose +1 would overflow int.
        if (size < 0 || size >= 0x7FFFFFFF)
        {
            WarningPrintf("QuorlVasprintf -- error occurred\n   bufferSize: %d\n   format: %s\n", size, format);
            return nullptr;
        }
        int bufferSize = size + 1;
        // Allocates exactly the length plus the terminator, e.g. "%d" with 1234 gives 4 + 1 = 5
        // bytes.
        char* result = (char*)MemoryAllocateLogged((size_t)bufferSize, heapId, 4, __FILE__, __LINE__);
        if (result == nullptr)
        {
            WarningPrintf("QuorlVasprintf -- error occurred\n   bufferSize: %d\n   format: %s\n", bufferSize, format);
            return nullptr;
        }
        va_list formatting;
        va_copy(formatting, arguments);
        int written = vsnprintf(result, (size_t)bufferSize, format, formatting);
        va_end(formatting);
        // If the second pass gives a different length, or UTF8Truncate reports failure, the buffer
        // is freed and null is returned.
        if (written != size || !UTF8Truncate(result, bufferSize))
        {
            WarningPrintf("QuorlVasprintf -- error occurred\n   bufferSize: %d\n   format: %s\n", bufferSize, format);
            MemoryFree(result);
            return nullptr;
        }
        return result;
    }

    // Variadic front end; the caller owns the returned string.
    char* QuorlVasprintf(int heapId, const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        char* result = QuorlVasprintfV(heapId, format, arguments);
        va_end(arguments);
        return result;
    }
}
