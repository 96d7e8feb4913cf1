/*
 * Provides the channel-wise colour multiply that background items use to combine a colour with the
 * manager's tint.
 */
#include "graphics/AnimatedBackgroundItem.h"

#include "data/ColorRGBA8.h"

namespace Ambrel
{
    namespace
    {
        // floor(a x b / 255): the exact value of a / 255 x b / 255 x 255.
        unsigned char ChannelMultiply(unsigned char a, unsigned char b)
        {
            // For example, 128 and 128 give 16384 / 255 = 64, and 255 with any b gives b.
            return (unsigned char)(((unsigned int)a * (unsigned int)b) / 255u);
        }
    }

    ColorRGBA8 AnimatedBackgroundItem::ColorMultiply(const ColorRGBA8& a, const ColorRGBA8& b)
    {
        return ColorRGBA8(ChannelMultiply(a.red, b.red), ChannelMultiply(a.green, b.green), ChannelMultiply(a.blue, b.blue),
                          ChannelMultiply(a.alpha, b.alpha));
    }
}
