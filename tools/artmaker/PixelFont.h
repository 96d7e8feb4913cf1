#pragma once

// The tool's own bitmap fonts: a 3 x 5 font for small labels and a 5 x 7
// font for titles, upper-case letters, digits and a little punctuation.
// Nothing is read from outside: every glyph is a table of rows below.

#include "Canvas.h"

namespace ArtMaker
{
    class PixelFont
    {
    public:
        // Which font: SMALL is 3 x 5, LARGE is 5 x 7.
        enum Size
        {
            SMALL,
            LARGE
        };

        static int GlyphWidth(Size size) { return size == SMALL ? 3 : 5; }
        static int GlyphHeight(Size size) { return size == SMALL ? 5 : 7; }
        // Width in pixels of the text with one pixel between glyphs.
        static int TextWidth(Size size, const char* text);
        // Draws the text with its top-left at (x, y); lower case is drawn
        // as upper case, unknown characters as blanks.
        static void Draw(Canvas& canvas, Size size, int x, int y, const char* text, const Rgba& color);
        // The same, centred on x.
        static void DrawCentred(Canvas& canvas, Size size, int centreX, int y, const char* text, const Rgba& color);
    };
}
