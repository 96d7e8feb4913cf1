#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32 as used by zlib and PNG (reflected polynomial 0xEDB88320, initial
// value all ones, final complement).

namespace Ambrel
{
    uint32_t Crc32Compute(const void* bytes, size_t length);
    uint32_t Crc32String(const char* string);

    // Continues a CRC over more bytes: Crc32Update(Crc32Compute(a), b) equals
    // the CRC of a followed by b. Start with 0.
    uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t length);
}
