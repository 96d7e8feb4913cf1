#pragma once

#include "data/ColorRGBA8.h"

namespace Ambrel
{
    // The colour between from (t = 0) and to (t = 1), channel by channel:
    // from * (1 - t) + to * t, truncated. With clamp, t is held to [0, 1];
    // without it the channels are still held to 0..255.
    ColorRGBA8 ColorRGBA8Interpolate(const ColorRGBA8& from, const ColorRGBA8& to, float t, bool clamp);
}
