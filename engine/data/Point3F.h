#pragma once

// A point in three dimensions (floats). Text form "x|y|z".

namespace Ambrel
{
    struct Point3F
    {
        Point3F() : x(0.0f), y(0.0f), z(0.0f) {}
        Point3F(float xNew, float yNew, float zNew) : x(xNew), y(yNew), z(zNew) {}

        // Reads the text form; false (and no change) when it does not match.
        bool Parse(const char* text);
        // Writes the text form ("%.10g" per number); false when it does not fit.
        bool Print(char* buffer, int bufferSize) const;

        bool operator==(const Point3F& other) const { return x == other.x && y == other.y && z == other.z; }
        bool operator!=(const Point3F& other) const { return !(*this == other); }

        float x; float y; float z;
    };
}
