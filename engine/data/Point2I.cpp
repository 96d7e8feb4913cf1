/*
 * Converts a Point2I to and from "x|y" text. Parse goes through ValueTextIntsParse with a count of
 * 2 and writes only on success. Print reports a too-small buffer through snprintf's returned
 * length.
 */
#include "data/Point2I.h"

#include <cstdio>

#include "data/ValueTextParse.h"

namespace Ambrel
{
    bool Point2I::Parse(const char* text)
    {
        int values[2];
        if (!ValueTextIntsParse(text, values, 2))
        {
            return false;
        }
        x = values[0];
        y = values[1];
        return true;
    }

    bool Point2I::Print(char* buffer, int bufferSize) const
    {
        if (!buffer || bufferSize <= 0)
        {
            return false;
        }
        int written = snprintf(buffer, (size_t)bufferSize, "%i|%i", x, y);
        return written >= 0 && written < bufferSize;
    }
}
