#include "input/KeyboardManager.h"
#include "platform/Automation.h"
#include "platform/PlatformMessagePump.h"
#include "platform/WindowMessages.h"
#include "support/OutputCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace Ambrel;

namespace
{
    // Keys reach the snapshot through the message pump, as in the program:
    // queued key messages update the keyboard state when they are taken out.
    class KeyboardManagerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            AutomationReset();
            PlatformMessagePumpReset();
            keyboard.Init();
        }

        void TearDown() override
        {
            keyboard.Deinit();
            AutomationReset();
            PlatformMessagePumpReset();
        }

        // One main-loop iteration: pump (offering every message to the
        // keyboard), then the frame's update.
        void Frame(bool active = true)
        {
            WindowMessage message;
            while (PlatformMessagePeek(&message, PM_REMOVE | PM_NOYIELD))
            {
                if (message.message == WM_QUIT)
                {
                    break;
                }
                PlatformMessageTranslate(&message);
                keyboard.WindowMessageHandle(message.window, message.message, message.wParam, message.lParam);
            }
            keyboard.Update(active);
        }

        void Key(int code, bool down)
        {
            PlatformInputKeyQueue(nullptr, code, down, false, false, -1, false);
        }

        void Char(unsigned int unit)
        {
            keyboard.WindowMessageHandle(nullptr, WM_CHAR, unit, 1);
        }

        std::string Characters()
        {
            std::string all;
            for (int index = 0; index < keyboard.CharacterCountGet(); ++index)
            {
                all += keyboard.CharacterGet(index);
                all += '|';
            }
            return all;
        }

        KeyboardManager keyboard;
    };
}

TEST_F(KeyboardManagerTest, EdgesFollowFrameSnapshots)
{
    struct Step
    {
        int keyDown;  // 1 queue down, 0 queue up, -1 nothing
        bool active;
        bool down;
        bool pressed;
        bool released;
    };
    const Step steps[] = {
        {1, true, true, true, false},     // pressed this frame
        {-1, true, true, false, false},   // held: exactly one press
        {-1, true, true, false, false},
        {0, true, false, false, true},    // released this frame
        {-1, true, false, false, false},
        {1, false, false, false, false},  // background: no edge ...
        {-1, false, false, false, false},
        {-1, true, true, true, false},    // ... the press shows once active again
        {0, false, true, true, false},    // released in the background: the snapshot stays
        {-1, true, false, false, true},
    };
    int index = 0;
    for (const Step& step : steps)
    {
        if (step.keyDown >= 0)
        {
            Key(VK_SPACE, step.keyDown == 1);
        }
        Frame(step.active);
        EXPECT_EQ(step.down, keyboard.KeyDownCheck(VK_SPACE)) << "step " << index;
        EXPECT_EQ(step.pressed, keyboard.KeyPressedCheck(VK_SPACE)) << "step " << index;
        EXPECT_EQ(step.released, keyboard.KeyReleasedCheck(VK_SPACE)) << "step " << index;
        EXPECT_EQ(step.down, keyboard.AnyKeyDownCheck()) << "step " << index;
        EXPECT_EQ(step.pressed, keyboard.AnyKeyPressedCheck()) << "step " << index;
        EXPECT_EQ(step.released, keyboard.AnyKeyReleasedCheck()) << "step " << index;
        ++index;
    }
    // Codes outside the table of 256 are never down.
    EXPECT_FALSE(keyboard.KeyDownCheck(-1));
    EXPECT_FALSE(keyboard.KeyPressedCheck(256));
    EXPECT_FALSE(keyboard.KeyReleasedCheck(1000));
}

TEST_F(KeyboardManagerTest, TapBetweenFramesIsUnseenButItsCharacterArrives)
{
    Key('A', true);
    PlatformInputTextQueue(nullptr, "a");
    Key('A', false);
    Frame();
    EXPECT_FALSE(keyboard.KeyDownCheck('A'));
    EXPECT_FALSE(keyboard.KeyPressedCheck('A'));
    EXPECT_EQ("a|", Characters());
    Frame();
    EXPECT_EQ("", Characters());  // only the previous frame's characters
}

TEST_F(KeyboardManagerTest, ScriptedKeysAndTextReachTheManager)
{
    AutomationScriptParse("0 key LeftShift down\n"
                          "0 type H\xC3\xA9\n"
                          "1 key Enter down\n"
                          "2 key Enter up\n"
                          "2 key LeftShift up\n",
                          "script");
    Frame();
    EXPECT_TRUE(keyboard.KeyPressedCheck(VK_LSHIFT));
    EXPECT_TRUE(keyboard.KeyDownCheck(VK_SHIFT));  // the common Shift code follows
    EXPECT_EQ("H|\xC3\xA9|", Characters());
    Frame();
    EXPECT_TRUE(keyboard.KeyPressedCheck(VK_RETURN));
    EXPECT_FALSE(keyboard.KeyPressedCheck(VK_LSHIFT));
    EXPECT_EQ("\r|", Characters());  // Enter translates to its character
    Frame();
    EXPECT_TRUE(keyboard.KeyReleasedCheck(VK_RETURN));
    EXPECT_TRUE(keyboard.KeyReleasedCheck(VK_LSHIFT));
    EXPECT_FALSE(keyboard.AnyKeyDownCheck());
}

TEST_F(KeyboardManagerTest, CharactersConvertToUtf8AndOverflowIsDropped)
{
    Char('x');
    Char(0xE9);    // e acute
    Char(0x20AC);  // euro sign
    keyboard.WindowMessageHandle(nullptr, WM_KEYDOWN, 'Q', 1);  // not a character
    keyboard.WindowMessageHandle(nullptr, WM_CHAR, 0xFFFF0041, 1);  // only the low 16 bits count
    keyboard.Update(true);
    EXPECT_EQ("x|\xC3\xA9|\xE2\x82\xAC|A|", Characters());
    EXPECT_EQ(nullptr, keyboard.CharacterGet(4));
    EXPECT_EQ(nullptr, keyboard.CharacterGet(-1));

    for (int index = 0; index < 300; ++index)
    {
        Char('0' + index % 10);
    }
    keyboard.Update(false);  // characters arrive even in inactive frames
    ASSERT_EQ(256, keyboard.CharacterCountGet());
    EXPECT_STREQ("5", keyboard.CharacterGet(255));
    keyboard.Update(true);
    EXPECT_EQ(0, keyboard.CharacterCountGet());
}

// Characters outside the BMP come as two WM_CHAR units and are typed once;
// a half without its partner types nothing and is reported.
TEST_F(KeyboardManagerTest, SurrogatePairsJoinAndLoneHalvesAreDropped)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned int> units;
        const char* typed;
        bool warned;
    };
    const Case cases[] = {
        {"pair", {0xD83D, 0xDE00}, "\xF0\x9F\x98\x80|", false},
        {"pair between letters", {'a', 0xD800, 0xDC00, 'b'}, "a|\xF0\x90\x80\x80|b|", false},
        {"high then letter", {0xD83D, 'x'}, "x|", true},
        {"low alone", {0xDE00, 'y'}, "y|", true},
        {"two highs then low", {0xD83D, 0xD83D, 0xDE00}, "\xF0\x9F\x98\x80|", true},
        {"low then high then low", {0xDE00, 0xD83D, 0xDE00}, "\xF0\x9F\x98\x80|", true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        keyboard.Init();
        OutputCapture capture;
        for (unsigned int unit : test.units)
        {
            Char(unit);
        }
        keyboard.Update(true);
        EXPECT_EQ(test.typed, Characters());
        EXPECT_EQ(test.warned, capture.WarningContains("UTF16CharacterToUnicode -- invalid low surrogate.\n"));
    }

    // A pair split across two pump passes still joins; the pending half is
    // not a character of the first frame.
    keyboard.Init();
    Char(0xD83D);
    keyboard.Update(true);
    EXPECT_EQ("", Characters());
    Char(0xDE00);
    keyboard.Update(true);
    EXPECT_EQ("\xF0\x9F\x98\x80|", Characters());

    // Through the automation char command and the pump, as in the program.
    keyboard.Init();
    AutomationScriptParse("0 char 128512\n0 type \xF0\x9F\x98\x80!\n", "script");
    Frame();
    EXPECT_EQ("\xF0\x9F\x98\x80|\xF0\x9F\x98\x80|!|", Characters());
}

TEST_F(KeyboardManagerTest, KeyNamesBothWays)
{
    const struct
    {
        const char* name;
        int code;
    } cases[] = {
        {"Backspace", 8}, {"Enter", 13}, {"Escape", 27}, {"Space", 32}, {"Delete", 46}, {"0", 48}, {"9", 57},
        {"A", 65}, {"Z", 90}, {"Numpad0", 96}, {"NumpadSubtract", 109}, {"NumpadDivide", 111}, {"F1", 112},
        {"F24", 135}, {"ScrollLock", 145}, {"LeftShift", 160}, {"RightAlt", 165}, {"Semicolon", 186},
        {"Plus", 187}, {"Grave", 192}, {"LeftBracket", 219}, {"Quote", 222}, {"LeftWin", 91}, {"Apps", 93},
    };
    for (const auto& entry : cases)
    {
        EXPECT_EQ(entry.code, KeyboardManager::KeyCodeGet(entry.name)) << entry.name;
        EXPECT_STREQ(entry.name, KeyboardManager::KeyNameGet(entry.code)) << entry.code;
    }
    const char* unknownNames[] = {"plus", "space", "", "F25", " A", nullptr};
    for (const char* name : unknownNames)
    {
        EXPECT_EQ(-1, KeyboardManager::KeyCodeGet(name)) << (name ? name : "(null)");
    }
    const int unknownCodes[] = {0, 1, 16, 108, 136, 255, 256, -1};
    for (int code : unknownCodes)
    {
        EXPECT_EQ(nullptr, KeyboardManager::KeyNameGet(code)) << code;
    }

    // The whole table: 115 distinct names and codes, each found both ways,
    // the Windows and menu keys last, and the same names that input scripts
    // accept.
    std::set<std::string> names;
    std::set<int> codes;
    for (int index = 0; index < KeyboardManager::KEY_NAME_COUNT; ++index)
    {
        const char* name = KeyboardManager::KeyNameTableNameGet(index);
        int code = KeyboardManager::KeyNameTableCodeGet(index);
        ASSERT_NE(nullptr, name) << index;
        names.insert(name);
        codes.insert(code);
        EXPECT_EQ(code, KeyboardManager::KeyCodeGet(name));
        EXPECT_STREQ(name, KeyboardManager::KeyNameGet(code));
        EXPECT_EQ(code, AutomationKeyCodeGet(name)) << name;
    }
    EXPECT_EQ(115u, names.size());
    EXPECT_EQ(115u, codes.size());
    EXPECT_STREQ("Quote", KeyboardManager::KeyNameTableNameGet(111));
    EXPECT_STREQ("Apps", KeyboardManager::KeyNameTableNameGet(114));
    EXPECT_EQ(nullptr, KeyboardManager::KeyNameTableNameGet(115));
}
