/*
 * Runs the play state. Init builds a fixed grid of bricks and flags, the player, score digits, a
 * banner playing a track, and the editor; Deinit frees them all. Each Update advances the sprites,
 * then applies keys, switched channels, collisions, water flow and mouse edits to the grid in that
 * order, each step seeing the previous step's result. Channels are switched on by number keys and
 * by lever bricks, and a flag whose channel is on rewrites its cell every frame. Themes change
 * ball skins, banner, track and background, and one theme is forced during set minutes of the
 * local clock.
 */
#include "MainGame.h"

#include "Ball.h"
#include "Banner.h"
#include "Brick.h"
#include "Editor.h"
#include "Flag.h"
#include "Player.h"
#include "Powerup.h"
#include "core/Clock.h"
#include "core/DebugOutput.h"
#include "core/GameStateManager.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "graphics/Image.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/Screen.h"
#include "graphics/Sprite.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "platform/PlatformTime.h"

#include <cstdio>

namespace Ambrel
{
    MainGame mainGame;

    namespace
    {
        const int keyEscape = 27;
        const int keySpace = 32;
        const int keyOne = 49;
        const int keyNine = 57;
        const int keyLeftShift = 160;
        const int keyLeftControl = 162;
        const int keyPlus = 187;
        const int keyMinus = 189;

        const float halfCell = 32.0f;
        // Levers switch on only channels 1..9, the same ones the number keys reach.
        const int leverChannelLast = 9;
        // The first field column the open palette covers; clicks there are ignored while Left
        // Shift is held.
        const int paletteColumnFirst = 12;

        // One switch per channel, channel n at index n - 1; static storage starts them all off,
        // and in this file only Init turns one off, and only channel 1.
        bool channelSwitches[MainGame::CHANNEL_COUNT];

        struct ThemeRecord
        {
            const char* ballSkin;
            int ballSkinMode;
            const char* track;
            const char* bannerAnimation;
            const char* background;  // null: the background stays
        };

        const ThemeRecord themeRecords[] = {
            {"Ball", Ball::SKIN_TURNS, "Sounds/Krambleton", "Basic", "drelm"},
            {"Skull", Ball::SKIN_TURNS, "Sounds/Ossik Drom", "Ossik", "skeleton"},
            {"Pelloo", Ball::SKIN_MIRRORS, "Sounds/Gummark", "Gummark", "fountain"},
            {"Morph", Ball::SKIN_SPINS, "Sounds/Vorrins", "Vorrins", "zorvin"},
            {"Bird", Ball::SKIN_MIRRORS, "Sounds/Grindle Varoom", "Ninja", "moon"},
            {"Basketball", Ball::SKIN_SPINS, "Sounds/Velk Rallo", "Rallo", "space"},
            {"Tavik", Ball::SKIN_SPINS, "Sounds/Tavik", "Tavik", nullptr},
        };
        const int themeCount = (int)(sizeof(themeRecords) / sizeof(themeRecords[0]));

        // The walled box with one short row of bricks.
        int BuiltInKindGet(int column, int row)
        {
            // Border cells become indestructible walls; row 3, columns 5..8 get kinds 1..4 (column
            // - 4), so column 7 holds a 3Hit brick and column 8 an indestructible one.
            if ((row == 0) || (row == MainGame::ROWS - 1) || (column == 0) || (column == MainGame::COLUMNS - 1))
                return Brick::KIND_INDESTRUCTIBLE;
            if ((row == 3) && (column >= 5) && (column <= 8))
                return column - 4;
            return 0;
        }

        Image* ImageLoad(const char* name)
        {
            return theImageManager.Load(name, 0, nullptr, HEAP_DEFAULT, theFileManager, HEAP_TEMP);
        }

        void ImageRelease(Image*& image)
        {
            if (image)
                theImageManager.Unload(image);
            image = nullptr;
        }

        float CellCentreGet(int index)
        {
            return (float)(index * MainGame::CELL_SIZE + MainGame::CELL_SIZE / 2);
        }

        bool CellHitCheck(float mx, float my, float cx, float cy)
        {
            return (mx > cx - halfCell) && (mx < cx + halfCell) && (my > cy - halfCell) && (my < cy + halfCell);
        }
    }

    MainGame::MainGame()
        : initialized(false), player(nullptr),
          startImage(nullptr), startY(0.0f), livesImage(nullptr), score(0), lives(LIVES_START), banner(nullptr),
          backgroundImage(nullptr), overlayImage(nullptr), editor(nullptr), theme(0)
    {
        for (int c = 0; c < COLUMNS; c++)
        {
            for (int r = 0; r < ROWS; r++)
            {
                bricks[c][r] = nullptr;
                flags[c][r] = nullptr;
            }
        }
        for (int i = 0; i < SCORE_DIGITS; i++)
            scoreSprites[i] = nullptr;
        for (int i = 0; i < BALL_COUNT; i++)
            balls[i] = nullptr;
        for (int i = 0; i < POWERUP_COUNT; i++)
            powerups[i] = nullptr;
    }

    MainGame::~MainGame()
    {
    }

    bool MainGame::ChannelOnCheck(int channel)
    {
        if ((channel < 1) || (channel > CHANNEL_COUNT))
            return false;
        return channelSwitches[channel - 1];
    }

    void MainGame::ChannelSet(int channel, bool on)
    {
        if ((channel >= 1) && (channel <= CHANNEL_COUNT))
            channelSwitches[channel - 1] = on;
    }

    Brick* MainGame::BrickGet(int column, int row) const
    {
        // Cells outside the grid give null, which WaterFlow treats as no neighbour and LeverCheck
        // as no flag.
        if ((column < 0) || (column >= COLUMNS) || (row < 0) || (row >= ROWS))
            return nullptr;
        return bricks[column][row];
    }

    Flag* MainGame::FlagGet(int column, int row) const
    {
        if ((column < 0) || (column >= COLUMNS) || (row < 0) || (row >= ROWS))
            return nullptr;
        return flags[column][row];
    }

    void MainGame::Init()
    {
        // The layer "MainGame", a fade-in when the screen is dark, "Enter".
        MenuState::Init();

        Point2I screenSize = theScreen.GameSizeGet();
        float width = (float)screenSize.x;
        float height = (float)screenSize.y;

        // Both images stay loaded for the run: the background until a theme replaces it, the
        // overlay for the special theme.
        backgroundImage = ImageLoad("drelm");
        overlayImage = ImageLoad("tavik");

        // The ball and power-up pools stay inactive.
        for (int i = 0; i < BALL_COUNT; i++)
        {
            balls[i] = AMBREL_NEW(HEAP_DEFAULT) Ball();
            balls[i]->Init();
        }
        for (int i = 0; i < POWERUP_COUNT; i++)
        {
            powerups[i] = AMBREL_NEW(HEAP_DEFAULT) Powerup();
            powerups[i]->Init();
        }
        score = 0;
        lives = LIVES_START;

        player = AMBREL_NEW(HEAP_DEFAULT) Player();
        player->Init(Point2F(width / 2.0f, height / 2.0f));

        livesImage = ImageLoad("num_5");
        for (int i = 0; i < SCORE_DIGITS; i++)
        {
            scoreSprites[i] = AMBREL_NEW(HEAP_DEFAULT) Sprite();
            scoreSprites[i]->Init("Sprites/Score", "0");
            scoreSprites[i]->PositionSet(Point2F(width - 86.0f + 13.0f * (float)i, height - 40.0f));
        }
        startImage = ImageLoad("game_start");
        // The start image begins two thirds down the screen; Space moves it below the bottom edge.
        startY = height * 2.0f / 3.0f;

        banner = AMBREL_NEW(HEAP_DEFAULT) Banner();
        banner->Init();
        // Starts theme 0's track; ThemeApply is not run here, so the banner keeps the position
        // Banner::Init gave it.
        banner->TrackPlay(themeRecords[0].track);

        editor = AMBREL_NEW(HEAP_DEFAULT) Editor();
        editor->Init();

        for (int c = 0; c < COLUMNS; c++)
        {
            for (int r = 0; r < ROWS; r++)
            {
                Brick* brick = AMBREL_NEW(HEAP_DEFAULT) Brick();
                brick->Init(CellCentreGet(c), CellCentreGet(r));
                brick->KindSet(BuiltInKindGet(c, r));
                bricks[c][r] = brick;
            }
        }
        for (int c = 0; c < COLUMNS; c++)
        {
            for (int r = 0; r < ROWS; r++)
            {
                Flag* flag = AMBREL_NEW(HEAP_DEFAULT) Flag();
                flag->Init(CellCentreGet(c), CellCentreGet(r));
                // Flags start at channel 0, so no flag rewrites its cell until one is edited.
                flags[c][r] = flag;
            }
        }

        // Only channel 1 is cleared; the switches for other channels keep whatever value they had.
        ChannelSet(1, false);
        theme = 0;
        // Set last: Update, Draw and StatePrint do nothing until it is true, so they never touch
        // an unbuilt grid.
        initialized = true;
    }

    void MainGame::Deinit()
    {
        // Frees everything Init made and nulls each pointer; the destructor is empty, so this must
        // be called to release them.
        ImageRelease(backgroundImage);
        ImageRelease(overlayImage);
        ImageRelease(livesImage);
        ImageRelease(startImage);
        for (int c = 0; c < COLUMNS; c++)
        {
            for (int r = 0; r < ROWS; r++)
            {
                delete bricks[c][r];
                bricks[c][r] = nullptr;
                delete flags[c][r];
                flags[c][r] = nullptr;
            }
        }
        delete editor;
        editor = nullptr;
        delete banner;
        banner = nullptr;
        for (int i = 0; i < SCORE_DIGITS; i++)
        {
            delete scoreSprites[i];
            scoreSprites[i] = nullptr;
        }
        delete player;
        player = nullptr;
        for (int i = 0; i < BALL_COUNT; i++)
        {
            delete balls[i];
            balls[i] = nullptr;
        }
        for (int i = 0; i < POWERUP_COUNT; i++)
        {
            delete powerups[i];
            powerups[i] = nullptr;
        }
        initialized = false;
        // Pops the layer.
        MenuState::Deinit();
    }

    void MainGame::Update()
    {
        if (!initialized)
            return;
        // The exit transition and fade.
        MenuState::Update();
        // Checked before the frame's updates, so switching to the special theme repositions the
        // banner before it moves.
        ThemeTimeCheck();

        int dt = theClock.FrameTimeGet();
        player->Update(dt);
        banner->Update(dt);
        editor->Update(dt);
        for (int c = 0; c < COLUMNS; c++)
            for (int r = 0; r < ROWS; r++)
                flags[c][r]->SmallBrickPlace();

        const KeyboardManager& keyboard = theKeyboardManager;
        // Ignored while a state change is pending, so repeated Escape presses issue a single pop.
        if (keyboard.KeyPressedCheck(keyEscape) && !theGameStateManager.ChangePendingCheck())
        {
            ExitRequest(true);
            theGameStateManager.Pop();
        }

        if (keyboard.KeyPressedCheck(keySpace))
            startY = (float)theScreen.GameSizeGet().y * 7.0f / 6.0f;

        bool plus = keyboard.KeyPressedCheck(keyPlus);
        bool minus = keyboard.KeyPressedCheck(keyMinus);
        // Exactly one of Plus and Minus pressed this frame clears every cell to air, walls
        // included; both together do nothing.
        if (plus != minus)
        {
            for (int c = 0; c < COLUMNS; c++)
                for (int r = 0; r < ROWS; r++)
                    bricks[c][r]->KindSet(0);
        }

        // Flagged kinds are applied before collisions, so the player meets this frame's bricks,
        // and mouse edits come last; an edit on a cell whose flag channel is on is overwritten by
        // ChannelsUpdate next frame.
        ChannelsUpdate();
        CollisionsCheck();
        WaterFlow();
        FieldClicksHandle();
    }

    void MainGame::ChannelsUpdate()
    {
        for (int key = keyOne; key <= keyNine; key++)
        {
            // Number key n switches channel n on; no key switches one off.
            if (theKeyboardManager.KeyPressedCheck(key))
                ChannelSet(key - keyOne + 1, true);
        }
        for (int c = 0; c < COLUMNS; c++)
        {
            for (int r = 0; r < ROWS; r++)
            {
                Flag* flag = flags[c][r];
                // Runs every frame, so while a channel is on its flagged cells are reset to the
                // stored kind each frame, undoing water and edits.
                if ((flag->channel != 0) && ChannelOnCheck(flag->channel))
                    bricks[c][r]->KindSet(flag->storedKind);
            }
        }
    }

    void MainGame::CollisionsCheck()
    {
        // Ground and wall contact are recomputed from scratch each frame, and only solid, non-air
        // bricks take part.
        player->onGround = false;
        player->wall = 0;
        // position is a reference, so each snap moves the player before the following tests and
        // bricks are checked; the test order decides which snap wins when several match.
        Point2F& position = player->position;
        for (int c = 0; c < COLUMNS; c++)
        {
            for (int r = 0; r < ROWS; r++)
            {
                Brick* brick = bricks[c][r];
                if ((brick->kind == 0) || !brick->solid)
                    continue;
                float bx = brick->x;
                float by = brick->y;

                // Feet at position.y + 64 inside the brick, with a 32 px wide body overlapping it,
                // stand the player on it, snapped so the feet rest on the brick's top: a brick
                // centred at y 480 puts position.y at 384.
                if ((position.x + 16.0f > bx - 32.0f) && (position.x - 16.0f < bx + 32.0f) &&
                    (position.y + 64.0f > by - 32.0f) && (position.y + 64.0f < by + 32.0f))
                {
                    player->impulse.y = 0.0f;
                    player->onGround = true;
                    position.y = by - 96.0f;
                }
                // The right edge, position.x + 32, inside the brick stops horizontal speed and
                // pushes the player to bx - 64, right edge on the brick's left side.
                if ((position.x + 32.0f > bx - 32.0f) && (position.x + 32.0f < bx + 32.0f) &&
                    (position.y + 48.0f > by - 32.0f) && (position.y - 48.0f < by + 32.0f))
                {
                    DebugPrintLine("Brick on Right");
                    player->velocity.x = 0.0f;
                    player->wall = 1;
                    position.x = bx - 64.0f;
                }
                if ((position.x - 32.0f > bx - 32.0f) && (position.x - 32.0f < bx + 32.0f) &&
                    (position.y + 48.0f > by - 32.0f) && (position.y - 48.0f < by + 32.0f))
                {
                    DebugPrintLine("Brick on Left");
                    player->velocity.x = 0.0f;
                    player->wall = -1;
                    position.x = bx + 64.0f;
                }
                // Head at position.y - 64 inside the brick: upward impulse and control are
                // cancelled and the player moves to by + 96, head on the brick's bottom.
                if ((position.x + 16.0f > bx - 32.0f) && (position.x - 16.0f < bx + 32.0f) &&
                    (position.y - 64.0f > by - 32.0f) && (position.y - 64.0f < by + 32.0f))
                {
                    DebugPrintLine("Brick above");
                    player->impulse.y = 0.0f;
                    player->control.y = 0.0f;
                    position.y = by + 96.0f;
                }
            }
        }
        for (int c = 0; c < COLUMNS; c++)
        {
            for (int r = 0; r < ROWS; r++)
            {
                Brick* brick = bricks[c][r];
                // The second pass visits only air or non-solid cells, which is where levers are.
                if ((brick->kind != 0) && brick->solid)
                    continue;
                LeverCheck(brick, c, r);
            }
        }
    }

    void MainGame::LeverCheck(Brick* brick, int column, int row)
    {
        const Point2F& position = player->position;
        float bx = brick->x;
        float by = brick->y;
        // Overlap of the player's 64 by 128 box with the cell's 64 px square; levers flip only on
        // contact.
        if (!((position.x + 32.0f > bx - 32.0f) && (position.x - 32.0f < bx + 32.0f) &&
              (position.y + 64.0f > by - 32.0f) && (position.y - 64.0f < by + 32.0f)))
            return;
        // Only an up lever reacts, and nothing here raises it again, so each lever turns its
        // channel on once.
        if (brick->kind != Brick::KIND_LEVER_UP)
            return;
        brick->KindSet(Brick::KIND_LEVER_DOWN);
        Flag* flag = FlagGet(column, row);
        // The lever switches the channel of its own cell's flag, if that channel is 1..9.
        if (flag && (flag->channel >= 1) && (flag->channel <= leverChannelLast))
            ChannelSet(flag->channel, true);
    }

    void MainGame::WaterFlow()
    {
        // One flow direction: the side bit water leaves by, the cell offset, and the bit the
        // neighbour must have open to take it in.
        struct Side
        {
            int bit;
            int dc;
            int dr;
            int opposite;
        };
        static const Side sides[4] = {
            {Brick::SIDE_RIGHT, 1, 0, Brick::SIDE_LEFT},
            {Brick::SIDE_TOP, 0, -1, Brick::SIDE_BOTTOM},
            {Brick::SIDE_LEFT, -1, 0, Brick::SIDE_RIGHT},
            {Brick::SIDE_BOTTOM, 0, 1, Brick::SIDE_TOP},
        };
        // Cells change during the scan, which runs column by column and top to bottom, so water
        // can travel any distance right or down in one frame but only one cell left or up.
        for (int c = 0; c < COLUMNS; c++)
        {
            for (int r = 0; r < ROWS; r++)
            {
                Brick* brick = bricks[c][r];
                // Only filled, non-air bricks spread water: still water and filled pipes.
                if ((brick->kind == 0) || !brick->filled)
                    continue;
                for (int s = 0; s < 4; s++)
                {
                    const Side& side = sides[s];
                    if ((brick->openSides & side.bit) == 0)
                        continue;
                    Brick* neighbour = BrickGet(c + side.dc, r + side.dr);
                    // Water crosses only where both facing sides are open; Air's mask 7 lacks the
                    // bottom bit, so water falls into air below it but never rises into air above.
                    if (!neighbour || ((neighbour->openSides & side.opposite) == 0))
                        continue;
                    if (neighbour->kind == 0)
                        neighbour->KindSet(Brick::KIND_WATER);
                    // Kinds 4..15 become their filled form by adding 100, e.g. 5 Pipe_Hor to 105
                    // Pipe_HorF; new water, kind 16, falls outside the range and is left alone.
                    if ((neighbour->kind >= 4) && (neighbour->kind <= 15))
                        neighbour->KindSet(neighbour->kind + Brick::KIND_FILLED_OFFSET);
                }
            }
        }
    }

    void MainGame::ThemeTimeCheck()
    {
        int hour = 0;
        int minute = 0;
        int second = 0;
        PlatformLocalTimeGet(&hour, &minute, &second);
        // Applied once on entering the window; nothing in Update sets theme back, so the special
        // theme stays after those minutes pass.
        if ((theme != THEME_SPECIAL) && ((hour == 4) || (hour == 16)) && (minute >= 20) && (minute <= 29))
        {
            theme = THEME_SPECIAL;
            ThemeApply(THEME_SPECIAL);
        }
    }

    void MainGame::ThemeApply(int themeNew)
    {
        // An out-of-range theme, or a call before the banner exists, only prints a warning.
        if ((themeNew < 0) || (themeNew >= themeCount) || !banner)
        {
            WarningPrintf("MainGame::ThemeApply -- no theme %d\n", themeNew);
            return;
        }
        const ThemeRecord& record = themeRecords[themeNew];
        for (int i = 0; i < BALL_COUNT; i++)
        {
            if (balls[i])
                balls[i]->SkinSet(record.ballSkin, record.ballSkinMode);
        }

        banner->sprite.AnimationSet(record.bannerAnimation);
        // The banner restarts 256 px past the right edge and slides left: the special theme moves
        // it at 80 px/s at four times the size, others at 400 px/s at normal size.
        banner->position.x = (float)theScreen.GameSizeGet().x + 256.0f;
        if (themeNew == THEME_SPECIAL)
        {
            banner->velocity.x = -80.0f;
            banner->sprite.ScaleSet(Point2F(4.0f, 4.0f));
        }
        else
        {
            banner->velocity.x = -400.0f;
            banner->sprite.ScaleSet(Point2F(1.0f, 1.0f));
        }
        banner->TrackPlay(record.track);

        if (record.background)
        {
            ImageRelease(backgroundImage);
            backgroundImage = ImageLoad(record.background);
        }
    }

    void MainGame::FieldClicksHandle()
    {
        bool left = theMouseCombined.LeftButtonPressedCheck();
        bool right = theMouseCombined.RightButtonPressedCheck();
        // Both buttons in one frame run the left action and then the right one, so the cell ends
        // up cleared.
        if (!left && !right)
            return;
        float mx = (float)theMouseCombined.PositionXGet();
        float my = (float)theMouseCombined.PositionYGet();
        bool paletteOpen = theKeyboardManager.KeyDownCheck(keyLeftShift);
        bool flagMode = Editor::FlagModeCheck();
        for (int c = 0; c < COLUMNS; c++)
        {
            // The open palette covers the rightmost columns.
            if (paletteOpen && (c >= paletteColumnFirst))
                continue;
            for (int r = 0; r < ROWS; r++)
            {
                Brick* brick = bricks[c][r];
                Flag* flag = flags[c][r];
                // The cell is hit-tested at the brick's centre, which its flag shares from Init.
                if (!CellHitCheck(mx, my, brick->x, brick->y))
                    continue;
                if (left)
                {
                    if (flagMode)
                    {
                        DebugPrintLine("Flag Left Clicked");
                        flag->ChannelSet(Editor::selectedFlagChannel);
                        // Left-click in flag mode stores both the selected channel and the
                        // selected brick kind, which the flag writes into the cell once its
                        // channel is on.
                        flag->StoredKindSet(Editor::selectedBrickKind);
                    }
                    else
                    {
                        DebugPrintLine("Brick Left Clicked");
                        brick->HitSoundPlay();
                        brick->KindSet(Editor::selectedBrickKind);
                    }
                }
                if (right)
                {
                    if (flagMode)
                    {
                        DebugPrintLine("Flag Right Clicked");
                        flag->ChannelSet(0);
                        flag->StoredKindSet(0);
                    }
                    else
                    {
                        DebugPrintLine("Brick Right Clicked");
                        brick->KindSet(0);
                    }
                }
            }
        }
    }

    void MainGame::ImageCentredDraw(Image* image, float x, float y)
    {
        if (!image)
            return;
        Box2F bounds = image->BoundsGet();
        // Draw places the image by its bounds origin; subtracting that origin and half the size
        // centres it on (x, y), so with bounds 0,0,100,40 and x 48 it is drawn at x -2.
        image->Draw(Point2F(x - bounds.x - bounds.width * 0.5f, y - bounds.y - bounds.height * 0.5f),
                    ColorRGBA8(255, 255, 255, 255), 0.0f, 0.0f);
    }

    void MainGame::ImageCornerDraw(Image* image, float x, float y)
    {
        if (!image)
            return;
        Box2F bounds = image->BoundsGet();
        image->Draw(Point2F(x - bounds.x, y - bounds.y), ColorRGBA8(255, 255, 255, 255), 0.0f, 0.0f);
    }

    void MainGame::BackgroundDraw()
    {
        // Outside the special theme only the background is drawn, anchored at the top-left corner.
        if (theme != THEME_SPECIAL)
        {
            ImageCornerDraw(backgroundImage, 0.0f, 0.0f);
            return;
        }
        float bannerX = banner->position.x;
        // While the banner is right of -128, the overlay's left edge follows 128 px behind it,
        // uncovering the overlay as the banner moves: at bannerX 400 the overlay starts at 528.
        if (bannerX > -128.0f)
        {
            ImageCornerDraw(backgroundImage, 0.0f, 0.0f);
            ImageCornerDraw(overlayImage, bannerX + 128.0f, 0.0f);
        }
        else
        {
            // The overlay has slid in and stays.
            ImageCornerDraw(backgroundImage, bannerX + 128.0f, 0.0f);
            ImageCornerDraw(overlayImage, 0.0f, 0.0f);
        }
    }

    void MainGame::Draw()
    {
        if (!initialized)
            return;
        Point2I screenSize = theScreen.GameSizeGet();
        float width = (float)screenSize.x;
        float height = (float)screenSize.y;

        BackgroundDraw();
        // Draw order sets layering: the player goes under the bricks, air cells are skipped, and
        // flags show only while Left Control is held.
        player->Draw();
        for (int c = 0; c < COLUMNS; c++)
            for (int r = 0; r < ROWS; r++)
                if (bricks[c][r]->kind != 0)
                    bricks[c][r]->Draw();
        if (theKeyboardManager.KeyDownCheck(keyLeftControl))
        {
            for (int c = 0; c < COLUMNS; c++)
                for (int r = 0; r < ROWS; r++)
                    flags[c][r]->Draw();
        }
        ImageCentredDraw(livesImage, 48.0f, height - 48.0f);
        for (int i = 0; i < SCORE_DIGITS; i++)
            scoreSprites[i]->Draw();
        ImageCentredDraw(startImage, width / 2.0f, startY);
        banner->Draw();
        editor->Draw();
    }

    void MainGame::StatePrint()
    {
        if (!initialized)
        {
            DebugPrintf("State: MainGame\n");
            return;
        }
        char channels[CHANNEL_COUNT + 1];
        for (int i = 0; i < CHANNEL_COUNT; i++)
            channels[i] = channelSwitches[i] ? '1' : '0';
        channels[CHANNEL_COUNT] = 0;

        char field[COLUMNS * ROWS * 12];
        int length = 0;
        for (int r = 0; r < ROWS; r++)
        {
            for (int c = 0; c < COLUMNS; c++)
            {
                // Rows are joined by '/' and columns by ',', so a row 4,1,0 after the first prints
                // as /4,1,0.
                const char* separator = (c == 0) ? ((r == 0) ? "" : "/") : ",";
                int written = std::snprintf(field + length, sizeof(field) - length, "%s%d", separator, bricks[c][r]->kind);
                // A write that fails or is cut short leaves length unchanged and ends that row.
                if ((written < 0) || (written >= (int)sizeof(field) - length))
                    break;
                length += written;
            }
        }

        DebugPrintf("State: player=%.2f,%.2f velocity=%.2f,%.2f onGround=%d wall=%d animation=%s theme=%d channels=%s "
                    "brick=%d flag=%d field=%s\n",
                    player->position.x, player->position.y, player->velocity.x, player->velocity.y,
                    player->onGround ? 1 : 0, player->wall, player->AnimationNameGet(), theme, channels,
                    Editor::selectedBrickKind, Editor::selectedFlagChannel, field);
    }
}
