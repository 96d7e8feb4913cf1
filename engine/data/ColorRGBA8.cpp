/*
 * Reads and writes a ColorRGBA8 as four "|"-separated decimals, parsing through
 * ValueTextDecimalsParse and printing through snprintf.
 */
#include "data/ColorRGBA8.h"

#include <cstdio>

#include "data/ValueTextParse.h"

namespace Ambrel
{
    bool ColorRGBA8::Parse(const char* text)
    {
        int values[4];
        // The 0..255 bounds go to the parser, so each value already fits an unsigned char before
        // the casts below.
        if (!ValueTextDecimalsParse(text, values, 4, 0, 255))
        {
            return false;
        }
        red = (unsigned char)values[0];
        green = (unsigned char)values[1];
        blue = (unsigned char)values[2];
        alpha = (unsigned char)values[3];
        return true;
    }

    bool ColorRGBA8::Print(char* buffer, int bufferSize) const
    {
        if (!buffer || bufferSize <= 0)
        {
            return false;
        }
        int written = snprintf(buffer, (size_t)bufferSize, "%hhu|%hhu|%hhu|%hhu", red, green, blue, alpha);
        // A count at or above bufferSize means snprintf cut the text.
        return written >= 0 && written < bufferSize;
    }
}
