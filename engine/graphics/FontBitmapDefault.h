#pragma once

#include <cstdint>

#include "core/Map.h"
#include "core/Table.h"
#include "graphics/Font.h"
#include "graphics/FontGlyph.h"

// The bitmap font: every character is a tight rectangle of one of the font's
// images, drawn with Image::DrawRegion. Built by the font manager from a font
// file (graphics/FontManager.h); Deinit unloads the images it was given.
//
// Characters: a replacement (ReplacementsSet) is applied first; U+FEFF is
// skipped; a line feed starts a new line; a space advances by the blank space
// width, a tab by the tab width; anything else by its glyph's width, or by
// the width of '?' when it has no glyph. Every advance adds the character
// spacing.

namespace Ambrel
{
    class Image;

    class FontBitmapDefault : public Font
    {
    public:
        FontBitmapDefault();
        ~FontBitmapDefault() override;

        bool Init(int heapId);
        void Deinit() override;

        Box2F BoundsGet(const char* text, int byteCount, bool includeBlanks) override;
        Box2F BoundsGet(const char* text, bool includeBlanks) override;
        // One pass over the text.
        void BoundsWalk(const char* text, int byteCount, bool includeBlanks, bool wordEndsOnly, BoundsVisitFunction visit, void* data) override;
        void WordsFitGet(const char* text, int byteCount, float limit, float scaleX, WordsFit* fit) override;
        void Draw(const char* text, int byteCount, const Point2F& position, const ColorRGBA8& color, const Point2F& scale, float depth, float additiveBlending) override;
        void Draw(const char* text, const Point2F& position, const Box2F& clipRect, const ColorRGBA8& color, const Point2F& scale, float depth, float additiveBlending) override;
        void Draw(const char* text, const Point2F& position, const ColorRGBA8& color, const Point2F& scale, float depth, float additiveBlending) override;
        // Draws one glyph: the part sourceRect of image with its top-left at position.
        virtual void GlyphDraw(Image* image, const Box2F& sourceRect, const Point2F& position, const ColorRGBA8& color, float depth, float additiveBlending);
        // Called after the glyphs of every draw.
        virtual void DrawFinish(const ColorRGBA8& color, float additiveBlending);

        // character: the UTF-8 text of one character. Ignored when it cannot
        // be decoded, glyph is null, or the character has a glyph already
        // (the first one wins). Raises ascent and descent to the glyph's.
        void GlyphAdd(const char* character, const FontGlyph* glyph);
        // The glyph of a code point, or null.
        const FontGlyph* GlyphGet(unsigned int character) const;
        int GlyphCountGet() const { return glyphs.SizeGet(); }
        // The font owns its images: Deinit unloads them.
        void ImageAdd(Image* image);
        // Each character of sourceCharacters is drawn as the character at the
        // same place in destinationCharacters. False when either text is
        // malformed or they differ in length (in characters).
        bool ReplacementsSet(const char* destinationCharacters, const char* sourceCharacters);

        void CharacterSpacingSet(float spacing) { characterSpacing = spacing; }
        void LineSpacingSet(float spacing) { lineSpacing = spacing; }
        void BlankSpaceWidthSet(float width) { blankSpaceWidth = width; }
        void TabWidthSet(float width) { tabWidth = width; }
        float CharacterSpacingGet() const { return characterSpacing; }
        float BlankSpaceWidthGet() const { return blankSpaceWidth; }
        float TabWidthGet() const { return tabWidth; }

    private:
        // Walks the characters of text (byteCount < 0: up to the terminator)
        // and hands every glyph and blank to the visitor with the pen position
        // (x along the line, y on the baseline), and after each character the
        // bytes walked (CharacterEnd; false ends the walk). False when the
        // text is malformed: the walk ends there.
        template <class Visitor>
        bool TextWalk(const char* text, int byteCount, Visitor& visitor);
        Box2F BoundsMeasure(const char* text, int byteCount, bool includeBlanks);
        // The draw every public draw ends in (byteCount < 0: up to the end;
        // clipRect null: no clipping).
        void DrawClipped(const char* text, int byteCount, const Point2F& position, const Box2F* clipRect, const ColorRGBA8& color, const Point2F& scale, float depth, float additiveBlending);
        // The glyph a code point is drawn with after replacement: its own, or
        // that of '?' (the miss is recorded while recording is on), or null.
        const FontGlyph* GlyphResolve(unsigned int character);

        int heapId;
        float characterSpacing;
        float blankSpaceWidth;
        float tabWidth;
        Map<unsigned int, FontGlyph> glyphs;
        Table<Image*> images;
        Map<unsigned int, unsigned int> replacements;
        // The smallest and largest replaced code points (first above last
        // when none is): most characters of a text lie outside and need no
        // look-up.
        unsigned int replacedFirst;
        unsigned int replacedLast;
        // A bit for the low byte of every replaced code point: a character
        // whose bit is clear is not replaced.
        uint64_t replacedLowBytes[4];
        bool ReplacedMaybeCheck(unsigned int character) const
        {
            return (character >= replacedFirst) && (character <= replacedLast) &&
                   ((replacedLowBytes[(character >> 6) & 3] >> (character & 63)) & 1);
        }
        // The glyphs of the first 128 code points, straight from the code.
        const FontGlyph* asciiGlyphs[128];
        // The glyphs of the rest of the basic multilingual plane, by pages of
        // 256 code points, a page only where the font has glyphs (accented
        // Latin or Cyrillic text looks each letter up without a search).
        enum
        {
            GLYPH_PAGE_SIZE = 256,
            GLYPH_PAGE_COUNT = 0x10000 / GLYPH_PAGE_SIZE
        };
        const FontGlyph** glyphPages[GLYPH_PAGE_COUNT];
    };
}
