/*
 * Exercises the main update object's start-up and shut-down, the window procedure's quit handling,
 * and loading of the constants document. Init is expected to cancel an earlier quit request, make
 * the main menu the current game state, set the clock's delta skip and start a fade from opaque
 * black. Deinit is expected to leave no current state and remove every event registration owned by
 * the game state and fade managers. Constants are read through the global file manager, which a
 * test swaps for a stdio one rooted at the data folder and restores afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "MainMenu.h"
#include "MainUpdate.h"
#include "WindowProc.h"
#include "core/Clock.h"
#include "core/EventManager.h"
#include "core/GameStateManager.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "data/JSONValue.h"
#include "graphics/FadeManager.h"

using namespace Ambrel;

namespace
{
    class MainUpdateTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Init registers event handlers, so the event manager must exist first. Each test
            // calls theMainUpdate.Deinit itself, so TearDown only shuts the event manager.
            theEventManager.Init(HEAP_DEFAULT);
            theClock.Init();
        }

        void TearDown() override
        {
            theEventManager.Deinit();
        }
    };
}

TEST_F(MainUpdateTest, InitStartsOnTheMenuBehindABlackScreenThatClears)
{
    // A quit requested before Init must not survive it.
    theMainUpdate.QuitRequest();
    theMainUpdate.Init();
    EXPECT_FALSE(theMainUpdate.QuitCheck());
    EXPECT_EQ(&mainMenu, theGameStateManager.CurrentGet());
    EXPECT_TRUE(theClock.DeltaSkipPendingCheck());
    EXPECT_EQ(ColorRGBA8(0, 0, 0, 255), theFadeManager.ColorGet());
    EXPECT_TRUE(theFadeManager.FadingCheck());

    // A frame's work draws, so it runs only with a window (tests/game).
    theMainUpdate.Deinit();
    EXPECT_EQ(nullptr, theGameStateManager.CurrentGet());
    // Counting registrations by owner shows Deinit unregistered both managers from the event
    // manager.
    EXPECT_EQ(0, theEventManager.OwnerRegistrationCountGet(&theGameStateManager));
    EXPECT_EQ(0, theEventManager.OwnerRegistrationCountGet(&theFadeManager));
}

TEST_F(MainUpdateTest, OnlyAWindowCloseRequestsTheQuit)
{
    theMainUpdate.Init();

    // A quit message alone does not end the program; the pump only keeps its code.
    WindowProc(nullptr, WM_QUIT, 3, 0);
    // Neither a quit message nor an ordinary key press sets the quit flag.
    WindowProc(nullptr, WM_KEYDOWN, 'A', 0);
    EXPECT_FALSE(theMainUpdate.QuitCheck());

    // WM_CLOSE is handled here, returning 0 and requesting the quit.
    EXPECT_EQ(0, WindowProc(nullptr, WM_CLOSE, 0, 0));
    EXPECT_TRUE(theMainUpdate.QuitCheck());

    theMainUpdate.Deinit();
}

TEST_F(MainUpdateTest, ConstsComeFromTheDataFolder)
{
    FileManagerStdio fileManager;
    fileManager.Init(AMBREL_SOURCE_DIR "/data");
    // The previous global file manager is kept so it can be put back before the local one goes out
    // of scope.
    FileManager* previous = theFileManager;
    theFileManager = &fileManager;

    theMainUpdate.ConstsLoad();
    ASSERT_NE(nullptr, theMainUpdate.ConstsGet());
    const char* title = theMainUpdate.ConstsGet()->ObjectGet("WindowTitle")->StringGet();
    ASSERT_NE(nullptr, title);
    EXPECT_STREQ("Ambrel", title);

    // Loading again replaces the document instead of leaking it.
    theMainUpdate.ConstsLoad();
    EXPECT_NE(nullptr, theMainUpdate.ConstsGet());

    // Unloading leaves ConstsGet returning null.
    theMainUpdate.ConstsUnload();
    EXPECT_EQ(nullptr, theMainUpdate.ConstsGet());

    theFileManager = previous;
    fileManager.Deinit();
}
