/*
 * Collects the code points a font is baked for: names, hex ranges, UTF-8 text and files all end in
 * Add, which drops controls, the space, surrogates and values past U+10FFFF before inserting into
 * a sorted set. Free helpers classify blank and invisible characters, wrap the Ambrel UTF-8
 * conversions and format code point names.
 */
#include "CharacterSet.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/Unicode.h"

namespace FontBake
{
    namespace
    {
        // Beyond Latin-1, for the seven languages and everyday typography.
        const uint32_t languageExtras[] = {
            0x0132, 0x0133,                          // Dutch ij ligatures
            0x0152, 0x0153, 0x0178,                  // French OE, oe, Y with diaeresis
            0x1E9E,                                  // German capital sharp s
            0x0401, 0x0451,                          // Russian Yo, yo
            0x2009, 0x202F,                          // thin and narrow no-break spaces (French)
            0x2010, 0x2011, 0x2013, 0x2014,          // hyphens and dashes
            0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,  // quotes
            0x2022, 0x2026,                          // bullet, ellipsis
            0x2039, 0x203A,                          // single guillemets
            0x20AC, 0x2116, 0x2122,                  // euro, numero, trade mark
        };

        // Accepts 1 to 6 hex digits after an optional U+, u+, 0x or 0X prefix, so "U+20AC" gives
        // 0x20AC; the prefix is stripped only when something follows it, so a bare "U+" fails as
        // non-hex, and the *end test rejects trailing text such as "20AC,". The text is a copy, so
        // stripping leaves the caller's string alone.
        bool NumberParse(std::string text, uint32_t* value)
        {
            if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+')
                text = text.substr(2);
            else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
                text = text.substr(2);
            if (text.empty() || text.size() > 6)
                return false;
            char* end = nullptr;
            unsigned long number = std::strtoul(text.c_str(), &end, 16);
            if (*end || number > 0x10FFFF)
                return false;
            *value = (uint32_t)number;
            return true;
        }
    }

    bool CharacterSet::NamedAdd(const std::string& name)
    {
        // "none" is valid and adds nothing; unknown names also add nothing but return false.
        if (name == "none")
            return true;
        // "default" passes all three tests below, so it adds their union; ASCII starts at 0x21
        // because Add would drop the space anyway.
        if (name == "ascii" || name == "default")
            for (uint32_t c = 0x21; c <= 0x7E; c++)
                Add(c);
        if (name == "latin1" || name == "default")
            for (uint32_t c = 0xA0; c <= 0xFF; c++)
                Add(c);
        if (name == "languages" || name == "default")
        {
            for (uint32_t c : languageExtras)
                Add(c);
            // The basic Cyrillic capitals and small letters; Yo and yo come from languageExtras.
            for (uint32_t c = 0x0410; c <= 0x044F; c++)
                Add(c);
        }
        return name == "ascii" || name == "latin1" || name == "languages" || name == "default";
    }

    bool CharacterSet::RangeAdd(const std::string& range)
    {
        // Without a dash, substr(0, npos) is the whole text and last equals first; "0x20-0x7E"
        // adds 0x21 to 0x7E, since Add drops 0x20.
        size_t dash = range.find('-');
        uint32_t first = 0, last = 0;
        if (!NumberParse(range.substr(0, dash), &first))
            return false;
        last = first;
        if (dash != std::string::npos && !NumberParse(range.substr(dash + 1), &last))
            return false;
        // A reversed range fails rather than adding nothing.
        if (last < first)
            return false;
        for (uint32_t c = first; c <= last; c++)
            Add(c);
        return true;
    }

    bool CharacterSet::TextAdd(const std::string& text)
    {
        size_t at = 0;
        uint32_t codePoint = 0;
        while (at < text.size())
        {
            // Stops at the first malformed sequence; characters added before it stay in the set.
            if (!Utf8Next(text, &at, &codePoint))
                return false;
            Add(codePoint);
        }
        return true;
    }

    bool CharacterSet::FileAdd(const std::string& path)
    {
        // Reads the whole file as bytes; false when it cannot be opened or its text is malformed.
        std::ifstream stream(path, std::ios::binary);
        if (!stream)
            return false;
        std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        return TextAdd(text);
    }

    void CharacterSet::Add(uint32_t codePoint)
    {
        // Controls, surrogates and the space are never glyphs of their own.
        if (codePoint <= 0x20 || (codePoint >= 0x7F && codePoint < 0xA0) || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
            return;
        // The set ignores duplicates and keeps the code points in ascending order.
        codePoints.insert(codePoint);
    }

    bool BlankCheck(uint32_t c)
    {
        return c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
    }

    bool InvisibleCheck(uint32_t c)
    {
        return c == 0xAD || (c >= 0x200B && c <= 0x200F) || c == 0x2028 || c == 0x2029 || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
    }

    bool Utf8Next(const std::string& text, size_t* at, uint32_t* codePoint)
    {
        // At the end of the text, or when the decoder reports a length of 0 or less, *at and
        // *codePoint are left unchanged.
        if (*at >= text.size())
            return false;
        unsigned int value = 0;
        int length = Ambrel::UTF8CharacterToUnicode(&value, text.c_str() + *at);
        if (length <= 0)
            return false;
        *at += (size_t)length;
        *codePoint = value;
        return true;
    }

    std::string Utf8Encode(uint32_t codePoint)
    {
        char bytes[8] = {};
        int length = Ambrel::UnicodeCharacterToUTF8(bytes, codePoint, (int)sizeof(bytes));
        // An empty string when the conversion reports no bytes.
        return length > 0 ? std::string(bytes, (size_t)length) : std::string();
    }

    std::string CodePointName(uint32_t codePoint)
    {
        char text[16];
        // %04X pads to four digits but allows more: 0xE9 gives U+00E9, 0x1F600 gives U+1F600.
        std::snprintf(text, sizeof(text), "U+%04X", (unsigned)codePoint);
        return text;
    }
}
