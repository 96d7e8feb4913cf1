#pragma once

// A rectangle of pixels: x, y of the top-left corner, width and height.

namespace Ambrel
{
    struct BitmapRect
    {
        BitmapRect() : x(0), y(0), width(0), height(0) {}
        BitmapRect(int xNew, int yNew, int widthNew, int heightNew) : x(xNew), y(yNew), width(widthNew), height(heightNew) {}

        bool operator==(const BitmapRect& other) const
        {
            return (x == other.x) && (y == other.y) && (width == other.width) && (height == other.height);
        }
        bool operator!=(const BitmapRect& other) const { return !(*this == other); }

        int x;
        int y;
        int width;
        int height;
    };
}
