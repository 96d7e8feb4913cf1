// The play state in the real program: field, player physics and collisions,
// water, levers and channels, the time-of-day theme and the editor, driven by
// scripted input at 16 ms per frame.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Banner.h"
#include "Brick.h"
#include "Editor.h"
#include "Flag.h"
#include "GameHarness.h"
#include "MainGame.h"
#include "MainMenu.h"
#include "Player.h"
#include "core/GameStateManager.h"
#include "platform/PlatformEnvironment.h"
#include "support/OutputCapture.h"

using namespace Ambrel;

namespace
{
    // Cells are 64 pixels (512 / 64 = 8, 640 / 64 = 10), so this y is row 10, the row above the
    // bottom wall row 11.
    const float ground = 640.0f;  // standing on the bottom row

    class MainGameTest : public testing::Test
    {
    protected:
        // Channels and editor selections are static and outlive a harness run (the editor and
        // Escape tests rely on that), so each test clears them first.
        void SetUp() override
        {
            for (int channel = 1; channel <= MainGame::CHANNEL_COUNT; channel++)
                MainGame::ChannelSet(channel, false);
            Editor::selectedBrickKind = 0;
            Editor::selectedFlagChannel = 0;
        }
        // Stop does nothing if the test already stopped the harness.
        void TearDown() override { harness.Stop(); }

        // Starts the play state with the script; the field exists after frame 0.
        void Start(const std::string& script, const std::string& localTime = "")
        {
            ASSERT_TRUE(harness.Start(script, localTime));
            // This is iteration 0, in which the pushed play state becomes current.
            harness.Run(1);
            ASSERT_EQ(theGameStateManager.CurrentGet(), &mainGame);
            ASSERT_TRUE(mainGame.InitializedCheck());
        }

        Player* PlayerGet() { return mainGame.PlayerGet(); }
        // Column c, row r, on a field of 16 columns by 12 rows.
        int KindGet(int c, int r) { return mainGame.BrickGet(c, r)->kind; }

        GameHarness harness;
    };

    TEST_F(MainGameTest, FieldOpensAsWalledBoxAndStatePrintsIt)
    {
        Start("3 state\n");
        OutputCapture capture;
        harness.Run(4);
        for (int c = 0; c < 16; c++)
        {
            for (int r = 0; r < 12; r++)
            {
                // Kind 4 frames the box; row 3 holds kinds 1 to 4 in columns 5 to 8 (c − 4, so
                // column 7 gives 3).
                int expected = (r == 0 || r == 11 || c == 0 || c == 15) ? 4 : 0;
                if (r == 3 && c >= 5 && c <= 8)
                    expected = c - 4;
                EXPECT_EQ(KindGet(c, r), expected) << c << "," << r;
            }
        }
        std::string output = capture.OutputGet();
        // The state line is found by its prefix, with the player starting at x 512.
        size_t at = output.find("State: player=512.00,");
        ASSERT_NE(at, std::string::npos) << output;
        std::string line = output.substr(at, output.find('\n', at) - at);
        // field= lists rows from the top, 16 comma-separated kinds per row and rows split by '/':
        // here the top wall row and an inner row.
        EXPECT_NE(line.find(" onGround=0 wall=0 animation=Idle theme=0 channels=0000000000000000 brick=0 flag=0 "
                            "field=4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4/4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,4/"),
                  std::string::npos)
            << line;
        // Row 3, with kinds 1 to 4 in columns 5 to 8.
        EXPECT_NE(line.find("/4,0,0,0,0,1,2,3,4,0,0,0,0,0,0,4/"), std::string::npos) << line;
    }

    // The drawn frame: bricks over the background, the flags only while Left
    // Control is held, the overlay of the special theme.
    TEST_F(MainGameTest, DrawsFieldFlagsAndSpecialTheme)
    {
        std::string folder = testing::TempDir();
        std::string plain = folder + "ambrel_game_plain.png";
        std::string flags = folder + "ambrel_game_flags.png";
        // 16:25 selects the special theme; Left Control goes down between the two shots, so only
        // the second shows flags.
        Start("10 screenshot " + plain + "\n11 key LeftControl down\n12 screenshot " + flags + "\n", "16:25");
        // A flag with a channel gives the flag layer something to draw.
        mainGame.FlagGet(3, 5)->ChannelSet(2);
        harness.Run(13);
        for (const std::string& path : {plain, flags})
        {
            FILE* file = std::fopen(path.c_str(), "rb");
            ASSERT_NE(file, nullptr) << path;
            std::fseek(file, 0, SEEK_END);
            // Only a non-trivial file size is checked; the pixels are not compared.
            EXPECT_GT(std::ftell(file), 1000) << path;
            std::fclose(file);
            // Setting AMBREL_KEEP_SHOTS keeps the images for viewing.
            if (!std::getenv("AMBREL_KEEP_SHOTS"))
                std::remove(path.c_str());
        }
    }

    TEST_F(MainGameTest, WalkingIntoLeftWallStopsAt96)
    {
        Start("1 key A down\n");
        OutputCapture capture;
        // 150 frames are 2.4 s of game time to walk left from x 512 to the wall.
        harness.Run(150);
        EXPECT_FLOAT_EQ(PlayerGet()->position.x, 96.0f);
        EXPECT_FLOAT_EQ(PlayerGet()->position.y, ground);
        EXPECT_TRUE(PlayerGet()->onGround);
        // −1 is the left wall, the one reported by the "Brick on Left" output.
        EXPECT_EQ(PlayerGet()->wall, -1);
        EXPECT_STREQ(PlayerGet()->AnimationNameGet(), "Walk");
        EXPECT_TRUE(capture.OutputContains("Brick on Left"));
    }

    // The highest point of a jump started at frame 60, with Space let go at
    // the given frame (0: held for the rest of the run).
    float JumpTop(GameHarness& harness, int releaseFrame, int* landings)
    {
        // The lever test finds the player on the ground by frame 58, so the jump at 60 starts from
        // the floor.
        std::string script = "60 key Space down\n";
        if (releaseFrame > 0)
            script += std::to_string(releaseFrame) + " key Space up\n";
        // EXPECT rather than ASSERT because the helper returns a value; since it calls Start, the
        // caller must Stop before calling it again.
        EXPECT_TRUE(harness.Start(script));
        harness.Run(60);
        // y grows downwards, so the top of the jump is the smallest y; 1000 is below the whole
        // field (12 × 64 = 768).
        float top = 1000.0f;
        bool wasOnGround = true;
        *landings = 0;
        // 140 frames (2.24 s) cover the jump and the fall; a landing counts when onGround turns
        // from false to true.
        for (int i = 0; i < 140; i++)
        {
            harness.Run(1);
            Player* player = mainGame.PlayerGet();
            top = std::min(top, player->position.y);
            if (player->onGround && !wasOnGround)
                (*landings)++;
            wasOnGround = player->onGround;
        }
        return top;
    }

    TEST_F(MainGameTest, JumpHeldReleasedEarlyAndAtTheTop)
    {
        int landings = 0;
        float held = JumpTop(harness, 0, &landings);
        // Held for the whole run, the jump rises more than 100 pixels above the floor.
        EXPECT_LT(held, ground - 100.0f);
        EXPECT_EQ(landings, 1);  // a held Space does not jump again
        EXPECT_FLOAT_EQ(mainGame.PlayerGet()->position.y, ground);
        harness.Stop();

        float early = JumpTop(harness, 62, &landings);
        // Letting go two frames after the press cuts the jump: its top is at least 50 pixels lower
        // (larger y).
        EXPECT_GT(early, held + 50.0f);
        harness.Stop();

        // At the top gravity has used the jump up: letting go changes nothing.
        float late = JumpTop(harness, 100, &landings);
        // Frame 100 is 40 frames (640 ms) after the press.
        EXPECT_FLOAT_EQ(late, held);
    }

    TEST_F(MainGameTest, WallJumpPushesAwayAndUp)
    {
        Start("1 key A down\n100 key Space down\n101 key Space up\n106 key A up\n106 key Space down\n");
        // Iterations 1 to 104: the player walks into the left wall and jumps at 100, and the
        // asserts confirm it is in the air against that wall.
        harness.Run(104);
        Player* player = PlayerGet();
        ASSERT_FALSE(player->onGround);
        ASSERT_EQ(player->wall, -1);
        harness.Run(1);
        // Iteration 106, where A goes up and Space down again: the wall jump.
        harness.Run(1);
        // A push of 2400 to the right, away from the left wall, with an upward control speed of
        // −260 (negative y is up).
        EXPECT_FLOAT_EQ(player->impulse.x, 2400.0f);
        EXPECT_FLOAT_EQ(player->control.y, -260.0f);
        EXPECT_FLOAT_EQ(player->impulse.y, 0.0f);
        EXPECT_FLOAT_EQ(player->sprite.ScaleGet().x, 1.0f);  // faces away from the wall
    }

    TEST_F(MainGameTest, SlideAndBothWalkKeys)
    {
        Start("60 key D down\n70 key S down\n72 key Space down\n");
        harness.Run(72);
        Player* player = PlayerGet();
        // S held while walking turns Space into a sideways push of 1200 instead of a jump.
        EXPECT_FLOAT_EQ(player->impulse.x, 1200.0f);
        EXPECT_STREQ(player->AnimationNameGet(), "Slide");
        EXPECT_TRUE(player->onGround);  // a slide is not a jump
        harness.Stop();

        // A and D together slow down exactly like no key at all.
        float speeds[2];
        // Both scripts walk right from frame 60; at 80 one adds A and the other releases D.
        const char* scripts[2] = {"60 key D down\n80 key A down\n", "60 key D down\n80 key D up\n"};
        for (int i = 0; i < 2; i++)
        {
            ASSERT_TRUE(harness.Start(scripts[i]));
            // harness.Start does not run a frame itself, so these are iterations 0 to 83: four
            // frames after the change at 80.
            harness.Run(84);
            speeds[i] = mainGame.PlayerGet()->control.x;
            harness.Stop();
        }
        // 325 × 0.7 × 0.7 = 159.25 only shows the speed has dropped; the exact match with the
        // released-key run is the main check.
        EXPECT_LT(speeds[0], 325.0f * 0.7f * 0.7f);
        EXPECT_FLOAT_EQ(speeds[0], speeds[1]);
    }

    TEST_F(MainGameTest, PlusClearsTheFieldButNotWithMinus)
    {
        struct Case
        {
            const char* script;
            bool cleared;
        } cases[] = {
            {"2 key Plus down\n", true},
            {"2 key Minus down\n", true},
            {"2 key Plus down\n2 key Minus down\n", false},
        };
        for (const Case& c : cases)
        {
            // After iteration 0, Run(2) covers iterations 1 and 2, so the keys of frame 2 are
            // handled.
            Start(c.script);
            harness.Run(2);
            // (0, 0) is a wall corner (kind 4) and (5, 3) the first row-3 brick (kind 1); both
            // read 0 once cleared, and Plus with Minus in the same frame clears nothing.
            EXPECT_EQ(KindGet(0, 0), c.cleared ? 0 : 4) << c.script;
            EXPECT_EQ(KindGet(5, 3), c.cleared ? 0 : 1) << c.script;
            harness.Stop();
        }
    }

    TEST_F(MainGameTest, WaterFallsAndSpreadsButNeverRises)
    {
        Start("");
        // Set after frame 0, so the next frame is the first to move it.
        mainGame.BrickGet(7, 5)->KindSet(Brick::KIND_WATER);
        harness.Run(1);
        // In that one frame the water reaches every cell to its right and below, up to the walls:
        // columns 7 to 14, rows 5 to 10.
        for (int c = 7; c <= 14; c++)
            for (int r = 5; r <= 10; r++)
                EXPECT_EQ(KindGet(c, r), 16) << c << "," << r;  // right and down at once
        EXPECT_EQ(KindGet(6, 5), 16);  // left one cell per frame
        EXPECT_EQ(KindGet(5, 5), 0);
        EXPECT_EQ(KindGet(7, 4), 0);  // never rises into air
        EXPECT_EQ(KindGet(7, 11), 4);
        // A frame later the leftward front moves one more cell, to column 5.
        harness.Run(1);
        EXPECT_EQ(KindGet(5, 5), 16);
        EXPECT_EQ(KindGet(4, 5), 0);
        EXPECT_EQ(KindGet(7, 4), 0);
    }

    TEST_F(MainGameTest, WaterEntersPipesOnlyThroughTheirOpenings)
    {
        struct Case
        {
            int pipe;
            int waterColumn;
            int waterRow;
            int expected;
        } cases[] = {
            {6, 3, 7, 6},    // vertical pipe, water at the side
            {6, 4, 6, 106},  // vertical pipe, water above
            {5, 3, 7, 105},  // horizontal pipe, water at the side
            {5, 4, 6, 5},    // horizontal pipe, water above
        };
        Start("");
        for (const Case& c : cases)
        {
            // Each case refills every inner cell with indestructible bricks, so the field is
            // rebuilt without a restart and the pipe at (4, 7) can only get water from the one
            // cell set beside it.
            for (int col = 1; col < 15; col++)
                for (int r = 1; r < 11; r++)
                    mainGame.BrickGet(col, r)->KindSet(Brick::KIND_INDESTRUCTIBLE);
            mainGame.BrickGet(4, 7)->KindSet(c.pipe);
            mainGame.BrickGet(c.waterColumn, c.waterRow)->KindSet(Brick::KIND_WATER);
            harness.Run(1);
            // A pipe that took water reads back as its kind plus 100: vertical 6 gives 106 from
            // above, horizontal 5 gives 105 from the side.
            EXPECT_EQ(KindGet(4, 7), c.expected) << c.pipe << " " << c.waterColumn << "," << c.waterRow;
        }
    }

    TEST_F(MainGameTest, LeversSwitchChannelsOnceAndChannelsHoldTheirCells)
    {
        Start("70 key 2 down\n");
        harness.Run(58);  // standing at (512, 640): cell (8, 10)
        ASSERT_TRUE(PlayerGet()->onGround);
        Flag* flag = mainGame.FlagGet(8, 10);
        // The lever under the player is on channel 3, and flag (3, 5) on the same channel stores
        // kind 2 for its cell.
        flag->ChannelSet(3);
        flag->StoredKindSet(0);
        mainGame.FlagGet(3, 5)->ChannelSet(3);
        mainGame.FlagGet(3, 5)->StoredKindSet(2);
        mainGame.BrickGet(8, 10)->KindSet(Brick::KIND_LEVER_UP);
        // A second lever at (7, 10) is on channel 12, whose flag at (9, 5) stores kind 1.
        mainGame.BrickGet(7, 10)->KindSet(Brick::KIND_LEVER_UP);
        mainGame.FlagGet(7, 10)->ChannelSet(12);
        mainGame.FlagGet(9, 5)->ChannelSet(12);
        mainGame.FlagGet(9, 5)->StoredKindSet(1);
        // Iteration 59: both levers show as down, yet only channel 3 switches on.
        harness.Run(1);
        EXPECT_EQ(KindGet(8, 10), Brick::KIND_LEVER_DOWN);
        EXPECT_EQ(KindGet(7, 10), Brick::KIND_LEVER_DOWN);  // flips its own picture only
        EXPECT_TRUE(MainGame::ChannelOnCheck(3));
        EXPECT_FALSE(MainGame::ChannelOnCheck(12));
        // One frame later the channel-3 flag writes its stored kind 2 into cell (3, 5).
        harness.Run(1);
        EXPECT_EQ(KindGet(3, 5), 2);
        EXPECT_EQ(KindGet(9, 5), 0);  // channel 12 never fires

        // Number keys switch channels; the flag then holds its cell.
        mainGame.FlagGet(2, 2)->ChannelSet(2);
        mainGame.FlagGet(2, 2)->StoredKindSet(4);
        // Iterations 61 to 71 include frame 70, where key 2 switches channel 2 on and flag (2, 2)
        // writes kind 4.
        harness.Run(11);
        EXPECT_TRUE(MainGame::ChannelOnCheck(2));
        EXPECT_EQ(KindGet(2, 2), 4);
        // Clearing the cell by hand is undone in the next frame while the channel stays on.
        mainGame.BrickGet(2, 2)->KindSet(0);
        harness.Run(1);
        EXPECT_EQ(KindGet(2, 2), 4);
    }

    TEST_F(MainGameTest, SpecialThemeAtTwentyFivePastFourAndNothingReverts)
    {
        struct Case
        {
            const char* time;
            int theme;
        } cases[] = {{"16:25", 6}, {"04:20", 6}, {"16:19", 0}, {"16:30", 0}, {"12:25", 0}};
        // 16:25 and 04:20 select theme 6; 16:19 and 16:30 on either side, and 12:25 in another
        // hour, do not.
        for (const Case& c : cases)
        {
            Start("", c.time);
            EXPECT_EQ(mainGame.ThemeGet(), c.theme) << c.time;
            if (c.theme == 6)
            {
                Banner* banner = mainGame.BannerGet();
                // The banner of the special theme moves left, drawn four times as wide, at y 32.
                EXPECT_FLOAT_EQ(banner->velocity.x, -80.0f);
                EXPECT_FLOAT_EQ(banner->sprite.ScaleGet().x, 4.0f);
                EXPECT_FLOAT_EQ(banner->position.y, 32.0f);
                // Changing the clock to 16:30 mid-run keeps theme 6 and the banner's speed for
                // five more frames.
                setenv("AMBREL_LOCAL_TIME", "16:30", 1);
                PlatformEnvironmentReload();
                harness.Run(5);
                EXPECT_EQ(mainGame.ThemeGet(), 6);
                EXPECT_FLOAT_EQ(banner->velocity.x, -80.0f);
            }
            harness.Stop();
        }
    }

    TEST_F(MainGameTest, PaletteSlidesWithLeftShift)
    {
        Start("1 key LeftShift down\n20 key LeftShift up\n");
        // The closed palette rests at x 1024.
        EXPECT_FLOAT_EQ(mainGame.EditorGet()->paletteX, 1024.0f);
        harness.Run(5);
        // Shift goes down at iteration 1, and by iteration 5 the palette has moved 100 pixels in
        // five frames, 20 per frame.
        EXPECT_FLOAT_EQ(mainGame.EditorGet()->paletteX, 1024.0f - 100.0f);
        harness.Run(10);
        // By iteration 15 it has stopped 240 pixels in (twelve frames at 20).
        EXPECT_FLOAT_EQ(mainGame.EditorGet()->paletteX, 784.0f);  // rests open
        harness.Run(6);
        // Shift goes up at 20, and by iteration 21 it has slid back 40 pixels over two frames.
        EXPECT_FLOAT_EQ(mainGame.EditorGet()->paletteX, 824.0f);
        harness.Run(20);
        // By iteration 41 it is closed again.
        EXPECT_FLOAT_EQ(mainGame.EditorGet()->paletteX, 1024.0f);
    }

    TEST_F(MainGameTest, EditorSelectsPaintsWritesFlagsAndClears)
    {
        // Palette brick (1, 1) is kind 4 at (906, 122); palette flag (2, 0)
        // is channel 2 at (970, 570); cell (3, 5) is centred at (224, 352).
        Start("1 key LeftShift down\n"
              "20 move 906 122\n21 button left down\n22 button left up\n"
              "23 key LeftShift up\n"
              "24 move 224 352\n25 button left down\n26 button left up\n"
              "27 move 288 352\n28 button right down\n29 button right up\n"
              "30 key LeftShift down\n"
              "50 move 970 570\n51 button left down\n52 button left up\n"
              "53 key LeftShift up\n"
              "54 move 224 352\n55 button left down\n56 button left up\n"
              "57 move 256 352\n58 button left down\n59 button left up\n"
              "60 key LeftShift down\n61 move 864 352\n62 button left down\n63 button left up\n"
              "64 key LeftShift up\n65 move 224 352\n66 button right down\n67 button right up\n");
        // (4, 5) gets kind 1, so the right click at (288, 352) has a brick to clear.
        mainGame.BrickGet(4, 5)->KindSet(1);
        OutputCapture capture;
        // Iterations 1 to 23 cover the palette click at 21 and 22.
        harness.Run(23);
        EXPECT_EQ(Editor::selectedBrickKind, 4);
        EXPECT_TRUE(capture.OutputContains("Brick Selected"));
        // Iterations 24 to 27 paint cell (3, 5) with the selected kind 4.
        harness.Run(4);
        EXPECT_EQ(KindGet(3, 5), 4);
        EXPECT_TRUE(capture.OutputContains("Brick Left Clicked"));
        // The right click at 27 to 29 clears cell (4, 5).
        harness.Run(3);
        EXPECT_EQ(KindGet(4, 5), 0);
        EXPECT_TRUE(capture.OutputContains("Brick Right Clicked"));

        // Iterations 30 to 53 pick the channel-2 flag from the reopened palette.
        harness.Run(23);
        EXPECT_EQ(Editor::selectedFlagChannel, 2);
        harness.Run(4);
        Flag* flag = mainGame.FlagGet(3, 5);
        EXPECT_EQ(flag->channel, 2);
        // The flag stores the kind the cell had when clicked, here the 4 painted earlier.
        EXPECT_EQ(flag->storedKind, 4);
        EXPECT_EQ(KindGet(3, 5), 4);  // flag mode leaves the brick alone
        harness.Run(3);
        // A click on the border between two cells hits neither.
        EXPECT_EQ(mainGame.FlagGet(4, 5)->channel, 0);
        EXPECT_EQ(mainGame.FlagGet(3, 5)->channel, 2);
        // The click at x 864 (column 13, since 864 / 64 = 13.5) comes while the palette is open.
        harness.Run(4);
        // Under the open palette the field does not change.
        EXPECT_EQ(mainGame.FlagGet(13, 5)->channel, 0);
        // The right click on (3, 5) clears both the flag's channel and its stored kind.
        harness.Run(4);
        EXPECT_EQ(flag->channel, 0);
        EXPECT_EQ(flag->storedKind, 0);
        EXPECT_TRUE(capture.OutputContains("Flag Right Clicked"));

        // The selections survive leaving and entering the state again.
        harness.Stop();
        Start("");
        EXPECT_EQ(Editor::selectedBrickKind, 4);
        EXPECT_EQ(Editor::selectedFlagChannel, 2);
        EXPECT_EQ(KindGet(3, 5), 0);  // the field starts afresh
    }

    TEST_F(MainGameTest, EscapeTwiceLeavesOnceBackToTheMenu)
    {
        // Channel 1 is reset on every entry; the others last for the whole run.
        MainGame::ChannelSet(1, true);
        MainGame::ChannelSet(5, true);
        Start("5 key Escape down\n6 key Escape up\n8 key Escape down\n");
        // Checked right after Start, that is after iteration 0, when the state was entered.
        EXPECT_FALSE(MainGame::ChannelOnCheck(1));
        EXPECT_TRUE(MainGame::ChannelOnCheck(5));
        // Escape went down at 5, up at 6 and down again at 8, yet the play state is still current
        // with one blocker on top.
        harness.Run(8);
        EXPECT_EQ(theGameStateManager.CurrentGet(), &mainGame);
        EXPECT_EQ(theGameStateManager.BlockerCountGet(), 1);
        // The hint strip's "Exit" transition (500 ms), then the fade (500 ms).
        harness.Run(90);
        // Run(90) is 1440 ms of game time, more than the 1000 ms of transition and fade.
        EXPECT_EQ(theGameStateManager.CurrentGet(), &mainMenu);
        EXPECT_EQ(theGameStateManager.BlockerCountGet(), 0);
        // The menu alone is left on the stack: the play state was replaced, not kept beneath it.
        EXPECT_EQ(theGameStateManager.StackSizeGet(), 1);
    }
}
