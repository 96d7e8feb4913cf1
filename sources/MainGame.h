/*
 * Declares the play state, a MenuState whose layer is "MainGame" and which keeps its field as a 16
 * by 12 grid of brick and flag pointers, alongside the player, fixed arrays of balls and powerups,
 * the score and lives, the background images, the editor and the current theme. Callers reach the
 * field through BrickGet and FlagGet by column and row. The channel switches are static, so they
 * belong to the class rather than to the single global instance.
 */
#pragma once

#include "MenuState.h"

namespace Ambrel
{
    class Ball;
    class Banner;
    class Brick;
    class Editor;
    class Flag;
    class Image;
    class Player;
    class Powerup;
    class Sprite;

    // The play state: the field, the player, water, levers, channels, themes
    // and the level editor. Its GUI layer "MainGame" shows the hints.
    class MainGame : public MenuState
    {
    public:
        enum
        {
            COLUMNS = 16,
            ROWS = 12,
            // In the same units as the cell, 16 columns of 64 span 1024 across and 12 rows span
            // 768 down.
            CELL_SIZE = 64,
            CHANNEL_COUNT = 16,
            THEME_SPECIAL = 6,
            BALL_COUNT = 100,
            POWERUP_COUNT = 10,
            SCORE_DIGITS = 5,
            LIVES_START = 5
        };

        MainGame();
        virtual ~MainGame();

        virtual void Init();
        virtual void Deinit();
        virtual void Update();
        virtual void Draw();
        virtual void StatePrint();

        // MenuState looks up the GUI layer by this name.
        const char* LayerNameGet() override { return "MainGame"; }

        void ThemeApply(int themeNew);
        void ChannelsUpdate();
        void LeverCheck(Brick* brick, int column, int row);
        void WaterFlow();
        void ThemeTimeCheck();

        Brick* BrickGet(int column, int row) const;
        Flag* FlagGet(int column, int row) const;
        Player* PlayerGet() const { return player; }
        Banner* BannerGet() const { return banner; }
        Editor* EditorGet() const { return editor; }
        int ThemeGet() const { return theme; }
        bool InitializedCheck() const { return initialized; }

        // The channel switches (channels 1..16) last for the whole run.
        static bool ChannelOnCheck(int channel);
        // Static, so switches set here outlive any Init and Deinit of the state.
        static void ChannelSet(int channel, bool on);

    protected:
        void CollisionsCheck();
        void FieldClicksHandle();
        void BackgroundDraw();
        void ImageCentredDraw(Image* image, float x, float y);
        void ImageCornerDraw(Image* image, float x, float y);

        bool initialized;

        // Indexed [column][row], column 0 to 15 and row 0 to 11, in the same order as BrickGet and
        // FlagGet take their arguments.
        Brick* bricks[COLUMNS][ROWS];
        Flag* flags[COLUMNS][ROWS];
        Player* player;
        Image* startImage;
        float startY;
        Image* livesImage;
        // One sprite per score digit, SCORE_DIGITS of them.
        Sprite* scoreSprites[SCORE_DIGITS];
        int score;
        int lives;
        Ball* balls[BALL_COUNT];
        Powerup* powerups[POWERUP_COUNT];
        Banner* banner;
        Image* backgroundImage;
        Image* overlayImage;
        Editor* editor;
        int theme;
    };

    extern MainGame mainGame;
}
