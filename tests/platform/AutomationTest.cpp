/*
 * Tests the automation layer: how script lines parse into commands or are rejected, key names,
 * ordering of whole scripts, loading from a file or the environment, and replay through the
 * platform message pump. Each pump pass is one script iteration. Draining it yields synthesized
 * key, character, mouse, touch, focus and close messages and updates the tracked keyboard state.
 * Other cases check the state, screenshot and widgets hooks, frame, seed and time-of-day control,
 * and recording queued input back into a script that parses again. The fixture resets the script
 * and pump around every test and clears the hooks in TearDown.
 */
#include "platform/Automation.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformMessagePump.h"
#include "platform/PlatformTime.h"
#include "platform/WindowMessages.h"

#include "OutputCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

using namespace Ambrel;

namespace
{
    // Every test starts and ends with no script, an empty queue and
    // iteration -1, so nothing leaks into the next test.
    class AutomationTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Clears any script and the pump state, including the iteration counter, so tests
            // start alike.
            AutomationReset();
            PlatformMessagePumpReset();
        }

        void TearDown() override
        {
            AutomationReset();
            // Handlers are global, so a test that installs one must not leave it for the next.
            AutomationStateHandlerSet(nullptr);
            AutomationScreenshotWriterSet(nullptr);
            PlatformMessagePumpReset();
        }

        // One pump pass, as the main loop does it.
        std::vector<WindowMessage> Pass()
        {
            // A pass ends when a peek returns nothing or after WM_QUIT. A later peek then starts
            // the next iteration. Each message is recorded before translation, and WM_CHAR
            // messages made by translation come back later in the same pass.
            std::vector<WindowMessage> messages;
            WindowMessage message;
            while (PlatformMessagePeek(&message, PM_REMOVE | PM_NOYIELD))
            {
                messages.push_back(message);
                if (message.message == WM_QUIT)
                {
                    break;
                }
                PlatformMessageTranslate(&message);
            }
            return messages;
        }
    };

    // One parse expectation. command is the expected return value and malformed the expected flag.
    // The remaining fields are checked only when the line is a command, and text only for the type
    // and screenshot kinds.
    struct LineCase
    {
        const char* line;
        bool command;
        bool malformed;
        AutomationCommandType type;
        int iteration;
        int value0;
        int value1;
        int value2;
        const char* text;
    };
}

TEST_F(AutomationTest, LinesParseToCommandsOrAreRejected)
{
    // A line is an unsigned iteration, a verb and its arguments. Separators may be spaces or tabs,
    // and trailing whitespace, a carriage return and a comment after whitespace are dropped. Keys
    // take names or codes 1..255. The seed, stored as a 32-bit value, reads back as -1 in the int
    // field. Seed and time lines are accepted only at iteration 0, frame times only up to 3600000,
    // and characters only as codes up to 1114111, excluding 0 and 55296.
    const LineCase cases[] = {
        // Good lines.
        {"0 key A down", true, false, AUTOMATION_COMMAND_KEY, 0, 65, 1, 0, ""},
        {"12 key LeftShift up", true, false, AUTOMATION_COMMAND_KEY, 12, 160, 0, 0, ""},
        {"3 key Plus down  # comment", true, false, AUTOMATION_COMMAND_KEY, 3, 187, 1, 0, ""},
        {"\t4\tkey 27 down\r", true, false, AUTOMATION_COMMAND_KEY, 4, 27, 1, 0, ""},
        {"5 type Hello, world  ", true, false, AUTOMATION_COMMAND_TYPE, 5, 0, 0, 0, "Hello, world"},
        {"5 type \xC3\xA9t\xC3\xA9", true, false, AUTOMATION_COMMAND_TYPE, 5, 0, 0, 0, "\xC3\xA9t\xC3\xA9"},
        {"6 move 100 -20", true, false, AUTOMATION_COMMAND_MOVE, 6, 100, -20, 0, ""},
        {"7 button middle up", true, false, AUTOMATION_COMMAND_BUTTON, 7, 2, 0, 0, ""},
        {"8 wheel -3", true, false, AUTOMATION_COMMAND_WHEEL, 8, -3, 0, 0, ""},
        {"9 touch move 10 20", true, false, AUTOMATION_COMMAND_TOUCH, 9, 1, 10, 20, ""},
        {"10 focus lose", true, false, AUTOMATION_COMMAND_FOCUS, 10, 0, 0, 0, ""},
        {"11 close", true, false, AUTOMATION_COMMAND_CLOSE, 11, 0, 0, 0, ""},
        {"12 screenshot out/shot one.png", true, false, AUTOMATION_COMMAND_SCREENSHOT, 12, 0, 0, 0, "out/shot one.png"},
        {"13 state", true, false, AUTOMATION_COMMAND_STATE, 13, 0, 0, 0, ""},
        {"14 quit", true, false, AUTOMATION_COMMAND_QUIT, 14, 0, 0, 0, ""},
        {"15 widgets  # the GUI tree", true, false, AUTOMATION_COMMAND_WIDGETS, 15, 0, 0, 0, ""},
        {"15 frame 16", true, false, AUTOMATION_COMMAND_FRAME, 15, 16, 0, 0, ""},
        {"15 frame 0", true, false, AUTOMATION_COMMAND_FRAME, 15, 0, 0, 0, ""},
        {"0 seed 4294967295", true, false, AUTOMATION_COMMAND_SEED, 0, -1, 0, 0, ""},
        {"0 time 7:05", true, false, AUTOMATION_COMMAND_TIME, 0, 7, 5, 0, ""},
        {"0 time 23:59", true, false, AUTOMATION_COMMAND_TIME, 0, 23, 59, 0, ""},
        {"16 char 32", true, false, AUTOMATION_COMMAND_CHAR, 16, 32, 0, 0, ""},
        {"16 char 1114111", true, false, AUTOMATION_COMMAND_CHAR, 16, 0x10FFFF, 0, 0, ""},
        // Nothing to do.
        {"", false, false, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"   \r", false, false, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"# 1 key A down", false, false, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        // Malformed.
        {"key A down", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"-1 key A down", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1x key A down", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"99999999999 close", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 jump", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 key a down", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 key A sideways", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 key A", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 key 256 down", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 key A down now", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 type", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 type \xFF\xFE", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 move 10", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 move 10 y", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 move 40000 0", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 button left", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 button back down", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 wheel", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 wheel 1.5", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 wheel 300", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 touch press 1 2", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 touch down 1", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 focus", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 focus keep", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 close now", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 screenshot", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 screenshot #comment.png", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 state now", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 quit 3", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 widgets all", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 frame", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 frame -1", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 frame 3600001", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 frame 16 ms", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"0 seed -1", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"0 seed 4294967296", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"0 seed 0x10", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 seed 5", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"0 time 24:00", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"0 time 12:60", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"0 time 12:5", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"0 time 123:00", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"0 time :30", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"3 time 12:00", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 char 0", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 char 55296", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 char 1114112", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
        {"1 char x", false, true, AUTOMATION_COMMAND_KEY, 0, 0, 0, 0, ""},
    };
    for (const LineCase& test : cases)
    {
        SCOPED_TRACE(test.line);
        AutomationCommand command;
        // Starts the flag at the opposite of the expected value, so a parser that never writes it
        // fails the check.
        bool malformed = !test.malformed;
        bool isCommand = AutomationLineParse(test.line, &command, &malformed);
        EXPECT_EQ(test.command, isCommand);
        EXPECT_EQ(test.malformed, malformed);
        // Fields are compared only when the parser and the table agree the line is a command.
        if (isCommand && test.command)
        {
            EXPECT_EQ(test.type, command.type);
            EXPECT_EQ(test.iteration, command.iteration);
            EXPECT_EQ(test.value0, command.value0);
            EXPECT_EQ(test.value1, command.value1);
            EXPECT_EQ(test.value2, command.value2);
            if (test.type == AUTOMATION_COMMAND_TYPE || test.type == AUTOMATION_COMMAND_SCREENSHOT)
            {
                EXPECT_STREQ(test.text, command.text);
            }
        }
    }
}

TEST_F(AutomationTest, OverLongLinesAndTextsAreMalformed)
{
    AutomationCommand command;
    bool malformed = false;
    // The text limit includes the terminator: AUTOMATION_TEXT_LENGTH_MAX characters fail, one
    // fewer pass.
    std::string line = "1 type " + std::string(AUTOMATION_TEXT_LENGTH_MAX, 'x');
    EXPECT_FALSE(AutomationLineParse(line.c_str(), &command, &malformed));
    EXPECT_TRUE(malformed);
    line = "1 type " + std::string(AUTOMATION_TEXT_LENGTH_MAX - 1, 'x');
    EXPECT_TRUE(AutomationLineParse(line.c_str(), &command, &malformed));
    // Line length is checked before comments are stripped, so an over-long comment still makes the
    // line malformed.
    line = "1 close #" + std::string(AUTOMATION_LINE_LENGTH_MAX, ' ');
    EXPECT_FALSE(AutomationLineParse(line.c_str(), &command, &malformed));
    EXPECT_TRUE(malformed);
    // A 40 digit iteration cannot fit and is malformed, not wrapped.
    line = std::string(40, '7') + " close";
    EXPECT_FALSE(AutomationLineParse(line.c_str(), &command, &malformed));
    EXPECT_TRUE(malformed);
    // A null line is reported as malformed, not merely as empty.
    EXPECT_FALSE(AutomationLineParse(nullptr, &command, &malformed));
    EXPECT_TRUE(malformed);
}

TEST_F(AutomationTest, KeyNamesAndCodes)
{
    const struct
    {
        const char* name;
        int code;
    } cases[] = {
        {"Backspace", 8}, {"Enter", 13}, {"Escape", 27}, {"Space", 32}, {"PrintScreen", 44}, {"0", 48}, {"9", 57},
        {"A", 65}, {"Z", 90}, {"LeftWin", 91}, {"Apps", 93}, {"Numpad0", 96}, {"NumpadSubtract", 109},
        {"NumpadDivide", 111}, {"F1", 112}, {"F24", 135}, {"NumLock", 144}, {"ScrollLock", 145}, {"LeftShift", 160},
        {"RightAlt", 165}, {"Semicolon", 186}, {"Plus", 187}, {"Slash", 191}, {"Grave", 192}, {"LeftBracket", 219},
        {"Quote", 222},
        // Codes: one to three digits, 1..255. "0".."9" are names first.
        {"16", 16}, {"255", 255}, {"065", 65},
        // Not keys.
        {"plus", -1}, {"space", -1}, {"F25", -1}, {"NumpadSeparator", -1}, {"256", -1}, {"0000", -1}, {"00", -1},
        {"-5", -1}, {"", -1},
    };
    // Names are case sensitive. "0".."9" resolve as names to 48..57, so numeric codes need more
    // digits, up to three with leading zeros allowed, as "065" → 65 shows. "00" is rejected
    // because 0 is outside 1..255, and "0000" has too many digits.
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.code, AutomationKeyCodeGet(test.name));
    }
    EXPECT_EQ(-1, AutomationKeyCodeGet(nullptr));
}

TEST_F(AutomationTest, ScriptKeepsIterationOrderAndWarnsPerBadLine)
{
    OutputCapture capture;
    const char* script =
        "# a comment line\n"
        "5 key B down\n"
        "2 key A down\r\n"
        "\n"
        "oops\n"
        "5 key B up\n"
        "2 bogus command\n"
        "0 state";
    // Returns the number of commands kept. Comment and blank lines count for nothing and raise no
    // warning, and a final line without a newline is still read.
    EXPECT_EQ(4, AutomationScriptParse(script, "test.txt"));
    EXPECT_TRUE(AutomationInputActiveCheck());
    ASSERT_EQ(4, AutomationCommandCountGet());
    // Commands are sorted by iteration. Within one iteration they keep file order, and each
    // records its 1-based position in the file.
    const int iterations[] = {0, 2, 5, 5};
    const int lines[] = {8, 3, 2, 6};
    for (int index = 0; index < 4; ++index)
    {
        EXPECT_EQ(iterations[index], AutomationCommandGet(index)->iteration);
        EXPECT_EQ(lines[index], AutomationCommandGet(index)->line);
    }
    EXPECT_EQ(1, AutomationCommandGet(2)->value1);  // B down before B up
    EXPECT_EQ(nullptr, AutomationCommandGet(4));
    // Each malformed line gives its own warning naming its position, the script name and the line
    // text.
    EXPECT_EQ(2, capture.WarningCountGet());
    EXPECT_TRUE(capture.WarningContains("Malformed line 5 of input script \"test.txt\""));
    EXPECT_TRUE(capture.WarningContains("Malformed line 7 of input script \"test.txt\""));
    EXPECT_TRUE(capture.WarningContains("2 bogus command"));
}

TEST_F(AutomationTest, MissingScriptWarnsAndStillReplacesRealInput)
{
    OutputCapture capture;
    // A missing file still switches automation on with no commands, so no real input gets through.
    EXPECT_FALSE(AutomationScriptLoad("/nonexistent/folder/input.txt"));
    EXPECT_TRUE(capture.WarningContains("Unable to read input script \"/nonexistent/folder/input.txt\""));
    EXPECT_TRUE(AutomationInputActiveCheck());
    EXPECT_EQ(0, AutomationCommandCountGet());
}

TEST_F(AutomationTest, ScriptFileIsReadAndReplayed)
{
    std::string path = ::testing::TempDir() + "AutomationTestScript.txt";
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    fputs("0 key Space down\n1 key Space up\n", file);
    fclose(file);
    EXPECT_TRUE(AutomationScriptLoad(path.c_str()));
    // Deleting the file right after the load shows its content was read at load time.
    remove(path.c_str());
    std::vector<WindowMessage> first = Pass();
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ(WM_KEYDOWN, first[0].message);
    EXPECT_EQ((uintptr_t)VK_SPACE, first[0].wParam);
    std::vector<WindowMessage> second = Pass();
    ASSERT_EQ(1u, second.size());
    EXPECT_EQ(WM_KEYUP, second[0].message);
}

TEST_F(AutomationTest, PumpDeliversEachIterationsMessagesInFileOrder)
{
    AutomationScriptParse(
        "0 key LeftShift down\n"
        "0 key A down\n"
        "0 key A down\n"
        "2 key A up\n"
        "2 key LeftShift up\n"
        "2 key Escape down\n"
        "2 key 16 down\n",
        "keys");

    // The first pass is iteration 0 and carries all three of its commands.
    std::vector<WindowMessage> pass = Pass();
    EXPECT_EQ(0, PlatformMessagePumpIterationGet());
    ASSERT_EQ(3u, pass.size());
    EXPECT_EQ(WM_KEYDOWN, pass[0].message);
    EXPECT_EQ(160u, pass[0].wParam);
    // Repeat count 1, scan code 0x2A, key was up.
    EXPECT_EQ((intptr_t)0x002A0001, pass[0].lParam);
    EXPECT_EQ(65u, pass[1].wParam);
    EXPECT_EQ((intptr_t)0x001E0001, pass[1].lParam);
    // Second down of a held key: previous-state bit.
    EXPECT_EQ((intptr_t)0x401E0001, pass[2].lParam);

    unsigned char state[256];
    PlatformKeyboardStateGet(state);
    // Pressing LeftShift (160) also marks the shared VK_SHIFT entry, and RightShift (161) stays
    // clear.
    EXPECT_EQ(0x80, state[160] & 0x80);
    EXPECT_EQ(0x80, state[VK_SHIFT] & 0x80);
    EXPECT_EQ(0x80, state['A'] & 0x80);
    EXPECT_EQ(0, state[161]);

    // Iteration 1 has no commands, so its pass is empty.
    EXPECT_TRUE(Pass().empty());
    EXPECT_EQ(1, PlatformMessagePumpIterationGet());

    pass = Pass();
    ASSERT_EQ(5u, pass.size());
    EXPECT_EQ(WM_KEYUP, pass[0].message);
    // Key-up: previous-state and transition bits; positive like a Win32 lParam.
    EXPECT_EQ((intptr_t)0xC01E0001u, pass[0].lParam);
    EXPECT_EQ(WM_KEYUP, pass[1].message);
    EXPECT_EQ(WM_KEYDOWN, pass[2].message);
    EXPECT_EQ((uintptr_t)VK_ESCAPE, pass[2].wParam);
    // Translation puts the Escape character right behind its key.
    EXPECT_EQ(WM_CHAR, pass[3].message);
    EXPECT_EQ(27u, pass[3].wParam);
    EXPECT_EQ(WM_KEYDOWN, pass[4].message);
    EXPECT_EQ(16u, pass[4].wParam);
    PlatformKeyboardStateGet(state);
    EXPECT_EQ(0, state['A']);
    EXPECT_EQ(0, state[160]);
    // VK_SHIFT stays down because "key 16 down" presses the shared code itself after LeftShift was
    // released.
    EXPECT_EQ(0x80, state[VK_SHIFT] & 0x80);  // the common code, pressed by itself
    // The async state reports a held key with the high bit, as a short.
    EXPECT_EQ((short)0x8000, PlatformAsyncKeyStateGet(VK_ESCAPE));
    EXPECT_EQ(0, PlatformAsyncKeyStateGet('A'));
}

TEST_F(AutomationTest, TypedTextBecomesUtf16Characters)
{
    // "a", e acute, the euro sign and a character beyond the 16-bit plane.
    AutomationScriptParse("0 type a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n", "text");
    std::vector<WindowMessage> pass = Pass();
    // Each UTF-8 character becomes one WM_CHAR per UTF-16 unit, so the last character arrives as
    // two messages, a surrogate pair.
    const uintptr_t expected[] = {0x61, 0xE9, 0x20AC, 0xD83D, 0xDE00};
    ASSERT_EQ(5u, pass.size());
    for (int index = 0; index < 5; ++index)
    {
        EXPECT_EQ(WM_CHAR, pass[index].message);
        EXPECT_EQ(expected[index], pass[index].wParam);
    }
}

TEST_F(AutomationTest, MouseTouchFocusAndCloseMessages)
{
    AutomationScriptParse(
        "0 move 100 -5\n"
        "0 button left down\n"
        "0 button right down\n"
        "0 wheel -2\n"
        "0 button left up\n"
        "0 touch down 30 40\n"
        "0 touch up 31 41\n"
        "0 focus lose\n"
        "0 focus gain\n"
        "0 close\n"
        "0 quit\n",
        "mouse");
    std::vector<WindowMessage> pass = Pass();
    ASSERT_EQ(11u, pass.size());
    EXPECT_EQ(WM_MOUSEMOVE, pass[0].message);
    EXPECT_EQ(0u, pass[0].wParam);
    EXPECT_EQ(100, GET_X_LPARAM(pass[0].lParam));
    EXPECT_EQ(-5, GET_Y_LPARAM(pass[0].lParam));
    EXPECT_EQ(WM_LBUTTONDOWN, pass[1].message);
    // Button messages carry the point of the last move and the MK flags of every button held
    // afterwards.
    EXPECT_EQ((uintptr_t)MK_LBUTTON, pass[1].wParam);
    EXPECT_EQ(100, GET_X_LPARAM(pass[1].lParam));
    EXPECT_EQ(WM_RBUTTONDOWN, pass[2].message);
    EXPECT_EQ((uintptr_t)(MK_LBUTTON | MK_RBUTTON), pass[2].wParam);
    EXPECT_EQ(WM_MOUSEWHEEL, pass[3].message);
    // Two wheel steps down are -2 × 120. The low word of wParam still carries the held buttons.
    EXPECT_EQ(-240, GET_WHEEL_DELTA_WPARAM(pass[3].wParam));
    EXPECT_EQ((unsigned)(MK_LBUTTON | MK_RBUTTON), GET_KEYSTATE_WPARAM(pass[3].wParam));
    EXPECT_EQ(WM_LBUTTONUP, pass[4].message);
    EXPECT_EQ((uintptr_t)MK_RBUTTON, pass[4].wParam);

    EXPECT_EQ(WM_TOUCH, pass[5].message);
    EXPECT_EQ(1, GET_TOUCHINPUT_COUNT_WPARAM(pass[5].wParam));
    PlatformTouchInput inputs[7];
    ASSERT_TRUE(PlatformTouchInputInfoGet(pass[5].lParam, 7, inputs));
    // Touch points come in hundredths of a pixel, so 30 → 3000.
    EXPECT_EQ(3000, inputs[0].x);  // no window: client and screen points agree
    EXPECT_EQ(4000, inputs[0].y);
    EXPECT_EQ((uint32_t)(TOUCHEVENTF_DOWN | TOUCHEVENTF_INRANGE | TOUCHEVENTF_PRIMARY), inputs[0].flags);
    // Only one contact is filled, and the unused entries read back with no flags.
    EXPECT_EQ(0u, inputs[1].flags);
    // Closing the handle invalidates it, so a second read or close fails.
    EXPECT_TRUE(PlatformTouchInputHandleClose(pass[5].lParam));
    EXPECT_FALSE(PlatformTouchInputInfoGet(pass[5].lParam, 1, inputs));
    EXPECT_FALSE(PlatformTouchInputHandleClose(pass[5].lParam));
    ASSERT_TRUE(PlatformTouchInputInfoGet(pass[6].lParam, 1, inputs));
    // The up contact no longer has the in-range flag.
    EXPECT_EQ((uint32_t)(TOUCHEVENTF_UP | TOUCHEVENTF_PRIMARY), inputs[0].flags);
    EXPECT_EQ(3100, inputs[0].x);

    EXPECT_EQ(WM_KILLFOCUS, pass[7].message);
    EXPECT_EQ(WM_SETFOCUS, pass[8].message);
    EXPECT_EQ(WM_CLOSE, pass[9].message);
    // A quit command is delivered as WM_CLOSE, the same as close.
    EXPECT_EQ(WM_CLOSE, pass[10].message);

    unsigned char state[256];
    PlatformKeyboardStateGet(state);
    // After the pass only the right button is still down, and the input point is the last moved
    // position.
    EXPECT_EQ(0, state[VK_LBUTTON]);
    EXPECT_EQ(0x80, state[VK_RBUTTON]);
    int x = 0;
    int y = 0;
    PlatformInputPointGet(&x, &y);
    EXPECT_EQ(100, x);
    EXPECT_EQ(-5, y);
}

TEST_F(AutomationTest, RawMouseFollowsScriptedMotion)
{
    // Returns the number of raw devices, here the single scripted one.
    EXPECT_EQ(1, PlatformRawMouseInit());
    AutomationScriptParse("0 move 10 5\n0 move 4 5\n0 button middle down\n0 wheel 2\n", "raw");
    Pass();
    // Absolute script moves become deltas against the last point: (0,0) → (10,5) gives +10 and +5,
    // then (4,5) gives -6 and no y event. Motion item 0 is x and item 1 is y. Button item 2 is
    // middle with value 1 for down, and scroll counts steps.
    const PlatformRawMouseEvent expected[] = {
        {PLATFORM_RAW_MOUSE_RELATIVE_MOTION, 0, 0, 10}, {PLATFORM_RAW_MOUSE_RELATIVE_MOTION, 0, 1, 5},
        {PLATFORM_RAW_MOUSE_RELATIVE_MOTION, 0, 0, -6}, {PLATFORM_RAW_MOUSE_BUTTON, 0, 2, 1},
        {PLATFORM_RAW_MOUSE_SCROLL, 0, 0, 2},
    };
    PlatformRawMouseEvent event;
    for (const PlatformRawMouseEvent& want : expected)
    {
        ASSERT_TRUE(PlatformRawMouseEventPoll(&event));
        EXPECT_EQ(want.type, event.type);
        EXPECT_EQ(want.item, event.item);
        EXPECT_EQ(want.value, event.value);
        EXPECT_EQ(0, event.device);
    }
    EXPECT_FALSE(PlatformRawMouseEventPoll(&event));
    PlatformRawMouseDeinit();
}

namespace
{
    // Starts at -2 so a handler that never runs cannot be mistaken for one run at iteration -1 or
    // later.
    int stateCalls = 0;
    int stateCallIteration = -2;
    void StateCount()
    {
        ++stateCalls;
        stateCallIteration = PlatformMessagePumpIterationGet();
    }

    int widgetsCalls = 0;
    void WidgetsCount()
    {
        ++widgetsCalls;
    }
}

TEST_F(AutomationTest, StateAndScreenshotCommandsRunThroughTheirHooks)
{
    OutputCapture capture;
    stateCalls = 0;
    AutomationScriptParse("1 state\n1 screenshot shot.png\n", "hooks");
    // Pass 0 is iteration 0, and both commands belong to iteration 1, so nothing runs and nothing
    // warns yet.
    Pass();
    EXPECT_EQ(0, capture.WarningCountGet());
    // No handler yet: a Warning, no crash.
    EXPECT_TRUE(Pass().empty());
    EXPECT_TRUE(capture.WarningContains("No state handler installed"));
    // No window to read: the screenshot is reported, not written.
    AutomationFrameEnd();
    EXPECT_TRUE(capture.WarningContains("screenshot \"shot.png\" not written"));
    // Nothing pending any more.
    int warnings = capture.WarningCountGet();
    AutomationFrameEnd();
    EXPECT_EQ(warnings, capture.WarningCountGet());

    AutomationStateHandlerSet(StateCount);
    AutomationScriptParse("0 state\n", "hooks");
    // The pump is reset so the new iteration 0 script runs from the first pass. The handler sees
    // iteration 0, so it runs during that pass.
    PlatformMessagePumpReset();
    Pass();
    EXPECT_EQ(1, stateCalls);
    EXPECT_EQ(0, stateCallIteration);
    AutomationStateHandlerSet(nullptr);

    // The widgets listing goes through its own hook, in file order with the rest.
    widgetsCalls = 0;
    AutomationScriptParse("0 widgets\n0 widgets\n", "hooks");
    PlatformMessagePumpReset();
    Pass();
    EXPECT_TRUE(capture.WarningContains("Automation::WidgetsRun -- No widgets handler installed\n"));
    AutomationWidgetsHandlerSet(WidgetsCount);
    AutomationScriptParse("0 widgets\n", "hooks");
    PlatformMessagePumpReset();
    Pass();
    EXPECT_EQ(1, widgetsCalls);
    AutomationWidgetsHandlerSet(nullptr);
}

TEST_F(AutomationTest, QuitComesLastAndEndsThePass)
{
    AutomationScriptParse("0 key A down\n0 key B down\n", "quit");
    // The posted quit is delivered after the script messages of the current iteration, carrying
    // the exit code 7 in wParam.
    PlatformQuitMessagePost(7);
    WindowMessage message;
    ASSERT_TRUE(PlatformMessagePeek(&message, PM_REMOVE));
    EXPECT_EQ(WM_KEYDOWN, message.message);
    ASSERT_TRUE(PlatformMessagePeek(&message, PM_REMOVE));
    EXPECT_EQ((uintptr_t)'B', message.wParam);
    ASSERT_TRUE(PlatformMessagePeek(&message, PM_REMOVE));
    EXPECT_EQ(WM_QUIT, message.message);
    EXPECT_EQ(7u, message.wParam);
    // The next peek starts the next iteration.
    EXPECT_FALSE(PlatformMessagePeek(&message, PM_REMOVE));
    EXPECT_EQ(1, PlatformMessagePumpIterationGet());
}

TEST_F(AutomationTest, PeekWithoutRemoveLeavesTheMessage)
{
    AutomationScriptParse("0 key A down\n", "peek");
    WindowMessage message;
    ASSERT_TRUE(PlatformMessagePeek(&message, PM_NOREMOVE));
    unsigned char state[256];
    PlatformKeyboardStateGet(state);
    // A non-removing peek returns the message without applying it to the keyboard state.
    EXPECT_EQ(0, state['A']);  // not taken out yet
    ASSERT_TRUE(PlatformMessagePeek(&message, PM_REMOVE));
    EXPECT_EQ(WM_KEYDOWN, message.message);
    EXPECT_FALSE(PlatformMessagePeek(&message, PM_REMOVE));
    // The pass ended with an empty peek, and no later peek has started iteration 1 yet.
    EXPECT_EQ(0, PlatformMessagePumpIterationGet());
}

TEST_F(AutomationTest, EnvironmentDrivesTheClockAndTheScript)
{
    std::string path = ::testing::TempDir() + "AutomationEnvironmentScript.txt";
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    fputs("1 key F9 down\n", file);
    fclose(file);
    setenv("AMBREL_FRAME_MS", "16", 1);
    setenv("AMBREL_INPUT", path.c_str(), 1);
    PlatformEnvironmentReload();
    // The reset makes the next pass read AMBREL_INPUT again. Automation already counts as active
    // before the file is read.
    AutomationReset();  // read AMBREL_INPUT again at the next pass
    PlatformMessagePumpReset();
    EXPECT_TRUE(AutomationInputActiveCheck());

    uint32_t start = PlatformTimeGet();
    EXPECT_TRUE(Pass().empty());
    // AMBREL_FRAME_MS advances the clock 16 per pass. The message of iteration 1 is stamped with
    // that pass's time.
    EXPECT_EQ(start + 16, PlatformTimeGet());
    std::vector<WindowMessage> pass = Pass();
    EXPECT_EQ(start + 32, PlatformTimeGet());
    ASSERT_EQ(1u, pass.size());
    EXPECT_EQ((uintptr_t)VK_F9, pass[0].wParam);
    EXPECT_EQ(start + 32, pass[0].time);
    // Peeks within one pass do not move the clock.
    EXPECT_EQ(start + 32, PlatformTimeGet());

    unsetenv("AMBREL_FRAME_MS");
    unsetenv("AMBREL_INPUT");
    PlatformEnvironmentReload();
    remove(path.c_str());
    AutomationReset();
    EXPECT_FALSE(AutomationInputActiveCheck());
}

TEST_F(AutomationTest, ScriptWrittenDownwardsIsOrderedWithFileOrderKept)
{
    // 100,000 lines from the last iteration down, two per iteration: reading
    // takes one ordering pass (moving every command up for each line took
    // minutes at this size).
    const int iterations = 50000;
    std::string script;
    script.reserve((size_t)iterations * 40);
    // Built from the highest iteration down, with a key line then a move line per iteration, so
    // sorting must reverse whole iterations but keep each pair's order. x is kept under 1000 to
    // stay within the accepted move range.
    for (int iteration = iterations - 1; iteration >= 0; --iteration)
    {
        std::string number = std::to_string(iteration);
        script += number + " key A down\n" + number + " move " + std::to_string(iteration % 1000) + " 7\n";
    }
    ASSERT_EQ(2 * iterations, AutomationScriptParse(script.c_str(), "downwards"));
    for (int index = 0; index < 2 * iterations; ++index)
    {
        const AutomationCommand* command = AutomationCommandGet(index);
        // ASSERT stops at the first wrong command instead of reporting thousands of failures.
        ASSERT_EQ(index / 2, command->iteration);
        ASSERT_EQ(index % 2 == 0 ? AUTOMATION_COMMAND_KEY : AUTOMATION_COMMAND_MOVE, command->type);
    }
}

TEST_F(AutomationTest, EveryCommandFormatsToALineThatReadsBack)
{
    const char* lines[] = {
        "key A down", "key LeftShift up", "key 7 down", "key 255 up", "type Hello, world", "type \xC3\xA9t\xC3\xA9",
        "move -5 300", "button right down", "button middle up", "wheel -3", "touch up 10 20", "focus gain", "focus lose",
        "close", "screenshot out/shot one.png", "state", "quit", "frame 0", "frame 17", "seed 4294967295", "time 07:05",
        "char 35", "char 128512", "widgets",
    };
    for (const char* text : lines)
    {
        SCOPED_TRACE(text);
        AutomationCommand command;
        bool malformed = false;
        ASSERT_TRUE(AutomationLineParse((std::string("0 ") + text).c_str(), &command, &malformed));
        char line[AUTOMATION_LINE_LENGTH_MAX];
        // Formatting leaves out the iteration and writes the canonical form that the parser
        // accepts, such as a two-digit hour. A positive return means success.
        ASSERT_GT(AutomationLineFormat(&command, line, (int)sizeof(line)), 0);
        EXPECT_STREQ(text, line);
    }

    // Texts a type line cannot hold have no line (the recording writes them
    // as char lines); nor has a code no key has, or a too small buffer.
    AutomationCommand command = {};
    command.type = AUTOMATION_COMMAND_TYPE;
    char line[AUTOMATION_LINE_LENGTH_MAX];
    // A type line cannot carry leading or trailing spaces, '#', tabs or empty text, because
    // parsing would strip or reject them.
    for (const char* text : {" a", "a ", "#", "a\tb", ""})
    {
        snprintf(command.text, sizeof(command.text), "%s", text);
        EXPECT_EQ(-1, AutomationLineFormat(&command, line, (int)sizeof(line))) << text;
    }
    command.type = AUTOMATION_COMMAND_KEY;
    command.value0 = 0;
    EXPECT_EQ(-1, AutomationLineFormat(&command, line, (int)sizeof(line)));
    command.value0 = 'A';
    // "key A down" needs 11 bytes with its terminator, so a 5 byte buffer fails and is left
    // holding an empty string.
    EXPECT_EQ(-1, AutomationLineFormat(&command, line, 5));
    EXPECT_STREQ("", line);
}

TEST_F(AutomationTest, FrameSeedAndTimeLinesDriveClockRandomSeedAndTimeOfDay)
{
    // The environment says otherwise; the script's lines win. Frame lines
    // take effect at the start of their pass.
    setenv("AMBREL_FRAME_MS", "16", 1);
    setenv("AMBREL_SEED", "99", 1);
    setenv("AMBREL_LOCAL_TIME", "12:00", 1);
    PlatformEnvironmentReload();
    // Seed and time apply as soon as the script is parsed, before any pass.
    AutomationScriptParse("0 seed 1234\n0 time 06:45\n0 frame 5\n2 frame 0\n3 frame 40\n", "start");
    EXPECT_EQ(1234u, PlatformSystemTimeLow32Get());
    int hour = 0;
    int minute = 0;
    int second = -1;
    PlatformLocalTimeGet(&hour, &minute, &second);
    EXPECT_EQ(6, hour);
    EXPECT_EQ(45, minute);
    EXPECT_EQ(0, second);
    uint32_t start = PlatformTimeGet();
    // Per pass: frame 5 gives +5 and +5, frame 0 gives +0, then frame 40 gives +40 and +40, so the
    // clock reads 5, 10, 10, 50 and 90. A frame length holds until the next frame line.
    const uint32_t expected[] = {5, 10, 10, 50, 90};
    for (uint32_t after : expected)
    {
        Pass();
        EXPECT_EQ(start + after, PlatformTimeGet());
    }
    AutomationReset();
    // Once the script is gone, the environment seed applies again.
    EXPECT_EQ(99u, PlatformSystemTimeLow32Get());

    // A script without frame lines leaves the clock to the environment.
    AutomationScriptParse("1 key A down\n", "no frames");
    start = PlatformTimeGet();
    Pass();
    EXPECT_EQ(start + 16, PlatformTimeGet());

    unsetenv("AMBREL_FRAME_MS");
    unsetenv("AMBREL_SEED");
    unsetenv("AMBREL_LOCAL_TIME");
    PlatformEnvironmentReload();
}

TEST_F(AutomationTest, RecordingWritesTheQueuedInputAsAScript)
{
    std::string path = ::testing::TempDir() + "AutomationRecording.txt";
    setenv("AMBREL_SEED", "77", 1);
    setenv("AMBREL_LOCAL_TIME", "9:30", 1);
    PlatformEnvironmentReload();
    ASSERT_TRUE(AutomationRecordStart(path.c_str()));
    EXPECT_TRUE(AutomationRecordActiveCheck());
    // Input as the devices queue it, in two pump passes (the real clock
    // measured per frame while recording, so no frame time is known ahead).
    Pass();
    PlatformInputKeyQueue(nullptr, 'A', true, false, true, -1, false);
    PlatformInputKeyQueue(nullptr, 'A', true, true, true, -1, false);  // auto-repeat
    PlatformInputTextQueue(nullptr, "a b");
    PlatformInputTextQueue(nullptr, " #");
    PlatformInputMouseMoveQueue(nullptr, 10, 20, 10, 20, false);
    PlatformInputMouseButtonQueue(nullptr, 0, true, 10, 20, false);
    // Every move line is followed by its button line at the same point. The down at (10, 20) needs
    // no new move, but the up at (15, 25) does.
    PlatformInputMouseButtonQueue(nullptr, 0, false, 15, 25, false);  // away from the point: a move first
    PlatformInputMouseButtonQueue(nullptr, 3, true, 15, 25, false);   // no line for side buttons
    PlatformInputMouseMoveQueue(nullptr, 50, 50, 0, 0, true);         // made from touch: the touch line has it
    PlatformInputMouseWheelQueue(nullptr, -240, false);
    // Quarter steps, side buttons, moves made from touch and touches other than the primary one
    // produce no lines, so only one touch line appears.
    PlatformInputMouseWheelQueue(nullptr, 60, false);                 // part of a step: no line
    PlatformInputTouchQueue(nullptr, 0, 50, 50, 9, true);
    PlatformInputTouchQueue(nullptr, 0, 60, 60, 10, false);           // a second finger: no line
    Pass();
    PlatformInputFocusQueue(nullptr, false);
    // WM_CLOSE posted by the program is not device input and is not recorded.
    PlatformMessagePost(nullptr, WM_CLOSE, 0, 0);                     // posted by the program: not input
    Pass();
    AutomationRecordStop();
    EXPECT_FALSE(AutomationRecordActiveCheck());
    unsetenv("AMBREL_SEED");
    unsetenv("AMBREL_LOCAL_TIME");
    PlatformEnvironmentReload();

    FILE* file = fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof(buffer), file))
    {
        // Header comments and frame lines are skipped, because frame times depend on the real
        // clock.
        if (buffer[0] != '#' && !strstr(buffer, " frame "))
            text += buffer;
    }
    fclose(file);
    remove(path.c_str());
    // Seed 77 and time 9:30 come from the environment and open the recording as iteration 0 lines,
    // with the hour written as two digits.
    EXPECT_EQ("0 seed 77\n"
              "0 time 09:30\n"
              "0 key A down\n"
              "0 key A down\n"
              "0 type a b\n"
              "0 char 32\n"
              "0 char 35\n"
              "0 move 10 20\n"
              "0 button left down\n"
              "0 move 15 25\n"
              "0 button left up\n"
              "0 wheel -2\n"
              "0 touch down 50 50\n"
              "1 focus lose\n",
              text);

    // Reading it back gives commands again; the recording's seed and time held while it ran.
    OutputCapture capture;
    // All 14 recorded lines parse back with no warnings, so everything the recorder writes is
    // valid script.
    EXPECT_EQ(14, AutomationScriptParse(text.c_str(), "recording"));
    EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
}

TEST_F(AutomationTest, RecordingMeasuresTheFramesOnTheRealClock)
{
    std::string path = ::testing::TempDir() + "AutomationFrames.txt";
    // Resets the clock so the recording starts from a known frame.
    PlatformTimeReset();
    ASSERT_TRUE(AutomationRecordStart(path.c_str()));
    // While recording, the clock stands still within a pass and moves by the
    // measured time at the start of the next.
    Pass();
    uint32_t first = PlatformTimeGet();
    timespec pause = {0, 30 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    EXPECT_EQ(first, PlatformTimeGet());
    Pass();
    // The 30 ms sleep between passes must appear as at least 30 in the next pass's step. The upper
    // bound only guards against a runaway clock.
    uint32_t step = PlatformTimeGet() - first;
    EXPECT_GE(step, 30u);
    EXPECT_LT(step, 5000u);
    Pass();  // at once: most likely another frame time
    AutomationRecordStop();

    FILE* file = fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    std::vector<std::string> frames;
    char buffer[256];
    while (fgets(buffer, sizeof(buffer), file))
    {
        if (strstr(buffer, " frame "))
            frames.push_back(buffer);
    }
    fclose(file);
    remove(path.c_str());
    ASSERT_GE(frames.size(), 2u);
    // The first frame has no earlier pass to measure, so it is 0. The next line holds exactly the
    // step the clock moved.
    EXPECT_EQ("0 frame 0\n", frames[0]);
    EXPECT_EQ("1 frame " + std::to_string(step) + "\n", frames[1]);

    OutputCapture capture;
    // A path that cannot be written makes RecordStart fail with a warning naming the path.
    EXPECT_FALSE(AutomationRecordStart("/nonexistent/folder/recording.txt"));
    EXPECT_TRUE(capture.WarningContains("Automation::RecordStart -- Unable to write input recording \"/nonexistent/folder/recording.txt\""));
}
