#pragma once

// A font on its way to the engine's format: the glyph pictures with their
// placement against the pen and the baseline, and the spacing numbers, all
// in the source's pixels until Scale multiplies them.

#include <cstdint>
#include <string>
#include <vector>

#include "Pixmap.h"

namespace FontBake
{
    struct BakeGlyph
    {
        uint32_t codePoint = 0;
        // White where the glyph is (text is tinted by the draw colour);
        // other colours only for an outline or shadow.
        Pixmap pixels;
        // Column 0 of pixels lies 'left' pixels right of the pen; row 0 lies
        // 'top' pixels above the baseline (so a row below the baseline has a
        // negative distance).
        int left = 0;
        int top = 0;
        // The pen advance the source asked for.
        int advance = 0;
    };

    struct BakeFont
    {
        std::vector<BakeGlyph> glyphs;   // by code point, each once
        int lineSpacing = 0;
        // The source's advance of a space (the blank and tab widths follow
        // from it unless they are given).
        int spaceAdvance = 0;
        int characterSpacing = 0;
        int blankSpaceWidth = 0;
        int tabWidth = 0;
        // Characters drawn as another one (the no-break spaces as spaces).
        std::vector<uint32_t> mapSource;
        std::vector<uint32_t> mapDestination;

        // Glyphs cropped to their opaque pixels (left and top follow).
        void Trim();
        // Nearest-neighbour scale-up of the pictures and every distance.
        void Scale(int factor);
        // Sets the character spacing, and the blank and tab widths unless
        // they are given (negative: derived). The blank keeps the source's
        // word gap (its space advance) once the spacing is added after each
        // glyph; the tab is as wide as four spaces.
        void SpacingSet(int characterSpacingNew, int blankSpaceWidthNew, int tabWidthNew);
        // Sorts the glyphs by code point, keeping the first of duplicates.
        void Sort();
    };

    // Drop shadow (the glyph moved by the offset, in the shadow colour)
    // behind the glyph, and around both a one-pixel outline (the eight
    // neighbours of every pixel), in the source's pixels; an alpha of 0
    // turns either off. The game's art draws its own lettering this way.
    struct GlyphStyle
    {
        Rgba outline;
        Rgba shadow;
        int shadowX = 1;
        int shadowY = 1;

        bool PlainCheck() const { return outline.a == 0 && shadow.a == 0; }
        // Grows each glyph as needed and widens the line spacing by what the
        // effects add below and above the glyphs.
        void Apply(BakeFont& font) const;
    };
}
