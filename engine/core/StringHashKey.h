#pragma once

#include <cstdint>

// A string map key that compares mostly integers: the CRC-32 of the string's
// bytes first, the bytes themselves only when the hashes are equal. The
// string is not owned.

namespace Ambrel
{
    struct StringHashKey
    {
        uint32_t hash;
        const char* string;

        StringHashKey() : hash(0), string(nullptr) {}
        explicit StringHashKey(const char* text);
    };

    bool StringHashKeyLess(StringHashKey a, StringHashKey b);
}
