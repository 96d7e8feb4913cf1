#pragma once

#include "Brick.h"
#include "Flag.h"

namespace Ambrel
{
    class Image;

    // The always-on level editor: a palette that slides in with Left Shift,
    // and a brick and flag that follow the mouse.
    class Editor
    {
    public:
        enum
        {
            PALETTE_COLUMNS = 3,
            PALETTE_BRICK_ROWS = 8,
            PALETTE_FLAG_ROWS = 3,
            KEY_LEFT_SHIFT = 160
        };

        Editor();
        ~Editor();

        void Init();
        void Deinit();
        void Update(int dt);
        void Draw();

        // The chosen brick kind and flag channel; they last for the whole run.
        static int selectedBrickKind;
        static int selectedFlagChannel;
        // Flag mode writes flags on the field instead of painting bricks.
        static bool FlagModeCheck() { return selectedFlagChannel != 0; }

        Image* image;
        Brick cursorBrick;
        Flag cursorFlag;
        float paletteX;
        float paletteY;
        Brick paletteBricks[PALETTE_COLUMNS][PALETTE_BRICK_ROWS];
        Flag paletteFlags[PALETTE_COLUMNS][PALETTE_FLAG_ROWS];

    private:
        Editor(const Editor&);
        Editor& operator=(const Editor&);
    };
}
