/*
 * Keeps an RGBA image as a row-major vector indexed y * width + x and writes to it only through
 * Set, which replaces a pixel, and Blend, which composites straight alpha. Both drop coordinates
 * outside the canvas, so shapes may run past the edges. Rectangles, lines, ellipses and ASCII art
 * build on these two, Get returns transparent outside, and Scaled, FlippedH and Cropped return new
 * canvases. Alongside are integer hashing, a Bayer threshold, value noise and a xorshift
 * generator, all deterministic, so the same inputs always give the same art.
 */
#include "Canvas.h"

#include <cmath>

namespace ArtMaker
{
    Rgba Mix(const Rgba& a, const Rgba& b, float t)
    {
        // Each channel is interpolated and rounded: 0 to 255 at t = 0.5 gives lround(127.5) = 128.
        auto m = [t](int x, int y) { return (int)std::lround(x + (y - x) * t); };
        return Rgba(m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a));
    }

    void Canvas::Resize(int w, int h)
    {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        // Old content is discarded and every pixel starts as Rgba(), which is fully transparent.
        // Negative sizes become 0.
        pixels.assign((size_t)width * (size_t)height, Rgba());
    }

    Rgba Canvas::Get(int x, int y) const
    {
        // Reading outside gives transparent, which Draw, Copy and Outline rely on near the edges.
        return Inside(x, y) ? pixels[(size_t)y * width + x] : Rgba();
    }

    void Canvas::Set(int x, int y, const Rgba& c)
    {
        if (Inside(x, y))
            pixels[(size_t)y * width + x] = c;
    }

    void Canvas::Blend(int x, int y, const Rgba& c)
    {
        if (!Inside(x, y) || c.a == 0)
            return;
        Rgba& d = pixels[(size_t)y * width + x];
        // An opaque source or a transparent destination is a plain copy. Past this point sa is
        // 1..254, so oa is at least 1 and the division below is defined.
        if (c.a == 255 || d.a == 0)
        {
            d = c;
            return;
        }
        // Straight-alpha source over.
        int sa = c.a;
        // Example: sa 128 over an opaque destination gives da = 255 * 127 / 255 = 127 and oa =
        // 255. Each channel is then the weighted sum plus oa / 2 for rounding, divided by oa.
        int da = d.a * (255 - sa) / 255;
        int oa = sa + da;
        auto ch = [&](int s, int dd) { return (s * sa + dd * da + oa / 2) / oa; };
        d = Rgba(ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), oa);
    }

    void Canvas::Clear(const Rgba& c)
    {
        for (Rgba& p : pixels)
            p = c;
    }

    void Canvas::FillRect(int x, int y, int w, int h, const Rgba& c)
    {
        // Clipping happens in Set, and a zero or negative w or h draws nothing.
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++)
                Set(i, j, c);
    }

    void Canvas::BlendRect(int x, int y, int w, int h, const Rgba& c)
    {
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++)
                Blend(i, j, c);
    }

    void Canvas::FrameRect(int x, int y, int w, int h, const Rgba& c)
    {
        for (int i = x; i < x + w; i++)
        {
            Set(i, y, c);
            Set(i, y + h - 1, c);
        }
        for (int j = y; j < y + h; j++)
        {
            Set(x, j, c);
            Set(x + w - 1, j, c);
        }
    }

    void Canvas::Line(int x0, int y0, int x1, int y1, const Rgba& c)
    {
        // Integer Bresenham stepping: err tracks the distance from the ideal line, and each step
        // moves x, y or both, so both end points are drawn.
        int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;)
        {
            Set(x0, y0, c);
            if (x0 == x1 && y0 == y1)
                break;
            int e2 = 2 * err;
            if (e2 >= dy)
            {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx)
            {
                err += dx;
                y0 += sy;
            }
        }
    }

    void Canvas::FillEllipse(float cx, float cy, float rx, float ry, const Rgba& c)
    {
        if (rx <= 0 || ry <= 0)
            return;
        int x0 = (int)std::floor(cx - rx), x1 = (int)std::ceil(cx + rx);
        int y0 = (int)std::floor(cy - ry), y1 = (int)std::ceil(cy + ry);
        for (int y = y0; y <= y1; y++)
        {
            for (int x = x0; x <= x1; x++)
            {
                // Pixels are tested at their centres. For FillDisc(5, 3.5, 2.4), pixel (4, 2)
                // gives about (-0.21, -0.42), a sum near 0.22, so it is filled.
                float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
                if (nx * nx + ny * ny <= 1.0f)
                    Blend(x, y, c);
            }
        }
    }

    void Canvas::Draw(const Canvas& source, int x, int y)
    {
        // Blending leaves the destination unchanged under transparent source pixels, whereas Copy
        // replaces those pixels.
        for (int j = 0; j < source.height; j++)
            for (int i = 0; i < source.width; i++)
                Blend(x + i, y + j, source.Get(i, j));
    }

    void Canvas::Copy(const Canvas& source, int sx, int sy, int w, int h, int dx, int dy)
    {
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++)
                Set(dx + i, dy + j, source.Get(sx + i, sy + j));
    }

    void Canvas::Outline(const Rgba& c, bool diagonals)
    {
        // The snapshot keeps outline pixels set in this pass from counting as opaque, so the
        // outline stays one pixel wide. Only pixels with alpha 0 change, a neighbour counts from
        // alpha 128 upward, and pixels past the edge read as transparent.
        Canvas copy = *this;
        for (int y = 0; y < height; y++)
        {
            for (int x = 0; x < width; x++)
            {
                if (copy.Get(x, y).a != 0)
                    continue;
                bool touch = false;
                for (int dy = -1; dy <= 1 && !touch; dy++)
                {
                    for (int dx = -1; dx <= 1 && !touch; dx++)
                    {
                        if ((dx == 0 && dy == 0) || (!diagonals && dx != 0 && dy != 0))
                            continue;
                        touch = copy.Get(x + dx, y + dy).a >= 128;
                    }
                }
                if (touch)
                    Set(x, y, c);
            }
        }
    }

    void Canvas::Replace(const Rgba& from, const Rgba& to)
    {
        for (Rgba& p : pixels)
            if (p == from)
                p = to;
    }

    Canvas Canvas::Scaled(int factor) const
    {
        // factor must be positive because it divides below. With factor 4, output pixel (13, 6)
        // comes from source pixel (3, 1).
        Canvas out(width * factor, height * factor);
        for (int y = 0; y < out.height; y++)
            for (int x = 0; x < out.width; x++)
                out.pixels[(size_t)y * out.width + x] = pixels[(size_t)(y / factor) * width + x / factor];
        return out;
    }

    Canvas Canvas::FlippedH() const
    {
        Canvas out(width, height);
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                out.Set(width - 1 - x, y, Get(x, y));
        return out;
    }

    Canvas Canvas::Cropped(int x, int y, int w, int h) const
    {
        // Parts of the region outside this canvas come out transparent, because Get returns Rgba()
        // there.
        Canvas out(w, h);
        out.Copy(*this, x, y, w, h, 0, 0);
        return out;
    }

    void Canvas::Ascii(int x, int y, const char* const* rows, int rowCount, const Legend* legend, int legendCount)
    {
        for (int j = 0; j < rowCount; j++)
        {
            // Rows end at their terminating zero and may differ in length. The first legend entry
            // with a matching key wins.
            for (int i = 0; rows[j][i]; i++)
            {
                char k = rows[j][i];
                if (k == '.' || k == ' ')
                    continue;
                for (int l = 0; l < legendCount; l++)
                {
                    if (legend[l].key == k)
                    {
                        Set(x + i, y + j, legend[l].color);
                        break;
                    }
                }
            }
        }
    }

    uint32_t Hash(int x, int y, uint32_t seed)
    {
        // Mixes the seed and coordinates by multiplication and xor, then scrambles the result with
        // alternating shifts and multiplies, so neighbouring inputs give unrelated values.
        uint32_t h = seed * 0x9E3779B1u ^ (uint32_t)x * 0x85EBCA77u ^ (uint32_t)y * 0xC2B2AE3Du;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        h *= 0x297A2D39u;
        h ^= h >> 15;
        return h;
    }

    float HashFloat(int x, int y, uint32_t seed)
    {
        // Keeps the low 24 bits, which a float holds exactly, and divides by 2^24, giving values
        // from 0 up to just under 1.
        return (float)(Hash(x, y, seed) & 0xFFFFFF) / (float)0x1000000;
    }

    float Bayer(int x, int y)
    {
        static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
        // x & 3 and y & 3 wrap any coordinate onto the matrix. (0, 0) gives 0.5 / 16 = 0.03125,
        // and the largest entry, 15, gives 0.96875.
        return (m[y & 3][x & 3] + 0.5f) / 16.0f;
    }

    float ValueNoise(float x, float y, float cell, uint32_t seed)
    {
        float fx = x / cell, fy = y / cell;
        int ix = (int)std::floor(fx), iy = (int)std::floor(fy);
        float tx = fx - ix, ty = fy - iy;
        // The smoothstep 3t^2 - 2t^3 flattens the blend at lattice points so cell edges don't
        // show. Example: cell 8 and x 12 give fx 1.5, ix 1 and tx 0.5, which stays 0.5.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        float a = HashFloat(ix, iy, seed), b = HashFloat(ix + 1, iy, seed);
        float c = HashFloat(ix, iy + 1, seed), d = HashFloat(ix + 1, iy + 1, seed);
        return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
    }

    // Xorshift maps a nonzero state to a nonzero state and zero to zero, which is why the
    // constructor replaces a zero seed.
    uint32_t Random::Next()
    {
        // xorshift32
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
}
