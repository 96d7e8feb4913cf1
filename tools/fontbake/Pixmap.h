#pragma once

// An RGBA picture with straight (not premultiplied) alpha: a glyph while it
// is being styled, or a whole glyph sheet before it is written.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FontBake
{
    struct Rgba
    {
        uint8_t r, g, b, a;
        constexpr Rgba() : r(0), g(0), b(0), a(0) {}
        constexpr Rgba(int red, int green, int blue, int alpha)
            : r((uint8_t)red), g((uint8_t)green), b((uint8_t)blue), a((uint8_t)alpha) {}
        bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
        bool operator!=(const Rgba& o) const { return !(*this == o); }
    };

    // Source over destination, straight alpha, rounded.
    Rgba Over(const Rgba& source, const Rgba& destination);

    // A rectangle of whole pixels.
    struct PixelRect
    {
        int x = 0, y = 0, width = 0, height = 0;
        bool EmptyCheck() const { return width <= 0 || height <= 0; }
    };

    class Pixmap
    {
    public:
        Pixmap() : width(0), height(0) {}
        Pixmap(int w, int h) : width(w), height(h), pixels((size_t)w * (size_t)h) {}

        int Width() const { return width; }
        int Height() const { return height; }
        bool InsideCheck(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

        // Transparent outside.
        Rgba Get(int x, int y) const { return InsideCheck(x, y) ? pixels[(size_t)y * width + x] : Rgba(); }
        // Ignored outside.
        void Set(int x, int y, const Rgba& c)
        {
            if (InsideCheck(x, y))
                pixels[(size_t)y * width + x] = c;
        }

        // The smallest rectangle holding every pixel with non-zero alpha;
        // empty when there is none.
        PixelRect OpaqueBoundsGet() const;
        Pixmap Cropped(const PixelRect& rect) const;
        // Nearest neighbour, factor >= 1.
        Pixmap Scaled(int factor) const;
        // Replaces the pixels under the source placed at (x, y); the parts
        // outside this pixmap are dropped.
        void Paste(const Pixmap& source, int x, int y);

        const std::vector<Rgba>& Pixels() const { return pixels; }

    private:
        int width, height;
        std::vector<Rgba> pixels;
    };
}
