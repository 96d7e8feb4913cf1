#pragma once

#include "graphics/ScreenOpenGL.h"
#include "platform/WindowMessages.h"

// The screen: the window, its OpenGL context, the display mode and the
// mapping of the game area onto the frame buffer. One global instance,
// theScreen, brought up by the entry point before any other graphics manager.
//
// Entry point use:
//     ScreenParameters parameters;       // defaults
//     parameters.gameSize = Point2I(1024, 768);
//     parameters.title = windowTitle;    // or null for no title
//     parameters.windowProcedure = WindowProc;
//     theScreen.Init(&parameters);
//     ... main loop: theScreen.ActiveCheck(), theScreen.FrameBegin() ...
//     theScreen.FrameEnd();
//     theScreen.Deinit();
// The window procedure passes what input did not consume to
// theScreen.WindowMessageHandle.

namespace Ambrel
{
    class FileManager;
    class WindowMessageHandler;

    class Screen : public ScreenOpenGL
    {
    public:
        Screen();
        virtual ~Screen();

        // Shows the start-up notice, opens the window and brings up the
        // renderer. False when the window or its context cannot be made.
        bool Init(const ScreenParameters* screenParameters);
        void Deinit();
        bool InitializedCheck() const { return initialized; }

        // Finishes the frame begun by FrameBegin and presents it.
        void FrameEnd();

        // True while the window has the focus (the game runs only then).
        bool ActiveCheck() const { return osFocusCount > 0; }
        WindowHandle WindowGet() const { return window; }
        // Input reports every frame whether the cursor is over the client area.
        void CursorInsideSet(bool inside);

        // Focus, size and system-command messages. False: not consumed.
        bool WindowMessageHandle(WindowHandle windowFrom, unsigned int message, WindowWParam wParam, WindowLParam lParam, WindowResult& result);

        // Optional per-frame hot keys read from the keyboard manager's
        // snapshot (screenshot key, Alt+Enter, Alt+/); the game does not call
        // it.
        void Update();

        void FullscreenSet(bool on);
        void PreparedAreaShowWindowedSet(bool on);
        void SizeSet(const Point2I& size);
        void TitleSet(const char* title);
        void MenuAdd(WindowMessageHandler* handler);

        // Saves the frame buffer as "<name>.png", or without a name as the
        // first unused "Snap%04d.png".
        void ScreenshotSave(const char* name, FileManager* fileManager);

        bool FullscreenCheck() const { return fullscreen; }
        int CursorClipModeGet() const { return cursorClipMode; }
        Point2F WindowToGameScaleGet() const { return windowToGameScale; }
        bool DisplayModeChangedCheck() const { return displayModeChanged; }
        bool DisplayModeFoundCheck() const { return displayModeFound; }
        int DisplayModeIndexGet() const { return displayModeIndex; }
        int MultisampleLevelGet() const { return multisampleLevel; }
        bool CursorShownCheck() const { return cursorShown; }
        bool CursorClippedCheck() const { return cursorClipped; }

        // The virtual chain.
        bool PreparedAreaShowCheck() override;
        bool AspectRatioKeepCheck() override;
        Area ProjectionAreaGet() override;
        Point2I DesktopSizeGet() override;
        void DisplayModesGet(Table<DisplayMode>& modes) override;
        void VisibleAreaUpdate() override;

        // The rotation preference the window asks for: 5 (landscape) for a
        // wide game, 10 (portrait) for a tall one, 0 for a square one.
        static int RotationPreferenceGet(const Point2I& gameSize);
        // Grows a prepared area (x, y, width, height) so that it contains the
        // game area.
        static void PreparedAreaNormalize(int* area, const Point2I& gameSize);

    protected:
        bool WindowCreate();
        bool DisplayModeSwitch();
        void DisplayModeRestore();
        void SizeApply(const Point2I& size);
        void CursorVisibilityUpdate();
        void CursorConfinementUpdate();
        bool CursorInsideTest();
        void DisplayModeChoose();

        WindowHandle window;
        bool menu;
        bool fullscreen;
        int multisampleLevel;
        bool displayModeChanged;
        int displayModeIndex;
        bool displayModeFound;
        Point2I windowedSize;
        Point2I fullscreenSize;
        Point2I desktopSize;
        bool desktopSizeKnown;
        bool fixedScreen;
        bool preparedAreaShowWindowed;
        bool preparedAreaShowFullscreen;
        int screenshotKey;
        Point2F windowToGameScale;
        bool cursorHide;
        bool cursorShown;
        int cursorClipMode;
        bool cursorInside;
        bool cursorClipped;
        bool initialized;
        char title[256];
        WindowProcedure windowProcedure;
        Table<WindowMessageHandler*> messageHandlers;
    };

    extern Screen theScreen;
}
