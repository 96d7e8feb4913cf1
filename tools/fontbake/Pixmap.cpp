/*
 * Implements the Pixmap operations on a row-major pixel vector, indexed y * width + x, and
 * straight-alpha compositing.
 */
#include "Pixmap.h"

namespace FontBake
{
    Rgba Over(const Rgba& source, const Rgba& destination)
    {
        // These cases return one input whole, which also keeps the division below from meeting a
        // zero total alpha.
        if (source.a == 255 || destination.a == 0)
            return source;
        if (source.a == 0)
            return destination;
        // In units of 1/255^2: a = sa + da (1 - sa).
        int sa = source.a, da = destination.a * (255 - source.a);
        // Both terms are in 1/255^2 units. Half-opaque white (alpha 128) over opaque black gives a
        // = 32640 + 32385 = 65025, an alpha of 255, and each colour channel (8323200 + 32512) /
        // 65025 = 128.
        int a = sa * 255 + da;
        auto channel = [&](int s, int d) { return (s * sa * 255 + d * da + a / 2) / a; };
        return Rgba(channel(source.r, destination.r), channel(source.g, destination.g), channel(source.b, destination.b), (a + 127) / 255);
    }

    PixelRect Pixmap::OpaqueBoundsGet() const
    {
        int x0 = width, y0 = height, x1 = -1, y1 = -1;
        for (int y = 0; y < height; y++)
        {
            for (int x = 0; x < width; x++)
            {
                if (pixels[(size_t)y * width + x].a == 0)
                    continue;
                x0 = x < x0 ? x : x0;
                x1 = x > x1 ? x : x1;
                y0 = y < y0 ? y : y0;
                y1 = y > y1 ? y : y1;
            }
        }
        PixelRect rect;
        // x1 stays -1 when no pixel has alpha, leaving the default empty rectangle. Pixels at
        // (2,3) and (5,4) give x 2, y 3, width 4, height 2.
        if (x1 >= 0)
        {
            rect.x = x0;
            rect.y = y0;
            rect.width = x1 - x0 + 1;
            rect.height = y1 - y0 + 1;
        }
        return rect;
    }

    Pixmap Pixmap::Cropped(const PixelRect& rect) const
    {
        // Get returns transparent outside, so a rectangle reaching past the edges is padded with
        // transparency; a negative size gives an empty pixmap.
        Pixmap out(rect.width > 0 ? rect.width : 0, rect.height > 0 ? rect.height : 0);
        for (int y = 0; y < out.height; y++)
            for (int x = 0; x < out.width; x++)
                out.pixels[(size_t)y * out.width + x] = Get(rect.x + x, rect.y + y);
        return out;
    }

    Pixmap Pixmap::Scaled(int factor) const
    {
        if (factor <= 1)
            return *this;
        Pixmap out(width * factor, height * factor);
        for (int y = 0; y < out.height; y++)
            for (int x = 0; x < out.width; x++)
                out.pixels[(size_t)y * out.width + x] = pixels[(size_t)(y / factor) * width + x / factor];
        return out;
    }

    void Pixmap::Paste(const Pixmap& source, int x, int y)
    {
        for (int sy = 0; sy < source.height; sy++)
            for (int sx = 0; sx < source.width; sx++)
                Set(x + sx, y + sy, source.pixels[(size_t)sy * source.width + sx]);
    }
}
