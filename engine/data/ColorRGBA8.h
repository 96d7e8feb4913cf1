#pragma once

// A colour of four bytes: red, green, blue, alpha (255 is opaque). Text form
// "red|green|blue|alpha", each a decimal value from 0 to 255.

namespace Ambrel
{
    struct ColorRGBA8
    {
        ColorRGBA8() : red(0), green(0), blue(0), alpha(0) {}
        ColorRGBA8(unsigned char redNew, unsigned char greenNew, unsigned char blueNew, unsigned char alphaNew)
            : red(redNew), green(greenNew), blue(blueNew), alpha(alphaNew) {}

        // Reads the text form; false (and no change) when it does not match
        // or a value lies outside 0..255.
        bool Parse(const char* text);
        // Writes "%hhu|%hhu|%hhu|%hhu"; false when it does not fit.
        bool Print(char* buffer, int bufferSize) const;

        bool operator==(const ColorRGBA8& other) const
        {
            return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
        }
        bool operator!=(const ColorRGBA8& other) const { return !(*this == other); }

        unsigned char red;
        unsigned char green;
        unsigned char blue;
        unsigned char alpha;
    };
}
