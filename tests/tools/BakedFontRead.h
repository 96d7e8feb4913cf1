#pragma once

// Reads a font file as the engine sees it, for checking what fontbake wrote:
// the numbers, the replacements, and every listed character's cell on its
// sheet (sheets decoded by the engine's PNG reader).

#include <cstdint>
#include <string>
#include <vector>

namespace BakedFontRead
{
    struct Sheet
    {
        std::string name;
        int width = 0, height = 0;
        int colorType = -1, bitDepth = -1;  // from the PNG header
        std::vector<uint8_t> rgba;          // 4 bytes per pixel

        uint8_t AlphaGet(int x, int y) const { return rgba[((size_t)y * width + x) * 4 + 3]; }
        const uint8_t* PixelGet(int x, int y) const { return &rgba[((size_t)y * width + x) * 4]; }
    };

    struct Cell
    {
        uint32_t codePoint = 0;
        int sheet = 0;
        int x = 0, y = 0;  // top-left of the cell on its sheet
    };

    // Opaque bounds of a cell, relative to its sheet; width 0 when empty.
    struct Ink
    {
        int x = 0, y = 0, width = 0, height = 0;
    };

    struct Font
    {
        bool valid = false;
        std::string problem;  // why not valid
        int width = 0, height = 0, ascent = 0, lineSpacing = 0, characterSpacing = 0, blankSpaceWidth = 0, tabWidth = -1;
        std::vector<uint32_t> mapSource, mapDestination;
        std::vector<Sheet> sheets;
        std::vector<Cell> cells;

        const Cell* CellFind(uint32_t codePoint) const;
        Ink InkGet(const Cell& cell) const;
        // The cell's pixels as text rows ('#' opaque, '.' clear), for messages.
        std::string CellDump(const Cell& cell) const;
    };

    // <folder>/<name>.json and its sheets <folder>/<sheet name>.png.
    Font Read(const std::string& folder, const std::string& name);

    std::vector<uint32_t> CodePointsGet(const std::string& utf8);
}
