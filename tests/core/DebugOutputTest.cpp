/*
 * Tests the debug output layer: plain printing, warnings and errors, the cutting of long messages,
 * nested capture listeners, the log file reached through open, write and close hooks, console
 * colours and assertion handling. Before each test the fixture sets AMBREL_AUTOMATION, reloads the
 * platform environment and resets the shown-warning flag, so the first warning of every test
 * counts as the first. OutputCapture objects collect output and warnings while they live, and the
 * tests read them back through their getters. Several tests also capture stderr, either to check
 * the console text or to keep it out of the test log.
 */
#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "platform/PlatformConsole.h"
#include "platform/PlatformEnvironment.h"

#include "OutputCapture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

using namespace Ambrel;

namespace
{
    class DebugOutputTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The last argument 1 replaces any value already set, and the reload comes after
            // setenv so the platform layer sees the new value.
            setenv("AMBREL_AUTOMATION", "1", 1);
            PlatformEnvironmentReload();
            // Each test then starts as if no warning had been shown, which
            // FirstWarningOnlyShowsMessageBox depends on.
            DebugOutputWarningShownReset();
        }

        void TearDown() override
        {
            // Resetting again here means a warning raised in this suite cannot suppress the first
            // message box of whatever test runs next.
            DebugOutputWarningShownReset();
        }
    };
}

// Both warnings are counted and kept in the warning text, but only the first adds a "MessageBox
// (Warning)" line to the output; the warning text itself does not appear in OutputGet.
TEST_F(DebugOutputTest, FirstWarningOnlyShowsMessageBox)
{
    OutputCapture capture;
    WarningPrintf("Test::First -- one %d\n", 1);
    WarningPrintf("Test::Second -- two\n");
    EXPECT_EQ(2, capture.WarningCountGet());
    EXPECT_EQ("Test::First -- one 1\nTest::Second -- two\n", capture.WarningsGet());
    EXPECT_EQ("MessageBox (Warning): Test::First -- one 1\n", capture.OutputGet());
}

TEST_F(DebugOutputTest, OutputLinesAndChars)
{
    OutputCapture capture;
    // DebugPrintf adds no newline, DebugPrintLine appends one and DebugPrintChar writes a single
    // character, giving "abc5\n!". Plain output raises no warning.
    DebugPrintf("a%sc", "b");
    DebugPrintLine("%d", 5);
    DebugPrintChar('!');
    EXPECT_EQ("abc5\n!", capture.OutputGet());
    EXPECT_EQ(0, capture.WarningCountGet());
}

TEST_F(DebugOutputTest, LongMessageIsCutAfterTruncationWarning)
{
    // 2046 bytes, then "é" straddling the last byte of the 2048-byte buffer.
    std::string text(2046, 'a');
    text += "\xC3\xA9tail";
    OutputCapture capture;
    ::testing::internal::CaptureStderr();
    DebugPrintf("%s", text.c_str());
    ::testing::internal::GetCapturedStderr();
    // The output is the message box of the first warning, then the cut text.
    std::string output = capture.OutputGet();
    // The expected tail is the newline that ends the message box line, followed by exactly 2046
    // 'a'. The split two-byte character and "tail" are dropped, so no partial UTF-8 sequence is
    // output.
    std::string cut = "\n" + std::string(2046, 'a');
    ASSERT_GE(output.size(), cut.size());
    EXPECT_EQ(cut, output.substr(output.size() - cut.size()));
    // Two separate warnings are expected, one from the formatter and one from the UTF-8 cut, and
    // both report the 2048-byte buffer.
    EXPECT_TRUE(capture.WarningContains("QuorlVsnprintf -- truncation or error occurred\n   bufferSize: 2048\n"));
    EXPECT_TRUE(capture.WarningContains("UTF8Truncate -- truncation occurred.  bufferSize: 2048\n"));
    std::string all = capture.AllGet();
    // The UTF-8 truncation warning is raised before the cut text is written, so it appears earlier
    // in the combined capture.
    EXPECT_LT(all.find("UTF8Truncate -- truncation occurred."), all.find(std::string(2046, 'a')));
}

TEST_F(DebugOutputTest, LongFormatDoesNotRecurse)
{
    // The truncation warning quotes the format, which is too long itself.
    std::string format(5000, 'f');
    OutputCapture capture;
    ::testing::internal::CaptureStderr();
    WarningPrintf(format.c_str(), 0);
    ::testing::internal::GetCapturedStderr();
    // The warning about the 5000-byte format quotes that same format, which could in turn overflow
    // again. A small warning count shows the chain stops.
    EXPECT_LT(capture.WarningCountGet(), 10);
    // The quoted format is cut to 2047 characters, which fills the 2048-byte buffer with room left
    // for the terminator.
    EXPECT_TRUE(capture.WarningContains(std::string(2047, 'f').c_str()));
}

TEST_F(DebugOutputTest, ListenersChain)
{
    OutputCapture outer;
    {
        OutputCapture inner;
        // While both captures are alive, each of them receives the warning.
        WarningPrintf("Test::Chain -- both\n");
        EXPECT_TRUE(inner.WarningContains("both"));
    }
    WarningPrintf("Test::Chain -- outer only\n");
    // After the inner capture is destroyed, the outer one still receives warnings, so removing a
    // listener does not break the chain.
    EXPECT_EQ("Test::Chain -- both\nTest::Chain -- outer only\n", outer.WarningsGet());
}

TEST_F(DebugOutputTest, LogFileThroughHooks)
{
    // The hook lambdas capture nothing, so the state they share lives in function statics. These
    // statics are cleared below because they persist if the test is repeated.
    static std::string log;
    static std::string opened;
    static int closed;
    log.clear();
    opened.clear();
    closed = 0;
    DebugOutputLogHooks hooks;
    hooks.open = [](const char* name) -> void* {
        opened = name;
        // The pointer returned by open is the handle that write and close later receive; here it
        // is the log string.
        return &log;
    };
    hooks.write = [](void* file, const char* data, int size) { static_cast<std::string*>(file)->append(data, (size_t)size); };
    hooks.close = [](void*) { closed++; };
    DebugOutputLogHooksSet(&hooks);
    // Init runs after the hooks are set, so opening the log goes through the hook, which is called
    // with "Log.txt".
    DebugOutputInit();
    OutputCapture capture;
    DebugPrintf("Test::Log -- to the log\n");
    WarningPrintf("Test::Log -- warned\n");
    DebugOutputDeinit();
    // Once Deinit has closed the log, this line must not reach it, and the expected log has no
    // "after" line.
    DebugPrintf("Test::Log -- after\n");
    DebugOutputLogHooksSet(nullptr);

    EXPECT_EQ("Log.txt", opened);
    EXPECT_EQ(1, closed);
    // The log receives plain output, warnings and the message box line, in the order they were
    // produced.
    EXPECT_EQ("Test::Log -- to the log\nTest::Log -- warned\nMessageBox (Warning): Test::Log -- warned\n", log);

    // Without a persistence folder there is no log, and output still flows.
    hooks.open = [](const char*) -> void* { return nullptr; };
    DebugOutputLogHooksSet(&hooks);
    DebugOutputInit();
    DebugPrintf("Test::Log -- no log\n");
    DebugOutputDeinit();
    DebugOutputLogHooksSet(nullptr);
    EXPECT_TRUE(capture.OutputContains("Test::Log -- no log\n"));
    EXPECT_EQ(1, closed);
}

TEST_F(DebugOutputTest, ConsoleColoursOnlyOnTerminal)
{
    // Forcing 1 treats the console as a terminal, so escape codes are expected. Forcing 0 below
    // expects none, and -1 is passed last so the forced state does not carry into later tests.
    PlatformConsoleTerminalForce(1);
    ::testing::internal::CaptureStderr();
    WarningPrintf("Test::Colour -- yellow\n");
    DebugPrintf("Test::Colour -- plain\n");
    PlatformConsoleWrite(PLATFORM_CONSOLE_COLOUR_ERROR, "Test::Colour -- red\n");
    std::string terminal = ::testing::internal::GetCapturedStderr();
    PlatformConsoleTerminalForce(0);
    ::testing::internal::CaptureStderr();
    WarningPrintf("Test::Colour -- yellow\n");
    std::string redirected = ::testing::internal::GetCapturedStderr();
    PlatformConsoleTerminalForce(-1);

    // Warnings are wrapped in code 33 and console errors in code 31, each reset with code 0. The
    // leading "\n" in the next two checks shows that each write starts on its own line.
    EXPECT_NE(std::string::npos, terminal.find("\x1b[33mTest::Colour -- yellow\x1b[0m\n"));
    EXPECT_NE(std::string::npos, terminal.find("\nTest::Colour -- plain\n"));
    EXPECT_NE(std::string::npos, terminal.find("\n\x1b[31mTest::Colour -- red\x1b[0m\n"));
    EXPECT_EQ("Test::Colour -- yellow\n", redirected);
}

TEST_F(DebugOutputTest, ErrorShowsBoxAndAborts)
{
    // EXPECT_EXIT runs the block in a child process. The child must die from SIGABRT, and its
    // stderr must end ($) with the error, the message box line and "LogClosed". This means the log
    // is closed before the abort, and the atexit text "ShutDownRan" never appears, because abort
    // skips atexit handlers.
    EXPECT_EXIT(
        {
            static bool closed;
            DebugOutputLogHooks hooks;
            hooks.open = [](const char*) -> void* { return &closed; };
            hooks.write = [](void*, const char*, int) {};
            hooks.close = [](void*) { fprintf(stderr, "LogClosed\n"); };
            DebugOutputLogHooksSet(&hooks);
            DebugOutputInit();
            atexit([] { fprintf(stderr, "ShutDownRan\n"); });
            ErrorPrintf("Test::Fatal -- cannot go on %d\n", 3);
        },
        ::testing::KilledBySignal(SIGABRT), "Test::Fatal -- cannot go on 3\nMessageBox \\(Error\\): Test::Fatal -- cannot go on 3\nLogClosed\n$");
}

TEST_F(DebugOutputTest, AssertionsCountAndReport)
{
    static std::string reported;
    reported.clear();
    int before = AssertionFailCountGet();
    // The handler receives the expression, the file and the line. Only whether the line is
    // positive is recorded, so the check does not depend on where this file's lines fall.
    AssertionHandler previous = AssertionHandlerSet([](const char* expression, const char*, int line) {
        reported = std::string(expression) + "@" + std::to_string(line > 0);
    });
    int value = 2;
    AMBREL_ASSERT(value == 1);
    // This assertion holds, so it neither calls the handler nor raises the count, which goes up by
    // exactly one.
    AMBREL_ASSERT(value == 2);
    EXPECT_EQ("value == 1@1", reported);
    EXPECT_EQ(before + 1, AssertionFailCountGet());
    // Passing nullptr brings back the default handler used by the block below. The handler
    // returned by the first set is restored at the end.
    AssertionHandlerSet(nullptr);

#ifndef AMBREL_DEBUG
    // The default handler reports on the console and returns.
    ::testing::internal::CaptureStderr();
    // Only in builds without AMBREL_DEBUG is the default handler expected to print "Assertion
    // failed" with the file and line and then return, while still counting the failure.
    AMBREL_ASSERT(value == 3);
    std::string text = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, text.find("Assertion failed: value == 3, file "));
    EXPECT_NE(std::string::npos, text.find("DebugOutputTest.cpp, line "));
    EXPECT_EQ(before + 2, AssertionFailCountGet());
#endif
    AssertionHandlerSet(previous);
}
