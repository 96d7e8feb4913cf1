// The game's fonts (data/Graphics/Fonts, baked by tools/fontbake) as the
// game loads them: each comes up through the font manager without a warning
// and has a glyph for every character of every text file under data/Text and
// of the default character set; drawn, a text lights exactly the box the
// font measures for it.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ScreenTestFixture.h"

#include "../tools/DefaultCharacterSet.h"
#include "OutputCapture.h"
#include "core/Unicode.h"
#include "data/Box2F.h"
#include "data/ColorRGBA8.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "data/Point2F.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/TextureManagerOpenGL.h"

using namespace Ambrel;

namespace
{
    // Root for both the text files and the file manager the fixture installs, so fonts and texts
    // come from the same data folder.
    const std::string dataFolder = std::string(AMBREL_SOURCE_DIR) + "/data";
    // Names passed to the font manager's Load; each font is checked against every collected text.
    const char* const gameFonts[] = {"UI", "Title"};

    // Depth-first walk that appends each string leaf, whether it sits in an array or is an
    // object's value; object keys, numbers, booleans and null add nothing.
    void StringsCollect(JSONValue* value, std::vector<std::string>* texts)
    {
        if (value->StringCheck())
            texts->push_back(value->StringGet());
        for (int i = 0; value->ArrayCheck() && i < value->SizeGet(); i++)
            StringsCollect(value->ArrayGet(i), texts);
        // A default JSONObjectIterator is used when the value is not an object, and the loop body
        // runs only while the iterator is valid.
        for (JSONObjectIterator it = value->ObjectCheck() ? value->ObjectIteratorGet() : JSONObjectIterator(); it.ValidCheck(); it.Next())
            StringsCollect(it.ValueGet(), texts);
    }

    // Every string of every text file (Text/<language>/<file>.json).
    std::vector<std::string> TextsGet()
    {
        std::vector<std::string> texts;
        std::vector<std::filesystem::path> files;
        // The search is recursive, so every language folder is included; only regular .json files
        // are taken.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder + "/Text"))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                files.push_back(entry.path());
        // Directory iteration order is unspecified, so sorting keeps the strings, and any failure
        // message, the same on every run.
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& path : files)
        {
            std::ifstream stream(path, std::ios::binary);
            // The whole file is read in binary so the UTF-8 bytes reach the parser unchanged.
            std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
            std::unique_ptr<JSONValue> document(JSONParser::Parse(text.data(), (int)text.size(), path.string().c_str()));
            // A file that fails to parse, or is not an object, fails the test, but the loop goes
            // on so the other files are still collected.
            EXPECT_TRUE(document && document->ObjectCheck()) << path;
            if (document)
                StringsCollect(document.get(), &texts);
        }
        return texts;
    }

    // Concatenates the code points in ascending set order; a code point the encoder gives no bytes
    // for adds nothing, since a negative length is clamped to 0.
    std::string Utf8Get(const std::set<uint32_t>& codePoints)
    {
        std::string text;
        for (uint32_t c : codePoints)
        {
            // Eight bytes leaves room beyond the four that one UTF-8 character needs.
            char bytes[8] = {};
            int length = UnicodeCharacterToUTF8(bytes, c, (int)sizeof(bytes));
            text.append(bytes, (size_t)std::max(0, length));
        }
        return text;
    }

    class GameFontsTest : public ScreenTesting::ScreenFixture
    {
    protected:
        // The file manager is swapped in before the texture, image and font managers start, and
        // TearDown undoes the same steps in reverse.
        void SetUp() override
        {
            ScreenFixture::SetUp();
            ASSERT_TRUE(Start());
            ASSERT_TRUE(files.Init(dataFolder.c_str()));
            // Kept so TearDown can restore the global before this fixture's file manager is
            // deinitialised.
            previousFileManager = theFileManager;
            theFileManager = &files;
            ASSERT_TRUE(theTextureManager.Init(0));
            ASSERT_TRUE(theImageManager.Init(0));
            ASSERT_TRUE(theFontManager.Init(0));
        }

        void TearDown() override
        {
            theFontManager.Deinit();
            theImageManager.Deinit();
            theTextureManager.Deinit();
            // Restored before files.Deinit so the global never points at a deinitialised manager.
            theFileManager = previousFileManager;
            files.Deinit();
            ScreenFixture::TearDown();
        }

        FileManagerStdio files;
        FileManager* previousFileManager = nullptr;
    };

    TEST_F(GameFontsTest, LoadWithoutWarningsAndHaveAGlyphForEveryCharacterOfTheTexts)
    {
        std::vector<std::string> texts = TextsGet();
        ASSERT_FALSE(texts.empty()) << "no texts under " << dataFolder << "/Text";
        // Adds the default character set, so the glyph check also covers characters no text uses
        // yet.
        texts.push_back(Utf8Get(DefaultCharacterSet::GlyphsGet()));
        texts.push_back(Utf8Get(DefaultCharacterSet::BlanksGet()));

        // One capture spans both fonts' loads, so a warning from either fails the check at the
        // end.
        OutputCapture capture;
        // With recording on, measuring a text notes each character the font lacks; the assertion
        // stops at the first text that has one and prints its code point in hex.
        theFontManager.UndefinedCharactersRecordSet(true);
        for (const char* name : gameFonts)
        {
            SCOPED_TRACE(name);
            Font* font = theFontManager.Load(name, &files);
            ASSERT_TRUE(font);
            for (const std::string& text : texts)
            {
                // The measured box is discarded; only the undefined-character record is wanted.
                font->BoundsGet(text.c_str(), true);
                ASSERT_EQ(font->UndefinedCharacterCountGet(), 0) << "\"" << text << "\" needs U+" << std::hex << font->UndefinedCharacterGet(0);
            }
            theFontManager.Unload(font);
        }
        EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
    }

    // The glyphs' outlines are dark but not black, so on a black frame every
    // drawn pixel shows.
    TEST_F(GameFontsTest, DrawnTextLightsExactlyItsMeasuredBox)
    {
        struct Line
        {
            const char* font;
            const char* text;
            Point2F position;  // pen start, on the baseline
        };
        const Line lines[] = {
            {"Title", "Ambrel", Point2F(100.0f, 120.0f)},
            {"UI", "Hold Left Shift to edit the level", Point2F(100.0f, 300.0f)},
            {"UI", "\xC3\x9C" "ber \xC3\x89t\xC3\xA9 \xD0\x81\xD0\xB6 \xC4\xB2s \xC5\x92uvre \xC2\xBFQu\xC3\xA9?", Point2F(100.0f, 400.0f)},
        };
        const ColorRGBA8 gold(246, 196, 72, 255);
        for (const Line& line : lines)
        {
            SCOPED_TRACE(line.text);
            Font* font = theFontManager.Load(line.font, &files);
            ASSERT_TRUE(font);
            // The box is relative to the pen. For a pen at (100, 120) and a box at (2, -40), lit
            // pixels should start at (102, 80).
            Box2F box = font->BoundsGet(line.text, false);
            FrameStart();
            font->Draw(line.text, line.position, gold, Point2F(1.0f, 1.0f), 0.0f, 0.0f);
            FrameRead();
            // x0 and y0 start past the frame and x1 and y1 start at -1, so the first lit pixel
            // sets all four; x1 still at -1 means nothing was drawn.
            int x0 = width, y0 = height, x1 = -1, y1 = -1;
            bool goldSeen = false;
            for (int y = 0; y < height; y++)
            {
                for (int x = 0; x < width; x++)
                {
                    ScreenTesting::Pixel p = At(x, y);
                    // Pure black is the untouched background.
                    if (p.red == 0 && p.green == 0 && p.blue == 0)
                        continue;
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                    // White glyphs take the draw colour.
                    goldSeen = goldSeen || (p.red == gold.red && p.green == gold.green && p.blue == gold.blue);
                }
            }
            ASSERT_GE(x1, 0) << "nothing drawn";
            // The extents are inclusive, hence the +1: pixels 100 through 149 give a width of 50.
            // The comparison is exact, so the measured box must fall on whole pixels.
            EXPECT_EQ(Box2F((float)x0, (float)y0, (float)(x1 - x0 + 1), (float)(y1 - y0 + 1)),
                      Box2F(line.position.x + box.x, line.position.y + box.y, box.width, box.height));
            // At least one pixel must match the draw colour exactly.
            EXPECT_TRUE(goldSeen);
            // Each font is unloaded before the next line loads its own.
            theFontManager.Unload(font);
        }
    }
}
