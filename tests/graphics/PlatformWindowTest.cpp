/*
 * Tests the platform window layer against a real 320x240 window with a GL context, whose window
 * procedure records every message into a global list before handing it to the platform's default
 * procedure. Input comes from automation scripts instead of devices. Pump drains the queue through
 * translate and dispatch, and each Pump call delivers one script iteration. Every test starts from
 * a reset automation and pump state and an empty `received` list, and the tests clear that list
 * between pumps so each check sees the messages of one iteration only.
 */
#include "platform/Automation.h"
#include "platform/PlatformMessagePump.h"
#include "platform/PlatformWindow.h"
#include "platform/WindowMessages.h"

#include "OutputCapture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ambrel;

namespace
{
    // One recorded call of the window procedure, kept argument for argument so tests can check the
    // message and its parameters.
    struct Received
    {
        WindowHandle window;
        unsigned int message;
        uintptr_t wParam;
        intptr_t lParam;
    };

    // Global because the window procedure is a plain function pointer with no user data. SetUp
    // clears it, and tests clear it between pumps.
    std::vector<Received> received;

    // Records first, then forwards, so the window still gets the platform's default handling of
    // each message.
    intptr_t TestWindowProcedure(WindowHandle window, unsigned int message, uintptr_t wParam, intptr_t lParam)
    {
        received.push_back({window, message, wParam, lParam});
        return PlatformDefaultWindowProcedure(window, message, wParam, lParam);
    }

    // A small real window with a GL context, replaying scripts instead of
    // the real devices (so Xvfb's own focus and pointer events stay out).
    class PlatformWindowTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Resets run before the window exists, so a script or iteration count left by an
            // earlier test cannot reach this one. The empty script named "none" installs no input.
            AutomationReset();
            PlatformMessagePumpReset();
            AutomationScriptParse("", "none");
            received.clear();
            PlatformWindowParameters parameters;
            parameters.title = "Window test \xC3\xA9";
            parameters.width = 320;
            parameters.height = 240;
            parameters.windowProcedure = TestWindowProcedure;
            window = PlatformWindowCreate(&parameters);
            ASSERT_NE(nullptr, window);
        }

        void TearDown() override
        {
            // Destroying the only window must leave no main window behind.
            PlatformWindowDestroy(window);
            EXPECT_EQ(nullptr, PlatformWindowMainGet());
            AutomationReset();
            // ShotWrite writes into this file's globals, so the writer is removed before the next
            // test.
            AutomationScreenshotWriterSet(nullptr);
            PlatformMessagePumpReset();
        }

        // Removes and dispatches until the queue is empty. WM_QUIT ends the loop without being
        // dispatched. Tests treat one call as one script iteration.
        void Pump()
        {
            WindowMessage message;
            while (PlatformMessagePeek(&message, PM_REMOVE | PM_NOYIELD))
            {
                if (message.message == WM_QUIT)
                {
                    break;
                }
                PlatformMessageTranslate(&message);
                PlatformMessageDispatch(&message);
            }
        }

        // Script messages only (Xvfb may add size or expose messages).
        std::vector<Received> InputMessages()
        {
            // Only WM_SIZE is dropped here; any other message the display adds still counts in the
            // size checks.
            std::vector<Received> input;
            for (const Received& message : received)
            {
                if (message.message != WM_SIZE)
                {
                    input.push_back(message);
                }
            }
            return input;
        }

        WindowHandle window = nullptr;
    };

    // The buffer is tightly packed RGBA, row 0 first. For example, (19, 9) with width 320 starts
    // at byte (9*320+19)*4 = 11596.
    void PixelAt(const std::vector<unsigned char>& rgba, int width, int x, int y, unsigned char* pixel)
    {
        for (int channel = 0; channel < 4; ++channel)
        {
            pixel[channel] = rgba[((size_t)y * width + x) * 4 + channel];
        }
    }
}

TEST_F(PlatformWindowTest, ContextHasTheAskedFrameBuffer)
{
    PlatformWindowAttributes attributes;
    ASSERT_TRUE(PlatformWindowAttributesGet(window, &attributes));
    EXPECT_EQ(8, attributes.redBits);
    EXPECT_EQ(8, attributes.greenBits);
    EXPECT_EQ(8, attributes.blueBits);
    EXPECT_EQ(24, attributes.depthBits);
    EXPECT_EQ(8, attributes.stencilBits);
    EXPECT_TRUE(attributes.doubleBuffer);
    // Encodes the version as major*10+minor, so 3.3 gives 33 and the check asks for at least 2.0.
    EXPECT_GE(attributes.contextMajorVersion * 10 + attributes.contextMinorVersion, 20);
    // The fixture asks for no multisampling, so the window reports zero samples.
    EXPECT_EQ(0, PlatformWindowSampleCountGet(window));

    int width = 0;
    int height = 0;
    PlatformWindowClientSizeGet(window, &width, &height);
    EXPECT_EQ(320, width);
    EXPECT_EQ(240, height);
    // Drawable and client sizes match, so the drawable is not scaled against the client area.
    PlatformWindowDrawableSizeGet(window, &width, &height);
    EXPECT_EQ(320, width);
    EXPECT_EQ(240, height);
    EXPECT_TRUE(PlatformWindowVisibleCheck(window));
    EXPECT_TRUE(PlatformWindowFocusCheck(window));
    // The fixture's window is the only one, so it is the main window.
    EXPECT_EQ(window, PlatformWindowMainGet());
    PlatformWindowSwapIntervalSet(window, 0);  // may be refused; must not fail the window
    PlatformWindowTitleSet(window, "Renamed");
}

TEST_F(PlatformWindowTest, BackBufferReadsTopDown)
{
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // A blue block in the top-left corner (GL counts rows from the bottom).
    glEnable(GL_SCISSOR_TEST);
    // GL scissor y counts from the bottom: y = 240-10 = 230 with height 10 covers rows 230..239,
    // the top 10 rows, and x 0..19.
    glScissor(0, 240 - 10, 20, 10);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    std::vector<unsigned char> rgba(320 * 240 * 4);
    // Row 0 of the read buffer is the window's top row, so the blue block appears at (0..19,
    // 0..9).
    ASSERT_TRUE(PlatformWindowPixelsRead(window, 0, 0, 320, 240, rgba.data()));
    unsigned char pixel[4];
    PixelAt(rgba, 320, 0, 0, pixel);
    EXPECT_EQ(0, pixel[0]);
    EXPECT_EQ(255, pixel[2]);
    // (19, 9) is the last blue pixel, and (20, 9) just right of it is red.
    PixelAt(rgba, 320, 19, 9, pixel);
    EXPECT_EQ(255, pixel[2]);
    PixelAt(rgba, 320, 20, 9, pixel);
    EXPECT_EQ(255, pixel[0]);
    PixelAt(rgba, 320, 319, 239, pixel);
    EXPECT_EQ(255, pixel[0]);
    EXPECT_EQ(0, pixel[1]);
    EXPECT_EQ(0, pixel[2]);

    // A sub-rectangle.
    std::vector<unsigned char> part(4 * 4 * 4);
    // x and y are top-down here too. The 4x4 block at (18, 8) has its (0,0) on window (18, 8),
    // inside the blue block, and its (3,3) on window (21, 11), which is red.
    ASSERT_TRUE(PlatformWindowPixelsRead(window, 18, 8, 4, 4, part.data()));
    PixelAt(part, 4, 0, 0, pixel);
    EXPECT_EQ(255, pixel[2]);
    PixelAt(part, 4, 3, 3, pixel);
    EXPECT_EQ(255, pixel[0]);

    // Out of range or no window: refused, nothing written.
    EXPECT_FALSE(PlatformWindowPixelsRead(window, 300, 0, 40, 10, part.data()));
    EXPECT_FALSE(PlatformWindowPixelsRead(nullptr, 0, 0, 4, 4, part.data()));
    // A zero width is refused like an out-of-range rectangle.
    EXPECT_FALSE(PlatformWindowPixelsRead(window, 0, 0, 0, 4, part.data()));
    PlatformWindowSwap(window);
}

TEST_F(PlatformWindowTest, ScriptedInputReachesTheWindowProcedureInOrder)
{
    // Each script line starts with the iteration it belongs to. Iteration 0 gives five messages:
    // the move, the key, the button and one WM_CHAR for each typed letter.
    AutomationScriptParse(
        "0 move 50 60\n"
        "0 key LeftControl down\n"
        "0 button left down\n"
        "0 type hi\n"
        "1 key Enter down\n"
        "1 focus lose\n"
        "1 button left up\n"
        "2 focus gain\n"
        "2 wheel 1\n"
        "2 close\n",
        "window");
    // First pump after the reset, so only the iteration-0 lines arrive.
    Pump();
    std::vector<Received> messages = InputMessages();
    ASSERT_EQ(5u, messages.size());
    EXPECT_EQ(window, messages[0].window);
    EXPECT_EQ(WM_MOUSEMOVE, messages[0].message);
    EXPECT_EQ(50, GET_X_LPARAM(messages[0].lParam));
    EXPECT_EQ(60, GET_Y_LPARAM(messages[0].lParam));
    EXPECT_EQ(WM_KEYDOWN, messages[1].message);
    EXPECT_EQ((uintptr_t)VK_LCONTROL, messages[1].wParam);
    EXPECT_EQ((intptr_t)0x001D0001, messages[1].lParam);
    EXPECT_EQ(WM_LBUTTONDOWN, messages[2].message);
    // Control was pressed on an earlier line and not released, so the button message carries
    // MK_CONTROL beside MK_LBUTTON.
    EXPECT_EQ((uintptr_t)(MK_LBUTTON | MK_CONTROL), messages[2].wParam);
    EXPECT_EQ(50, GET_X_LPARAM(messages[2].lParam));
    EXPECT_EQ(WM_CHAR, messages[3].message);
    EXPECT_EQ((uintptr_t)'h', messages[3].wParam);
    EXPECT_EQ((uintptr_t)'i', messages[4].wParam);

    // The scripted cursor is where the script left it.
    int x = 0;
    int y = 0;
    // The cursor position comes from the script, not from the display's real pointer.
    ASSERT_TRUE(PlatformCursorPositionGet(&x, &y));
    PlatformWindowScreenToClient(window, &x, &y);
    EXPECT_EQ(50, x);
    EXPECT_EQ(60, y);
    EXPECT_TRUE(PlatformCursorInsideCheck(window));

    received.clear();
    // Iteration 1 yields four messages: the Enter key gives WM_KEYDOWN and, through translation, a
    // WM_CHAR of 13, followed by the focus loss and the button release.
    Pump();
    messages = InputMessages();
    ASSERT_EQ(4u, messages.size());
    EXPECT_EQ(WM_KEYDOWN, messages[0].message);
    EXPECT_EQ(WM_CHAR, messages[1].message);
    EXPECT_EQ(13u, messages[1].wParam);
    EXPECT_EQ(WM_KILLFOCUS, messages[2].message);
    EXPECT_EQ(WM_LBUTTONUP, messages[3].message);
    // The left button is up now but Control is still held, so only MK_CONTROL remains.
    EXPECT_EQ((uintptr_t)MK_CONTROL, messages[3].wParam);
    EXPECT_FALSE(PlatformWindowFocusCheck(window));

    received.clear();
    // Iteration 2: focus returns, one wheel step arrives as WHEEL_DELTA, and the close request
    // arrives as WM_CLOSE.
    Pump();
    messages = InputMessages();
    ASSERT_EQ(3u, messages.size());
    EXPECT_EQ(WM_SETFOCUS, messages[0].message);
    EXPECT_TRUE(PlatformWindowFocusCheck(window));
    EXPECT_EQ(WM_MOUSEWHEEL, messages[1].message);
    EXPECT_EQ(WHEEL_DELTA, GET_WHEEL_DELTA_WPARAM(messages[1].wParam));
    // The wheel carries the screen point.
    int screenX = 50;
    int screenY = 60;
    // Unlike mouse moves, the wheel's lParam is in screen coordinates, so the expected point is
    // the client point (50, 60) converted to screen.
    PlatformWindowClientToScreen(window, &screenX, &screenY);
    EXPECT_EQ(screenX, GET_X_LPARAM(messages[1].lParam));
    EXPECT_EQ(screenY, GET_Y_LPARAM(messages[1].lParam));
    EXPECT_EQ(WM_CLOSE, messages[2].message);
    // Three pumps ran since the reset, numbered 0, 1 and 2.
    EXPECT_EQ(2, PlatformMessagePumpIterationGet());

    // A touch point comes back in screen hundredths of a pixel.
    AutomationScriptParse("3 touch down 10 20\n", "touch");
    received.clear();
    Pump();
    messages = InputMessages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(WM_TOUCH, messages[0].message);
    PlatformTouchInput input;
    // Reads one touch point from the handle carried in lParam.
    ASSERT_TRUE(PlatformTouchInputInfoGet(messages[0].lParam, 1, &input));
    // Touch coordinates are in hundredths of a screen pixel. If the client origin sat at screen
    // (100, 50), the client point (10, 20) would arrive as (11000, 7000).
    int touchX = input.x / 100;
    int touchY = input.y / 100;
    PlatformWindowScreenToClient(window, &touchX, &touchY);
    EXPECT_EQ(10, touchX);
    EXPECT_EQ(20, touchY);
    // The handle is closed once its points have been read.
    PlatformTouchInputHandleClose(messages[0].lParam);
}

namespace
{
    // Record the most recent call of ShotWrite, so the test can check how often, where and what
    // was written.
    int shotCount = 0;
    std::string shotPath;
    int shotWidth = 0;
    int shotHeight = 0;
    unsigned char shotTopLeft[4];

    // Only the first four bytes of the image are kept. The test expects the top-left pixel there,
    // which means the top row comes first.
    bool ShotWrite(const char* path, int width, int height, const unsigned char* rgba)
    {
        ++shotCount;
        shotPath = path;
        shotWidth = width;
        shotHeight = height;
        for (int channel = 0; channel < 4; ++channel)
        {
            shotTopLeft[channel] = rgba[channel];
        }
        return true;
    }
}

TEST_F(PlatformWindowTest, ScreenshotIsTakenAtTheFrameEndOfItsIteration)
{
    OutputCapture capture;
    shotCount = 0;
    AutomationScreenshotWriterSet(ShotWrite);
    AutomationScriptParse("1 screenshot out/frame.png\n", "shot");
    for (int frame = 0; frame < 3; ++frame)
    {
        Pump();
        // Only frame 1 clears to green, so a green top-left pixel proves the shot was taken in
        // iteration 1 and before the swap.
        glClearColor(0.0f, frame == 1 ? 1.0f : 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Called before PlatformWindowSwap so the back buffer still holds this frame's clear when
        // the shot is read.
        AutomationFrameEnd();
        PlatformWindowSwap(window);
        // No shot after frame 0, exactly one after frames 1 and 2.
        EXPECT_EQ(frame >= 1 ? 1 : 0, shotCount);
    }
    EXPECT_EQ("out/frame.png", shotPath);
    EXPECT_EQ(320, shotWidth);
    EXPECT_EQ(240, shotHeight);
    EXPECT_EQ(0, shotTopLeft[0]);
    EXPECT_EQ(255, shotTopLeft[1]);
    EXPECT_EQ(255, shotTopLeft[3]);
    // The captured output must hold no warnings from the successful shot.
    EXPECT_EQ(0, capture.WarningCountGet());

    // Without a writer the screenshot is reported, not lost silently.
    AutomationScreenshotWriterSet(nullptr);
    // Three pumps already ran in the loop, so iteration 3 is the next pump.
    AutomationScriptParse("3 screenshot out/none.png\n", "shot");
    Pump();
    AutomationFrameEnd();
    EXPECT_TRUE(capture.WarningContains("No screenshot writer installed; screenshot \"out/none.png\" not written"));
}

TEST_F(PlatformWindowTest, DisplayModesAndDesktop)
{
    PlatformDisplayMode desktop;
    // The test expects the desktop mode to report 32 bits per pixel.
    ASSERT_TRUE(PlatformDesktopDisplayModeGet(&desktop));
    EXPECT_GT(desktop.width, 0);
    EXPECT_GT(desktop.height, 0);
    EXPECT_EQ(32, desktop.bitsPerPixel);
    int count = PlatformDisplayModeCountGet();
    ASSERT_GE(count, 1);
    PlatformDisplayMode mode;
    for (int index = 0; index < count; ++index)
    {
        ASSERT_TRUE(PlatformDisplayModeGet(index, &mode));
        EXPECT_GT(mode.width, 0);
    }
    // Valid indices are 0..count-1; count and -1 are refused.
    EXPECT_FALSE(PlatformDisplayModeGet(count, &mode));
    EXPECT_FALSE(PlatformDisplayModeGet(-1, &mode));
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(PlatformDisplayWorkAreaGet(&x, &y, &width, &height));
    EXPECT_GT(width, 0);
    EXPECT_FALSE(PlatformWindowFullscreenCheck(window));
}

TEST_F(PlatformWindowTest, MultisamplingFallsBackWhenUnavailable)
{
    PlatformWindowParameters parameters;
    parameters.width = 64;
    parameters.height = 64;
    // Asks for 32 samples. The test accepts 0 or any power of two up to 32 in return.
    parameters.multisampleCount = 32;
    parameters.visible = false;
    WindowHandle second = PlatformWindowCreate(&parameters);
    ASSERT_NE(nullptr, second);
    // While it exists, the newest window is the main window.
    EXPECT_EQ(second, PlatformWindowMainGet());
    EXPECT_FALSE(PlatformWindowFocusCheck(second));  // never shown
    int samples = PlatformWindowSampleCountGet(second);
    EXPECT_TRUE(samples == 0 || samples == 2 || samples == 4 || samples == 8 || samples == 16 || samples == 32);
    PlatformWindowAttributes attributes;
    ASSERT_TRUE(PlatformWindowAttributesGet(second, &attributes));
    EXPECT_EQ(24, attributes.depthBits);
    EXPECT_EQ(8, attributes.stencilBits);
    // Sample buffers are reported only when multisampling was actually granted.
    if (samples > 0)
    {
        EXPECT_EQ(1, attributes.sampleBuffers);
        EXPECT_GE(attributes.samples, 2);
    }
    PlatformWindowShow(second, PLATFORM_WINDOW_SHOW_NORMAL);
    // Showing the window gives it focus.
    EXPECT_TRUE(PlatformWindowFocusCheck(second));
    PlatformWindowDestroy(second);
    // Destroying the second window returns the main window to the fixture's window.
    EXPECT_EQ(window, PlatformWindowMainGet());
    // Makes the fixture's window's context current again after the second window is gone.
    PlatformWindowContextMakeCurrent(window);
}

TEST(PlatformWindowParametersTest, BadParametersGiveNoWindow)
{
    OutputCapture capture;
    PlatformWindowParameters parameters;
    parameters.width = 0;
    // Both a zero width and a null parameter block give no window.
    EXPECT_EQ(nullptr, PlatformWindowCreate(&parameters));
    EXPECT_EQ(nullptr, PlatformWindowCreate(nullptr));
    // The failed creation is reported as a warning.
    EXPECT_TRUE(capture.WarningContains("Invalid window parameters"));
    // Calls on no window are harmless.
    PlatformWindowDestroy(nullptr);
    PlatformWindowSwap(nullptr);
    EXPECT_FALSE(PlatformWindowFocusCheck(nullptr));
    PlatformWindowAttributes attributes;
    // Queries on no window report false instead of filling the output.
    EXPECT_FALSE(PlatformWindowAttributesGet(nullptr, &attributes));
}
