// fontbake, run as a game maker runs it: fonts rendered from DejaVu and
// imported from hand-written .fnt files come out as font files the engine's
// loader accepts, with every glyph inside its own cell on the baseline, the
// same bytes on every run, and bad input refused with a message.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BakedFontRead.h"
#include "DefaultCharacterSet.h"
#include "core/Allocator.h"
#include "core/Memory.h"
#include "data/File.h"
#include "data/FileManagerStdio.h"
#include "data/FileTestFolder.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"

using namespace Ambrel;
using BakedFontRead::Cell;
using BakedFontRead::Ink;

namespace
{
    // The TrueType font that every render case feeds to fontbake.
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // status is the tool's exit code, or -1 when it did not exit normally; errors holds what it
    // wrote to stderr.
    struct RunResult
    {
        int status = -1;
        std::string errors;
    };

    // Wraps text in single quotes for the shell and writes each quote inside as close, escaped
    // quote, reopen: it's becomes 'it'\''s'. This keeps names such as "page one.png" and the name
    // ending in a double quote as single arguments.
    std::string Quote(const std::string& text)
    {
        std::string out = "'";
        for (char c : text)
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }

    // Builds one shell command from the AMBREL_FONTBAKE command and the quoted arguments, sends
    // stdout and stderr to files in the test folder, and runs it with std::system.
    RunResult FontBake(const FileTestFolder& folder, const std::vector<std::string>& arguments)
    {
        std::string command = Quote(AMBREL_FONTBAKE);
        for (const std::string& argument : arguments)
            command += " " + Quote(argument);
        command += " >" + Quote(folder.Get("stdout.txt")) + " 2>" + Quote(folder.Get("stderr.txt"));
        int status = std::system(command.c_str());
        RunResult result;
        // WIFEXITED and WEXITSTATUS decode the POSIX wait status that std::system returns; a run
        // ended by a signal reports -1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.errors = folder.Read("stderr.txt");
        return result;
    }

    // a is taken by value, so the copy is extended and returned and the caller's vector stays as
    // it was.
    std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // Every file of a folder, by name, with its bytes.
    std::vector<std::pair<std::string, std::string>> FolderContents(const std::string& path)
    {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : std::filesystem::directory_iterator(path))
        {
            std::ifstream stream(entry.path(), std::ios::binary);
            files.emplace_back(entry.path().filename().string(), std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>()));
        }
        // Sorted by name, so two folders can be compared entry by entry whatever order the
        // directory lists them in.
        std::sort(files.begin(), files.end());
        return files;
    }

    // Whatever the font, every glyph lies inside its own cell with a clear
    // margin (so nothing reaches a neighbour), nothing lies outside the
    // cells, and the sheets are 8-bit RGBA.
    void CellsCheck(const BakedFontRead::Font& font)
    {
        // An ASSERT inside this void helper leaves only the helper; the calling test carries on
        // after it.
        ASSERT_TRUE(font.valid) << font.problem;
        ASSERT_GT(font.width, 2);
        ASSERT_GT(font.height, 2);
        std::vector<std::vector<bool>> covered;
        for (const BakedFontRead::Sheet& sheet : font.sheets)
        {
            EXPECT_EQ(sheet.bitDepth, 8) << sheet.name;
            // In the PNG header, colour type 6 is RGBA and bit depth 8 means 8 bits per channel.
            EXPECT_EQ(sheet.colorType, 6) << sheet.name;
            // One flag per pixel of each sheet, set for every pixel that some cell covers.
            covered.emplace_back((size_t)sheet.width * sheet.height, false);
        }
        std::set<uint32_t> seen;
        for (const Cell& cell : font.cells)
        {
            const BakedFontRead::Sheet& sheet = font.sheets[(size_t)cell.sheet];
            ASSERT_LE(cell.x + font.width, sheet.width) << "U+" << std::hex << cell.codePoint;
            ASSERT_LE(cell.y + font.height, sheet.height) << "U+" << std::hex << cell.codePoint;
            // insert's second member is false for a code point already seen, so a character listed
            // twice fails here.
            EXPECT_TRUE(seen.insert(cell.codePoint).second) << "listed twice: U+" << std::hex << cell.codePoint;
            Ink ink = font.InkGet(cell);
            if (ink.width)
            {
                // The strict comparisons demand at least one clear pixel between the ink and each
                // cell edge: in a 5-wide cell at x 0, ink may cover only x 1 to 3.
                EXPECT_TRUE(ink.x > cell.x && ink.y > cell.y && ink.x + ink.width < cell.x + font.width && ink.y + ink.height < cell.y + font.height)
                    << "U+" << std::hex << cell.codePoint << " touches its cell's edge\n"
                    << font.CellDump(cell);
            }
            for (int y = cell.y; y < cell.y + font.height; y++)
                for (int x = cell.x; x < cell.x + font.width; x++)
                    covered[(size_t)cell.sheet][(size_t)y * sheet.width + x] = true;
        }
        for (size_t s = 0; s < font.sheets.size(); s++)
        {
            const BakedFontRead::Sheet& sheet = font.sheets[s];
            // Counts pixels with nonzero alpha that no cell covers.
            int stray = 0;
            for (int y = 0; y < sheet.height; y++)
                for (int x = 0; x < sheet.width; x++)
                    stray += !covered[s][(size_t)y * sheet.width + x] && sheet.AlphaGet(x, y);
            EXPECT_EQ(stray, 0) << "pixels outside every cell on " << sheet.name;
        }
    }

    // Bottom of a glyph's opaque pixels, from the top of its cell.
    int InkBottom(const BakedFontRead::Font& font, uint32_t codePoint)
    {
        // -1000 stands for a code point with no cell; it lies far from any baseline, so the
        // comparisons that use it fail.
        const Cell* cell = font.CellFind(codePoint);
        if (!cell)
            return -1000;
        Ink ink = font.InkGet(*cell);
        // Example: ink at y 3 with height 8 in a cell at y 0 gives 11. The tests compare this with
        // the baseline row, so a letter that stands on the baseline ends exactly there.
        return ink.y + ink.height - cell->y;
    }

    // Writes test pixels through the engine's PNG saver; format decides whether pixels holds 3 or
    // 4 bytes each.
    void PngWrite(const std::string& path, int width, int height, int format, const std::vector<uint8_t>& pixels)
    {
        Bitmap bitmap;
        ASSERT_TRUE(bitmap.Init(allocatorDefault, Point2I(width, height), format));
        // pixels must hold width times height pixels in that format; std::copy writes them
        // straight into the bitmap's buffer.
        std::copy(pixels.begin(), pixels.end(), bitmap.DataGet());
        FileManagerStdio files;
        files.Init(nullptr);
        File* file = files.Open(path.c_str(), FILE_OPEN_WRITE, HEAP_TEMP);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(theBitmapLoaderPNG.Save(&bitmap, file, HEAP_TEMP));
        files.Close(file);
        files.Deinit();
        bitmap.Deinit();
    }
}

TEST(FontBakeTest, RenderedFontsKeepEachGlyphInItsCellOnTheBaselineAndRepeatByteForByte)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> options;
        int scale;
        int effectRows;  // rows the shadow and outline add below the baseline, before scaling
        bool antialias;
        int maxSheet;
    };
    // maxSheet 0 means the case does not test a sheet size limit. The chunky case scales by 3 and
    // adds two effect colours.
    const Case cases[] = {
        {"monochrome", {"--size", "12"}, 1, 0, false, 0},
        {"antialiased", {"--size", "12", "--antialias"}, 1, 0, true, 0},
        {"chunky with shadow and outline", {"--size", "9", "--scale", "3", "--outline", "161222", "--shadow", "9a9aa8", "--shadow-offset", "0,1"}, 3, 2, false, 0},
        {"several sheets", {"--size", "12", "--max-sheet", "128"}, 1, 0, false, 128},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FileTestFolder folder;
        // The same arguments run twice, into folders a and b, so the outputs can be compared byte
        // for byte.
        for (const char* run : {"a", "b"})
        {
            RunResult result = FontBake(folder, Join({"render", dejavu, folder.Get(run), "Test"}, c.options));
            ASSERT_EQ(result.status, 0) << result.errors;
        }
        auto first = FolderContents(folder.Get("a"));
        auto second = FolderContents(folder.Get("b"));
        ASSERT_EQ(first.size(), second.size());
        for (size_t i = 0; i < first.size(); i++)
        {
            EXPECT_EQ(first[i].first, second[i].first);
            // EXPECT_TRUE on == prints only the file name when the bytes differ, not the bytes
            // themselves.
            EXPECT_TRUE(first[i].second == second[i].second) << first[i].first << " differs between two runs";
        }

        BakedFontRead::Font font = BakedFontRead::Read(folder.Get("a"), "Test");
        CellsCheck(font);
        // A 128-pixel limit must split the font over more than one sheet, none of them larger than
        // the limit in either direction.
        if (c.maxSheet)
        {
            EXPECT_GT(font.sheets.size(), 1u);
            for (const BakedFontRead::Sheet& sheet : font.sheets)
                EXPECT_TRUE(sheet.width <= c.maxSheet && sheet.height <= c.maxSheet) << sheet.name;
        }

        // Flat-bottomed letters stand on the baseline, descenders go below
        // it, a hyphen floats above it.
        int baseline = font.ascent + c.effectRows * c.scale;
        // For the chunky case the baseline is ascent + 2 * 3, that is ascent + 6; the other cases
        // use the ascent itself.
        for (uint32_t letter : {(uint32_t)'A', (uint32_t)'H', (uint32_t)'x', (uint32_t)'z', 0x416u /* Zhe */})
            EXPECT_EQ(InkBottom(font, letter), baseline) << "U+" << std::hex << letter << "\n" << font.CellDump(*font.CellFind(letter));
        for (uint32_t letter : {'g', 'p', 'y'})
            EXPECT_GT(InkBottom(font, letter), baseline) << (char)letter;
        // The hyphen's ink must end above the baseline row.
        EXPECT_LT(InkBottom(font, '-'), baseline);

        // White glyphs (the draw colour tints them); only the effects add
        // other colours; coverage levels only when antialiased; square
        // blocks of the scale's size.
        bool partial = false;
        for (const Cell& cell : font.cells)
        {
            const BakedFontRead::Sheet& sheet = font.sheets[(size_t)cell.sheet];
            Ink ink = font.InkGet(cell);
            if (!ink.width)
                continue;
            // Scaled glyphs are built from scale x scale blocks, so the ink must be a whole number
            // of blocks each way: with scale 3, 12 x 15 passes and 13 x 15 fails.
            EXPECT_EQ(ink.width % c.scale, 0);
            EXPECT_EQ(ink.height % c.scale, 0);
            for (int y = ink.y; y < ink.y + ink.height; y++)
            {
                for (int x = ink.x; x < ink.x + ink.width; x++)
                {
                    const uint8_t* p = sheet.PixelGet(x, y);
                    // Top-left pixel of the block holding (x, y): with ink.x 4 and scale 3, x 9
                    // maps to 9 - (5 % 3) = 7, and every pixel must equal its block's first pixel.
                    const uint8_t* block = sheet.PixelGet(x - (x - ink.x) % c.scale, y - (y - ink.y) % c.scale);
                    ASSERT_TRUE(std::equal(p, p + 4, block)) << "U+" << std::hex << cell.codePoint << " at " << std::dec << x << "," << y;
                    // partial records any alpha strictly between 0 and 255; at the end it must be
                    // true exactly for the antialiased case.
                    partial = partial || (p[3] > 0 && p[3] < 255);
                    if (p[3] == 0)
                        continue;
                    bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
                    // The two effect colours are the hex values passed to --outline and --shadow
                    // in the chunky case.
                    bool effect = (p[0] == 0x16 && p[1] == 0x12 && p[2] == 0x22) || (p[0] == 0x9a && p[1] == 0x9a && p[2] == 0xa8);
                    // Any other colour fails, and the effect colours are accepted only in the case
                    // that uses effects.
                    ASSERT_TRUE(white || (c.effectRows && effect)) << "U+" << std::hex << cell.codePoint << " colour " << (int)p[0] << "," << (int)p[1] << "," << (int)p[2];
                }
            }
        }
        EXPECT_EQ(partial, c.antialias);
    }
}

TEST(FontBakeTest, DefaultSetCoversTheSevenLanguagesAndBlanksBecomeSpaces)
{
    FileTestFolder folder;
    // With no --set option, the tool bakes its own set; stderr must not report a character without
    // a glyph.
    RunResult result = FontBake(folder, {"render", dejavu, folder.Get(), "Test", "--size", "10"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors.find("has no glyph"), std::string::npos) << result.errors;
    BakedFontRead::Font font = BakedFontRead::Read(folder.Get(), "Test");
    ASSERT_TRUE(font.valid) << font.problem;
    for (uint32_t c : DefaultCharacterSet::GlyphsGet())
    {
        const Cell* cell = font.CellFind(c);
        // ASSERT stops at the first character with no cell. Next, an empty ink must match exactly:
        // any other code point with no ink fails, and so does U+00AD with ink.
        ASSERT_NE(cell, nullptr) << "U+" << std::hex << c;
        // The soft hyphen is there to be drawn as nothing.
        EXPECT_EQ(font.InkGet(*cell).width == 0, c == 0xAD) << "U+" << std::hex << c;
    }
    // The space gets no cell of its own.
    EXPECT_EQ(font.CellFind(' '), nullptr);
    // No-break spaces (French puts narrow ones before : ; ! ?) draw as spaces.
    ASSERT_EQ(font.mapSource.size(), font.mapDestination.size());
    // Map entries pair by index: mapSource[i] is drawn as mapDestination[i], and each blank must
    // map to the space.
    for (uint32_t blank : DefaultCharacterSet::BlanksGet())
    {
        auto at = std::find(font.mapSource.begin(), font.mapSource.end(), blank);
        ASSERT_NE(at, font.mapSource.end()) << "U+" << std::hex << blank;
        // The offset of the found entry in mapSource indexes mapDestination.
        EXPECT_EQ(font.mapDestination[(size_t)(at - font.mapSource.begin())], (uint32_t)' ');
    }
    // A tab is four spaces minus one trailing spacing: with blank 3 and spacing 1, 4 * (3 + 1) - 1
    // = 15.
    EXPECT_EQ(font.tabWidth, 4 * (font.blankSpaceWidth + font.characterSpacing) - font.characterSpacing);
}

TEST(FontBakeTest, NamedCharactersAreExactlyTheOnesBakedPlusTheFallbackQuestionMark)
{
    FileTestFolder folder;
    folder.Write("chars.txt", "x\xC3\xA9x\n");  // x, e-acute, x
    // With --set none, only the named characters are expected: A and b from --chars, two Cyrillic
    // code points from the range, x and e-acute from the file, and U+E000 from a one-point range.
    RunResult result = FontBake(folder, {"render", dejavu, folder.Get("out"), "Few", "--set", "none", "--chars", "Ab", "--range", "U+0410-U+0411",
                                         "--chars-file", folder.Get("chars.txt"), "--range", "U+E000"});
    ASSERT_EQ(result.status, 0) << result.errors;
    // A private-use character DejaVu lacks is reported and left to '?'.
    EXPECT_NE(result.errors.find("U+E000"), std::string::npos) << result.errors;
    BakedFontRead::Font font = BakedFontRead::Read(folder.Get("out"), "Few");
    ASSERT_TRUE(font.valid) << font.problem;
    std::set<uint32_t> baked;
    for (const Cell& cell : font.cells)
        baked.insert(cell.codePoint);
    // x appears twice in the file but once in the set, U+E000 is absent, and '?' is present though
    // no option names it.
    EXPECT_EQ(baked, (std::set<uint32_t>{'?', 'A', 'b', 'x', 0xE9, 0x410, 0x411}));
}

// A hand-written .fnt file with two pages: an RGBA page holding a glyph
// packed into its red channel, and an RGB page (no alpha).
TEST(FontBakeTest, FntImportPlacesGlyphsOnTheBaselineAndMapsTheAdvances)
{
    FileTestFolder folder;
    // Page 0, 16 x 8 RGBA: 'A' 3 x 5 at (0, 0) with a hole, 'g' 3 x 6 at
    // (4, 0), '.' 1 x 1 at (8, 0), and at (12, 0) a 3 x 5 e-acute whose
    // coverage is the red channel.
    std::vector<uint8_t> page0(16 * 8 * 4, 0);
    // Writes one RGBA pixel of page 0, whose rows are 16 pixels wide.
    auto set0 = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        uint8_t* p = &page0[((size_t)y * 16 + x) * 4];
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    };
    // Skips (1, 3), leaving the hole that the pixel check at the end expects.
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 3; x++)
            if (!(x == 1 && y == 3))
                set0(x, y, 255, 255, 255, 255);
    // 'g' fills a 3 x 6 block starting at x 4.
    for (int y = 0; y < 6; y++)
        for (int x = 4; x < 7; x++)
            set0(x, y, 255, 255, 255, 255);
    // The '.' is a single pixel at (8, 0).
    set0(8, 0, 255, 255, 255, 255);
    // Red 128 carries the coverage, while green and blue 7 must not reach the output, which comes
    // out white with alpha 128.
    for (int y = 0; y < 5; y++)
        for (int x = 12; x < 15; x++)
            set0(x, y, 128, 7, 7, 255);
    PngWrite(folder.Get("page one.png"), 16, 8, Bitmap::RGBA8, page0);
    // Page 1, 4 x 5 RGB: 'B' drawn in (200, 100, 50) over black.
    std::vector<uint8_t> page1;
    // Every pixel of page 1 has the same colour; the expected 255, 127, 63 with alpha 200 equal
    // each channel times 255 / 200, rounded down.
    for (int i = 0; i < 4 * 5; i++)
        page1.insert(page1.end(), {200, 100, 50});
    PngWrite(folder.Get("two.png"), 4, 5, Bitmap::RGB8, page1);

    // id 65 is listed twice, the second time with other pixels and advance 9, which the tool must
    // report as given again. id 233 alone uses chnl=4, the glyph packed in red; id 160, the
    // no-break space, has no pixels; B sits at x 1 on the 4-wide page 1.
    folder.Write("font.fnt",
                 "info face=\"Hand Made\" size=8 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=1,1\r\n"
                 "common lineHeight=8 base=6 scaleW=16 scaleH=8 pages=2 packed=0\r\n"
                 "page id=0 file=\"page one.png\"\r\n"
                 "page id=1 file=\"two.png\"\r\n"
                 "chars count=7\r\n"
                 "char id=32   x=0  y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0 chnl=15\r\n"
                 "char id=65   x=0  y=0 width=3 height=5 xoffset=0 yoffset=1 xadvance=4 page=0 chnl=15\r\n"
                 "char id=65   x=4  y=0 width=3 height=6 xoffset=0 yoffset=1 xadvance=9 page=0 chnl=15\r\n"
                 "char id=103  x=4  y=0 width=3 height=6 xoffset=0 yoffset=3 xadvance=4 page=0 chnl=15\r\n"
                 "char id=46   x=8  y=0 width=1 height=1 xoffset=1 yoffset=5 xadvance=2 page=0 chnl=15\r\n"
                 "char id=233  x=12 y=0 width=3 height=5 xoffset=0 yoffset=1 xadvance=4 page=0 chnl=4\r\n"
                 "char id=66   x=1  y=0 width=3 height=5 xoffset=0 yoffset=1 xadvance=4 page=1 chnl=15\r\n"
                 "char id=160  x=0  y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0 chnl=15\r\n"
                 "kernings count=1\r\n"
                 "kerning first=65 second=66 amount=-1\r\n");
    RunResult result = FontBake(folder, {"import", folder.Get("font.fnt"), folder.Get("out"), "Hand"});
    ASSERT_EQ(result.status, 0) << result.errors;
    // The duplicate does not fail the run: the exit status is still 0, and the message only goes
    // to stderr.
    EXPECT_NE(result.errors.find("given again"), std::string::npos) << result.errors;

    BakedFontRead::Font font = BakedFontRead::Read(folder.Get("out"), "Hand");
    CellsCheck(font);
    // Cells: the widest glyph (3) and the tallest reach above (5) and below
    // (3, the g) the baseline, with a one-pixel margin all round.
    EXPECT_EQ(font.width, 5);
    EXPECT_EQ(font.height, 10);
    EXPECT_EQ(font.ascent, 6);
    EXPECT_EQ(font.lineSpacing, 8);
    // Every glyph's advance is its width plus 1, the space's advance 3.
    EXPECT_EQ(font.characterSpacing, 1);
    // Blank width 3 - 1 = 2, so blank plus spacing gives the space's advance of 3; tab 4 * (2 + 1)
    // - 1 = 11.
    EXPECT_EQ(font.blankSpaceWidth, 2);
    EXPECT_EQ(font.tabWidth, 11);
    EXPECT_EQ(font.mapSource, std::vector<uint32_t>{0xA0});
    EXPECT_EQ(font.mapDestination, std::vector<uint32_t>{' '});

    EXPECT_EQ(InkBottom(font, 'A'), font.ascent);
    EXPECT_EQ(InkBottom(font, 'B'), font.ascent);
    EXPECT_EQ(InkBottom(font, 0xE9), font.ascent);
    // 'g' ends at yoffset 3 + height 6 = 9, that is 3 rows below the base of 6.
    EXPECT_EQ(InkBottom(font, 'g'), font.ascent + 3);
    // '.' has yoffset 5 and height 1, so it ends exactly on the base.
    EXPECT_EQ(InkBottom(font, '.'), font.ascent);

    // The first 'A' is kept, pixel for pixel (the hole included).
    const Cell* a = font.CellFind('A');
    ASSERT_NE(a, nullptr);
    Ink inkA = font.InkGet(*a);
    ASSERT_EQ(inkA.width, 3);
    ASSERT_EQ(inkA.height, 5);
    const BakedFontRead::Sheet& sheet = font.sheets[(size_t)a->sheet];
    // The 3 x 5 block is read at the ink box's place on the sheet: (1, 3) must be clear and every
    // other pixel opaque, so the second 'A' did not replace the first.
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 3; x++)
            EXPECT_EQ(sheet.AlphaGet(inkA.x + x, inkA.y + y), (x == 1 && y == 3) ? 0 : 255) << x << "," << y;
    // The packed glyph is white with its channel as coverage; the RGB glyph
    // keeps its colour with the brightest channel as coverage.
    const Cell* packed = font.CellFind(0xE9);
    const Cell* rgb = font.CellFind('B');
    ASSERT_TRUE(packed && rgb);
    Ink inkPacked = font.InkGet(*packed), inkRgb = font.InkGet(*rgb);
    // Each of these glyphs has a single colour, so its ink's top-left pixel stands for all of it.
    const uint8_t* p = font.sheets[(size_t)packed->sheet].PixelGet(inkPacked.x, inkPacked.y);
    EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{255, 255, 255, 128}));
    p = font.sheets[(size_t)rgb->sheet].PixelGet(inkRgb.x, inkRgb.y);
    EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{255, 127, 63, 200}));
}

TEST(FontBakeTest, BadInputIsRefusedWithAMessageAndWritesNothing)
{
    struct Case
    {
        const char* name;
        const char* fnt;  // written as font.fnt when not null
        std::vector<std::string> arguments;  // "@" stands for the test folder
        int status;
        const char* message;
    };
    // Shared .fnt pieces on a 4 x 4 page: in 'outside', x 2 + width 3 = 5 crosses the right edge;
    // noPageLine points at page 3 with no page line at all.
    const char* common = "common lineHeight=8 base=6 scaleW=4 scaleH=4 pages=1\n";
    std::string withPage = std::string(common) + "page id=0 file=\"page.png\"\n";
    std::string outside = withPage + "char id=65 x=2 y=0 width=3 height=2 xoffset=0 yoffset=0 xadvance=4 page=0\n";
    std::string noPageLine = std::string(common) + "char id=65 x=0 y=0 width=2 height=2 xoffset=0 yoffset=0 xadvance=4 page=3\n";
    std::string badNumber = withPage + "char id=65 x=0 y=zero width=2 height=2 xoffset=0 yoffset=0 xadvance=4\n";
    std::string missingPage = std::string(common) + "page id=0 file=\"nowhere.png\"\nchar id=65 x=0 y=0 width=2 height=2 xadvance=4\n";
    std::string noGlyph = withPage + "char id=32 x=0 y=0 width=0 height=0 xadvance=4\n";
    // yoffset -100000 puts one glyph so far above the other that the tool refuses with the same
    // message as an oversized render.
    std::string farAbove = withPage + "char id=65 x=0 y=0 width=2 height=2 xoffset=0 yoffset=-100000 xadvance=4\n" +
                           "char id=66 x=0 y=0 width=2 height=2 xoffset=0 yoffset=4 xadvance=4\n";
    // In these cases exit status 2 goes with bad arguments and 1 with input the tool cannot use.
    const Case cases[] = {
        {"missing font file", nullptr, {"render", "@/none.ttf", "@/out", "F"}, 1, "cannot open the font"},
        {"not a font", "not a font", {"render", "@/font.fnt", "@/out", "F"}, 1, "cannot open the font"},
        {"size out of range", nullptr, {"render", dejavu, "@/out", "F", "--size", "0"}, 2, "bad value for --size"},
        {"unknown option", nullptr, {"render", dejavu, "@/out", "F", "--bold"}, 2, "unknown option"},
        {"bad range", nullptr, {"render", dejavu, "@/out", "F", "--range", "U+0050-U+0040"}, 2, "bad value for --range"},
        {"unknown set", nullptr, {"render", dejavu, "@/out", "F", "--set", "klingon"}, 2, "bad value for --set"},
        {"malformed UTF-8", nullptr, {"render", dejavu, "@/out", "F", "--chars", "\xC3("}, 2, "bad value for --chars"},
        {"name with a quote", nullptr, {"render", dejavu, "@/out", "F\""}, 2, "the name must be"},
        {"render option on import", withPage.c_str(), {"import", "@/font.fnt", "@/out", "F", "--size", "9"}, 2, "for render only"},
        {"missing .fnt", nullptr, {"import", "@/none.fnt", "@/out", "F"}, 1, "cannot read"},
        {"binary .fnt", "BMF\x03\x01", {"import", "@/font.fnt", "@/out", "F"}, 1, "only the text layout"},
        {"XML .fnt", "<?xml version=\"1.0\"?><font/>", {"import", "@/font.fnt", "@/out", "F"}, 1, "only the text layout"},
        {"no common line", "page id=0 file=\"page.png\"\n", {"import", "@/font.fnt", "@/out", "F"}, 1, "no \"common\" line"},
        {"char outside its page", outside.c_str(), {"import", "@/font.fnt", "@/out", "F"}, 1, "lies outside page 0 (4 x 4)"},
        {"page no line names", noPageLine.c_str(), {"import", "@/font.fnt", "@/out", "F"}, 1, "which no \"page\" line names"},
        {"non-number value", badNumber.c_str(), {"import", "@/font.fnt", "@/out", "F"}, 1, "y=zero is not a whole number"},
        {"missing page image", missingPage.c_str(), {"import", "@/font.fnt", "@/out", "F"}, 1, "cannot read page 0"},
        {"only a space", noGlyph.c_str(), {"import", "@/font.fnt", "@/out", "F"}, 1, "holds no glyph"},
        {"glyph far from the baseline", farAbove.c_str(), {"import", "@/font.fnt", "@/out", "F"}, 1, "at most 4096 are made"},
        {"too large once scaled", nullptr, {"render", dejavu, "@/out", "F", "--size", "400", "--scale", "16"}, 1, "at most 4096 are made"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FileTestFolder folder;
        // Each case gets a fresh folder with a fully opaque 4 x 4 page.png, the file that withPage
        // names.
        PngWrite(folder.Get("page.png"), 4, 4, Bitmap::RGBA8, std::vector<uint8_t>(4 * 4 * 4, 255));
        if (c.fnt)
            folder.Write("font.fnt", c.fnt);
        std::vector<std::string> arguments;
        // Taken by value so the '@' can be replaced without touching the case: "@/out" becomes the
        // folder path followed by "/out".
        for (std::string argument : c.arguments)
        {
            if (argument[0] == '@')
                argument = folder.Get() + argument.substr(1);
            arguments.push_back(argument);
        }
        RunResult result = FontBake(folder, arguments);
        EXPECT_EQ(result.status, c.status) << result.errors;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        // Every case names @/out as its output, so a refused run must not have created it.
        EXPECT_FALSE(std::filesystem::exists(folder.Get("out"))) << "wrote output";
    }
}

// The preview sets text with the engine's spacing: a glyph advances by its
// opaque width plus the character spacing, a space by the blank width plus
// the character spacing. A negative spacing (outlines overlapping) holds.
TEST(FontBakeTest, PreviewSpacesTextLikeTheEngine)
{
    FileTestFolder folder;
    const int scale = 2, spacing = -1, blank = 5;
    // Options are given before scaling: spacing -1 and blank 5 at scale 2 are stored as -2 and 10,
    // as checked below.
    RunResult result = FontBake(folder, {"render", dejavu, folder.Get(), "Test", "--size", "10", "--scale", std::to_string(scale), "--spacing",
                                         std::to_string(spacing), "--blank", std::to_string(blank)});
    ASSERT_EQ(result.status, 0) << result.errors;
    result = FontBake(folder, {"preview", folder.Get(), "Test", folder.Get("h.png"), "--text", "H H"});
    ASSERT_EQ(result.status, 0) << result.errors;
    BakedFontRead::Font font = BakedFontRead::Read(folder.Get(), "Test");
    ASSERT_TRUE(font.valid) << font.problem;
    EXPECT_EQ(font.characterSpacing, spacing * scale);
    EXPECT_EQ(font.blankSpaceWidth, blank * scale);
    int h = font.InkGet(*font.CellFind('H')).width;
    std::string png = folder.Read("h.png");
    ASSERT_GT(png.size(), 24u);
    // Bytes 16 to 19 hold the big-endian width in the PNG's IHDR chunk.
    int width = (uint8_t)png[16] << 24 | (uint8_t)png[17] << 16 | (uint8_t)png[18] << 8 | (uint8_t)png[19];
    const int margins = 2 * 8;
    // "H H" sets H, spacing, blank, spacing, H: with spacing -2 and blank 10 that is 2h + 6, plus
    // 8 pixels of margin on each side.
    EXPECT_EQ(width, h + (spacing + blank + spacing) * scale + h + margins);
}
