/*
 * Turns Windows mouse messages, touch input and raw device events into the combined mouse and the
 * device mice, and decides per mode whether the system cursor or raw input drives them. Screen
 * geometry, from the live screen or an override, maps client pixels to game units. Init must come
 * first; each frame, Update starts the mice's frames, drains raw events and then folds each
 * mouse's pending input. Messages and touch feed the combined mouse and mouse 0 together.
 */
#include "input/MouseManager.h"

#include "core/EventManager.h"
#include "graphics/Screen.h"
#include "platform/PlatformMessagePump.h"
#include "platform/PlatformWindow.h"

namespace Ambrel
{
    // These globals exist before Init, and MouseGet and CombinedMouseGet hand them out regardless
    // of initialisation.
    MouseManager theMouseManager;
    Mouse theMouseCombined;
    Mouse theMice[MouseManager::MOUSE_COUNT_MAX];

    namespace
    {
        Mouse::Area AreaMake(int x, int y, int width, int height)
        {
            Mouse::Area area;
            area.x = x;
            area.y = y;
            area.width = width;
            area.height = height;
            return area;
        }

        Mouse::Area AreaFromScreen(const ScreenOpenGL::Area& screenArea)
        {
            return AreaMake(screenArea.x, screenArea.y, screenArea.width, screenArea.height);
        }

        // Each mouse message touches the combined mouse and mouse 0.
        void PrimaryButtonSet(int button, bool down)
        {
            theMouseCombined.ButtonRawSet(button, down);
            theMice[0].ButtonRawSet(button, down);
        }
    }

    MouseManager::MouseManager()
        : initialized(false), systemCursor(true), mode(MODE_SCREEN), deviceChange(false), areaExplicit(false),
          insideWindow(false), touchAvailable(false), touchRegistered(false), rawStarted(false), mouseCount(0),
          touchWindow(nullptr), geometryOverride(false), geometryOverridden()
    {
    }

    bool MouseManager::Init(const Mouse::Area* area, int newMode)
    {
        // A second Init first undoes raw input, the touch registration and the event handlers
        // through Deinit.
        if (initialized)
        {
            Deinit();
        }
        // Read once, with the cursor: it gives the start point, the touch window and the inside
        // flag.
        ScreenGeometry geometry = ScreenGeometryGet();

        touchAvailable = PlatformTouchAvailableCheck();
        mode = newMode;
        systemCursor = SystemCursorDecide();
        initialized = true;
        deviceChange = false;
        areaExplicit = (area != nullptr);
        Mouse::Area mouseArea = areaExplicit ? *area : AreaDefaultGet();

        // Without a known system cursor the mice start at the area's centre. Example: area {0, 0,
        // 640, 480} gives (320, 240).
        Point2I start(mouseArea.x + mouseArea.width / 2, mouseArea.y + mouseArea.height / 2);
        if (systemCursor && geometry.cursorKnown)
        {
            float x = 0.0f;
            float y = 0.0f;
            ClientToAreaMap(geometry, geometry.cursorX, geometry.cursorY, &x, &y);
            // The mapped position is truncated, and Mouse::Init then clamps it into the area.
            start = Point2I((int)x, (int)y);
        }

        // Message mode has one device, mouse 0. RawStart replaces the count with the number of raw
        // devices.
        mouseCount = 1;
        if (!systemCursor)
        {
            RawStart();
        }

        touchRegistered = false;
        touchWindow = geometry.window;
        if (touchAvailable && (touchWindow != nullptr))
        {
            // Only a successful registration is undone in Deinit.
            touchRegistered = PlatformTouchWindowRegister(touchWindow);
        }

        // The system never reports a suppressed cursor here, so every mouse
        // starts as a pointer rather than a finger.
        theMouseCombined.Init(start, mouseArea, true);
        // Mice from mouseCount up start disconnected but share the same start and area.
        for (int index = 0; index < MOUSE_COUNT_MAX; ++index)
        {
            theMice[index].Init(start, mouseArea, index < mouseCount);
        }

        insideWindow = geometry.cursorInside;
        if (theScreen.InitializedCheck())
        {
            theScreen.CursorInsideSet(insideWindow);
        }

        // Handlers are registered only if the event manager is already initialised. An event
        // manager started later never calls ButtonsResync or WindowChange here.
        if (theEventManager.InitializedCheck())
        {
            theEventManager.Register("OnOSFocusGain", this, &MouseManager::ButtonsResync);
            theEventManager.Register("OnWindowChange", this, &MouseManager::WindowChange);
        }
        return true;
    }

    // Does nothing when not initialised, and leaves the mice's last state in place.
    void MouseManager::Deinit()
    {
        if (!initialized)
        {
            return;
        }
        if (theEventManager.InitializedCheck())
        {
            theEventManager.UnregisterAll(this);
        }
        if (touchRegistered)
        {
            PlatformTouchWindowUnregister(touchWindow);
            touchRegistered = false;
        }
        touchWindow = nullptr;
        touchAvailable = false;
        RawStop();
        initialized = false;
    }

    void MouseManager::Update(bool active)
    {
        if (!initialized)
        {
            return;
        }
        // Read on every frame, active or not, so the inside flag tracks the window in the
        // background too.
        bool inside = ScreenGeometryGet().cursorInside;
        if (systemCursor && inside && !insideWindow)
        {
            // Buttons released while the cursor was elsewhere never sent us
            // a message: take the real state on the way back in.
            ButtonsResync();
        }
        if (theScreen.InitializedCheck())
        {
            theScreen.CursorInsideSet(inside);
        }
        insideWindow = inside;

        // Inactive frames skip FrameStart, and Mouse::Update leaves movement and wheel alone then,
        // so the last active values stay readable.
        if (active)
        {
            theMouseCombined.FrameStart();
            for (int index = 0; index < MOUSE_COUNT_MAX; ++index)
            {
                theMice[index].FrameStart();
            }
        }
        // Raw events are drained before the mice fold their pending input, so this frame's events
        // count this frame.
        if (!systemCursor)
        {
            RawUpdate(active);
        }
        theMouseCombined.Update(active);
        for (int index = 0; index < MOUSE_COUNT_MAX; ++index)
        {
            theMice[index].Update(active);
        }
    }

    bool MouseManager::WindowMessageHandle(WindowHandle, unsigned int message, WindowWParam wParam, WindowLParam lParam,
                                           WindowResult& result)
    {
        if (!initialized)
        {
            return false;
        }
        switch (message)
        {
        // Only noted here; RawUpdate restarts raw input after its next drain.
        case WM_DEVICECHANGE:
            deviceChange = true;
            return false;
        case WM_TOUCH:
            if (!touchAvailable)
            {
                return false;
            }
            // WM_TOUCH is the one message consumed, with result 0. Every other message is left to
            // the window procedure.
            TouchHandle(wParam, lParam);
            result = 0;
            return true;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MOUSEWHEEL:
            break;
        default:
            return false;
        }
        // In raw mode, raw events drive the pointer, so system mouse messages are ignored rather
        // than counted a second time.
        if (!systemCursor)
        {
            return false;
        }
        // Mouse messages the system makes up from touch: WM_TOUCH has them covered.
        if (touchAvailable && ((PlatformMessageExtraInfoGet() & MI_WP_SIGNATURE_MASK) == MI_WP_SIGNATURE))
        {
            return false;
        }
        switch (message)
        {
        case WM_MOUSEMOVE:
            PrimaryTargetSet(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            PrimaryButtonSet(Mouse::BUTTON_LEFT, message == WM_LBUTTONDOWN);
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            PrimaryButtonSet(Mouse::BUTTON_RIGHT, message == WM_RBUTTONDOWN);
            break;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            PrimaryButtonSet(Mouse::BUTTON_MIDDLE, message == WM_MBUTTONDOWN);
            break;
        default:  // WM_MOUSEWHEEL
        {
            // Example: a delta of 120 adds 1 step and -240 adds -2. A fine delta of 60 adds 0.5,
            // which Mouse::Update keeps until another half makes a whole step.
            float steps = (float)GET_WHEEL_DELTA_WPARAM(wParam) / (float)WHEEL_DELTA;
            theMouseCombined.wheelPending += steps;
            theMice[0].wheelPending += steps;
            break;
        }
        }
        // A mouse message that reaches here was not made from touch, so it turns both mice back
        // into pointers.
        theMouseCombined.touchPending = false;
        theMice[0].touchPending = false;
        return false;
    }

    Mouse* MouseManager::MouseGet(int index)
    {
        // A valid index returns its mouse whether or not it is connected.
        if ((index < 0) || (index >= MOUSE_COUNT_MAX))
        {
            return nullptr;
        }
        return &theMice[index];
    }

    Mouse* MouseManager::CombinedMouseGet()
    {
        return &theMouseCombined;
    }

    void MouseManager::ButtonsResync()
    {
        // In raw mode, raw button events are applied even while inactive, so no resync is done.
        if (!systemCursor)
        {
            return;
        }
        int buttons = 0;
        // A negative async state counts as the button held now.
        if (PlatformAsyncKeyStateGet(VK_LBUTTON) < 0)
        {
            buttons |= Mouse::BUTTON_LEFT;
        }
        if (PlatformAsyncKeyStateGet(VK_RBUTTON) < 0)
        {
            buttons |= Mouse::BUTTON_RIGHT;
        }
        if (PlatformAsyncKeyStateGet(VK_MBUTTON) < 0)
        {
            buttons |= Mouse::BUTTON_MIDDLE;
        }
        // Mouse 0 hears the same messages as the combined mouse, so it would
        // keep the same stuck button.
        theMouseCombined.buttonsRaw = buttons;
        theMice[0].buttonsRaw = buttons;
    }

    void MouseManager::WindowChange()
    {
        if (!initialized)
        {
            return;
        }
        bool systemCursorNew = SystemCursorDecide();
        // A mode switch clears all gathered motion and wheel. Message motion is an offset to a
        // target, while raw motion accumulates, so leftovers from one mode would jump the pointer
        // in the other.
        if (systemCursorNew != systemCursor)
        {
            theMouseCombined.AccumulatorsClear();
            for (int index = 0; index < MOUSE_COUNT_MAX; ++index)
            {
                theMice[index].AccumulatorsClear();
            }
            systemCursor = systemCursorNew;
            if (systemCursor)
            {
                RawStop();
                mouseCount = 1;
            }
            else
            {
                RawStart();
            }
            // Recomputed after either switch: only mouse 0 in message mode, the raw device count
            // otherwise.
            for (int index = 0; index < MOUSE_COUNT_MAX; ++index)
            {
                theMice[index].connected = index < mouseCount;
            }
            deviceChange = false;
        }
        // An area passed to Init stays fixed; otherwise the mice follow the screen's new default
        // area without their positions being re-clamped here.
        if (!areaExplicit)
        {
            Mouse::Area area = AreaDefaultGet();
            theMouseCombined.area = area;
            for (int index = 0; index < MOUSE_COUNT_MAX; ++index)
            {
                theMice[index].area = area;
            }
        }
    }

    void MouseManager::ClientToAreaMap(const ScreenGeometry& geometry, int clientX, int clientY, float* areaX, float* areaY)
    {
        // Client size to frame-buffer pixels (they differ when the system
        // scales windows).
        float x = (float)clientX;
        float y = (float)clientY;
        // Example: client width 800 and frame buffer 1600 turn client x 400 into 800 pixels. A
        // zero size skips the step.
        if ((geometry.clientWidth > 0) && (geometry.clientHeight > 0))
        {
            x = x * (float)geometry.frameBufferWidth / (float)geometry.clientWidth;
            y = y * (float)geometry.frameBufferHeight / (float)geometry.clientHeight;
        }
        // Frame-buffer pixels to game units: the inverse of the projection.
        const Mouse::Area& r = geometry.projectionArea;
        if ((geometry.frameBufferWidth > 0) && (geometry.frameBufferHeight > 0))
        {
            // Example continued: projection x 0, width 640 gives 800 * 640 / 1600 = 320 units.
            x = x * (float)r.width / (float)geometry.frameBufferWidth + (float)r.x;
            y = y * (float)r.height / (float)geometry.frameBufferHeight + (float)r.y;
        }
        if (geometry.aspectRatioKeep && (geometry.aspectScaleX != 0.0f) && (geometry.aspectScaleY != 0.0f))
        {
            float halfX = (float)r.width / 2.0f;
            float halfY = (float)r.height / 2.0f;
            // Undoes the aspect scale around half the projection size. Example: half width 320 and
            // scale 0.5 leave 320 unchanged, and map 400 to 320 + 80 / 0.5 = 480.
            x = halfX + (x - halfX) / geometry.aspectScaleX;
            y = halfY + (y - halfY) / geometry.aspectScaleY;
        }
        // Either output may be null and is then skipped.
        if (areaX != nullptr)
        {
            *areaX = x;
        }
        if (areaY != nullptr)
        {
            *areaY = y;
        }
    }

    void MouseManager::ScreenGeometrySet(const ScreenGeometry* geometry)
    {
        // Null returns to the live screen. A given geometry is stored by assignment and used in
        // place of the screen until cleared.
        geometryOverride = (geometry != nullptr);
        if (geometry != nullptr)
        {
            geometryOverridden = *geometry;
        }
    }

    MouseManager::ScreenGeometry MouseManager::ScreenGeometryGet() const
    {
        return GeometryRead(true);
    }

    MouseManager::ScreenGeometry MouseManager::GeometryRead(bool cursorRead) const
    {
        if (geometryOverride)
        {
            // An override comes back whole, cursor fields included, even when cursorRead is false.
            return geometryOverridden;
        }
        ScreenGeometry geometry;
        geometry.window = theScreen.WindowGet();
        geometry.clientWidth = 0;
        geometry.clientHeight = 0;
        PlatformWindowClientSizeGet(geometry.window, &geometry.clientWidth, &geometry.clientHeight);
        Point2I frameBuffer = theScreen.FrameBufferSizeGet();
        geometry.frameBufferWidth = frameBuffer.x;
        geometry.frameBufferHeight = frameBuffer.y;
        geometry.projectionArea = AreaFromScreen(theScreen.ProjectionAreaGet());
        geometry.aspectRatioKeep = theScreen.AspectRatioKeepCheck();
        geometry.aspectScaleX = 1.0f;
        geometry.aspectScaleY = 1.0f;
        if (geometry.aspectRatioKeep)
        {
            Point2F scale = theScreen.AspectScaleGet();
            geometry.aspectScaleX = scale.x;
            geometry.aspectScaleY = scale.y;
        }
        // The part of the game that is shown, in whole units.
        if (theScreen.ScissorDisabledCheck())
        {
            // Disabled scissoring takes precedence over a shown prepared area. Otherwise the
            // default is the whole game size at the origin.
            geometry.defaultArea = AreaFromScreen(theScreen.VisibleAreaGet());
        }
        else if (theScreen.PreparedAreaShowCheck())
        {
            geometry.defaultArea = AreaFromScreen(theScreen.PreparedAreaVisibleGet());
        }
        else
        {
            Point2I gameSize = theScreen.GameSizeGet();
            geometry.defaultArea = AreaMake(0, 0, gameSize.x, gameSize.y);
        }
        geometry.cursorClipMode = theScreen.CursorClipModeGet();
        geometry.fullscreen = theScreen.FullscreenCheck();
        Point2F scale = theScreen.WindowToGameScaleGet();
        geometry.windowToGameScaleX = scale.x;
        geometry.windowToGameScaleY = scale.y;
        geometry.cursorInside = false;
        geometry.cursorKnown = false;
        geometry.cursorX = 0;
        geometry.cursorY = 0;
        // The cursor is read only on request. Inside uses half-open bounds, so x must lie in
        // 0..clientWidth - 1.
        if (cursorRead && (geometry.window != nullptr) && PlatformCursorPositionGet(&geometry.cursorX, &geometry.cursorY))
        {
            PlatformWindowScreenToClient(geometry.window, &geometry.cursorX, &geometry.cursorY);
            geometry.cursorKnown = true;
            geometry.cursorInside = (geometry.cursorX >= 0) && (geometry.cursorY >= 0) &&
                                    (geometry.cursorX < geometry.clientWidth) && (geometry.cursorY < geometry.clientHeight);
        }
        return geometry;
    }

    bool MouseManager::SystemCursorDecide() const
    {
        if (mode == MODE_SYSTEM_CURSOR)
        {
            return true;
        }
        // Any mode other than MODE_SCREEN or MODE_SYSTEM_CURSOR means raw input.
        if (mode != MODE_SCREEN)
        {
            return false;
        }
        ScreenGeometry geometry = GeometryRead(false);
        // In MODE_SCREEN the system cursor is used with clip mode 0, or with clip mode 3 while
        // windowed; every other case uses raw input.
        return (geometry.cursorClipMode == 0) || ((geometry.cursorClipMode == 3) && !geometry.fullscreen);
    }

    Mouse::Area MouseManager::AreaDefaultGet() const
    {
        return GeometryRead(false).defaultArea;
    }

    void MouseManager::RawStart()
    {
        // Stopping first lets RawStart act as a restart after a device change without a double
        // init.
        RawStop();
        mouseCount = PlatformRawMouseInit();
        if (mouseCount > MOUSE_COUNT_MAX)
        {
            mouseCount = MOUSE_COUNT_MAX;
        }
        // The device count is clamped to 0..MOUSE_COUNT_MAX, so later loops and connected flags
        // stay within theMice.
        if (mouseCount < 0)
        {
            mouseCount = 0;
        }
        rawStarted = true;
    }

    void MouseManager::RawStop()
    {
        if (rawStarted)
        {
            PlatformRawMouseDeinit();
            rawStarted = false;
        }
    }

    void MouseManager::RawUpdate(bool active)
    {
        // Read once per drain and without the cursor, so every event of one drain uses the same
        // scales.
        ScreenGeometry geometry = GeometryRead(false);
        PlatformRawMouseEvent event;
        while (PlatformRawMouseEventPoll(&event))
        {
            // An out-of-range device gives null, so its event still reaches the combined mouse.
            Mouse* device = MouseGet(event.device);
            switch (event.type)
            {
            case PLATFORM_RAW_MOUSE_RELATIVE_MOTION:
                // Only items 0 (x) and 1 (y) move. Relative counts are scaled into game units and
                // added to both mice.
                if (active && ((event.item == 0) || (event.item == 1)))
                {
                    float scale = (event.item == 0) ? geometry.windowToGameScaleX : geometry.windowToGameScaleY;
                    float motion = (float)event.value * scale;
                    float* combined = (event.item == 0) ? &theMouseCombined.motionPendingX : &theMouseCombined.motionPendingY;
                    *combined += motion;
                    if (device != nullptr)
                    {
                        (event.item == 0 ? device->motionPendingX : device->motionPendingY) += motion;
                    }
                }
                break;
            case PLATFORM_RAW_MOUSE_ABSOLUTE_MOTION:
                if (active && ((event.item == 0) || (event.item == 1)))
                {
                    const Mouse::Area& r = geometry.projectionArea;
                    int size = (event.item == 0) ? r.width : r.height;
                    // The product is taken as long long so that large values do not overflow int.
                    // Example: 32767 across width 640 gives 20970880 / 65535 = 319.
                    int target = (int)((long long)event.value * size / 65535);
                    // Measured from the combined mouse and assigned, so the last absolute event of
                    // a drain wins. The device mouse gets the same offset.
                    float motion = (float)(target - ((event.item == 0) ? theMouseCombined.position.x : theMouseCombined.position.y));
                    (event.item == 0 ? theMouseCombined.motionPendingX : theMouseCombined.motionPendingY) = motion;
                    if (device != nullptr)
                    {
                        (event.item == 0 ? device->motionPendingX : device->motionPendingY) = motion;
                    }
                }
                break;
            case PLATFORM_RAW_MOUSE_SCROLL:
                if (active)
                {
                    theMouseCombined.wheelPending += (float)event.value;
                    if (device != nullptr)
                    {
                        device->wheelPending += (float)event.value;
                    }
                }
                break;
            case PLATFORM_RAW_MOUSE_BUTTON:
                // Applied even while inactive, so that no release is lost.
                if ((event.item >= 0) && (event.item <= 2))
                {
                    // Items 0, 1 and 2 become the bits 1, 2 and 4 of BUTTON_LEFT, BUTTON_RIGHT and
                    // BUTTON_MIDDLE.
                    int button = 1 << event.item;
                    theMouseCombined.ButtonRawSet(button, event.value != 0);
                    if (device != nullptr)
                    {
                        device->ButtonRawSet(button, event.value != 0);
                    }
                }
                break;
            case PLATFORM_RAW_MOUSE_DISCONNECT:
                if (device != nullptr)
                {
                    device->connected = false;
                }
                break;
            default:
                break;
            }
        }
        if (deviceChange)
        {
            // The restart comes after the drain. Connected flags are then recomputed from the new
            // count, which can mark a reported disconnect as connected again.
            RawStart();
            for (int index = 0; index < MOUSE_COUNT_MAX; ++index)
            {
                theMice[index].connected = index < mouseCount;
            }
            deviceChange = false;
        }
    }

    void MouseManager::TouchHandle(WindowWParam wParam, WindowLParam lParam)
    {
        int count = GET_TOUCHINPUT_COUNT_WPARAM(wParam);
        // Inputs beyond the local buffer's size are not read.
        if (count > TOUCH_INPUT_COUNT_MAX)
        {
            count = TOUCH_INPUT_COUNT_MAX;
        }
        PlatformTouchInput inputs[TOUCH_INPUT_COUNT_MAX];
        if ((count > 0) && PlatformTouchInputInfoGet(lParam, count, inputs))
        {
            WindowHandle window = GeometryRead(false).window;
            for (int index = 0; index < count; ++index)
            {
                const PlatformTouchInput& input = inputs[index];
                // Only the primary touch moves the pointer; other fingers are ignored.
                if ((input.flags & TOUCHEVENTF_PRIMARY) == 0)
                {
                    continue;
                }
                // Touch coordinates are in hundredths of a screen pixel. Example: 123456 becomes
                // 1234 before the conversion to client space.
                int x = input.x / 100;
                int y = input.y / 100;
                PlatformWindowScreenToClient(window, &x, &y);
                PrimaryTargetSet(x, y);
                // The left button is held while the touch moves or goes down, and released on any
                // other primary input.
                PrimaryButtonSet(Mouse::BUTTON_LEFT, (input.flags & (TOUCHEVENTF_MOVE | TOUCHEVENTF_DOWN)) != 0);
                theMouseCombined.touchPending = true;
                theMice[0].touchPending = true;
            }
        }
        // The handle is closed in every case, even with no inputs or a failed read.
        PlatformTouchInputHandleClose(lParam);
    }

    void MouseManager::PrimaryTargetSet(int clientX, int clientY)
    {
        float x = 0.0f;
        float y = 0.0f;
        // Both mice aim at the same point, but each offset is measured from that mouse's own
        // position.
        ClientToAreaMap(GeometryRead(false), clientX, clientY, &x, &y);
        theMouseCombined.MotionTargetSet(x, y);
        theMice[0].MotionTargetSet(x, y);
    }
}
