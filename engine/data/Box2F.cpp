/*
 * Parses, prints and unites axis-aligned boxes stored as x, y, width and height.
 */
#include "data/Box2F.h"

#include <cmath>
#include <cstdio>

#include "data/ValueTextParse.h"

namespace Ambrel
{
    bool Box2F::Parse(const char* text)
    {
        float values[4];
        // The fields change only when all four values parse.
        if (!ValueTextFloatsParse(text, values, 4))
        {
            return false;
        }
        x = values[0];
        y = values[1];
        width = values[2];
        height = values[3];
        return true;
    }

    bool Box2F::Print(char* buffer, int bufferSize) const
    {
        if (!buffer || bufferSize <= 0)
        {
            return false;
        }
        int written = snprintf(buffer, (size_t)bufferSize, "%.10g|%.10g|%.10g|%.10g", (double)x, (double)y, (double)width, (double)height);
        // The output is '|'-separated; snprintf returns the length it needed, so a value at or
        // above bufferSize means the text was cut.
        return written >= 0 && written < bufferSize;
    }

    Box2F Box2F::UnionGet(const Box2F& other) const
    {
        // A box for which EmptyCheck holds is ignored, and the other is returned as it is.
        if (EmptyCheck())
        {
            return other;
        }
        if (other.EmptyCheck())
        {
            return *this;
        }
        // Example: (0, 0, 2, 2) and (1, 1, 3, 1) give corners 0, 0 and 4, 2, so the result is (0,
        // 0, 4, 2).
        float x0 = std::fmin(x, other.x);
        float y0 = std::fmin(y, other.y);
        float x1 = std::fmax(x + width, other.x + other.width);
        float y1 = std::fmax(y + height, other.y + other.height);
        return Box2F(x0, y0, x1 - x0, y1 - y0);
    }
}
