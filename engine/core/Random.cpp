/*
 * A two-word generator whose state lives in the globals below; every draw goes through Random32,
 * which mixes both words by add, xor and a 3-bit rotation.
 */
#include "core/Random.h"

namespace Ambrel
{
    unsigned int randomSeedA = 0;
    unsigned int randomSeedB = 0;

    void RandomSeedSet(unsigned int seed)
    {
        randomSeedA = seed;
        randomSeedB = seed;
    }

    unsigned int Random32()
    {
        randomSeedA = (randomSeedA + 0x02CBBC71u) ^ randomSeedB;
        unsigned int rotated = (randomSeedB << 3) | (randomSeedB >> 29);
        randomSeedB = (rotated + 0x0632D80Fu) ^ randomSeedA;
        return randomSeedA - randomSeedB;
    }

    unsigned int RandomGet(unsigned int n)
    {
        // Scales the low 16 bits of a step into the range: with n = 10 and low bits 0x8000, 10 *
        // 32768 = 327680, and 327680 >> 16 = 5.
        return (n * (Random32() & 0xFFFFu)) >> 16;
    }

    float RandomFloatGet()
    {
        return (float)RandomGet(0x10000u) / 65535.0f;
    }
}
