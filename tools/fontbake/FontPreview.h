#pragma once

// Shows a baked font without starting the game: reads the JSON font file
// and its sheets as the engine does (each cell trimmed to its opaque
// pixels, the baseline "Ascent" below the top of its row) and sets a text
// with the engine's spacing rules over a background colour.

#include <string>

#include "Pixmap.h"

namespace FontBake
{
    struct PreviewOptions
    {
        std::string text;
        Rgba color = Rgba(255, 255, 255, 255);       // the draw colour tinting the glyphs
        Rgba background = Rgba(22, 18, 34, 255);
        int zoom = 1;                                 // nearest-neighbour, for looking
        int margin = 8;
    };

    // Sets the text with the font <fontsFolder>/<name>.json and writes the
    // picture to outPath; false with a message in error.
    bool FontPreviewWrite(const std::string& fontsFolder, const std::string& name, const PreviewOptions& options, const std::string& outPath,
                          std::string* error);
}
