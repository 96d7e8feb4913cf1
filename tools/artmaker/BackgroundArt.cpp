// The theme backgrounds, 256 x 192 pixel art written at 1024 x 768. They are
// kept dark and low in contrast (every colour is a palette colour pulled
// towards the night tone) so that the bricks and the player read on top.
// Noise has fixed seeds: the pictures never change between runs.

#include <cmath>
#include <vector>

#include "ArtSet.h"
#include "Palette.h"

namespace ArtMaker
{
    namespace
    {
        // The base resolution; BackgroundsMake scales each picture by SCALE (4) to 1024 x 768.
        const int W = 256, H = 192;

        // Bands of colour from y0 to y1, dithered where they meet.
        void Gradient(Canvas& c, int y0, int y1, const std::vector<Rgba>& stops)
        {
            int n = (int)stops.size();
            for (int y = y0; y < y1; y++)
            {
                // f runs from 0 towards n - 1 over the band. For five stops between y 0 and 130, y
                // = 97 gives f = 97 / 130 * 4 ≈ 2.98, so i = 2 and t ≈ 0.98, and nearly every
                // pixel on that row takes stops[3]. The caller must pass at least two stops and y1
                // > y0.
                float f = (float)(y - y0) / (float)(y1 - y0) * (float)(n - 1);
                int i = (int)f;
                // Keeps i + 1 inside the stops if f ever reaches the last index.
                if (i >= n - 1)
                    i = n - 2;
                float t = f - (float)i;
                for (int x = 0; x < W; x++)
                    c.Set(x, y, t > Bayer(x, y) ? stops[i + 1] : stops[i]);
            }
        }

        // Fractal noise along x, 0..1.
        float Ridge1D(float x, float cell, uint32_t seed)
        {
            float sum = 0, weight = 0, w = 1;
            for (int k = 0; k < 3; k++)
            {
                // Each of the three octaves samples its own row (k * 37) with its own seed, so the
                // layers do not line up.
                sum += ValueNoise(x, (float)k * 37.0f, cell, seed + (uint32_t)k) * w;
                weight += w;
                w *= 0.5f;
                cell *= 0.5f;
            }
            // Dividing by the total weight, 1 + 0.5 + 0.25 = 1.75, keeps the sum in the range of a
            // single octave.
            return sum / weight;
        }

        // A line of hills: everything below the ridge in 'fill', the ridge
        // itself in 'rim'.
        void Hills(Canvas& c, int baseY, int amplitude, float cell, uint32_t seed, const Rgba& fill, const Rgba& rim)
        {
            for (int x = 0; x < W; x++)
            {
                // The ridge lies between baseY - amplitude and baseY; for baseY 106 and amplitude
                // 30 that is rows 76 to 106. Later calls paint over earlier ones, so the hills are
                // drawn from back to front.
                int top = baseY - (int)(Ridge1D((float)x, cell, seed) * (float)amplitude);
                c.FillRect(x, top, 1, H - top, fill);
                c.Set(x, top, rim);
            }
        }

        void Stars(Canvas& c, int yMax, float density, uint32_t seed, const Rgba& dim, const Rgba& bright)
        {
            for (int y = 0; y < yMax; y++)
            {
                for (int x = 0; x < W; x++)
                {
                    // One hash per pixel selects among three cases. With density 0.006, h below
                    // 0.00012 gives a bright star with a dim cross, below 0.0009 a bright dot, and
                    // below 0.006 a dim dot.
                    float h = HashFloat(x, y, seed);
                    if (h < density * 0.15f)
                    {
                        c.Set(x, y, bright);
                        if (h < density * 0.02f)
                        {
                            c.Set(x - 1, y, dim);
                            c.Set(x + 1, y, dim);
                            c.Set(x, y - 1, dim);
                            c.Set(x, y + 1, dim);
                        }
                    }
                    else if (h < density)
                    {
                        c.Set(x, y, dim);
                    }
                }
            }
        }

        // A soft glow: dithered rings getting fainter outwards.
        void Halo(Canvas& c, float cx, float cy, float r0, float r1, const Rgba& color, float strength)
        {
            // The box is scanned in whole pixels from the centre minus r1 to the centre plus r1.
            for (int y = (int)(cy - r1); y <= (int)(cy + r1); y++)
            {
                for (int x = (int)(cx - r1); x <= (int)(cx + r1); x++)
                {
                    float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
                    if (d < r0 || d > r1)
                        continue;
                    // t falls linearly from strength at r0 to 0 at r1. With r0 15, r1 30 and
                    // strength 0.6, a pixel at d = 22.5 gets t = 0.3.
                    float t = (1.0f - (d - r0) / (r1 - r0)) * strength;
                    if (t > Bayer(x, y))
                        c.Set(x, y, Mix(c.Get(x, y), color, 0.35f));
                }
            }
        }

        void Cloud(Canvas& c, int x, int y, int w, const Rgba& body, const Rgba& top)
        {
            // Three overlapping ellipses: a wide flat base and two bumps, the right one set a
            // pixel higher.
            c.FillEllipse((float)x + w * 0.5f, (float)y + 3, w * 0.5f, 3.0f, body);
            c.FillEllipse((float)x + w * 0.35f, (float)y, w * 0.22f, 3.5f, body);
            c.FillEllipse((float)x + w * 0.6f, (float)y - 1, w * 0.2f, 4.0f, body);
            for (int i = x; i < x + w; i++)
            {
                for (int j = y - 6; j < y + 6; j++)
                {
                    // A pixel gets the top colour when it holds the body colour and the pixel
                    // above does not. This depends on exact colour equality, so the cloud must be
                    // drawn over pixels of some other colour.
                    if (c.Get(i, j) == body && c.Get(i, j - 1) != body)
                        c.Set(i, j, top);
                }
            }
        }

        // ---------------------------------------------------------------

        Canvas Drelm()
        {
            // A dusk valley: teal sky, purple mountains, green hills and a
            // little castle on the far ridge.
            Canvas c(W, H);
            // Five stops running from sky blue at the top to red near the horizon at row 130.
            Gradient(c, 0, 130, {Dim(Pal::blue1, 0.55f), Dim(Pal::teal0, 0.35f), Dim(Pal::teal1, 0.45f), Dim(Pal::purple2, 0.5f), Dim(Pal::red3, 0.55f)});
            Stars(c, 40, 0.006f, 11, Dim(Pal::grey3, 0.5f), Dim(Pal::white, 0.4f));
            Cloud(c, 30, 40, 46, Dim(Pal::purple1, 0.45f), Dim(Pal::red2, 0.6f));
            Cloud(c, 170, 28, 56, Dim(Pal::purple1, 0.45f), Dim(Pal::red2, 0.6f));
            Cloud(c, 110, 62, 34, Dim(Pal::purple1, 0.4f), Dim(Pal::red2, 0.6f));
            // The far, higher hills come first; the nearer range on 462 starts lower and covers
            // their lower slopes.
            Hills(c, 106, 30, 40, 20, Dim(Pal::purple2, 0.6f), Dim(Pal::purple3, 0.6f));
            Hills(c, 118, 46, 70, 21, Dim(Pal::purple1, 0.45f), Dim(Pal::purple2, 0.45f));
            // Only pixels still holding the exact near-hill fill are touched, so rims and the far
            // hills keep their colour. Noise above 0.6 and a Bayer value below 0.5 dither in
            // darker patches, with y doubled before sampling.
            for (int y = 90; y < 150; y++)
                for (int x = 0; x < W; x++)
                    if (c.Get(x, y) == Dim(Pal::purple1, 0.45f) && ValueNoise((float)x, (float)y * 2.0f, 12, 24) > 0.6f && Bayer(x, y) < 0.5f)
                        c.Set(x, y, Dim(Pal::purple0, 0.3f));
            // castle on the far ridge
            Rgba stone = Dim(Pal::purple0, 0.3f);
            // The castle is drawn after the purple hills, so it stands on them, and before the
            // green hills, which cover its foot.
            c.FillRect(184, 86, 22, 30, stone);
            c.FillRect(180, 76, 8, 40, stone);
            c.FillRect(202, 72, 8, 44, stone);
            // Battlements go on every second column and only over the towers (x 180 to 187 and 202
            // to 209), one row above their tops at 76 and 72.
            for (int x = 180; x < 210; x += 2)
            {
                if (x < 188 || x >= 202)
                    c.Set(x, (x < 188) ? 75 : 71, stone);
            }
            c.FillRect(192, 80, 6, 8, stone);
            c.Set(194, 78, stone);
            c.Set(195, 77, stone);
            // Gold pixels on the towers and keep.
            c.Set(205, 80, Dim(Pal::gold2, 0.3f));
            c.Set(183, 84, Dim(Pal::gold2, 0.3f));
            c.Set(194, 94, Dim(Pal::gold2, 0.35f));
            // The green ranges come last and cover everything below their ridges, the castle's
            // base included.
            Hills(c, 148, 34, 90, 22, Dim(Pal::green0, 0.3f), Dim(Pal::green1, 0.35f));
            Hills(c, 176, 26, 60, 23, Dim(Pal::green0, 0.55f), Dim(Pal::green1, 0.5f));
            // trees on the near hill
            Random r(5);
            for (int i = 0; i < 14; i++)
            {
                int x = r.Range(4, W - 4);
                int y = 150 + r.Range(4, 30);
                Rgba t = Dim(Pal::green0, 0.6f);
                // Each tree is a one-pixel trunk under two widening bands, three and then five
                // pixels wide.
                c.FillRect(x, y - 6, 1, 7, t);
                c.FillRect(x - 1, y - 4, 3, 4, t);
                c.FillRect(x - 2, y - 2, 5, 2, t);
            }
            return c;
        }

        Canvas Skeleton()
        {
            // A bone yard at night: green-grey fog, a pale moon, hills of
            // bones with rib arches, tombstones and a dead tree.
            Canvas c(W, H);
            Gradient(c, 0, 150, {Dim(Pal::ink, 0.1f), Dim(Pal::green0, 0.45f), Dim(Pal::teal0, 0.45f), Dim(Pal::grey2, 0.55f)});
            // A second disc in the sky colour, shifted by (4, -3), covers most of the first and
            // leaves a crescent on the lower left; green0 at 0.45 is also the gradient's second
            // stop.
            c.FillDisc(48, 38, 14, Dim(Pal::grey4, 0.55f));
            c.FillDisc(52, 35, 13, Dim(Pal::green0, 0.45f));
            Halo(c, 48, 38, 15, 30, Dim(Pal::grey3, 0.5f), 0.6f);
            Stars(c, 70, 0.004f, 12, Dim(Pal::grey2, 0.5f), Dim(Pal::grey4, 0.5f));
            Hills(c, 140, 30, 60, 31, Dim(Pal::grey1, 0.5f), Dim(Pal::grey2, 0.5f));
            Rgba bone = Dim(Pal::grey3, 0.55f), boneDark = Dim(Pal::grey2, 0.6f);
            // ribcage arches on the far hill
            for (int k = 0; k < 6; k++)
            {
                // Six ribs 10 pixels apart. Their height is 18 - |k - 2.5| * 3: 10.5 for the outer
                // ones (k = 0 and 5) and 16.5 for the middle pair, so the cage rises in the
                // centre.
                int x = 120 + k * 10;
                for (int a = 0; a <= 180; a += 3)
                {
                    // Half circles from 0 to 180 degrees in 3 degree steps, 4 pixels either side
                    // of x, with both feet on row 124.
                    float rad = (float)a * 3.14159f / 180.0f;
                    int px = x + (int)(std::cos(rad) * 4.0f);
                    int py = 124 - (int)(std::sin(rad) * (18.0f - std::abs(k - 2.5f) * 3.0f));
                    c.Set(px, py, bone);
                }
            }
            // The spine runs along the feet of the ribs.
            c.FillRect(112, 124, 64, 2, bone);
            // skull on the spine's end
            c.FillEllipse(108, 118, 7, 6, bone);
            c.FillRect(104, 121, 8, 5, bone);
            // Dark eye sockets over the skull's ellipse; the two bone-dark strokes below mark the
            // teeth.
            c.FillRect(104, 116, 3, 3, Dim(Pal::ink, 0.2f));
            c.FillRect(110, 116, 3, 3, Dim(Pal::ink, 0.2f));
            c.FillRect(105, 124, 1, 2, boneDark);
            c.FillRect(108, 124, 1, 2, boneDark);
            // The near hills start below row 142 and cannot reach the ribcage at row 124.
            Hills(c, 166, 24, 50, 32, Dim(Pal::grey0, 0.45f), Dim(Pal::grey1, 0.45f));
            // tombstones
            Random r(8);
            for (int i = 0; i < 7; i++)
            {
                // Seven stones 36 pixels apart with a jitter, from about x 14 to 230.
                int x = 14 + i * 36 + r.Range(-6, 6);
                int y = 160 + r.Range(0, 14);
                Rgba s = Dim(Pal::grey2, 0.55f);
                c.FillRect(x, y - 12, 9, 14, s);
                // The two narrowing rows above the body round off the top; the dark strokes make a
                // cross and a ground shadow.
                c.FillRect(x + 1, y - 13, 7, 1, s);
                c.FillRect(x + 2, y - 14, 5, 1, s);
                c.FillRect(x + 4, y - 10, 1, 6, Dim(Pal::grey0, 0.5f));
                c.FillRect(x + 2, y - 8, 5, 1, Dim(Pal::grey0, 0.5f));
                c.FillRect(x - 2, y + 2, 13, 2, Dim(Pal::grey0, 0.5f));
            }
            // dead tree
            Rgba bark = Dim(Pal::ink, 0.05f);
            c.FillRect(226, 96, 4, 60, bark);
            c.Line(228, 110, 212, 92, bark);
            c.Line(228, 104, 244, 84, bark);
            c.Line(244, 84, 250, 86, bark);
            c.Line(212, 92, 206, 90, bark);
            c.Line(228, 96, 232, 78, bark);
            c.Line(219, 101, 216, 86, bark);
            // ground fog
            for (int y = 150; y < H; y++)
                for (int x = 0; x < W; x++)
                    if (ValueNoise((float)x, (float)y * 3.0f, 24.0f, 33) > 0.62f && Bayer(x, y) < 0.5f)
                        c.Set(x, y, Mix(c.Get(x, y), Dim(Pal::teal2, 0.6f), 0.35f));
            return c;
        }

        Canvas Fountain()
        {
            // A garden court: evening sky over hedges and columns, a tiled
            // floor and a stone fountain throwing water in the middle.
            Canvas c(W, H);
            // The sky gradient stops at row 120; the hedge and floor cover what lies below it.
            Gradient(c, 0, 120, {Dim(Pal::blue1, 0.5f), Dim(Pal::teal1, 0.55f), Dim(Pal::teal2, 0.6f)});
            Cloud(c, 20, 30, 50, Dim(Pal::teal2, 0.5f), Dim(Pal::white, 0.55f));
            Cloud(c, 180, 46, 44, Dim(Pal::teal2, 0.5f), Dim(Pal::white, 0.55f));
            // hedge wall
            for (int x = 0; x < W; x++)
            {
                // The hedge top wanders between rows 96 and 101, and each column is filled down to
                // row 134, where the floor starts.
                int top = 96 + (int)(ValueNoise((float)x, 0, 6, 41) * 5.0f);
                c.FillRect(x, top, 1, 134 - top, Dim(Pal::green1, 0.55f));
                c.Set(x, top, Dim(Pal::green2, 0.5f));
                for (int y = top + 1; y < 134; y++)
                    if (HashFloat(x, y, 42) < 0.12f)
                        c.Set(x, y, Dim(Pal::green0, 0.4f));
            }
            // columns
            Rgba col = Dim(Pal::grey3, 0.55f), colShade = Dim(Pal::grey2, 0.55f);
            for (int k = 0; k < 4; k++)
            {
                // Two columns on each side (x 18, 58, 170, 210) leave the middle open for the
                // fountain.
                int x = (k < 2) ? 18 + k * 40 : 210 - (k - 2) * 40;
                c.FillRect(x, 60, 12, 74, col);
                c.FillRect(x + 9, 60, 3, 74, colShade);
                c.FillRect(x - 2, 58, 16, 4, col);
                c.FillRect(x - 2, 130, 16, 4, colShade);
                // Flutes at x + 3 and x + 6.
                for (int f = x + 3; f < x + 9; f += 3)
                    c.FillRect(f, 62, 1, 68, colShade);
            }
            // tiled floor in perspective-free rows
            for (int y = 134; y < H; y++)
            {
                for (int x = 0; x < W; x++)
                {
                    int row = (y - 134) / 8;
                    // Tiles are 16 by 8 and every second row is shifted by 8 pixels. At y 142 (row
                    // 1) and x 8, the shifted x is 16, so the pixel falls on a grout line.
                    int tx = (x + (row % 2) * 8) / 16;
                    Rgba t = ((tx + row) % 2) ? Dim(Pal::brown1, 0.45f) : Dim(Pal::brown2, 0.6f);
                    if ((y - 134) % 8 == 0 || (x + (row % 2) * 8) % 16 == 0)
                        t = Dim(Pal::brown0, 0.45f);
                    c.Set(x, y, t);
                }
            }
            // the fountain: basin, pillar, bowl and jets
            Rgba stone = Dim(Pal::grey3, 0.5f), stoneDark = Dim(Pal::grey2, 0.55f), stoneLight = Dim(Pal::grey4, 0.5f);
            Rgba water = Dim(Pal::blue2, 0.45f), waterLight = Dim(Pal::blue3, 0.4f), foam = Dim(Pal::blue4, 0.4f);
            // Drawn from back to front: basin rim, water, front wall, then the pillar, upper bowl
            // and spout on top of the basin.
            c.FillEllipse(128, 168, 60, 10, stoneDark);
            c.FillEllipse(128, 164, 58, 9, stone);
            c.FillEllipse(128, 163, 52, 6, water);
            // Ripple highlights every 7 pixels, nudged by x % 3 so they do not form a straight
            // row.
            for (int x = 80; x < 176; x += 7)
                c.Set(x + (x % 3), 162, waterLight);
            c.FillRect(70, 164, 116, 8, stone);
            c.FillRect(70, 170, 116, 2, stoneDark);
            c.FillRect(70, 164, 116, 1, stoneLight);
            c.FillRect(122, 118, 12, 46, stone);
            c.FillRect(131, 118, 3, 46, stoneDark);
            c.FillEllipse(128, 118, 22, 5, stoneDark);
            c.FillEllipse(128, 116, 21, 4, stone);
            c.FillEllipse(128, 115, 17, 2.5f, water);
            c.FillRect(126, 96, 4, 20, stone);
            c.FillEllipse(128, 96, 5, 3, stoneLight);
            // jets: arcs from the top falling into the bowl and the basin
            for (int side = -1; side <= 1; side += 2)
            {
                for (int i = 0; i <= 40; i++)
                {
                    float t = (float)i / 40.0f;
                    int x = 128 + side * (int)(t * 26.0f);
                    // The jet rises on a sine and falls with t squared. t = 0 gives row 92; t =
                    // 0.5 gives 92 - 15 + 6 = 83; t = 1 gives 92 - 7 + 26 = 111, at x 128 ± 26,
                    // near the bowl's water.
                    int y = 92 - (int)(std::sin(t * 3.14159f * 0.85f) * 16.0f) + (int)(t * t * 26.0f);
                    c.Set(x, y, waterLight);
                    c.Set(x, y + 1, water);
                }
                for (int i = 0; i <= 40; i++)
                {
                    float t = (float)i / 40.0f;
                    // The second stream leaves the bowl rim (±18) and falls to row 160 at ±44,
                    // where the foam on 642 to 644 sits above the basin water.
                    int x = 128 + side * (18 + (int)(t * 26.0f));
                    int y = 116 + (int)(t * t * 44.0f);
                    c.Set(x, y, waterLight);
                }
                c.Set(128 + side * 45, 160, foam);
                c.Set(128 + side * 46, 161, foam);
                c.Set(128 + side * 44, 161, foam);
            }
            // A straight spout from row 80 up to the jets' start above the top ornament.
            c.FillRect(127, 80, 2, 14, waterLight);
            c.Set(127, 79, foam);
            c.Set(128, 78, foam);
            return c;
        }

        Canvas Zorvin()
        {
            // A crystal cave: purple dark, glowing crystals growing from the
            // floor and hanging from the roof.
            Canvas c(W, H);
            // The gradient covers the full height, so every pixel is set before the texture and
            // crystals.
            Gradient(c, 0, H, {Dim(Pal::purple0, 0.35f), Dim(Pal::purple1, 0.5f), Dim(Pal::purple0, 0.3f), Dim(Pal::ink, 0.05f)});
            // cave wall texture
            for (int y = 0; y < H; y++)
                for (int x = 0; x < W; x++)
                    if (ValueNoise((float)x, (float)y, 20, 51) > 0.66f && Bayer(x, y) < 0.4f)
                        c.Set(x, y, Dim(Pal::purple1, 0.45f));
            // glows behind the big crystals
            Halo(c, 60, 150, 4, 44, Dim(Pal::teal2, 0.4f), 0.7f);
            // The glows are drawn before the crystals, whose bodies then cover the inner part of
            // each ring.
            Halo(c, 196, 140, 4, 40, Dim(Pal::purple3, 0.4f), 0.7f);
            auto crystal = [&](int x, int baseY, int height, int width, bool up, const Rgba& dark, const Rgba& mid, const Rgba& light) {
                for (int i = 0; i < height; i++)
                {
                    // Width shrinks linearly to nothing at the tip. For width 22 and height 62,
                    // row 31 is 22 - 11 = 11 pixels wide.
                    int w = width - (i * width) / height;
                    int y = up ? baseY - i : baseY + i;
                    // Each row is filled with the mid colour, then its left third is lightened and
                    // its right quarter darkened; at least one pixel of each shows even on narrow
                    // rows.
                    c.FillRect(x - w / 2, y, w, 1, mid);
                    c.FillRect(x - w / 2, y, std::max(1, w / 3), 1, light);
                    c.FillRect(x + w / 2 - std::max(1, w / 4), y, std::max(1, w / 4), 1, dark);
                }
            };
            // One generator feeds the roof, floor and sparks in turn, so adding or moving a draw
            // changes every later position.
            Random r(77);
            // roof stalactites
            for (int k = 0; k < 18; k++)
            {
                int x = r.Range(0, W);
                // Roof crystals hang down from row 0 (up is false).
                crystal(x, 0, r.Range(10, 34), r.Range(6, 12), false, Dim(Pal::purple0, 0.3f), Dim(Pal::purple1, 0.45f), Dim(Pal::purple2, 0.5f));
            }
            // floor
            Hills(c, 178, 14, 40, 52, Dim(Pal::purple0, 0.4f), Dim(Pal::purple1, 0.4f));
            for (int k = 0; k < 14; k++)
            {
                int x = r.Range(0, W);
                // Each floor crystal is either teal or purple, chosen by the same generator.
                bool teal = r.Range(0, 1) == 0;
                if (teal)
                    crystal(x, 186, r.Range(12, 40), r.Range(6, 12), true, Dim(Pal::teal0, 0.4f), Dim(Pal::teal1, 0.45f), Dim(Pal::teal2, 0.45f));
                else
                    crystal(x, 186, r.Range(12, 40), r.Range(6, 12), true, Dim(Pal::purple1, 0.4f), Dim(Pal::purple2, 0.45f), Dim(Pal::purple3, 0.5f));
            }
            // The two big crystals stand at the halo centres (x 60 and 196) and are drawn last, in
            // front of the small ones.
            crystal(60, 190, 62, 22, true, Dim(Pal::teal0, 0.35f), Dim(Pal::teal1, 0.4f), Dim(Pal::teal2, 0.4f));
            crystal(196, 190, 54, 20, true, Dim(Pal::purple1, 0.35f), Dim(Pal::purple2, 0.4f), Dim(Pal::purple3, 0.45f));
            // floating sparks
            for (int k = 0; k < 40; k++)
                c.Set(r.Range(0, W), r.Range(20, 170), r.Range(0, 1) ? Dim(Pal::teal2, 0.35f) : Dim(Pal::purple3, 0.4f));
            return c;
        }

        Canvas Moon()
        {
            // A moonlit night: deep blue sky, a large full moon with its
            // halo, thin clouds, and roofs and pines in silhouette.
            Canvas c(W, H);
            Gradient(c, 0, H, {Dim(Pal::ink, 0.0f), Dim(Pal::blue0, 0.35f), Dim(Pal::blue1, 0.5f), Dim(Pal::purple1, 0.55f)});
            // Stars reach down to row 150; the hills drawn later cover those that fall below their
            // ridges.
            Stars(c, 150, 0.012f, 61, Dim(Pal::blue3, 0.55f), Dim(Pal::white, 0.35f));
            const float mx = 176, my = 58;
            // The halo starts at the moon's radius, so the disc drawn next covers nothing of it.
            Halo(c, mx, my, 24, 56, Dim(Pal::blue3, 0.45f), 0.7f);
            c.FillDisc(mx, my, 24, Dim(Pal::grey4, 0.3f));
            // shading on the lower right and craters
            for (int y = (int)(my - 24); y <= (int)(my + 24); y++)
                for (int x = (int)(mx - 24); x <= (int)(mx + 24); x++)
                {
                    // Pixel centres are measured (+0.5), and dx + dy above 18 marks a diagonal
                    // band on the lower right, dithered where Bayer is below 0.6.
                    float dx = x + 0.5f - mx, dy = y + 0.5f - my;
                    if (dx * dx + dy * dy > 24 * 24)
                        continue;
                    if ((dx + dy) > 18 && Bayer(x, y) < 0.6f)
                        c.Set(x, y, Dim(Pal::grey3, 0.35f));
                }
            c.FillDisc(168, 50, 5, Dim(Pal::grey3, 0.35f));
            c.FillDisc(183, 66, 4, Dim(Pal::grey3, 0.35f));
            c.FillDisc(180, 45, 2.5f, Dim(Pal::grey3, 0.35f));
            c.FillDisc(165, 68, 2.5f, Dim(Pal::grey3, 0.35f));
            // A lighter spot on the upper left of the largest crater.
            c.FillDisc(167, 49, 2, Dim(Pal::grey4, 0.4f));
            // thin clouds across the moon
            for (int k = 0; k < 3; k++)
            {
                // Three strokes stepping down and to the right, each 10 pixels shorter, with a
                // darker line under each.
                int y = 62 + k * 9, x0 = 120 + k * 14;
                c.FillRect(x0, y, 70 - k * 10, 1, Dim(Pal::blue2, 0.45f));
                c.FillRect(x0 + 8, y + 1, 50 - k * 10, 1, Dim(Pal::blue1, 0.45f));
            }
            // far mountains
            Hills(c, 150, 40, 80, 62, Dim(Pal::blue0, 0.35f), Dim(Pal::blue1, 0.35f));
            // pagoda roofs on the left, pines on the right
            Rgba sil = Dim(Pal::ink, 0.0f);
            int px = 44;
            // Three tiers 16 rows apart, each one 5 pixels wider on each side than the one above.
            for (int level = 0; level < 3; level++)
            {
                int y = 112 + level * 16, half = 16 + level * 5;
                for (int i = 0; i < 6; i++)
                    c.FillRect(px - half + (5 - i) - (i == 0 ? 2 : 0), y + i, 2 * (half - 5 + i) + 10 + (i == 0 ? 4 : 0), 1, sil);
                // The wall under each roof, with a lit window crossed by a dark bar.
                c.FillRect(px - half + 6, y + 6, 2 * half - 12, 10, sil);
                c.FillRect(px - 3, y + 8, 6, 6, Dim(Pal::gold2, 0.35f));
                c.FillRect(px - 3, y + 11, 6, 1, sil);
            }
            // A finial above the top roof, and a plinth from row 160 to the bottom edge.
            c.FillRect(px - 1, 102, 2, 10, sil);
            c.FillRect(px - 6, 160, 12, 32, sil);
            // The near ridge is filled in the silhouette colour, with a dark blue rim against the
            // sky.
            Hills(c, 182, 16, 40, 63, sil, Dim(Pal::blue0, 0.3f));
            Random r(64);
            for (int k = 0; k < 7; k++)
            {
                int x = 140 + k * 18 + r.Range(-4, 4), base = 186, h = r.Range(26, 44);
                for (int i = 0; i < h; i++)
                {
                    // Rows narrow upwards as (h - i) / 3, and the first three of every six rows
                    // get 2 extra pixels, which gives tiered branches. For h 30: row 0 is 12 wide,
                    // row 3 is 9 and row 6 is 10.
                    int w = (h - i) / 3 + ((i % 6) < 3 ? 2 : 0);
                    c.FillRect(x - w / 2, base - i, w, 1, sil);
                }
            }
            return c;
        }

        Canvas Space()
        {
            // Deep space: dense stars, a violet nebula, a ringed planet.
            Canvas c(W, H);
            // The base black that the nebula and stars are drawn over.
            c.Clear(Dim(Pal::ink, 0.0f));
            for (int y = 0; y < H; y++)
            {
                for (int x = 0; x < W; x++)
                {
                    // Two noise scales mixed 60 / 40 give large clouds with finer detail.
                    float n = ValueNoise((float)x, (float)y, 48, 71) * 0.6f + ValueNoise((float)x, (float)y, 16, 72) * 0.4f;
                    // a band from the lower left to the upper right
                    float band = 1.0f - std::abs(((float)y - (float)(H - x * 0.7f)) / 60.0f);
                    // band is 1 on the line y = H - 0.7x (for x 100 that is row 122) and falls by
                    // 1 every 60 pixels away from it. The three thresholds, each raised by up to
                    // 0.2 through the Bayer value, give the brightest purple in the middle and
                    // dithered blue at the edges.
                    float v = n * 0.8f + band * 0.45f - 0.35f;
                    if (v > 0.45f + Bayer(x, y) * 0.2f)
                        c.Set(x, y, Dim(Pal::purple2, 0.62f));
                    else if (v > 0.3f + Bayer(x, y) * 0.2f)
                        c.Set(x, y, Dim(Pal::purple1, 0.55f));
                    else if (v > 0.18f + Bayer(x, y) * 0.2f)
                        c.Set(x, y, Dim(Pal::blue0, 0.45f));
                }
            }
            // Stars cover the whole height and are drawn over the nebula.
            Stars(c, H, 0.02f, 73, Dim(Pal::grey2, 0.45f), Dim(Pal::white, 0.3f));
            // ringed planet
            const float px = 196, py = 52, pr = 22;
            Rgba ringBack = Dim(Pal::gold1, 0.6f), ringFront = Dim(Pal::gold2, 0.5f);
            auto ring = [&](bool front) {
                for (int k = 0; k < 720; k++)
                {
                    // 720 steps of half a degree make a full turn. sin(a) > 0 puts a point below
                    // the centre, on the near side.
                    float a = (float)k * 3.14159f / 360.0f;
                    if ((std::sin(a) > 0) != front)
                        continue;
                    for (float r = 34.0f; r <= 40.0f; r += 1.0f)
                    {
                        // The ring is flattened to 0.22 of its width. Radii below 36.5 (34, 35,
                        // 36) always take the back colour, which makes an inner darker band.
                        int x = (int)(px + std::cos(a) * r), y = (int)(py + std::sin(a) * r * 0.22f);
                        c.Set(x, y, (r < 36.5f) ? ringBack : (front ? ringFront : ringBack));
                    }
                }
            };
            // The far half comes first and the planet disc hides it; the near half on 815 crosses
            // over the disc.
            ring(false);
            c.FillDisc(px, py, pr, Dim(Pal::teal1, 0.5f));
            for (int y = (int)(py - pr); y <= (int)(py + pr); y++)
                for (int x = (int)(px - pr); x <= (int)(px + pr); x++)
                {
                    float dx = x + 0.5f - px, dy = y + 0.5f - py;
                    if (dx * dx + dy * dy > pr * pr)
                        continue;
                    // A dithered band on every other 5-row strip, and shade where dx + dy exceeds
                    // 14 on the lower right.
                    if (((y / 5) % 2) == 0 && Bayer(x, y) < 0.5f)
                        c.Set(x, y, Dim(Pal::teal2, 0.55f));
                    if ((dx + dy) > 14 && Bayer(x, y) < 0.7f)
                        c.Set(x, y, Dim(Pal::teal0, 0.45f));
                }
            ring(true);
            // a small moon and a far galaxy
            c.FillDisc(40, 150, 7, Dim(Pal::grey2, 0.5f));
            c.FillDisc(42, 148, 5.5f, Dim(Pal::grey3, 0.5f));
            c.FillEllipse(70, 40, 10, 3, Dim(Pal::purple2, 0.55f));
            c.FillEllipse(70, 40, 4, 2, Dim(Pal::purple3, 0.5f));
            c.Set(70, 40, Dim(Pal::white, 0.4f));
            return c;
        }

        Canvas Tavik()
        {
            // The special hour: a hot striped sun going down behind a desert
            // temple, dunes and palms.
            Canvas c(W, H);
            // Six stops; the last two are the same, so the bottom fifth of the screen is an even
            // gold.
            Gradient(c, 0, H, {Dim(Pal::purple1, 0.45f), Dim(Pal::red1, 0.45f), Dim(Pal::red2, 0.5f), Dim(Pal::gold1, 0.5f), Dim(Pal::gold2, 0.55f), Dim(Pal::gold2, 0.55f)});
            Stars(c, 36, 0.006f, 81, Dim(Pal::red3, 0.5f), Dim(Pal::gold3, 0.45f));
            const float sx = 128, sy = 104, sr = 40;
            Halo(c, sx, sy, sr, sr + 26, Dim(Pal::gold3, 0.45f), 0.6f);
            for (int y = (int)(sy - sr); y <= (int)(sy + sr); y++)
            {
                for (int x = (int)(sx - sr); x <= (int)(sx + sr); x++)
                {
                    float dx = x + 0.5f - sx, dy = y + 0.5f - sy;
                    if (dx * dx + dy * dy > sr * sr)
                        continue;
                    // the lower part of the sun is cut by widening gaps
                    if (y > sy && (y - (int)sy) % 8 >= 8 - (y - (int)sy) / 8)
                        continue;
                    // Three colour zones: gold2 above row 90.67 (sy - sr / 3), gold1 above row 114
                    // (sy + sr / 4), and red below.
                    c.Set(x, y, y < sy - sr / 3 ? Dim(Pal::gold2, 0.3f) : (y < sy + sr / 4 ? Dim(Pal::gold1, 0.3f) : Dim(Pal::red2, 0.35f)));
                }
            }
            // temple
            Rgba temple = Dim(Pal::red0, 0.45f), templeLight = Dim(Pal::red1, 0.5f);
            for (int step = 0; step < 5; step++)
            {
                // Five steps, each 12 pixels narrower and 8 higher: step 0 is 70 wide on rows 132
                // to 139, step 4 is 22 wide on rows 100 to 107.
                int w = 70 - step * 12, y = 140 - step * 8;
                c.FillRect(128 - w / 2, y - 8, w, 8, temple);
                c.FillRect(128 - w / 2, y - 8, w, 1, templeLight);
            }
            // A shrine with a lit door on top of the highest step, and a dark stair running from
            // row 114 to the base.
            c.FillRect(124, 92, 8, 8, temple);
            c.FillRect(126, 95, 4, 5, Dim(Pal::gold2, 0.45f));
            c.FillRect(126, 114, 4, 26, Dim(Pal::red0, 0.55f));
            // dunes
            Hills(c, 156, 20, 90, 82, Dim(Pal::brown2, 0.5f), Dim(Pal::gold2, 0.5f));
            Hills(c, 180, 18, 70, 83, Dim(Pal::brown1, 0.5f), Dim(Pal::brown3, 0.5f));
            // palms
            auto palm = [&](int x, int base, int height, int lean) {
                Rgba trunk = Dim(Pal::ink, 0.15f);
                int tx = x, ty = base;
                for (int i = 0; i < height; i++)
                {
                    // The lean grows with i squared. For lean 6 and height 44, row 22 moves 1
                    // pixel and the top row 5. tx and ty keep the top position, where the fronds
                    // start.
                    tx = x + (lean * i * i) / (height * height);
                    ty = base - i;
                    c.FillRect(tx, ty, 2, 1, trunk);
                }
                // fronds: drooping arcs in five directions
                const float dirs[6][2] = {{-1.0f, -0.7f}, {-1.0f, -0.1f}, {1.0f, -0.7f}, {1.0f, -0.1f}, {-0.4f, -1.0f}, {0.5f, -1.0f}};
                // Each of the six direction pairs draws one frond from the top of the trunk.
                for (const auto& d : dirs)
                {
                    float fx = (float)tx + 1, fy = (float)ty;
                    for (int i = 0; i < 13; i++)
                    {
                        fx += d[0];
                        // The downward step grows by 0.12 on each of the 13 steps, so every frond
                        // droops; steps 3 to 10 are doubled a row lower to make them thicker in
                        // the middle.
                        fy += d[1] + (float)i * 0.12f;
                        c.Set((int)fx, (int)fy, trunk);
                        if (i > 2 && i < 11)
                            c.Set((int)fx, (int)fy + 1, trunk);
                    }
                }
            };
            palm(30, 176, 44, 6);
            palm(218, 172, 38, -5);
            palm(238, 180, 30, -3);
            return c;
        }
    }

    void BackgroundsMake(ArtSet& art)
    {
        // Backgrounds cover the whole screen: every pixel must be opaque.
        auto opaque = [](Canvas c) {
            for (int y = 0; y < c.Height(); y++)
                for (int x = 0; x < c.Width(); x++)
                    if (c.Get(x, y).a != 255)
                        c.Set(x, y, Dim(Pal::ink, 0.0f));
            // From 256 x 192 to 1024 x 768.
            return c.Scaled(SCALE);
        };
        // Each name becomes Graphics/<name>.png when ArtWrite runs.
        art.ImageAdd("drelm", opaque(Drelm()));
        art.ImageAdd("skeleton", opaque(Skeleton()));
        art.ImageAdd("fountain", opaque(Fountain()));
        art.ImageAdd("zorvin", opaque(Zorvin()));
        art.ImageAdd("moon", opaque(Moon()));
        art.ImageAdd("space", opaque(Space()));
        art.ImageAdd("tavik", opaque(Tavik()));
    }
}
