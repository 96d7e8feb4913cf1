// The art of the layer viewer's gallery (tests/fixtures/gallery): one GUI
// layer per widget family, each with its own sprite resource file
// "GUI/Gallery<Family>/Sprites". Drawn like the game's GUI art (ink
// outlines, the game's palette, four times larger pixels) and placed by
// top-left corners. Other widget families add a function here and a call in
// GalleryMake.
//
//     artmaker --gallery <repo>/tests/fixtures/gallery

#include <cmath>

#include "ArtSet.h"
#include "Palette.h"

namespace ArtMaker
{
    namespace
    {
        // One sheet per layer: cells of w x h art pixels (written 4x).
        SpriteSheet& LayerSheet(ArtSet& art, const std::string& layer, const std::string& sheet, int w, int h, int columns)
        {
            SpriteSheet& s = art.SheetAdd("GUI/" + layer + "/" + sheet, w * SCALE, h * SCALE, columns);
            s.ResourceSet("GUI/" + layer + "/Sprites");
            return s;
        }

        // A cut gem turning: the facets' light moves across in four steps.
        Canvas GemDraw(int step)
        {
            Canvas c(16, 16);
            const Rgba facets[4] = {Pal::teal0, Pal::teal1, Pal::teal2, Pal::blue4};
            for (int y = 2; y < 14; y++)
            {
                int half = (y < 6) ? (y - 2) * 2 + 3 : (14 - y);
                for (int x = 8 - half; x < 8 + half; x++)
                {
                    int band = ((x - 8 + half) * 4 / (2 * half) + step) % 4;
                    c.Set(x, y, facets[band]);
                }
            }
            c.Set(6 + step % 3, 4, Pal::white);
            c.Outline(Pal::ink);
            return c.Scaled(SCALE);
        }

        // A framed plate with a striped band, wider than the area it sits in.
        Canvas BannerDraw()
        {
            const int W = 60, H = 14;
            Canvas c(W, H);
            c.FillRect(1, 1, W - 2, H - 2, Pal::purple1);
            for (int x = 2; x < W - 2; x += 4)
                c.FillRect(x, 4, 2, H - 8, Pal::purple2);
            c.FillRect(1, 1, W - 2, 1, Pal::purple3);
            c.FrameRect(0, 0, W, H, Pal::ink);
            c.FrameRect(2, 2, W - 4, H - 4, Pal::gold1);
            return c.Scaled(SCALE);
        }

        // A small landscape for the screen fill: sky, sun, two rows of hills.
        Canvas SceneryDraw()
        {
            const int W = 64, H = 32;
            Canvas c(W, H);
            for (int y = 0; y < H; y++)
                c.FillRect(0, y, W, 1, Mix(Pal::blue2, Pal::gold3, (float)y / (float)H));
            c.FillDisc(46.0f, 10.0f, 5.0f, Pal::gold2);
            c.FillDisc(46.0f, 10.0f, 3.0f, Pal::gold3);
            for (int x = 0; x < W; x++)
            {
                int far = 19 + (int)std::lround(3.0 * std::sin(x * 0.21));
                int near = 24 + (int)std::lround(2.0 * std::sin(x * 0.37 + 1.0));
                c.FillRect(x, far, 1, H - far, Pal::green1);
                c.FillRect(x, near, 1, H - near, Pal::green2);
                c.Set(x, near, Pal::green3);
            }
            c.FrameRect(0, 0, W, H, Pal::ink);
            return c.Scaled(SCALE);
        }

        // The empty trough of a progress bar.
        Canvas BarBackDraw()
        {
            const int W = 64, H = 8;
            Canvas c(W, H);
            c.FillRect(1, 1, W - 2, H - 2, Pal::grey0);
            c.FillRect(2, H - 3, W - 4, 1, Pal::grey1);
            c.FrameRect(0, 0, W, H, Pal::ink);
            return c.Scaled(SCALE);
        }

        // What fills the trough: gold with a lit top row and notches.
        Canvas BarFillDraw()
        {
            const int W = 62, H = 6;
            Canvas c(W, H);
            c.FillRect(0, 0, W, H, Pal::gold1);
            c.FillRect(0, 0, W, 1, Pal::gold3);
            c.FillRect(0, 1, W, 1, Pal::gold2);
            c.FillRect(0, H - 1, W, 1, Pal::gold0);
            for (int x = 7; x < W; x += 8)
                c.FillRect(x, 1, 1, H - 2, Pal::gold0);
            return c.Scaled(SCALE);
        }

        // A lamp in three states: off, lit, broken.
        Canvas LampDraw(int state)
        {
            Canvas c(16, 16);
            Rgba glass = (state == 1) ? Pal::gold2 : Pal::grey2;
            c.FillDisc(7.5f, 6.5f, 5.0f, glass);
            if (state == 1)
            {
                c.FillDisc(6.0f, 5.0f, 2.0f, Pal::gold3);
                c.Set(5, 4, Pal::white);
            }
            if (state == 2)
            {
                c.Line(5, 3, 8, 7, Pal::ink);
                c.Line(8, 7, 6, 10, Pal::ink);
                c.Line(8, 7, 11, 6, Pal::ink);
            }
            c.FillRect(5, 11, 6, 2, Pal::grey1);
            c.FillRect(5, 13, 6, 1, Pal::grey0);
            c.Outline(Pal::ink);
            return c.Scaled(SCALE);
        }

        // The joystick's base: a round pad with a groove and four arrows.
        Canvas PadDraw()
        {
            const int S = 40;
            Canvas c(S, S);
            c.FillDisc(19.5f, 19.5f, 19.0f, Pal::grey1);
            c.FillDisc(19.5f, 19.5f, 17.0f, Pal::grey0);
            c.FillDisc(19.5f, 19.5f, 12.0f, Pal::grey1.WithAlpha(255));
            c.FillDisc(19.5f, 19.5f, 11.0f, Pal::grey0);
            const int arrows[4][2] = {{19, 3}, {19, 36}, {3, 19}, {36, 19}};
            for (const auto& a : arrows)
                c.FillRect(a[0], a[1], 2, 1, Pal::grey3), c.FillRect(a[0], a[1], 1, 2, Pal::grey3);
            c.Outline(Pal::ink);
            return c.Scaled(SCALE);
        }

        // The nub: a knob lit from above; pressed, it is darker.
        Canvas NubDraw(bool pressed)
        {
            Canvas c(12, 12);
            c.FillDisc(5.5f, 5.5f, 5.0f, pressed ? Pal::red1 : Pal::red2);
            c.FillDisc(4.5f, 4.0f, 2.0f, pressed ? Pal::red2 : Pal::red3);
            c.Set(4, 3, Pal::white);
            c.Outline(Pal::ink);
            return c.Scaled(SCALE);
        }

        void SpriteGalleryMake(ArtSet& art)
        {
            SpriteSheet& gems = LayerSheet(art, "GallerySprite", "Gem", 16, 16, 4);
            std::vector<int> cells;
            for (int step = 0; step < 4; step++)
                cells.push_back(gems.FrameAdd(GemDraw(step)));
            gems.AnimationAdd("Gem", cells, 150, "Loop", "TopLeft");
            Canvas banner = BannerDraw();
            SpriteSheet& banners = LayerSheet(art, "GallerySprite", "Banner", banner.Width() / SCALE, banner.Height() / SCALE, 1);
            banners.AnimationAdd("Banner", {banners.FrameAdd(banner)}, 0, "Loop", "TopLeft");
        }

        void ScreenFillGalleryMake(ArtSet& art)
        {
            Canvas scenery = SceneryDraw();
            SpriteSheet& sheet = LayerSheet(art, "GalleryScreenFill", "Scenery", scenery.Width() / SCALE, scenery.Height() / SCALE, 1);
            sheet.AnimationAdd("Scenery", {sheet.FrameAdd(scenery)}, 0, "Loop", "TopLeft");
        }

        void ProgressGalleryMake(ArtSet& art)
        {
            SpriteSheet& back = LayerSheet(art, "GalleryProgress", "BarBack", 64, 8, 1);
            back.AnimationAdd("BarBack", {back.FrameAdd(BarBackDraw())}, 0, "Loop", "TopLeft");
            SpriteSheet& fill = LayerSheet(art, "GalleryProgress", "BarFill", 62, 6, 1);
            fill.AnimationAdd("BarFill", {fill.FrameAdd(BarFillDraw())}, 0, "Loop", "TopLeft");
        }

        void StateGalleryMake(ArtSet& art)
        {
            SpriteSheet& lamps = LayerSheet(art, "GalleryState", "Lamps", 16, 16, 3);
            lamps.AnimationAdd("LampOff", {lamps.FrameAdd(LampDraw(0))}, 0, "Loop", "TopLeft");
            lamps.AnimationAdd("LampOn", {lamps.FrameAdd(LampDraw(1))}, 0, "Loop", "TopLeft");
            lamps.AnimationAdd("LampBroken", {lamps.FrameAdd(LampDraw(2))}, 0, "Loop", "TopLeft");
        }

        void JoystickGalleryMake(ArtSet& art)
        {
            SpriteSheet& pad = LayerSheet(art, "GalleryJoystick", "Pad", 40, 40, 1);
            pad.AnimationAdd("Pad", {pad.FrameAdd(PadDraw())}, 0, "Loop", "TopLeft");
            SpriteSheet& nub = LayerSheet(art, "GalleryJoystick", "Nub", 12, 12, 2);
            nub.AnimationAdd("Nub", {nub.FrameAdd(NubDraw(false))}, 0, "Loop", "TopLeft");
            nub.AnimationAdd("NubPressed", {nub.FrameAdd(NubDraw(true))}, 0, "Loop", "TopLeft");
        }
    }

    void GalleryMake(ArtSet& art)
    {
        SpriteGalleryMake(art);
        ScreenFillGalleryMake(art);
        ProgressGalleryMake(art);
        StateGalleryMake(art);
        JoystickGalleryMake(art);
    }
}
