#pragma once

#include "core/Table.h"
#include "data/Box2F.h"
#include "data/Point2F.h"

// A font draws and measures UTF-8 text. The pen starts at (0, 0) on the
// baseline of the first line; a line feed starts the next line lineSpacing
// lower. Fonts come from the font manager (graphics/FontManager.h):
//     Font* font = theFontManager.Load("UI", theFileManager);
//     font->DrawAligned("Play", Box2F(0, 0, 200, 40), Font::ALIGN_CENTER, true,
//         ColorRGBA8(255, 255, 255, 255), Point2F(1, 1), 0.0f, 0.0f, true);
//     theFontManager.Unload(font);

namespace Ambrel
{
    struct ColorRGBA8;

    class Font
    {
    public:
        // Alignment flags of DrawAligned and AlignedPositionGet: left and top
        // when no flag of an axis is set.
        enum
        {
            ALIGN_CENTER_HORIZONTAL = 1,
            ALIGN_RIGHT = 2,
            ALIGN_CENTER_VERTICAL = 4,
            ALIGN_BOTTOM = 8,
            ALIGN_CENTER = ALIGN_CENTER_HORIZONTAL | ALIGN_CENTER_VERTICAL
        };

        Font();
        virtual ~Font();
        virtual void Deinit();

        // The union of the boxes of the glyphs drawn, relative to the pen start;
        // with includeBlanks, spaces and tabs add a strip one unit high above
        // the baseline. (0, 0, 0, 0) when nothing is drawn. The byte-count form
        // stops after byteCount bytes.
        virtual Box2F BoundsGet(const char* text, int byteCount, bool includeBlanks) = 0;
        virtual Box2F BoundsGet(const char* text, bool includeBlanks) = 0;

        // Called during a walk with the bytes walked so far and their bounds
        // (as BoundsGet gives them); false ends the walk.
        typedef bool (*BoundsVisitFunction)(int byteCount, const Box2F& bounds, void* data);
        // Walks text (at most byteCount bytes; all of it when byteCount < 0)
        // one character at a time and calls visit after every character, or
        // with wordEndsOnly only after those followed by a blank (space or
        // tab) or by the end, so that a caller can find where a growing text
        // stops fitting without measuring every prefix anew. This base does
        // measure every prefix; fonts that can walk once do.
        virtual void BoundsWalk(const char* text, int byteCount, bool includeBlanks, bool wordEndsOnly, BoundsVisitFunction visit, void* data);

        // Where a line's text stops fitting, for word wrap. The prefixes of
        // text (at most byteCount bytes) that end a word (before a blank or
        // at the end) are tried in turn; one fits when the right edge of its
        // BoundsGet box with blanks, x * scaleX + width * scaleX, is at most
        // limit, and the first that does not ends the search (prefixes only
        // grow). Lefts and widths are those of the BoundsGet boxes.
        struct WordsFit
        {
            // The longest fitting prefix (0 bytes when none fits).
            int fitBytes;
            float fitLeft;
            float fitWidth;
            // The longest fitting prefix followed by a blank; 0 bytes when
            // text starts with a blank.
            bool blankFound;
            int blankBytes;
            float blankLeft;
            float blankWidth;
            // A prefix did not fit.
            bool overflow;
        };
        // This base walks with BoundsWalk; fonts that can do with less than
        // whole boxes do.
        virtual void WordsFitGet(const char* text, int byteCount, float limit, float scaleX, WordsFit* fit);

        // Draws with the pen start at position, scaled about it.
        virtual void Draw(const char* text, int byteCount, const Point2F& position, const ColorRGBA8& color, const Point2F& scale, float depth, float additiveBlending) = 0;
        // Draws only what lies inside clipRect (game coordinates): glyphs that
        // cross its edge are cut exactly there.
        virtual void Draw(const char* text, const Point2F& position, const Box2F& clipRect, const ColorRGBA8& color, const Point2F& scale, float depth, float additiveBlending) = 0;
        virtual void Draw(const char* text, const Point2F& position, const ColorRGBA8& color, const Point2F& scale, float depth, float additiveBlending) = 0;

        // Draws text aligned in rect (flags above), each line of a multi-line
        // text aligned within the block of all lines. useFontMetrics aligns
        // vertically by the font's ascent and descent instead of the text's
        // own glyphs, so that labels do not move with their letters.
        // pixelSnap rounds every line's position to whole units.
        void DrawAligned(const char* text, const Box2F& rect, int alignment, bool useFontMetrics, const ColorRGBA8& color, const Point2F& scale, float depth, float additiveBlending, bool pixelSnap);
        // The pen start at which a one-line text would be drawn aligned in
        // rect (not snapped).
        Point2F AlignedPositionGet(const char* text, const Box2F& rect, int alignment, bool useFontMetrics, const Point2F& scale);

        float LineSpacingGet() const { return lineSpacing; }
        // The tallest glyph part above / below the baseline.
        float AscentGet() const { return ascent; }
        float DescentGet() const { return descent; }

        // Code points that were asked for but have no glyph (while the font
        // manager records them), in ascending order.
        int UndefinedCharacterCountGet() const { return undefinedCharacters.SizeGet(); }
        unsigned int UndefinedCharacterGet(int index) const { return undefinedCharacters[index]; }
        void UndefinedCharacterRecord(unsigned int character);
        void UndefinedCharactersClear();

    protected:
        // The position of a box (bx, by, bw, bh) aligned in rect.
        Point2F BoxAlign(const Box2F& box, const Box2F& rect, int alignment, bool useFontMetrics, const Point2F& scale) const;

        float lineSpacing;
        float ascent;
        float descent;
        Table<unsigned int> undefinedCharacters;

    private:
        Font(const Font&);
        Font& operator=(const Font&);
    };
}
