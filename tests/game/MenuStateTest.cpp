// The title menu and the menu states in the real program: entering fades a
// dark screen in and plays "Enter"; leaving plays "Exit", fades to black and
// holds the state change back until both are over; a second request while
// leaving changes nothing; returning from the play state fades the menu in
// again.

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "MainGame.h"
#include "MainMenu.h"
#include "MainUpdate.h"
#include "GUI/GUIManager.h"
#include "GUI/PressButtonWidget.h"
#include "core/GameStateManager.h"
#include "graphics/FadeManager.h"

using namespace Ambrel;

namespace
{
    class MenuStateTest : public testing::Test
    {
    protected:
        void TearDown() override { harness.Stop(); }

        void Start(const std::string& script = "")
        {
            ASSERT_TRUE(harness.Start(script, "", "", false));
            harness.Run(1);
            ASSERT_EQ(&mainMenu, theGameStateManager.CurrentGet());
        }

        // Frames until the GUI's transitions and the fade are over.
        void Settle()
        {
            for (int i = 0; (i < 200) && (theGUIManager.TransitionsActiveCheck() || theFadeManager.FadingCheck()); i++)
                harness.Run(1);
        }

        GameHarness harness;
    };
}

TEST_F(MenuStateTest, TheMenuComesInWithItsButtonsWired)
{
    Start();
    EXPECT_TRUE(theGUIManager.TransitionsActiveCheck());
    EXPECT_TRUE(theFadeManager.FadingCheck());
    PressButtonWidget* play = dynamic_cast<PressButtonWidget*>(theGUIManager.WidgetGetByPath("MainMenu.Play"));
    ASSERT_NE(nullptr, play);
    EXPECT_FALSE(play->InputAcceptCheck());
    Settle();
    EXPECT_TRUE(play->InputAcceptCheck());
    EXPECT_NE(nullptr, dynamic_cast<PressButtonWidget*>(theGUIManager.WidgetGetByPath("MainMenu.Exit")));
    EXPECT_FALSE(MainMenu::PressCallbackSet("MainMenu.Title", nullptr, nullptr));
    EXPECT_FALSE(MainMenu::PressCallbackSet("MainMenu.Nothing", nullptr, nullptr));
}

TEST_F(MenuStateTest, LeavingWaitsForTheExitTransitionAndTheFadeAndIgnoresSecondRequests)
{
    Start();
    Settle();
    mainMenu.Play();
    // Exit now, and again during the fade: neither adds a blocker or a change.
    mainMenu.Exit();
    EXPECT_EQ(1, theGameStateManager.BlockerCountGet());
    EXPECT_TRUE(theGUIManager.TransitionsActiveCheck());
    for (int i = 0; (i < 100) && theGUIManager.TransitionsActiveCheck(); i++)
        harness.Run(1);
    harness.Run(1);
    EXPECT_TRUE(mainMenu.ExitFadingCheck());
    mainMenu.ExitRequest(true);
    EXPECT_EQ(1, theGameStateManager.BlockerCountGet());
    EXPECT_EQ(&mainMenu, theGameStateManager.CurrentGet());
    Settle();
    harness.Run(2);
    EXPECT_EQ(&mainGame, theGameStateManager.CurrentGet());
    EXPECT_EQ(0, theGameStateManager.BlockerCountGet());
    EXPECT_FALSE(theMainUpdate.QuitCheck());
    EXPECT_EQ(nullptr, theGUIManager.WidgetGetByPath("MainMenu"));
    EXPECT_NE(nullptr, theGUIManager.WidgetGetByPath("MainGame.Hint"));
}

TEST_F(MenuStateTest, ReturningFromPlayFadesTheMenuInAgain)
{
    Start();
    Settle();
    mainMenu.Play();
    Settle();
    harness.Run(2);
    ASSERT_EQ(&mainGame, theGameStateManager.CurrentGet());
    Settle();
    mainGame.ExitRequest(true);
    theGameStateManager.Pop();
    Settle();
    harness.Run(2);
    ASSERT_EQ(&mainMenu, theGameStateManager.CurrentGet());
    // Black, and clearing; the menu plays "Enter" again.
    EXPECT_TRUE(theFadeManager.FadingCheck());
    EXPECT_GT(theFadeManager.ColorGet().alpha, 200);
    EXPECT_TRUE(theGUIManager.TransitionsActiveCheck());
    Settle();
    EXPECT_EQ(0, theFadeManager.ColorGet().alpha);
    EXPECT_EQ(1, theGUIManager.LayerCountGet());
}

TEST_F(MenuStateTest, ExitEndsTheProgramAfterTheFade)
{
    Start();
    Settle();
    mainMenu.Exit();
    EXPECT_FALSE(theMainUpdate.QuitCheck());
    Settle();
    harness.Run(2);
    EXPECT_TRUE(theMainUpdate.QuitCheck());
    EXPECT_EQ(nullptr, theGameStateManager.CurrentGet());
    EXPECT_EQ(0, theGUIManager.LayerCountGet());
}
