/*
 * Reads and writes a Box3F as six numbers separated by "|", parsing through ValueTextFloatsParse
 * and printing through snprintf.
 */
#include "data/Box3F.h"

#include <cstdio>

#include "data/ValueTextParse.h"

namespace Ambrel
{
    bool Box3F::Parse(const char* text)
    {
        // The numbers land in a scratch array, so the fields change only when all six parse.
        float values[6];
        if (!ValueTextFloatsParse(text, values, 6))
        {
            return false;
        }
        x = values[0];
        y = values[1];
        z = values[2];
        width = values[3];
        height = values[4];
        depth = values[5];
        return true;
    }

    bool Box3F::Print(char* buffer, int bufferSize) const
    {
        if (!buffer || bufferSize <= 0)
        {
            return false;
        }
        int written = snprintf(buffer, (size_t)bufferSize, "%.10g|%.10g|%.10g|%.10g|%.10g|%.10g", (double)x, (double)y, (double)z, (double)width, (double)height, (double)depth);
        // snprintf returns the length it wanted, so a count at or above bufferSize means the text
        // was cut.
        return written >= 0 && written < bufferSize;
    }
}
