#include "data/Box2F.h"

#include <cstdio>

#include "data/ValueTextParse.h"

namespace Ambrel
{
    bool Box2F::Parse(const char* text)
    {
        float values[4];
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
        return written >= 0 && written < bufferSize;
    }
}
