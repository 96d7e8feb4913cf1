#include "MainGame.h"

#include "core/DebugOutput.h"

namespace Ambrel
{
    MainGame mainGame;

    MainGame::MainGame()
    {
    }

    MainGame::~MainGame()
    {
    }

    void MainGame::Init()
    {
        GameState::Init();
    }

    void MainGame::Deinit()
    {
        GameState::Deinit();
    }

    void MainGame::StatePrint()
    {
        DebugPrintf("State: MainGame\n");
    }
}
