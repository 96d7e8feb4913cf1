// "Sprites/Player": the hero in 16 x 32 pixel art (64 x 128 frames, the size
// of the collision box), facing right; the game mirrors it to face left.
// Head and shirt are drawn from ASCII art, arms and legs as thick lines so
// that the walk cycle is just a table of hand and foot positions.

#include "ArtSet.h"
#include "Palette.h"

namespace ArtMaker
{
    namespace
    {
        const int W = 16, H = 32;

        const Canvas::Legend legend[] = {
            {'o', Pal::ink},    {'h', Pal::brown1}, {'H', Pal::brown2}, {'s', Pal::skin1},
            {'S', Pal::skin0},  {'e', Pal::ink},    {'w', Pal::white},  {'r', Pal::red2},
            {'R', Pal::red1},   {'b', Pal::blue2},  {'B', Pal::blue1},  {'L', Pal::blue3},
            {'y', Pal::gold2},  {'Y', Pal::gold1},
        };
        const int legendCount = sizeof(legend) / sizeof(legend[0]);

        // rows 0..13: hair, face (looking right) and scarf
        const char* head[] = {
            "................",
            ".....oooooo.....",
            "....oHHHHHHo....",
            "...oHhhhhhhHo...",
            "...ohhhhhhhhhoo.",
            "...ohhhhhssssso.",
            "...ohhhhsssssso.",
            "...ohhhssssweso.",
            "...ohhSsssssesso",
            "...oohSssssssso.",
            "....ohSssssssSo.",
            ".....oSSSSSSSo..",
            "......orrrrRo...",
            ".....orrrrrRRo..",
        };
        // rows 14..21: shirt and belt (arms are drawn on top)
        const char* shirt[] = {
            "....oLbbbbbbBo..",
            "...oLbbbbbbbbBo.",
            "...oLbbbbbbbbBo.",
            "...oLbbbbbbbbBo.",
            "...oLbbbbbbbbBo.",
            "...oLbbbbbbbbBo.",
            "...oyyyyyyyyyYo.",
            "...oBBBBBBBBBBo.",
        };

        void ThickLine(Canvas& c, int x0, int y0, int x1, int y1, int width, const Rgba& color)
        {
            for (int i = 0; i < width; i++)
                c.Line(x0 + i, y0, x1 + i, y1, color);
        }

        // One leg: hip at (hipX, 22), foot (heel) at (footX, footY); the
        // boot points right.
        void LegDraw(Canvas& c, int hipX, int footX, int footY, const Rgba& pants, const Rgba& boot)
        {
            ThickLine(c, hipX, 22, footX, footY - 3, 3, pants);
            c.FillRect(footX, footY - 2, 3, 2, boot);
            c.FillRect(footX, footY, 5, 1, boot);
            c.FillRect(footX + 3, footY - 1, 2, 1, boot);
        }

        // An arm from the shoulder to the hand.
        void ArmDraw(Canvas& c, int handX, int handY, const Rgba& sleeve)
        {
            ThickLine(c, 7, 15, handX, handY - 1, 2, sleeve);
            c.FillRect(handX, handY - 1, 2, 2, Pal::skin1);
        }

        struct Pose
        {
            int bob;                   // body offset in rows (down)
            int farFootX, farFootY;    // the leg behind the body
            int nearFootX, nearFootY;  // the leg in front
            int handX, handY;          // the near arm's hand
        };

        Canvas FrameDraw(const Pose& p)
        {
            Canvas legs(W, H);
            LegDraw(legs, 6, p.farFootX, p.farFootY, Pal::purple0, Pal::brown0);
            Canvas nearLeg(W, H);
            LegDraw(nearLeg, 7, p.nearFootX, p.nearFootY, Pal::purple1, Pal::brown1);
            legs.Draw(nearLeg, 0, 0);

            // shirt rows sit under the head
            Canvas torso(W, H);
            torso.Ascii(0, 14 + p.bob, shirt, 8, legend, legendCount);
            Canvas top(W, H);
            top.Ascii(0, p.bob, head, 14, legend, legendCount);

            Canvas frame(W, H);
            frame.Draw(legs, 0, 0);
            frame.Outline(Pal::ink);
            frame.Draw(torso, 0, 0);
            frame.Draw(top, 0, 0);
            Canvas arm(W, H);
            ArmDraw(arm, p.handX, p.handY + p.bob, Pal::blue1);
            arm.Outline(Pal::ink);
            frame.Draw(arm, 0, 0);
            return frame;
        }

        Canvas SlideDraw(int frame)
        {
            // Low on the ground: head and shirt sunk by ten rows and leaning
            // back, legs stretched forward, dust behind.
            Canvas legs(W, H);
            ThickLine(legs, 6, 28, 12, 28, 1, Pal::purple1);
            legs.FillRect(5, 27, 8, 3, Pal::purple1);
            legs.FillRect(5, 29, 8, 1, Pal::purple0);
            legs.FillRect(12, 25, 2, 5, Pal::brown1);
            legs.FillRect(12, 30, 3, 1, Pal::brown0);
            legs.FillRect(14, 27, 1, 3, Pal::brown1);
            legs.Outline(Pal::ink);

            Canvas torso(W, H);
            torso.Ascii(-2, 20, shirt, 7, legend, legendCount);
            Canvas top(W, H);
            top.Ascii(-3, 8, head, 14, legend, legendCount);

            Canvas c(W, H);
            c.Draw(legs, 0, 0);
            c.Draw(torso, 0, 0);
            c.Draw(top, 0, 0);
            // the near arm reaches forward
            Canvas arm(W, H);
            ThickLine(arm, 5, 22, 10, 24, 2, Pal::blue1);
            arm.FillRect(10, 23, 2, 2, Pal::skin1);
            arm.Outline(Pal::ink);
            c.Draw(arm, 0, 0);
            // dust puffs behind
            const Rgba dust = Pal::grey4.WithAlpha(200), dust2 = Pal::grey3.WithAlpha(170);
            if (frame == 0)
            {
                c.FillRect(1, 29, 2, 2, dust);
                c.Set(0, 27, dust2);
                c.Set(3, 26, dust2);
            }
            else
            {
                c.FillRect(0, 28, 2, 2, dust2);
                c.Set(2, 30, dust);
                c.Set(1, 25, dust2);
                c.Set(4, 27, dust);
            }
            // speed lines
            c.FillRect(0, 22 + frame, 2, 1, Pal::white.WithAlpha(120));
            return c;
        }
    }

    void PlayerMake(ArtSet& art)
    {
        // The player moves by fractions of a pixel and the renderer filters
        // linearly, so every frame is followed by an empty cell: no frame
        // can bleed into the edge of its neighbour.
        SpriteSheet& sheet = art.SheetAdd("Sprites/Player", W * SCALE, H * SCALE, 16);
        auto add = [&](const Canvas& c) {
            int cell = sheet.FrameAdd(c.Scaled(SCALE));
            sheet.FrameAdd(Canvas());
            return cell;
        };

        const Pose idle0 = {0, 5, 30, 7, 30, 8, 21};
        const Pose idle1 = {1, 5, 30, 7, 30, 8, 21};
        sheet.AnimationAdd("Idle", {add(FrameDraw(idle0)), add(FrameDraw(idle1))}, 450);

        const Pose walk[4] = {
            {0, 3, 30, 10, 30, 4, 20},   // near leg forward, near arm back
            {-1, 6, 28, 7, 30, 7, 21},   // passing, far foot lifted
            {0, 10, 30, 3, 30, 11, 19},  // near leg back, near arm forward
            {-1, 7, 30, 5, 28, 8, 21},   // passing, near foot lifted
        };
        std::vector<int> cells;
        for (const Pose& p : walk)
            cells.push_back(add(FrameDraw(p)));
        sheet.AnimationAdd("Walk", cells, 120);

        sheet.AnimationAdd("Slide", {add(SlideDraw(0)), add(SlideDraw(1))}, 90);
    }
}
