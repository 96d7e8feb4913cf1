/*
 * Converts a Point3F to and from "x|y|z" text. Parse goes through ValueTextFloatsParse with a
 * count of 3 and changes nothing on failure. Print fails when snprintf's full length does not fit
 * the buffer.
 */
#include "data/Point3F.h"

#include <cstdio>

#include "data/ValueTextParse.h"

namespace Ambrel
{
    bool Point3F::Parse(const char* text)
    {
        float values[3];
        if (!ValueTextFloatsParse(text, values, 3))
        {
            return false;
        }
        x = values[0];
        y = values[1];
        z = values[2];
        return true;
    }

    bool Point3F::Print(char* buffer, int bufferSize) const
    {
        if (!buffer || bufferSize <= 0)
        {
            return false;
        }
        int written = snprintf(buffer, (size_t)bufferSize, "%.10g|%.10g|%.10g", (double)x, (double)y, (double)z);
        return written >= 0 && written < bufferSize;
    }
}
