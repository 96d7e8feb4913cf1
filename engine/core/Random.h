#pragma once

// The engine's small pseudo-random generator: two 32-bit state words global to
// the program. Users that need a sequence of their own (seeded particle
// emitters) copy their words in, draw, and copy the advanced words back.

namespace Ambrel
{
    extern unsigned int randomSeedA;
    extern unsigned int randomSeedB;

    // Both state words take the seed.
    void RandomSeedSet(unsigned int seed);

    // Advances the state and returns the next 32-bit value.
    unsigned int Random32();

    // A value from 0 to n-1 for n from 1 to 65536 (0 for n = 0). Only the low
    // 16 bits of a step are used, so larger bounds do not reach above 65535.
    unsigned int RandomGet(unsigned int n);

    // A value in [0, 1], both ends included.
    float RandomFloatGet();
}
