// The art of the gallery's table and drop-down layer (GalleryTable): row
// plates (off, under the pointer, selected), column title plates (unsorted,
// ascending, descending), the drop-down field (closed, open) and its item
// plates (plain, highlighted). Rows are 100 x 8 art pixels (400 x 32 on
// screen); titles, fields and items 50 x 8.

#include "ArtSet.h"
#include "Palette.h"

namespace ArtMaker
{
    namespace
    {
        // Plate sizes in art pixels, before Scaled(SCALE) multiplies them for the screen: W for
        // titles, fields and items, ROW_W for rows, H for every plate.
        const int W = 50;
        const int ROW_W = 100;
        const int H = 8;

        // Adds a sheet under GUI/GalleryTable/ whose cells are w x H art pixels times SCALE, the
        // same size as frames drawn at width w and scaled by SCALE, and points it at the shared
        // GUI/GalleryTable/Sprites resource; columns is the number of frames the caller adds.
        SpriteSheet& TableSheet(ArtSet& art, const std::string& sheet, int columns, int w = W)
        {
            SpriteSheet& s = art.SheetAdd("GUI/GalleryTable/" + sheet, w * SCALE, H * SCALE, columns);
            s.ResourceSet("GUI/GalleryTable/Sprites");
            return s;
        }

        // A plate with a lit top edge and a shadowed bottom edge.
        Canvas PlateDraw(const Rgba& face, const Rgba& light, const Rgba& shade, const Rgba& frame, int w = W)
        {
            Canvas c(w, H);
            // Face first, then the light band on row 1 and the shade band on row H - 2 (row 6),
            // both inset one pixel so they stay inside the frame drawn last.
            c.FillRect(0, 0, w, H, face);
            c.FillRect(1, 1, w - 2, 1, light);
            c.FillRect(1, H - 2, w - 2, 1, shade);
            c.FrameRect(0, 0, w, H, frame);
            return c;
        }

        // A small arrow in the right end: up (1), down (-1) or a dash (0).
        void ArrowDraw(Canvas& c, int direction, const Rgba& color)
        {
            // The arrow is placed from W, so it fits the 50-pixel plates: x = 43, and the widest
            // arrow row spans columns 43 to 47, clear of the frame at column 49.
            int x = W - 7;
            if (direction == 0)
            {
                c.FillRect(x, 4, 4, 1, color);
                return;
            }
            for (int row = 0; row < 3; row++)
            {
                // Each row is one pixel taller and two wider: up fills rows 2, 3, 4 with widths 1,
                // 3, 5 (tip at the top); down fills rows 5, 4, 3 (tip at the bottom).
                int y = direction > 0 ? 2 + row : 5 - row;
                c.FillRect(x + 2 - row, y, 1 + row * 2, 1, color);
            }
        }

        // State 1 (under the pointer) is one purple step lighter than 0, 2 (selected) is gold; any
        // other value draws like 0.
        Canvas RowDraw(int state)
        {
            if (state == 2)
                return PlateDraw(Pal::gold1, Pal::gold2, Pal::gold0, Pal::ink, ROW_W).Scaled(SCALE);
            if (state == 1)
                return PlateDraw(Pal::purple2, Pal::purple3, Pal::purple1, Pal::ink, ROW_W).Scaled(SCALE);
            return PlateDraw(Pal::purple1, Pal::purple2, Pal::purple0, Pal::ink, ROW_W).Scaled(SCALE);
        }

        // The shade band is ink like the frame; the unsorted dash is teal1 so it stays dim, and
        // the sort arrows are gold2.
        Canvas TitleDraw(int direction)
        {
            Canvas c = PlateDraw(Pal::teal0, Pal::teal1, Pal::ink, Pal::ink);
            ArrowDraw(c, direction, direction == 0 ? Pal::teal1 : Pal::gold2);
            return c.Scaled(SCALE);
        }

        // Closed fields point down, open fields up.
        Canvas FieldDraw(bool open)
        {
            Canvas c = PlateDraw(Pal::grey1, Pal::grey2, Pal::grey0, Pal::ink);
            ArrowDraw(c, open ? 1 : -1, Pal::white);
            return c.Scaled(SCALE);
        }

        Canvas ItemDraw(bool highlighted)
        {
            if (highlighted)
                return PlateDraw(Pal::blue2, Pal::blue3, Pal::blue1, Pal::ink).Scaled(SCALE);
            return PlateDraw(Pal::grey0, Pal::grey1, Pal::ink, Pal::ink).Scaled(SCALE);
        }
    }

    // Each animation has a single frame, whose index FrameAdd returns; the column counts given to
    // TableSheet (3, 3, 2, 2) equal the frames added to each sheet.
    void TableGalleryMake(ArtSet& art)
    {
        SpriteSheet& rows = TableSheet(art, "Rows", 3, ROW_W);
        rows.AnimationAdd("RowOff", {rows.FrameAdd(RowDraw(0))}, 0, "Loop", "TopLeft");
        rows.AnimationAdd("RowOver", {rows.FrameAdd(RowDraw(1))}, 0, "Loop", "TopLeft");
        rows.AnimationAdd("RowOn", {rows.FrameAdd(RowDraw(2))}, 0, "Loop", "TopLeft");
        SpriteSheet& titles = TableSheet(art, "Titles", 3);
        titles.AnimationAdd("TitleUnsorted", {titles.FrameAdd(TitleDraw(0))}, 0, "Loop", "TopLeft");
        titles.AnimationAdd("TitleAscending", {titles.FrameAdd(TitleDraw(1))}, 0, "Loop", "TopLeft");
        titles.AnimationAdd("TitleDescending", {titles.FrameAdd(TitleDraw(-1))}, 0, "Loop", "TopLeft");
        SpriteSheet& fields = TableSheet(art, "Fields", 2);
        fields.AnimationAdd("FieldClosed", {fields.FrameAdd(FieldDraw(false))}, 0, "Loop", "TopLeft");
        fields.AnimationAdd("FieldOpen", {fields.FrameAdd(FieldDraw(true))}, 0, "Loop", "TopLeft");
        SpriteSheet& items = TableSheet(art, "Items", 2);
        items.AnimationAdd("ItemOff", {items.FrameAdd(ItemDraw(false))}, 0, "Loop", "TopLeft");
        items.AnimationAdd("ItemOn", {items.FrameAdd(ItemDraw(true))}, 0, "Loop", "TopLeft");
    }
}
