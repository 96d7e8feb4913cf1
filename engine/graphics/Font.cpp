/*
 * Shared text layout for fonts. Code points without a glyph go into a sorted list with no
 * duplicates. BoxAlign places a measured box in a rectangle by alignment flags. BoundsWalk steps
 * through UTF-8 text one character at a time, measuring each prefix with BoundsGet, and
 * WordsFitGet uses it to find how much of a line fits a width. AlignedPositionGet and DrawAligned
 * combine measuring and aligning before calling Draw, line by line when the text has line feeds.
 */
#include "graphics/Font.h"

#include <cmath>
#include <cstring>

#include "core/Allocator.h"
#include "core/Assert.h"

namespace Ambrel
{
    namespace
    {
        // Scales the position as well as the size, so bounds measured at scale 1 land where scaled
        // drawing puts them.
        Box2F BoxScale(const Box2F& box, const Point2F& scale)
        {
            return Box2F(box.x * scale.x, box.y * scale.y, box.width * scale.x, box.height * scale.y);
        }

        // Rounds to the nearest whole pixel, with halves going upward: 2.5 gives 3 and -2.5 gives
        // -2.
        Point2F PositionSnap(const Point2F& position)
        {
            return Point2F(std::floor(position.x + 0.5f), std::floor(position.y + 0.5f));
        }
    }

    Font::Font() : lineSpacing(16.0f), ascent(0.0f), descent(0.0f), undefinedCharacters()
    {
    }

    Font::~Font()
    {
    }

    void Font::Deinit()
    {
        undefinedCharacters.Deinit();
    }

    void Font::UndefinedCharacterRecord(unsigned int character)
    {
        // The list gets the default allocator on first use, so it needs no Init beforehand.
        if (!undefinedCharacters.AllocatorGet())
        {
            undefinedCharacters.Init(allocatorDefault);
        }
        // Kept in ascending order, each code point once.
        int low = 0;
        int high = undefinedCharacters.SizeGet();
        // Lower-bound binary search: low ends at the first entry not below character. For example,
        // recording 68 in [65, 70] gives low 1 and the list [65, 68, 70].
        while (low < high)
        {
            int middle = (low + high) / 2;
            if (undefinedCharacters[middle] < character)
            {
                low = middle + 1;
            }
            else
            {
                high = middle;
            }
        }
        if ((low < undefinedCharacters.SizeGet()) && (undefinedCharacters[low] == character))
        {
            return;
        }
        undefinedCharacters.Insert(&character, 1, low);
    }

    void Font::UndefinedCharactersClear()
    {
        undefinedCharacters.Clear();
    }

    Point2F Font::BoxAlign(const Box2F& box, const Box2F& rect, int alignment, bool useFontMetrics, const Point2F& scale) const
    {
        // boxY is the box's top relative to the drawing origin. The returned position is where the
        // origin goes so that this top lands where the alignment wants it.
        float boxY = box.y;
        float boxHeight = box.height;
        if (useFontMetrics)
        {
            // With font metrics, the vertical extent is the font's ascent above and descent below
            // the baseline, so different texts align alike.
            boxY = -ascent * scale.y;
            boxHeight = (ascent + descent) * scale.y;
        }
        Point2F position;
        // Centre is tested before right and bottom, so it wins when both flags are set.
        // Horizontally only box.width is used; box.x is ignored.
        if (alignment & ALIGN_CENTER_HORIZONTAL)
        {
            position.x = rect.x + (rect.width - box.width) / 2.0f;
        }
        else if (alignment & ALIGN_RIGHT)
        {
            position.x = rect.x + rect.width - box.width;
        }
        else
        {
            position.x = rect.x;
        }
        if (alignment & ALIGN_CENTER_VERTICAL)
        {
            // Example: rect y 0 and height 100, with ascent 12, descent 4 and scale 1, give boxY
            // -12 and height 16, so y = 0 + 42 + 12 = 54.
            position.y = rect.y + (rect.height - boxHeight) / 2.0f - boxY;
        }
        else if (alignment & ALIGN_BOTTOM)
        {
            position.y = rect.y + rect.height - (boxY + boxHeight);
        }
        else
        {
            position.y = rect.y - boxY;
        }
        return position;
    }

    void Font::BoundsWalk(const char* text, int byteCount, bool includeBlanks, bool wordEndsOnly, BoundsVisitFunction visit, void* data)
    {
        if (!text || !visit)
        {
            return;
        }
        // A negative byteCount means walk up to the terminator. Otherwise walking stops at
        // byteCount, cutting a character that crosses it.
        int walked = 0;
        while (text[walked] && ((byteCount < 0) || (walked < byteCount)))
        {
            // One whole character (a malformed byte counts alone).
            int next = walked + 1;
            // Bytes of the form 10xxxxxx are UTF-8 continuation bytes and belong to the character
            // just started.
            while (text[next] && ((unsigned char)text[next] & 0xC0) == 0x80 && ((byteCount < 0) || (next < byteCount)))
            {
                next++;
            }
            walked = next;
            bool end = !text[walked] || ((byteCount >= 0) && (walked >= byteCount));
            // With wordEndsOnly, only prefixes followed by a space, a tab or the end are measured.
            if (wordEndsOnly && !end && (text[walked] != ' ') && (text[walked] != '\t'))
            {
                continue;
            }
            // visit gets the prefix's length in bytes and its bounds; returning false stops the
            // walk.
            if (!visit(walked, BoundsGet(text, walked, includeBlanks), data))
            {
                return;
            }
        }
    }

    namespace
    {
        struct WordsFitWalk
        {
            const char* text;
            float limit;
            float scaleX;
            Font::WordsFit* fit;

            static bool Visit(int byteCount, const Box2F& bounds, void* data)
            {
                WordsFitWalk* walk = (WordsFitWalk*)data;
                Font::WordsFit* fit = walk->fit;
                // Compares the prefix's scaled right edge with limit. The first prefix past it
                // stops the walk with overflow set, leaving the previous fit in place.
                if (bounds.x * walk->scaleX + bounds.width * walk->scaleX > walk->limit)
                {
                    fit->overflow = true;
                    return false;
                }
                // The stored bounds are unscaled, as BoundsGet returns them.
                fit->fitBytes = byteCount;
                fit->fitLeft = bounds.x;
                fit->fitWidth = bounds.width;
                char next = walk->text[byteCount];
                // A prefix followed by a blank marks a place where the line may break.
                if ((next == ' ') || (next == '\t'))
                {
                    fit->blankFound = true;
                    fit->blankBytes = byteCount;
                    fit->blankLeft = bounds.x;
                    fit->blankWidth = bounds.width;
                }
                return true;
            }
        };
    }

    void Font::WordsFitGet(const char* text, int byteCount, float limit, float scaleX, WordsFit* fit)
    {
        if (!fit)
        {
            return;
        }
        *fit = WordsFit();
        if (!text)
        {
            return;
        }
        // A leading blank makes the empty prefix a break point, as long as a zero-width prefix is
        // within limit; a negative limit rules it out.
        fit->blankFound = ((text[0] == ' ') || (text[0] == '\t')) && (0.0f * scaleX + 0.0f * scaleX <= limit);
        WordsFitWalk walk = {text, limit, scaleX, fit};
        // Blanks count in the measured width, and only word ends are visited.
        BoundsWalk(text, byteCount, true, true, &WordsFitWalk::Visit, &walk);
    }

    Point2F Font::AlignedPositionGet(const char* text, const Box2F& rect, int alignment, bool useFontMetrics, const Point2F& scale)
    {
        AMBREL_ASSERT(text);
        // box stays as constructed for left-aligned text with font metrics, since BoxAlign then
        // reads neither its width nor its vertical extent.
        Box2F box;
        bool leftAligned = (alignment & (ALIGN_CENTER_HORIZONTAL | ALIGN_RIGHT)) == 0;
        // Left-aligned text placed by the font's metrics needs no measuring.
        if (text && !(useFontMetrics && leftAligned))
        {
            box = BoxScale(BoundsGet(text, true), scale);
        }
        return BoxAlign(box, rect, alignment, useFontMetrics, scale);
    }

    void Font::DrawAligned(const char* text, const Box2F& rect, int alignment, bool useFontMetrics, const ColorRGBA8& color, const Point2F& scale, float depth, float additiveBlending, bool pixelSnap)
    {
        AMBREL_ASSERT(text);
        if (!text)
        {
            return;
        }
        // Line feeds are counted first; text without any is aligned and drawn in one call.
        int lineFeedCount = 0;
        for (const char* p = text; *p; p++)
        {
            if (*p == '\n')
            {
                lineFeedCount++;
            }
        }
        if (lineFeedCount == 0)
        {
            Point2F position = AlignedPositionGet(text, rect, alignment, useFontMetrics, scale);
            Draw(text, pixelSnap ? PositionSnap(position) : position, color, scale, depth, additiveBlending);
            return;
        }
        // The block of all lines is aligned in rect; each line is aligned in
        // a box of the block's width and an equal share of its height.
        Box2F whole = BoxScale(BoundsGet(text, true), scale);
        Point2F block = BoxAlign(whole, rect, alignment, useFontMetrics, scale);
        // Each line gets an equal share of the block's height, so with three lines each share is a
        // third.
        Box2F lineBox(whole.x, whole.y, whole.width, whole.height / (float)(lineFeedCount + 1));
        const char* line = text;
        for (int i = 0; i <= lineFeedCount; i++)
        {
            // strchr always finds a line feed here, because exactly lineFeedCount were counted.
            const char* lineEnd = (i < lineFeedCount) ? strchr(line, '\n') : nullptr;
            int byteCount = lineEnd ? (int)(lineEnd - line) : (int)strlen(line);
            Box2F lineBounds = BoxScale(BoundsGet(line, byteCount, true), scale);
            Point2F position = BoxAlign(lineBounds, lineBox, alignment, useFontMetrics, scale);
            position.x += block.x;
            // Each line moves down by one scaled lineSpacing per line, starting from the block's
            // position.
            position.y += block.y + (float)i * lineSpacing * scale.y;
            if (pixelSnap)
            {
                position = PositionSnap(position);
            }
            if (lineEnd)
            {
                // Lines that end in a line feed are drawn by byte count; the last line is drawn up
                // to the terminator.
                Draw(line, byteCount, position, color, scale, depth, additiveBlending);
                line = lineEnd + 1;
            }
            else
            {
                Draw(line, position, color, scale, depth, additiveBlending);
            }
        }
    }
}
