#pragma once

// The characters a font is baked for: named sets, ranges and the
// characters of texts or files, kept sorted and unique.

#include <cstdint>
#include <set>
#include <string>

namespace FontBake
{
    class CharacterSet
    {
    public:
        // "default" (the three below and the punctuation the languages use),
        // "ascii" (U+0021..U+007E), "latin1" (U+00A0..U+00FF) or "languages"
        // (what English, French, Spanish, Italian, German, Russian and Dutch
        // need beyond Latin-1: Œ œ Ÿ Ĳ ĳ ẞ, the Cyrillic alphabet, quotes,
        // dashes, the ellipsis, the euro and numero signs), or "none".
        bool NamedAdd(const std::string& name);
        // "U+0400-U+045F", "0x20-0x7E" or a single "U+20AC".
        bool RangeAdd(const std::string& range);
        // Every character of UTF-8 text; false on malformed text.
        bool TextAdd(const std::string& text);
        bool FileAdd(const std::string& path);
        void Add(uint32_t codePoint);

        const std::set<uint32_t>& CodePoints() const { return codePoints; }
        bool EmptyCheck() const { return codePoints.empty(); }

    private:
        std::set<uint32_t> codePoints;
    };

    // Characters drawn as blanks: the engine draws them as spaces through
    // the font's character replacements.
    bool BlankCheck(uint32_t codePoint);
    // Characters with nothing to draw and no width (soft hyphen, joiners,
    // the byte-order mark, line and paragraph separators).
    bool InvisibleCheck(uint32_t codePoint);

    // Decodes the next UTF-8 character at text[*at]; false when malformed.
    bool Utf8Next(const std::string& text, size_t* at, uint32_t* codePoint);
    std::string Utf8Encode(uint32_t codePoint);
    // "U+00E9"
    std::string CodePointName(uint32_t codePoint);
}
