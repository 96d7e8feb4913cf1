// Text entry without a window: typing through WM_CHAR and the keyboard
// manager (UTF-16 pairs, lone halves), the length limit in characters, the
// filters, backspace and Enter, the password display, the blinking cursor,
// the focus events and where a focused text is drawn.

#include "GUITestSupport.h"
#include "GUI/TextEntryWidget.h"
#include "core/Unicode.h"
#include "input/KeyboardManager.h"
#include "platform/WindowMessages.h"
#include "support/OutputCapture.h"

#include <cstring>

using namespace Ambrel;

namespace
{
    class TextEntryWidgetTest : public GUITest::GUIFixture
    {
    protected:
        void SetUp() override
        {
            GUIFixture::SetUp();
            theKeyboardManager.Init();
        }

        void TearDown() override
        {
            theKeyboardManager.Init();  // no characters left for the next test
            GUIFixture::TearDown();
        }

        // A layer with one entry named "Entry" at (100, 100), 200 x 30,
        // with the given extra keys; it gets the focus.
        TextEntryWidget* Build(const std::string& keys = "", bool focus = true)
        {
            LayerWrite("L", R"({"Children": [{"Name": "Entry", "Type": "TextEntry", "PositionOffset": "100|100",
                "Bounds": "0|0|200|30")" + keys + "}]}");
            GUIStart();
            EXPECT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
            TextEntryWidget* entry = dynamic_cast<TextEntryWidget*>(WidgetGet("L.Entry"));
            EXPECT_NE(nullptr, entry);
            if (entry && focus)
                theGUIManager.FocusSet(entry);
            return entry;
        }

        // One frame in which these UTF-16 units were typed.
        void Type(const std::u16string& units, int t = 16)
        {
            for (char16_t unit : units)
                theKeyboardManager.WindowMessageHandle(nullptr, WM_CHAR, unit, 1);
            theKeyboardManager.Update(true);
            theGUIManager.Update(t);
        }

        // Typed as UTF-8 text, each character as its UTF-16 units.
        void TypeUtf8(const char* text, int t = 16)
        {
            char16_t units[256];
            ASSERT_TRUE(UTF8ToUTF16(units, text, (int)sizeof(units)));
            Type(units, t);
        }

        static void EnterCount(TextEntryWidget*, void* data) { ++*(int*)data; }
    };
}

TEST_F(TextEntryWidgetTest, LengthLimitCountsCharactersNotBytes)
{
    TextEntryWidget* entry = Build(R"(, "TextLengthMax": 3, "AllCharactersAllowed": true)");
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(14, entry->BufferSizeGet());
    EXPECT_EQ(3, entry->TextLengthMaxGet());

    struct Case
    {
        const char* name;
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {"ASCII: the fourth is ignored", "abcd", "abc"},
        {"two-byte letters", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"Cyrillic", "\xD0\x96\xD0\xB8\xD0\xB2\xD0\xB0", "\xD0\x96\xD0\xB8\xD0\xB2"},
        {"outside the BMP (pairs)", "\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82\xF0\x9F\x98\x83",
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82"},
        {"mixed sizes", "a\xE2\x82\xAC\xF0\x9F\x98\x80z", "a\xE2\x82\xAC\xF0\x9F\x98\x80"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        entry->TextSet("");
        TypeUtf8(test.typed);
        EXPECT_STREQ(test.text, entry->TextGet());
        EXPECT_EQ(3, UTF8Length(entry->TextGet()));
    }

    // Text set by code obeys the same limit and is never cut inside a
    // character; a smaller limit keeps what fits.
    entry->TextSet("\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82\xF0\x9F\x98\x83");
    EXPECT_STREQ("\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82", entry->TextGet());
    entry->TextLengthMaxSet(2);
    EXPECT_EQ(10, entry->BufferSizeGet());
    EXPECT_STREQ("\xF0\x9F\x98\x80\xF0\x9F\x98\x81", entry->TextGet());
    entry->TextSet("abc\xF0\x9F\x98\x80");
    EXPECT_STREQ("ab", entry->TextGet());
    entry->TextLengthMaxSet(0);
    EXPECT_STREQ("", entry->TextGet());
    TypeUtf8("x");
    EXPECT_STREQ("", entry->TextGet());
    entry->TextLengthMaxSet(-5);
    EXPECT_EQ(0, entry->TextLengthMaxGet());
    entry->TextLengthMaxSet(1 << 30);  // no giant buffers
    EXPECT_EQ(TextEntryWidget::TEXT_LENGTH_MAX_LIMIT, entry->TextLengthMaxGet());
}

TEST_F(TextEntryWidgetTest, FiltersDecideWhichCharactersAreTaken)
{
    struct Case
    {
        const char* name;
        const char* keys;
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {"default: blanks, digits, ASCII letters", "", "a-\xC3\xA9 Z9_!", "a Z9"},
        {"digits and a full stop", R"(, "CharactersAllowed": "0123456789.")", "1a.5-\xC3\xA9", "1.5"},
        {"a list with non-Latin letters", R"(, "CharactersAllowed": "\u00e9\u0416\ud83d\ude00")",
         "\xC3\xA9" "e\xD0\x96\xF0\x9F\x98\x80", "\xC3\xA9\xD0\x96\xF0\x9F\x98\x80"},
        {"everything printable", R"(, "AllCharactersAllowed": true)", "a-\xC3\xA9\t\x1B\x7F!", "a-\xC3\xA9!"},
        {"the list wins over all", R"(, "AllCharactersAllowed": true, "CharactersAllowed": "ab")", "abc-", "ab"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        TextEntryWidget* entry = Build(test.keys);
        ASSERT_NE(nullptr, entry);
        TypeUtf8(test.typed);
        EXPECT_STREQ(test.text, entry->TextGet());
        theGUIManager.Deinit();
    }
}

TEST_F(TextEntryWidgetTest, BackspaceEnterAndTheOrderWithinAFrame)
{
    TextEntryWidget* entry = Build(R"(, "AllCharactersAllowed": true)");
    ASSERT_NE(nullptr, entry);
    int enters = 0;
    entry->EnterPressFunctionSet(&EnterCount, &enters);

    TypeUtf8("ab\xC3\xA9\xF0\x9F\x98\x80");
    Type(u"\b");
    EXPECT_STREQ("ab\xC3\xA9", entry->TextGet());  // the whole pair goes
    Type(u"\b\b");
    EXPECT_STREQ("a", entry->TextGet());
    Type(u"\b\b\bx");  // nothing more to remove, then typing goes on
    EXPECT_STREQ("x", entry->TextGet());

    // Characters before Enter count, those after it in the frame are dropped.
    Type(u"yz\rqq");
    EXPECT_STREQ("xyz", entry->TextGet());
    EXPECT_EQ(1, enters);
    Type(u"\n");
    EXPECT_EQ(2, enters);
    EXPECT_STREQ("xyz", entry->TextGet());

    // Without the focus nothing is typed.
    theGUIManager.FocusSet(nullptr);
    Type(u"k\r");
    EXPECT_STREQ("xyz", entry->TextGet());
    EXPECT_EQ(2, enters);
    entry->EnterPressFunctionClear(&EnterCount);
    theGUIManager.FocusSet(entry);
    Type(u"\r");
    EXPECT_EQ(2, enters);
}

TEST_F(TextEntryWidgetTest, LoneSurrogatesNeverReachTheText)
{
    TextEntryWidget* entry = Build(R"(, "AllCharactersAllowed": true)");
    ASSERT_NE(nullptr, entry);
    OutputCapture capture;
    const std::u16string inputs[] = {
        {u'a', (char16_t)0xD83D, u'b'},            // a high half followed by a letter
        {(char16_t)0xDE00, u'c'},                  // a low half alone
        {(char16_t)0xD83D, (char16_t)0xD83D, u'd'},  // two high halves
        {(char16_t)0xD83D},                        // a high half at the end of the frame ...
        {u'e'},                                    // ... and a letter in the next
    };
    for (const std::u16string& units : inputs)
        Type(units);
    EXPECT_STREQ("abcde", entry->TextGet());
    EXPECT_EQ(5, UTF8Length(entry->TextGet()));
    EXPECT_TRUE(capture.WarningContains("UTF16CharacterToUnicode -- invalid low surrogate.\n"));
    // A surrogate code point encoded in UTF-8 is no character either.
    EXPECT_FALSE(entry->CharacterAllowedCheck("\xED\xA0\x80"));
    EXPECT_FALSE(entry->CharacterAllowedCheck("\xC3"));
    EXPECT_FALSE(entry->CharacterAllowedCheck(nullptr));
}

TEST_F(TextEntryWidgetTest, PasswordAndTheBlinkingCursor)
{
    TextEntryWidget* entry = Build(R"(, "Password": true, "Text": "a\u00e9\u0416")", false);
    ASSERT_NE(nullptr, entry);
    EXPECT_STREQ("a\xC3\xA9\xD0\x96", entry->TextGet());
    EXPECT_STREQ("***", entry->TextDisplayGet());

    // Off for the first 250 ms after the focus arrives, then 250 on, 250 off.
    theGUIManager.FocusSet(entry);
    struct Step
    {
        int t;
        const char* shown;
    };
    const Step steps[] = {{100, "***"}, {100, "***"}, {200, "***|"}, {200, "***"}, {250, "***|"}, {250, "***"}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.t);
        theGUIManager.Update(step.t);
        EXPECT_STREQ(step.shown, entry->TextDisplayGet());
    }
    entry->PasswordSet(false);
    EXPECT_STREQ("a\xC3\xA9\xD0\x96", entry->TextDisplayGet());
    theGUIManager.Update(250);
    EXPECT_STREQ("a\xC3\xA9\xD0\x96|", entry->TextDisplayGet());
    theGUIManager.FocusSet(nullptr);
    theGUIManager.Update(16);
    EXPECT_STREQ("a\xC3\xA9\xD0\x96", entry->TextDisplayGet());
}

TEST_F(TextEntryWidgetTest, FocusByPressSourcesAndKeysItIgnores)
{
    OutputCapture capture;
    TextEntryWidget* entry = Build(R"(, "Text": "Hi", "TextKey": "Greeting", "TextExpression": "'x'")", false);
    ASSERT_NE(nullptr, entry);
    EXPECT_STREQ("Hi", entry->TextGet());
    EXPECT_EQ(nullptr, entry->TextKeyGet());
    EXPECT_EQ(nullptr, entry->TextExpressionGet());
    entry->OnLanguageChange();
    EXPECT_STREQ("Hi", entry->TextGet());
    EXPECT_TRUE(entry->CanHaveFocusGet());

    int gains = 0;
    int loses = 0;
    entry->FocusGainFunctionSet(&EnterCount, &gains);
    entry->FocusLoseFunctionSet(&EnterCount, &loses);
    Click(150, 110);
    EXPECT_EQ(entry, theGUIManager.FocusGet());
    EXPECT_EQ(1, gains);
    TypeUtf8("!3");  // "!" is not taken by default
    EXPECT_STREQ("Hi3", entry->TextGet());
    theGUIManager.FocusSet(nullptr);
    EXPECT_EQ(nullptr, theGUIManager.FocusGet());
    EXPECT_EQ(1, loses);
    EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
}

TEST_F(TextEntryWidgetTest, AFocusedTextKeepsTheCursorInSight)
{
    // 10 units per character; the cursor is one character.
    GUITest::MonoFont font;
    TextEntryWidget* entry = Build(R"(, "TextAlignment": "Center", "TextScaleDownToFit": false)", false);
    ASSERT_NE(nullptr, entry);
    entry->FontSet(&font);
    entry->TextSet("abcd");

    // Unfocused: the label's centring; focused: drawn from the left plus an
    // offset that centres text and cursor.
    EXPECT_EQ(LabelWidget::ALIGNMENT_CENTER, entry->TextAlignmentFlagsGet());
    EXPECT_FLOAT_EQ(0.0f, entry->TextOffsetDisplayGet().x);
    theGUIManager.FocusSet(entry);
    EXPECT_EQ(LabelWidget::ALIGNMENT_LEFT, entry->TextAlignmentFlagsGet());
    EXPECT_FLOAT_EQ((200.0f - 50.0f) / 2.0f, entry->TextOffsetDisplayGet().x);

    // Wider than the rectangle: right-aligned, so the end and the cursor show.
    entry->TextSet("abcdefghijklmnopqrstuvwxy");
    EXPECT_FLOAT_EQ(200.0f - 260.0f, entry->TextOffsetDisplayGet().x);
    EXPECT_FALSE(entry->TextBounceActiveCheck());

    // Shrinking to fit keeps room for the cursor.
    entry->TextScaleDownToFitSet(true);
    EXPECT_FLOAT_EQ(260.0f, entry->TextSizeGet().width);
    EXPECT_NEAR(200.0f / 260.0f, entry->TextScaleEffectiveGet().x, 1e-5f);
    entry->FontSet(nullptr);
}

TEST_F(TextEntryWidgetTest, AFocusedEntryWithoutFontIsReportedOnce)
{
    TextEntryWidget* entry = Build("", true);
    ASSERT_NE(nullptr, entry);
    OutputCapture capture;
    entry->TextOffsetDisplayGet();
    entry->TextOffsetDisplayGet();
    EXPECT_EQ(1, capture.WarningCountGet());
    EXPECT_TRUE(capture.WarningContains("TextEntryWidget::TextOffsetDisplayGet -- font is NULL for widget: Entry\n"));
}
