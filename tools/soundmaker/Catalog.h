#pragma once

// What soundmaker makes: the theme tracks and the sound effects.

#include <string>
#include <vector>

#include "Song.h"

namespace SoundMaker
{
    // The seven looping theme tracks, in theme order.
    std::vector<Song> ThemesGet();

    struct Effect
    {
        const char* fileName;  // under Sounds/, without ".wav"
        std::vector<float> (*make)();
    };

    // The one-shot effects; each starts and ends at silence, peak -3 dBFS.
    std::vector<Effect> EffectsGet();
}
