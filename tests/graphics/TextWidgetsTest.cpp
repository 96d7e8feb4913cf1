// Text documents and text entry with the game's fonts on a real window: a
// font run in the title font, non-Latin text the fonts cover, a character
// they do not cover (drawn as '?' and recorded as undefined), the pieces
// drawn only inside the page, and typing Cyrillic into an entry.

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "ScreenTestFixture.h"
#include "GUI/GUIManager.h"
#include "GUI/LabelWidget.h"
#include "GUI/TextDocumentWidget.h"
#include "GUI/TextDocumentWidgetContentContainer.h"
#include "GUI/TextEntryWidget.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/SpriteManager.h"
#include "graphics/TextureManagerOpenGL.h"
#include "input/KeyboardManager.h"
#include "input/Mouse.h"
#include "input/MouseManager.h"
#include "platform/WindowMessages.h"
#include "support/OutputCapture.h"

using namespace Ambrel;

namespace
{
    // Each test gets a real window and a temporary data folder that holds only the fonts (linked
    // from the source tree) and an empty sprite sheet for layer "L". SetUp starts the managers and
    // TearDown stops them in about the reverse order.
    class TextWidgetsTest : public ScreenTesting::ScreenFixture
    {
    protected:
        void SetUp() override
        {
            ScreenFixture::SetUp();
            // Start opens the window. If it fails, the ASSERT ends SetUp before any manager is
            // initialised.
            ASSERT_TRUE(Start());
            // The process id in the folder name keeps test processes that run at the same time
            // from sharing, or deleting, each other's folder.
            folder = std::filesystem::temp_directory_path() / ("ambrel_text_widgets_" + std::to_string(getpid()));
            // Leftovers from an earlier run with the same id are removed first; otherwise
            // create_directory_symlink throws because the link path already exists.
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder / "Graphics" / "GUI" / "L");
            std::filesystem::path data = std::string(AMBREL_SOURCE_DIR) + "/data";
            // The fonts are linked, not copied, so the tests draw with the real font files.
            std::filesystem::create_directory_symlink(data / "Graphics" / "Fonts", folder / "Graphics" / "Fonts");
            std::ofstream(folder / "Graphics" / "GUI" / "L" / "Sprites.json") << "{}";
            // The file manager reads from the temporary folder; its root is given with a trailing
            // '/'.
            ASSERT_TRUE(files.Init((folder.string() + "/").c_str()));
            // The global file manager is swapped for this one, so Find and Push read the temporary
            // folder; TearDown puts the old one back.
            previousFileManager = theFileManager;
            theFileManager = &files;
            ASSERT_TRUE(theTextureManager.Init(0));
            ASSERT_TRUE(theImageManager.Init(0));
            ASSERT_TRUE(theFontManager.Init(0));
            ASSERT_TRUE(theSpriteManager.Init());
            theKeyboardManager.Init();
            Mouse::Area area = {0, 0, 1024, 768};
            theMouseCombined.Init(Point2I(0, 0), area, true);
            // Recording is switched on so Undefined can list the characters each font could not
            // draw. The font manager is global, so TearDown switches it off again.
            theFontManager.UndefinedCharactersRecordSet(true);
            theGUIManager.Init(false, 5, false);
        }

        void TearDown() override
        {
            theGUIManager.Deinit();
            // Calling Init again resets the keyboard state, so characters typed in one test do not
            // reach the next.
            theKeyboardManager.Init();
            theFontManager.UndefinedCharactersRecordSet(false);
            theSpriteManager.Deinit();
            theFontManager.Deinit();
            theImageManager.Deinit();
            theTextureManager.Deinit();
            // The old global is restored before files is deinitialised, so theFileManager never
            // points at a closed manager.
            theFileManager = previousFileManager;
            files.Deinit();
            std::filesystem::remove_all(folder);
            ScreenFixture::TearDown();
        }

        // The layer "L" in the UI font, with a hidden label that loads the
        // title font for the markup.
        bool Push(const std::string& children)
        {
            // Widgets.json is rewritten on every Push. A comma already follows the hidden label,
            // so children must hold at least one JSON object.
            std::ofstream(folder / "Graphics" / "GUI" / "L" / "Widgets.json")
                << R"({"Font": "UI", "Children": [{"Name": "TitleFont", "Type": "Label", "Font": "Title", "Visible": false},)" + children +
                       "]}";
            return theGUIManager.Push("L", nullptr, nullptr);
        }

        void Draw()
        {
            // The frame is read back after drawing, so At and LitCount see this frame's pixels.
            FrameStart();
            theGUIManager.Draw();
            FrameRead();
        }

        // Pixels of the box brighter than the black background.
        int LitCount(int x0, int y0, int x1, int y1)
        {
            // The box is half-open, [x0, x1) by [y0, y1). A pixel counts when red + green + blue
            // exceeds 200: (80, 70, 60) sums to 210 and counts, and pure red (255, 0, 0) counts
            // too.
            int count = 0;
            for (int y = y0; y < y1; y++)
                for (int x = x0; x < x1; x++)
                {
                    ScreenTesting::Pixel p = At(x, y);
                    if (p.red + p.green + p.blue > 200)
                        count++;
                }
            return count;
        }

        // Lists the recorded code points in decimal, each followed by a space. A font with no
        // record gives "".
        static std::string Undefined(Font* font)
        {
            std::string codes;
            for (int i = 0; i < font->UndefinedCharacterCountGet(); i++)
                codes += std::to_string(font->UndefinedCharacterGet(i)) + " ";
            return codes;
        }

        std::filesystem::path folder;
        FileManagerStdio files;
        FileManager* previousFileManager = nullptr;
    };
}

TEST_F(TextWidgetsTest, DocumentRunsNonLatinTextAndAMissingCharacter)
{
    OutputCapture capture;
    ASSERT_TRUE(Push(R"({"Name": "Doc", "Type": "TextDocument", "PositionOffset": "20|30",
        "ClipContainer": {"ClipArea": "0|0|500|200"},
        "Text": "Plain <Font=Title>Big</Font> \u0416\u0438\u0437\u043d\u044c caf\u00e9 \u00c9t\u00e9\n<TextColor=255|0|0|255>\u6c34</TextColor>"})"));
    Font* ui = theFontManager.Find("UI", theFileManager);
    Font* title = theFontManager.Find("Title", theFileManager);
    ASSERT_TRUE(ui && title);
    TextDocumentWidget* document = dynamic_cast<TextDocumentWidget*>(theGUIManager.WidgetGetByPath("L.Doc"));
    ASSERT_NE(nullptr, document);
    ASSERT_EQ(2, document->LineCountGet());
    ASSERT_EQ(3, document->LineGet(0).pieceCount);
    LabelWidget* plain = dynamic_cast<LabelWidget*>(document->LinePieceGet(0, 0));
    LabelWidget* big = dynamic_cast<LabelWidget*>(document->LinePieceGet(0, 1));
    LabelWidget* rest = dynamic_cast<LabelWidget*>(document->LinePieceGet(0, 2));
    ASSERT_TRUE(plain && big && rest);
    EXPECT_STREQ("Plain ", plain->TextGet());
    EXPECT_EQ(ui, plain->FontGet());
    EXPECT_STREQ("Big", big->TextGet());
    EXPECT_EQ(title, big->FontGet());
    EXPECT_EQ(ui, rest->FontGet());
    // The title run is taller: the line's baseline sits below its ascent.
    EXPECT_GE(big->PositionGet().y, title->AscentGet() - 1.0f);
    // Bounds y lies above the baseline, so it is negative. A larger magnitude means the piece
    // reaches higher.
    EXPECT_GT(-big->BoundsGet().y, -plain->BoundsGet().y);

    // Cyrillic and accented letters are the fonts' own; the ideograph is
    // not: it is measured and drawn as '?' and recorded.
    Draw();
    // 27700 is 0x6C34 in decimal. Only the UI font records it, because the Title font drew just
    // "Big".
    EXPECT_EQ("27700 ", Undefined(ui));
    EXPECT_EQ("", Undefined(title));
    Point2F at = document->LinePieceGet(1, 0)->AbsolutePositionGet();
    Box2F box = document->LinePieceGet(1, 0)->BoundsGet();
    EXPECT_GT(box.width, 0.0f);
    int red = 0;
    // The second line's piece is scanned in absolute pixels. Strong red with little green can only
    // come from the TextColor run.
    for (int y = (int)(at.y + box.y); y < (int)(at.y + box.y + box.height); y++)
        for (int x = (int)(at.x + box.x); x < (int)(at.x + box.x + box.width); x++)
            if ((At(x, y).red > 150) && (At(x, y).green < 80))
                red++;
    EXPECT_GT(red, 0);
    EXPECT_GT(LitCount(20, 30, 520, 30 + (int)document->ContentSizeGet().y), 50);
    // Drawing '?' for a missing glyph raises no warning.
    EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
}

TEST_F(TextWidgetsTest, PiecesOutsideThePageAreNotDrawn)
{
    std::string text;
    // "\\n" puts a backslash and n into the JSON, which the parser reads as a line break. That
    // gives 200 lines and one content child per line.
    for (int i = 0; i < 200; i++)
        text += "Line " + std::to_string(i) + "\\n";
    ASSERT_TRUE(Push(R"({"Name": "Doc", "Type": "TextDocument", "PositionOffset": "100|100",
        "ClipContainer": {"ClipArea": "0|0|300|120"}, "Text": ")" + text + "\"}"));
    TextDocumentWidget* document = dynamic_cast<TextDocumentWidget*>(theGUIManager.WidgetGetByPath("L.Doc"));
    ASSERT_NE(nullptr, document);
    ASSERT_EQ(200, document->ContentGet()->ChildCountGet());
    // Scrolling 2000 pixels down puts lines far from the start on the page. The page spans x
    // 100..400 and y 100..220.
    document->ScrollPositionSet(0, 2000);
    Draw();
    // Text inside the page, nothing above or below it.
    EXPECT_GT(LitCount(100, 100, 400, 220), 100);
    EXPECT_EQ(0, LitCount(100, 0, 400, 100));
    EXPECT_EQ(0, LitCount(100, 220, 400, 700));
    int first = -1;
    int last = -1;
    // VisibleRangeGet gives the first and last child index inside the clip area. The scroll puts
    // the first beyond 50, and a 120-pixel page holds fewer than ten lines.
    document->ContentGet()->VisibleRangeGet(document->ContentGet()->ClipAreaEffectiveGet(false), &first, &last);
    EXPECT_GT(first, 50);
    EXPECT_LT(last - first, 10);
}

TEST_F(TextWidgetsTest, TypingCyrillicAndAnUncoveredCharacterIntoAnEntry)
{
    ASSERT_TRUE(Push(R"({"Name": "Entry", "Type": "TextEntry", "PositionOffset": "50|50", "Bounds": "0|0|400|40",
        "AllCharactersAllowed": true, "TextScaleDownToFit": false})"));
    TextEntryWidget* entry = dynamic_cast<TextEntryWidget*>(theGUIManager.WidgetGetByPath("L.Entry"));
    ASSERT_NE(nullptr, entry);
    // Focus sends the typed characters to this entry.
    theGUIManager.FocusSet(entry);
    // "Жив" and U+6C34, then U+1F600 as its UTF-16 pair.
    for (unsigned int unit : {0x0416u, 0x0438u, 0x0432u, 0x6C34u, 0xD83Du, 0xDE00u})
        theKeyboardManager.WindowMessageHandle(nullptr, WM_CHAR, unit, 1);
    // Update publishes the characters for this frame; the GUI update then lets the entry take
    // them.
    theKeyboardManager.Update(true);
    theGUIManager.Update(16);
    // The expected string is UTF-8: two bytes for each Cyrillic letter, three for U+6C34 and four
    // for U+1F600.
    EXPECT_STREQ("\xD0\x96\xD0\xB8\xD0\xB2\xE6\xB0\xB4\xF0\x9F\x98\x80", entry->TextGet());
    Draw();
    Font* ui = theFontManager.Find("UI", theFileManager);
    ASSERT_NE(nullptr, ui);
    // 128512 is 0x1F600. Both uncovered characters are recorded in the order they were drawn.
    EXPECT_EQ("27700 128512 ", Undefined(ui));
    EXPECT_GT(LitCount(50, 50, 450, 90), 30);
}
