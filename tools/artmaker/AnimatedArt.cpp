// The animated background "Backgrounds/Valley": a valley with a village
// through one day. Four pictures of the same landscape (day, dusk, night,
// dawn; 256 x 192 written at 1024 x 768) cross-fade into each other, so the
// sky changes colour and the village windows light up one by one, while
// clouds, birds, the moon and shooting stars come and go as sprites of
// "Sprites/Valley". Like the theme backgrounds the pictures are dark and low
// in contrast so that the field reads on top.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ArtSet.h"
#include "Palette.h"

namespace ArtMaker
{
    namespace
    {
        // W also sets the length of the ridge height vectors, so every column 0..W-1 has exactly
        // one height.
        const int W = 256, H = 192;

        // Valley reads every field, and the four entries in AnimatedBackgroundMake fill them by
        // aggregate initialisation, so they must list the colours in exactly this field order.
        struct ValleyLook
        {
            // The stops are spread evenly from row 0 to the horizon, and SkyFill needs at least
            // two of them. The last stop also tints the snow.
            std::vector<Rgba> sky;  // top to the horizon
            Rgba farFill, farRim;
            Rgba midFill, midRim;
            Rgba nearFill, nearRim;
            Rgba tree;
            Rgba wall, roof, windowDark, windowLit;
            // A window is lit when its hash is below this share. The hash depends only on the
            // window's index, so a window lit at a lower share is also lit at every higher share.
            float windowsLit;  // share of the windows that are lit
            // When set, a fixed hashed star field is drawn into rows 0..109 before anything else.
            bool stars;
        };

        // Height of a ridge line at x: three octaves of value noise, 0..1.
        float Ridge(int x, float cell, uint32_t seed)
        {
            // Each octave halves both its weight and its cell size. The weights 1, 0.5 and 0.25
            // sum to 1.75, so dividing by that sum keeps the result in the range of a single noise
            // value. The offset k * 29 and the seed + k give each octave different noise.
            float sum = 0, weight = 0, w = 1;
            for (int k = 0; k < 3; k++)
            {
                sum += ValueNoise((float)x, (float)(k * 29), cell, seed + (uint32_t)k) * w;
                weight += w;
                w *= 0.5f;
                cell *= 0.5f;
            }
            return sum / weight;
        }

        // Everything from the ridge down in fill, the ridge itself in rim;
        // returns the ridge heights.
        std::vector<int> RidgeFill(Canvas& c, int baseY, int amplitude, float cell, uint32_t seed, const Rgba& fill, const Rgba& rim)
        {
            std::vector<int> tops(W);
            for (int x = 0; x < W; x++)
            {
                // The ridge lifts the top above baseY. For example, with baseY 124, amplitude 58
                // and a ridge value of 0.5, the top is row 95.
                int top = baseY - (int)(Ridge(x, cell, seed) * (float)amplitude);
                tops[x] = top;
                // Each column is filled down to the bottom edge. A later ridge therefore covers an
                // earlier one, which is why Valley draws the far, middle and near ridges in that
                // order.
                c.FillRect(x, top, 1, H - top, fill);
                c.Set(x, top, rim);
            }
            return tops;
        }

        // Row y maps to the position f along the stops, and the Bayer threshold dithers between
        // neighbouring stops. For example, with horizon 132 and three stops, y = 99 gives f = 1.5,
        // i = 1 and t = 0.5, so about half of that row takes stop 2.
        void SkyFill(Canvas& c, int horizon, const std::vector<Rgba>& stops)
        {
            int n = (int)stops.size();
            for (int y = 0; y < horizon; y++)
            {
                float f = (float)y / (float)horizon * (float)(n - 1);
                // Clamping i to n - 2 keeps stops[i + 1] a valid index.
                int i = (int)f < n - 1 ? (int)f : n - 2;
                float t = f - (float)i;
                for (int x = 0; x < W; x++)
                    c.Set(x, y, t > Bayer(x, y) ? stops[i + 1] : stops[i]);
            }
        }

        // Dithered rings of colour fading outwards from radius r0 to r1.
        void Glow(Canvas& c, float cx, float cy, float r0, float r1, const Rgba& color, float strength)
        {
            // The loop scans the square around the outer radius. Pixels outside the ring or off
            // the canvas are skipped.
            for (int y = (int)(cy - r1); y <= (int)(cy + r1); y++)
            {
                for (int x = (int)(cx - r1); x <= (int)(cx + r1); x++)
                {
                    float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
                    if (d < r0 || d > r1 || !c.Inside(x, y))
                        continue;
                    // The chance falls linearly from strength at r0 to zero at r1. Each chosen
                    // pixel keeps 60% of what is already there. Pixels inside r0 are left for the
                    // sun disc.
                    if ((1.0f - (d - r0) / (r1 - r0)) * strength > Bayer(x, y))
                        c.Set(x, y, Mix(c.Get(x, y), color, 0.4f));
                }
            }
        }

        // Layers are painted back to front: sky, stars, sun, far ridge, snow, shade, middle ridge,
        // village, fields, near ridge, pines. Phase 2 draws no sun at all.
        Canvas Valley(const ValleyLook& look, int phase)
        {
            Canvas c(W, H);
            // The horizon row 132 lies below the far ridge's base row 124, so the sky shows behind
            // every ridge and all of the gradient is used.
            SkyFill(c, 132, look.sky);
            if (look.stars)
            {
                // The fixed seed 301 puts the same stars in every build. The two thresholds make
                // white stars rare and dim blue ones more common.
                for (int y = 0; y < 110; y++)
                    for (int x = 0; x < W; x++)
                    {
                        float h = HashFloat(x, y, 301);
                        if (h < 0.0016f)
                            c.Set(x, y, Dim(Pal::white, 0.35f));
                        else if (h < 0.009f)
                            c.Set(x, y, Dim(Pal::blue3, 0.5f));
                    }
            }
            // The sun: high in the day, sinking red at dusk behind the far
            // ridge, a glow on the right horizon at dawn.
            if (phase == 0)
            {
                // The glow is drawn before the disc so that the disc covers the glow's centre.
                Glow(c, 52, 34, 9, 26, Dim(Pal::gold3, 0.35f), 0.6f);
                c.FillDisc(52, 34, 9, Dim(Pal::gold3, 0.3f));
            }
            else if (phase == 1)
            {
                Glow(c, 86, 112, 16, 46, Dim(Pal::gold2, 0.35f), 0.7f);
                c.FillDisc(86, 112, 16, Dim(Pal::red3, 0.3f));
                // These are streaks on rows 100, 104, ..., 124. Each is moved down by (y - 100) /
                // 8, which is 0 to 3 pixels, and runs 36 pixels wide across the setting sun.
                for (int y = 100; y < 128; y += 4)
                    c.FillRect(68, y + (y - 100) / 8, 36, 1, Dim(Pal::red2, 0.35f));
            }
            else if (phase == 3)
            {
                // At dawn there is only the glow, with a tiny inner radius, because the sun itself
                // is still below the ridge.
                Glow(c, 214, 122, 4, 60, Dim(Pal::gold3, 0.35f), 0.8f);
            }

            // Far mountains with snow on the peaks: the snow line follows
            // the ridge down a little, dithered at its lower edge.
            std::vector<int> far = RidgeFill(c, 124, 58, 44, 401, look.farFill, look.farRim);
            // The snow colour is halfway between the far rim and the lowest sky stop, then pulled
            // 35% toward a dimmed white.
            Rgba snow = Mix(look.farRim, look.sky.back(), 0.5f);
            snow = Mix(snow, Dim(Pal::white, 0.45f), 0.35f);
            for (int x = 0; x < W; x++)
            {
                // Only ridge points above row 94 get snow. The first depth / 3 rows are solid, and
                // dithered snow follows down to depth / 2. For example, far[x] = 80 gives depth
                // 14, solid rows 80..83 and dithered rows 84..87.
                int depth = 94 - far[x];
                for (int y = far[x]; y < far[x] + depth / 2 + 1 && depth > 0; y++)
                    if (y < far[x] + depth / 3 || Bayer(x, y) < 0.5f)
                        c.Set(x, y, snow);
            }
            // the near side of the mountains is in shade
            for (int y = 100; y < H; y++)
                for (int x = 0; x < W; x++)
                    if (c.Get(x, y) == look.farFill && (float)(y - 100) / 40.0f > Bayer(x, y) + 0.2f)
                        c.Set(x, y, Mix(look.farFill, look.midFill, 0.35f));
            // The shading pass above only recoloured pixels still exactly equal to farFill, so
            // snow and rim stayed as they were. This ridge is drawn afterwards and covers much of
            // that shade.
            std::vector<int> mid = RidgeFill(c, 150, 20, 56, 402, look.midFill, look.midRim);

            // The village on the middle hill: houses stand on the ridge.
            const int houses[][3] = {{142, 14, 9}, {158, 10, 8}, {171, 16, 11}, {190, 12, 8}, {205, 9, 7}, {118, 11, 8}};
            // The count runs across all houses, so each window has its own hash, and the same
            // window gets the same hash in every phase.
            int windowIndex = 0;
            for (const auto& house : houses)
            {
                // Each house is given as left x, width and wall height.
                int x = house[0], w = house[1], h = house[2];
                // base becomes the lowest ground point (the largest y) under the house's width.
                // The extra 2 rows, and the walls reaching h + 2 down, sink the house into the
                // slope so that it never floats above it.
                int base = mid[x];
                for (int i = x; i < x + w && i < W; i++)
                    base = std::max(base, mid[i]);
                base += 2;
                c.FillRect(x, base - h, w, h + 2, look.wall);
                // roof: a triangle one pixel wider than the walls
                for (int r = 0; r <= w / 2 + 1; r++)
                    c.FillRect(x - 1 + r, base - h - 1 - r, w + 2 - 2 * r, 1, look.roof);
                // Windows sit every 4 pixels, starting 2 pixels in from the left wall, for as long
                // as a 2-pixel window leaves room before the right wall. For example, w = 14 puts
                // windows at x + 2, x + 6 and x + 10.
                for (int wx = x + 2; wx + 2 <= x + w - 1; wx += 4)
                {
                    // The post-increment numbers the windows in drawing order. Adding or
                    // reordering houses therefore changes which windows are lit.
                    bool lit = HashFloat(windowIndex++, 0, 55) < look.windowsLit;
                    c.FillRect(wx, base - h + 3, 2, 2, lit ? look.windowLit : look.windowDark);
                }
            }
            // the chapel with its tower
            c.FillRect(226, mid[226] - 18, 6, 20, look.wall);
            // The tower's roof rows narrow by 2 pixels every second row over five rows.
            for (int r = 0; r < 5; r++)
                c.FillRect(226 + r / 2, mid[226] - 19 - r, 6 - (r / 2) * 2, 1, look.roof);
            // The chapel window uses hash index 99, apart from the house windows, but it follows
            // the same lit-share rule.
            c.FillRect(228, mid[226] - 13, 2, 3, HashFloat(99, 0, 55) < look.windowsLit ? look.windowLit : look.windowDark);

            // fields on the middle hill: rows of a second shade
            for (int y = 0; y < H; y++)
                for (int x = 0; x < W; x++)
                    if (c.Get(x, y) == look.midFill && y > mid[x] + 6 && ((y + x / 24) % 7) == 0 && Bayer(x, y) < 0.75f)
                        c.Set(x, y, Mix(look.midFill, look.midRim, 0.4f));

            // The near ridge is drawn over the foot of the village and the fields.
            std::vector<int> nearTops = RidgeFill(c, 180, 12, 40, 403, look.nearFill, look.nearRim);
            // About 30% of the columns, chosen by hash, get one extra rim pixel above the top,
            // which roughens the skyline.
            for (int x = 0; x < W; x++)
                if (HashFloat(x, 0, 404) < 0.3f)
                    c.Set(x, nearTops[x] - 1, look.nearRim);
            // pines on the near slope, in tiers
            Random r(407);
            // The fixed seed makes the same pines appear in every build. Candidates landing in
            // columns 97..149 are skipped, so fewer than 18 pines are drawn. Any change to the
            // order of the Range calls moves every later pine.
            for (int k = 0; k < 18; k++)
            {
                int x = r.Range(0, W - 1);
                if (x > 96 && x < 150)
                    continue;  // keep the view of the village open
                // The foot of each tree sits 2 to 8 rows below the ridge, so that the trees
                // overlap the slope.
                int height = r.Range(14, 26), base = nearTops[std::min(std::max(x, 0), W - 1)] + r.Range(2, 8);
                // The trunk is 3 pixels tall, ending one row below base.
                c.FillRect(x, base - 2, 1, 3, look.tree);
                for (int i = 2; i < height; i++)
                {
                    int fromTop = height - i;
                    int tier = (i - 2) % 5;
                    // The width shrinks toward the top, and each 5-row tier restarts wider. For
                    // height 20: i = 6 gives w = 5, while i = 7 starts a new tier with w = 9. The
                    // top row is always 1 pixel wide.
                    int w = 1 + 2 * std::max(0, fromTop / 3 - tier / 2);
                    c.FillRect(x - w / 2, base - i, w, 1, look.tree);
                }
            }
            return c;
        }

        // One lump is drawn per 7 pixels of width. w must be at least 14 so that lumps - 1 is not
        // zero; w = 44 gives 6 lumps and w = 26 gives 3.
        Canvas CloudDraw(int w, int h, uint32_t seed)
        {
            Canvas c(w, h);
            Rgba body = Dim(Pal::grey4, 0.35f), top = Dim(Pal::white, 0.3f), under = Dim(Pal::grey3, 0.45f);
            Random r(seed);
            int lumps = w / 7;
            for (int i = 0; i < lumps; i++)
            {
                // Lump centres are spread evenly from 15% to 85% of the width.
                float cx = (float)w * (0.15f + 0.7f * (float)i / (float)(lumps - 1));
                float ry = (float)h * (0.25f + 0.2f * r.Float());
                c.FillEllipse(cx, (float)h - 2.5f - ry * 0.6f, (float)w / (float)lumps * 0.9f, ry, body);
            }
            // A flat ellipse along the bottom joins the lumps into one level base.
            c.FillEllipse((float)w * 0.5f, (float)h - 2.5f, (float)w * 0.48f, 2.0f, body);
            // Body pixels with transparency directly above them become the bright top. Those with
            // transparency one or two rows below become the darker underside. The exact comparison
            // with body skips pixels that have already been recoloured.
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++)
                {
                    if (c.Get(x, y) != body)
                        continue;
                    if (c.Get(x, y - 1).a == 0 || (y > 0 && c.Get(x, y - 1).a == 0))
                        c.Set(x, y, top);
                    else if (c.Get(x, y + 1).a == 0 || c.Get(x, y + 2).a == 0)
                        c.Set(x, y, under);
                }
            return c;
        }
    }

    // The animation names added to the sheet must match the "Animation" and "Series" names in the
    // JSON written at the end.
    void AnimatedBackgroundMake(ArtSet& art)
    {
        const ValleyLook looks[4] = {
            // day
            {{Dim(Pal::blue2, 0.5f), Dim(Pal::blue3, 0.5f), Dim(Pal::blue4, 0.55f)},
             Dim(Pal::blue1, 0.4f), Dim(Pal::blue3, 0.5f), Dim(Pal::green1, 0.5f), Dim(Pal::green2, 0.5f),
             Dim(Pal::green0, 0.4f), Dim(Pal::green1, 0.45f), Dim(Pal::green0, 0.6f),
             Dim(Pal::brown2, 0.5f), Dim(Pal::red1, 0.5f), Dim(Pal::brown0, 0.4f), Dim(Pal::gold2, 0.3f), 0.0f, false},
            // dusk
            {{Dim(Pal::purple1, 0.5f), Dim(Pal::purple2, 0.55f), Dim(Pal::red2, 0.5f), Dim(Pal::gold1, 0.5f)},
             Dim(Pal::purple1, 0.45f), Dim(Pal::red2, 0.55f), Dim(Pal::purple0, 0.35f), Dim(Pal::purple1, 0.45f),
             Dim(Pal::ink, 0.15f), Dim(Pal::purple0, 0.35f), Dim(Pal::ink, 0.1f),
             Dim(Pal::brown1, 0.55f), Dim(Pal::red0, 0.45f), Dim(Pal::brown0, 0.5f), Dim(Pal::gold2, 0.3f), 0.45f, false},
            // night
            {{Dim(Pal::ink, 0.0f), Dim(Pal::blue0, 0.35f), Dim(Pal::blue1, 0.5f)},
             Dim(Pal::blue0, 0.3f), Dim(Pal::blue1, 0.4f), Dim(Pal::blue0, 0.15f), Dim(Pal::blue0, 0.35f),
             Dim(Pal::ink, 0.0f), Dim(Pal::blue0, 0.1f), Dim(Pal::ink, 0.0f),
             Dim(Pal::grey0, 0.4f), Dim(Pal::ink, 0.1f), Dim(Pal::ink, 0.0f), Dim(Pal::gold2, 0.25f), 0.9f, true},
            // dawn
            {{Dim(Pal::blue1, 0.5f), Dim(Pal::purple2, 0.55f), Dim(Pal::red3, 0.55f), Dim(Pal::gold3, 0.55f)},
             Dim(Pal::purple1, 0.45f), Dim(Pal::purple3, 0.55f), Dim(Pal::teal0, 0.45f), Dim(Pal::teal1, 0.5f),
             Dim(Pal::green0, 0.5f), Dim(Pal::teal0, 0.45f), Dim(Pal::ink, 0.15f),
             Dim(Pal::brown1, 0.5f), Dim(Pal::red1, 0.55f), Dim(Pal::brown0, 0.45f), Dim(Pal::gold2, 0.3f), 0.2f, false},
        };
        const char* const phases[4] = {"Day", "Dusk", "Night", "Dawn"};

        // Each cell of 48 x 16 working pixels holds the largest frames, the 44 x 12 cloud and the
        // 16 x 16 moon.
        SpriteSheet& sheet = art.SheetAdd("Sprites/Valley", 48 * SCALE, 16 * SCALE, 4);
        for (int i = 0; i < 4; i++)
        {
            std::string image = std::string("Backgrounds/Valley/") + phases[i];
            // The loop index is also the phase passed to Valley, so the looks, the phase names and
            // the sun cases must share the order day, dusk, night, dawn.
            art.ImageAdd(image, Valley(looks[i], i).Scaled(SCALE));
            // Each picture becomes an animation named after its phase, which is the name the JSON
            // series lists.
            sheet.ImageAnimationAdd(phases[i], image);
        }

        // Each cloud is a single-frame animation. The two sizes use different seeds, so their
        // lumps differ.
        sheet.AnimationAdd("Cloud", {sheet.FrameAdd(CloudDraw(44, 12, 3).Scaled(SCALE))}, 33);
        sheet.AnimationAdd("CloudSmall", {sheet.FrameAdd(CloudDraw(26, 9, 4).Scaled(SCALE))}, 33);

        // A bird flapping: wings up, level, down, level.
        const Canvas::Legend birdInk[] = {{'x', Dim(Pal::ink, 0.1f)}};
        // Each frame is four strings of seven characters, which matches Canvas bird(7, 4).
        const char* wingsUp[] = {"x.....x", ".x...x.", "..xxx..", "...x..."};
        const char* wingsLevel[] = {".......", "xxx.xxx", "..xxx..", "...x..."};
        const char* wingsDown[] = {".......", "...x...", ".xxxxx.", "x..x..x"};
        std::vector<int> flap;
        // The level frame is used twice, so the four-frame loop goes up, level, down, level and
        // then wraps back to up.
        for (const char* const* rows : {wingsUp, wingsLevel, wingsDown, wingsLevel})
        {
            Canvas bird(7, 4);
            bird.Ascii(0, 0, rows, 4, birdInk, 1);
            flap.push_back(sheet.FrameAdd(bird.Scaled(SCALE)));
        }
        sheet.AnimationAdd("Bird", flap, 110);

        // A shooting star heading down to the left, its tail fading.
        Canvas star(16, 7);
        for (int i = 0; i < 16; i++)
        {
            // y runs from 6 at the head (i = 0) to 0 at the tail (i = 15). The head is therefore
            // low on the left, matching the left-and-down velocity in the JSON.
            int y = 6 - (i * 7) / 16;
            float t = (float)i / 15.0f;
            Rgba tail = t < 0.15f ? Dim(Pal::white, 0.1f) : (t < 0.5f ? Dim(Pal::blue4, 0.3f) : Dim(Pal::blue3, 0.45f));
            // The alpha falls from 255 at the head to 51 at the tail.
            star.Set(i, y, tail.WithAlpha((int)(255.0f * (1.0f - t * 0.8f))));
        }
        // Two extra pixels beside the head make it thicker.
        star.Set(0, 5, Dim(Pal::blue4, 0.3f));
        star.Set(1, 6, Dim(Pal::blue4, 0.3f));
        sheet.AnimationAdd("ShootingStar", {sheet.FrameAdd(star.Scaled(SCALE))}, 33);

        // A crescent moon.
        Canvas moon(16, 16);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++)
            {
                // The moon is a radius-6 disc centred on (8, 8), minus a radius-√26 disc shifted 3
                // right and 2 up. That leaves a crescent toward the lower left, split into two
                // shades along the line dx + dy = 2.
                float dx = x + 0.5f - 8, dy = y + 0.5f - 8, ex = dx - 3.0f, ey = dy + 2.0f;
                bool in = dx * dx + dy * dy <= 36.0f, bite = ex * ex + ey * ey <= 26.0f;
                if (in && !bite)
                    moon.Set(x, y, (dx + dy > 2.0f) ? Dim(Pal::grey3, 0.3f) : Dim(Pal::grey4, 0.25f));
            }
        // In the JSON the moon starts at 15 s, as dusk fades toward night. Every sprite's start
        // plus its fades and opaque time ends before 36 s. The two mirrored sprites use a Scale of
        // -1|1.
        sheet.AnimationAdd("Moon", {sheet.FrameAdd(moon.Scaled(SCALE))}, 33);

        // One loop of 36 s: each picture 6 s alone, then 3 s of cross-fade
        // into the next. Sprite times are chosen so that every sprite has
        // faded out before the loop starts again.
        art.TextAdd("Backgrounds/Valley.json", R"({
    "Duration": 36000,
    "SpriteResourceFile": "Sprites/Valley",
    "Items": [
        {"Type": "SpriteAnimationSeries", "Series": ["Day", "Dusk", "Night", "Dawn"], "OpaqueDuration": 6000, "FadeDuration": 3000},
        {"Type": "Sprite", "Animation": "Moon", "StartTime": 15000, "FadeDuration": 3000, "OpaqueDuration": 7000,
         "Position": "792|168", "Velocity": "-10|-8"},
        {"Type": "Sprite", "Animation": "ShootingStar", "StartTime": 19500, "FadeDuration": 100, "OpaqueDuration": 450,
         "Position": "620|70", "Velocity": "-640|280"},
        {"Type": "Sprite", "Animation": "ShootingStar", "StartTime": 23200, "FadeDuration": 100, "OpaqueDuration": 350,
         "Position": "330|40", "Velocity": "-700|300"},
        {"Type": "Sprite", "Animation": "Cloud", "StartTime": 0, "FadeDuration": 2000, "OpaqueDuration": 11000,
         "Position": "180|120", "Velocity": "36|0"},
        {"Type": "Sprite", "Animation": "CloudSmall", "StartTime": 2500, "FadeDuration": 2000, "OpaqueDuration": 8000,
         "Position": "620|64", "Velocity": "24|0"},
        {"Type": "Sprite", "Animation": "CloudSmall", "StartTime": 27000, "FadeDuration": 2500, "OpaqueDuration": 3500,
         "Position": "300|90", "Velocity": "30|0", "Scale": "-1|1"},
        {"Type": "Sprite", "Animation": "Bird", "StartTime": 1500, "FadeDuration": 400, "OpaqueDuration": 9000,
         "Position": "-40|300", "Velocity": "118|-14"},
        {"Type": "Sprite", "Animation": "Bird", "StartTime": 1700, "FadeDuration": 400, "OpaqueDuration": 9000,
         "Position": "-80|326", "Velocity": "116|-13"},
        {"Type": "Sprite", "Animation": "Bird", "StartTime": 1600, "FadeDuration": 400, "OpaqueDuration": 9000,
         "Position": "-96|288", "Velocity": "120|-15"},
        {"Type": "Sprite", "Animation": "Bird", "StartTime": 28200, "FadeDuration": 500, "OpaqueDuration": 6500,
         "Position": "1060|250", "Velocity": "-130|-10", "Scale": "-1|1"}
    ]
}
)");
    }
}
