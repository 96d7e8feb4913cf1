/*
 * Keys hash their text once at construction and are ordered by hash first, so strcmp runs only
 * when two hashes are equal.
 */
#include "core/StringHashKey.h"

#include "core/Crc32.h"

#include <cstring>

namespace Ambrel
{
    StringHashKey::StringHashKey(const char* text) : hash(Crc32String(text)), string(text)
    {
    }

    bool StringHashKeyLess(StringHashKey a, StringHashKey b)
    {
        if (a.hash != b.hash)
        {
            return a.hash < b.hash;
        }
        // Reached only on equal hashes: a null string sorts before any non-null one, and two nulls
        // compare equal.
        if (a.string == nullptr || b.string == nullptr)
        {
            return a.string == nullptr && b.string != nullptr;
        }
        return strcmp(a.string, b.string) < 0;
    }
}
