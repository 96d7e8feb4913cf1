#pragma once

// An axis-aligned box (floats). Text form "x|y|z|width|height|depth".

namespace Ambrel
{
    struct Box3F
    {
        Box3F() : x(0.0f), y(0.0f), z(0.0f), width(0.0f), height(0.0f), depth(0.0f) {}
        Box3F(float xNew, float yNew, float zNew, float widthNew, float heightNew, float depthNew) : x(xNew), y(yNew), z(zNew), width(widthNew), height(heightNew), depth(depthNew) {}

        // Reads the text form; false (and no change) when it does not match.
        bool Parse(const char* text);
        // Writes the text form ("%.10g" per number); false when it does not fit.
        bool Print(char* buffer, int bufferSize) const;

        bool operator==(const Box3F& other) const { return x == other.x && y == other.y && z == other.z && width == other.width && height == other.height && depth == other.depth; }
        bool operator!=(const Box3F& other) const { return !(*this == other); }

        float x; float y; float z; float width; float height; float depth;
    };
}
