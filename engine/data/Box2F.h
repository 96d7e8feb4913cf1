#pragma once

// An axis-aligned rectangle (floats). A point is inside when x <= px < x + width
// and y <= py < y + height. Text form "x|y|width|height".

namespace Ambrel
{
    struct Box2F
    {
        Box2F() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
        Box2F(float xNew, float yNew, float widthNew, float heightNew) : x(xNew), y(yNew), width(widthNew), height(heightNew) {}

        // Reads the text form; false (and no change) when it does not match.
        bool Parse(const char* text);
        // Writes the text form ("%.10g" per number); false when it does not fit.
        bool Print(char* buffer, int bufferSize) const;

        // x <= px < x + width and y <= py < y + height.
        bool ContainsCheck(float px, float py) const
        {
            return px >= x && px < x + width && py >= y && py < y + height;
        }

        // No area: a width or a height that is not positive.
        bool EmptyCheck() const { return width <= 0.0f || height <= 0.0f; }

        // The smallest box holding both; an empty box adds nothing.
        Box2F UnionGet(const Box2F& other) const;

        bool operator==(const Box2F& other) const { return x == other.x && y == other.y && width == other.width && height == other.height; }
        bool operator!=(const Box2F& other) const { return !(*this == other); }

        float x; float y; float width; float height;
    };
}
