/*
 * Owns the game window and its OpenGL output. Init copies the screen parameters, grows the
 * prepared area to cover the game area, works out the desktop, windowed and fullscreen sizes, and
 * picks a display mode. It then creates the window, reads back the multisample level it got,
 * switches the display mode when fullscreen, applies the size and brings up the OpenGL layer. At
 * run time, focus messages restore or reapply the display mode and refresh the cursor state, other
 * messages go to the registered handlers, and Update handles the screenshot key and the Alt
 * shortcuts. Flags such as displayModeChanged, cursorShown and cursorClipped mirror the platform
 * state, so platform calls are made only when that state changes.
 */
#include "graphics/Screen.h"

#include "core/Assert.h"
#include "core/Clock.h"
#include "core/DebugOutput.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "data/File.h"
#include "data/FileManager.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/BitmapManagerDefault.h"
#include "graphics/DisplayMode.h"
#include "graphics/ScreenParameters.h"
#include "graphics/WindowMessageHandler.h"
#include "input/KeyboardManager.h"
#include "platform/Automation.h"
#include "platform/PlatformMessageBox.h"
#include "platform/PlatformWindow.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>

namespace Ambrel
{
    Screen theScreen;

    namespace
    {
        const char* const NOTICE_CAPTION = "Quorl";
        const char* const NOTICE_TEXT =
            "Welcome!\n"
            "\n"
            "This little platform game and its level editor are a hobby project,\n"
            "shared as they are, without any warranty.\n"
            "Have fun, and mind the water.";
    }

    // These defaults hold only until Init, which overwrites most of them from the parameters.
    Screen::Screen()
    {
        window = nullptr;
        menu = false;
        fullscreen = false;
        multisampleLevel = 0;
        displayModeChanged = false;
        displayModeIndex = -1;
        displayModeFound = false;
        windowedSize = Point2I(1024, 768);
        fullscreenSize = Point2I(1024, 768);
        desktopSize = Point2I(0, 0);
        desktopSizeKnown = false;
        fixedScreen = false;
        preparedAreaShowWindowed = false;
        preparedAreaShowFullscreen = false;
        screenshotKey = VK_F9;
        windowToGameScale = Point2F(1.0f, 1.0f);
        cursorHide = true;
        cursorShown = true;
        cursorClipMode = 3;
        cursorInside = true;
        cursorClipped = false;
        initialized = false;
        title[0] = 0;
        windowProcedure = nullptr;
    }

    Screen::~Screen()
    {
    }

    // A game wider than tall gives 5, taller than wide gives 10, and square gives 0. For example,
    // 1024x768 gives 5.
    int Screen::RotationPreferenceGet(const Point2I& gameSize)
    {
        if (gameSize.y < gameSize.x)
        {
            return 5;
        }
        if (gameSize.x < gameSize.y)
        {
            return 10;
        }
        return 0;
    }

    // area holds x, y, width and height. It is grown so that it starts at or before the origin and
    // ends at or after the game size. With area (10,-20,500,900) and a 1024x768 game, x becomes 0,
    // y stays -20 and right grows from 510 to 1024, giving (0,-20,1024,900).
    void Screen::PreparedAreaNormalize(int* area, const Point2I& gameSize)
    {
        int x = (area[0] < 0) ? area[0] : 0;
        int y = (area[1] < 0) ? area[1] : 0;
        int right = area[0] + area[2];
        int bottom = area[1] + area[3];
        if (right < gameSize.x)
        {
            right = gameSize.x;
        }
        if (bottom < gameSize.y)
        {
            bottom = gameSize.y;
        }
        area[0] = x;
        area[1] = y;
        area[2] = right - x;
        area[3] = bottom - y;
    }

    bool Screen::Init(const ScreenParameters* screenParameters)
    {
        AMBREL_ASSERT(screenParameters);
        if (!screenParameters)
        {
            return false;
        }
        // A second Init is refused with a warning rather than rebuilding the window.
        if (initialized)
        {
            WarningPrintf("Screen::Init -- The screen is already initialised.\n");
            return false;
        }
        // The start-up notice, at every start, before the window exists.
        PlatformMessageBoxShow(NOTICE_CAPTION, NOTICE_TEXT, PLATFORM_MESSAGE_BOX_ICON_INFORMATION);
        // Every failure return below calls ScreenCommon::Deinit to undo this call.
        ScreenCommon::Init(screenParameters->heapId, screenParameters->graphicsPath, screenParameters->graphicsPathSecondary);

        // Copy the parameters.
        fullscreen = screenParameters->fullscreen;
        scaleMode = screenParameters->scaleMode;
        scissorDisabled = screenParameters->scissorDisabled;
        gameSize = screenParameters->gameSize;
        // A zero or negative size in either axis is replaced with 1024x768.
        if ((gameSize.x <= 0) || (gameSize.y <= 0))
        {
            WarningPrintf("Screen::Init -- Invalid game size %dx%d; using 1024x768.\n", gameSize.x, gameSize.y);
            gameSize = Point2I(1024, 768);
        }
        screenshotKey = screenParameters->screenshotKey;
        cursorHide = screenParameters->cursorHide;
        cursorClipMode = screenParameters->cursorClipMode;
        preparedAreaShowFullscreen = screenParameters->preparedAreaShowFullscreen;
        preparedAreaShowWindowed = screenParameters->preparedAreaShowWindowed;
        fixedScreen = screenParameters->fixedScreen;
        windowProcedure = screenParameters->windowProcedure;
        title[0] = 0;
        if (screenParameters->title)
        {
            // Copies at most sizeof(title)-1 characters and always terminates the string, so
            // longer titles are cut short.
            strncpy(title, screenParameters->title, sizeof(title) - 1);
            title[sizeof(title) - 1] = 0;
        }
        displayModeChanged = false;
        displayModeIndex = -1;
        displayModeFound = false;
        cursorShown = true;
        cursorInside = true;
        cursorClipped = false;
        multisampleLevel = 0;
        desktopSizeKnown = false;
        windowToGameScale = Point2F(1.0f, 1.0f);
        // A heap id outside the allocator table uses the default allocator.
        messageHandlers.Init(((heapId >= 0) && (heapId < ALLOCATOR_TABLE_SIZE)) ? allocatorTable[heapId] : allocatorDefault);

        // The prepared area always contains the game area.
        int area[4] = { screenParameters->preparedArea[0], screenParameters->preparedArea[1], screenParameters->preparedArea[2], screenParameters->preparedArea[3] };
        // For example, a 0x0 prepared area with a 1024x768 game becomes (0,0,1024,768).
        PreparedAreaNormalize(area, gameSize);
        preparedArea.x = area[0];
        preparedArea.y = area[1];
        preparedArea.width = area[2];
        preparedArea.height = area[3];

        // Desktop size. (This platform has no display rotation preference to
        // set; RotationPreferenceGet gives what would be asked for.)
        if (fixedScreen)
        {
            // A fixed screen supplies its own size as the desktop size and never runs fullscreen.
            desktopSizeKnown = true;
            desktopSize = screenParameters->fixedScreenSize;
            fullscreen = false;
        }
        else
        {
            // desktopSizeKnown was cleared above, so this queries the platform instead of
            // returning an old value.
            desktopSize = DesktopSizeGet();
        }

        // The windowed size is the fixed size, the whole prepared area when that area is shown in
        // a window, or otherwise the game size.
        if (fixedScreen)
        {
            windowedSize = screenParameters->fixedScreenSize;
        }
        else if (preparedAreaShowWindowed)
        {
            windowedSize = Point2I(preparedArea.width, preparedArea.height);
        }
        else
        {
            windowedSize = gameSize;
        }
        // This is only the starting value; DisplayModeChoose replaces it with the chosen mode's
        // size.
        fullscreenSize = fixedScreen ? screenParameters->fixedScreenSize : gameSize;

        // This needs desktopSize and fullscreenSize, and it can turn fullscreen off, so
        // frameBufferSize is chosen only afterwards.
        DisplayModeChoose();
        frameBufferSize = fullscreen ? fullscreenSize : windowedSize;

        // The window and its context.
        int samples = 0;
        // Levels 1 to 5 ask for 2 to 32 samples (level 3 asks for 8). Any other level asks for
        // none.
        if ((screenParameters->multisampleLevel >= 1) && (screenParameters->multisampleLevel <= 5))
        {
            samples = 1 << screenParameters->multisampleLevel;
        }
        PlatformWindowParameters windowParameters;
        windowParameters.title = title;
        windowParameters.width = frameBufferSize.x;
        windowParameters.height = frameBufferSize.y;
        // The window always starts out as a normal window; the fullscreen mode change comes later,
        // through DisplayModeSwitch.
        windowParameters.fullscreen = false;
        windowParameters.displayModeIndex = -1;
        windowParameters.multisampleCount = samples;
        windowParameters.visible = true;
        windowParameters.windowProcedure = windowProcedure;
        window = PlatformWindowCreate(&windowParameters);
        AMBREL_ASSERT(window);
        if (!window)
        {
            messageHandlers.Deinit();
            ScreenCommon::Deinit();
            return false;
        }
        int samplesGot = PlatformWindowSampleCountGet(window);
        multisampleLevel = 0;
        // The level is the highest one whose sample count the window actually reached. Getting 6
        // samples gives level 2 (4 samples), and getting 0 gives 0.
        for (int level = 5; level >= 1; level--)
        {
            if (samplesGot >= (1 << level))
            {
                multisampleLevel = level;
                break;
            }
        }

        if (fullscreen)
        {
            // A failed switch also destroys the window, so nothing created by Init is left behind.
            if (!DisplayModeSwitch())
            {
                PlatformWindowDestroy(window);
                window = nullptr;
                messageHandlers.Deinit();
                ScreenCommon::Deinit();
                return false;
            }
        }
        menu = screenParameters->menuCreate;

        // SizeApply needs the window, and it also sets up the visible area and the cursor state.
        SizeApply(frameBufferSize);

        // The focus count starts at 1 only if the new window already has the input focus.
        osFocusCount = PlatformWindowFocusCheck(window) ? 1 : 0;
        initialized = true;

        // The OpenGL layer starts only after the window and its context exist.
        ScreenOpenGL::Init(screenParameters);

        if (multisampleLevel > 0)
        {
            // Multisampling is turned on only when the context actually received samples.
            glEnable(GL_MULTISAMPLE);
        }
        // A swap interval of 1 waits for vertical sync, and 0 does not.
        PlatformWindowSwapIntervalSet(window, screenParameters->verticalSync ? 1 : 0);
        return true;
    }

    // Undoes Init in this order: handlers, the OpenGL layer, the cursor, the display mode and then
    // the window. The display mode is restored while the window still exists, because
    // DisplayModeRestore needs it.
    void Screen::Deinit()
    {
        bool hadWindow = (window != nullptr);
        initialized = false;
        menu = false;
        messageHandlers.Deinit();
        if (hadWindow)
        {
            // The OpenGL layer is shut down only if a window, and so a context, existed.
            ScreenOpenGL::Deinit();
        }
        if (!cursorShown)
        {
            PlatformCursorShow(true);
            cursorShown = true;
        }
        if (cursorClipped && window)
        {
            PlatformCursorConfine(window, PLATFORM_CURSOR_CONFINE_NONE);
        }
        cursorClipped = false;
        DisplayModeRestore();
        if (window)
        {
            PlatformWindowDestroy(window);
            window = nullptr;
        }
        ScreenCommon::Deinit();
        desktopSizeKnown = false;
    }

    void Screen::DisplayModeChoose()
    {
        // When the screen is fixed, no modes are collected, so Choose receives a null list with a
        // count of 0.
        Point2I target = DisplayMode::TargetGet(gameSize, desktopSize, scaleMode);
        Table<DisplayMode> modes;
        modes.Init(allocatorTemp);
        if (!fixedScreen)
        {
            DisplayModesGet(modes);
        }
        int chosen = DisplayMode::Choose(modes.SizeGet() ? modes.DataGet() : nullptr, modes.SizeGet(), desktopSize, target);
        // A found mode fixes the platform index and the fullscreen size. If no mode fits, a
        // requested fullscreen falls back to a window.
        if (chosen >= 0)
        {
            displayModeIndex = modes[chosen].index;
            displayModeFound = true;
            fullscreenSize = Point2I(modes[chosen].width, modes[chosen].height);
            DebugPrintf("Screen::Init -- fullscreen resolution: %dx%d\n", fullscreenSize.x, fullscreenSize.y);
        }
        else if (fullscreen)
        {
            WarningPrintf("Screen::Init -- Unable to find suitable display mode\n");
            fullscreen = false;
        }
        modes.Deinit();
    }

    Point2I Screen::DesktopSizeGet()
    {
        // Later calls return the stored size until desktopSizeKnown is cleared again, which Init
        // and Deinit both do.
        if (desktopSizeKnown)
        {
            return desktopSize;
        }
        PlatformDisplayMode desktop;
        if (!PlatformDesktopDisplayModeGet(&desktop))
        {
            ErrorPrintf("Screen::DesktopSizeGet -- Failed to get desktop display settings.\n");
        }
        if ((desktop.width == 0) || (desktop.height == 0))
        {
            ErrorPrintf("Screen::DesktopSizeGet -- Invalid desktop resolution: %dx%d.\n", desktop.width, desktop.height);
        }
        // The size is stored and marked known even when the errors above were reported.
        desktopSizeKnown = true;
        desktopSize = Point2I(desktop.width, desktop.height);
        return desktopSize;
    }

    void Screen::DisplayModesGet(Table<DisplayMode>& modes)
    {
        PlatformDisplayMode desktop;
        if (!PlatformDesktopDisplayModeGet(&desktop))
        {
            ErrorPrintf("Screen::DisplayModesGet -- Failed to get desktop display settings.\n");
        }
        DisplayMode::Settings desktopSettings;
        memset(&desktopSettings, 0, sizeof(desktopSettings));
        desktopSettings.width = desktop.width;
        desktopSettings.height = desktop.height;
        // Bit depth and refresh rate count as given only when they are positive, so AcceptCheck
        // can ignore them otherwise.
        desktopSettings.bitsPerPixelGiven = desktop.bitsPerPixel > 0;
        desktopSettings.bitsPerPixel = desktop.bitsPerPixel;
        desktopSettings.frequencyGiven = desktop.refreshRate > 0;
        desktopSettings.frequency = desktop.refreshRate;
        int count = PlatformDisplayModeCountGet();
        for (int index = 0; index < count; index++)
        {
            PlatformDisplayMode mode;
            // The list stops at the first mode that cannot be read.
            if (!PlatformDisplayModeGet(index, &mode))
            {
                break;
            }
            DisplayMode::Settings settings;
            memset(&settings, 0, sizeof(settings));
            settings.width = mode.width;
            settings.height = mode.height;
            settings.bitsPerPixelGiven = mode.bitsPerPixel > 0;
            settings.bitsPerPixel = mode.bitsPerPixel;
            settings.frequencyGiven = mode.refreshRate > 0;
            settings.frequency = mode.refreshRate;
            if (DisplayMode::AcceptCheck(desktopSettings, settings))
            {
                DisplayMode kept;
                // Each kept mode records its platform index so that DisplayModeSwitch can ask for
                // that same mode later.
                kept.index = index;
                kept.width = mode.width;
                kept.height = mode.height;
                modes.Add(kept);
            }
        }
        // A 32-bit desktop is also offered as a candidate mode under INDEX_DESKTOP.
        if (desktop.bitsPerPixel == 32)
        {
            DisplayMode kept;
            kept.index = DisplayMode::INDEX_DESKTOP;
            kept.width = desktop.width;
            kept.height = desktop.height;
            modes.Add(kept);
        }
    }

    bool Screen::DisplayModeSwitch()
    {
        // Returns false when the mode is already switched or none was found, so repeated focus
        // gains switch only once.
        if (displayModeChanged || !displayModeFound)
        {
            return false;
        }
        PlatformDisplayMode mode;
        // A negative index means the desktop mode, which is read from the desktop settings instead
        // of the mode list.
        bool known = (displayModeIndex >= 0) ? PlatformDisplayModeGet(displayModeIndex, &mode) : PlatformDesktopDisplayModeGet(&mode);
        if (!known)
        {
            ErrorPrintf("Screen::DisplayModeSwitch -- Failed to get selected display settings.\n");
        }
        if (!PlatformDisplayModeChange(window, displayModeIndex))
        {
            ErrorPrintf("Screen::DisplayModeSwitch -- Failed to change display settings.  Error code: %d\n", -1);
        }
        // The flag is set even when the change failed, so Deinit and a focus loss still call the
        // platform restore.
        displayModeChanged = true;
        return true;
    }

    void Screen::DisplayModeRestore()
    {
        // The flag is cleared even without a window, so each switch is restored at most once.
        if (displayModeChanged)
        {
            displayModeChanged = false;
            if (window)
            {
                PlatformDisplayModeRestore(window);
            }
        }
    }

    void Screen::SizeApply(const Point2I& size)
    {
        frameBufferSize = size;
        if (!window)
        {
            return;
        }
        // In a window, the client area takes the requested size. If the work area is known, the
        // window is moved so its frame's top-left corner sits at the work area's corner, offset by
        // the border sizes.
        if (!PlatformWindowFullscreenCheck(window))
        {
            PlatformWindowBorderedSet(window, true);
            PlatformWindowClientSizeSet(window, size.x, size.y);
            int workX = 0;
            int workY = 0;
            int workWidth = 0;
            int workHeight = 0;
            if (PlatformDisplayWorkAreaGet(&workX, &workY, &workWidth, &workHeight))
            {
                int top = 0;
                int left = 0;
                int bottom = 0;
                int right = 0;
                PlatformWindowBorderSizeGet(window, &top, &left, &bottom, &right);
                PlatformWindowPositionSet(window, workX + left, workY + top);
            }
        }
        PlatformWindowShow(window, PLATFORM_WINDOW_SHOW_NORMAL);
        int width = 0;
        int height = 0;
        PlatformWindowDrawableSizeGet(window, &width, &height);
        // The size the platform reports for drawing replaces the requested size when it is
        // positive, because the two can differ.
        if ((width > 0) && (height > 0))
        {
            frameBufferSize = Point2I(width, height);
        }
        PlatformWindowRaise(window);
        // The visible area and cursor state are refreshed after the final frame buffer size is
        // known.
        VisibleAreaUpdate();
        CursorInsideSet(CursorInsideTest());
        CursorConfinementUpdate();
        CursorVisibilityUpdate();

        windowToGameScale = Point2F(1.0f, 1.0f);
        // In fullscreen this scale maps desktop pixels to game units. A 1024x768 game on a
        // 1920x1080 desktop gives about (0.533,0.711). When the aspect ratio is kept, each axis is
        // divided by the aspect scale.
        if (fullscreen && (desktopSize.x != 0) && (desktopSize.y != 0))
        {
            windowToGameScale = Point2F((float)gameSize.x / (float)desktopSize.x, (float)gameSize.y / (float)desktopSize.y);
            if (AspectRatioKeepCheck())
            {
                Point2F scale = AspectScaleGet();
                if ((scale.x != 0.0f) && (scale.y != 0.0f))
                {
                    windowToGameScale.x /= scale.x;
                    windowToGameScale.y /= scale.y;
                }
            }
        }
    }

    bool Screen::PreparedAreaShowCheck()
    {
        // With a switched display mode or a fixed screen the fullscreen setting applies; otherwise
        // the windowed setting does.
        if (displayModeChanged || fixedScreen)
        {
            return preparedAreaShowFullscreen;
        }
        return preparedAreaShowWindowed;
    }

    bool Screen::AspectRatioKeepCheck()
    {
        // The aspect ratio is kept only in scale mode 1, and only with a switched display mode or
        // a fixed screen.
        return (scaleMode == 1) && (displayModeChanged || fixedScreen);
    }

    ScreenOpenGL::Area Screen::ProjectionAreaGet()
    {
        // In a plain window that shows the prepared area, the projection covers the whole prepared
        // area. In every other case the base projection is used.
        if (!fixedScreen && !displayModeChanged && PreparedAreaShowCheck())
        {
            return preparedArea;
        }
        return ScreenOpenGL::ProjectionAreaGet();
    }

    void Screen::VisibleAreaUpdate()
    {
        // Matches the rule in ProjectionAreaGet, so the visible area is the same region that is
        // projected.
        if (!displayModeChanged && !fixedScreen && PreparedAreaShowCheck())
        {
            visibleArea = preparedArea;
            visibleAreaExact = Box2F((float)preparedArea.x, (float)preparedArea.y, (float)preparedArea.width, (float)preparedArea.height);
            return;
        }
        ScreenOpenGL::VisibleAreaUpdate();
    }

    void Screen::FrameEnd()
    {
        FrameFinish();
        // Screenshots asked for by automation see the finished frame.
        AutomationFrameEnd();
        if (window)
        {
            PlatformWindowSwap(window);
        }
    }

    bool Screen::CursorInsideTest()
    {
        return window ? PlatformCursorInsideCheck(window) : false;
    }

    void Screen::CursorInsideSet(bool inside)
    {
        // Only a change is acted on. Confinement is refreshed only on entering, because leaving
        // cannot add a confinement.
        if (inside == cursorInside)
        {
            return;
        }
        cursorInside = inside;
        CursorVisibilityUpdate();
        if (inside)
        {
            CursorConfinementUpdate();
        }
    }

    void Screen::CursorVisibilityUpdate()
    {
        // The cursor is hidden only when hiding is enabled, the program is active and the cursor
        // is inside the window.
        bool shown = !(cursorHide && ActiveCheck() && cursorInside);
        if (shown != cursorShown)
        {
            cursorShown = shown;
            PlatformCursorShow(shown);
        }
    }

    void Screen::CursorConfinementUpdate()
    {
        // Mode 0 never confines, and mode 3 confines only in fullscreen. Mode 2 confines to the
        // rectangle, and any other nonzero mode to the centre.
        bool confine = ActiveCheck() && (cursorClipMode != 0);
        if ((cursorClipMode == 3) && !fullscreen)
        {
            confine = false;
        }
        if (!window)
        {
            confine = false;
        }
        if (confine)
        {
            PlatformCursorConfine(window, (cursorClipMode == 2) ? PLATFORM_CURSOR_CONFINE_RECTANGLE : PLATFORM_CURSOR_CONFINE_CENTRE);
        }
        else if (cursorClipped && window)
        {
            PlatformCursorConfine(window, PLATFORM_CURSOR_CONFINE_NONE);
        }
        // cursorClipped records whether confinement is set, so the release call is made only after
        // a confinement.
        cursorClipped = confine;
    }

    bool Screen::WindowMessageHandle(WindowHandle windowFrom, unsigned int message, WindowWParam wParam, WindowLParam lParam, WindowResult& result)
    {
        switch (message)
        {
        case WM_KILLFOCUS:
            if (initialized)
            {
                // Losing focus in fullscreen minimises the window and gives the desktop its own
                // display mode back.
                OSFocusLose();
                if (fullscreen)
                {
                    PlatformWindowShow(window, PLATFORM_WINDOW_SHOW_MINIMIZED);
                    DisplayModeRestore();
                }
                CursorConfinementUpdate();
                CursorVisibilityUpdate();
            }
            result = 0;
            return true;
        case WM_SETFOCUS:
            if (initialized)
            {
                if (fullscreen)
                {
                    // Regaining focus reapplies the fullscreen mode that was restored when focus
                    // was lost.
                    DisplayModeSwitch();
                }
                OSFocusGain();
                CursorInsideSet(CursorInsideTest());
                CursorConfinementUpdate();
                CursorVisibilityUpdate();
            }
            result = 0;
            return true;
        case WM_SYSCOMMAND:
            // The low four bits of wParam are masked off before comparing. Screen-saver and
            // monitor power-off requests are consumed, so they do not happen while this window
            // handles messages.
            if (((wParam & 0xFFF0) == SC_SCREENSAVE) || ((wParam & 0xFFF0) == SC_MONITORPOWER))
            {
                result = 0;
                return true;
            }
            break;
        default:
            break;
        }
        // The remaining messages go to the handlers in the order they were added, stopping at the
        // first one that reports the message handled.
        for (int i = 0; i < messageHandlers.SizeGet(); i++)
        {
            WindowMessageHandler* handler = messageHandlers[i];
            if (handler && handler->MessageHandle(windowFrom, message, wParam, lParam, result))
            {
                return true;
            }
        }
        return false;
    }

    void Screen::Update()
    {
        const int VK_SLASH = 191;
        bool alt = theKeyboardManager.KeyDownCheck(VK_LMENU) || theKeyboardManager.KeyDownCheck(VK_RMENU);
        if (theKeyboardManager.KeyPressedCheck(screenshotKey))
        {
            // Screenshots go to the persistence folder, or the data folder
            // when the program has none.
            FileManager* fileManager = theFileManagerPersistence ? theFileManagerPersistence : theFileManager;
            if (fileManager)
            {
                ScreenshotSave(nullptr, fileManager);
            }
        }
        // Alt+Return toggles fullscreen, and Alt with the slash key toggles showing the prepared
        // area in a window.
        if (alt && theKeyboardManager.KeyPressedCheck(VK_RETURN))
        {
            FullscreenSet(!fullscreen);
        }
        if (alt && theKeyboardManager.KeyPressedCheck(VK_SLASH))
        {
            PreparedAreaShowWindowedSet(!preparedAreaShowWindowed);
        }
    }

    void Screen::FullscreenSet(bool on)
    {
        // Does nothing when the state is unchanged, or when fullscreen is asked for but no display
        // mode was found.
        if ((on == fullscreen) || (on && !displayModeFound))
        {
            return;
        }
        // Skipping the clock delta stops the time spent switching from counting as one long frame.
        theClock.DeltaSkip();
        if (!on)
        {
            DisplayModeRestore();
        }
        fullscreen = on;
        // The mode is switched now only if the window has focus; otherwise the next WM_SETFOCUS
        // switches it.
        if (on && window && PlatformWindowFocusCheck(window))
        {
            DisplayModeSwitch();
        }
        if (window)
        {
            PlatformWindowBorderedSet(window, !on);
        }
        SizeApply(on ? fullscreenSize : windowedSize);
        ProjectionSet(false);
        theEventManager.Trigger("OnWindowChange", 0);
    }

    void Screen::PreparedAreaShowWindowedSet(bool on)
    {
        if (on == preparedAreaShowWindowed)
        {
            return;
        }
        preparedAreaShowWindowed = on;
        // With a fixed screen only the flag changes, because the window size is fixed.
        if (fixedScreen)
        {
            return;
        }
        windowedSize = on ? Point2I(preparedArea.width, preparedArea.height) : gameSize;
        // While the display mode is switched, only the windowed size is stored. It takes effect
        // when FullscreenSet next goes back to a window.
        if (displayModeChanged)
        {
            return;
        }
        theClock.DeltaSkip();
        SizeApply(windowedSize);
        ProjectionSet(false);
        theEventManager.Trigger("OnWindowChange", 0);
    }

    void Screen::SizeSet(const Point2I& size)
    {
        // All three sizes become the given size, so later fullscreen toggles keep it.
        fullscreenSize = size;
        windowedSize = size;
        desktopSize = size;
        theClock.DeltaSkip();
        SizeApply(size);
        ProjectionSet(false);
        theEventManager.Trigger("OnWindowChange", 0);
    }

    void Screen::TitleSet(const char* titleNew)
    {
        // Without a window, the stored title is left unchanged.
        if (!window)
        {
            return;
        }
        title[0] = 0;
        if (titleNew)
        {
            strncpy(title, titleNew, sizeof(title) - 1);
            title[sizeof(title) - 1] = 0;
        }
        PlatformWindowTitleSet(window, title);
    }

    void Screen::MenuAdd(WindowMessageHandler* handler)
    {
        if (!handler)
        {
            return;
        }
        // This platform draws no menu bar; the handlers still get their
        // MenuBuild call and see the messages.
        menu = true;
        messageHandlers.Add(handler);
        handler->MenuBuild();
    }

    void Screen::ScreenshotSave(const char* name, FileManager* fileManager)
    {
        AMBREL_ASSERT(fileManager);
        if (!fileManager)
        {
            return;
        }
        theClock.DeltaSkip();

        // The bitmap has the current frame buffer size in 8-bit RGB. It is unloaded on every
        // return path after this point.
        Bitmap* bitmap = theBitmapManager.BitmapCreate(Bitmap::RGB8, HEAP_TEMP);
        if (!bitmap)
        {
            return;
        }
        if (!bitmap->Init(allocatorTemp, frameBufferSize, Bitmap::RGB8))
        {
            theBitmapManager.Unload(bitmap);
            return;
        }
        ScreenCopy(bitmap);

        const int PATH_LENGTH_MAX = 260;
        char fileName[PATH_LENGTH_MAX + 1];
        fileName[0] = 0;
        if (name)
        {
            int written = snprintf(fileName, sizeof(fileName), "%s.png", name);
            // The name plus ".png" must fit in 260 characters; a longer result is refused instead
            // of being cut short.
            if ((written < 0) || (written > PATH_LENGTH_MAX))
            {
                WarningPrintf("Screen::ScreenshotSave -- The screenshot name \"%s\" is too long.\n", name);
                theBitmapManager.Unload(bitmap);
                return;
            }
        }
        else
        {
            // The first unused name of the series; the counter stops where
            // four digits end.
            bool found = false;
            for (int counter = 0; counter <= 9999; counter++)
            {
                // Tries Snap0000.png upward. If Snap0000 and Snap0001 already exist, Snap0002 is
                // used, and after Snap9999 it gives up.
                snprintf(fileName, sizeof(fileName), "Snap%04d.png", counter);
                if (!fileManager->ExistsCheck(fileName))
                {
                    found = true;
                    break;
                }
            }
            if (!found)
            {
                WarningPrintf("Screen::ScreenshotSave -- No unused screenshot name is left.\n");
                theBitmapManager.Unload(bitmap);
                return;
            }
        }

        File* file = fileManager->Open(fileName, FILE_OPEN_WRITE, HEAP_TEMP);
        if (file)
        {
            BitmapLoaderPNG loader;
            // The PNG is written only when the file could be opened; otherwise a warning is
            // printed.
            loader.Save(bitmap, file, HEAP_TEMP);
            fileManager->Close(file);
        }
        else
        {
            WarningPrintf("Screen::ScreenshotSave -- Unable to open \"%s\" for writing.\n", fileName);
        }
        theBitmapManager.Unload(bitmap);
    }
}
