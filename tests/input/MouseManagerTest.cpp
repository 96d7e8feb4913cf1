/*
 * Tests the mouse manager against a letterboxed screen geometry with its client-to-area mapping,
 * clamping, button edges, wheel steps, touch, focus resync and switches between the system cursor
 * and raw devices. The fixture resets the automation script and message pump, starts the event
 * manager and hands the manager a geometry. Each test then calls Init with a mode, feeds messages
 * either straight to WindowMessageHandle through Send and Move or as queued platform input drained
 * by Frame, and calls Update before checking the combined mouse and the per-device mice.
 * ScreenGeometrySet must come before Init, and a test that edits the geometry passes it again.
 */
#include "input/Mouse.h"
#include "input/MouseManager.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "platform/Automation.h"
#include "platform/PlatformMessagePump.h"
#include "platform/WindowMessages.h"

#include <gtest/gtest.h>

using namespace Ambrel;

namespace
{
    // A 1280 x 768 client area showing the 1024 x 768 game letterboxed:
    // bars of 128 pixels left and right.
    MouseManager::ScreenGeometry LetterboxGeometry()
    {
        // Value-initialised so any field not set below starts at zero. The 1024 wide projection
        // fills 1024 of the 1280 client columns, so aspectScaleX is 1024 / 1280 = 0.8 and the game
        // starts 128 columns in.
        MouseManager::ScreenGeometry geometry = {};
        geometry.window = nullptr;
        geometry.clientWidth = 1280;
        geometry.clientHeight = 768;
        geometry.frameBufferWidth = 1280;
        geometry.frameBufferHeight = 768;
        geometry.projectionArea = {0, 0, 1024, 768};
        geometry.aspectRatioKeep = true;
        geometry.aspectScaleX = 0.8f;
        geometry.aspectScaleY = 1.0f;
        geometry.defaultArea = {0, 0, 1024, 768};
        // With this clip mode the fullscreen flag decides the device: windowed tests get the
        // system cursor and the fullscreen test gets raw relative motion.
        geometry.cursorClipMode = 3;
        geometry.fullscreen = false;  // mode 3 in a window: the system cursor
        // These scales apply to raw relative motion. A value of 0.5 on X halves a 21 unit move to
        // 10.5, as the raw motion test checks.
        geometry.windowToGameScaleX = 1.0f;
        geometry.windowToGameScaleY = 1.0f;
        // The cursor starts known, inside the window and at the client centre, which maps to (512,
        // 384). That is where the system cursor mode starts the mouse.
        geometry.cursorInside = true;
        geometry.cursorKnown = true;
        geometry.cursorX = 640;
        geometry.cursorY = 384;
        return geometry;
    }

    intptr_t PointParam(int x, int y)
    {
        // Packs x into the low word and y into the high word, the form mouse messages carry.
        return MAKELPARAM(x, y);
    }

    class MouseManagerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            AutomationReset();
            PlatformMessagePumpReset();
            // The manager subscribes to events such as OnOSFocusGain and OnWindowChange, so the
            // event manager must be running before any Init. ASSERT in SetUp stops the test if it
            // is not.
            ASSERT_TRUE(theEventManager.Init(HEAP_DEFAULT));
            geometry = LetterboxGeometry();
            theMouseManager.ScreenGeometrySet(&geometry);
        }

        void TearDown() override
        {
            // Deinit runs first, while the event manager still exists, so the manager can drop its
            // registrations. Only after that are the geometry and the event manager torn down.
            theMouseManager.Deinit();
            theMouseManager.ScreenGeometrySet(nullptr);
            theEventManager.Deinit();
            AutomationReset();
            PlatformMessagePumpReset();
        }

        void Init(int mode, const Mouse::Area* area = nullptr)
        {
            // The geometry is passed again so that field changes a test makes before Init are
            // seen. ASSERT_TRUE in a void helper returns only from the helper, not from the test.
            theMouseManager.ScreenGeometrySet(&geometry);
            ASSERT_TRUE(theMouseManager.Init(area, mode));
        }

        bool Send(unsigned int message, uintptr_t wParam, intptr_t lParam, WindowResult* resultOut = nullptr)
        {
            // Preset to -1 so that a consumed message which leaves the result untouched stands
            // out.
            WindowResult result = -1;
            bool consumed = theMouseManager.WindowMessageHandle(nullptr, message, wParam, lParam, result);
            if (resultOut != nullptr)
            {
                *resultOut = result;
            }
            return consumed;
        }

        void Move(int x, int y)
        {
            // Mouse moves are never consumed, so the rest of the window procedure would still see
            // them.
            EXPECT_FALSE(Send(WM_MOUSEMOVE, 0, PointParam(x, y)));
        }

        // One main-loop iteration through the real pump.
        void Frame(bool active = true)
        {
            WindowMessage message;
            // Drains exactly one pump pass. That is also one automation iteration, so script
            // commands for iteration N arrive in the Nth Frame call. A quit message ends the pass
            // early.
            while (PlatformMessagePeek(&message, PM_REMOVE | PM_NOYIELD))
            {
                if (message.message == WM_QUIT)
                {
                    break;
                }
                PlatformMessageTranslate(&message);
                WindowResult result = -1;
                if (theMouseManager.WindowMessageHandle(message.window, message.message, message.wParam, message.lParam, result))
                {
                    consumedCount++;
                    // Every message the manager consumes must report a result of 0.
                    EXPECT_EQ(0, result);
                }
            }
            // Update runs after the drain so this frame's messages are applied. Passing false
            // models an inactive application.
            theMouseManager.Update(active);
        }

        MouseManager::ScreenGeometry geometry;
        int consumedCount = 0;
    };

    Mouse& Combined()
    {
        // Dereferenced without a check, which assumes Init has already succeeded.
        return *theMouseManager.CombinedMouseGet();
    }
}

TEST_F(MouseManagerTest, ClientPointsMapThroughTheLetterbox)
{
    const struct
    {
        int clientX;
        int clientY;
        float areaX;
        float areaY;
    } cases[] = {
        {128, 0, 0.0f, 0.0f}, {640, 384, 512.0f, 384.0f}, {1152, 767, 1024.0f, 767.0f},
        {0, 0, -128.0f, 0.0f}, {1279, 100, 1151.0f, 100.0f}, {-20, -5, -148.0f, -5.0f},
    };
    // With a client and frame buffer of the same size and 128 column bars, area x is client x -
    // 128 and y is unchanged: 640 → 512 and 0 → -128. Points in the bars or outside the window map
    // outside 0..1023 unclamped, since clamping happens later, in Update.
    for (const auto& entry : cases)
    {
        float x = 0.0f;
        float y = 0.0f;
        MouseManager::ClientToAreaMap(geometry, entry.clientX, entry.clientY, &x, &y);
        EXPECT_NEAR(entry.areaX, x, 0.01f) << entry.clientX;
        EXPECT_NEAR(entry.areaY, y, 0.01f) << entry.clientY;
    }

    // A window the system scales: half as many client units as pixels, and
    // no letterbox.
    MouseManager::ScreenGeometry scaled = geometry;
    // Each client unit is two frame buffer pixels and there is no letterbox, so client (256, 100)
    // → (512, 200).
    scaled.clientWidth = 512;
    scaled.clientHeight = 384;
    scaled.frameBufferWidth = 1024;
    scaled.frameBufferHeight = 768;
    scaled.aspectRatioKeep = false;
    float x = 0.0f;
    float y = 0.0f;
    MouseManager::ClientToAreaMap(scaled, 256, 100, &x, &y);
    EXPECT_FLOAT_EQ(512.0f, x);
    EXPECT_FLOAT_EQ(200.0f, y);
}

TEST_F(MouseManagerTest, SystemCursorMovesAndClampsToTheArea)
{
    Init(MouseManager::MODE_SCREEN);
    ASSERT_TRUE(theMouseManager.SystemCursorCheck());
    EXPECT_EQ(1, theMouseManager.MouseCountGet());
    EXPECT_TRUE(theMouseManager.MouseGet(0)->ConnectedCheck());
    EXPECT_FALSE(theMouseManager.MouseGet(1)->ConnectedCheck());
    // Indices 1 and 3 return mice that are not connected, while 8 and -1 return null.
    EXPECT_EQ(nullptr, theMouseManager.MouseGet(8));
    EXPECT_EQ(nullptr, theMouseManager.MouseGet(-1));
    // Starts where the system cursor is.
    EXPECT_EQ(Point2I(512, 384), Combined().PositionGet());

    const struct
    {
        int clientX;
        int clientY;
        Point2I position;
        Point2I movement;
    } steps[] = {
        {128, 0, Point2I(0, 0), Point2I(-512, -384)},
        {1279, 767, Point2I(1023, 767), Point2I(1151, 767)},  // the bar: last column
        {0, 800, Point2I(0, 767), Point2I(-1151, 33)},        // left bar, below: clamped
        {641, 384, Point2I(513, 384), Point2I(513, -383)},    // 641 maps to 513.25: whole pixels
    };
    // Movement is the unclamped mapped point minus the previous clamped position. Client (0, 800)
    // maps to (-128, 800), so from (1023, 767) the movement is (-1151, 33) while the position
    // clamps to (0, 767). 641 maps to 513.25 and becomes 513.
    for (const auto& step : steps)
    {
        Move(step.clientX, step.clientY);
        theMouseManager.Update(true);
        EXPECT_EQ(step.position, Combined().PositionGet()) << step.clientX;
        EXPECT_EQ(step.movement, Combined().MovementGet()) << step.clientX;
        EXPECT_EQ(step.position, theMouseManager.MouseGet(0)->PositionGet());
        EXPECT_FALSE(Combined().StillCheck());
    }
    // A second Update with no new message leaves movement at zero, so the mouse reports still.
    theMouseManager.Update(true);
    EXPECT_TRUE(Combined().StillCheck());
    EXPECT_EQ(513, Combined().PositionXGet());
    EXPECT_EQ(384, Combined().PositionYGet());

    // Motion while inactive is not applied, and not applied later either.
    Move(128, 0);
    // An inactive Update discards the pending move, so the active Update after it has nothing to
    // apply.
    theMouseManager.Update(false);
    EXPECT_EQ(Point2I(513, 384), Combined().PositionGet());
    theMouseManager.Update(true);
    EXPECT_EQ(Point2I(513, 384), Combined().PositionGet());
    EXPECT_TRUE(Combined().StillCheck());

    // Other mice stay where they started.
    EXPECT_EQ(Point2I(512, 384), theMouseManager.MouseGet(3)->PositionGet());
}

TEST_F(MouseManagerTest, ExplicitAreaClampsAndRawStartsInItsCentre)
{
    Mouse::Area area = {10, 20, 100, 50};
    // Without the letterbox and with a 1024 wide client, client and area coordinates coincide.
    geometry.aspectRatioKeep = false;
    geometry.clientWidth = geometry.frameBufferWidth = 1024;
    Init(MouseManager::MODE_SYSTEM_CURSOR, &area);
    // The area covers x 10..109 and y 20..69. The cursor at (640, 384) is outside, so the start
    // clamps to the last column and row.
    EXPECT_EQ(Point2I(109, 69), Combined().PositionGet());  // the cursor at (640, 384) is outside
    Move(5, 5);
    theMouseManager.Update(true);
    EXPECT_EQ(Point2I(10, 20), Combined().PositionGet());

    theMouseManager.Deinit();
    Init(MouseManager::MODE_RAW, &area);
    EXPECT_FALSE(theMouseManager.SystemCursorCheck());
    // Raw mode has no cursor to start from, so it starts at the area centre: (10 + 100 / 2, 20 +
    // 50 / 2) = (60, 45).
    EXPECT_EQ(Point2I(60, 45), Combined().PositionGet());
}

TEST_F(MouseManagerTest, ButtonsGiveEdgesAndNames)
{
    Init(MouseManager::MODE_SCREEN);
    Mouse& mouse = Combined();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(640, 384));
    // wParam carries the MK flags of every button held after the change, not just the one that
    // changed.
    Send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, PointParam(640, 384));
    theMouseManager.Update(true);
    EXPECT_TRUE(mouse.LeftButtonPressedCheck());
    EXPECT_TRUE(mouse.RightButtonPressedCheck());
    EXPECT_FALSE(mouse.MiddleButtonDownCheck());
    EXPECT_TRUE(theMouseManager.MouseGet(0)->ButtonPressedCheck(Mouse::BUTTON_LEFT));

    Send(WM_RBUTTONUP, MK_LBUTTON, PointParam(640, 384));
    Send(WM_MBUTTONDOWN, MK_LBUTTON | MK_MBUTTON, PointParam(640, 384));
    theMouseManager.Update(true);
    EXPECT_TRUE(mouse.LeftButtonDownCheck());
    // A button that stays down between two updates reads as down but not as newly pressed.
    EXPECT_FALSE(mouse.LeftButtonPressedCheck());  // held
    EXPECT_TRUE(mouse.RightButtonReleasedCheck());
    EXPECT_TRUE(mouse.MiddleButtonPressedCheck());

    // Down and up within one frame: never seen.
    Send(WM_RBUTTONDOWN, 0, PointParam(640, 384));
    Send(WM_RBUTTONUP, 0, PointParam(640, 384));
    Send(WM_LBUTTONUP, 0, PointParam(640, 384));
    Send(WM_MBUTTONUP, 0, PointParam(640, 384));
    theMouseManager.Update(true);
    EXPECT_FALSE(mouse.RightButtonPressedCheck());
    EXPECT_TRUE(mouse.LeftButtonReleasedCheck());
    EXPECT_TRUE(mouse.MiddleButtonReleasedCheck());
    theMouseManager.Update(true);
    // A released edge lasts one update only.
    EXPECT_FALSE(mouse.ButtonReleasedCheck(Mouse::BUTTON_LEFT));

    const struct
    {
        int bit;
        const char* name;
    } names[] = {{1, "Left"}, {2, "Right"}, {4, "Middle"}};
    for (const auto& entry : names)
    {
        EXPECT_STREQ(entry.name, Mouse::ButtonNameGet(entry.bit));
        EXPECT_EQ(entry.bit, Mouse::ButtonGet(entry.name));
    }
    // Only the single bits 1, 2 and 4 have names, so 0 and the combination 3 return null. Name
    // lookup is case sensitive, which is why "left" gives -1.
    EXPECT_EQ(nullptr, Mouse::ButtonNameGet(0));
    EXPECT_EQ(nullptr, Mouse::ButtonNameGet(3));
    EXPECT_EQ(-1, Mouse::ButtonGet("left"));
    EXPECT_EQ(-1, Mouse::ButtonGet(nullptr));
}

TEST_F(MouseManagerTest, WheelKeepsPartialSteps)
{
    Init(MouseManager::MODE_SCREEN);
    const struct
    {
        int deltas[3];
        int wheel;
    } frames[] = {
        {{60, 0, 0}, 0},       // half a step ...
        {{60, 0, 0}, 1},       // ... and another make one
        {{360, -120, 0}, 2},
        {{-60, 0, 0}, 0},
        {{-60, -120, 0}, -2},  // -1.5 with the -0.5 before
        {{0, 0, 0}, 0},
    };
    for (const auto& frame : frames)
    {
        // Deltas are in units of 120 per wheel step. Remainders carry over: frame 4 leaves -60,
        // and frame 5 adds -180 for a total of -240, which is -2 steps.
        for (int delta : frame.deltas)
        {
            if (delta != 0)
            {
                Send(WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
            }
        }
        theMouseManager.Update(true);
        EXPECT_EQ(frame.wheel, Combined().WheelGet());
        EXPECT_EQ(frame.wheel, theMouseManager.MouseGet(0)->WheelGet());
    }
}

TEST_F(MouseManagerTest, TouchDrivesThePrimaryPointer)
{
    Init(MouseManager::MODE_SCREEN);
    ASSERT_TRUE(theMouseManager.TouchAvailableCheck());
    AutomationScriptParse("0 touch down 128 0\n"
                          "1 touch move 640 384\n"
                          "2 touch up 640 384\n"
                          "3 move 1152 384\n"
                          "3 button left down\n",
                          "script");
    // Iteration 0 delivers a touch down at client (128, 0), which is area (0, 0). Only its touch
    // message is consumed, and it reads as a left press from touch.
    Frame();
    EXPECT_EQ(1, consumedCount);
    EXPECT_TRUE(Combined().TouchCheck());
    EXPECT_TRUE(Combined().LeftButtonPressedCheck());
    EXPECT_EQ(Point2I(0, 0), Combined().PositionGet());
    EXPECT_TRUE(theMouseManager.MouseGet(0)->TouchCheck());
    Frame();
    EXPECT_EQ(Point2I(512, 384), Combined().PositionGet());
    EXPECT_TRUE(Combined().LeftButtonDownCheck());
    Frame();
    EXPECT_TRUE(Combined().LeftButtonReleasedCheck());
    EXPECT_TRUE(Combined().TouchCheck());
    EXPECT_EQ(3, consumedCount);
    // A real mouse takes over again.
    Frame();
    EXPECT_FALSE(Combined().TouchCheck());
    EXPECT_EQ(Point2I(1023, 384), Combined().PositionGet());
    EXPECT_TRUE(Combined().LeftButtonPressedCheck());

    // Mouse messages the system makes up from a touch are ignored.
    PlatformInputMouseMoveQueue(nullptr, 128, 0, 0, 0, true);
    Frame();
    EXPECT_EQ(Point2I(1023, 384), Combined().PositionGet());
}

TEST_F(MouseManagerTest, ButtonsResyncOnFocusAndOnEntering)
{
    Init(MouseManager::MODE_SCREEN);
    // The left button goes down in the window ...
    PlatformInputMouseButtonQueue(nullptr, 0, true, 640, 384, false);
    Frame();
    ASSERT_TRUE(Combined().LeftButtonPressedCheck());
    // ... and comes up while another window has the focus.
    PlatformInputMouseButtonQueue(nullptr, 0, false, 640, 384, false);
    WindowMessage message;
    // Draining without handing messages to the manager models the release happening while another
    // window has the focus.
    while (PlatformMessagePeek(&message, PM_REMOVE | PM_NOYIELD))
    {
    }
    theMouseManager.Update(true);
    EXPECT_TRUE(Combined().LeftButtonDownCheck());  // stuck until resynchronised
    // Focus gain makes the manager reread the button state and so find the release it never
    // received as a message.
    theEventManager.Trigger("OnOSFocusGain");
    theMouseManager.Update(true);
    EXPECT_TRUE(Combined().LeftButtonReleasedCheck());
    EXPECT_TRUE(theMouseManager.MouseGet(0)->LeftButtonReleasedCheck());

    // The right button is held outside the window; entering picks it up.
    geometry.cursorInside = false;
    theMouseManager.ScreenGeometrySet(&geometry);
    theMouseManager.Update(true);
    PlatformInputMouseButtonQueue(nullptr, 1, true, 640, 384, false);
    while (PlatformMessagePeek(&message, PM_REMOVE | PM_NOYIELD))
    {
    }
    theMouseManager.Update(true);
    EXPECT_FALSE(Combined().RightButtonDownCheck());
    geometry.cursorInside = true;
    theMouseManager.ScreenGeometrySet(&geometry);
    theMouseManager.Update(true);
    EXPECT_TRUE(Combined().RightButtonPressedCheck());
}

TEST_F(MouseManagerTest, RawMotionWhileTheScreenConfinesTheCursor)
{
    geometry.fullscreen = true;  // mode 3 pins the cursor in full screen
    geometry.windowToGameScaleX = 0.5f;
    geometry.windowToGameScaleY = 1.0f;
    Init(MouseManager::MODE_SCREEN);
    ASSERT_FALSE(theMouseManager.SystemCursorCheck());
    // Raw devices ignore the system cursor and start at the centre of the 1024 x 768 area.
    EXPECT_EQ(Point2I(512, 384), Combined().PositionGet());  // the centre
    EXPECT_TRUE(theMouseManager.MouseGet(0)->ConnectedCheck());
    EXPECT_FALSE(theMouseManager.MouseGet(1)->ConnectedCheck());

    // Relative motion, scaled; the absolute point of the message is ignored.
    PlatformInputMouseMoveQueue(nullptr, 5, 5, 21, -4, false);
    Frame();
    EXPECT_EQ(Point2I(10, -4), Combined().MovementGet());
    EXPECT_EQ(Point2I(522, 380), Combined().PositionGet());
    PlatformInputMouseMoveQueue(nullptr, 5, 5, 1, 0, false);  // with the half pixel kept: one more
    Frame();
    EXPECT_EQ(Point2I(523, 380), Combined().PositionGet());
    EXPECT_EQ(Point2I(523, 380), theMouseManager.MouseGet(0)->PositionGet());

    // Buttons count even while inactive, so a release is never lost; motion does not.
    PlatformInputMouseButtonQueue(nullptr, 2, true, 0, 0, false);
    PlatformInputMouseMoveQueue(nullptr, 5, 5, 40, 40, false);
    // During an inactive frame the middle press is still queued, so the next active frame reports
    // it as pressed. The 40 unit move is dropped.
    Frame(false);
    PlatformInputMouseWheelQueue(nullptr, 240, false);
    Frame();
    EXPECT_TRUE(Combined().MiddleButtonPressedCheck());
    EXPECT_EQ(Point2I(523, 380), Combined().PositionGet());
    // 240 / 120 = two steps.
    EXPECT_EQ(2, Combined().WheelGet());

    // A device change restarts the devices without losing queued buttons.
    EXPECT_FALSE(Send(WM_DEVICECHANGE, 7, 0));
    PlatformInputMouseButtonQueue(nullptr, 2, false, 0, 0, false);
    Frame();
    EXPECT_TRUE(Combined().MiddleButtonReleasedCheck());
    EXPECT_TRUE(theMouseManager.MouseGet(0)->ConnectedCheck());
}

TEST_F(MouseManagerTest, WindowChangeFollowsTheScreen)
{
    Init(MouseManager::MODE_SCREEN);
    ASSERT_TRUE(theMouseManager.SystemCursorCheck());
    // This half step is queued under the system cursor and is expected to be lost across the mode
    // change.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0);

    geometry.fullscreen = true;
    geometry.defaultArea = {-128, 0, 1280, 768};
    theMouseManager.ScreenGeometrySet(&geometry);
    theEventManager.Trigger("OnWindowChange");
    EXPECT_FALSE(theMouseManager.SystemCursorCheck());
    EXPECT_EQ(-128, Combined().AreaGet().x);
    // After the change every mouse, even unconnected index 5, takes the new default area.
    EXPECT_EQ(1280, theMouseManager.MouseGet(5)->AreaGet().width);
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0);  // ignored with raw devices
    theMouseManager.Update(true);
    EXPECT_EQ(0, Combined().WheelGet());  // the half step before the change was dropped

    geometry.fullscreen = false;
    theMouseManager.ScreenGeometrySet(&geometry);
    theEventManager.Trigger("OnWindowChange");
    EXPECT_TRUE(theMouseManager.SystemCursorCheck());
    Move(0, 0);
    theMouseManager.Update(true);
    // Client (0, 0) maps to -128, which lies inside the new area starting at -128, so it is not
    // clamped.
    EXPECT_EQ(Point2I(-128, 0), Combined().PositionGet());

    // After Deinit the events no longer reach the manager.
    theMouseManager.Deinit();
    EXPECT_EQ(0, theEventManager.OwnerRegistrationCountGet(&theMouseManager));
}
