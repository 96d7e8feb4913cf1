#pragma once

#include "core/GameState.h"

namespace Ambrel
{
    // The play state: the field, the player and the editor.
    class MainGame : public GameState
    {
    public:
        MainGame();
        virtual ~MainGame();

        virtual void Init();
        virtual void Deinit();
        virtual void StatePrint();
    };

    extern MainGame mainGame;
}
