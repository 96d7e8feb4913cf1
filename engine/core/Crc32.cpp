/*
 * Computes the standard reflected CRC-32 of a byte range. Crc32Update complements the running
 * value first. On x86 builds whose processor reports PCLMUL and SSE4.1, any input of 64 bytes or
 * more has its largest multiple-of-16 prefix folded with carry-less multiplication. Whatever is
 * left goes byte by byte until the pointer is 8-byte aligned, then eight bytes per step through
 * slicing tables built at compile time, then byte by byte again. Crc32Compute and Crc32String
 * start that same update from 0.
 */
#include "core/Crc32.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define AMBREL_CRC32_FOLDING 1
#endif

namespace Ambrel
{
    namespace
    {
        // Eight tables for slicing by eight: table[k][n] is the CRC of byte n
        // followed by k zero bytes, so eight input bytes fold in with eight
        // independent look-ups.
        struct Crc32Tables
        {
            uint32_t table[8][256];

            // constexpr, so all 8 KiB of tables are built at compile time and need no start-up
            // work.
            constexpr Crc32Tables() : table()
            {
                for (uint32_t n = 0; n < 256; n++)
                {
                    uint32_t crc = n;
                    for (int bit = 0; bit < 8; bit++)
                    {
                        // Shifts one bit at a time, reducing by the reflected polynomial whenever
                        // a 1 falls off the low end; after eight shifts table[0][n] is the CRC
                        // contribution of byte n.
                        crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
                    }
                    table[0][n] = crc;
                }
                for (uint32_t n = 0; n < 256; n++)
                {
                    for (int k = 1; k < 8; k++)
                    {
                        uint32_t previous = table[k - 1][n];
                        // Advances table[k-1][n] by one zero byte: the low byte is shifted out and
                        // folded back in through table[0].
                        table[k][n] = (previous >> 8) ^ table[0][previous & 0xFF];
                    }
                }
            }
        };

        constexpr Crc32Tables crc32Tables;

        inline uint32_t LoadLittle32(const unsigned char* bytes)
        {
            uint32_t value;
            memcpy(&value, bytes, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
            // The slicing step treats the first byte in memory as the low byte, so big-endian
            // hosts swap.
            value = __builtin_bswap32(value);
#endif
            return value;
        }

#ifdef AMBREL_CRC32_FOLDING
        // Carry-less multiplication folds 64 bytes per step in four
        // independent lanes, then reduces to 32 bits with Barrett's method.
        // The constants are x^k mod P(x) for the fold distances (bit
        // reflected), P(x) itself and its Barrett quotient.
        // length is a multiple of 16 and at least 64; crc is the running
        // register (the complement of the CRC so far).
        __attribute__((target("pclmul,sse4.1"))) uint32_t Crc32Fold(const unsigned char* data, size_t length, uint32_t crc)
        {
            const __m128i fold512 = _mm_set_epi64x(0x01c6e41596ll, 0x0154442bd4ll);
            const __m128i fold128 = _mm_set_epi64x(0x00ccaa009ell, 0x01751997d0ll);
            const __m128i fold64 = _mm_set_epi64x(0, 0x0163cd6124ll);
            const __m128i barrett = _mm_set_epi64x(0x01f7011641ll, 0x01db710641ll);
            const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);

            __m128i lane0 = _mm_loadu_si128((const __m128i*)(data + 0));
            __m128i lane1 = _mm_loadu_si128((const __m128i*)(data + 16));
            __m128i lane2 = _mm_loadu_si128((const __m128i*)(data + 32));
            __m128i lane3 = _mm_loadu_si128((const __m128i*)(data + 48));
            // The running register is XORed into the first four bytes, as the table path does, so
            // folding continues a CRC started earlier.
            lane0 = _mm_xor_si128(lane0, _mm_cvtsi32_si128((int)crc));
            data += 64;
            length -= 64;

            while (length >= 64)
            {
                // Each lane's low and high 64-bit halves are multiplied separately by the 512-bit
                // fold constant, moving them 64 bytes forward to meet the block loaded below.
                __m128i low0 = _mm_clmulepi64_si128(lane0, fold512, 0x00);
                __m128i low1 = _mm_clmulepi64_si128(lane1, fold512, 0x00);
                __m128i low2 = _mm_clmulepi64_si128(lane2, fold512, 0x00);
                __m128i low3 = _mm_clmulepi64_si128(lane3, fold512, 0x00);
                lane0 = _mm_clmulepi64_si128(lane0, fold512, 0x11);
                lane1 = _mm_clmulepi64_si128(lane1, fold512, 0x11);
                lane2 = _mm_clmulepi64_si128(lane2, fold512, 0x11);
                lane3 = _mm_clmulepi64_si128(lane3, fold512, 0x11);
                lane0 = _mm_xor_si128(_mm_xor_si128(lane0, low0), _mm_loadu_si128((const __m128i*)(data + 0)));
                lane1 = _mm_xor_si128(_mm_xor_si128(lane1, low1), _mm_loadu_si128((const __m128i*)(data + 16)));
                lane2 = _mm_xor_si128(_mm_xor_si128(lane2, low2), _mm_loadu_si128((const __m128i*)(data + 32)));
                lane3 = _mm_xor_si128(_mm_xor_si128(lane3, low3), _mm_loadu_si128((const __m128i*)(data + 48)));
                data += 64;
                length -= 64;
            }

            // Four lanes into one.
            __m128i value = lane0;
            const __m128i* rest[3] = {&lane1, &lane2, &lane3};
            for (int index = 0; index < 3; index++)
            {
                // Each remaining lane lies 16 bytes after the accumulated value, so one 128-bit
                // fold lines them up before the XOR.
                __m128i low = _mm_clmulepi64_si128(value, fold128, 0x00);
                value = _mm_clmulepi64_si128(value, fold128, 0x11);
                value = _mm_xor_si128(_mm_xor_si128(value, *rest[index]), low);
            }
            // Leftover 16-byte blocks: for example, 112 bytes gives the first 64-byte load, no
            // pass of the 64-byte loop, three lane merges and three passes here.
            while (length >= 16)
            {
                __m128i low = _mm_clmulepi64_si128(value, fold128, 0x00);
                value = _mm_clmulepi64_si128(value, fold128, 0x11);
                value = _mm_xor_si128(_mm_xor_si128(value, _mm_loadu_si128((const __m128i*)data)), low);
                data += 16;
                length -= 16;
            }

            // 128 bits to 64, then to 32.
            __m128i folded = _mm_clmulepi64_si128(value, fold128, 0x10);
            value = _mm_xor_si128(_mm_srli_si128(value, 8), folded);
            __m128i high = _mm_srli_si128(value, 4);
            value = _mm_clmulepi64_si128(_mm_and_si128(value, low32), fold64, 0x00);
            value = _mm_xor_si128(value, high);

            __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(value, low32), barrett, 0x10);
            quotient = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), barrett, 0x00);
            value = _mm_xor_si128(value, quotient);
            // _mm_extract_epi32 is the SSE4.1 instruction this function needs; after the Barrett
            // step the remainder sits in the second 32-bit lane.
            return (uint32_t)_mm_extract_epi32(value, 1);
        }

        bool Crc32FoldAvailableCheck()
        {
            // A static local, so the processor is queried once, on the first call, and the answer
            // is reused.
            static const bool available = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
            return available;
        }
#endif
    }

    uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t length)
    {
        const unsigned char* data = (const unsigned char*)bytes;
        const uint32_t (*table)[256] = crc32Tables.table;
        // Complementing here and at each return lets callers chain: 0 becomes the all-ones initial
        // register, and a returned CRC becomes again the register it came from.
        crc = ~crc;
        if (data == nullptr)
        {
            // Null bytes leave the CRC unchanged whatever the length.
            return ~crc;
        }
#ifdef AMBREL_CRC32_FOLDING
        if (length >= 64 && Crc32FoldAvailableCheck())
        {
            // Rounds down to a multiple of 16: 100 bytes folds 96 and leaves 4 for the loops
            // below.
            size_t folded = length & ~(size_t)15;
            crc = Crc32Fold(data, folded, crc);
            data += folded;
            length -= folded;
        }
#endif
        // Single bytes until the pointer is 8-byte aligned, so the eight-byte loop reads aligned
        // words.
        while (length > 0 && ((uintptr_t)data & 7) != 0)
        {
            crc = (crc >> 8) ^ table[0][(crc ^ *data++) & 0xFF];
            length--;
        }
        while (length >= 8)
        {
            // crc covers the first four bytes, so it is XORed into them. Block byte 0 is followed
            // by seven more and so uses table[7]; the last byte uses table[0].
            uint32_t low = LoadLittle32(data) ^ crc;
            uint32_t high = LoadLittle32(data + 4);
            crc = table[7][low & 0xFF] ^ table[6][(low >> 8) & 0xFF] ^ table[5][(low >> 16) & 0xFF] ^ table[4][low >> 24] ^
                table[3][high & 0xFF] ^ table[2][(high >> 8) & 0xFF] ^ table[1][(high >> 16) & 0xFF] ^ table[0][high >> 24];
            data += 8;
            length -= 8;
        }
        while (length > 0)
        {
            crc = (crc >> 8) ^ table[0][(crc ^ *data++) & 0xFF];
            length--;
        }
        return ~crc;
    }

    uint32_t Crc32Compute(const void* bytes, size_t length)
    {
        // Zero length returns 0, since the two complements cancel.
        return Crc32Update(0, bytes, length);
    }

    uint32_t Crc32String(const char* string)
    {
        // Null gives 0, the same result as an empty string.
        if (string == nullptr)
        {
            return 0;
        }
        return Crc32Update(0, string, strlen(string));
    }
}
