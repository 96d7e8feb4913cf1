#pragma once

#include "core/GameState.h"

namespace Ambrel
{
    class LayerWidget;

    // A game state that owns a GUI layer named after it: the layer is pushed
    // when the state becomes current (fading a dark screen in and starting
    // the GUI's "Enter" transition) and popped when it leaves. Leaving goes
    // through ExitRequest: the GUI's "Exit" transition, then, when asked, a
    // fade to black, while a blocker holds the state change back.
    //     void Menu::GUIInit(LayerWidget*) { ... register widget callbacks ... }
    //     ExitRequest(true); theGameStateManager.Push(&next);
    class MenuState : public GameState
    {
    public:
        enum
        {
            FADE_DURATION = 500
        };

        MenuState();
        ~MenuState() override;

        void Init() override;
        void Deinit() override;
        void Update() override;

        // The state's layer is in place; register widget callbacks here.
        virtual void GUIInit(LayerWidget* layer);
        // The GUI layer of this state (its file and its name).
        virtual const char* LayerNameGet() = 0;

        // Starts leaving: "Exit" on the GUI, then a fade to black when fade
        // is set. The caller requests the state change itself. A call while
        // the state is already leaving (transition or fade) does nothing.
        void ExitRequest(bool fade);

        bool ExitingCheck() const { return exiting; }
        bool ExitFadingCheck() const { return exitFading; }

    protected:
        static void LayerReady(LayerWidget* layer, void* data);

        bool exiting;
        bool exitFading;
        bool fadeOnExit;
    };
}
