/*
 * Edits a BakeFont in place: Trim crops pictures, Scale multiplies pictures and distances,
 * SpacingSet fills the blank and tab widths, Sort orders glyphs and drops duplicates, and
 * GlyphStyle::Apply paints shadow and outline through GlyphGrow. Every step that changes a
 * picture's size or origin moves left and top with it, so each glyph keeps its place against the
 * pen and the baseline.
 */
#include "BakeFont.h"

#include <algorithm>
#include <cstdlib>

namespace FontBake
{
    void BakeFont::Trim()
    {
        for (BakeGlyph& glyph : glyphs)
        {
            PixelRect bounds = glyph.pixels.OpaqueBoundsGet();
            // Column bounds.x becomes column 0 (further right, so left grows) and row bounds.y
            // becomes row 0 (lower, so top shrinks): bounds at (2, 3) turn left 0, top 10 into
            // left 2, top 7.
            glyph.pixels = glyph.pixels.Cropped(bounds);
            glyph.left += bounds.x;
            glyph.top -= bounds.y;
        }
    }

    void BakeFont::Scale(int factor)
    {
        // A factor of 1, 0 or below leaves the font unchanged.
        if (factor <= 1)
            return;
        for (BakeGlyph& glyph : glyphs)
        {
            glyph.pixels = glyph.pixels.Scaled(factor);
            glyph.left *= factor;
            glyph.top *= factor;
            glyph.advance *= factor;
        }
        lineSpacing *= factor;
        spaceAdvance *= factor;
        characterSpacing *= factor;
        blankSpaceWidth *= factor;
        tabWidth *= factor;
    }

    void BakeFont::SpacingSet(int characterSpacingNew, int blankSpaceWidthNew, int tabWidthNew)
    {
        characterSpacing = characterSpacingNew;
        // With spaceAdvance 5 and spacing 1 the blank is 4 and the tab 4 * (4 + 1) - 1 = 19, four
        // blanks with a spacing between each; max(1, ...) keeps both at least 1 when the spacing
        // reaches the advance.
        blankSpaceWidth = blankSpaceWidthNew >= 0 ? blankSpaceWidthNew : std::max(1, spaceAdvance - characterSpacing);
        tabWidth = tabWidthNew >= 0 ? tabWidthNew : std::max(1, 4 * (blankSpaceWidth + characterSpacing) - characterSpacing);
    }

    void BakeFont::Sort()
    {
        // stable_sort keeps duplicates in insertion order, so unique keeps the one added first.
        std::stable_sort(glyphs.begin(), glyphs.end(), [](const BakeGlyph& a, const BakeGlyph& b) { return a.codePoint < b.codePoint; });
        glyphs.erase(std::unique(glyphs.begin(), glyphs.end(), [](const BakeGlyph& a, const BakeGlyph& b) { return a.codePoint == b.codePoint; }), glyphs.end());
    }

    namespace
    {
        // The glyph grown by the given margins, with each pixel made from
        // the old pixels by effect(old, x, y) (x, y in the old picture).
        template <typename Effect>
        void GlyphGrow(BakeGlyph& glyph, int padLeft, int padTop, int padRight, int padBottom, Effect effect)
        {
            // Copied because glyph.pixels is replaced below; effect receives old coordinates from
            // -padLeft to Width + padRight - 1, outside the old picture in the margins.
            const Pixmap source = glyph.pixels;
            Pixmap grown(source.Width() + padLeft + padRight, source.Height() + padTop + padBottom);
            for (int y = 0; y < grown.Height(); y++)
                for (int x = 0; x < grown.Width(); x++)
                    grown.Set(x, y, effect(source, x - padLeft, y - padTop));
            glyph.pixels = grown;
            glyph.left -= padLeft;
            glyph.top += padTop;
        }
    }

    void GlyphStyle::Apply(BakeFont& font) const
    {
        if (PlainCheck())
            return;
        // The offsets count only with a visible shadow, so padding and line spacing gain nothing
        // from them otherwise.
        int dx = shadow.a ? shadowX : 0, dy = shadow.a ? shadowY : 0;
        int ring = outline.a ? 1 : 0;
        for (BakeGlyph& glyph : font.glyphs)
        {
            // Glyphs with no opaque pixel get neither effect.
            if (glyph.pixels.OpaqueBoundsGet().EmptyCheck())
                continue;
            if (shadow.a)
            {
                // Pads only on the side the shadow falls: offset (1, 1) adds a column right and a
                // row below. Shadow alpha is the shadow's alpha scaled by the source alpha dx, dy
                // back, so 128 under a solid pixel stays 128.
                GlyphGrow(glyph, std::max(0, -dx), std::max(0, -dy), std::max(0, dx), std::max(0, dy), [&](const Pixmap& old, int x, int y) {
                    Rgba under = shadow;
                    under.a = (uint8_t)(shadow.a * old.Get(x - dx, y - dy).a / 255);
                    return Over(old.Get(x, y), under);
                });
            }
            if (ring)
            {
                // Runs after the shadow, so the outline surrounds glyph and shadow alike; its
                // alpha follows the strongest alpha among the 3 x 3 neighbours.
                GlyphGrow(glyph, 1, 1, 1, 1, [&](const Pixmap& old, int x, int y) {
                    int cover = 0;
                    for (int ny = -1; ny <= 1; ny++)
                        for (int nx = -1; nx <= 1; nx++)
                            cover = std::max(cover, (int)old.Get(x + nx, y + ny).a);
                    Rgba edge = outline;
                    edge.a = (uint8_t)(outline.a * cover / 255);
                    return Over(old.Get(x, y), edge);
                });
            }
        }
        // A shadow at dy = 1 plus an outline adds 1 + 2 = 3 to the line spacing.
        font.lineSpacing += std::abs(dy) + 2 * ring;
    }
}
