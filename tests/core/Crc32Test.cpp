/*
 * Checks the CRC-32 functions against fixed values and against zlib's crc32 over many lengths and
 * start offsets. It also checks that an incremental update matches a single pass, and that
 * StringHashKey orders first by hash and then by text.
 */
#include "core/Crc32.h"
#include "core/StringHashKey.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

using namespace Ambrel;

TEST(Crc32Test, KnownValues)
{
    EXPECT_EQ(0x352441C2u, Crc32String("abc"));
    EXPECT_EQ(0xCBF43926u, Crc32String("123456789"));
    EXPECT_EQ(0u, Crc32String(""));
    // A null pointer with zero length gives 0, the same as the empty string.
    EXPECT_EQ(0u, Crc32Compute(nullptr, 0));
}

// Lengths and start alignments around the 8-, 16- and 64-byte blocks, against zlib.
TEST(Crc32Test, MatchesZlib)
{
    std::mt19937 random(7);
    // 16 extra bytes keep the longest length in bounds from every start offset up to 7.
    std::vector<unsigned char> data(100003 + 16);
    for (unsigned char& byte : data)
    {
        byte = (unsigned char)random();
    }
    for (size_t offset = 0; offset < 8; offset++)
    {
        for (size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 79, 80, 127, 128, 129, 1000, 4096, 100003})
        {
            uLong expected = crc32(0L, data.data() + offset, (uInt)length);
            EXPECT_EQ((uint32_t)expected, Crc32Compute(data.data() + offset, length)) << offset << " " << length;
        }
    }
    // Continuing from the CRC of the first 1001 bytes over the next 2000 must equal one pass over
    // 1001 + 2000 = 3001 bytes.
    uint32_t split = Crc32Update(Crc32Compute(data.data(), 1001), data.data() + 1001, 2000);
    EXPECT_EQ(Crc32Compute(data.data(), 3001), split);
}

TEST(Crc32Test, StringHashKeyOrdersByHashThenText)
{
    StringHashKey abc("abc");
    EXPECT_EQ(0x352441C2u, abc.hash);
    StringHashKey same("abc");
    EXPECT_FALSE(StringHashKeyLess(abc, same));
    EXPECT_FALSE(StringHashKeyLess(same, abc));

    StringHashKey other("abd");
    EXPECT_NE(StringHashKeyLess(abc, other), StringHashKeyLess(other, abc));
    // When the hashes differ, the order follows the hash alone.
    EXPECT_EQ(abc.hash < other.hash, StringHashKeyLess(abc, other));

    // Equal hashes fall back to the bytes.
    StringHashKey first("b");
    StringHashKey second("a");
    // Forcing equal hashes makes the order fall back to the bytes, so "a" comes before "b".
    first.hash = second.hash = 5;
    EXPECT_TRUE(StringHashKeyLess(second, first));
    EXPECT_FALSE(StringHashKeyLess(first, second));
}
