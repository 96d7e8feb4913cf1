#pragma once

// Table-based sine and cosine of angles in degrees. The table has 4096 entries,
// each sin(2*pi*i/4096) rounded to 6 decimals, so the results are the same on
// every machine and compiler.

namespace Ambrel
{
    enum
    {
        SIN_TABLE_SIZE = 4096
    };

    // table[trunc(degrees * 4096 / 360) & 4095]; negative angles index the
    // table through the two's-complement low bits of the truncated value.
    float SinDeg(float degrees);

    // SinDeg(degrees + 90).
    float CosDeg(float degrees);

    // Entry i of the table (i is masked to 0..4095).
    float SinTableGet(int index);
}
