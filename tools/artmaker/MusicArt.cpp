// "Sprites/Music": the banner that sweeps across the top of the screen when
// a theme starts, one ribbon per track with its title. "Tavik" is drawn four
// times larger by the game: its ribbon cell holds only a medallion in the
// middle, whose right edge is where the sliding background begins.

#include <string>

#include "ArtSet.h"
#include "Palette.h"
#include "PixelFont.h"

namespace ArtMaker
{
    namespace
    {
        // The ribbon cell before scaling; the sheet's cells are W * SCALE by H * SCALE.
        const int W = 128, H = 16;

        struct Ramp
        {
            Rgba dark, mid, light;
        };

        // Fits a 5 x 7 box from (x, y): a 3 x 2 head on rows 5-6, the stem in column x + 2 on rows
        // 0-4, and a two-pixel diagonal flag.
        void NoteDraw(Canvas& c, int x, int y, const Rgba& color)
        {
            // an eighth note: head, stem and flag
            c.FillRect(x, y + 5, 3, 2, color);
            c.FillRect(x + 1, y + 4, 2, 1, color);
            c.FillRect(x + 2, y, 1, 5, color);
            c.Set(x + 3, y + 1, color);
            c.Set(x + 4, y + 2, color);
        }

        // Layers, in order: the tails, their fold shadows, the band, then an ink outline. The
        // title and the notes go on separate canvases so that this first outline does not ring the
        // text.
        Canvas RibbonDraw(const char* title, const Ramp& ramp, int frame)
        {
            Canvas c(W, H);
            // tails with a notch, folded behind the band
            for (int y = 3; y < 15; y++)
            {
                // For y = 3..8 the notch is 4,4,3,3,2,2 and for y = 9..14 it is 2,2,3,3,4,4. So
                // the left tail starts at x 4 at its ends and at x 2 in the middle. The right
                // tail, starting at W - 12 with the same width, is its mirror.
                int notch = 4 - (y < 9 ? y - 3 : 14 - y) / 2;
                c.FillRect(notch, y, 12 - notch, 1, ramp.dark);
                c.FillRect(W - 12, y, 12 - notch, 1, ramp.dark);
            }
            // Translucent ink columns at 10-11 and W-12..W-11 darken where each tail meets the
            // band. The band (x 12..W-13) leaves the right-hand strip uncovered.
            c.FillRect(10, 3, 2, 12, Pal::ink.WithAlpha(160));
            c.FillRect(W - 12, 3, 2, 12, Pal::ink.WithAlpha(160));
            // the band
            c.FillRect(12, 1, W - 24, 13, ramp.mid);
            c.FillRect(12, 1, W - 24, 1, ramp.light);
            c.FillRect(12, 13, W - 24, 1, ramp.dark);
            c.Outline(Pal::ink);

            Canvas text(W, H);
            int tw = PixelFont::TextWidth(PixelFont::LARGE, title);
            // The title is centred, then shifted 5 pixels right to make room for the notes at tx -
            // 13 and tx - 7. For example, "GUMMARK" is 7 glyphs of 5 pixels plus 6 gaps, 41 in
            // all, giving tx = 43 + 5 = 48.
            int tx = (W - tw) / 2 + 5;
            // An ink copy one row lower, under the white one, gives the title a drop shadow.
            PixelFont::Draw(text, PixelFont::LARGE, tx, 5, title, Pal::ink);
            PixelFont::Draw(text, PixelFont::LARGE, tx, 4, title, Pal::white);
            c.Draw(text, 0, 0);
            // notes before the title, bobbing
            Canvas notes(W, H);
            // In frame 1 the first note drops a row and the second rises one, so the two bob
            // against each other.
            NoteDraw(notes, tx - 13, 3 + (frame ? 1 : 0), Pal::gold3);
            NoteDraw(notes, tx - 7, 4 - (frame ? 1 : 0), Pal::gold2);
            notes.Outline(Pal::ink);
            c.Draw(notes, 0, 0);
            return c;
        }

        // A 16 x 16 medallion is placed at x 56..71 of an otherwise empty 128-wide cell, so its
        // right edge lies at x 72.
        Canvas MedallionDraw(int frame)
        {
            Canvas c(W, H);
            const int cx = W / 2;
            Canvas m(16, 16);
            // sun rays turning between the frames
            for (int i = 0; i < 16; i++)
            {
                // A ray lights every fourth pixel along all four borders, shifted one step per
                // frame. Frame 1, for example, lights i = 3, 7, 11 and 15, so four frames complete
                // one turn.
                bool ray = ((i + frame) % 4) == 0;
                if (ray)
                {
                    m.Set(i, 0, Pal::gold2);
                    m.Set(i, 15, Pal::gold2);
                    m.Set(0, i, Pal::gold2);
                    m.Set(15, i, Pal::gold2);
                }
            }
            // The discs are drawn in this order: the ink rim, the gold body, a lighter face set up
            // and to the left, then a small highlight.
            m.FillDisc(8, 8, 6.6f, Pal::ink);
            m.FillDisc(8, 8, 5.8f, Pal::gold1);
            m.FillDisc(7.4f, 7.4f, 4.6f, Pal::gold2);
            m.FillDisc(6.5f, 6.5f, 1.6f, Pal::gold3);
            // the T rune
            m.FillRect(5, 5, 6, 2, Pal::red1);
            m.FillRect(7, 5, 2, 7, Pal::red1);
            m.FillRect(5, 5, 6, 1, Pal::red2);
            c.Draw(m, cx - 8, 0);
            return c;
        }
    }

    void MusicMake(ArtSet& art)
    {
        SpriteSheet& sheet = art.SheetAdd("Sprites/Music", W * SCALE, H * SCALE, 2);
        // Scales each canvas to the sheet's cell size and returns the new frame's index.
        auto add = [&](const Canvas& c) { return sheet.FrameAdd(c.Scaled(SCALE)); };
        struct Banner
        {
            const char* animation;
            const char* title;
            Ramp ramp;
        };
        const Banner banners[6] = {
            {"Basic", "KRAMBLETON", {Pal::green0, Pal::green1, Pal::green2}},
            {"Ossik", "OSSIK DROM", {Pal::grey0, Pal::grey1, Pal::grey2}},
            {"Gummark", "GUMMARK", {Pal::teal0, Pal::teal1, Pal::teal2}},
            {"Vorrins", "VORRINS", {Pal::purple0, Pal::purple1, Pal::purple2}},
            {"Ninja", "GRINDLE VAROOM", {Pal::blue0, Pal::blue1, Pal::blue2}},
            {"Rallo", "VELK RALLO", {Pal::red0, Pal::red1, Pal::red2}},
        };
        for (const Banner& b : banners)
        {
            int a = add(RibbonDraw(b.title, b.ramp, 0));
            int c = add(RibbonDraw(b.title, b.ramp, 1));
            // Each banner alternates between its two note positions.
            sheet.AnimationAdd(b.animation, {a, c}, 250);
        }
        int a = add(MedallionDraw(0));
        int b = add(MedallionDraw(1));
        int c = add(MedallionDraw(2));
        int d = add(MedallionDraw(3));
        // The four ray phases, in order, make the rays turn.
        sheet.AnimationAdd("Tavik", {a, b, c, d}, 150);
    }
}
