// The GUI layers' art: the title menu's buttons and panel
// ("GUI/MainMenu/Sprites") and the play state's hint strip
// ("GUI/MainGame/Sprites"). Every animation is placed by its top-left corner,
// so a widget's child sprite at offset (0, 0) covers the widget's bounds.

#include "ArtSet.h"
#include "Palette.h"

namespace ArtMaker
{
    namespace
    {
        const int BUTTON_WIDTH = 72;   // 288 pixels in the game
        const int BUTTON_HEIGHT = 16;  // 64 pixels

        struct ButtonLook
        {
            Rgba rim;        // the outline
            Rgba trim;       // the line just inside the outline
            Rgba face;       // the body
            Rgba light;      // the top highlight
            Rgba lip;        // the front edge under the body
            int sink;        // how far the face has gone down (pressed)
        };

        // A rounded slab seen slightly from above: a face with a lit top
        // row over a darker lip; pressing sinks the face into the lip.
        Canvas ButtonDraw(const ButtonLook& look)
        {
            const int W = BUTTON_WIDTH, H = BUTTON_HEIGHT;
            Canvas c(W, H);
            int top = look.sink;
            // body and lip, corners cut for the round look
            c.FillRect(1, top + 1, W - 2, H - 2 - top, look.face);
            int lipRows = 2 - look.sink;
            if (lipRows > 0)
                c.FillRect(1, H - 1 - lipRows, W - 2, lipRows, look.lip);
            c.FillRect(2, top + 1, W - 4, 1, look.light);
            c.FillRect(1, top + 2, 1, 3, look.light);
            // inner trim along the face
            c.FrameRect(2, top + 2, W - 4, H - 4 - top - (lipRows > 0 ? lipRows : 0), look.trim);
            c.FillRect(3, top + 2, W - 6, 1, look.light);
            // rivets at the face's ends
            c.Set(4, top + 4, look.light);
            c.Set(W - 5, top + 4, look.light);
            // the outline: corners left out
            c.FillRect(1, top, W - 2, 1, look.rim);
            c.FillRect(1, H - 1, W - 2, 1, look.rim);
            c.FillRect(0, top + 1, 1, H - 2 - top, look.rim);
            c.FillRect(W - 1, top + 1, 1, H - 2 - top, look.rim);
            return c.Scaled(SCALE);
        }

        // The framed, see-through plate behind the title and the buttons.
        Canvas PanelDraw()
        {
            const int W = 120, H = 100;
            Canvas c(W, H);
            c.FillRect(1, 1, W - 2, H - 2, Pal::ink.WithAlpha(200));
            c.FrameRect(0, 0, W, H, Pal::ink);
            c.FrameRect(2, 2, W - 4, H - 4, Pal::gold1);
            c.FrameRect(3, 3, W - 6, H - 6, Pal::gold0);
            // a dotted band under the title
            for (int x = 8; x < W - 8; x += 4)
                c.Set(x, 34, Pal::gold0);
            for (int x = 10; x < W - 8; x += 4)
                c.Set(x, 35, Pal::gold1);
            // corner studs
            const int studs[4][2] = {{5, 5}, {W - 7, 5}, {5, H - 7}, {W - 7, H - 7}};
            for (const auto& s : studs)
            {
                c.FillRect(s[0], s[1], 2, 2, Pal::gold2);
                c.Set(s[0] + 1, s[1] + 1, Pal::gold0);
            }
            return c.Scaled(SCALE);
        }

        // A thin strip at the screen's bottom edge for one line of help.
        Canvas HintPanelDraw()
        {
            const int W = 128, H = 9;
            Canvas c(W, H);
            c.FillRect(1, 1, W - 2, H - 2, Pal::ink.WithAlpha(190));
            c.FrameRect(0, 0, W, H, Pal::ink);
            c.FillRect(2, 1, W - 4, 1, Pal::gold0);
            return c.Scaled(SCALE);
        }
    }

    void GuiMake(ArtSet& art)
    {
        const ButtonLook up = {Pal::ink, Pal::blue0, Pal::blue1, Pal::blue2, Pal::blue0, 0};
        const ButtonLook over = {Pal::ink, Pal::gold1, Pal::blue2, Pal::blue3, Pal::blue1, 0};
        const ButtonLook down = {Pal::ink, Pal::gold0, Pal::blue1, Pal::blue2, Pal::blue0, 1};
        const ButtonLook disabled = {Pal::ink, Pal::grey0, Pal::grey1, Pal::grey2, Pal::grey0, 0};

        SpriteSheet& buttons = art.SheetAdd("GUI/MainMenu/Buttons", BUTTON_WIDTH * SCALE, BUTTON_HEIGHT * SCALE, 2);
        buttons.ResourceSet("GUI/MainMenu/Sprites");
        buttons.AnimationAdd("ButtonUp", {buttons.FrameAdd(ButtonDraw(up))}, 0, "Loop", "TopLeft");
        buttons.AnimationAdd("ButtonOver", {buttons.FrameAdd(ButtonDraw(over))}, 0, "Loop", "TopLeft");
        buttons.AnimationAdd("ButtonDown", {buttons.FrameAdd(ButtonDraw(down))}, 0, "Loop", "TopLeft");
        buttons.AnimationAdd("ButtonDisabled", {buttons.FrameAdd(ButtonDraw(disabled))}, 0, "Loop", "TopLeft");

        Canvas panelArt = PanelDraw();
        SpriteSheet& panel = art.SheetAdd("GUI/MainMenu/Panel", panelArt.Width(), panelArt.Height(), 1);
        panel.ResourceSet("GUI/MainMenu/Sprites");
        panel.AnimationAdd("Panel", {panel.FrameAdd(panelArt)}, 0, "Loop", "TopLeft");

        Canvas hintArt = HintPanelDraw();
        SpriteSheet& hint = art.SheetAdd("GUI/MainGame/HintPanel", hintArt.Width(), hintArt.Height(), 1);
        hint.ResourceSet("GUI/MainGame/Sprites");
        hint.AnimationAdd("HintPanel", {hint.FrameAdd(hintArt)}, 0, "Loop", "TopLeft");
    }
}
