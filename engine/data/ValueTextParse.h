#pragma once

// Reading of the bar-separated texts of the value types ("x|y",
// "red|green|blue|alpha" ...): white space is allowed only before the first
// number, every "|" must follow its number directly and be followed directly
// by the next one, and anything after the last number is ignored.

namespace Ambrel
{
    // Reads count floats (decimal or scientific notation). False, with
    // values untouched, when the text does not match.
    bool ValueTextFloatsParse(const char* text, float* values, int count);
    // Reads count ints with C prefixes (0x hexadecimal, 0 octal); a value
    // outside the int range fails.
    bool ValueTextIntsParse(const char* text, int* values, int count);
    // Reads count decimal ints, each within [minimum, maximum].
    bool ValueTextDecimalsParse(const char* text, int* values, int count, int minimum, int maximum);
}
