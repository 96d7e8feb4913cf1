/*
 * Converts a Point2F to and from "x|y" text. Parse goes through ValueTextFloatsParse with a count
 * of 2 and assigns x and y only on success. Print uses snprintf and reports truncation as false.
 */
#include "data/Point2F.h"

#include <cstdio>

#include "data/ValueTextParse.h"

namespace Ambrel
{
    bool Point2F::Parse(const char* text)
    {
        float values[2];
        if (!ValueTextFloatsParse(text, values, 2))
        {
            return false;
        }
        x = values[0];
        y = values[1];
        return true;
    }

    bool Point2F::Print(char* buffer, int bufferSize) const
    {
        if (!buffer || bufferSize <= 0)
        {
            return false;
        }
        int written = snprintf(buffer, (size_t)bufferSize, "%.10g|%.10g", (double)x, (double)y);
        return written >= 0 && written < bufferSize;
    }
}
