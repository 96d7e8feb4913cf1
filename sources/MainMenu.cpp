#include "MainMenu.h"

#include "core/DebugOutput.h"

namespace Ambrel
{
    MainMenu mainMenu;

    MainMenu::MainMenu()
    {
    }

    MainMenu::~MainMenu()
    {
    }

    void MainMenu::Init()
    {
        GameState::Init();
    }

    void MainMenu::Deinit()
    {
        GameState::Deinit();
    }

    void MainMenu::StatePrint()
    {
        DebugPrintf("State: menu\n");
    }
}
