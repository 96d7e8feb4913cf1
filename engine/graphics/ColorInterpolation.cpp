/*
 * Blends two colours linearly, channel by channel, with the float result truncated and held to
 * 0..255; halfway from 0 to 255 gives 127.
 */
#include "graphics/ColorInterpolation.h"

namespace Ambrel
{
    namespace
    {
        unsigned char ChannelInterpolate(unsigned char from, unsigned char to, float t)
        {
            float value = (float)from * (1.0f - t) + (float)to * t;
            // Written so that a NaN also lands on 0.
            if (!(value > 0.0f))
                return 0;
            if (value >= 255.0f)
                return 255;
            // Truncation, not rounding: 127.9 becomes 127.
            return (unsigned char)value;
        }
    }

    ColorRGBA8 ColorRGBA8Interpolate(const ColorRGBA8& from, const ColorRGBA8& to, float t, bool clamp)
    {
        if (clamp)
        {
            // A NaN t also becomes 0 here, so the result is from.
            if (!(t > 0.0f))
                t = 0.0f;
            else if (t > 1.0f)
                t = 1.0f;
        }
        return ColorRGBA8(ChannelInterpolate(from.red, to.red, t), ChannelInterpolate(from.green, to.green, t),
                          ChannelInterpolate(from.blue, to.blue, t), ChannelInterpolate(from.alpha, to.alpha, t));
    }
}
