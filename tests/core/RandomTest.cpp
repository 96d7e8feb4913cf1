/*
 * Checks the seeded generator: RandomSeedSet stores the seed in both randomSeedA and randomSeedB,
 * Random32 then yields a fixed sequence for each seed, and RandomGet and RandomFloatGet derive
 * bounded values from those draws. The seeds are shared global state, so every test reseeds before
 * drawing and its results do not depend on which tests ran before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Random.h"

using namespace Ambrel;

TEST(Random, KnownFirstValues)
{
    // Worked by hand for seed 0: A = 0x02CBBC71, B = 0x0632D80F ^ A = 0x04F9647E,
    // result A - B = 0xFDD257F3.
    struct Case
    {
        unsigned int seed;
        unsigned int values[4];
    };
    const Case cases[] = {
        {0, {0xFDD257F3u, 0xD4DA3539u, 0xE6321128u, 0xF81441C1u}},
        {1, {0xFDD2580Fu, 0xD4DA34D1u, 0xE6321488u, 0xF813D141u}},
        {12345, {0xFDCC574Fu, 0xD220FDD1u, 0x8055B988u, 0xAAEAC13Cu}},
    };
    for (const Case& c : cases)
    {
        RandomSeedSet(c.seed);
        // Both seed words start equal to the seed, and the first draw mixes them as the worked
        // comment above shows.
        EXPECT_EQ(c.seed, randomSeedA);
        EXPECT_EQ(c.seed, randomSeedB);
        for (unsigned int expected : c.values)
            EXPECT_EQ(expected, Random32()) << "seed " << c.seed;
    }

    // RandomGet scales the low 16 bits: 100 * 0x57F3 >> 16 = 34.
    RandomSeedSet(0);
    EXPECT_EQ(34u, RandomGet(100));
    // The second draw for seed 0 has low half 0x3539 = 13625, and 100 * 13625 >> 16 = 20.
    EXPECT_EQ(20u, RandomGet(100));
}

TEST(Random, SameSeedSameSequence)
{
    std::vector<unsigned int> first;
    RandomSeedSet(0xDEADBEEFu);
    for (int i = 0; i < 100; i++)
        first.push_back(RandomGet(1000));

    RandomSeedSet(0xDEADBEEFu);
    for (int i = 0; i < 100; i++)
        EXPECT_EQ(first[i], RandomGet(1000)) << "draw " << i;

    // A different seed gives a different sequence.
    RandomSeedSet(0xDEADBEEEu);
    int same = 0;
    for (int i = 0; i < 100; i++)
        same += first[i] == RandomGet(1000);
    // Independent draws from 1000 values match about once in 1000 tries, so fewer than 10 matches
    // in 100 leaves wide margin while still catching a seed that changes nothing.
    EXPECT_LT(same, 10);
}

TEST(Random, BoundsAndFloatRange)
{
    RandomSeedSet(42);
    for (int i = 0; i < 1000; i++)
    {
        // Ranges 0 and 1 both pin the result to 0, and the float must stay inside the closed
        // interval from 0 to 1.
        EXPECT_EQ(0u, RandomGet(1));
        EXPECT_EQ(0u, RandomGet(0));
        EXPECT_LT(RandomGet(7), 7u);
        float f = RandomFloatGet();
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
}

TEST(Random, FullRangeCoversEverySixteenBitValue)
{
    RandomSeedSet(7);
    std::vector<bool> seen(0x10000, false);
    int distinct = 0;
    // The loop stops as soon as all 65536 values have appeared; the cap of 24 draws per value lies
    // far above the roughly 11.7 per value a uniform source needs on average to cover them all.
    for (int i = 0; i < 0x10000 * 24 && distinct < 0x10000; i++)
    {
        unsigned int value = RandomGet(0x10000);
        ASSERT_LT(value, 0x10000u);
        if (!seen[value])
        {
            seen[value] = true;
            distinct++;
        }
    }
    EXPECT_EQ(0x10000, distinct);
    // The two ends are checked on their own to catch a scaling that can never reach 0 or 0xFFFF.
    EXPECT_TRUE(seen[0]);
    EXPECT_TRUE(seen[0xFFFF]);
}
