/*
 * Keeps a stack of GameState pointers. Push, Pop, RemoveAt and Clear only edit the stack and raise
 * changeRequested. Update then performs the switch while no blockers are held: it deinitialises
 * the current state, triggers "GameStatePostDeinit", and makes the top of the stack current and
 * initialises it. Init registers OnLanguageChange with theEventManager, so the event manager must
 * be initialised first; Deinit removes that registration.
 */
#include "core/GameStateManager.h"

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/Clock.h"
#include "core/EventManager.h"
#include "core/GameState.h"

namespace Ambrel
{
    GameStateManager theGameStateManager;

    GameStateManager::GameStateManager()
        : current(nullptr), changeRequested(false), blockers(0)
    {
    }

    GameStateManager::~GameStateManager()
    {
    }

    bool GameStateManager::Init(GameState* initialState, int capacity, int heapId)
    {
        AMBREL_ASSERT(heapId >= 0 && heapId < ALLOCATOR_TABLE_SIZE);
        stack.Init((heapId >= 0 && heapId < ALLOCATOR_TABLE_SIZE) ? allocatorTable[heapId] : allocatorDefault);
        stack.Reserve(capacity);
        changeRequested = false;
        blockers = 0;
        // RegistrationAdd rejects the registration, returning null here, if theEventManager is not
        // initialised yet.
        theEventManager.Register("OnLanguageChange", this, &GameStateManager::OnLanguageChange, 0);

        current = initialState;
        if (current)
        {
            stack.Add(current);
            current->Init();
            theClock.DeltaSkip();
        }
        return true;
    }

    void GameStateManager::Deinit()
    {
        theEventManager.UnregisterAll(this);

        if (current)
        {
            current->DeinitPrepare();
            current->Deinit();
            theEventManager.Trigger("GameStatePostDeinit", nullptr);
            current = nullptr;
        }

        stack.Deinit();
        changeRequested = false;
        blockers = 0;
    }

    void GameStateManager::Push(GameState* state)
    {
        changeRequested = true;
        if (state)
            stack.Add(state);
    }

    void GameStateManager::Pop()
    {
        // Popping an empty stack still requests a change, so the next Update deinitialises the
        // current state and leaves current null.
        changeRequested = true;
        if (stack.SizeGet() > 0)
            stack.RemoveLast();
    }

    void GameStateManager::RemoveAt(int index)
    {
        changeRequested = true;
        stack.Remove(index);
    }

    void GameStateManager::Clear()
    {
        changeRequested = true;
        stack.Clear();
    }

    // Searches from the top and inserts one element at the found index, so the new state sits
    // directly below the existing one. Example: [A, B, C] with InsertBelow(C, N) finds index 2 and
    // gives [A, B, N, C]. No change is requested, and nothing happens if existingState is absent.
    void GameStateManager::InsertBelow(GameState* existingState, GameState* newState)
    {
        for (int index = stack.SizeGet() - 1; index >= 0; index--)
        {
            if (stack[index] == existingState)
            {
                stack.Insert(&newState, 1, index);
                return;
            }
        }
    }

    GameState* GameStateManager::StateGet(int index)
    {
        if (index < 0 || index >= stack.SizeGet())
            return nullptr;
        return stack[index];
    }

    int GameStateManager::StackSizeGet() const
    {
        return stack.SizeGet();
    }

    void GameStateManager::Update()
    {
        // A state's Init may request another change; it is carried out in the
        // same frame unless something holds it back.
        while (changeRequested && blockers <= 0)
        {
            // The outgoing state is deinitialised even if it stays on the stack below a pushed
            // state; it is initialised again once it is back on top.
            if (current)
            {
                current->DeinitPrepare();
                current->Deinit();
            }
            // Triggered even when there was no current state.
            theEventManager.Trigger("GameStatePostDeinit", nullptr);
            changeRequested = false;

            current = stack.SizeGet() > 0 ? stack[stack.SizeGet() - 1] : nullptr;
            if (current)
                current->Init();

            theClock.DeltaSkip();
        }

        if (current)
            current->UpdateEarly();
    }

    void GameStateManager::StateUpdate()
    {
        if (current)
            current->Update();
    }

    void GameStateManager::StateDraw()
    {
        if (current)
            current->Draw();
    }

    void GameStateManager::OnLanguageChange()
    {
        if (current)
            current->OnLanguageChange();
    }
}
