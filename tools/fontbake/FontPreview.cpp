/*
 * Renders a sample text with an already baked font so it can be checked without the game. FontLoad
 * reads the JSON font file, loads each named sheet and cuts it into cells, keeping each
 * character's pixels trimmed to their opaque bounds together with the distance from their top to
 * the baseline. TextWalk applies the engine's spacing rules to the text. FontPreviewWrite calls it
 * twice: first to measure the box around every placed glyph, then to blend the tinted glyphs onto
 * a background of that size, before zooming and writing a PNG.
 */
#include "FontPreview.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "CharacterSet.h"
#include "FontSheet.h"
#include "core/Allocator.h"
#include "core/Memory.h"
#include "data/File.h"
#include "data/FileManagerStdio.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/BitmapManagerDefault.h"

namespace FontBake
{
    namespace
    {
        struct PreviewGlyph
        {
            Pixmap pixels;          // the trimmed glyph
            // Ascent minus the ink's top row in the cell. With Ascent 12 and ink starting 3 rows
            // down, this is 9; it is 0 for an empty cell.
            int baselineOffset = 0; // from its top row down to the baseline
        };

        struct PreviewFont
        {
            int lineSpacing = 0, characterSpacing = 0, blankSpaceWidth = 0, tabWidth = 0;
            // The largest baselineOffset among the inked glyphs that FontLoad keeps.
            int ascent = 0;
            std::map<uint32_t, PreviewGlyph> glyphs;
            // Maps a MapSrc code point to a MapDst code point; TextWalk applies it before any
            // lookup.
            std::map<uint32_t, uint32_t> replacements;
        };

        // Decodes UTF-8 with Utf8Next and stops at the first sequence it refuses, dropping the
        // rest of the text.
        std::vector<uint32_t> CodePointsGet(const std::string& text)
        {
            std::vector<uint32_t> out;
            size_t at = 0;
            uint32_t c = 0;
            while (at < text.size() && Utf8Next(text, &at, &c))
                out.push_back(c);
            return out;
        }

        // Returns an empty Pixmap when the file cannot be opened or decoded, which FontLoad
        // detects by a width of 0. An RGBA8 bitmap keeps its alpha; any other format is read at
        // three bytes per pixel with alpha 255.
        Pixmap SheetLoad(const std::string& path)
        {
            Ambrel::FileManagerStdio files;
            files.Init(nullptr);
            Pixmap out;
            Ambrel::File* file = files.Open(path.c_str(), Ambrel::FILE_OPEN_READ, Ambrel::HEAP_TEMP);
            Ambrel::Bitmap* bitmap = file ? Ambrel::theBitmapLoaderPNG.Load(file, Ambrel::allocatorDefault, Ambrel::HEAP_DEFAULT, Ambrel::HEAP_TEMP) : nullptr;
            if (file)
                files.Close(file);
            files.Deinit();
            if (!bitmap)
                return out;
            out = Pixmap(bitmap->WidthGet(), bitmap->HeightGet());
            bool rgba = bitmap->FormatGet() == Ambrel::Bitmap::RGBA8;
            const uint8_t* p = bitmap->DataGet();
            for (int y = 0; y < out.Height(); y++)
            {
                for (int x = 0; x < out.Width(); x++, p += rgba ? 4 : 3)
                    out.Set(x, y, Rgba(p[0], p[1], p[2], rgba ? p[3] : 255));
            }
            // The pixels have all been copied into the Pixmap, so the bitmap is unloaded before
            // returning.
            Ambrel::theBitmapManager.Unload(bitmap);
            return out;
        }

        bool FontLoad(const std::string& folder, const std::string& name, PreviewFont* font, std::string* error)
        {
            // folder already ends with '/', because FontPreviewWrite adds it.
            std::string path = folder + name + ".json";
            std::ifstream stream(path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
            // A stream that failed to open or read yields no document, which is reported the same
            // way as JSON that does not parse.
            std::unique_ptr<Ambrel::JSONValue> document(stream ? Ambrel::JSONParser::Parse(text.data(), (int)text.size(), path.c_str()) : nullptr);
            if (!document || !document->ObjectCheck())
            {
                *error = "cannot read the font file " + path;
                return false;
            }
            for (const char* key : {"Width", "Height", "Ascent", "LineSpacing", "CharacterSpacing", "BlankSpaceWidth"})
            {
                if (!document->NumberCheck(key))
                {
                    *error = path + " has no number \"" + key + "\"";
                    return false;
                }
            }
            int width = document->ObjectGet("Width")->IntGet();
            int height = document->ObjectGet("Height")->IntGet();
            int ascent = document->ObjectGet("Ascent")->IntGet();
            font->lineSpacing = document->ObjectGet("LineSpacing")->IntGet();
            font->characterSpacing = document->ObjectGet("CharacterSpacing")->IntGet();
            font->blankSpaceWidth = document->ObjectGet("BlankSpaceWidth")->IntGet();
            // Without TabWidth a tab is three blanks wide: a BlankSpaceWidth of 4 gives 12.
            font->tabWidth = document->NumberCheck("TabWidth") ? document->ObjectGet("TabWidth")->IntGet() : 3 * font->blankSpaceWidth;
            if (document->StringCheck("MapSrc") && document->StringCheck("MapDst"))
            {
                std::vector<uint32_t> source = CodePointsGet(document->ObjectGet("MapSrc")->StringGet());
                std::vector<uint32_t> destination = CodePointsGet(document->ObjectGet("MapDst")->StringGet());
                // Pairs code points by position; extra code points in the longer string are
                // ignored.
                for (size_t i = 0; i < source.size() && i < destination.size(); i++)
                    font->replacements[source[i]] = destination[i];
            }
            if (width <= 0 || height <= 0)
            {
                *error = path + ": the cells have no size";
                return false;
            }
            Ambrel::JSONValue* bitmaps = document->ObjectGet("Bitmaps");
            // Each sheet is a grid of Width x Height cells. Entry r of "Lines" lists, in column
            // order, the characters in row r of that sheet.
            for (int b = 0; b < bitmaps->SizeGet(); b++)
            {
                Ambrel::JSONValue* entry = bitmaps->ArrayGet(b);
                const char* sheetName = entry->ObjectGet("Name")->StringGet();
                Pixmap sheet = sheetName ? SheetLoad(folder + sheetName + ".png") : Pixmap();
                if (sheet.Width() == 0)
                {
                    *error = path + ": cannot read the sheet " + (sheetName ? sheetName : "(no name)");
                    return false;
                }
                Ambrel::JSONValue* lines = entry->ObjectGet("Lines");
                for (int row = 0; row < lines->SizeGet(); row++)
                {
                    const char* line = lines->ArrayGet(row)->StringGet();
                    std::vector<uint32_t> characters = CodePointsGet(line ? line : "");
                    for (size_t column = 0; column < characters.size(); column++)
                    {
                        PixelRect cell;
                        cell.x = (int)column * width;
                        cell.y = row * height;
                        cell.width = width;
                        cell.height = height;
                        Pixmap cellPixels = sheet.Cropped(cell);
                        // Trimming to the opaque bounds is what makes the advance depend on the
                        // ink width rather than on the cell width.
                        PixelRect ink = cellPixels.OpaqueBoundsGet();
                        PreviewGlyph glyph;
                        glyph.pixels = cellPixels.Cropped(ink);
                        glyph.baselineOffset = ink.height > 0 ? ascent - ink.y : 0;
                        // The first cell found for a character wins; later duplicates are dropped
                        // and do not change ascent.
                        if (font->glyphs.emplace(characters[column], glyph).second && ink.height > 0)
                            font->ascent = std::max(font->ascent, glyph.baselineOffset);
                    }
                }
            }
            if (font->glyphs.empty())
            {
                *error = path + " names no characters";
                return false;
            }
            return true;
        }

        // Walks the text as the engine does; place is called for each glyph
        // with its top-left relative to the first line's baseline.
        template <typename Place>
        void TextWalk(const PreviewFont& font, const std::vector<uint32_t>& text, Place place)
        {
            // y is the baseline of the current line and starts at 0 for the first line.
            int x = 0, y = 0;
            for (uint32_t c : text)
            {
                auto replaced = font.replacements.find(c);
                if (replaced != font.replacements.end())
                    c = replaced->second;
                // U+FEFF is skipped without advancing. So is a character with no glyph when the
                // font also lacks '?'.
                if (c == 0xFEFF)
                    continue;
                if (c == '\n')
                {
                    x = 0;
                    y += font.lineSpacing;
                    continue;
                }
                if (c == ' ' || c == '\t')
                {
                    // Spaces and tabs draw nothing but still get the character spacing: with blank
                    // 4 and spacing 1, a space moves x by 5.
                    x += (c == ' ' ? font.blankSpaceWidth : font.tabWidth) + font.characterSpacing;
                    continue;
                }
                auto found = font.glyphs.find(c);
                if (found == font.glyphs.end())
                    found = font.glyphs.find('?');
                if (found == font.glyphs.end())
                    continue;
                place(found->second, x, y - found->second.baselineOffset);
                // The advance is the trimmed width plus the spacing, so a glyph 5 pixels wide with
                // spacing 1 moves x by 6.
                x += found->second.pixels.Width() + font.characterSpacing;
            }
        }
    }

    bool FontPreviewWrite(const std::string& fontsFolder, const std::string& name, const PreviewOptions& options, const std::string& outPath,
                          std::string* error)
    {
        // An empty folder stays empty, so the path is then relative to the working directory.
        std::string folder = fontsFolder.empty() || fontsFolder.back() == '/' ? fontsFolder : fontsFolder + "/";
        PreviewFont font;
        if (!FontLoad(folder, name, &font, error))
            return false;
        std::vector<uint32_t> text = CodePointsGet(options.text);
        // The box starts at the origin, so x0 and y0 are at most 0 and the first baseline always
        // lies inside it; glyph tops above that baseline make y0 negative.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        TextWalk(font, text, [&](const PreviewGlyph& glyph, int x, int y) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x + glyph.pixels.Width());
            y1 = std::max(y1, y + glyph.pixels.Height());
        });
        int margin = options.margin;
        // Ink spanning x 0..40 and y -9..3 with margin 8 gives a 56 x 28 picture. Empty text gives
        // 16 x 16 of background.
        Pixmap picture(x1 - x0 + 2 * margin, y1 - y0 + 2 * margin);
        for (int y = 0; y < picture.Height(); y++)
            for (int x = 0; x < picture.Width(); x++)
                picture.Set(x, y, options.background);
        TextWalk(font, text, [&](const PreviewGlyph& glyph, int x, int y) {
            for (int gy = 0; gy < glyph.pixels.Height(); gy++)
            {
                for (int gx = 0; gx < glyph.pixels.Width(); gx++)
                {
                    // The tint multiplies each channel by the colour's channel and divides by 255:
                    // a red of 255 under a colour red of 128 gives 128.
                    Rgba p = glyph.pixels.Get(gx, gy);
                    // Tinted by the draw colour, as the engine draws it.
                    Rgba tinted(p.r * options.color.r / 255, p.g * options.color.g / 255, p.b * options.color.b / 255, p.a * options.color.a / 255);
                    // Subtracting x0 and y0 moves the box's top-left corner to (margin, margin).
                    int px = x - x0 + margin + gx, py = y - y0 + margin + gy;
                    // Blended with Over onto the pixel already there rather than replacing it.
                    picture.Set(px, py, Over(tinted, picture.Get(px, py)));
                }
            }
        });
        // The zoom enlarges the finished picture, so the margin and the spacing grow with it.
        if (!PngWrite(picture.Scaled(options.zoom), outPath))
        {
            *error = "cannot write " + outPath;
            return false;
        }
        return true;
    }
}
