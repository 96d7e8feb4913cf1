// The dormant ball pool's art: "Sprites/Ball" (one animation per theme
// skin), "Sprites/Powerup" (the falling capsules) and "Sprites/PaddlePower".
// Balls are 16 pixels across (the ball's probes sit 8 pixels from its
// centre), so they are drawn at 8 x 8 and doubled.

#include "ArtSet.h"
#include "Palette.h"
#include "PixelFont.h"

namespace ArtMaker
{
    namespace
    {
        const Canvas::Legend legend[] = {
            {'o', Pal::ink},     {'w', Pal::white},   {'g', Pal::grey4},  {'G', Pal::grey3},  {'d', Pal::grey2},
            {'y', Pal::gold2},   {'Y', Pal::gold1},   {'r', Pal::red2},   {'R', Pal::red1},   {'b', Pal::blue2},
            {'B', Pal::blue1},   {'l', Pal::blue3},   {'p', Pal::purple2}, {'P', Pal::purple1}, {'q', Pal::purple3},
            {'O', Pal::gold1},   {'n', Pal::brown0},  {'t', Pal::gold3},  {'k', Pal::pink},
        };
        const int legendCount = sizeof(legend) / sizeof(legend[0]);

        // Reads exactly eight 8-character rows through the legend and doubles them, so each ball
        // becomes a 16 x 16 frame that fills one cell of "Sprites/Ball".
        Canvas Ball(const char* const* rows)
        {
            Canvas c(8, 8);
            c.Ascii(0, 0, rows, 8, legend, legendCount);
            return c.Scaled(2);
        }

        // Builds a 12 x 7 capsule: a mid-tone body with a light top row and a dark bottom row,
        // then an ink rim and an optional white letter. The result is scaled by SCALE, which the
        // 48 x 28 cells of "Sprites/Powerup" expect to be 4.
        Canvas CapsuleDraw(const char* letter, const Rgba& dark, const Rgba& mid, const Rgba& light)
        {
            Canvas c(12, 7);
            // These two overlapping rectangles leave the four corner pixels empty, which rounds
            // the capsule's ends.
            c.FillRect(1, 0, 10, 7, mid);
            c.FillRect(0, 1, 12, 5, mid);
            c.FillRect(1, 1, 10, 1, light);
            c.FillRect(1, 5, 10, 1, dark);
            c.Set(0, 0, Pal::clear);
            Canvas out(12, 7);
            out.Draw(c, 0, 0);
            // ink rim drawn inside the 12 x 7 cell
            for (int x = 1; x < 11; x++)
            {
                out.Set(x, 0, Pal::ink);
                out.Set(x, 6, Pal::ink);
            }
            for (int y = 1; y < 6; y++)
            {
                out.Set(0, y, Pal::ink);
                out.Set(11, y, Pal::ink);
            }
            // A null letter gives a plain capsule, as for "Blank". A SMALL glyph is 3 x 5, so at
            // (5, 1) it covers columns 5-7 and rows 1-5, inside the rim.
            if (letter)
                PixelFont::Draw(out, PixelFont::SMALL, 5, 1, letter, Pal::white);
            return out.Scaled(SCALE);
        }
    }

    void ItemsMake(ArtSet& art)
    {
        // Cells are 16 x 16 with 16 per row, matching the doubled 8 x 8 balls.
        SpriteSheet& balls = art.SheetAdd("Sprites/Ball", 16, 16, 16);
        const char* ball[] = {"..oooo..", ".ogwggo.", "ogwggGGo", "oggggGdo", "oggGGGdo", "oGGGGddo", ".oGddddo", "..oooo.."};
        const char* skull[] = {".oooooo.", "owwwwwwo", "owwwwwwo", "ooowwooo", "oooggooo", "owwooowo", ".owgwgo.", "..oooo.."};
        const char* basket[] = {"..oooo..", ".oYYnYo.", "oYYYnYYo", "onnnnnno", "oYYYnYYo", "oYYnYYYo", ".oYnYYo.", "..oooo.."};
        const char* tavik[] = {"..oooo..", ".otttyo.", "otRRRRyo", "otyRRyYo", "oyyRRyYo", "oyyRRYYo", ".oYYYYo.", "..oooo.."};
        // Pelloo: a round critter looking right; Bird: a little bird
        // looking right (both are mirrored by the game).
        const char* pellooA[] = {"..oooo..", ".oyyyyo.", "oyyywoyo", "oyyyooyo", "oyyyyyyo", "oyyorrro", ".oYyyyo.", "..oooo.."};
        // Differs from pellooA only in row 5, so the two frames open and close the mouth.
        const char* pellooB[] = {"..oooo..", ".oyyyyo.", "oyyywoyo", "oyyyooyo", "oyyyyyyo", "oyyyyooo", ".oYyyyo.", "..oooo.."};
        const char* birdA[] = {"........", "..oooo..", ".obbwoo.", "obbbbboY", "oBBllboo", "oBllllo.", ".oooooo.", "........"};
        // Differs from birdA only in rows 3 to 5, so the wing flaps between the frames.
        const char* birdB[] = {"........", "..oooo..", ".obbwoo.", "obBBbboY", "oBlllloo", "olllllo.", ".oooooo.", "........"};
        // Round, squashed, tall, then squashed again. Frames 1 and 3 are identical, so the loop
        // squashes on the way to the tall shape and on the way back.
        const char* morph[4][8] = {
            {"..oooo..", ".oppppo.", "opqpppPo", "oppppPPo", "oppppPPo", "opppPPPo", ".oPPPPo.", "..oooo.."},
            {"........", ".oooooo.", "opqpppPo", "oppppPPo", "opppPPPo", ".oPPPPo.", "..oooo..", "........"},
            {"...oo...", "..oppo..", ".opqpPo.", "oppppPPo", "oppPPPPo", ".oPPPPo.", "..oPPo..", "...oo..."},
            {"........", ".oooooo.", "opqpppPo", "oppppPPo", "opppPPPo", ".oPPPPo.", "..oooo..", "........"},
        };
        // FrameAdd returns the new frame's index, and AnimationAdd takes a list of those indices.
        // The still balls get a single frame each.
        balls.AnimationAdd("Ball", {balls.FrameAdd(Ball(ball))}, 33);
        balls.AnimationAdd("Skull", {balls.FrameAdd(Ball(skull))}, 33);
        int p0 = balls.FrameAdd(Ball(pellooA)), p1 = balls.FrameAdd(Ball(pellooB));
        balls.AnimationAdd("Pelloo", {p0, p1}, 200);
        std::vector<int> m;
        for (int i = 0; i < 4; i++)
            m.push_back(balls.FrameAdd(Ball(morph[i])));
        balls.AnimationAdd("Morph", m, 120);
        int b0 = balls.FrameAdd(Ball(birdA)), b1 = balls.FrameAdd(Ball(birdB));
        balls.AnimationAdd("Bird", {b0, b1}, 120);
        balls.AnimationAdd("Basketball", {balls.FrameAdd(Ball(basket))}, 33);
        balls.AnimationAdd("Tavik", {balls.FrameAdd(Ball(tavik))}, 33);

        // One 48 x 28 cell per capsule; six capsules are added below.
        SpriteSheet& powerups = art.SheetAdd("Sprites/Powerup", 48, 28, 6);
        powerups.AnimationAdd("Blank", {powerups.FrameAdd(CapsuleDraw(nullptr, Pal::grey1, Pal::grey2, Pal::grey3))}, 33);
        powerups.AnimationAdd("Points", {powerups.FrameAdd(CapsuleDraw("P", Pal::gold0, Pal::gold1, Pal::gold2))}, 33);
        powerups.AnimationAdd("Multi", {powerups.FrameAdd(CapsuleDraw("M", Pal::blue0, Pal::blue1, Pal::blue2))}, 33);
        powerups.AnimationAdd("Laser", {powerups.FrameAdd(CapsuleDraw("L", Pal::red0, Pal::red1, Pal::red2))}, 33);
        // "Large" is labelled W.
        powerups.AnimationAdd("Large", {powerups.FrameAdd(CapsuleDraw("W", Pal::green0, Pal::green1, Pal::green2))}, 33);
        powerups.AnimationAdd("Glue", {powerups.FrameAdd(CapsuleDraw("G", Pal::purple0, Pal::purple1, Pal::purple2))}, 33);

        // Cells are 64 x 16, that is the 16 x 4 canvas below at a scale of 4.
        SpriteSheet& paddle = art.SheetAdd("Sprites/PaddlePower", 64, 16, 2);
        std::vector<int> laser;
        // Frame 0 lights the left muzzle (red1) and dims the right one (red3). Frame 1 swaps them,
        // so the two muzzles glow in turn.
        for (int f = 0; f < 2; f++)
        {
            // two small cannons, their muzzles glowing in turn
            Canvas c(16, 4);
            // Each cannon is a 3 x 3 block at one end (columns 0-2 and 13-15), leaving the middle
            // columns empty. The muzzle is the pixel at row 0 above the block's middle column, and
            // row 3 is shaded darker.
            c.FillRect(0, 1, 3, 3, Pal::grey2);
            c.FillRect(13, 1, 3, 3, Pal::grey2);
            c.FillRect(1, 0, 1, 1, f ? Pal::red3 : Pal::red1);
            c.FillRect(14, 0, 1, 1, f ? Pal::red1 : Pal::red3);
            c.FillRect(0, 3, 3, 1, Pal::grey1);
            c.FillRect(13, 3, 3, 1, Pal::grey1);
            laser.push_back(paddle.FrameAdd(c.Scaled(SCALE)));
        }
        paddle.AnimationAdd("Laser", laser, 120);
    }
}
