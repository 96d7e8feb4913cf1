/*
 * Reads count numbers separated by single bars into a local array of at most eight, and copies
 * them out only after every number has matched, so a failure leaves the caller's values as they
 * were. The float and int readers share SeparatorSkip. Both int entry points share IntsParse and
 * differ only in base and range.
 */
#include "data/ValueTextParse.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Ambrel
{
    static bool SpaceCheck(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }

    // Moves past a separator between numbers; the next number must start
    // right after it.
    static bool SeparatorSkip(const char** cursor)
    {
        // strtof and strtol skip leading white space themselves, so refusing a space after the bar
        // is what makes "1| 2" fail; a bar at the very end fails too.
        if (**cursor != '|' || SpaceCheck((*cursor)[1]) || (*cursor)[1] == 0)
        {
            return false;
        }
        ++*cursor;
        return true;
    }

    bool ValueTextFloatsParse(const char* text, float* values, int count)
    {
        if (!text || !values || count <= 0 || count > 8)
        {
            return false;
        }
        float read[8];
        const char* cursor = text;
        for (int i = 0; i < count; ++i)
        {
            if (i > 0 && !SeparatorSkip(&cursor))
            {
                return false;
            }
            char* end = nullptr;
            read[i] = strtof(cursor, &end);
            if (end == cursor)
            {
                return false;
            }
            cursor = end;
        }
        for (int i = 0; i < count; ++i)
        {
            values[i] = read[i];
        }
        return true;
    }

    static bool IntsParse(const char* text, int* values, int count, int base, long minimum, long maximum)
    {
        if (!text || !values || count <= 0 || count > 8)
        {
            return false;
        }
        int read[8];
        const char* cursor = text;
        for (int i = 0; i < count; ++i)
        {
            if (i > 0 && !SeparatorSkip(&cursor))
            {
                return false;
            }
            char* end = nullptr;
            // strtol sets ERANGE on overflow but never clears errno, so it is reset before each
            // number.
            errno = 0;
            long value = strtol(cursor, &end, base);
            // long can be wider than int, so the range is checked as well: with a 64-bit long,
            // "3000000000" fits in long but exceeds INT_MAX.
            if (end == cursor || errno == ERANGE || value < minimum || value > maximum)
            {
                return false;
            }
            read[i] = (int)value;
            cursor = end;
        }
        for (int i = 0; i < count; ++i)
        {
            values[i] = read[i];
        }
        return true;
    }

    bool ValueTextIntsParse(const char* text, int* values, int count)
    {
        // Base 0: "0x1F" reads as 31 and "010" as 8.
        return IntsParse(text, values, count, 0, INT_MIN, INT_MAX);
    }

    bool ValueTextDecimalsParse(const char* text, int* values, int count, int minimum, int maximum)
    {
        // Base 10: "010" reads as 10.
        return IntsParse(text, values, count, 10, minimum, maximum);
    }
}
