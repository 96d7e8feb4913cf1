/*
 * Draws and measures UTF-8 text with a bitmap font whose glyphs are regions of loaded images.
 * Glyphs are found by code point through a direct ASCII table, then pages for the rest of the
 * range below 0x10000 that are made on first use, then a map that holds every glyph added.
 * Drawing, measuring and the bounds walk all share one template walk, TextWalk. It decodes each
 * character, applies character replacements, advances the pen and hands glyphs and blanks to a
 * visitor (GlyphDrawer, BoundsCollector or BoundsWalker), asking the visitor after each character
 * whether to go on. WordsFitGet repeats those steps inline and keeps only the left and right
 * edges, to find where a line stops fitting. Init comes before GlyphAdd, ImageAdd and
 * ReplacementsSet; Deinit frees the pages, unloads the images and clears the replacements.
 */
#include "graphics/FontBitmapDefault.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/Unicode.h"
#include "data/ColorRGBA8.h"
#include "graphics/FontManager.h"
#include "graphics/Image.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/Screen.h"

namespace Ambrel
{
    namespace
    {
        // A branch the walk seldom takes (laid out and allocated for as
        // such).
#define AMBREL_RARELY(condition) __builtin_expect(!!(condition), 0)

        // Code points the walks treat apart: a byte order mark is skipped, a line feed moves the
        // pen to the next line, and a space or tab advances by blankSpaceWidth or tabWidth without
        // a glyph. The question mark's glyph stands in for code points that have none.
        const unsigned int byteOrderMark = 0xFEFF;
        const unsigned int lineFeed = 10;
        const unsigned int space = 32;
        const unsigned int tab = 9;
        const unsigned int questionMark = 63;

        // One character of text at p: its code point and length in bytes, or
        // -1 when the text is malformed there.
        inline int CharacterDecode(unsigned int* character, const char* p)
        {
            // Bytes below 0x80 are whole characters and skip the library decoder. A lead byte of a
            // longer sequence goes to UTF8CharacterToUnicode, and its length (zero or less when
            // malformed) is returned as is.
            unsigned char lead = (unsigned char)*p;
            if (lead < 0x80)
            {
                *character = lead;
                return 1;
            }
            return UTF8CharacterToUnicode(character, p);
        }

        Allocator* HeapAllocatorGet(int heapId)
        {
            // A heap id outside the allocator table falls back to the default allocator. Init,
            // GlyphAdd and Deinit all look the allocator up from the same heapId, so pages are
            // freed by the allocator that made them.
            return ((heapId >= 0) && (heapId < ALLOCATOR_TABLE_SIZE)) ? allocatorTable[heapId] : allocatorDefault;
        }

        // The larger and the smaller of two floats, as std::fmax and
        // std::fmin give them for numbers, without a library call per glyph.
        inline float Larger(float a, float b) { return (a > b) ? a : b; }
        inline float Smaller(float a, float b) { return (a < b) ? a : b; }

        // The union of what a walk drew: the same sums as uniting a Box2F
        // per glyph (Box2F::UnionGet), kept in locals.
        struct BoundsCollector
        {
            bool includeBlanks;
            float x;
            float y;
            float width;
            float height;

            // A box with no area is never kept: when the union so far is empty, the new box
            // replaces it whole, and an empty new box is dropped. Example: (0, -9, 5, 12) then (7,
            // -7, 4, 8) gives x0 0, y0 -9, x1 max(5, 11) = 11 and y1 max(3, 1) = 3, so the union
            // is (0, -9, 11, 12).
            void Add(float left, float top, float addedWidth, float addedHeight)
            {
                if ((width <= 0.0f) || (height <= 0.0f))
                {
                    x = left;
                    y = top;
                    width = addedWidth;
                    height = addedHeight;
                    return;
                }
                if ((addedWidth <= 0.0f) || (addedHeight <= 0.0f))
                {
                    return;
                }
                float x0 = Smaller(x, left);
                float y0 = Smaller(y, top);
                float x1 = Larger(x + width, left + addedWidth);
                float y1 = Larger(y + height, top + addedHeight);
                x = x0;
                y = y0;
                width = x1 - x0;
                height = y1 - y0;
            }

            // A glyph's top lies baselineOffset above the baseline y, so its box runs down
            // rect.height units from penY - baselineOffset.
            void Glyph(float penX, float penY, const FontGlyph* glyph)
            {
                Add(penX, penY - glyph->baselineOffset, glyph->rect.width, glyph->rect.height);
            }

            // A blank adds a strip from one unit above the baseline down to it, and only when
            // blanks are asked for, so leading and trailing spaces widen the bounds.
            void Blank(float penX, float penY, float blankWidth)
            {
                if (includeBlanks)
                {
                    Add(penX, penY - 1.0f, blankWidth, 1.0f);
                }
            }

            // The collector never stops a walk.
            bool CharacterEnd(int) { return true; }

            // (0, 0, 0, 0) when nothing was drawn.
            Box2F BoundsGet() const
            {
                return ((width <= 0.0f) || (height <= 0.0f)) ? Box2F() : Box2F(x, y, width, height);
            }
        };

        // The bounds so far, handed on after every character or after the
        // last character of every word.
        struct BoundsWalker
        {
            BoundsCollector collector;
            const char* text;
            // Below 0 there is no byte limit, as in TextWalk.
            int byteCount;
            bool wordEndsOnly;
            Font::BoundsVisitFunction visit;
            void* data;

            void Glyph(float x, float y, const FontGlyph* glyph) { collector.Glyph(x, y, glyph); }
            void Blank(float x, float y, float width) { collector.Blank(x, y, width); }
            // walked is the byte count after the character just handled, so text[walked] is the
            // next byte. With wordEndsOnly, a character followed by anything but a space, tab, NUL
            // or the byteCount limit skips visit, and the walk goes on. A false from visit ends
            // the walk.
            bool CharacterEnd(int walked)
            {
                if (wordEndsOnly)
                {
                    char next = text[walked];
                    bool end = !next || ((byteCount >= 0) && (walked >= byteCount));
                    if (!end && (next != ' ') && (next != '\t'))
                    {
                        return true;
                    }
                }
                return visit(walked, collector.BoundsGet(), data);
            }
        };

        // The prefix of walked bytes, drawn from left to right (nothing
        // drawn while left is above right), ends a word: before a blank when
        // blank is set, else at the end. False when it does not fit.
        inline bool WordsFitCheck(Font::WordsFit* fit, float limit, float scaleX, float left, float right, int walked, bool blank)
        {
            // WordsFitGet starts left at FLT_MAX and right at -FLT_MAX, so left < right only once
            // something with width was met. Otherwise the prefix counts as an empty box at 0,
            // which fits whenever limit is at least 0.
            float x = 0.0f;
            float width = 0.0f;
            if (left < right)
            {
                x = left;
                width = right - left;
            }
            // Example: left 0, right 30, scaleX 2 and limit 50 give 60 > 50, an overflow. With
            // limit 60 the prefix fits and becomes fitBytes.
            if (x * scaleX + width * scaleX > limit)
            {
                fit->overflow = true;
                return false;
            }
            fit->fitBytes = walked;
            fit->fitLeft = x;
            fit->fitWidth = width;
            // Each fitting prefix overwrites the one before, so after the search fit holds the
            // longest prefix that fitted.
            if (blank)
            {
                fit->blankFound = true;
                fit->blankBytes = walked;
                fit->blankLeft = x;
                fit->blankWidth = width;
            }
            return true;
        }

        // Draws what a walk meets, whole or cut to a clip rectangle (in the
        // text's own units).
        struct GlyphDrawer
        {
            FontBitmapDefault* font;
            const Box2F* clipRect;
            const ColorRGBA8* color;
            float depth;
            float additiveBlending;

            void Glyph(float x, float y, const FontGlyph* glyph)
            {
                const FontGlyph& characterData = *glyph;
                // A glyph without an image trips the assertion and is skipped without drawing.
                AMBREL_ASSERT(characterData.image);
                if (!characterData.image)
                {
                    return;
                }
                // The glyph's top hangs baselineOffset above the baseline y, as in
                // BoundsCollector.
                float top = y - characterData.baselineOffset;
                if (!clipRect)
                {
                    font->GlyphDraw(characterData.image, characterData.rect, Point2F(x, top), *color, depth, additiveBlending);
                    return;
                }
                // Only the part inside the clip rectangle, the source cut by
                // the same amounts.
                float x0 = std::fmax(x, clipRect->x);
                float y0 = std::fmax(top, clipRect->y);
                float x1 = std::fmin(x + characterData.rect.width, clipRect->x + clipRect->width);
                float y1 = std::fmin(top + characterData.rect.height, clipRect->y + clipRect->height);
                // A glyph wholly outside the clip, or only touching its edge, draws nothing.
                if ((x1 <= x0) || (y1 <= y0))
                {
                    return;
                }
                // Example: a glyph at x 3 that is 8 wide, with the clip starting at x 5, gives x0
                // 5 and x1 11. The source then moves 2 into the image, is 6 wide and is drawn at
                // 5.
                Box2F source(characterData.rect.x + (x0 - x), characterData.rect.y + (y0 - top), x1 - x0, y1 - y0);
                font->GlyphDraw(characterData.image, source, Point2F(x0, y0), *color, depth, additiveBlending);
            }

            // Blanks draw nothing, but the walk still advances the pen past them.
            void Blank(float, float, float)
            {
            }

            bool CharacterEnd(int) { return true; }
        };
    }

    // replacedFirst 1 above replacedLast 0 marks the replacement range as empty. TextWalk and
    // WordsFitGet read that as nothing to replace.
    FontBitmapDefault::FontBitmapDefault()
        : heapId(0), characterSpacing(0.0f), blankSpaceWidth(2.0f), tabWidth(6.0f), glyphs(), images(), replacements(), replacedFirst(1), replacedLast(0), replacedLowBytes(), asciiGlyphs(), glyphPages()
    {
    }

    FontBitmapDefault::~FontBitmapDefault()
    {
    }

    bool FontBitmapDefault::Init(int heapIdNew)
    {
        // Every table takes its allocator from the heap id, and the ASCII table, the page table
        // and the replacement bit set start zeroed. Init only ever returns true.
        heapId = heapIdNew;
        Allocator* allocator = HeapAllocatorGet(heapId);
        glyphs.Init(nullptr, allocator);
        images.Init(allocator);
        replacements.Init(nullptr, allocator);
        replacedFirst = 1;
        replacedLast = 0;
        memset(replacedLowBytes, 0, sizeof(replacedLowBytes));
        memset(asciiGlyphs, 0, sizeof(asciiGlyphs));
        memset(glyphPages, 0, sizeof(glyphPages));
        return true;
    }

    void FontBitmapDefault::Deinit()
    {
        // The ASCII and page tables point into the map's stored glyphs, so they are cleared and
        // freed along with the map.
        glyphs.Deinit();
        memset(asciiGlyphs, 0, sizeof(asciiGlyphs));
        Allocator* allocator = HeapAllocatorGet(heapId);
        for (const FontGlyph**& page : glyphPages)
        {
            if (page)
            {
                allocator->Free(page);
                page = nullptr;
            }
        }
        // Images added with ImageAdd are unloaded through the image manager before the table that
        // held them is released.
        for (int i = 0; i < images.SizeGet(); i++)
        {
            theImageManager.Unload(images[i]);
        }
        images.Deinit();
        replacements.Deinit();
        // The replacement range is marked empty again, as in the constructor, so a font that is
        // initialized again replaces nothing until ReplacementsSet is called.
        replacedFirst = 1;
        replacedLast = 0;
        memset(replacedLowBytes, 0, sizeof(replacedLowBytes));
        Font::Deinit();
    }

    void FontBitmapDefault::GlyphAdd(const char* character, const FontGlyph* glyph)
    {
        unsigned int code = 0;
        // Only the first character of the string is used. A null argument, malformed text or a
        // code point already present leaves the font unchanged, so the first glyph added for a
        // code point wins.
        if (!character || !glyph || (CharacterDecode(&code, character) <= 0) || glyphs.ContainsCheck(code))
        {
            return;
        }
        // This is the part of the glyph below the baseline. Example: height 12 with baselineOffset
        // 9 gives 3. The first glyph sets the font's ascent and descent outright, and later glyphs
        // can only raise them.
        float glyphDescent = glyph->rect.height - glyph->baselineOffset;
        if (glyphs.EmptyCheck())
        {
            ascent = glyph->baselineOffset;
            descent = glyphDescent;
        }
        else
        {
            ascent = std::fmax(ascent, glyph->baselineOffset);
            descent = std::fmax(descent, glyphDescent);
        }
        // Map nodes stay where they are while others come and go.
        FontGlyph& stored = glyphs.Set(code);
        stored = *glyph;
        // A code point below 128 goes into the direct table, and one below 0x10000 goes into slot
        // code % GLYPH_PAGE_SIZE of page code / GLYPH_PAGE_SIZE, which is zeroed when made. A
        // larger one is held only in the map.
        if (code < 128)
        {
            asciiGlyphs[code] = &stored;
        }
        else if (code < 0x10000)
        {
            const FontGlyph**& page = glyphPages[code / GLYPH_PAGE_SIZE];
            if (!page)
            {
                page = (const FontGlyph**)HeapAllocatorGet(heapId)->Allocate(GLYPH_PAGE_SIZE * sizeof(const FontGlyph*));
                if (page)
                {
                    memset(page, 0, GLYPH_PAGE_SIZE * sizeof(const FontGlyph*));
                }
            }
            // Without a page (no memory) the glyph is still found by the
            // search.
            if (page)
            {
                page[code % GLYPH_PAGE_SIZE] = &stored;
            }
        }
    }

    const FontGlyph* FontBitmapDefault::GlyphGet(unsigned int character) const
    {
        // Glyphs are looked up in the ASCII table, then in a page slot, then by map search. The
        // map search also finds glyphs beyond the pages and glyphs whose page could not be
        // allocated.
        if (character < 128)
        {
            return asciiGlyphs[character];
        }
        if (character < 0x10000)
        {
            const FontGlyph* const* page = glyphPages[character / GLYPH_PAGE_SIZE];
            if (page && page[character % GLYPH_PAGE_SIZE])
            {
                return page[character % GLYPH_PAGE_SIZE];
            }
        }
        return const_cast<Map<unsigned int, FontGlyph>&>(glyphs).ValueFind(character);
    }

    const FontGlyph* FontBitmapDefault::GlyphResolve(unsigned int character)
    {
        const FontGlyph* glyph = GlyphGet(character);
        if (glyph)
        {
            return glyph;
        }
        // A missing glyph is recorded while the font manager asks for that, and it is drawn as the
        // question mark's glyph. The result is null when the font has no question mark either, and
        // the walks then skip the character without moving the pen.
        if (theFontManager.UndefinedCharactersRecordCheck())
        {
            UndefinedCharacterRecord(character);
        }
        return asciiGlyphs[questionMark];
    }

    void FontBitmapDefault::ImageAdd(Image* image)
    {
        if (image)
        {
            // Null images are ignored. The font keeps each image until Deinit unloads it.
            images.Add(image);
        }
    }

    bool FontBitmapDefault::ReplacementsSet(const char* destinationCharacters, const char* sourceCharacters)
    {
        const char* dest = destinationCharacters;
        const char* source = sourceCharacters;
        AMBREL_ASSERT(dest);
        AMBREL_ASSERT(source);
        if (!dest || !source)
        {
            return false;
        }
        // The Nth character of sourceCharacters is paired with the Nth of destinationCharacters,
        // so each source code point is later drawn and measured as its destination.
        const char* destination = dest;
        while (*destination && *source)
        {
            unsigned int to = 0;
            unsigned int from = 0;
            int toLength = CharacterDecode(&to, destination);
            int fromLength = CharacterDecode(&from, source);
            if ((toLength <= 0) || (fromLength <= 0))
            {
                return false;
            }
            replacements.Set(from, to);
            // The first pair sets the range, and later pairs widen it to span every source code
            // point.
            if (replacedFirst > replacedLast)
            {
                replacedFirst = from;
                replacedLast = from;
            }
            else
            {
                replacedFirst = (from < replacedFirst) ? from : replacedFirst;
                replacedLast = (from > replacedLast) ? from : replacedLast;
            }
            // The source is marked in a set of four 64-bit words keyed by its low eight bits.
            // Example: 0xE9 (233) sets bit 233 & 63 = 41 of word (233 >> 6) & 3 = 3.
            replacedLowBytes[(from >> 6) & 3] |= (uint64_t)1 << (from & 63);
            destination += toLength;
            source += fromLength;
        }
        // The result is true only when both strings end together. On a malformed character or a
        // length mismatch the result is false, and the pairs already set stay.
        return (*destination == 0) && (*source == 0);
    }

    template <class Visitor>
    bool FontBitmapDefault::TextWalk(const char* text, int byteCount, Visitor& visitor)
    {
        // The pen starts at (0, 0). At each line feed, x returns to 0 and y grows by lineSpacing.
        bool replacing = replacedFirst <= replacedLast;
        const char* p = text;
        const char* end = (byteCount >= 0) ? text + byteCount : nullptr;
        float x = 0.0f;
        float y = 0.0f;
        while (*p && (!end || (p < end)))
        {
            // Before every character but the first, the visitor is told how many bytes have been
            // walked, so it sees the state after each character. A false from the visitor ends the
            // walk, which still counts as finished.
            if ((p != text) && !visitor.CharacterEnd((int)(p - text)))
            {
                return true;
            }
            unsigned int character;
            int length = CharacterDecode(&character, p);
            if (length <= 0)
            {
                // Malformed text ends the walk with false and without the final CharacterEnd.
                return false;
            }
            p += length;
            // Replacement comes after decoding, so a source character may turn into a blank, a
            // line feed or any glyph.
            if (replacing && ReplacedMaybeCheck(character))
            {
                const unsigned int* replacement = replacements.ValueFind(character);
                if (replacement)
                {
                    character = *replacement;
                }
            }
            switch (character)
            {
            case byteOrderMark:
                continue;
            case lineFeed:
                x = 0.0f;
                y += lineSpacing;
                continue;
            case space:
                visitor.Blank(x, y, blankSpaceWidth);
                x += blankSpaceWidth + characterSpacing;
                continue;
            case tab:
                visitor.Blank(x, y, tabWidth);
                x += tabWidth + characterSpacing;
                continue;
            default:
                break;
            }
            // Defined ASCII without a call (a call spills every float of the
            // walk); everything else through the look-up.
            const FontGlyph* glyph = (character < 128) ? asciiGlyphs[character] : nullptr;
            if (!glyph)
            {
                glyph = GlyphResolve(character);
                if (!glyph)
                {
                    continue;
                }
            }
            visitor.Glyph(x, y, glyph);
            // The pen advances by the glyph's width plus characterSpacing.
            x += glyph->rect.width + characterSpacing;
        }
        if (p != text)
        {
            // The last character gets its CharacterEnd here, once the loop stops at NUL or at
            // byteCount. Empty text gets none, and the return value is not used.
            visitor.CharacterEnd((int)(p - text));
        }
        return true;
    }

    Box2F FontBitmapDefault::BoundsMeasure(const char* text, int byteCount, bool includeBlanks)
    {
        const char* string = text;
        AMBREL_ASSERT(string);
        if (!string)
        {
            return Box2F();
        }
        // The collector starts with zero size, so the first box with area becomes the bounds.
        BoundsCollector collector = {includeBlanks, 0.0f, 0.0f, 0.0f, 0.0f};
        TextWalk(text, byteCount, collector);
        return collector.BoundsGet();
    }

    Box2F FontBitmapDefault::BoundsGet(const char* text, int byteCount, bool includeBlanks)
    {
        // A byteCount below 0 becomes 0, which measures nothing.
        return BoundsMeasure(text, (byteCount >= 0) ? byteCount : 0, includeBlanks);
    }

    Box2F FontBitmapDefault::BoundsGet(const char* text, bool includeBlanks)
    {
        // -1 lets TextWalk stop only at the NUL.
        return BoundsMeasure(text, -1, includeBlanks);
    }

    void FontBitmapDefault::BoundsWalk(const char* text, int byteCount, bool includeBlanks, bool wordEndsOnly, BoundsVisitFunction visit, void* data)
    {
        AMBREL_ASSERT(text);
        if (!text || !visit)
        {
            return;
        }
        // The walker's collector keeps growing through the whole walk, so each visit gets the
        // bounds of all the bytes walked so far.
        BoundsWalker walker = {{includeBlanks, 0.0f, 0.0f, 0.0f, 0.0f}, text, byteCount, wordEndsOnly, visit, data};
        TextWalk(text, byteCount, walker);
    }

    void FontBitmapDefault::WordsFitGet(const char* text, int byteCount, float limit, float scaleX, WordsFit* fit)
    {
        AMBREL_ASSERT(text);
        if (!fit)
        {
            return;
        }
        *fit = WordsFit();
        if (!text)
        {
            return;
        }
        // A text that starts with a blank has a blank prefix of zero bytes, which fits any limit
        // of at least 0.
        fit->blankFound = ((text[0] == ' ') || (text[0] == '\t')) && (0.0f * scaleX + 0.0f * scaleX <= limit);
        // TextWalk's steps with the word ends found at the blanks of the text
        // as the walk meets them, instead of looking ahead after every
        // character (a replaced character may draw as a blank, or a blank as
        // a glyph, but words end at the blanks of the text); the edges in
        // locals, so that they stay in registers.
        bool replacing = replacedFirst <= replacedLast;
        const char* p = text;
        const char* end = (byteCount >= 0) ? text + byteCount : nullptr;
        const float spacing = characterSpacing;
        float x = 0.0f;
        float left = FLT_MAX;
        float right = -FLT_MAX;
        while (!end || (p < end))
        {
            unsigned int character = (unsigned char)*p;
            if (character == 0)
            {
                break;
            }
            // A blank byte in the text closes the word before it, and the prefix up to that blank,
            // not including it, is checked. The first prefix that fails ends the search with
            // overflow set.
            if (((character == space) || (character == tab)) && (p != text) &&
                !WordsFitCheck(fit, limit, scaleX, left, right, (int)(p - text), true))
            {
                return;
            }
            // ASCII and two-byte characters without a call, the calls
            // marked rare: the edges and the pen then stay in registers
            // (every float is spilled around a call).
            int length = 1;
            if (AMBREL_RARELY(character >= 0x80))
            {
                unsigned char second = (unsigned char)p[1];
                // A lead byte 110xxxxx followed by a continuation byte 10xxxxxx is decoded inline.
                // Example: bytes 0xC3 0xA9 give (3 << 6) | 41 = 233.
                if (((character & 0xE0) == 0xC0) && ((second & 0xC0) == 0x80))
                {
                    character = ((character & 0x1Fu) << 6) | (second & 0x3Fu);
                    length = 2;
                }
                else
                {
                    unsigned int decoded = 0;
                    length = UTF8CharacterToUnicode(&decoded, p);
                    if (length <= 0)
                    {
                        // Malformed text stops the search and keeps what has been found so far.
                        return;
                    }
                    character = decoded;
                }
            }
            p += length;
            if (AMBREL_RARELY(replacing && ReplacedMaybeCheck(character)))
            {
                const unsigned int* replacement = replacements.ValueFind(character);
                if (replacement)
                {
                    character = *replacement;
                }
            }
            if ((character == space) || (character == tab))
            {
                // Blanks always count toward the edges here, as in BoundsGet with includeBlanks. A
                // zero-width blank adds only characterSpacing to the pen.
                float width = (character == space) ? blankSpaceWidth : tabWidth;
                if (width > 0.0f)
                {
                    left = Smaller(left, x);
                    right = Larger(right, x + width);
                }
                x += width + spacing;
                continue;
            }
            if ((character == byteOrderMark) || (character == lineFeed))
            {
                // A line feed starts the pen again (segments of a wrapped
                // line hold none).
                if (character == lineFeed)
                {
                    x = 0.0f;
                }
                continue;
            }
            const FontGlyph* glyph = nullptr;
            // This is the same table and page look-up as GlyphGet, done inline; the map search is
            // left to GlyphResolve.
            if (character < 128)
            {
                glyph = asciiGlyphs[character];
            }
            else if (character < 0x10000)
            {
                const FontGlyph* const* page = glyphPages[character / GLYPH_PAGE_SIZE];
                glyph = page ? page[character % GLYPH_PAGE_SIZE] : nullptr;
            }
            if (AMBREL_RARELY(!glyph))
            {
                glyph = GlyphResolve(character);
                if (!glyph)
                {
                    continue;
                }
            }
            float width = glyph->rect.width;
            // A glyph without area moves the pen but not the edges, just as BoundsCollector::Add
            // drops empty boxes.
            if ((width > 0.0f) && (glyph->rect.height > 0.0f))
            {
                left = Smaller(left, x);
                right = Larger(right, x + width);
            }
            x += width + spacing;
        }
        if (p != text)
        {
            // At the end (the byte after may still be a blank).
            char next = *p;
            // The check's return value is not needed here, because a failed check has already set
            // overflow.
            WordsFitCheck(fit, limit, scaleX, left, right, (int)(p - text), (next == ' ') || (next == '\t'));
        }
    }

    void FontBitmapDefault::Draw(const char* text, int byteCount, const Point2F& position, const ColorRGBA8& color, const Point2F& scale, float depth, float additiveBlending)
    {
        // A byteCount below 0 becomes 0, which draws nothing.
        DrawClipped(text, (byteCount >= 0) ? byteCount : 0, position, nullptr, color, scale, depth, additiveBlending);
    }

    void FontBitmapDefault::Draw(const char* text, const Point2F& position, const Box2F& clipRect, const ColorRGBA8& color, const Point2F& scale, float depth, float additiveBlending)
    {
        DrawClipped(text, -1, position, &clipRect, color, scale, depth, additiveBlending);
    }

    void FontBitmapDefault::Draw(const char* text, const Point2F& position, const ColorRGBA8& color, const Point2F& scale, float depth, float additiveBlending)
    {
        DrawClipped(text, -1, position, nullptr, color, scale, depth, additiveBlending);
    }

    void FontBitmapDefault::DrawClipped(const char* text, int byteCount, const Point2F& position, const Box2F* clipRect, const ColorRGBA8& color, const Point2F& scale, float depth, float additiveBlending)
    {
        const char* string = text;
        AMBREL_ASSERT(string);
        if (!string)
        {
            return;
        }
        // The clip rectangle in the text's own (unscaled, pen-relative) units.
        Box2F localClip;
        if (clipRect)
        {
            // A zero scale cannot be divided out, so nothing is drawn. Example: position (100,
            // 50), scale (2, 2) and clipRect (110, 50, 40, 20) give a local clip of (5, 0, 20,
            // 10).
            if ((scale.x == 0.0f) || (scale.y == 0.0f))
            {
                return;
            }
            localClip = Box2F((clipRect->x - position.x) / scale.x, (clipRect->y - position.y) / scale.y, clipRect->width / scale.x, clipRect->height / scale.y);
        }
        // Glyphs are drawn in pen-relative units under a pushed matrix that is translated to
        // position and scaled about it. The scale step is skipped when both axes are 1.
        theScreen.MatrixPush();
        theScreen.TranslateBefore(position.x, position.y, 0.0f);
        if ((scale.x != 1.0f) || (scale.y != 1.0f))
        {
            theScreen.ScaleBefore(scale.x, scale.y, 1.0f);
        }
        GlyphDrawer drawer = {this, clipRect ? &localClip : nullptr, &color, depth, additiveBlending};
        TextWalk(text, byteCount, drawer);
        // DrawFinish runs after the walk has drawn every glyph and before the matrix is popped.
        DrawFinish(color, additiveBlending);
        theScreen.MatrixPop();
    }

    void FontBitmapDefault::GlyphDraw(Image* image, const Box2F& sourceRect, const Point2F& position, const ColorRGBA8& color, float depth, float additiveBlending)
    {
        // The source rectangle is in the image's own units, and position is in the units of the
        // pushed matrix.
        image->DrawRegion(sourceRect, position, color, depth, additiveBlending);
    }

    void FontBitmapDefault::DrawFinish(const ColorRGBA8& color, float additiveBlending)
    {
        (void)color;
        (void)additiveBlending;
    }
}
