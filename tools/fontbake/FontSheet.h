#pragma once

// Lays a font's glyphs out in the engine's cell model and writes it: rows
// of equal cells on one or more sheet images, and the JSON font file whose
// "Lines" name the characters of each row. The engine trims every cell to
// its opaque pixels and finds the baseline "Ascent" pixels below the top of
// the cell's row, so each glyph sits inside its own cell with its baseline
// at that height, and a transparent margin keeps neighbours apart when the
// sheet is sampled between pixels.

#include <string>
#include <utility>
#include <vector>

#include "BakeFont.h"

namespace FontBake
{
    struct FontSheets
    {
        int cellWidth = 0;
        int cellHeight = 0;
        int ascent = 0;
        std::string json;
        // Image names (relative to the fonts folder) and pictures.
        std::vector<std::pair<std::string, Pixmap>> sheets;
    };

    struct SheetOptions
    {
        // Largest width and height of one sheet; more rows go on more sheets.
        int maxSheetSize = 1024;
        // Transparent pixels around the largest glyph in each cell.
        int margin = 1;
    };

    // Cells larger than this are refused (a sheet would not fit in memory
    // or in a texture).
    constexpr int CELL_SIZE_MAX = 4096;

    // The cell that holds every glyph of the font (trimmed) with the margin,
    // and the baseline's distance from the cell's top; false when no glyph
    // has a pixel to draw.
    bool CellSizeGet(const BakeFont& font, int margin, int* width, int* height, int* ascent);

    // font: trimmed and at its final scale, sorted by code point. name:
    // the font's name under the fonts folder ("UI", "Menu/Big"), which the
    // sheet names follow. False with a message when there is nothing to draw.
    bool FontSheetsBuild(const BakeFont& font, const std::string& name, const SheetOptions& options, FontSheets* out, std::string* error);

    // Writes <fontsFolder>/<name>.json and the sheets next to it.
    bool FontSheetsWrite(const FontSheets& sheets, const std::string& fontsFolder, const std::string& name, std::string* error);

    // Writes an RGBA PNG (through the engine's writer).
    bool PngWrite(const Pixmap& pixmap, const std::string& path);

    // A JSON string literal: quotes, backslashes, controls and the characters
    // nobody can see (blanks, soft hyphen, joiners) escaped, the rest as UTF-8.
    std::string JsonQuote(const std::vector<uint32_t>& codePoints);
}
