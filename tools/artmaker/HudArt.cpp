// The play state's overlays: the score digits ("Sprites/Score"), the lives
// indicator "num_5", the start message "game_start", the editor palette's
// background "Editor" and the mouse pointer "Cursor".

#include <string>

#include "ArtSet.h"
#include "Palette.h"
#include "PixelFont.h"

namespace ArtMaker
{
    namespace
    {
        // Text with an ink outline (diagonals too) and a drop shadow row.
        Canvas LabelDraw(PixelFont::Size size, const char* text, const Rgba& color, const Rgba& shade)
        {
            // The canvas has a one-pixel margin on each side for the outline and one extra row
            // below for the shadow. The shade is drawn one row lower first, so the main colour
            // covers it except along the bottom. The label comes back unscaled, so the caller's
            // scale applies to it.
            int w = PixelFont::TextWidth(size, text), h = PixelFont::GlyphHeight(size);
            Canvas glyphs(w + 2, h + 3);
            PixelFont::Draw(glyphs, size, 1, 2, text, shade);
            PixelFont::Draw(glyphs, size, 1, 1, text, color);
            glyphs.Outline(Pal::ink, true);
            return glyphs;
        }

        // Expects digit 0 to 9, since it builds the character as '0' + digit.
        Canvas ScoreDigitDraw(int digit)
        {
            // 3 x 5 digits drawn three times larger: the five score sprites
            // stand only 13 pixels apart.
            char text[2] = {(char)('0' + digit), 0};
            // A 5 x 7 canvas leaves a one-pixel border around the 3 x 5 glyph at (1, 1) for the
            // outline.
            Canvas art(5, 7);
            PixelFont::Draw(art, PixelFont::SMALL, 1, 1, text, Pal::gold3);
            // lower half a shade darker, like the title text
            for (int y = 4; y < 7; y++)
                for (int x = 0; x < 5; x++)
                    if (art.Get(x, y) == Pal::gold3)
                        art.Set(x, y, Pal::gold2);
            // The darkening runs before the outline, so it changes only gold3 glyph pixels: rows 4
            // to 6 hold the glyph's last two rows.
            art.Outline(Pal::ink, true);
            // Scaled by 3, the art is 15 x 21. Placed at (0, 1) in the 16 x 24 frame, it leaves
            // one empty column on the right and two empty rows at the bottom.
            Canvas frame(16, 24);
            frame.Draw(art.Scaled(3), 0, 1);
            return frame;
        }

        Canvas LivesDraw()
        {
            // Two overlapping rectangles give the badge cut corners.
            Canvas c(16, 16);
            // round dark badge
            c.FillRect(1, 2, 14, 12, Pal::grey0);
            c.FillRect(2, 1, 12, 14, Pal::grey0);
            c.FillRect(2, 2, 12, 1, Pal::grey1);
            c.Outline(Pal::ink);
            // heart
            const char* heart[] = {
                ".rr.rr.",
                "rRRrrrr",
                "rRrrrrr",
                "rrrrrrr",
                ".rrrrr.",
                "..rrr..",
                "...r...",
            };
            const Canvas::Legend legend[] = {{'r', Pal::red2}, {'R', Pal::red3}};
            // The heart gets its own canvas, so its ink outline wraps only the heart before it is
            // laid over the badge. Placed at (2, 4), it covers x 2 to 8 and y 4 to 10; its bottom
            // three rows are then darkened from red2 to red1.
            Canvas h(16, 16);
            h.Ascii(2, 4, heart, 7, legend, 2);
            for (int x = 2; x < 9; x++)
                for (int y = 8; y < 11; y++)
                    if (h.Get(x, y) == Pal::red2)
                        h.Set(x, y, Pal::red1);
            h.Outline(Pal::ink);
            c.Draw(h, 0, 0);
            // the count
            Canvas digit(16, 16);
            PixelFont::Draw(digit, PixelFont::SMALL, 11, 6, "5", Pal::white);
            digit.Outline(Pal::ink);
            c.Draw(digit, 0, 0);
            return c.Scaled(SCALE);
        }

        Canvas StartDraw()
        {
            const int W = 160, H = 32;
            Canvas c(W, H);
            // translucent panel with an ink rim and a gold inner line
            c.FillRect(1, 1, W - 2, H - 2, Pal::ink.WithAlpha(205));
            c.FrameRect(0, 0, W, H, Pal::ink);
            c.FrameRect(2, 2, W - 4, H - 4, Pal::gold1);
            c.FrameRect(3, 3, W - 6, H - 6, Pal::gold0);
            for (int x = 6; x < W - 6; x += 4)
                c.Set(x, 5, Pal::gold0);

            Canvas title = LabelDraw(PixelFont::LARGE, "PRESS SPACE", Pal::gold3, Pal::gold1);
            // The title is centred with integer division, so an odd leftover width leaves the
            // extra pixel on the right.
            c.Draw(title, (W - title.Width()) / 2, 7);
            Canvas hint = LabelDraw(PixelFont::SMALL, "A/D MOVE  SPACE JUMP  S+SPACE SLIDE", Pal::grey4, Pal::grey2);
            c.Draw(hint, (W - hint.Width()) / 2, 20);
            return c.Scaled(SCALE);
        }

        Canvas EditorDraw()
        {
            // Drawn at half the game's resolution: the palette cells are
            // centred 58 pixels in, which is not on the four-pixel grid.
            const int W = 120, H = 384;
            Canvas c(W, H);
            for (int y = 0; y < H; y++)
            {
                for (int x = 0; x < W; x++)
                {
                    // Two families of diagonal lines every 16 pixels form a lattice. The 1024
                    // keeps x - y + 1 non-negative for every pixel here, since x - y is never
                    // below -383.
                    Rgba p = ((x + y) % 16 == 0 || (x - y + 1024) % 16 == 0) ? Pal::grey1 : Pal::grey0;
                    c.Set(x, y, p.WithAlpha(236));
                }
            }
            c.FillRect(0, 0, 2, H, Pal::ink);
            c.FillRect(2, 0, 1, H, Pal::grey2);
            c.FillRect(3, 0, 1, H, Pal::grey1);

            // one recessed slot per palette entry: 3 x 8 bricks, 3 x 3 flags
            auto slot = [&](int x, int y) {
                c.FillRect(x, y, 32, 32, Pal::ink.WithAlpha(230));
                c.FillRect(x + 1, y + 1, 30, 30, Pal::grey0.WithAlpha(240));
                c.FillRect(x + 1, y + 31, 31, 1, Pal::grey2);
                c.FillRect(x + 31, y + 1, 1, 31, Pal::grey2);
            };
            // There are eight rows of three brick slots from y 13, then three rows of flag slots
            // from y 269. The last flag row ends at 365, just above the label at 368. A slot
            // centre lies at (13 + 16) * 2 = 58 game pixels.
            for (int j = 0; j < 8; j++)
                for (int i = 0; i < 3; i++)
                    slot(13 + 32 * i, 13 + 32 * j);
            for (int j = 0; j < 3; j++)
                for (int i = 0; i < 3; i++)
                    slot(13 + 32 * i, 269 + 32 * j);

            Canvas bricks = LabelDraw(PixelFont::SMALL, "BRICKS", Pal::grey4, Pal::grey2);
            c.Draw(bricks, (W - bricks.Width()) / 2 + 6, 2);
            Canvas flags = LabelDraw(PixelFont::SMALL, "FLAGS  CTRL SHOWS", Pal::grey4, Pal::grey2);
            c.Draw(flags, (W - flags.Width()) / 2 + 6, 368);
            // Scaled by 2, the canvas becomes 240 x 768 game pixels.
            return c.Scaled(2);
        }

        Canvas CursorDraw()
        {
            const char* arrow[] = {
                "o.......",
                "oo......",
                "owo.....",
                "owwo....",
                "owwwo...",
                "owwwwo..",
                "owwwwwo.",
                "owwwwooo",
                "owowwo..",
                "oo.owwo.",
                "....owo.",
                ".....o..",
            };
            const Canvas::Legend legend[] = {{'o', Pal::ink}, {'w', Pal::white}};
            Canvas c(8, 12);
            // The arrow's tip is at (0, 0). Its 8 x 12 art scales by 3 to 24 x 36.
            c.Ascii(0, 0, arrow, 12, legend, 2);
            // These two pixels replace white just inside the left edge with grey4.
            c.Set(1, 2, Pal::grey4);
            c.Set(1, 3, Pal::grey4);
            return c.Scaled(3);
        }
    }

    void HudMake(ArtSet& art)
    {
        // The score cells are 16 x 24 without SCALE, because each frame is already at its final
        // size. There are ten columns, one per digit, and the animations are named "0" to "9".
        SpriteSheet& score = art.SheetAdd("Sprites/Score", 16, 24, 10);
        for (int digit = 0; digit <= 9; digit++)
            score.AnimationAdd(std::to_string(digit), {score.FrameAdd(ScoreDigitDraw(digit))}, 33);

        art.ImageAdd("num_5", LivesDraw());
        art.ImageAdd("game_start", StartDraw());
        art.ImageAdd("Editor", EditorDraw());
        art.ImageAdd("Cursor", CursorDraw());
    }
}
