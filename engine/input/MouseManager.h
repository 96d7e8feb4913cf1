#pragma once

#include "input/Mouse.h"
#include "platform/WindowMessages.h"

// Turns window messages, raw device motion and touch into the per-frame state
// of the combined mouse and the device mice.
//
// With the system cursor, positions and buttons come from the ordinary mouse
// messages (client points mapped through the screen's letterbox into input
// area coordinates). While the screen pins or confines the cursor, only raw
// relative motion moves the mice. A primary touch drives the combined mouse
// and mouse 0 in either case.
//
// Entry point use:
//     theMouseManager.Init(nullptr, 2);    // the screen's area, mode by screen
//     ... every frame: theMouseManager.Update(active);
//     theMouseManager.Deinit();
// The window procedure offers every message to WindowMessageHandle first.

namespace Ambrel
{
    class MouseManager
    {
    public:
        enum
        {
            MOUSE_COUNT_MAX = 8,
            TOUCH_INPUT_COUNT_MAX = 7
        };

        enum
        {
            MODE_SYSTEM_CURSOR = 0,
            MODE_RAW = 1,
            MODE_SCREEN = 2  // raw while the screen confines the cursor
        };

        // What the manager reads from the screen and the window; taken from
        // theScreen unless set with ScreenGeometrySet.
        struct ScreenGeometry
        {
            WindowHandle window;
            int clientWidth;              // window client size (0: unknown)
            int clientHeight;
            int frameBufferWidth;
            int frameBufferHeight;
            Mouse::Area projectionArea;   // game units spread over the frame buffer
            bool aspectRatioKeep;         // letterboxed: the projection shrinks by aspectScale
            float aspectScaleX;
            float aspectScaleY;
            Mouse::Area defaultArea;      // the area used when Init is given none
            int cursorClipMode;
            bool fullscreen;
            float windowToGameScaleX;
            float windowToGameScaleY;
            bool cursorInside;            // the cursor lies in the client area
            bool cursorKnown;             // cursorX / cursorY hold the cursor's client point
            int cursorX;
            int cursorY;
        };

        MouseManager();

        // area null: the screen's area. mode: MODE_*.
        bool Init(const Mouse::Area* area, int mode);
        void Deinit();
        void Update(bool active);
        // True when consumed; result then holds the procedure's answer.
        bool WindowMessageHandle(WindowHandle window, unsigned int message, WindowWParam wParam, WindowLParam lParam,
                                 WindowResult& result);

        // Device mouse 0..7 (null for another index).
        Mouse* MouseGet(int index);
        Mouse* CombinedMouseGet();

        // Sets the combined mouse's buttons to the physical button state
        // (system cursor only); handler of "OnOSFocusGain".
        void ButtonsResync();
        // Handler of "OnWindowChange": input path and area follow the screen.
        void WindowChange();

        bool InitializedCheck() const { return initialized; }
        bool SystemCursorCheck() const { return systemCursor; }
        bool TouchAvailableCheck() const { return touchAvailable; }
        int MouseCountGet() const { return mouseCount; }

        // A client point in input-area coordinates, through the letterbox.
        static void ClientToAreaMap(const ScreenGeometry& geometry, int clientX, int clientY, float* areaX, float* areaY);

        // Replaces what is read from the screen (null: read theScreen again).
        // For running without a window.
        void ScreenGeometrySet(const ScreenGeometry* geometry);
        ScreenGeometry ScreenGeometryGet() const;

    private:
        // The cursor query costs a round trip to the system: only when asked.
        ScreenGeometry GeometryRead(bool cursorRead) const;
        bool SystemCursorDecide() const;
        Mouse::Area AreaDefaultGet() const;
        void RawUpdate(bool active);
        void RawStart();
        void RawStop();
        void TouchHandle(WindowWParam wParam, WindowLParam lParam);
        void PrimaryTargetSet(int clientX, int clientY);

        bool initialized;
        bool systemCursor;
        int mode;
        bool deviceChange;
        bool areaExplicit;
        bool insideWindow;
        bool touchAvailable;
        bool touchRegistered;
        bool rawStarted;
        int mouseCount;
        WindowHandle touchWindow;
        bool geometryOverride;
        ScreenGeometry geometryOverridden;
    };

    extern MouseManager theMouseManager;
    // The combined mouse (what the game and the cursor follow) and the
    // device mice.
    extern Mouse theMouseCombined;
    extern Mouse theMice[MouseManager::MOUSE_COUNT_MAX];
}
