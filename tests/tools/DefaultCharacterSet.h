#pragma once

// What every font of the game must draw, whatever the texts say today:
// printable ASCII, Latin-1 and what English, French, Spanish, Italian,
// German, Russian and Dutch write beyond it. Written out here on its own (not
// taken from the baker) so that a set the baker lost is noticed. Shared by
// the baker's tests and the test of the game's fonts on a real window.

#include <cstdint>
#include <set>

namespace DefaultCharacterSet
{
    // Characters with a glyph of their own (the space is an advance, and
    // the no-break spaces draw as spaces).
    inline std::set<uint32_t> GlyphsGet()
    {
        std::set<uint32_t> set;
        for (uint32_t c = 0x21; c <= 0x7E; c++)
            set.insert(c);
        for (uint32_t c = 0xA1; c <= 0xFF; c++)
            set.insert(c);
        for (uint32_t c = 0x410; c <= 0x44F; c++)  // Russian А..я
            set.insert(c);
        for (uint32_t c : {0x401u, 0x451u,                   // Ё ё
                           0x152u, 0x153u, 0x178u,           // Œ œ Ÿ
                           0x132u, 0x133u,                   // Ĳ ĳ
                           0x1E9Eu,                          // ẞ
                           0x2013u, 0x2014u,                 // – —
                           0x2018u, 0x2019u, 0x201Au, 0x201Cu, 0x201Du, 0x201Eu,  // ‘ ’ ‚ “ ” „
                           0x2026u, 0x2039u, 0x203Au,        // … ‹ ›
                           0x20ACu, 0x2116u})                // € №
            set.insert(c);
        return set;
    }

    // Drawn as spaces.
    inline std::set<uint32_t> BlanksGet()
    {
        return {0xA0u, 0x202Fu};
    }
}
