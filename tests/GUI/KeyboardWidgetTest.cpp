// The on-screen keyboard without a window: letter, space, backspace, clear
// and caps-lock keys typing into the display by mouse and by touch, the
// length limit in characters, and keyboards built without their parts.

#include "GUITestSupport.h"
#include "GUI/KeyboardWidget.h"
#include "GUI/StateContainerWidget.h"
#include "GUI/TextEntryWidget.h"
#include "input/KeyboardManager.h"
#include "platform/WindowMessages.h"
#include "support/OutputCapture.h"

using namespace Ambrel;

namespace
{
    // Builds one PressButton's JSON. The name is the key it types or acts as, and the height is
    // always 40. For example, Key("A", 0, 40) puts a 40 x 40 button at offset (0, 40), so the
    // click at (10, 50) below lands on it.
    std::string Key(const char* name, int x, int y, int width = 40)
    {
        return std::string(R"({"Name": ")") + name + R"(", "Type": "PressButton", "PositionOffset": ")" + std::to_string(x) + "|" +
               std::to_string(y) + R"(", "Bounds": "0|0|)" + std::to_string(width) + R"(|40"})";
    }

    // Display 200 x 30 at the top; the letter rows at y 40 (A B CapsLock,
    // or a b CapsLock); Space, Backspace and Clear at y 80.
    std::string KeyboardJson(const std::string& keys)
    {
        // The keys string is spliced straight after the Type, so it must be empty or begin with a
        // comma, as the TextLengthMax test's string does. "Other" is a button with no key name,
        // there to show that unnamed buttons leave the text alone.
        return R"({"Children": [{"Name": "Keys", "Type": "Keyboard")" + keys + R"(, "Children": [
            {"Name": "TextDisplay", "Type": "TextEntry", "Bounds": "0|0|200|30"},
            {"Name": "KeySet", "Type": "StateContainer", "Children": [
                {"Name": "Uppercase", "Type": "Container", "Children": [)" +
               Key("A", 0, 40) + "," + Key("B", 40, 40) + "," + Key("CapsLock", 80, 40) + R"(]},
                {"Name": "Lowercase", "Type": "Container", "Children": [)" +
               Key("a", 0, 40) + "," + Key("b", 40, 40) + "," + Key("CapsLock", 80, 40) + R"(]}]},
            )" + Key("Space", 0, 80, 80) + "," + Key("Backspace", 80, 80) + "," + Key("Clear", 160, 80) + R"(,
            {"Name": "Other", "Type": "PressButton", "PositionOffset": "200|80", "Bounds": "0|0|40|40"}]}]})";
    }

    class KeyboardWidgetTest : public GUITest::GUIFixture
    {
    protected:
        // EXPECT_NE, not ASSERT_NE, because gtest's fatal asserts only work in void functions. A
        // failed build returns null, and each caller asserts on it. The touch flag is passed on to
        // GUIStart.
        KeyboardWidget* Build(const std::string& keys = "", bool touch = false)
        {
            LayerWrite("L", KeyboardJson(keys));
            GUIStart(touch);
            EXPECT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
            KeyboardWidget* keyboard = dynamic_cast<KeyboardWidget*>(WidgetGet("L.Keys"));
            EXPECT_NE(nullptr, keyboard);
            return keyboard;
        }

        // A tap of the first finger: down, then up, a frame each.
        void Tap(int x, int y)
        {
            // The press and the release each need their own Update, so the widget sees the finger
            // go down in one frame and up in the next.
            PointerSet(theMice[0], x, y, true, false, true);
            theGUIManager.Update(16);
            PointerSet(theMice[0], x, y, false, false, true);
            theGUIManager.Update(16);
        }

        // Maps a null text to "(null)" so it can be compared as a std::string. A std::string built
        // from a null pointer would be undefined.
        static std::string Text(KeyboardWidget* keyboard) { return keyboard->TextGet() ? keyboard->TextGet() : "(null)"; }
    };
}

TEST_F(KeyboardWidgetTest, KeysTypeIntoTheDisplayByMouseAndByTouch)
{
    for (bool touch : {false, true})
    {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        KeyboardWidget* keyboard = Build("", touch);
        ASSERT_NE(nullptr, keyboard);
        ASSERT_NE(nullptr, keyboard->TextDisplayGet());
        ASSERT_NE(nullptr, keyboard->KeySetGet());
        // The display must not take the focus, or taps on it would route real typing into it.
        EXPECT_FALSE(keyboard->TextDisplayGet()->CanHaveFocusGet());
        auto press = [&](int x, int y) {
            if (touch)
                Tap(x, y);
            else
                Click(x, y);
        };
        struct Step
        {
            const char* key;
            int x, y;
            const char* text;
            const char* state;
        };
        // Each row presses a key, then checks the text and the key set's state. CapsLock at (90,
        // 50) swaps Uppercase and Lowercase, so after it the same spot (10, 50) types "a" instead
        // of "A". Backspace at (90, 90) drops the last "b". Pressing Backspace on an empty text
        // keeps it empty.
        const Step steps[] = {
            {"A", 10, 50, "A", "Uppercase"},       {"B", 50, 50, "AB", "Uppercase"},
            {"CapsLock", 90, 50, "AB", "Lowercase"}, {"a", 10, 50, "ABa", "Lowercase"},
            {"Space", 10, 90, "ABa ", "Lowercase"},  {"b", 50, 50, "ABa b", "Lowercase"},
            {"Backspace", 90, 90, "ABa ", "Lowercase"}, {"CapsLock", 90, 50, "ABa ", "Uppercase"},
            {"Other", 210, 90, "ABa ", "Uppercase"}, {"Clear", 170, 90, "", "Uppercase"},
            {"Backspace", 90, 90, "", "Uppercase"},
        };
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.key);
            press(step.x, step.y);
            EXPECT_EQ(step.text, Text(keyboard));
            EXPECT_STREQ(step.state, keyboard->KeySetGet()->StateNameGet());
        }
        // Tears the GUI down so the next pass's Build starts from a fresh manager.
        theGUIManager.Deinit();
    }
}

TEST_F(KeyboardWidgetTest, TheLimitCountsCharactersAndTheRealKeyboardCannotTypeIn)
{
    KeyboardWidget* keyboard = Build(R"(, "TextLengthMax": 3, "Text": "Zo\u00eb!")");
    ASSERT_NE(nullptr, keyboard);
    EXPECT_EQ(3, keyboard->TextLengthMaxGet());
    EXPECT_EQ(3, keyboard->TextDisplayGet()->TextLengthMaxGet());
    EXPECT_EQ("Zo\xC3\xAB", Text(keyboard));  // cut to three characters, the two-byte one whole
    Click(10, 50);
    EXPECT_EQ("Zo\xC3\xAB", Text(keyboard));
    Click(90, 90);
    EXPECT_EQ("Zo", Text(keyboard));
    Click(10, 50);
    Click(10, 90);
    Click(10, 50);
    EXPECT_EQ("ZoA", Text(keyboard));

    // The display cannot take the focus, so typed characters do not reach it.
    theKeyboardManager.Init();
    // The click lands on the display, yet the focus stays elsewhere. So the backspace sent as
    // WM_CHAR below never edits the text.
    Click(100, 10);
    EXPECT_NE(keyboard->TextDisplayGet(), theGUIManager.FocusGet());
    theKeyboardManager.WindowMessageHandle(nullptr, WM_CHAR, '\b', 1);
    theKeyboardManager.Update(true);
    theGUIManager.Update(16);
    EXPECT_EQ("ZoA", Text(keyboard));

    // A text set by code is what the keys go on from.
    keyboard->TextDisplayGet()->TextSet("xy");
    Click(90, 90);
    EXPECT_EQ("x", Text(keyboard));
    // Lowering the limit to 0 cuts the text to empty, and every key press after that is refused.
    keyboard->TextLengthMaxSet(0);
    EXPECT_EQ("", Text(keyboard));
    Click(10, 50);
    EXPECT_EQ("", Text(keyboard));
    // Re-inits the keyboard manager so the injected character does not carry into later tests.
    theKeyboardManager.Init();
}

TEST_F(KeyboardWidgetTest, CapsLockTwiceReturnsToTheFirstState)
{
    // Runs from both states, so the toggle is checked in each direction and not just against a
    // default.
    for (const char* first : {"Uppercase", "Lowercase"})
    {
        SCOPED_TRACE(first);
        KeyboardWidget* keyboard = Build();
        ASSERT_NE(nullptr, keyboard);
        keyboard->KeySetGet()->StateSet(first);
        Click(90, 50);
        EXPECT_STRNE(first, keyboard->KeySetGet()->StateNameGet());
        Click(90, 50);
        EXPECT_STREQ(first, keyboard->KeySetGet()->StateNameGet());
        theGUIManager.Deinit();
    }
}

// KeySet here is a plain Container and TextDisplay is a Label. Neither is accepted, so both
// getters stay null. The clicks on B at (50, 10) and CapsLock at (90, 10) must then leave the text
// null rather than fail.
TEST_F(KeyboardWidgetTest, KeyboardsWithoutTheirPartsAreReportedAndStaySafe)
{
    OutputCapture capture;
    LayerWrite("L", R"({"Children": [{"Name": "Keys", "Type": "Keyboard", "Children": [
        {"Name": "KeySet", "Type": "Container", "Children": [{"Name": "A", "Type": "PressButton", "Bounds": "0|0|40|40"}]},
        {"Name": "TextDisplay", "Type": "Label"},
        {"Name": "B", "Type": "PressButton", "PositionOffset": "40|0", "Bounds": "0|0|40|40"},
        {"Name": "CapsLock", "Type": "PressButton", "PositionOffset": "80|0", "Bounds": "0|0|40|40"}]}]})");
    GUIStart();
    ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
    KeyboardWidget* keyboard = dynamic_cast<KeyboardWidget*>(WidgetGet("L.Keys"));
    ASSERT_NE(nullptr, keyboard);
    EXPECT_TRUE(capture.WarningContains("KeyboardWidget::Init -- Keys No TextEntryWidget was given.\n"));
    EXPECT_EQ(nullptr, keyboard->TextDisplayGet());
    EXPECT_EQ(nullptr, keyboard->KeySetGet());  // a plain container is no key set
    Click(50, 10);
    Click(90, 10);
    EXPECT_EQ(nullptr, keyboard->TextGet());

    // A keyboard made in code with no JSON. It warns that no specifications were given, yet still
    // stores a length limit.
    KeyboardWidget* bare = AMBREL_NEW(HEAP_DEFAULT) KeyboardWidget();
    bare->Init("Bare", theGUIManager.RootGet());
    theGUIManager.RootGet()->ChildAdd(bare);
    EXPECT_TRUE(capture.WarningContains("KeyboardWidget::Init -- Bare No specifications were given.\n"));
    bare->TextLengthMaxSet(5);
    EXPECT_EQ(5, bare->TextLengthMaxGet());
}
