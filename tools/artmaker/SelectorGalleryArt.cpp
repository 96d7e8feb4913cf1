// The selector layer of the layer viewer's gallery
// (GUI/GallerySelector/Sprites): the treasures that stand on the ring (feet
// at the sprite position, so they scale and mirror about the floor), the
// floor ellipse under them, arrow buttons in four directions with a
// pressed look, the planks of the item list with the glove that points at
// the selected one, the badges of the linear selector and the panels
// behind the list and the detail text.

#include "ArtSet.h"
#include "Palette.h"

namespace ArtMaker
{
    namespace
    {
        const char* const layer = "GallerySelector";

        SpriteSheet& SelectorSheet(ArtSet& art, const std::string& sheet, int w, int h, int columns)
        {
            SpriteSheet& s = art.SheetAdd(std::string("GUI/") + layer + "/" + sheet, w * SCALE, h * SCALE, columns);
            s.ResourceSet(std::string("GUI/") + layer + "/Sprites");
            return s;
        }

        // A red potion in a round flask with a cork.
        Canvas PotionDraw()
        {
            Canvas c(16, 16);
            c.FillRect(6, 1, 4, 2, Pal::brown2);
            c.FillRect(6, 3, 4, 3, Pal::blue4.WithAlpha(255));
            c.FillDisc(7.5f, 10.0f, 5.0f, Pal::red1);
            c.FillEllipse(7.5f, 11.0f, 4.0f, 3.0f, Pal::red2);
            c.FillRect(5, 8, 2, 2, Pal::red3);
            c.Set(5, 8, Pal::white);
            c.Outline(Pal::ink);
            return c;
        }

        // A kite shield: blue field, gold rim and a white cross.
        Canvas ShieldDraw()
        {
            Canvas c(16, 16);
            for (int y = 1; y < 15; y++)
            {
                int half = (y < 9) ? 6 : 6 - (y - 8);
                if (half > 0)
                    c.FillRect(8 - half, y, 2 * half, 1, Pal::gold1);
                if (half > 1)
                    c.FillRect(9 - half, y, 2 * half - 2, 1, (y < 3) ? Pal::gold1 : Pal::blue1);
            }
            c.FillRect(7, 3, 2, 9, Pal::white);
            c.FillRect(4, 6, 8, 2, Pal::white);
            c.FillRect(3, 1, 10, 1, Pal::gold2);
            c.Outline(Pal::ink);
            return c;
        }

        // A sword standing on its pommel, blade up.
        Canvas SwordDraw()
        {
            Canvas c(16, 16);
            c.FillRect(7, 1, 2, 9, Pal::grey3);
            c.FillRect(7, 1, 1, 9, Pal::grey4);
            c.Set(7, 0, Pal::grey4);
            c.FillRect(4, 10, 8, 2, Pal::gold1);
            c.FillRect(4, 10, 8, 1, Pal::gold2);
            c.FillRect(7, 12, 2, 2, Pal::brown1);
            c.FillRect(6, 14, 4, 2, Pal::gold2);
            c.Outline(Pal::ink);
            return c;
        }

        // A gold crown with three points and red jewels.
        Canvas CrownDraw()
        {
            Canvas c(16, 16);
            c.FillRect(2, 8, 12, 6, Pal::gold1);
            c.FillRect(2, 8, 12, 2, Pal::gold2);
            const int points[3] = {2, 7, 12};
            for (int p : points)
            {
                c.FillRect(p, 4, 2, 4, Pal::gold2);
                c.Set(p, 3, Pal::gold3);
            }
            c.FillRect(2, 12, 12, 2, Pal::gold0);
            c.Set(4, 10, Pal::red2);
            c.FillRect(7, 10, 2, 2, Pal::red1);
            c.Set(11, 10, Pal::red2);
            c.Outline(Pal::ink);
            return c;
        }

        // A brass key standing on its bit.
        Canvas KeyDraw()
        {
            Canvas c(16, 16);
            c.FillDisc(7.5f, 4.0f, 3.5f, Pal::gold1);
            c.FillDisc(7.5f, 4.0f, 1.5f, Pal::clear);
            c.Set(6, 2, Pal::gold3);
            c.FillRect(7, 7, 2, 8, Pal::gold1);
            c.FillRect(7, 7, 1, 8, Pal::gold2);
            c.FillRect(9, 11, 2, 1, Pal::gold1);
            c.FillRect(9, 13, 3, 2, Pal::gold1);
            c.Outline(Pal::ink);
            return c;
        }

        // A green apple with a leaf.
        Canvas AppleDraw()
        {
            Canvas c(16, 16);
            c.FillDisc(7.5f, 9.5f, 5.5f, Pal::green2);
            c.FillDisc(6.0f, 8.0f, 2.0f, Pal::green3);
            c.Set(5, 7, Pal::white);
            c.FillRect(7, 2, 1, 3, Pal::brown1);
            c.FillRect(8, 2, 3, 2, Pal::green1);
            c.Outline(Pal::ink);
            return c;
        }

        // The floor the ring stands on: a flat stone ellipse with a rim.
        Canvas FloorDraw()
        {
            const int W = 110, H = 34;
            Canvas c(W, H);
            c.FillEllipse(54.5f, 16.5f, 54.0f, 16.0f, Pal::grey0);
            c.FillEllipse(54.5f, 16.5f, 51.0f, 14.0f, Pal::purple0);
            c.FillEllipse(54.5f, 15.5f, 46.0f, 11.0f, Pal::purple1);
            c.Outline(Pal::ink);
            return c;
        }

        // An arrow button pointing in a direction (0 up, 1 down, 2 left,
        // 3 right), raised or pressed.
        Canvas ArrowDraw(int direction, bool pressed)
        {
            const int S = 12;
            Canvas c(S, S);
            c.FillRect(0, 0, S, S, pressed ? Pal::grey1 : Pal::grey2);
            c.FillRect(1, 1, S - 2, 1, pressed ? Pal::grey0 : Pal::grey3);
            c.FillRect(1, S - 2, S - 2, 1, pressed ? Pal::grey2 : Pal::grey0);
            Rgba tip = pressed ? Pal::gold1 : Pal::gold2;
            int sink = pressed ? 1 : 0;
            // Four rows of the triangle, the narrow one at the tip.
            for (int i = 0; i < 4; i++)
            {
                int from = 5 - i, length = 2 + 2 * i;
                switch (direction)
                {
                case 0:
                    c.FillRect(from, 3 + i + sink, length, 1, tip);
                    break;
                case 1:
                    c.FillRect(from, 8 - i + sink, length, 1, tip);
                    break;
                case 2:
                    c.FillRect(3 + i, from + sink, 1, length, tip);
                    break;
                default:
                    c.FillRect(8 - i, from + sink, 1, length, tip);
                    break;
                }
            }
            c.FrameRect(0, 0, S, S, Pal::ink);
            return c;
        }

        // A wooden plank of the list; lit gold when it is the chosen one.
        Canvas PlankDraw(bool lit)
        {
            const int W = 56, H = 11;
            Canvas c(W, H);
            Rgba wood = lit ? Pal::gold1 : Pal::brown1;
            Rgba light = lit ? Pal::gold2 : Pal::brown2;
            c.FillRect(0, 0, W, H, wood);
            c.FillRect(1, 1, W - 2, 1, light);
            for (int x = 9; x < W - 2; x += 13)
                c.FillRect(x, 3, 4, 1, lit ? Pal::gold0 : Pal::brown0);
            c.Set(2, H / 2, Pal::grey3);
            c.Set(W - 3, H / 2, Pal::grey3);
            c.FrameRect(0, 0, W, H, Pal::ink);
            return c;
        }

        // The glove that points at the chosen plank (drawn pointing right).
        Canvas GloveDraw()
        {
            const char* const rows[] = {
                "............",
                "............",
                "....wwww....",
                "...wWWWWwwwww",
                "...wWWWWWWWWw",
                "..wWWWWwwwwww",
                "..wWWWWWWw...",
                "..wWWWWwww...",
                "...wWWWWw....",
                "....wwww.....",
                "............",
                "............",
            };
            const Canvas::Legend legend[] = {{'w', Pal::ink}, {'W', Pal::white}};
            Canvas c(12, 12);
            c.Ascii(0, 0, rows, 12, legend, 2);
            c.Set(5, 5, Pal::grey4);
            c.Set(5, 7, Pal::grey4);
            return c;
        }

        // A round badge: a stone coin, bright when chosen.
        Canvas BadgeDraw(bool lit)
        {
            Canvas c(18, 18);
            c.FillDisc(8.5f, 8.5f, 8.0f, lit ? Pal::gold1 : Pal::teal0);
            c.FillDisc(8.5f, 8.5f, 6.5f, lit ? Pal::gold2 : Pal::teal1);
            c.FillDisc(7.0f, 6.5f, 2.0f, lit ? Pal::gold3 : Pal::teal2);
            c.Outline(Pal::ink);
            return c;
        }

        // A dark framed panel of w x h art pixels.
        Canvas PanelDraw(int w, int h)
        {
            Canvas c(w, h);
            c.FillRect(0, 0, w, h, Pal::grey0);
            c.FillRect(2, 2, w - 4, h - 4, Pal::purple0);
            c.FrameRect(1, 1, w - 2, h - 2, Pal::grey2);
            c.FrameRect(0, 0, w, h, Pal::ink);
            return c;
        }

        void OneFrame(ArtSet& art, const std::string& sheet, const Canvas& canvas, const char* origin)
        {
            SpriteSheet& s = SelectorSheet(art, sheet, canvas.Width(), canvas.Height(), 1);
            s.AnimationAdd(sheet, {s.FrameAdd(canvas.Scaled(SCALE))}, 0, "Loop", origin);
        }
    }

    void SelectorGalleryMake(ArtSet& art)
    {
        // Treasures: feet at the position, so the ring scales them from the
        // floor and mirrors them under it.
        SpriteSheet& treasures = SelectorSheet(art, "Treasures", 16, 16, 6);
        const char* const names[6] = {"Potion", "Shield", "Sword", "Crown", "Key", "Apple"};
        Canvas (*const draws[6])() = {PotionDraw, ShieldDraw, SwordDraw, CrownDraw, KeyDraw, AppleDraw};
        for (int i = 0; i < 6; i++)
            treasures.AnimationAdd(names[i], {treasures.FrameAdd(draws[i]().Scaled(SCALE))}, 0, "Loop", "Bottom");

        OneFrame(art, "Floor", FloorDraw(), "TopLeft");

        SpriteSheet& arrows = SelectorSheet(art, "Arrows", 12, 12, 8);
        const char* const arrowNames[4] = {"ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight"};
        for (int d = 0; d < 4; d++)
        {
            arrows.AnimationAdd(arrowNames[d], {arrows.FrameAdd(ArrowDraw(d, false).Scaled(SCALE))}, 0, "Loop", "TopLeft");
            arrows.AnimationAdd(std::string(arrowNames[d]) + "Pressed", {arrows.FrameAdd(ArrowDraw(d, true).Scaled(SCALE))}, 0,
                                "Loop", "TopLeft");
        }

        SpriteSheet& planks = SelectorSheet(art, "Planks", 56, 11, 2);
        planks.AnimationAdd("Plank", {planks.FrameAdd(PlankDraw(false).Scaled(SCALE))}, 0, "Loop", "TopLeft");
        planks.AnimationAdd("PlankLit", {planks.FrameAdd(PlankDraw(true).Scaled(SCALE))}, 0, "Loop", "TopLeft");

        // The glove stands right of the planks and points left at them.
        OneFrame(art, "Glove", GloveDraw().FlippedH(), "TopLeft");

        SpriteSheet& badges = SelectorSheet(art, "Badges", 18, 18, 2);
        badges.AnimationAdd("Badge", {badges.FrameAdd(BadgeDraw(false).Scaled(SCALE))}, 0, "Loop", "TopLeft");
        badges.AnimationAdd("BadgeLit", {badges.FrameAdd(BadgeDraw(true).Scaled(SCALE))}, 0, "Loop", "TopLeft");

        OneFrame(art, "ListPanel", PanelDraw(75, 58), "TopLeft");
        OneFrame(art, "DetailPanel", PanelDraw(100, 18), "TopLeft");
    }
}
