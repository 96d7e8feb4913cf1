// Text documents without a window, measured with a font of fixed advances
// (10 per character, 5 per blank, ascent 8, descent 2, line spacing 12):
// word wrap, the markup runs and their faults, line breaks, alignment, the
// text sources (literal, key, expression, file and its reload), the
// visibility index and the content size the scroll box gets.

#include "GUITestSupport.h"
#include "GUI/LabelWidget.h"
#include "GUI/ScrollBoxClipContainerWidget.h"
#include "GUI/SpriteWidget.h"
#include "GUI/TextDocumentWidget.h"
#include "GUI/TextDocumentWidgetContentContainer.h"
#include "core/Unicode.h"
#include "data/Language.h"
#include "data/ScriptManager.h"
#include "data/TextManager.h"
#include "support/OutputCapture.h"

#include <chrono>
#include <filesystem>
#include <random>

using namespace Ambrel;

namespace
{
    // One laid-out piece flattened into plain values so tests can compare it: x and y come from
    // the piece's position in the content (y is the baseline), and width comes from its bounds.
    struct PieceView
    {
        std::string text;  // "[sprite]" for a sprite
        float x;
        float y;
        float width;
    };

    // Each test builds its document from a layer file. The fixture records which managers a test
    // started, so TearDown shuts down only those.
    class TextDocumentWidgetTest : public GUITest::GUIFixture
    {
    protected:
        // The GUI goes down first, then any text or script manager this test started. English is
        // restored because several tests switch to French and would otherwise leave it set for the
        // next test.
        void TearDown() override
        {
            theGUIManager.Deinit();
            if (textStarted)
                theTextManager.Deinit();
            if (scriptsStarted)
                theScripts.Deinit();
            LanguageSet(LANGUAGE_ENGLISH);
            GUIFixture::TearDown();
        }

        // A layer holding the document "Doc" at (10, 20) with a page of
        // width x height and the given extra keys; the root carries the font.
        TextDocumentWidget* Build(float width, float height, const std::string& keys = "", bool scripting = false)
        {
            // The extra keys go right after the ClipContainer object, so they must begin with a
            // comma. For example, Build(200, 100) gives the clip area "0|0|200|100", and a page of
            // 101 writes "101".
            LayerWrite("L", R"({"Children": [{"Name": "Doc", "Type": "TextDocument", "PositionOffset": "10|20",
                "ClipContainer": {"ClipArea": "0|0|)" + Number(width) + "|" + Number(height) + "\"}" + keys + "}]}");
            // Scripts are started before the GUI manager, whose third Init argument says whether
            // the GUI uses them; scriptsStarted tells TearDown to stop them.
            if (scripting)
            {
                EXPECT_TRUE(theScripts.Init(HEAP_DEFAULT, theFileManager));
                scriptsStarted = true;
            }
            theGUIManager.Init(false, 5, scripting);
            // The font goes on the root before Push lays out the document, so the layout finds a
            // default font through the root. WithoutFontOrClipContainer shows the warning given
            // when there is none.
            theGUIManager.RootGet()->FontSet(&font);
            EXPECT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
            // A helper that returns a value cannot use ASSERT_*, so these EXPECTs only record a
            // failure. The callers then ASSERT on the null result.
            TextDocumentWidget* document = dynamic_cast<TextDocumentWidget*>(WidgetGet("L.Doc"));
            EXPECT_NE(nullptr, document);
            EXPECT_NE(nullptr, document ? document->ContentGet() : nullptr);
            return document;
        }

        static std::string Number(float value)
        {
            // %g drops trailing zeros, so 200 becomes "200" and 0.5 becomes "0.5"; 32 characters
            // hold any float in this form.
            char text[32];
            snprintf(text, sizeof(text), "%g", value);
            return text;
        }

        // The pieces of one line: text, position and width.
        static std::vector<PieceView> Line(TextDocumentWidget* document, int line)
        {
            // Any piece that is not a LabelWidget is reported as "[sprite]". Positions and widths
            // are read straight from the widget, so they show exactly where the layout placed it.
            std::vector<PieceView> views;
            for (int k = 0; k < document->LineGet(line).pieceCount; ++k)
            {
                Widget* piece = document->LinePieceGet(line, k);
                LabelWidget* label = dynamic_cast<LabelWidget*>(piece);
                views.push_back({label ? label->TextGet() : "[sprite]", piece->PositionGet().x, piece->PositionGet().y,
                                 piece->BoundsGet().width});
            }
            return views;
        }

        // Every line's texts joined by "|", lines by " / ".
        static std::string Lines(TextDocumentWidget* document)
        {
            // Gives, for example, "one two / three four" for two wrapped lines. A line with no
            // pieces leaves an empty segment, so "a\n\nb" reads "a /  / b".
            std::string all;
            for (int l = 0; l < document->LineCountGet(); ++l)
            {
                if (l > 0)
                    all += " / ";
                std::vector<PieceView> views = Line(document, l);
                for (size_t k = 0; k < views.size(); ++k)
                    all += (k > 0 ? "|" : "") + views[k].text;
            }
            return all;
        }

        void TextStart(const std::string& english, const std::string& french)
        {
            // Both tables are written before Init so the text manager finds both languages. If
            // Init fails, the ASSERT returns only from this helper and textStarted stays false.
            folder.Write("Text/English/Text.json", english);
            folder.Write("Text/French/Text.json", french);
            ASSERT_TRUE(theTextManager.Init());
            textStarted = true;
        }

        GUITest::MonoFont font;
        bool textStarted = false;
        bool scriptsStarted = false;
    };
}

TEST_F(TextDocumentWidgetTest, AColourRunMakesThreeLabelsOnOneLine)
{
    TextDocumentWidget* document = Build(200, 100, R"(, "Text": "Hello <TextColor=255|0|0|255>red</TextColor> world")");
    ASSERT_NE(nullptr, document);
    ASSERT_EQ(1, document->LineCountGet());
    std::vector<PieceView> pieces = Line(document, 0);
    ASSERT_EQ(3u, pieces.size());
    EXPECT_EQ("Hello ", pieces[0].text);
    EXPECT_EQ("red", pieces[1].text);
    // Widths at 10 per character and 5 per blank: "Hello " is 50 + 5 = 55 at x 0, "red" is 30 at x
    // 55, and " world" is 5 + 50 = 55 at x 85.
    EXPECT_EQ(" world", pieces[2].text);  // the blank stays with the word after the run
    const float xs[] = {0, 55, 85};
    const float widths[] = {55, 30, 55};
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_FLOAT_EQ(xs[k], pieces[k].x);
        EXPECT_FLOAT_EQ(widths[k], pieces[k].width);
        EXPECT_FLOAT_EQ(8.0f, pieces[k].y);  // the first baseline: the tallest ascent
    }
    LabelWidget* red = dynamic_cast<LabelWidget*>(document->LinePieceGet(0, 1));
    EXPECT_EQ(ColorRGBA8(255, 0, 0, 255), red->TextColorGet());
    EXPECT_EQ(ColorRGBA8(255, 255, 255, 255), dynamic_cast<LabelWidget*>(document->LinePieceGet(0, 2))->TextColorGet());
    EXPECT_EQ(&font, red->FontGet());
    EXPECT_FALSE(red->TextScaleDownToFitGet());
    EXPECT_TRUE(red->TextAscentDescentMaxUseGet());
    // The label's box hangs from its baseline: it starts at -ascent (-8), is 30 wide and is ascent
    // + descent = 10 high.
    EXPECT_EQ(Box2F(0, -8, 30, 10), red->BoundsGet());
    // The content is as wide as the one line (55 + 30 + 55 = 140) and as high as ascent plus
    // descent (8 + 2 = 10).
    EXPECT_EQ(Point2F(140, 10), document->ContentSizeGet());
    // The clip container spans the content (at least the page) for the bars.
    EXPECT_EQ(Box2F(0, 0, 200, 10), document->ClipContainerGet()->BoundsGet());
    EXPECT_EQ(document->ContentGet(), document->ClipContainerGet()->ChildGet(0));
    EXPECT_STREQ("Dynamic", document->ContentGet()->NameGet());
}

TEST_F(TextDocumentWidgetTest, WrappingLineBreaksAndBlanks)
{
    struct Case
    {
        const char* name;
        float width;
        const char* text;
        const char* lines;
    };
    // Worked cases at width 100: "one two" is 65, and adding " three" makes 120, so the line
    // wraps; "three four" is 95 and fits. At width 35 three characters (30) fit but a fourth (40)
    // does not, and two-byte characters split the same way. At width 5 each character still takes
    // a line of its own, so the layout always moves on.
    const Case cases[] = {
        {"wrap at the last blank that fits", 100, "one two three four", "one two / three four"},
        {"blanks at a wrap are dropped", 50, "aaaa   bbbb", "aaaa   / bbbb"},  // "aaaa  " fits exactly
        {"blanks at the start and after a break stay", 200, "  ab\n  cd", "  ab /   cd"},
        {"a tag after a break keeps the break's blanks", 200, "ab\n<TextColor=1|2|3|4>  cd", "ab /   cd"},
        {"CR LF is one break", 200, "a\r\nb", "a / b"},
        {"lone CR breaks", 200, "a\rb", "a / b"},
        {"two line feeds give an empty line", 200, "a\n\nb", "a /  / b"},
        {"a long word on an empty line is split", 35, "abcdefgh", "abc / def / gh"},
        {"never inside a character", 35, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9 / \xC3\xA9\xC3\xA9"},
        {"on a used line it moves down first", 50, "ab<TextColor=1|2|3|4>abcdefgh", "ab / abcde / fgh"},
        {"characters wider than the page: one per line", 5, "abc", "a / b / c"},
        {"only blanks: nothing", 200, " \t ", ""},
        {"a break at the end adds an empty line", 200, "a\n", "a / "},
        {"tabs are blanks", 45, "ab\tcd", "ab / cd"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        TextDocumentWidget* document = Build(test.width, 300);
        ASSERT_NE(nullptr, document);
        document->TextSet(test.text);
        EXPECT_EQ(test.lines, Lines(document));
        for (int l = 0; l < document->LineCountGet(); ++l)
            for (const PieceView& piece : Line(document, l))
                EXPECT_GE(UTF8Length(piece.text.c_str()), 0) << piece.text;
        // Each case shuts the GUI down so the next Build pushes a fresh layer; TearDown's Deinit
        // handles the last one.
        theGUIManager.Deinit();
    }
}

TEST_F(TextDocumentWidgetTest, LinesStackByAscentDescentAndSpacing)
{
    TextDocumentWidget* document = Build(200, 300);
    ASSERT_NE(nullptr, document);
    document->TextSet("a\n\nb\n<TextScale=2|2>c</TextScale>");
    ASSERT_EQ(4, document->LineCountGet());
    // a: 8; the empty line: at least one line spacing lower; b: its ascent
    // below that; c at twice the size: ascent 16 plus b's descent, but at
    // least the smaller of the two spacings.
    EXPECT_FLOAT_EQ(8.0f, Line(document, 0)[0].y);
    EXPECT_TRUE(Line(document, 1).empty());
    EXPECT_FLOAT_EQ(8.0f + 12.0f + 8.0f, Line(document, 2)[0].y);
    EXPECT_FLOAT_EQ(28.0f + 16.0f + 2.0f, Line(document, 3)[0].y);
    EXPECT_FLOAT_EQ(12.0f, document->LineGet(1).height);
    EXPECT_FLOAT_EQ(46.0f + 4.0f, document->ContentSizeGet().y);
    LabelWidget* big = dynamic_cast<LabelWidget*>(document->LinePieceGet(3, 0));
    EXPECT_EQ(Point2F(2, 2), big->TextScaleGet());
    // At scale 2 the box doubles: width 10 * 2 = 20, top -8 * 2 = -16, height (8 + 2) * 2 = 20.
    EXPECT_EQ(Box2F(0, -16, 20, 20), big->BoundsGet());

    // The base scale multiplies every scale.
    document->TextScaleBaseSet(Point2F(0.5f, 0.5f));
    // Setting the base scale lays the text out again. The run's 2 becomes 1, and unscaled text
    // gets 0.5 directly.
    EXPECT_EQ(Point2F(1, 1), dynamic_cast<LabelWidget*>(document->LinePieceGet(3, 0))->TextScaleGet());
    EXPECT_EQ(Point2F(0.5f, 0.5f), dynamic_cast<LabelWidget*>(document->LinePieceGet(0, 0))->TextScaleGet());
}

TEST_F(TextDocumentWidgetTest, AlignmentInThePage)
{
    struct Case
    {
        const char* alignment;
        float x;
        float y;
    };
    // One line "ab" (20 wide, 10 high) in a page of 200 x 101.
    const Case cases[] = {
        {"TopLeft", 0, 8},   {"Top", 90, 8},   {"TopRight", 180, 8},   {"Left", 0, 8 + 45},
        {"Center", 90, 53},  {"Right", 180, 53}, {"BottomLeft", 0, 8 + 91}, {"BottomRight", 180, 99},
    };
    // Horizontal offsets are (200 - 20) / 2 = 90 and 200 - 20 = 180. The odd height 101 shows the
    // vertical offset drops the half pixel: (101 - 10) / 2 = 45.5 gives 45, so the baseline is at
    // 53. The bottom is at 101 - 10 + 8 = 99.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.alignment);
        TextDocumentWidget* document = Build(200, 101, std::string(R"(, "TextAlignment": ")") + test.alignment + R"(", "Text": "ab")");
        ASSERT_NE(nullptr, document);
        std::vector<PieceView> pieces = Line(document, 0);
        ASSERT_EQ(1u, pieces.size());
        EXPECT_FLOAT_EQ(test.x, pieces[0].x);
        EXPECT_FLOAT_EQ(test.y, pieces[0].y);
        theGUIManager.Deinit();
    }
    OutputCapture capture;
    // An unknown alignment name warns and leaves the alignment at 0.
    TextDocumentWidget* document = Build(200, 100, R"(, "TextAlignment": "Middle", "Text": "ab")");
    ASSERT_NE(nullptr, document);
    EXPECT_TRUE(capture.WarningContains("TextDocumentWidget::Init -- Invalid text alignment \"Middle\" in widget \"Doc\"\n"));
    EXPECT_EQ(0, document->TextAlignmentGet());
}

TEST_F(TextDocumentWidgetTest, BadMarkupIsReportedAndLaidOutSafely)
{
    std::string longName(300, 'n');
    struct Case
    {
        std::string name;
        std::string text;
        const char* lines;
        const char* warning;
    };
    // From the expected lines: a failed Font run keeps a nested Font tag as literal text, and its
    // first </Font> ends the run. An unclosed '<' leaves the rest as text. A second run opened
    // inside one, stray closing tags and wrongly cased names stay literal with no warning.
    // Over-long values are quoted in the warning by their first 31 characters. A missing sprite
    // still takes a place. An invalid UTF-8 sequence empties the document.
    const Case cases[] = {
        {"colour of letters", "a<TextColor=red>b</TextColor>c", "a|b|c",
         "TextDocumentWidget::TextProcess -- Incorrectly formatted text color: red\n   Correct format is red|green|blue|alpha."},
        {"scale of letters", "a<TextScale=big>b", "a|b",
         "TextDocumentWidget::TextProcess -- Incorrectly formatted text scale: big\n   Correct format is x|y."},
        {"font not loaded", "a<Font=Nowhere>b<Font=Other>c</Font>d", "a|b<Font=Other>c|d",
         "TextDocumentWidget::TextProcess -- Font not loaded: Nowhere\n"},
        {"unterminated tag", "a<Font=Title b c", "a<Font=Title b c",
         "TextDocumentWidget::TextProcess -- Tag without its closing '>': <Font=Title b c\n"},
        {"unterminated after a good tag", "<TextColor=1|2|3|4>a<Sprite=x", "a<Sprite=x",
         "TextDocumentWidget::TextProcess -- Tag without its closing '>': <Sprite=x\n"},
        {"runs nested without end", "<TextColor=1|2|3|4>a<TextColor=5|6|7|8>b", "a<TextColor=5|6|7|8>b", nullptr},
        {"closing tags outside their runs", "a</Font></TextScale>b", "a</Font></TextScale>b", nullptr},
        {"case matters", "a<font=X>b</FONT>", "a<font=X>b</FONT>", nullptr},
        {"long font name", "a<Font=" + longName + ">b", "a|b",
         "TextDocumentWidget::TextProcess -- Font name \"nnnnnnnnnnnnnnnnnnnn"},
        {"long colour", "a<TextColor=1111111111222222222233333333334444>b", "a|b",
         "TextDocumentWidget::TextProcess -- TextColor specification \"1111111111222222222233333333334\" is longer than the maximum (32)\n"},
        {"long scale", "a<TextScale=1111111111222222222233333333334444>b", "a|b",
         "TextDocumentWidget::TextProcess -- TextScale specification \"1111111111222222222233333333334\" is longer than the maximum (32)\n"},
        {"missing sprite", "a<Sprite=Nothing>b", "a|[sprite]|b", "SpriteManager -- Unable to find sprite animation \"Nothing\""},
        {"not UTF-8", "ab\xC3(cd", "", "UTF8Truncate -- truncation occurred."},
        {"empty tag values", "<Font=>a<TextColor=>b<Sprite=>", "a|b|[sprite]",
         "TextDocumentWidget::TextProcess -- Incorrectly formatted text color: \n"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        TextDocumentWidget* document = Build(2000, 300);
        ASSERT_NE(nullptr, document);
        OutputCapture capture;
        document->TextSet(test.text.c_str());
        EXPECT_EQ(test.lines, Lines(document));
        // WarningContains matches a part of the output, while cases without an expected warning
        // demand that no warning was given at all.
        if (test.warning)
            EXPECT_TRUE(capture.WarningContains(test.warning)) << capture.WarningsGet();
        else
            EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
        theGUIManager.Deinit();
    }

    // A failed colour falls back to the default colour, a failed scale to
    // the default scale.
    TextDocumentWidget* document = Build(2000, 300, R"(, "TextColor": "1|2|3|4", "TextScale": "2|3")");
    ASSERT_NE(nullptr, document);
    // The layer's TextColor 1|2|3|4 and TextScale 2|3 are the defaults. 'a' gets its own colour
    // but the default scale, the failed colour for 'b' falls back to 1|2|3|4, and the failed scale
    // for 'd' falls back to 2|3.
    document->TextSet("<TextColor=255|0|0|9>a</TextColor><TextColor=x>b</TextColor>c<TextScale=x>d");
    ASSERT_EQ("a|b|c|d", Lines(document));
    for (int k = 0; k < 4; ++k)
    {
        LabelWidget* label = dynamic_cast<LabelWidget*>(document->LinePieceGet(0, k));
        EXPECT_EQ(k == 0 ? ColorRGBA8(255, 0, 0, 9) : ColorRGBA8(1, 2, 3, 4), label->TextColorGet()) << k;
        EXPECT_EQ(Point2F(2, 3), label->TextScaleGet()) << k;
    }
}

TEST_F(TextDocumentWidgetTest, SourcesKeyFileAndExpressionWithTheLastOneWinning)
{
    TextStart(R"({"Story": "Once upon a time", "Other": "Other"})", R"({"Story": "Il etait une fois"})");
    folder.Write("Text/English/Tale.txt", "From the file");
    folder.Write("Text/French/Tale.txt", "Du fichier");

    // When a key is set it replaces the literal Text. Its text is looked up again after
    // LanguageSet, with no new set call.
    TextDocumentWidget* document = Build(2000, 300, R"(, "Text": "literal", "TextKey": "Story")");
    ASSERT_NE(nullptr, document);
    EXPECT_STREQ("Story", document->TextKeyGet());
    EXPECT_EQ("Once upon a time", Lines(document));
    LanguageSet(LANGUAGE_FRENCH);
    EXPECT_EQ("Il etait une fois", Lines(document));
    LanguageSet(LANGUAGE_ENGLISH);
    // An unknown key lays out nothing and leaves TextGet null, and a later TextSet clears the key.
    document->TextKeySet("Missing");
    EXPECT_EQ("", Lines(document));
    EXPECT_EQ(nullptr, document->TextGet());
    document->TextSet("plain");
    EXPECT_EQ(nullptr, document->TextKeyGet());
    EXPECT_EQ("plain", Lines(document));
    theGUIManager.Deinit();

    // The file wins over all; it follows the language and is read again
    // when it changed on disk and the program is back in front.
    document = Build(2000, 300, R"(, "TextFilename": "Tale", "TextKey": "Story", "Text": "x")");
    // The filename takes precedence over both the key and the literal text, and the key is
    // cleared.
    ASSERT_NE(nullptr, document);
    EXPECT_STREQ("Tale", document->TextFilenameGet());
    EXPECT_EQ(nullptr, document->TextKeyGet());
    EXPECT_EQ("From the file", Lines(document));
    LanguageSet(LANGUAGE_FRENCH);
    EXPECT_EQ("Du fichier", Lines(document));
    folder.Write("Text/French/Tale.txt", "Nouveau");
    std::filesystem::path path = folder.Get("Text/French/Tale.txt");
    // The modification time is pushed 5 seconds ahead so the rewrite counts as a change even if it
    // landed within the same timestamp tick. The document still shows the old text until focus
    // returns.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    EXPECT_EQ("Du fichier", Lines(document));
    theEventManager.Trigger("OnOSFocusGain");
    EXPECT_EQ("Nouveau", Lines(document));
    std::filesystem::remove(path);
    theEventManager.Trigger("OnOSFocusGain");  // gone: the last text stays
    EXPECT_EQ("Nouveau", Lines(document));
    // A filename with no file behind it, or a null one, leaves the document empty.
    document->TextFilenameSet("Nowhere");
    EXPECT_EQ("", Lines(document));
    document->TextFilenameSet(nullptr);
    EXPECT_EQ(nullptr, document->TextFilenameGet());
    EXPECT_EQ("", Lines(document));
    LanguageSet(LANGUAGE_ENGLISH);
    theGUIManager.Deinit();

    // An expression needs GUI scripting.
    document = Build(2000, 300, R"x(, "TextExpression": "'Sum ' .. (1 + 2)")x", true);
    // The raw-string delimiter x is needed because the expression's ")" followed by a quote would
    // end a plain R"( string.
    ASSERT_NE(nullptr, document);
    EXPECT_EQ("Sum 3", Lines(document));
    // After evaluation, the temporary global used to carry the result is left nil.
    EXPECT_TRUE(theScripts.ExpressionNilCheckf("LuaVar.TextDocumentWidgetTempString"));
    {
        OutputCapture capture;
        document->TextExpressionSet("nil .. nil");  // a failing expression leaves the document empty
        EXPECT_EQ("", Lines(document));
    }
}

TEST_F(TextDocumentWidgetTest, DocumentAreaMovesAndRewraps)
{
    // "one two three" is 110 + 10 = 120 wide, so it fits the 200 page. In 80, "one two" (65) plus
    // " three" (120) does not fit, so "three" wraps.
    TextDocumentWidget* document = Build(200, 100, R"(, "Text": "one two three")");
    ASSERT_NE(nullptr, document);
    EXPECT_EQ("one two three", Lines(document));
    // The area's corner becomes the widget's position, while the clip area keeps the origin and
    // takes only the size.
    document->DocumentAreaSet(Box2F(5, 6, 80, 40));
    EXPECT_EQ(Point2F(5, 6), document->PositionGet());
    EXPECT_EQ(Box2F(0, 0, 80, 40), document->ClipContainerGet()->ClipAreaGet());
    EXPECT_EQ("one two / three", Lines(document));
}

TEST_F(TextDocumentWidgetTest, OnlyPiecesInViewAreDrawn)
{
    // 100 lines of 12 pixels in a page 60 high.
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line " + std::to_string(i) + "\n";
    TextDocumentWidget* document = Build(200, 60);
    ASSERT_NE(nullptr, document);
    document->TextSet(text.c_str());
    TextDocumentWidgetContentContainer* content = document->ContentGet();
    ASSERT_EQ(100, content->ChildCountGet());
    EXPECT_EQ(101, document->LineCountGet());
    EXPECT_FLOAT_EQ(8.0f + 100 * 12.0f, document->ContentSizeGet().y);  // the last line is empty

    struct Case
    {
        float scroll;
        int first;
        int last;
    };
    // Line i spans 12 i .. 12 i + 10 (ascent 8 above the baseline 12 i + 8).
    const Case cases[] = {{0, 0, 5}, {30, 2, 7}, {600, 50, 55}, {1140, 95, 99}, {5000, 99, 99}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.scroll);
        int first = -1;
        int last = -1;
        content->VisibleRangeGet(Box2F(0, test.scroll, 200, 60), &first, &last);
        EXPECT_EQ(test.first, first);
        EXPECT_EQ(test.last, last);
    }

    // Through the scroll box: the effective clip area of the content.
    document->ScrollPositionSet(0, 600);
    int first = -1;
    int last = -1;
    content->VisibleRangeGet(content->ClipAreaEffectiveGet(false), &first, &last);
    EXPECT_EQ(50, first);
    EXPECT_EQ(55, last);

    // The pieces are never hit, the document is.
    EXPECT_EQ(nullptr, content->PointTest(Point2F(20, 605)));
    // The bottom index holds one entry per child and is emptied along with the content when the
    // text is cleared.
    EXPECT_EQ(100, content->BottomIndexSizeGet());
    document->TextSet(nullptr);
    EXPECT_EQ(0, content->ChildCountGet());
    EXPECT_EQ(0, content->BottomIndexSizeGet());
    EXPECT_EQ(Point2F(0, 0), document->ContentSizeGet());
}

TEST_F(TextDocumentWidgetTest, VisibilityIndexKeepsBothOrders)
{
    // Pieces whose edges do not follow their order (a tall sprite-like piece
    // early, short ones later) still give a range that covers every piece in
    // view.
    TextDocumentWidget* document = Build(30, 300);
    // At width 30 each short word gets its own line. The tall 'b' at scale 1|10 is 100 high with
    // ascent 80, so piece edges do not rise in child order.
    ASSERT_NE(nullptr, document);
    document->TextSet("a<TextScale=1|10>b</TextScale>c d e f g h");
    TextDocumentWidgetContentContainer* content = document->ContentGet();
    int count = content->ChildCountGet();
    ASSERT_GT(count, 4);
    // The 20-high area moves in steps of 7 over 0..196. Each piece that touches it, with edges
    // inclusive, must lie between first and last.
    for (float top = 0; top < 200; top += 7)
    {
        Box2F area(0, top, 30, 20);
        int first = -1;
        int last = -1;
        content->VisibleRangeGet(area, &first, &last);
        for (int i = 0; i < count; ++i)
        {
            Widget* child = content->ChildGet(i);
            float childTop = child->BoundsGet().y + child->PositionGet().y;
            float childBottom = childTop + child->BoundsGet().height;
            bool inView = (childBottom >= area.y) && (childTop <= area.y + area.height);
            if (inView)
            {
                EXPECT_LE(first, i) << "top " << top;
                EXPECT_GE(last, i) << "top " << top;
            }
        }
    }
}

TEST_F(TextDocumentWidgetTest, VisibilityIndexFindsTheFirstAndLastChildReachingTheArea)
{
    // Children at random heights, the index built from the children and from
    // boxes handed in: drawing starts at the first child whose bottom reaches
    // the area's top (else the lowest-reaching one, the last of equals) and
    // ends at the last whose top reaches its bottom (else the highest, the
    // first of equals).
    TextDocumentWidget* document = Build(100, 100);
    // Seed 7 makes the random layout the same on every run.
    ASSERT_NE(nullptr, document);
    TextDocumentWidgetContentContainer* content = document->ContentGet();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> place(0, 400);
    std::uniform_int_distribution<int> size(0, 60);
    const int count = 300;
    std::vector<Box2F> boxes;
    for (int i = 0; i < count; ++i)
    {
        LabelWidget* label = AMBREL_NEW(HEAP_DEFAULT) LabelWidget();
        label->Init(nullptr, content);
        content->ChildAdd(label);
        // Bounds offset and height are separate draws, so a piece's top, bottom and position are
        // unrelated. The recorded box is the absolute top bounds.y + at.y with the same height.
        Box2F bounds(0.0f, -(float)size(random), 10.0f, (float)size(random));
        Point2F at(0.0f, (float)place(random));
        label->BoundsSet(bounds);
        label->PositionSet(at);
        boxes.push_back(Box2F(0.0f, bounds.y + at.y, 10.0f, bounds.height));
    }
    for (int fromBoxes = 0; fromBoxes < 2; ++fromBoxes)
    {
        // Both ways of building the index get the same boxes, so both must give the same ranges.
        if (fromBoxes)
            content->VisibilityIndexBuild(boxes.data(), count);
        else
            content->VisibilityIndexBuild();
        for (float y = -50.0f; y < 500.0f; y += 7.0f)
        {
            // A height of 0 probes a single horizontal line through the children.
            for (float height : {0.0f, 30.0f})
            {
                int firstExpected = -1;
                int lowest = 0;
                int lastExpected = -1;
                int highest = 0;
                for (int i = 0; i < count; ++i)
                {
                    float top = boxes[i].y;
                    float bottom = top + boxes[i].height;
                    if ((firstExpected < 0) && (bottom >= y))
                        firstExpected = i;
                    if (top <= y + height)
                        lastExpected = i;
                    // The >= picks the last of equally low bottoms, and the < below keeps the
                    // first of equally high tops. This matches the tie rule stated above.
                    if (bottom >= boxes[lowest].y + boxes[lowest].height)
                        lowest = i;
                    if (top < boxes[highest].y)
                        highest = i;
                }
                int first = -1;
                int last = -1;
                content->VisibleRangeGet(Box2F(0.0f, y, 100.0f, height), &first, &last);
                SCOPED_TRACE(testing::Message() << "from boxes " << fromBoxes << " y " << y << " height " << height);
                EXPECT_EQ(firstExpected >= 0 ? firstExpected : lowest, first);
                EXPECT_EQ(lastExpected >= 0 ? lastExpected : highest, last);
            }
        }
    }
}

TEST_F(TextDocumentWidgetTest, WithoutFontOrClipContainer)
{
    OutputCapture capture;
    // Pushed without Build, so the root has no font. Doc has an empty ClipContainer and Bare has
    // none.
    LayerWrite("L", R"({"Children": [{"Name": "Doc", "Type": "TextDocument", "ClipContainer": {}, "Text": "a"},
        {"Name": "Bare", "Type": "TextDocument", "Text": "b"}]})");
    GUIStart();
    ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
    TextDocumentWidget* document = dynamic_cast<TextDocumentWidget*>(WidgetGet("L.Doc"));
    ASSERT_NE(nullptr, document);
    EXPECT_TRUE(capture.WarningContains("TextDocumentWidget::TextProcess -- Unable to get default font.\n"));
    // Without a font Doc warns and lays out no lines.
    EXPECT_EQ(0, document->LineCountGet());
    TextDocumentWidget* bare = dynamic_cast<TextDocumentWidget*>(WidgetGet("L.Bare"));
    ASSERT_NE(nullptr, bare);
    EXPECT_TRUE(capture.WarningContains("TextDocumentWidget::Init -- Missing \"ClipContainer\" for widget \"Bare\"\n"));
    // Bare has no content widget but keeps its text; moving its area still lays out nothing.
    EXPECT_EQ(nullptr, bare->ContentGet());
    EXPECT_STREQ("b", bare->TextGet());
    bare->DocumentAreaSet(Box2F(0, 0, 10, 10));
    EXPECT_EQ(0, bare->LineCountGet());
}

// A new layout uses the previous layout's labels again: what it gives must be
// what a layout from nothing gives, whatever the pieces held before (other
// texts, colours, scales, a sprite between them, more or fewer pieces).
TEST_F(TextDocumentWidgetTest, LayingOutAgainGivesWhatAFreshLayoutGives)
{
    // All the state a reused label could carry over from an earlier layout. The parent is kept
    // too, so the loop below can check it on its own.
    struct PieceState
    {
        std::string type;
        std::string text;
        Box2F bounds;
        Point2F position;
        Font* font;
        Point2F scale;
        ColorRGBA8 color;
        int alignment;
        bool downToFit;
        bool ascentDescentMax;
        bool visible;
        std::string name;
        Widget* parent;

        bool operator==(const PieceState& o) const
        {
            return type == o.type && text == o.text && bounds == o.bounds && position == o.position && font == o.font &&
                   scale == o.scale && color == o.color && alignment == o.alignment && downToFit == o.downToFit &&
                   ascentDescentMax == o.ascentDescentMax && visible == o.visible && name == o.name && parent == o.parent;
        }
    };
    // Besides copying the state, Snapshot checks that reading the lines piece by piece visits the
    // content's children in order and uses all of them.
    auto Snapshot = [](TextDocumentWidget* document) {
        std::vector<PieceState> states;
        ContainerWidget* content = document->ContentGet();
        for (int i = 0; i < content->ChildCountGet(); ++i)
        {
            Widget* piece = content->ChildGet(i);
            PieceState s{piece->TypeNameGet(), "", piece->BoundsGet(), piece->PositionGet(), nullptr, Point2F(), ColorRGBA8(),
                         0, false, false, piece->VisibleCheck(), piece->NameGet(), piece->ParentGet()};
            if (LabelWidget* label = dynamic_cast<LabelWidget*>(piece))
            {
                s.text = label->TextGet() ? label->TextGet() : "(null)";
                s.font = label->FontGet();
                s.scale = label->TextScaleGet();
                s.color = label->TextColorGet();
                s.alignment = label->TextAlignmentGet();
                s.downToFit = label->TextScaleDownToFitGet();
                s.ascentDescentMax = label->TextAscentDescentMaxUseGet();
            }
            states.push_back(s);
        }
        // The lines list the same pieces in the same order.
        int k = 0;
        for (int l = 0; l < document->LineCountGet(); ++l)
            for (int p = 0; p < document->LineGet(l).pieceCount; ++p, ++k)
                EXPECT_EQ(content->ChildGet(k), document->LinePieceGet(l, p));
        EXPECT_EQ(content->ChildCountGet(), k);
        return states;
    };
    // The texts change the number of pieces and mix colours, scales, a missing sprite and blank
    // lines. The order below moves between them in both directions and repeats some.
    const char* texts[] = {
        "one <TextColor=9|8|7|6>two three</TextColor> four <TextScale=2|3>five six seven</TextScale> eight nine ten",
        "a<Sprite=Nothing>b <TextColor=1|2|3|4>c</TextColor>\n\nd e f g h i j k l m n o p q r s t u v w",
        "short",
        "<TextScale=0.5|0.5>many small words to wrap over several lines of the narrow page here</TextScale> end",
    };
    const int count = (int)(sizeof(texts) / sizeof(texts[0]));
    std::vector<std::vector<PieceState>> fresh;
    for (int t = 0; t < count; ++t)
    {
        TextDocumentWidget* document = Build(90, 300);
        ASSERT_NE(nullptr, document);
        // The missing sprite in text 1 warns; the capture keeps that warning out of the test
        // output.
        OutputCapture quiet;
        document->TextSet(texts[t]);
        fresh.push_back(Snapshot(document));
        ASSERT_FALSE(fresh.back().empty());
        theGUIManager.Deinit();
    }
    TextDocumentWidget* document = Build(90, 300);
    ASSERT_NE(nullptr, document);
    OutputCapture quiet;
    const int order[] = {0, 1, 2, 3, 1, 0, 3, 2, 0};
    for (int t : order)
    {
        SCOPED_TRACE(texts[t]);
        document->TextSet(texts[t]);
        // The destroy queue is flushed before each snapshot, so the comparison sees the content
        // after any queued destruction has run.
        theGUIManager.DestroyQueueFlush();
        std::vector<PieceState> again = Snapshot(document);
        ASSERT_EQ(fresh[t].size(), again.size());
        for (size_t i = 0; i < again.size(); ++i)
        {
            // The parent differs only by being another document's content.
            EXPECT_EQ((Widget*)document->ContentGet(), again[i].parent);
            // The parent is copied over from the fresh snapshot so that operator== compares only
            // the remaining fields.
            again[i].parent = fresh[t][i].parent;
            EXPECT_TRUE(fresh[t][i] == again[i]) << "piece " << i << ": " << again[i].text;
        }
    }
}
