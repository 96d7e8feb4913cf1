// Bitmap fonts on a real GL context: loading and sharing, glyph trimming,
// measuring, the undefined-character record, the pixels the three draws and
// the aligned draw put on screen, and the warnings of malformed font files.
//
// The fixture font tests/fixtures/fonts/Graphics/Fonts/Tiny: cells of 8 x 10
// with the baseline 8 below the cell top, character spacing 1, blank space 3
// (so tabs 9), line spacing 12, é drawn as e. Its 40 x 20 image holds, in
// cell-local pixels (x, y, width, height), on row 0:
//   A red (1, 2, 5, 6)   B green (0, 1, 6, 7)   g blue (1, 4, 4, 6)
//   ? yellow (2, 2, 4, 6)   e white (1, 4, 5, 4)
// and on row 1 a second A, magenta, filling its whole cell (never used: the
// first glyph of a character wins).

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScreenTestFixture.h"

#include "OutputCapture.h"
#include "core/Memory.h"
#include "data/ColorRGBA8.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "graphics/FontBitmapDefault.h"
#include "graphics/FontManager.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/TextureManagerOpenGL.h"

using namespace Ambrel;

namespace
{
    const ColorRGBA8 white(255, 255, 255, 255);
    const Point2F unscaled(1.0f, 1.0f);

    struct Rgb
    {
        int red;
        int green;
        int blue;
    };
    const Rgb black = {0, 0, 0};
    const Rgb red = {255, 0, 0};
    const Rgb green = {0, 255, 0};

    class FontTest : public ScreenTesting::ScreenFixture
    {
    protected:
        void SetUp() override
        {
            ScreenFixture::SetUp();
            ASSERT_TRUE(Start());
            folder = std::filesystem::temp_directory_path() / ("ambrel_fonts_" + std::to_string(getpid()));
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            std::filesystem::copy(std::string(AMBREL_TEST_DATA_DIR) + "/fonts", folder, std::filesystem::copy_options::recursive);
            ASSERT_TRUE(files.Init(folder.string().c_str()));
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
            theFileManager = previousFileManager;
            files.Deinit();
            std::filesystem::remove_all(folder);
            ScreenFixture::TearDown();
        }

        // Writes Graphics/Fonts/<name>.json.
        void FontFileWrite(const std::string& name, const std::string& json)
        {
            std::ofstream stream(folder / "Graphics" / "Fonts" / (name + ".json"), std::ios::binary);
            stream << json;
        }

        FontBitmapDefault* TinyLoad()
        {
            return static_cast<FontBitmapDefault*>(theFontManager.Load("Tiny", &files));
        }

        // Every pixel of the box has the colour and the one-pixel ring around
        // it has not (so the box is exactly where and as large as expected).
        testing::AssertionResult BoxLit(int x, int y, int boxWidth, int boxHeight, const Rgb& color) const
        {
            for (int py = y - 1; py <= y + boxHeight; py++)
            {
                for (int px = x - 1; px <= x + boxWidth; px++)
                {
                    bool inside = (px >= x) && (px < x + boxWidth) && (py >= y) && (py < y + boxHeight);
                    ScreenTesting::Pixel p = At(px, py);
                    bool same = (p.red == color.red) && (p.green == color.green) && (p.blue == color.blue);
                    if (inside != same)
                    {
                        return testing::AssertionFailure() << "pixel (" << px << ", " << py << ") is (" << p.red << ", " << p.green << ", " << p.blue
                                                           << ")" << (inside ? " inside" : " outside") << " the box (" << x << ", " << y << ", "
                                                           << boxWidth << ", " << boxHeight << ")";
                    }
                }
            }
            return testing::AssertionSuccess();
        }

        std::filesystem::path folder;
        FileManagerStdio files;
        FileManager* previousFileManager = nullptr;
    };

    void ExpectBox(const Box2F& box, float x, float y, float width, float height, const char* text)
    {
        EXPECT_EQ(Box2F(x, y, width, height), box) << "\"" << text << "\" measured (" << box.x << ", " << box.y << ", " << box.width << ", "
                                                   << box.height << ")";
    }
}

TEST_F(FontTest, LoadTrimsGlyphsAndSharesTheFontPerNameAndFileManager)
{
    OutputCapture capture;
    FontBitmapDefault* font = TinyLoad();
    ASSERT_TRUE(font);
    EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();

    // Trimmed to the opaque pixels, in image space; the baseline offset is
    // from the glyph's top; the first A wins over the second.
    const struct
    {
        unsigned int character;
        Box2F rect;
        float baselineOffset;
    } glyphs[] = {
        {'A', Box2F(1, 2, 5, 6), 6}, {'B', Box2F(8, 1, 6, 7), 7}, {'g', Box2F(17, 4, 4, 6), 4}, {'?', Box2F(26, 2, 4, 6), 6}, {'e', Box2F(33, 4, 5, 4), 4},
    };
    EXPECT_EQ(5, font->GlyphCountGet());
    for (const auto& g : glyphs)
    {
        const FontGlyph* glyph = font->GlyphGet(g.character);
        ASSERT_TRUE(glyph) << (char)g.character;
        EXPECT_EQ(g.rect, glyph->rect) << (char)g.character;
        EXPECT_EQ(g.baselineOffset, glyph->baselineOffset) << (char)g.character;
        EXPECT_TRUE(glyph->image);
    }
    EXPECT_EQ(nullptr, font->GlyphGet(0xE9));  // é is a replacement, not a glyph
    EXPECT_EQ(7.0f, font->AscentGet());       // B
    EXPECT_EQ(2.0f, font->DescentGet());      // g
    EXPECT_EQ(12.0f, font->LineSpacingGet());
    EXPECT_EQ(1.0f, font->CharacterSpacingGet());
    EXPECT_EQ(3.0f, font->BlankSpaceWidthGet());
    EXPECT_EQ(9.0f, font->TabWidthGet());     // none given: 3 x BlankSpaceWidth

    // Shared per (name, file manager); Find neither loads nor counts.
    EXPECT_EQ(font, theFontManager.Find("Tiny", &files));
    EXPECT_EQ(nullptr, theFontManager.Find("Tiny", nullptr));
    EXPECT_EQ(font, theFontManager.Load("Tiny", &files));
    FileManagerStdio otherFiles;
    ASSERT_TRUE(otherFiles.Init(folder.string().c_str()));
    Font* other = theFontManager.Load("Tiny", &otherFiles);
    ASSERT_TRUE(other);
    EXPECT_NE(font, other);
    EXPECT_EQ(2, theFontManager.LoadedCountGet());
    theFontManager.Unload("Tiny", &otherFiles);
    EXPECT_EQ(nullptr, theFontManager.Find("Tiny", &otherFiles));
    otherFiles.Deinit();

    theFontManager.Unload(font);
    EXPECT_EQ(font, theFontManager.Find("Tiny", &files));
    theFontManager.Unload(font);
    EXPECT_EQ(nullptr, theFontManager.Find("Tiny", &files));
    EXPECT_EQ(0, theFontManager.LoadedCountGet());
}

TEST_F(FontTest, MeasuringFollowsSpacesTabsLinesReplacementsAndTheByteOrderMark)
{
    FontBitmapDefault* font = TinyLoad();
    ASSERT_TRUE(font);
    OutputCapture capture;
    // Pen advances: A 5 + 1, B 6 + 1, space 3 + 1, tab 9 + 1. y is the baseline.
    const struct
    {
        const char* text;
        bool includeBlanks;
        Box2F bounds;
    } cases[] = {
        {"", true, Box2F()},
        {"A", false, Box2F(0, -6, 5, 6)},
        {"AB", false, Box2F(0, -7, 12, 7)},
        {"A B", false, Box2F(0, -7, 16, 7)},            // the union of the two glyphs
        {"A B", true, Box2F(0, -7, 16, 7)},             // the space's strip lies inside it
        {"A ", false, Box2F(0, -6, 5, 6)},
        {"A ", true, Box2F(0, -6, 9, 6)},               // strip (6, -1, 3, 1)
        {" ", false, Box2F()},
        {" ", true, Box2F(0, -1, 3, 1)},
        {"\tA", false, Box2F(10, -6, 5, 6)},            // tab: 3 x 3 + 1
        {"\tA", true, Box2F(0, -6, 15, 6)},
        {"g", false, Box2F(0, -4, 4, 6)},               // 2 below the baseline
        {"A\nB", false, Box2F(0, -6, 6, 18)},           // B on the next baseline, 12 lower
        {"\xC3\xA9", false, Box2F(0, -4, 5, 4)},        // é drawn as e
        {"\xEF\xBB\xBF" "A", false, Box2F(0, -6, 5, 6)},   // byte-order mark
        {"A\xEF\xBB\xBF" "B", false, Box2F(0, -7, 12, 7)}, // anywhere
        {"Z", false, Box2F(0, -6, 4, 6)},               // no glyph: '?'
        {"A\xFF" "B", false, Box2F(0, -6, 5, 6)},       // malformed: the walk ends there
    };
    for (const auto& c : cases)
        ExpectBox(font->BoundsGet(c.text, c.includeBlanks), c.bounds.x, c.bounds.y, c.bounds.width, c.bounds.height, c.text);
    ExpectBox(font->BoundsGet("AB", 1, false), 0, -6, 5, 6, "AB, 1 byte");
    ExpectBox(font->BoundsGet("AB", 0, true), 0, 0, 0, 0, "AB, 0 bytes");
    theFontManager.Unload(font);
}

// A walk hands on, after every character, exactly what measuring that
// prefix gives, and stops when asked; the one-pass walk of the bitmap font
// and the measuring walk of the base agree.
TEST_F(FontTest, BoundsWalkGivesEveryPrefixsBounds)
{
    FontBitmapDefault* font = TinyLoad();
    ASSERT_TRUE(font);
    struct Step
    {
        int bytes;
        Box2F bounds;
    };
    struct Walk
    {
        std::vector<Step> steps;
        int stopAfter;
        static bool Visit(int bytes, const Box2F& bounds, void* data)
        {
            Walk* walk = (Walk*)data;
            walk->steps.push_back({bytes, bounds});
            return (int)walk->steps.size() < walk->stopAfter;
        }
    };
    const char* text = "A\tB \xC3\xA9\xEF\xBB\xBFg Z";
    for (bool includeBlanks : {false, true})
    {
        for (bool wordEnds : {false, true})
        {
            for (int limit : {-1, 6, 0})
            {
                Walk walk = {{}, 1000};
                font->BoundsWalk(text, limit, includeBlanks, wordEnds, &Walk::Visit, &walk);
                Walk slow = {{}, 1000};
                font->Font::BoundsWalk(text, limit, includeBlanks, wordEnds, &Walk::Visit, &slow);
                // Every character, or those followed by a blank or the end.
                std::vector<int> expected;
                for (int end : wordEnds ? std::vector<int>{1, 3, 10, 12} : std::vector<int>{1, 2, 3, 4, 6, 9, 10, 11, 12})
                    if ((limit < 0) || (end <= limit))
                        expected.push_back(end);
                if (wordEnds && (limit == 6))
                    expected.push_back(6);
                ASSERT_EQ(expected.size(), walk.steps.size());
                ASSERT_EQ(expected.size(), slow.steps.size());
                for (size_t i = 0; i < expected.size(); ++i)
                {
                    SCOPED_TRACE(testing::Message() << "blanks " << includeBlanks << " word ends " << wordEnds << " limit " << limit << " step " << i);
                    EXPECT_EQ(expected[i], walk.steps[i].bytes);
                    EXPECT_EQ(expected[i], slow.steps[i].bytes);
                    Box2F measured = font->BoundsGet(text, expected[i], includeBlanks);
                    EXPECT_EQ(measured, walk.steps[i].bounds);
                    EXPECT_EQ(measured, slow.steps[i].bounds);
                }
            }
        }
    }
    Walk stopped = {{}, 3};
    font->BoundsWalk(text, -1, true, false, &Walk::Visit, &stopped);
    EXPECT_EQ(3u, stopped.steps.size());
    theFontManager.Unload(font);
}

TEST_F(FontTest, WordsFitAgreesWithTheWalkForEveryRoom)
{
    // The bitmap font's own search against the general one built on the
    // walk: glyphs of every kind (narrow, wide, drawing nothing), spacing
    // that pulls letters together, replacements to and from a blank, two-
    // and three-byte characters, a missing one, the byte order mark, broken
    // text, counts that cut a character, rooms from none to all.
    FontBitmapDefault font;
    ASSERT_TRUE(font.Init(0));
    const struct
    {
        const char* character;
        Box2F rect;
    } glyphs[] = {
        {"a", Box2F(0, 0, 5, 6)}, {"b", Box2F(0, 0, 9, 8)}, {"i", Box2F(0, 0, 1, 6)}, {"?", Box2F(0, 0, 4, 6)},
        {"_", Box2F(0, 0, 3, 0)}, {"\xC3\xA9", Box2F(0, 0, 6, 9)}, {"\xE2\x82\xAC", Box2F(0, 0, 7, 7)}, {"x", Box2F(0, 0, 4, 4)},
    };
    for (const auto& g : glyphs)
    {
        FontGlyph glyph;
        glyph.rect = g.rect;
        glyph.baselineOffset = g.rect.height;
        font.GlyphAdd(g.character, &glyph);
    }
    font.CharacterSpacingSet(-2.0f);
    font.BlankSpaceWidthSet(3.0f);
    font.TabWidthSet(8.0f);
    // A no-break space drawn as a blank (but no word end), 'y' as 'x'.
    ASSERT_TRUE(font.ReplacementsSet(" x", "\xC2\xA0y"));
    const char* const texts[] = {
        "ab ba i", "  ab", "a\tb\t\tab", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC b", "a\xC2\xA0" "b yy", "a__b _ i",
        "\xEF\xBB\xBF" "ab ab", "a\xF0\x9F\x98\x80 b", "ab \xC3( b", "ab\xC3", "bbbbbbbbbb bbbbbbbbbb", "",
    };
    for (const char* text : texts)
    {
        int length = (int)strlen(text);
        for (int byteCount = 0; byteCount <= length; ++byteCount)
        {
            for (float limit : {-1.0f, 0.0f, 3.0f, 7.0f, 12.0f, 20.0f, 33.0f, 1000.0f})
            {
                for (float scale : {1.0f, 1.5f})
                {
                    Font::WordsFit fast;
                    Font::WordsFit general;
                    font.WordsFitGet(text, byteCount, limit, scale, &fast);
                    font.Font::WordsFitGet(text, byteCount, limit, scale, &general);
                    SCOPED_TRACE(testing::Message() << "\"" << text << "\" bytes " << byteCount << " limit " << limit << " scale " << scale);
                    ASSERT_EQ(general.overflow, fast.overflow);
                    ASSERT_EQ(general.fitBytes, fast.fitBytes);
                    ASSERT_EQ(general.fitLeft, fast.fitLeft);
                    ASSERT_EQ(general.fitWidth, fast.fitWidth);
                    ASSERT_EQ(general.blankFound, fast.blankFound);
                    if (general.blankFound)
                    {
                        ASSERT_EQ(general.blankBytes, fast.blankBytes);
                        ASSERT_EQ(general.blankLeft, fast.blankLeft);
                        ASSERT_EQ(general.blankWidth, fast.blankWidth);
                    }
                }
            }
        }
    }
    font.Deinit();
}

TEST_F(FontTest, MissingCharactersAreRecordedOnlyWhileRecordingIsOn)
{
    FontBitmapDefault* font = TinyLoad();
    ASSERT_TRUE(font);
    EXPECT_FALSE(theFontManager.UndefinedCharactersRecordCheck());
    font->BoundsGet("Z", false);
    EXPECT_EQ(0, font->UndefinedCharacterCountGet());

    theFontManager.UndefinedCharactersRecordSet(true);
    // é has a replacement and \n, space and tab are not characters to draw.
    font->BoundsGet("\xE2\x82\xAC Z\tZ\n\xC3\xA9" "AB", false);
    ASSERT_EQ(2, font->UndefinedCharacterCountGet());
    EXPECT_EQ(0x5Au, font->UndefinedCharacterGet(0));
    EXPECT_EQ(0x20ACu, font->UndefinedCharacterGet(1));

    OutputCapture capture;
    theFontManager.UndefinedCharactersDebugPrint();
    EXPECT_EQ("FontManager::UndefinedCharactersDebugPrint -- Characters may not appear\n"
              "correctly in the debug output window, so check the log file using a text\n"
              "editor that supports UTF-8.\n"
              "Tiny\n"
              "   Z (0x00005a)\n"
              "   \xE2\x82\xAC (0x0020ac)\n",
              capture.OutputGet());
    theFontManager.Unload(font);
}

TEST_F(FontTest, DrawPutsEachGlyphBoxAtThePenPosition)
{
    Font* font = TinyLoad();
    ASSERT_TRUE(font);
    FrameStart();
    // Pen at (100, 100): A's top-left 6 above the baseline, B 7 above and 6 on.
    font->Draw("AB", Point2F(100, 100), white, unscaled, 0.0f, 0.0f);
    // The byte-count draw stops after A; the replacement draws é as e.
    font->Draw("AB", 1, Point2F(100, 200), white, unscaled, 0.0f, 0.0f);
    font->Draw("\xC3\xA9", Point2F(300, 100), white, unscaled, 0.0f, 0.0f);
    // Scaled by 2 about the pen: A covers (500, 188) to (510, 200).
    font->Draw("A", Point2F(500, 200), white, Point2F(2, 2), 0.0f, 0.0f);
    FrameRead();
    EXPECT_TRUE(BoxLit(100, 94, 5, 6, red));
    EXPECT_TRUE(BoxLit(106, 93, 6, 7, green));
    EXPECT_TRUE(BoxLit(100, 194, 5, 6, red));
    EXPECT_TRUE(Near(106, 196, 0, 0, 0));
    EXPECT_TRUE(BoxLit(300, 96, 5, 4, Rgb{255, 255, 255}));
    // Inside the scaled glyph (its edge pixels blend with the transparent
    // neighbours of the sheet under linear filtering).
    EXPECT_TRUE(Near(501, 189, 255, 0, 0));
    EXPECT_TRUE(Near(508, 198, 255, 0, 0));
    EXPECT_TRUE(Near(511, 194, 0, 0, 0));
    EXPECT_TRUE(Near(504, 186, 0, 0, 0));
    theFontManager.Unload(font);
}

TEST_F(FontTest, ClippedDrawCutsGlyphsExactlyAtTheClipEdge)
{
    Font* font = TinyLoad();
    ASSERT_TRUE(font);
    FrameStart();
    // A covers (100, 94)-(105, 100), B (106, 93)-(112, 100); the clip keeps
    // x 102 to 108 and y 90 to 98.
    font->Draw("AB", Point2F(100, 100), Box2F(102, 90, 6, 8), white, unscaled, 0.0f, 0.0f);
    // A clip that misses the text draws nothing.
    font->Draw("AB", Point2F(100, 200), Box2F(0, 0, 50, 50), white, unscaled, 0.0f, 0.0f);
    // Scaled by 2 about (400, 300): A covers x 400 to 410, B 412 to 424; the
    // clip edge x = 415 falls in the middle of B's second texel column.
    font->Draw("AB", Point2F(400, 300), Box2F(404, 250, 11, 100), white, Point2F(2, 2), 0.0f, 0.0f);
    FrameRead();
    EXPECT_TRUE(BoxLit(102, 94, 3, 4, red));
    EXPECT_TRUE(BoxLit(106, 93, 2, 5, green));
    for (int x = 95; x < 115; x++)
        EXPECT_TRUE(Near(x, 196, 0, 0, 0)) << x;
    EXPECT_TRUE(Near(403, 294, 0, 0, 0));    // cut at 404
    EXPECT_TRUE(Near(404, 294, 255, 0, 0));
    EXPECT_TRUE(Near(408, 294, 255, 0, 0));
    EXPECT_TRUE(Near(413, 294, 0, 255, 0));
    EXPECT_TRUE(Near(414, 294, 0, 255, 0));
    EXPECT_TRUE(Near(415, 294, 0, 0, 0));    // cut at 415
    EXPECT_TRUE(Near(420, 294, 0, 0, 0));
    theFontManager.Unload(font);
}

TEST_F(FontTest, AlignedDrawCentresEachLineWithinTheBlockAndSnapsToPixels)
{
    Font* font = TinyLoad();
    ASSERT_TRUE(font);
    const Box2F rect(200, 200, 100, 60);
    // "AB\nA" measures (0, -7, 12, 19) with blanks: the block's pen is at
    // (244, 227.5); each line gets a box of width 12 and height 9.5, so "AB"
    // starts at (244, 228.75) and "A" at (247.5, 240.25), snapped to
    // (244, 229) and (248, 240).
    EXPECT_EQ(Point2F(244, 233.5f), font->AlignedPositionGet("AB", rect, Font::ALIGN_CENTER, false, unscaled));
    FrameStart();
    font->DrawAligned("AB\nA", rect, Font::ALIGN_CENTER, false, white, unscaled, 0.0f, 0.0f, true);
    FrameRead();
    EXPECT_TRUE(BoxLit(244, 223, 5, 6, red));
    EXPECT_TRUE(BoxLit(250, 222, 6, 7, green));
    EXPECT_TRUE(BoxLit(248, 234, 5, 6, red));
    theFontManager.Unload(font);
}

TEST_F(FontTest, AlignedPositionsForEveryFlag)
{
    Font* font = TinyLoad();
    ASSERT_TRUE(font);
    // "AB" measures (0, -7, 12, 7) with blanks; the font's metrics are
    // ascent 7 and descent 2.
    const Box2F rect(10, 20, 100, 50);
    const struct
    {
        int alignment;
        bool useFontMetrics;
        Point2F scale;
        Point2F position;
    } cases[] = {
        {0, false, unscaled, Point2F(10, 27)},
        {Font::ALIGN_CENTER_HORIZONTAL, false, unscaled, Point2F(54, 27)},
        {Font::ALIGN_RIGHT, false, unscaled, Point2F(98, 27)},
        {Font::ALIGN_CENTER_VERTICAL, false, unscaled, Point2F(10, 48.5f)},
        {Font::ALIGN_BOTTOM, false, unscaled, Point2F(10, 70)},
        {Font::ALIGN_CENTER, true, unscaled, Point2F(54, 47.5f)},
        {Font::ALIGN_BOTTOM, true, unscaled, Point2F(10, 68)},
        {Font::ALIGN_RIGHT | Font::ALIGN_BOTTOM, false, Point2F(2, 3), Point2F(86, 70)},
        {Font::ALIGN_CENTER_VERTICAL, true, Point2F(2, 2), Point2F(10, 50)},  // left by metrics: not measured
    };
    for (const auto& c : cases)
    {
        Point2F position = font->AlignedPositionGet("AB", rect, c.alignment, c.useFontMetrics, c.scale);
        EXPECT_EQ(c.position, position) << "alignment " << c.alignment << (c.useFontMetrics ? " by metrics" : "") << ": (" << position.x << ", "
                                        << position.y << ")";
    }
    theFontManager.Unload(font);
}

TEST_F(FontTest, MalformedFontFilesWarnAndGiveNoFont)
{
    // The fixture's numbers; each case changes or drops some of them.
    const char* const keys[] = {"Width", "Height", "Ascent", "LineSpacing", "CharacterSpacing", "BlankSpaceWidth"};
    const char* const values[] = {"8", "10", "8", "12", "1", "3"};
    auto numbersWithout = [&](const std::string& skipped) {
        std::string text;
        for (int i = 0; i < 6; i++)
            if (skipped != keys[i])
                text += std::string("\"") + keys[i] + "\": " + values[i] + ", ";
        return text;
    };
    const std::string numbers = numbersWithout("");
    const std::string bitmaps = R"("Bitmaps": [{"Name": "Tiny", "Lines": ["ABg?e"]}])";
    auto without = [&](const std::string& key) { return "{" + numbersWithout(key) + bitmaps + "}"; };
    auto with = [&](const std::string& extra) { return "{" + numbers + extra + "}"; };
    const std::string file = "\"Fonts/Bad\"\n";
    const struct
    {
        std::string json;
        std::string warning;
    } cases[] = {
        {without("Width"), "FontManager::Load -- unable to get width from font file: " + file},
        {without("Height"), "FontManager::Load -- unable to get height from font file: " + file},
        {without("Ascent"), "FontManager::Load -- unable to get ascent from font file: " + file},
        {without("LineSpacing"), "FontManager::Load -- unable to get line spacing from font file: " + file},
        {without("CharacterSpacing"), "FontManager::Load -- unable to get character spacing from font file: " + file},
        {without("BlankSpaceWidth"), "FontManager::Load -- unable to get BlankSpaceWidth from font file: " + file},
        {R"({"Width": "8", "Height": 10, "Ascent": 8, "LineSpacing": 12, "CharacterSpacing": 1, "BlankSpaceWidth": 3, )" + bitmaps + "}",
         "FontManager::Load -- unable to get width from font file: " + file},
        {R"({"Width": 8, "Height": 10, "Ascent": true, "LineSpacing": 12, "CharacterSpacing": 1, "BlankSpaceWidth": null, )" + bitmaps + "}",
         "FontManager::Load -- unable to get ascent from font file: " + file + "FontManager::Load -- unable to get BlankSpaceWidth from font file: " + file},
        {with(R"("MapSrc": "x", )" + bitmaps), "FontManager::Load -- found MapSrc, but not MapDst in font file: " + file},
        {with(R"("MapDst": "x", )" + bitmaps), "FontManager::Load -- found MapDst, but not MapSrc in font file: " + file},
        {with(R"("MapSrc": "\u00e9a", "MapDst": "e", )" + bitmaps),
         "FontManager::Load -- problem occurred when setting the character replacements for font file: " + file},
        {with(R"("Bitmaps": [])"), "FontManager::Load -- Bitmaps array is empty in font file: " + file},
        {with(R"("Bitmaps": {"Name": "Tiny", "Lines": ["A"]})"), "FontManager::Load -- unable to get Bitmaps array from font file: " + file},
        {"{" + numbers + R"("TabWidth": 4})", "FontManager::Load -- unable to get Bitmaps array from font file: " + file},
        {with(R"("Bitmaps": [{"Lines": ["A"]}])"), "FontManager::Load -- Unable to get bitmap name from file: " + file},
        {with(R"("Bitmaps": ["Tiny"])"), "FontManager::Load -- Unable to get bitmap name from file: " + file},
        {with(R"("Bitmaps": [{"Name": "Nowhere", "Lines": ["A"]}])"),
         "FontManager::Load -- Unable to get load image \"Fonts/Nowhere\" from file: " + file},
        {with(R"("Bitmaps": [{"Name": "Tiny"}])"), "FontManager::Load -- Unable to get the Lines table from font file: " + file},
        {with(R"("Bitmaps": [{"Name": "Tiny", "Lines": []}])"), "FontManager::Load -- Unable to get the Lines table from font file: " + file},
        {with(R"("Bitmaps": [{"Name": "Tiny", "Lines": ["AB", 5]}])"), "FontManager::Load -- Unable to get line of characters from font file: " + file},
        // The sixth cell of a row and the third row lie outside the 40 x 20 image.
        {with(R"("Bitmaps": [{"Name": "Tiny", "Lines": ["ABg?eQ"]}])"), "FontManager::Load -- Character 81 specified outside the bitmap in font: " + file},
        {with(R"("Bitmaps": [{"Name": "Tiny", "Lines": ["A", "A", "x"]}])"), "FontManager::Load -- Character 120 specified outside the bitmap in font: " + file},
        // A later bitmap that fails takes the whole font (and the first image) with it.
        {with(R"("Bitmaps": [{"Name": "Tiny", "Lines": ["A"]}, {"Name": "Tiny", "Lines": [""]}, {"Name": "Nowhere", "Lines": ["B"]}])"),
         "FontManager::Load -- Unable to get load image \"Fonts/Nowhere\" from file: " + file},
        // Malformed UTF-8 never gets past the JSON parser.
        {with("\"Bitmaps\": [{\"Name\": \"Tiny\", \"Lines\": [\"A\xFF\"]}]"), "FontManager::Load -- unable to load font file: \"Bad\"\n"},
        {"[1, 2]", "FontManager::Load -- unable to load font file: \"Bad\"\n"},
        {"{\"Width\": ", "FontManager::Load -- unable to load font file: \"Bad\"\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        FontFileWrite("Bad", c.json);
        OutputCapture capture;
        EXPECT_EQ(nullptr, theFontManager.Load("Bad", &files));
        EXPECT_TRUE(capture.WarningContains(c.warning.c_str())) << capture.WarningsGet();
        EXPECT_EQ(0, theFontManager.LoadedCountGet());
    }

    // Every missing number is reported in one load.
    FontFileWrite("Bad", "{" + bitmaps + "}");
    OutputCapture capture;
    EXPECT_EQ(nullptr, theFontManager.Load("Bad", &files));
    EXPECT_EQ(6, capture.WarningCountGet()) << capture.WarningsGet();
    EXPECT_TRUE(capture.WarningContains(("FontManager::Load -- unable to get BlankSpaceWidth from font file: " + file).c_str()));

    capture.Clear();
    EXPECT_EQ(nullptr, theFontManager.Load("Missing", &files));
    EXPECT_TRUE(capture.WarningContains("FontManager::Load -- unable to load font file: \"Missing\"\n")) << capture.WarningsGet();
}

TEST_F(FontTest, HandBuiltFontsKeepTheFirstGlyphAndCheckTheirReplacements)
{
    FontBitmapDefault font;
    ASSERT_TRUE(font.Init(0));
    FontGlyph tall;
    tall.rect = Box2F(0, 0, 4, 10);
    tall.baselineOffset = 8;
    FontGlyph wide;
    wide.rect = Box2F(0, 0, 9, 3);
    wide.baselineOffset = 3;
    font.GlyphAdd("x", &tall);
    font.GlyphAdd("x", &wide);        // the first one stays
    font.GlyphAdd("\xC3", &wide);     // cannot be decoded: ignored
    font.GlyphAdd("y", nullptr);
    EXPECT_EQ(1, font.GlyphCountGet());
    EXPECT_EQ(4.0f, font.GlyphGet('x')->rect.width);
    EXPECT_EQ(8.0f, font.AscentGet());
    EXPECT_EQ(2.0f, font.DescentGet());
    font.GlyphAdd("\xE2\x82\xAC", &wide);
    EXPECT_EQ(9.0f, font.GlyphGet(0x20AC)->rect.width);
    EXPECT_EQ(8.0f, font.AscentGet());    // each only ever grows
    EXPECT_EQ(2.0f, font.DescentGet());

    // é and y drawn as x.
    EXPECT_TRUE(font.ReplacementsSet("xx", "\xC3\xA9y"));
    EXPECT_EQ(Box2F(0, -8, 4, 10), font.BoundsGet("\xC3\xA9", false));
    EXPECT_EQ(Box2F(0, -8, 4, 10), font.BoundsGet("y", false));
    const struct
    {
        const char* destination;
        const char* source;
        bool result;
    } cases[] = {
        {"", "", true},
        {"e", "\xC3\xA9" "a", false},   // lengths in characters differ
        {"ee", "\xC3\xA9", false},
        {"e", "\xFF", false},           // malformed
        {"\xE2\x82", "e", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, font.ReplacementsSet(c.destination, c.source)) << c.destination << " <- " << c.source;
    font.Deinit();
}
