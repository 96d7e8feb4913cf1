#pragma once

// Reads a bitmap font in the common text ".fnt" layout: an "info" line, a
// "common" line (lineHeight, base, pages), one "page" line per page image
// (id, file) and one "char" line per glyph (id, x, y, width, height,
// xoffset, yoffset, xadvance, page, chnl); "kerning" and anything else is
// passed over. Page images are PNG files next to the .fnt file, in the
// 8-bit RGB or RGBA the engine reads.

#include <string>
#include <vector>

#include "BakeFont.h"

namespace FontBake
{
    // Fills font with every glyph (placed by xoffset and base - yoffset),
    // the line height as line spacing, the space's advance and, as the
    // character spacing, the most typical gap between a glyph's opaque
    // pixels and its advance. False with a message in error for unreadable
    // or inconsistent input; notes collects what was passed over.
    bool FntImport(const std::string& path, BakeFont* font, std::vector<std::string>* notes, std::string* error);
}
