/*
 * Tests that PlatformMessageBoxShow prints "MessageBox (title): text" and reports the box as
 * confirmed, both under AMBREL_AUTOMATION and when neither DISPLAY nor WAYLAND_DISPLAY is set.
 */
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformMessageBox.h"

#include "OutputCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Ambrel;

TEST(PlatformMessageBoxTest, AutomationPrintsAndConfirms)
{
    setenv("AMBREL_AUTOMATION", "1", 1);
    // Environment settings take effect only after PlatformEnvironmentReload.
    PlatformEnvironmentReload();
    OutputCapture capture;
    EXPECT_TRUE(PlatformMessageBoxShow("Quorl", "Notice text", PLATFORM_MESSAGE_BOX_ICON_INFORMATION));
    EXPECT_TRUE(PlatformMessageBoxShow("Error", "SetPixelFormat failed\n", PLATFORM_MESSAGE_BOX_ICON_ERROR));
    // A text that already ends in a newline gets no second one.
    EXPECT_EQ("MessageBox (Quorl): Notice text\nMessageBox (Error): SetPixelFormat failed\n", capture.OutputGet());
}

TEST(PlatformMessageBoxTest, WithoutDisplayFallsBackToPrinting)
{
    // The death-test child process keeps these unsets away from other tests. Exit code 0 means the
    // box reported confirmation, and the printed line is matched on stderr.
    EXPECT_EXIT(
        {
            unsetenv("AMBREL_AUTOMATION");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            PlatformEnvironmentReload();
            bool confirmed = PlatformMessageBoxShow("Quorl", "Notice text", PLATFORM_MESSAGE_BOX_ICON_INFORMATION);
            exit(confirmed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "MessageBox \\(Quorl\\): Notice text\n");
}
