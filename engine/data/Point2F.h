#pragma once

// A point or size in two dimensions (floats). Text form "x|y".

namespace Ambrel
{
    struct Point2F
    {
        Point2F() : x(0.0f), y(0.0f) {}
        Point2F(float xNew, float yNew) : x(xNew), y(yNew) {}

        // Reads the text form; false (and no change) when it does not match.
        bool Parse(const char* text);
        // Writes the text form ("%.10g" per number); false when it does not fit.
        bool Print(char* buffer, int bufferSize) const;

        bool operator==(const Point2F& other) const { return x == other.x && y == other.y; }
        bool operator!=(const Point2F& other) const { return !(*this == other); }

        float x; float y;
    };
}
