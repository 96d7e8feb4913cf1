#pragma once

// A point or size in two dimensions (ints). Text form "x|y"; reading accepts
// C prefixes (0x hexadecimal, a leading 0 octal).

namespace Ambrel
{
    struct Point2I
    {
        Point2I() : x(0), y(0) {}
        Point2I(int xNew, int yNew) : x(xNew), y(yNew) {}

        // Reads the text form; false (and no change) when it does not match.
        bool Parse(const char* text);
        // Writes "%i|%i"; false when it does not fit.
        bool Print(char* buffer, int bufferSize) const;

        bool operator==(const Point2I& other) const { return x == other.x && y == other.y; }
        bool operator!=(const Point2I& other) const { return !(*this == other); }

        int x;
        int y;
    };
}
