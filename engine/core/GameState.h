#pragma once

namespace Ambrel
{
    // One state of the program (title menu, play). The game state manager
    // calls these at its safe point of the frame; every default does nothing.
    class GameState
    {
    public:
        GameState() {}
        virtual ~GameState() {}

        // The state becomes current.
        virtual void Init() {}
        // First half of leaving.
        virtual void DeinitPrepare() {}
        // Second half of leaving: releases what Init made.
        virtual void Deinit() {}
        // Every frame, before the fade, background and GUI updates.
        virtual void UpdateEarly() {}
        // The per-frame logic, after the GUI update.
        virtual void Update() {}
        // Drawing, after the backgrounds and before the GUI.
        virtual void Draw() {}
        virtual void OnLanguageChange() {}
        // Prints one line beginning "State:" that describes the state.
        virtual void StatePrint();
    };
}
