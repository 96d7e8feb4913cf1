/*
 * Implements the title menu state. GUIInit binds the "Play" and "Exit" buttons by path to static
 * trampolines, passing this as the callback data. Play pushes the play state over the menu. Exit
 * pops the menu and sets quitOnExit, so the quit request is made only from Deinit, once the state
 * manager actually removes the menu.
 */
#include "MainMenu.h"

#include "MainGame.h"
#include "MainUpdate.h"
#include "GUI/GUIManager.h"
#include "core/DebugOutput.h"
#include "core/GameStateManager.h"

namespace Ambrel
{
    MainMenu mainMenu;

    MainMenu::MainMenu() : quitOnExit(false)
    {
    }

    MainMenu::~MainMenu()
    {
    }

    void MainMenu::Init()
    {
        // The layer "MainMenu", a fade-in when the screen is dark, "Enter".
        MenuState::Init();
        // Cleared on each Init so a menu entered again does not quit because of an earlier Exit.
        quitOnExit = false;
    }

    void MainMenu::Deinit()
    {
        if (quitOnExit)
            theMainUpdate.QuitRequest();
        MenuState::Deinit();
    }

    void MainMenu::StatePrint()
    {
        DebugPrintf("State: menu\n");
    }

    bool MainMenu::PressCallbackSet(const char* path, PressButtonWidget::Function function, void* data)
    {
        // A missing widget or one that is not a press button both give null here.
        PressButtonWidget* button = dynamic_cast<PressButtonWidget*>(theGUIManager.WidgetGetByPath(path));
        if (!button)
            return false;
        button->PressFunctionSet(function, data);
        return true;
    }

    void MainMenu::GUIInit(LayerWidget* layer)
    {
        (void)layer;
        // Return values are ignored, so a layer lacking either button simply leaves it without a
        // callback.
        PressCallbackSet("MainMenu.Play", &MainMenu::PlayPressed, this);
        PressCallbackSet("MainMenu.Exit", &MainMenu::ExitPressed, this);
    }

    void MainMenu::PlayPressed(PressButtonWidget* button, void* data)
    {
        (void)button;
        // data is the this pointer handed over in GUIInit.
        static_cast<MainMenu*>(data)->Play();
    }

    void MainMenu::ExitPressed(PressButtonWidget* button, void* data)
    {
        (void)button;
        static_cast<MainMenu*>(data)->Exit();
    }

    void MainMenu::Play()
    {
        // Repeated presses while a change is queued are ignored, which stops two transitions from
        // stacking up.
        if (theGameStateManager.ChangePendingCheck() || theMainUpdate.QuitCheck())
            return;
        ExitRequest(true);
        theGameStateManager.Push(&mainGame);
    }

    void MainMenu::Exit()
    {
        if (theGameStateManager.ChangePendingCheck() || theMainUpdate.QuitCheck())
            return;
        ExitRequest(true);
        quitOnExit = true;
        theGameStateManager.Pop();
    }
}
