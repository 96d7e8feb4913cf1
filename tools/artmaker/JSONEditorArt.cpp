// The art of the JSON editor's gallery layer ("GUI/GalleryJSONEditor/
// Sprites"): the framed panel behind the editor, the row highlight (hovered
// and selected), the small buttons (edit, back, the drop-down list's open
// button and items) and the list's box. Placed by their top-left corners,
// so a widget's state sprite at (0, 0) covers the widget's bounds.

#include "ArtSet.h"
#include "Palette.h"

namespace ArtMaker
{
    namespace
    {
        const char* const LAYER = "GUI/GalleryJSONEditor";

        SpriteSheet& Sheet(ArtSet& art, const std::string& name, int w, int h, int columns)
        {
            SpriteSheet& s = art.SheetAdd(std::string(LAYER) + "/" + name, w * SCALE, h * SCALE, columns);
            s.ResourceSet(std::string(LAYER) + "/Sprites");
            return s;
        }

        // The dark plate with a gold rim behind the whole editor.
        Canvas PanelDraw(int w, int h)
        {
            Canvas c(w, h);
            c.FillRect(1, 1, w - 2, h - 2, Pal::ink.WithAlpha(215));
            c.FrameRect(0, 0, w, h, Pal::ink);
            c.FrameRect(2, 2, w - 4, h - 4, Pal::gold1);
            c.FrameRect(3, 3, w - 6, h - 6, Pal::gold0);
            // the line under the column titles
            c.FillRect(6, 14, w - 12, 1, Pal::gold0);
            return c;
        }

        // A row: hovered rows get a faint band, the selected one a lit band
        // with a marker at its left end.
        Canvas RowDraw(int w, int h, bool selected)
        {
            Canvas c(w, h);
            if (selected)
            {
                c.FillRect(0, 0, w, h, Pal::blue1.WithAlpha(190));
                c.FillRect(0, 0, w, 1, Pal::blue3);
                c.FillRect(0, h - 1, w, 1, Pal::blue0);
                c.FillRect(0, 0, 1, h, Pal::gold2);
            }
            else
            {
                c.FillRect(0, 0, w, h, Pal::grey1.WithAlpha(110));
            }
            return c;
        }

        // A small slab button: outline, face, lit top; pressed sinks by one.
        Canvas ButtonDraw(int w, int h, const Rgba& face, const Rgba& light, const Rgba& lip, int sink)
        {
            Canvas c(w, h);
            c.FillRect(1, 1 + sink, w - 2, h - 2 - sink, face);
            if (!sink)
                c.FillRect(1, h - 2, w - 2, 1, lip);
            c.FillRect(2, 1 + sink, w - 4, 1, light);
            c.FillRect(1, sink, w - 2, 1, Pal::ink);
            c.FillRect(1, h - 1, w - 2, 1, Pal::ink);
            c.FillRect(0, 1 + sink, 1, h - 2 - sink, Pal::ink);
            c.FillRect(w - 1, 1 + sink, 1, h - 2 - sink, Pal::ink);
            return c;
        }

        // The open button of a list: a field with a down arrow at its right.
        Canvas ListButtonDraw(int w, int h, const Rgba& face, const Rgba& arrow)
        {
            Canvas c = ButtonDraw(w, h, face, Pal::grey2, Pal::grey0, 0);
            int x = w - 7;
            for (int i = 0; i < 3; i++)
                c.FillRect(x + i, 3 + i, 5 - 2 * i, 1, arrow);
            return c;
        }

        // The box of an open list.
        Canvas ListBoxDraw(int w, int h)
        {
            Canvas c(w, h);
            c.FillRect(0, 0, w, h, Pal::grey0);
            c.FrameRect(0, 0, w, h, Pal::ink);
            return c;
        }
    }

    void JSONEditorGalleryMake(ArtSet& art)
    {
        // 832 x 528 in the game.
        Canvas panel = PanelDraw(208, 132);
        SpriteSheet& panelSheet = Sheet(art, "Panel", 208, 132, 1);
        panelSheet.AnimationAdd("Panel", {panelSheet.FrameAdd(panel.Scaled(SCALE))}, 0, "Loop", "TopLeft");

        // Rows of 800 x 40.
        SpriteSheet& rows = Sheet(art, "Rows", 200, 10, 1);
        rows.AnimationAdd("RowOver", {rows.FrameAdd(RowDraw(200, 10, false).Scaled(SCALE))}, 0, "Loop", "TopLeft");
        rows.AnimationAdd("RowOn", {rows.FrameAdd(RowDraw(200, 10, true).Scaled(SCALE))}, 0, "Loop", "TopLeft");

        // Edit and back buttons, 96 x 32.
        SpriteSheet& buttons = Sheet(art, "Buttons", 24, 8, 3);
        buttons.AnimationAdd("ButtonUp", {buttons.FrameAdd(ButtonDraw(24, 8, Pal::blue1, Pal::blue2, Pal::blue0, 0).Scaled(SCALE))}, 0,
                             "Loop", "TopLeft");
        buttons.AnimationAdd("ButtonOver", {buttons.FrameAdd(ButtonDraw(24, 8, Pal::blue2, Pal::blue3, Pal::blue1, 0).Scaled(SCALE))}, 0,
                             "Loop", "TopLeft");
        buttons.AnimationAdd("ButtonDown", {buttons.FrameAdd(ButtonDraw(24, 8, Pal::blue1, Pal::blue2, Pal::blue0, 1).Scaled(SCALE))}, 0,
                             "Loop", "TopLeft");

        // The list's open button and items, 320 x 32, and its box.
        SpriteSheet& lists = Sheet(art, "Lists", 80, 8, 2);
        lists.AnimationAdd("ListUp", {lists.FrameAdd(ListButtonDraw(80, 8, Pal::grey1, Pal::gold2).Scaled(SCALE))}, 0, "Loop", "TopLeft");
        lists.AnimationAdd("ListOver", {lists.FrameAdd(ListButtonDraw(80, 8, Pal::grey2, Pal::gold3).Scaled(SCALE))}, 0, "Loop", "TopLeft");
        lists.AnimationAdd("ItemOver", {lists.FrameAdd(RowDraw(80, 8, true).Scaled(SCALE))}, 0, "Loop", "TopLeft");
        SpriteSheet& box = Sheet(art, "ListBox", 80, 24, 1);
        box.AnimationAdd("ListBox", {box.FrameAdd(ListBoxDraw(80, 24).Scaled(SCALE))}, 0, "Loop", "TopLeft");
    }
}
