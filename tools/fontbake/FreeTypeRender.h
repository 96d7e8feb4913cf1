#pragma once

// Renders the characters of a set from a TrueType or OpenType file (or any
// other face FreeType reads) at one pixel size.

#include <cstdint>
#include <string>
#include <vector>

#include "BakeFont.h"
#include "CharacterSet.h"

namespace FontBake
{
    struct RenderOptions
    {
        int pixelSize = 16;
        int faceIndex = 0;
        // One bit per pixel, hinted for it; otherwise 256 levels of coverage.
        bool monochrome = true;
    };

    // Fills font (glyphs, line spacing, space advance; a character spacing
    // of one pixel); false with a message in error when the face cannot be
    // used. Characters the face has no glyph for are listed in missing.
    bool FreeTypeRender(const std::string& fontPath, const CharacterSet& characters, const RenderOptions& options,
                        BakeFont* font, std::vector<uint32_t>* missing, std::string* error);
}
