// "Sprites/Brick": every brick kind of the field in 16 x 16 pixel art, drawn
// four times larger into 64 x 64 cells.

#include <string>

#include "ArtSet.h"
#include "Palette.h"
#include "PixelFont.h"

namespace ArtMaker
{
    namespace
    {
        const int CELL = 16;

        // A bevelled block: ink outline, light top and left edge, dark bottom
        // and right edge.
        void BlockDraw(Canvas& c, const Rgba& dark, const Rgba& mid, const Rgba& light, const Rgba& shine)
        {
            // The order matters: the ink fill leaves a one-pixel outline once mid covers 1..14,
            // and the dark bottom row and right column are drawn after the light ones, so the
            // corners (1, 14) and (14, 1) end up dark. The three shine pixels then overwrite the
            // light corner at (1, 1).
            c.FillRect(0, 0, CELL, CELL, Pal::ink);
            c.FillRect(1, 1, CELL - 2, CELL - 2, mid);
            c.FillRect(1, 1, CELL - 2, 1, light);
            c.FillRect(1, 1, 1, CELL - 2, light);
            c.FillRect(1, CELL - 2, CELL - 2, 1, dark);
            c.FillRect(CELL - 2, 1, 1, CELL - 2, dark);
            c.Set(1, 1, shine);
            c.Set(2, 1, shine);
            c.Set(1, 2, shine);
        }

        // A raised stud: a 2 x 2 light square with a dark shadow.
        void StudDraw(Canvas& c, int x, int y, const Rgba& dark, const Rgba& light, const Rgba& shine)
        {
            // The stud covers a 3 x 3 area from (x, y): a light 2 x 2 square with its top-left
            // pixel in shine, then a dark column at x + 2 and a dark row at y + 2. A stud at (7,
            // 7) spans 7..9, the centre of the 16-pixel cell.
            c.FillRect(x, y, 2, 2, light);
            c.Set(x, y, shine);
            c.FillRect(x + 2, y, 1, 3, dark);
            c.FillRect(x, y + 2, 3, 1, dark);
        }

        Canvas HitBrickDraw(int hits)
        {
            Canvas c(CELL, CELL);
            const Rgba ramps[3][4] = {
                {Pal::green0, Pal::green1, Pal::green2, Pal::green3},
                {Pal::gold0, Pal::gold1, Pal::gold2, Pal::gold3},
                {Pal::red0, Pal::red1, Pal::red2, Pal::red3},
            };
            // hits must be 1, 2 or 3, because it indexes the three ramps directly: 1 gives green,
            // 2 gold and 3 red. Each ramp runs dark, mid, light, shine, which is the argument
            // order of BlockDraw.
            const Rgba* r = ramps[hits - 1];
            BlockDraw(c, r[0], r[1], r[2], r[3]);
            // Dice faces: the studs count the hits the brick still takes.
            if (hits == 1)
            {
                StudDraw(c, 7, 7, r[0], r[3], Pal::white);
                // and a crack: one more hit breaks it
                c.Set(11, 2, r[0]);
                c.Set(11, 3, r[0]);
                c.Set(10, 4, r[0]);
                c.Set(11, 5, r[0]);
                c.Set(12, 5, r[0]);
                c.Set(3, 11, r[0]);
                c.Set(4, 12, r[0]);
                c.Set(4, 13, r[0]);
            }
            else if (hits == 2)
            {
                // Two studs sit on the diagonal at 4..6 and 10..12. Three hits put studs at 3, 7
                // and 11, each 3 pixels wide with a one-pixel gap between them.
                StudDraw(c, 4, 4, r[0], r[3], Pal::white);
                StudDraw(c, 10, 10, r[0], r[3], Pal::white);
            }
            else
            {
                StudDraw(c, 3, 3, r[0], r[3], Pal::white);
                StudDraw(c, 7, 7, r[0], r[3], Pal::white);
                StudDraw(c, 11, 11, r[0], r[3], Pal::white);
            }
            return c;
        }

        Canvas IndestructibleDraw()
        {
            Canvas c(CELL, CELL);
            BlockDraw(c, Pal::grey1, Pal::grey2, Pal::grey3, Pal::grey4);
            // recessed middle plate
            c.FillRect(4, 4, 8, 8, Pal::grey1);
            // Dark top and left edges with light bottom and right edges invert the bevel of
            // BlockDraw, so the 8 x 8 plate from 4 to 11 reads as sunk into the block. The grey2
            // diagonal from (6, 9) to (9, 6) crosses its middle.
            c.FillRect(4, 4, 8, 1, Pal::grey0);
            c.FillRect(4, 4, 1, 8, Pal::grey0);
            c.FillRect(5, 11, 7, 1, Pal::grey3);
            c.FillRect(11, 5, 1, 7, Pal::grey3);
            c.Line(6, 9, 9, 6, Pal::grey2);
            // rivets
            const int rivets[4][2] = {{2, 2}, {12, 2}, {2, 12}, {12, 12}};
            // Each rivet is 2 x 2: grey4 at its top-left, grey0 at its bottom-right and grey3 on
            // the other two pixels. The rivet at (12, 12) ends at 13, just inside the dark bevel
            // at 14.
            for (const auto& p : rivets)
            {
                c.Set(p[0], p[1], Pal::grey4);
                c.Set(p[0] + 1, p[1] + 1, Pal::grey0);
                c.Set(p[0] + 1, p[1], Pal::grey3);
                c.Set(p[0], p[1] + 1, Pal::grey3);
            }
            return c;
        }

        // openSides: 1 right, 2 top, 4 left, 8 bottom. frame picks the
        // shimmer of the water inside a filled pipe.
        Canvas PipeDraw(int openSides, bool filled, int frame)
        {
            Canvas c(CELL, CELL);
            // dark back plate: pipes are solid
            BlockDraw(c, Pal::grey0, Pal::grey0, Pal::grey1, Pal::grey1);
            // Both loops visit only 3 and 12, so this sets four grey1 dots near the corners.
            for (int i = 3; i <= 12; i += 9)
                for (int j = 3; j <= 12; j += 9)
                    c.Set(i, j, Pal::grey1);

            // Example: 11 = 1 + 2 + 8 opens the right, top and bottom sides and leaves the left
            // side closed.
            bool right = openSides & 1, top = openSides & 2, left = openSides & 4, bottom = openSides & 8;
            // inside(x, y, lo, hi): in the centre square lo..hi or in an open
            // arm of that width running to its edge
            auto inside = [&](int x, int y, int lo, int hi) {
                // across means y lies in the band lo..hi of a horizontal arm; down means x lies in
                // that band of a vertical arm.
                bool across = y >= lo && y <= hi, down = x >= lo && x <= hi;
                if (across && x >= lo && x <= hi)
                    return true;
                if (across && right && x > hi)
                    return true;
                if (across && left && x < lo)
                    return true;
                if (down && top && y < lo)
                    return true;
                if (down && bottom && y > hi)
                    return true;
                return false;
            };
            for (int y = 0; y < CELL; y++)
            {
                for (int x = 0; x < CELL; x++)
                {
                    // Three nested widths draw the pipe from the inside out: 6..9 is the 4-pixel
                    // channel, 5..10 the metal wall around it and 4..11 the ink outline. The
                    // else-if chain gives each pixel the innermost region it belongs to, so no
                    // later pass has to overwrite. Pixels outside all three keep the back plate.
                    if (inside(x, y, 6, 9))
                    {
                        Rgba w = Pal::blue0;
                        if (filled)
                        {
                            w = Pal::blue2;
                            // Filled water is blue2 with diagonal stripes in blue3 where (x + 2y +
                            // 3 frame) mod 7 is 0, plus blue4 on every other pixel of the next
                            // stripe. Frame 1 shifts the phase by 3. At (0, 0), frame 0 gives 0
                            // and blue3, while frame 1 gives 3 and plain blue2.
                            if ((x + 2 * y + 3 * frame) % 7 == 0)
                                w = Pal::blue3;
                            if ((x + 2 * y + 3 * frame) % 7 == 1 && (x + y) % 2 == 0)
                                w = Pal::blue4;
                        }
                        else if ((x + y) % 5 == 0)
                        {
                            // An empty pipe is blue0 with grey0 specks where x + y is a multiple
                            // of 5.
                            w = Pal::grey0;
                        }
                        c.Set(x, y, w);
                    }
                    else if (inside(x, y, 5, 10))
                    {
                        Rgba m = Pal::grey3;
                        // Walls are lit on the top row and left column (grey4) and shaded on the
                        // bottom row and right column (grey2), the same top-left light as
                        // BlockDraw. Other wall pixels are grey3.
                        if (y == 5 && (x < 5 || x > 10 || !top || x == 5 || x == 10))
                            m = Pal::grey4;
                        else if (y == 10 && (x < 5 || x > 10 || !bottom || x == 5 || x == 10))
                            m = Pal::grey2;
                        else if (x == 5)
                            m = Pal::grey4;
                        else if (x == 10)
                            m = Pal::grey2;
                        c.Set(x, y, m);
                    }
                    else if (inside(x, y, 4, 11))
                    {
                        c.Set(x, y, Pal::ink);
                    }
                }
            }
            // Flanges at the openings: water passes where the rings are.
            auto flange = [&](bool horizontal, int edgeFrom, int edgeTo, int ringLine) {
                // Horizontal flanges run along x over edgeFrom..edgeTo with b as y; vertical ones
                // swap the two. Rows 6..9 are skipped so the channel stays open. b 3 and 12 are
                // ink and widen the arm past its 4..11 outline, and the line at ringLine, the one
                // facing the cell centre, is an ink ring.
                for (int a = edgeFrom; a <= edgeTo; a++)
                {
                    for (int b = 3; b <= 12; b++)
                    {
                        int x = horizontal ? a : b, y = horizontal ? b : a;
                        if (b >= 6 && b <= 9)
                            continue;
                        Rgba m = (b == 3 || b == 12 || a == ringLine) ? Pal::ink : (b == 4 ? Pal::grey4 : (b == 11 ? Pal::grey2 : Pal::grey3));
                        c.Set(x, y, m);
                    }
                }
            };
            // Flanges are drawn after the main loop so they overwrite the arm's outline and wall.
            // The right and bottom ones cover 13..15 with the ring at 13; the left and top ones
            // cover 0..2 with the ring at 2.
            if (right)
                flange(true, 13, 15, 13);
            if (left)
                flange(true, 0, 2, 2);
            if (top)
                flange(false, 0, 2, 2);
            if (bottom)
                flange(false, 13, 15, 13);
            return c;
        }

        // Open water, translucent, waves drifting to the right; the pattern
        // repeats every 16 pixels so neighbouring cells join up.
        Canvas WaterDraw(int frame)
        {
            Canvas c(CELL, CELL);
            // Alpha 150 lets whatever lies behind the cell show through.
            c.FillRect(0, 0, CELL, CELL, Pal::blue2.WithAlpha(150));
            int shift = frame * 4;
            for (int x = 0; x < CELL; x++)
            {
                // Adding 32 keeps the dividend positive, since shift reaches 12 at frame 3 and %
                // of a negative number stays negative. Example: frame 1 with x = 4 gives a = 0, so
                // the crest that started at x = 0 has moved 4 pixels right.
                int a = (x - shift + 32) % 16;
                // Each wave is five pixels wide: a 0..2 on row 4 in blue3, and a 3..4 one row
                // higher in blue4.
                if (a <= 2)
                    c.Set(x, 4, Pal::blue3.WithAlpha(210));
                if (a >= 3 && a <= 4)
                    c.Set(x, 3, Pal::blue4.WithAlpha(200));
                // The second wave is offset by 8 pixels and drawn on rows 12 and 11.
                int b = (x - shift + 8 + 32) % 16;
                if (b <= 2)
                    c.Set(x, 12, Pal::blue3.WithAlpha(210));
                if (b >= 3 && b <= 4)
                    c.Set(x, 11, Pal::blue4.WithAlpha(200));
                // Dots fall every 8 pixels at x = -frame mod 8, so frame 0 has them at 0 and 8 and
                // frame 1 at 7 and 15.
                if ((x + frame) % 8 == 0)
                    c.Set(x, 8, Pal::blue1.WithAlpha(170));
            }
            return c;
        }

        Canvas LeverDraw(bool up)
        {
            // Up: the stick stands upright with a red knob and the lamp is
            // dark. Down: the stick is thrown over to the right, the knob
            // and the lamp are green.
            Canvas c(CELL, CELL);
            if (up)
            {
                c.Line(7, 12, 5, 4, Pal::grey3);
                c.Line(8, 12, 6, 4, Pal::grey2);
                c.FillDisc(5.0f, 3.5f, 2.4f, Pal::red2);
            }
            else
            {
                c.Line(7, 12, 11, 8, Pal::grey3);
                c.Line(8, 12, 12, 8, Pal::grey3);
                c.Line(8, 13, 12, 9, Pal::grey2);
                c.FillDisc(12.5f, 7.5f, 2.4f, Pal::green2);
            }
            // The base is drawn after the stick and covers its foot on rows 12 and 13.
            c.FillRect(2, 12, 12, 4, Pal::grey2);
            c.FillRect(2, 12, 12, 1, Pal::grey3);
            c.FillRect(2, 15, 12, 1, Pal::grey1);
            // Outline runs once the stick, knob and base are in place, so it rings them all in
            // ink. The highlights and base details come after it and sit on pixels that are
            // already opaque.
            c.Outline(Pal::ink);
            if (up)
            {
                c.Set(4, 2, Pal::red3);
                c.Set(6, 4, Pal::red1);
            }
            else
            {
                c.Set(11, 6, Pal::green3);
                c.Set(13, 8, Pal::green1);
            }
            c.FillRect(6, 12, 4, 1, Pal::grey1);
            // The 2 x 2 lamp at (10, 13) is dark red when up and green when down, with its
            // top-left pixel lighter.
            c.FillRect(10, 13, 2, 2, up ? Pal::red0 : Pal::green3);
            c.Set(10, 13, up ? Pal::red1 : Pal::white);
            c.Set(3, 13, Pal::grey4);
            return c;
        }

        Canvas MissingDraw()
        {
            Canvas c(CELL, CELL);
            for (int y = 0; y < CELL; y++)
                for (int x = 0; x < CELL; x++)
                    c.Set(x, y, ((x / 4 + y / 4) % 2) ? Pal::pink : Pal::purple0);
            c.FrameRect(0, 0, CELL, CELL, Pal::ink);
            // The question mark goes on its own transparent canvas because Outline only colours
            // transparent pixels, so on the filled checkerboard it would do nothing. Outlining
            // with diagonals there and then blending the result with Draw puts an ink rim around
            // the glyph alone.
            Canvas mark(CELL, CELL);
            PixelFont::Draw(mark, PixelFont::SMALL, 7, 5, "?", Pal::white);
            mark.Outline(Pal::ink, true);
            c.Draw(mark, 0, 0);
            return c;
        }

        Canvas AirDraw()
        {
            // Never drawn on the field; shows up on the editor palette and
            // under the mouse as the eraser: a faint dashed square.
            Canvas c(CELL, CELL);
            for (int i = 0; i < CELL; i++)
            {
                // Dashes run two pixels on and two off: i 0, 1, 4, 5 and so on take white at alpha
                // 90, and the rest take Pal::clear.
                Rgba dash = (i % 4 < 2) ? Pal::white.WithAlpha(90) : Pal::clear;
                c.Set(i, 0, dash);
                c.Set(i, CELL - 1, dash);
                c.Set(0, i, dash);
                c.Set(CELL - 1, i, dash);
            }
            // Three brighter pixels run along each edge from the top-left and bottom-right corners
            // only, overwriting the dashes there.
            for (int i = 0; i < 3; i++)
            {
                c.Set(i, 0, Pal::white.WithAlpha(150));
                c.Set(0, i, Pal::white.WithAlpha(150));
                c.Set(CELL - 1 - i, CELL - 1, Pal::white.WithAlpha(150));
                c.Set(CELL - 1, CELL - 1 - i, Pal::white.WithAlpha(150));
            }
            return c;
        }
    }

    void BricksMake(ArtSet& art)
    {
        // Every frame is CELL * SCALE pixels square.
        SpriteSheet& sheet = art.SheetAdd("Sprites/Brick", CELL * SCALE, CELL * SCALE, 16);
        // add scales a 16 x 16 drawing by SCALE and returns the frame number from FrameAdd, which
        // the animation lists below hold.
        auto add = [&](const Canvas& c) { return sheet.FrameAdd(c.Scaled(SCALE)); };

        sheet.AnimationAdd("Air", {add(AirDraw())}, 33);
        sheet.AnimationAdd("1Hit", {add(HitBrickDraw(1))}, 33);
        sheet.AnimationAdd("2Hit", {add(HitBrickDraw(2))}, 33);
        sheet.AnimationAdd("3Hit", {add(HitBrickDraw(3))}, 33);
        sheet.AnimationAdd("Indestructable", {add(IndestructibleDraw())}, 33);

        // kinds 5..15 in order, with their open sides
        const char* pipes[11] = {"Pipe_Hor", "Pipe_Ver", "Pipe_Cross", "Pipe_UL", "Pipe_UR", "Pipe_BL",
                                 "Pipe_BR", "Pipe_TR", "Pipe_TU", "Pipe_TL", "Pipe_TD"};
        // Each entry is the openSides mask for the name at the same index. 5 = 1 + 4 opens right
        // and left for Pipe_Hor, 10 = 2 + 8 opens top and bottom for Pipe_Ver, and 15 opens all
        // four sides for Pipe_Cross.
        const int sides[11] = {5, 10, 15, 9, 12, 3, 6, 11, 7, 14, 13};
        for (int i = 0; i < 11; i++)
            sheet.AnimationAdd(pipes[i], {add(PipeDraw(sides[i], false, 0))}, 33);

        std::vector<int> water;
        // Four frames that shift by 4 pixels each complete the 16-pixel cycle of the two waves, so
        // the waves loop without a jump.
        for (int f = 0; f < 4; f++)
            water.push_back(add(WaterDraw(f)));
        sheet.AnimationAdd("Water", water, 180);
        sheet.AnimationAdd("Lever_Up", {add(LeverDraw(true))}, 33);
        sheet.AnimationAdd("Lever_Down", {add(LeverDraw(false))}, 33);

        for (int i = 0; i < 11; i++)
        {
            // Filled pipes use the same masks with frames 0 and 1 of the shimmer and take the name
            // plus F, for example "Pipe_HorF".
            int a = add(PipeDraw(sides[i], true, 0));
            int b = add(PipeDraw(sides[i], true, 1));
            sheet.AnimationAdd(std::string(pipes[i]) + "F", {a, b}, 260);
        }
        sheet.AnimationAdd("Missing", {add(MissingDraw())}, 33);
    }
}
