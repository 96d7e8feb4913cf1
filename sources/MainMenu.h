#pragma once

#include "core/GameState.h"

namespace Ambrel
{
    // The title menu: the first game state.
    class MainMenu : public GameState
    {
    public:
        MainMenu();
        virtual ~MainMenu();

        virtual void Init();
        virtual void Deinit();
        virtual void StatePrint();
    };

    extern MainMenu mainMenu;
}
