/*
 * Loads a baked font as test data. The JSON description gives the metrics, an optional pair of
 * remapping strings, and a list of sheets, each with text lines naming the characters in its grid.
 * Read parses the JSON, decodes each sheet's PNG into 4-byte RGBA pixels through SheetRead, and
 * places one Cell per character at column times width and row times height. A missing or malformed
 * part stops the read with valid false and a problem text; CellFind, InkGet and CellDump then work
 * on the cells and sheets of a valid font.
 */
#include "BakedFontRead.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/Allocator.h"
#include "core/Memory.h"
#include "core/Unicode.h"
#include "data/File.h"
#include "data/FileManagerStdio.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/BitmapManagerDefault.h"

using namespace Ambrel;

namespace BakedFontRead
{
    namespace
    {
        std::string FileRead(const std::string& path)
        {
            std::ifstream stream(path, std::ios::binary);
            // Reads the whole file as bytes; a file that cannot be opened yields an empty string,
            // which SheetRead rejects through its size check.
            return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        }

        bool SheetRead(const std::string& path, Sheet* sheet)
        {
            std::string bytes = FileRead(path);
            // 33 bytes is the 8-byte PNG signature plus the IHDR chunk (length, type, 13 data
            // bytes, CRC). Bytes 12 to 15 hold the chunk type, byte 24 the bit depth and byte 25
            // the colour type.
            if (bytes.size() < 33 || bytes.compare(12, 4, "IHDR") != 0)
                return false;
            sheet->bitDepth = (uint8_t)bytes[24];
            sheet->colorType = (uint8_t)bytes[25];

            // The header bytes give only depth and colour type; the pixels come from the engine's
            // PNG loader, reading through a file manager set up just for this call.
            FileManagerStdio files;
            files.Init(nullptr);
            File* file = files.Open(path.c_str(), FILE_OPEN_READ, HEAP_TEMP);
            Bitmap* bitmap = file ? theBitmapLoaderPNG.Load(file, allocatorDefault, HEAP_DEFAULT, HEAP_TEMP) : nullptr;
            // The file is closed whether or not loading worked, before the null-bitmap check can
            // return.
            if (file)
                files.Close(file);
            files.Deinit();
            if (!bitmap)
                return false;
            sheet->width = bitmap->WidthGet();
            sheet->height = bitmap->HeightGet();
            bool rgba = bitmap->FormatGet() == Bitmap::RGBA8;
            const uint8_t* p = bitmap->DataGet();
            // An RGBA bitmap is stepped 4 bytes per pixel and any other format 3 bytes, with alpha
            // 255 added, so a 2 x 1 three-byte bitmap becomes 8 bytes of rgba.
            for (int i = 0; i < sheet->width * sheet->height; i++, p += rgba ? 4 : 3)
                sheet->rgba.insert(sheet->rgba.end(), {p[0], p[1], p[2], rgba ? p[3] : (uint8_t)255});
            // The bitmap is unloaded once its pixels are copied into sheet->rgba.
            theBitmapManager.Unload(bitmap);
            return true;
        }

        bool IntGet(JSONValue* document, const char* key, int* value)
        {
            // A missing key or a non-number returns false and leaves *value unchanged.
            if (!document->NumberCheck(key))
                return false;
            *value = document->ObjectGet(key)->IntGet();
            return true;
        }
    }

    std::vector<uint32_t> CodePointsGet(const std::string& utf8)
    {
        std::vector<uint32_t> out;
        const char* at = utf8.c_str();
        while (*at)
        {
            unsigned int c = 0;
            // length is the number of bytes the character used; decoding stops at the first
            // character for which it returns zero or less, keeping the code points read before it.
            int length = UTF8CharacterToUnicode(&c, at);
            if (length <= 0)
                break;
            out.push_back(c);
            at += length;
        }
        return out;
    }

    Font Read(const std::string& folder, const std::string& name)
    {
        Font font;
        std::string path = folder + "/" + name + ".json";
        std::string text = FileRead(path);
        // unique_ptr frees the parsed tree on every return path below.
        std::unique_ptr<JSONValue> document(JSONParser::Parse(text.data(), (int)text.size(), path.c_str()));
        if (!document || !document->ObjectCheck())
        {
            font.problem = "not a JSON object: " + path;
            return font;
        }
        if (!IntGet(document.get(), "Width", &font.width) || !IntGet(document.get(), "Height", &font.height) ||
            !IntGet(document.get(), "Ascent", &font.ascent) || !IntGet(document.get(), "LineSpacing", &font.lineSpacing) ||
            !IntGet(document.get(), "CharacterSpacing", &font.characterSpacing) || !IntGet(document.get(), "BlankSpaceWidth", &font.blankSpaceWidth))
        {
            font.problem = "a required number is missing";
            return font;
        }
        // The result is ignored because TabWidth is optional; without it tabWidth keeps its
        // default of -1.
        IntGet(document.get(), "TabWidth", &font.tabWidth);
        // Both remapping strings or neither; only one of them fails the read.
        if (document->StringCheck("MapSrc") != document->StringCheck("MapDst"))
        {
            font.problem = "MapSrc and MapDst must come together";
            return font;
        }
        if (document->StringCheck("MapSrc"))
        {
            font.mapSource = CodePointsGet(document->ObjectGet("MapSrc")->StringGet());
            font.mapDestination = CodePointsGet(document->ObjectGet("MapDst")->StringGet());
        }
        JSONValue* bitmaps = document->ObjectGet("Bitmaps");
        if (!bitmaps->ArrayCheck() || bitmaps->SizeGet() == 0)
        {
            font.problem = "no Bitmaps";
            return font;
        }
        for (int b = 0; b < bitmaps->SizeGet(); b++)
        {
            JSONValue* entry = bitmaps->ArrayGet(b);
            JSONValue* lines = entry->ObjectGet("Lines");
            Sheet sheet;
            if (!entry->StringCheck("Name") || !lines->ArrayCheck() || lines->SizeGet() == 0)
            {
                font.problem = "a Bitmaps entry lacks Name or Lines";
                return font;
            }
            sheet.name = entry->ObjectGet("Name")->StringGet();
            if (!SheetRead(folder + "/" + sheet.name + ".png", &sheet))
            {
                font.problem = "unreadable sheet " + sheet.name;
                return font;
            }
            for (int row = 0; row < lines->SizeGet(); row++)
            {
                if (!lines->StringCheck(row))
                {
                    font.problem = "a line is not a string";
                    return font;
                }
                std::vector<uint32_t> characters = CodePointsGet(lines->ArrayGet(row)->StringGet());
                // font.sheets.size() is the index this sheet will take, since it is pushed after
                // its cells. Example: with width 5 and height 10, the third character of the
                // second line sits at x 10, y 10.
                for (size_t column = 0; column < characters.size(); column++)
                    font.cells.push_back(Cell{characters[column], (int)font.sheets.size(), (int)column * font.width, row * font.height});
            }
            font.sheets.push_back(std::move(sheet));
        }
        font.valid = true;
        return font;
    }

    const Cell* Font::CellFind(uint32_t codePoint) const
    {
        // Linear search that returns the first cell with the code point, or null when there is
        // none.
        for (const Cell& cell : cells)
            if (cell.codePoint == codePoint)
                return &cell;
        return nullptr;
    }

    Ink Font::InkGet(const Cell& cell) const
    {
        const Sheet& sheet = sheets[(size_t)cell.sheet];
        // The bounds start inverted (minimum past the cell, maximum before it), so x1 >= x0
        // afterwards only when some pixel had nonzero alpha.
        int x0 = cell.x + width, y0 = cell.y + height, x1 = cell.x - 1, y1 = cell.y - 1;
        // The scan is clipped to the sheet, so a cell hanging past the sheet's edge is read only
        // where it overlaps the sheet.
        for (int y = cell.y; y < cell.y + height && y < sheet.height; y++)
        {
            for (int x = cell.x; x < cell.x + width && x < sheet.width; x++)
            {
                if (!sheet.AlphaGet(x, y))
                    continue;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
        Ink ink;
        // When no pixel was opaque the Ink keeps width 0. Example: opaque pixels only at x 12 to
        // 14 and y 3 to 7 give x 12, y 3, width 3, height 5.
        if (x1 >= x0)
            ink = Ink{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        return ink;
    }

    std::string Font::CellDump(const Cell& cell) const
    {
        const Sheet& sheet = sheets[(size_t)cell.sheet];
        std::string out;
        // Rows are clipped to the sheet the same way as in InkGet.
        for (int y = cell.y; y < cell.y + height && y < sheet.height; y++)
        {
            for (int x = cell.x; x < cell.x + width && x < sheet.width; x++)
                out += sheet.AlphaGet(x, y) ? '#' : '.';
            out += '\n';
        }
        return out;
    }
}
