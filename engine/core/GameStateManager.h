#pragma once

#include "core/Table.h"

namespace Ambrel
{
    class GameState;

    // Owns the stack of game states and switches the current state only at
    // its safe point at the start of a frame (Update). A state can hold a
    // requested switch back with a blocker until its exit transition and fade
    // have finished. Every finished deinitialisation of a state is announced
    // with the event "GameStatePostDeinit".
    class GameStateManager
    {
    public:
        GameStateManager();
        ~GameStateManager();

        // The stack reserves capacity entries from the allocator of heapId;
        // initialState (may be null) becomes current at once.
        bool Init(GameState* initialState, int capacity, int heapId);
        void Deinit();

        // Stack changes; all but InsertBelow request a change, carried out by
        // the next Update with no blockers.
        void Push(GameState* state);
        void Pop();
        void RemoveAt(int index);
        void Clear();
        void InsertBelow(GameState* existingState, GameState* newState);

        // The stack element at index (from the bottom), or null when out of range.
        GameState* StateGet(int index);
        int StackSizeGet() const;
        GameState* CurrentGet() const { return current; }

        bool ChangePendingCheck() const { return changeRequested; }
        void BlockerAdd() { blockers++; }
        void BlockerRemove() { blockers--; }
        int BlockerCountGet() const { return blockers; }

        // Carries out a pending change, then the current state's early update.
        void Update();
        void StateUpdate();
        void StateDraw();
        void OnLanguageChange();

    protected:
        GameState* current;
        bool changeRequested;
        int blockers;
        Table<GameState*> stack;
    };

    extern GameStateManager theGameStateManager;
}
