#pragma once

#include "MenuState.h"
#include "GUI/PressButtonWidget.h"

namespace Ambrel
{
    // The title menu: the first game state. Its GUI layer "MainMenu" holds
    // the press buttons "MainMenu.Play" (starts the play state on top of the
    // menu) and "MainMenu.Exit" (ends the program); both leave through the
    // GUI's "Exit" transition and a fade to black.
    class MainMenu : public MenuState
    {
    public:
        MainMenu();
        ~MainMenu() override;

        void Init() override;
        void Deinit() override;
        void StatePrint() override;
        void GUIInit(LayerWidget* layer) override;
        const char* LayerNameGet() override { return "MainMenu"; }

        // The button handlers: nothing while a state change is pending or
        // the program is quitting.
        void Play();
        void Exit();

        // Sets the native press callback of the press button at path; false
        // (and nothing set) when the path names no press button.
        static bool PressCallbackSet(const char* path, PressButtonWidget::Function function, void* data);

        bool QuitOnExitCheck() const { return quitOnExit; }

    protected:
        static void PlayPressed(PressButtonWidget* button, void* data);
        static void ExitPressed(PressButtonWidget* button, void* data);

        bool quitOnExit;
    };

    extern MainMenu mainMenu;
}
