#pragma once

// A small RGBA drawing surface for the art tool. Pixel art is drawn on a
// canvas at its own low resolution and scaled up with nearest-neighbour
// sampling when it is written, so every primitive here works on whole pixels.

#include <cstdint>
#include <vector>

namespace ArtMaker
{
    struct Rgba
    {
        uint8_t r, g, b, a;
        constexpr Rgba() : r(0), g(0), b(0), a(0) {}
        constexpr Rgba(int red, int green, int blue, int alpha = 255)
            : r((uint8_t)red), g((uint8_t)green), b((uint8_t)blue), a((uint8_t)alpha) {}
        bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
        bool operator!=(const Rgba& o) const { return !(*this == o); }
        Rgba WithAlpha(int alpha) const { return Rgba(r, g, b, alpha); }
    };

    // t = 0 gives a, t = 1 gives b (alpha mixed too).
    Rgba Mix(const Rgba& a, const Rgba& b, float t);

    class Canvas
    {
    public:
        Canvas() : width(0), height(0) {}
        Canvas(int w, int h) { Resize(w, h); }

        void Resize(int w, int h);
        int Width() const { return width; }
        int Height() const { return height; }
        bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

        Rgba Get(int x, int y) const;
        // Replaces the pixel (no blending); ignored outside.
        void Set(int x, int y, const Rgba& c);
        // Blends c over the pixel (source over).
        void Blend(int x, int y, const Rgba& c);
        void Clear(const Rgba& c = Rgba());

        void FillRect(int x, int y, int w, int h, const Rgba& c);
        void BlendRect(int x, int y, int w, int h, const Rgba& c);
        // The one-pixel border of the rectangle.
        void FrameRect(int x, int y, int w, int h, const Rgba& c);
        void Line(int x0, int y0, int x1, int y1, const Rgba& c);
        // Pixels whose centres lie within the ellipse around (cx, cy).
        void FillEllipse(float cx, float cy, float rx, float ry, const Rgba& c);
        void FillDisc(float cx, float cy, float radius, const Rgba& c) { FillEllipse(cx, cy, radius, radius, c); }

        // Draws the source with its top-left at (x, y), blending.
        void Draw(const Canvas& source, int x, int y);
        // Copies a region of the source (no blending).
        void Copy(const Canvas& source, int sx, int sy, int w, int h, int dx, int dy);

        // Gives every transparent pixel that touches an opaque one (four
        // neighbours, or eight with diagonals) the outline colour.
        void Outline(const Rgba& c, bool diagonals = false);
        // Replaces every pixel of colour 'from' by 'to'.
        void Replace(const Rgba& from, const Rgba& to);

        Canvas Scaled(int factor) const;
        Canvas FlippedH() const;
        Canvas Cropped(int x, int y, int w, int h) const;

        // Draws ASCII art: each character of each row is looked up in the
        // legend (pairs of character and colour); unknown characters and
        // '.' are left alone.
        struct Legend
        {
            char key;
            Rgba color;
        };
        void Ascii(int x, int y, const char* const* rows, int rowCount, const Legend* legend, int legendCount);

        const std::vector<Rgba>& Pixels() const { return pixels; }

    private:
        int width, height;
        std::vector<Rgba> pixels;
    };

    // Deterministic noise: the same inputs always give the same value.
    uint32_t Hash(int x, int y, uint32_t seed);
    // 0..1
    float HashFloat(int x, int y, uint32_t seed);
    // The 4 x 4 ordered-dither threshold of a pixel, in 0..1: a shade t is
    // drawn where t > Bayer(x, y).
    float Bayer(int x, int y);
    // Smooth value noise in 0..1 with the given cell size in pixels.
    float ValueNoise(float x, float y, float cell, uint32_t seed);

    // A fixed-seed generator for placing things.
    class Random
    {
    public:
        explicit Random(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
        uint32_t Next();
        // lo..hi inclusive
        int Range(int lo, int hi) { return lo + (int)(Next() % (uint32_t)(hi - lo + 1)); }
        float Float() { return (float)(Next() & 0xFFFFFF) / (float)0x1000000; }

    private:
        uint32_t state;
    };
}
