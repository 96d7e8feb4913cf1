/*
 * Supplies the base state's default StatePrint line.
 */
#include "core/GameState.h"

#include "core/DebugOutput.h"

namespace Ambrel
{
    void GameState::StatePrint()
    {
        DebugPrintf("State: GameState\n");
    }
}
