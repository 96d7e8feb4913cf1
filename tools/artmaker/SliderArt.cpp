// The art of the gallery layer GallerySliders ("GUI/GallerySliders/Sprites"):
// a horizontal track with a gold thumb and arrow buttons, a vertical slider,
// and a scroll box frame with its scrollbars (tracks, thumbs, arrows) over
// numbered list rows.
// Everything is placed by its top-left corner. Sizes below are in art
// pixels (a quarter of the game's).

#include <string>

#include "ArtSet.h"
#include "Palette.h"
#include "PixelFont.h"

namespace ArtMaker
{
    namespace
    {
        const char* const RESOURCE = "GUI/GallerySliders/Sprites";

        // A sunken groove: dark inside, lit lower and right edges.
        Canvas TrackDraw(int w, int h)
        {
            Canvas c(w, h);
            c.FillRect(0, 0, w, h, Pal::ink);
            c.FillRect(1, 1, w - 2, h - 2, Pal::grey0);
            c.FillRect(1, 1, w - 2, 1, Pal::ink.WithAlpha(200));
            c.FillRect(1, h - 2, w - 2, 1, Pal::grey1);
            c.FillRect(w - 2, 1, 1, h - 2, Pal::grey1);
            // notches every eight pixels along the longer side
            if (w >= h)
            {
                for (int x = 4; x < w - 2; x += 8)
                    c.Set(x, h / 2, Pal::grey2);
            }
            else
            {
                for (int y = 4; y < h - 2; y += 8)
                    c.Set(w / 2, y, Pal::grey2);
            }
            return c.Scaled(SCALE);
        }

        struct Look
        {
            Rgba face;
            Rgba light;
            Rgba shade;
            Rgba rim;
        };

        const Look lookUp = {Pal::gold1, Pal::gold2, Pal::gold0, Pal::ink};
        const Look lookOver = {Pal::gold2, Pal::gold3, Pal::gold1, Pal::ink};
        const Look lookDown = {Pal::gold0, Pal::gold1, Pal::brown0, Pal::ink};
        const Look lookDisabled = {Pal::grey1, Pal::grey2, Pal::grey0, Pal::ink};

        // A raised block: lit top-left, shaded bottom-right, grip lines
        // across its shorter side.
        Canvas KnobDraw(int w, int h, const Look& look)
        {
            Canvas c(w, h);
            c.FillRect(1, 1, w - 2, h - 2, look.face);
            c.FillRect(1, 1, w - 2, 1, look.light);
            c.FillRect(1, 1, 1, h - 2, look.light);
            c.FillRect(1, h - 2, w - 2, 1, look.shade);
            c.FillRect(w - 2, 1, 1, h - 2, look.shade);
            if (h >= w)
            {
                for (int y = h / 2 - 1; y <= h / 2 + 1; y += 2)
                    c.FillRect(2, y, w - 4, 1, look.shade);
            }
            else
            {
                for (int x = w / 2 - 1; x <= w / 2 + 1; x += 2)
                    c.FillRect(x, 2, 1, h - 4, look.shade);
            }
            c.FrameRect(0, 0, w, h, look.rim);
            c.Set(0, 0, Pal::clear);
            c.Set(w - 1, 0, Pal::clear);
            c.Set(0, h - 1, Pal::clear);
            c.Set(w - 1, h - 1, Pal::clear);
            return c.Scaled(SCALE);
        }

        // A 6 x 6 button with an arrow: direction 0 up, 1 down, 2 left, 3 right.
        Canvas ArrowDraw(int direction, const Look& look)
        {
            const int S = 6;
            Canvas c(S, S);
            c.FillRect(1, 1, S - 2, S - 2, Pal::blue1);
            c.FillRect(1, 1, S - 2, 1, Pal::blue2);
            c.FillRect(1, S - 2, S - 2, 1, Pal::blue0);
            c.FrameRect(0, 0, S, S, look.rim);
            // the arrow: a small triangle, its tip lit
            switch (direction)
            {
            case 0:
                c.FillRect(2, 2, 2, 1, look.light);
                c.FillRect(1, 3, 4, 1, look.face);
                break;
            case 1:
                c.FillRect(1, 2, 4, 1, look.face);
                c.FillRect(2, 3, 2, 1, look.light);
                break;
            case 2:
                c.FillRect(2, 2, 1, 2, look.light);
                c.FillRect(3, 1, 1, 4, look.face);
                break;
            default:
                c.FillRect(2, 1, 1, 4, look.face);
                c.FillRect(3, 2, 1, 2, look.light);
                break;
            }
            return c.Scaled(SCALE);
        }

        // The scroll box's frame: a dark plate with a gold border around
        // the view and the two bars.
        Canvas FrameDraw(int w, int h)
        {
            Canvas c(w, h);
            c.FillRect(1, 1, w - 2, h - 2, Pal::ink.WithAlpha(220));
            c.FrameRect(0, 0, w, h, Pal::ink);
            c.FrameRect(1, 1, w - 2, h - 2, Pal::gold1);
            c.Set(1, 1, Pal::gold2);
            c.Set(w - 2, 1, Pal::gold2);
            c.Set(1, h - 2, Pal::gold2);
            c.Set(w - 2, h - 2, Pal::gold2);
            return c.Scaled(SCALE);
        }

        // One numbered list row: alternating blues, a gem and the number.
        Canvas RowDraw(int w, int h, int number)
        {
            Canvas c(w, h);
            bool even = (number % 2) == 0;
            c.FillRect(0, 0, w, h, even ? Pal::blue1 : Pal::blue0);
            c.FillRect(0, h - 1, w, 1, Pal::ink);
            // a gem whose colour changes with the row
            const Rgba gems[4] = {Pal::red2, Pal::green2, Pal::gold2, Pal::purple2};
            Rgba gem = gems[number % 4];
            c.FillRect(3, 3, 3, 3, gem);
            c.Set(4, 2, gem);
            c.Set(4, 6, gem);
            c.Set(3, 3, Pal::white);
            std::string text = "ROW " + std::to_string(number);
            PixelFont::Draw(c, PixelFont::SMALL, 10, 2, text.c_str(), Pal::white);
            // marks along the row so sideways scrolling shows
            for (int x = 40; x < w - 4; x += 16)
                c.FillRect(x, 4, 2, 2, even ? Pal::blue2 : Pal::blue1);
            return c.Scaled(SCALE);
        }

        SpriteSheet& SheetAdd(ArtSet& art, const char* name, const Canvas& sample, int columns)
        {
            SpriteSheet& sheet = art.SheetAdd(std::string("GUI/GallerySliders/") + name, sample.Width(), sample.Height(), columns);
            sheet.ResourceSet(RESOURCE);
            return sheet;
        }

        void One(SpriteSheet& sheet, const char* animation, const Canvas& frame)
        {
            sheet.AnimationAdd(animation, {sheet.FrameAdd(frame)}, 0, "Loop", "TopLeft");
        }

        void KnobSet(ArtSet& art, const char* sheetName, const char* prefix, int w, int h)
        {
            Canvas sample = KnobDraw(w, h, lookUp);
            SpriteSheet& sheet = SheetAdd(art, sheetName, sample, 4);
            const Look* looks[4] = {&lookUp, &lookOver, &lookDown, &lookDisabled};
            const char* const states[4] = {"Up", "Over", "Down", "Disabled"};
            for (int i = 0; i < 4; i++)
                One(sheet, (std::string(prefix) + states[i]).c_str(), KnobDraw(w, h, *looks[i]));
        }
    }

    void SliderGalleryMake(ArtSet& art)
    {
        // The horizontal slider: a 264 x 24 track, a 24 x 32 thumb.
        Canvas track = TrackDraw(66, 6);
        One(SheetAdd(art, "TrackWide", track, 1), "TrackWide", track);
        KnobSet(art, "Thumb", "Thumb", 6, 8);

        // The vertical slider: a 24 x 160 track, a 32 x 24 thumb.
        Canvas tall = TrackDraw(6, 40);
        One(SheetAdd(art, "TrackTall", tall, 1), "TrackTall", tall);
        KnobSet(art, "ThumbFlat", "ThumbFlat", 8, 6);

        // Arrow buttons, 24 x 24: up, down, left, right in three states.
        const char* const directions[4] = {"Up", "Down", "Left", "Right"};
        const Look* looks[3] = {&lookUp, &lookOver, &lookDown};
        const char* const states[3] = {"", "Over", "Down"};
        Canvas arrow = ArrowDraw(0, lookUp);
        SpriteSheet& arrows = SheetAdd(art, "Arrows", arrow, 6);
        for (int d = 0; d < 4; d++)
            for (int s = 0; s < 3; s++)
                One(arrows, (std::string("Arrow") + directions[d] + states[s]).c_str(), ArrowDraw(d, *looks[s]));

        // The scroll box: a 352 x 280 frame around a 304 x 232 view, bars
        // of 24 with tracks of 184 (vertical) and 256 (horizontal) between
        // their arrows, and 48-pixel scroll thumbs.
        Canvas frame = FrameDraw(88, 70);
        One(SheetAdd(art, "BoxFrame", frame, 1), "BoxFrame", frame);
        Canvas barTall = TrackDraw(6, 46);
        One(SheetAdd(art, "BarTall", barTall, 1), "BarTall", barTall);
        Canvas barWide = TrackDraw(64, 6);
        One(SheetAdd(art, "BarWide", barWide, 1), "BarWide", barWide);
        KnobSet(art, "ScrollThumbTall", "ScrollThumbTall", 6, 12);
        KnobSet(art, "ScrollThumbWide", "ScrollThumbWide", 12, 6);

        // Twelve rows of 480 x 40.
        Canvas row = RowDraw(120, 10, 1);
        SpriteSheet& rows = SheetAdd(art, "Rows", row, 2);
        for (int n = 1; n <= 12; n++)
            One(rows, ("Row" + std::to_string(n)).c_str(), RowDraw(120, 10, n));
    }
}
