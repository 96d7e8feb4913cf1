/*
 * Lays a font's glyphs into equal cells on one or more sheets and writes them together with the
 * JSON font file that the preview reads. CellSizeGet finds one cell size that fits every glyph on
 * a common baseline. FontSheetsBuild uses it to fill a FontSheets with the cell size, the named
 * sheet pixmaps and the complete JSON text. FontSheetsWrite then makes the folder, writes the PNGs
 * through PngWrite and writes the JSON last. Keys, indentation and glyph order are fixed, so the
 * same font gives the same bytes.
 */
#include "FontSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "CharacterSet.h"
#include "core/Allocator.h"
#include "core/Memory.h"
#include "data/File.h"
#include "data/FileManagerStdio.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"

namespace FontBake
{
    std::string JsonQuote(const std::vector<uint32_t>& codePoints)
    {
        std::string out = "\"";
        for (uint32_t c : codePoints)
        {
            if (c == '"' || c == '\\')
            {
                out += '\\';
                out += (char)c;
            }
            else if (c < 0x20 || c == 0x7F || BlankCheck(c) || InvisibleCheck(c))
            {
                char escape[8];
                std::snprintf(escape, sizeof(escape), "\\u%04x", (unsigned)c);
                out += escape;
            }
            else
            {
                out += Utf8Encode(c);
            }
        }
        return out + "\"";
    }

    bool CellSizeGet(const BakeFont& font, int margin, int* width, int* height, int* ascent)
    {
        // With margin 1, glyphs of top 10 height 10 and top 7 height 10 give above 10 and below 3,
        // so the cell height is 15 and the ascent 11. Glyphs without pixels are ignored; when none
        // has pixels the result is false and the cell is just the margins.
        int above = 0, below = 0, widest = 0;
        bool ink = false;
        for (const BakeGlyph& glyph : font.glyphs)
        {
            if (glyph.pixels.Width() == 0 || glyph.pixels.Height() == 0)
                continue;
            // top is the height above the baseline, so under is what hangs below it: top 7 and
            // height 10 give 3.
            int under = glyph.pixels.Height() - glyph.top;
            // The first inked glyph sets above and below directly instead of comparing with 0, so
            // negative values can stand.
            above = ink ? std::max(above, glyph.top) : glyph.top;
            below = ink ? std::max(below, under) : under;
            widest = std::max(widest, glyph.pixels.Width());
            ink = true;
        }
        *width = widest + 2 * margin;
        *height = above + below + 2 * margin;
        *ascent = above + margin;
        return ink;
    }

    bool FontSheetsBuild(const BakeFont& font, const std::string& name, const SheetOptions& options, FontSheets* out, std::string* error)
    {
        *out = FontSheets();
        int margin = std::max(0, options.margin);
        if (!CellSizeGet(font, margin, &out->cellWidth, &out->cellHeight, &out->ascent))
        {
            *error = "no character has anything to draw";
            return false;
        }
        if (out->cellWidth > CELL_SIZE_MAX || out->cellHeight > CELL_SIZE_MAX)
        {
            *error = "the glyphs need cells of " + std::to_string(out->cellWidth) + " x " + std::to_string(out->cellHeight) + " pixels; at most " +
                     std::to_string(CELL_SIZE_MAX) + " are made";
            return false;
        }

        // Roughly square sheets, as wide as allowed.
        int count = (int)font.glyphs.size();
        int maxSize = std::max(1, options.maxSheetSize);
        // Making columns about sqrt(count * h / w) brings columns * w close to rows * h. For 95
        // glyphs in 8 x 16 cells, ceil(sqrt(190)) gives 14 columns and 7 rows, a sheet of 112 x
        // 112.
        int columns = (int)std::ceil(std::sqrt((double)count * out->cellHeight / out->cellWidth));
        // At least 1 column, and no more than there are glyphs or than fit within maxSheetSize.
        columns = std::max(1, std::min({columns, count, maxSize / out->cellWidth}));
        int rowsPerSheet = std::max(1, maxSize / out->cellHeight);
        int perSheet = columns * rowsPerSheet;
        // With a limit of 1024, the 95 glyphs above have 14 x 64 = 896 places per sheet, so one
        // sheet holds them all.
        int sheetCount = (count + perSheet - 1) / perSheet;

        std::string bitmaps;
        for (int s = 0; s < sheetCount; s++)
        {
            int first = s * perSheet;
            int inSheet = std::min(perSheet, count - first);
            // The last sheet can be shorter, since it gets only the rows that its remaining glyphs
            // need.
            int rows = (inSheet + columns - 1) / columns;
            std::string sheetName = sheetCount == 1 ? name : name + "_" + std::to_string(s);
            Pixmap sheet(columns * out->cellWidth, rows * out->cellHeight);
            std::string lines;
            for (int row = 0; row < rows; row++)
            {
                std::vector<uint32_t> line;
                for (int column = 0; column < columns; column++)
                {
                    int index = first + row * columns + column;
                    if (index >= first + inSheet)
                        break;
                    const BakeGlyph& glyph = font.glyphs[(size_t)index];
                    // Puts the glyph's baseline on the row's ascent line and its left edge margin
                    // pixels into the cell.
                    sheet.Paste(glyph.pixels, column * out->cellWidth + margin, row * out->cellHeight + out->ascent - glyph.top);
                    line.push_back(glyph.codePoint);
                }
                lines += std::string(lines.empty() ? "" : ",\n") + "                " + JsonQuote(line);
            }
            out->sheets.emplace_back(sheetName, std::move(sheet));
            std::vector<uint32_t> nameCharacters;
            // The bytes of the sheet name go in as code points; Run's NameCheck keeps them
            // printable ASCII.
            for (unsigned char c : sheetName)
                nameCharacters.push_back(c);
            bitmaps += std::string(bitmaps.empty() ? "" : ",\n") + "        {\n            \"Name\": " + JsonQuote(nameCharacters) +
                       ",\n            \"Lines\": [\n" + lines + "\n            ]\n        }";
        }

        std::string& json = out->json;
        auto number = [&](const char* key, int value) { json += std::string("    \"") + key + "\": " + std::to_string(value) + ",\n"; };
        json = "{\n";
        number("Width", out->cellWidth);
        number("Height", out->cellHeight);
        number("Ascent", out->ascent);
        number("LineSpacing", font.lineSpacing);
        number("CharacterSpacing", font.characterSpacing);
        number("BlankSpaceWidth", font.blankSpaceWidth);
        // TabWidth is always written; MapSrc and MapDst only when the font has a mapping.
        number("TabWidth", font.tabWidth);
        if (!font.mapSource.empty())
        {
            json += "    \"MapSrc\": " + JsonQuote(font.mapSource) + ",\n";
            json += "    \"MapDst\": " + JsonQuote(font.mapDestination) + ",\n";
        }
        json += "    \"Bitmaps\": [\n" + bitmaps + "\n    ]\n}\n";
        return true;
    }

    namespace
    {
        bool FolderMake(const std::string& filePath)
        {
            std::filesystem::path parent = std::filesystem::path(filePath).parent_path();
            std::error_code code;
            if (!parent.empty())
                std::filesystem::create_directories(parent, code);
            // Succeeds without creating anything when the path has no folder part or the folder
            // already exists.
            return !code;
        }
    }

    bool PngWrite(const Pixmap& pixmap, const std::string& path)
    {
        Ambrel::Bitmap bitmap;
        if (!bitmap.Init(Ambrel::allocatorDefault, Ambrel::Point2I(pixmap.Width(), pixmap.Height()), Ambrel::Bitmap::RGBA8))
            return false;
        uint8_t* data = bitmap.DataGet();
        for (const Rgba& p : pixmap.Pixels())
        {
            // Nothing but zeros where nothing shows, so the bytes depend
            // only on what is seen.
            Rgba q = p.a ? p : Rgba();
            *data++ = q.r;
            *data++ = q.g;
            *data++ = q.b;
            *data++ = q.a;
        }
        Ambrel::FileManagerStdio files;
        files.Init(nullptr);
        Ambrel::File* file = files.Open(path.c_str(), Ambrel::FILE_OPEN_WRITE, Ambrel::HEAP_TEMP);
        bool saved = false;
        if (file)
        {
            saved = Ambrel::theBitmapLoaderPNG.Save(&bitmap, file, Ambrel::HEAP_TEMP);
            // Close is called even when Save failed, and a failure of either one makes the result
            // false.
            saved = files.Close(file) && saved;
        }
        files.Deinit();
        bitmap.Deinit();
        return saved;
    }

    bool FontSheetsWrite(const FontSheets& sheets, const std::string& fontsFolder, const std::string& name, std::string* error)
    {
        std::string folder = fontsFolder.empty() || fontsFolder.back() == '/' ? fontsFolder : fontsFolder + "/";
        std::string jsonPath = folder + name + ".json";
        if (!FolderMake(jsonPath))
        {
            *error = "cannot make the folder for " + jsonPath;
            return false;
        }
        for (const auto& sheet : sheets.sheets)
        {
            // The sheets are written before the JSON, and the JSON is written only once all of
            // them succeeded.
            std::string path = folder + sheet.first + ".png";
            if (!PngWrite(sheet.second, path))
            {
                *error = "cannot write " + path;
                return false;
            }
        }
        std::ofstream stream(jsonPath, std::ios::binary | std::ios::trunc);
        stream << sheets.json;
        stream.close();
        // Checked after close, so errors while flushing are caught as well.
        if (!stream)
        {
            *error = "cannot write " + jsonPath;
            return false;
        }
        return true;
    }
}
