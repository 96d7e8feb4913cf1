/*
 * Runs the level editor's palette and cursor. Update slides the palette in while Left Shift is
 * held and out otherwise, repositions every palette cell from paletteX, records the brick kind or
 * flag channel clicked, and moves the cursor brick and flag to the mouse. The selection lives in
 * two static fields that MainGame reads when painting the field and that outlast any Editor
 * instance. Draw puts the cursor under the palette.
 */
#include "Editor.h"

#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "graphics/Image.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/Screen.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"

namespace Ambrel
{
    // Kept across Init and Deinit; Init applies them to the cursor, so a re-created editor resumes
    // the last choice.
    int Editor::selectedBrickKind = 0;
    int Editor::selectedFlagChannel = 0;

    namespace
    {
        const float paletteStep = 20.0f;
        const float paletteWidth = 240.0f;
        const float cellSize = 64.0f;
        const float halfCell = 32.0f;
        const float paletteMargin = 58.0f;
        const float flagTop = 570.0f;

        // A point is inside a cell only when strictly within 32 px of its centre on both axes, so
        // two adjacent 64 px cells never both match.
        bool InsideCheck(float mx, float my, float x, float y)
        {
            return (mx > x - halfCell) && (mx < x + halfCell) && (my > y - halfCell) && (my < y + halfCell);
        }
    }

    Editor::Editor()
        : image(nullptr), paletteX(0.0f), paletteY(0.0f)
    {
    }

    Editor::~Editor()
    {
        Deinit();
    }

    void Editor::Init()
    {
        image = theImageManager.Load("Editor", 0, nullptr, HEAP_DEFAULT, theFileManager, HEAP_TEMP);
        cursorBrick.Init(0.0f, 0.0f);
        cursorBrick.ScaleSet(0.5f);
        cursorFlag.Init(0.0f, 0.0f);
        // The palette starts at the right edge of the game area, out of view.
        paletteX = (float)theScreen.GameSizeGet().x;
        paletteY = 0.0f;
        for (int i = 0; i < PALETTE_COLUMNS; i++)
        {
            for (int j = 0; j < PALETTE_BRICK_ROWS; j++)
            {
                Brick& brick = paletteBricks[i][j];
                brick.Init(i * cellSize + paletteMargin + paletteX, j * cellSize + paletteMargin + paletteY);
                // Kinds run row by row across the three columns as i + 3j, so column 2 of row 1
                // shows kind 5 and the 24 cells cover kinds 0..23.
                brick.KindSet(i + PALETTE_COLUMNS * j);
            }
            for (int j = 0; j < PALETTE_FLAG_ROWS; j++)
            {
                Flag& flag = paletteFlags[i][j];
                flag.Init(i * cellSize + paletteMargin + paletteX, j * cellSize + flagTop + paletteY);
                // Flag channels run the same way, 0..8; picking channel 0 leaves flag mode.
                flag.ChannelSet(i + PALETTE_COLUMNS * j);
                flag.StoredKindSet(0);
            }
        }
        cursorBrick.KindSet(selectedBrickKind);
        cursorFlag.ChannelSet(selectedFlagChannel);
    }

    void Editor::Deinit()
    {
        if (image)
            theImageManager.Unload(image);
        image = nullptr;
        for (int i = 0; i < PALETTE_COLUMNS; i++)
        {
            for (int j = 0; j < PALETTE_BRICK_ROWS; j++)
                paletteBricks[i][j].Deinit();
            for (int j = 0; j < PALETTE_FLAG_ROWS; j++)
                paletteFlags[i][j].Deinit();
        }
        cursorFlag.Deinit();
        cursorBrick.Deinit();
    }

    void Editor::Update(int)
    {
        float screenWidth = (float)theScreen.GameSizeGet().x;
        if (theKeyboardManager.KeyDownCheck(KEY_LEFT_SHIFT))
        {
            // Moves 20 px per update, not per millisecond, until 240 px of palette show; once
            // Shift is released it moves back until paletteX reaches the edge again.
            if (paletteX > screenWidth - paletteWidth)
                paletteX -= paletteStep;
        }
        else if (paletteX < screenWidth)
        {
            paletteX += paletteStep;
        }

        // Cells are repositioned every frame from paletteX, so the brick at column 1, row 2 sits
        // at (paletteX + 122, 186).
        for (int i = 0; i < PALETTE_COLUMNS; i++)
        {
            for (int j = 0; j < PALETTE_BRICK_ROWS; j++)
                paletteBricks[i][j].PositionSet(i * cellSize + paletteMargin + paletteX, j * cellSize + paletteMargin + paletteY);
            for (int j = 0; j < PALETTE_FLAG_ROWS; j++)
                paletteFlags[i][j].PositionSet(i * cellSize + paletteMargin + paletteX, j * cellSize + flagTop + paletteY);
        }

        float mx = (float)theMouseCombined.PositionXGet();
        float my = (float)theMouseCombined.PositionYGet();
        // Clicks test every cell whether the palette is showing or not; a hit on a brick plays its
        // sound and replaces the selection.
        if (theMouseCombined.LeftButtonPressedCheck())
        {
            for (int i = 0; i < PALETTE_COLUMNS; i++)
            {
                for (int j = 0; j < PALETTE_BRICK_ROWS; j++)
                {
                    Brick& brick = paletteBricks[i][j];
                    if (InsideCheck(mx, my, brick.x, brick.y))
                    {
                        DebugPrintLine("Brick Selected");
                        brick.HitSoundPlay();
                        selectedBrickKind = brick.kind;
                    }
                }
                for (int j = 0; j < PALETTE_FLAG_ROWS; j++)
                {
                    Flag& flag = paletteFlags[i][j];
                    if (InsideCheck(mx, my, flag.x, flag.y))
                    {
                        DebugPrintLine("Flag Selected");
                        selectedFlagChannel = flag.channel;
                    }
                }
            }
        }

        cursorBrick.PositionSet(mx, my);
        // The cursor kind and channel are reapplied each frame, so a new selection shows at once.
        cursorBrick.KindSet(selectedBrickKind);
        cursorFlag.PositionSet(mx, my);
        cursorFlag.ChannelSet(selectedFlagChannel);
    }

    void Editor::Draw()
    {
        // The cursor is drawn first, so the palette image and cells cover it.
        cursorFlag.Draw();
        cursorBrick.Draw();
        if (image)
        {
            // The image is placed by its top-left corner.
            Box2F bounds = image->BoundsGet();
            image->Draw(Point2F(paletteX - bounds.x, paletteY - bounds.y), ColorRGBA8(255, 255, 255, 255), 0.0f, 0.0f);
        }
        for (int i = 0; i < PALETTE_COLUMNS; i++)
            for (int j = 0; j < PALETTE_BRICK_ROWS; j++)
                paletteBricks[i][j].Draw();
        for (int i = 0; i < PALETTE_COLUMNS; i++)
            for (int j = 0; j < PALETTE_FLAG_ROWS; j++)
                paletteFlags[i][j].Draw();
    }
}
