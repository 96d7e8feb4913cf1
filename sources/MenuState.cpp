#include "MenuState.h"

#include "GUI/GUIManager.h"
#include "core/GameStateManager.h"
#include "graphics/FadeManager.h"

namespace Ambrel
{
    MenuState::MenuState() : exiting(false), exitFading(false), fadeOnExit(false)
    {
    }

    MenuState::~MenuState()
    {
    }

    void MenuState::LayerReady(LayerWidget* layer, void* data)
    {
        static_cast<MenuState*>(data)->GUIInit(layer);
    }

    void MenuState::Init()
    {
        exiting = false;
        exitFading = false;
        fadeOnExit = false;
        theGUIManager.Push(LayerNameGet(), &MenuState::LayerReady, this);
        if (!theFadeManager.FadingCheck() && (theFadeManager.ColorGet().alpha != 0))
            theFadeManager.FadeIn(FADE_DURATION);
        theGUIManager.TransitionStart("Enter");
    }

    void MenuState::Deinit()
    {
        // Taken down in the middle of leaving (the program is closing): the
        // blocker goes with the state.
        if (exiting || exitFading)
            theGameStateManager.BlockerRemove();
        exiting = false;
        exitFading = false;
        theGUIManager.Pop();
    }

    void MenuState::Update()
    {
        if (exiting && !theGUIManager.TransitionsActiveCheck())
        {
            exiting = false;
            if (fadeOnExit)
                theFadeManager.FadeOut(FADE_DURATION);
            exitFading = true;
        }
        if (exitFading && !theFadeManager.FadingCheck())
        {
            exitFading = false;
            theGameStateManager.BlockerRemove();
        }
    }

    void MenuState::GUIInit(LayerWidget* layer)
    {
        (void)layer;
    }

    void MenuState::ExitRequest(bool fade)
    {
        // Also while the fade after the transition runs: a second blocker
        // would never be removed and the state change would never happen.
        if (exiting || exitFading)
            return;
        exiting = true;
        fadeOnExit = fade;
        theGameStateManager.BlockerAdd();
        theGUIManager.TransitionStart("Exit");
    }
}
