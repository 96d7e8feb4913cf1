/*
 * Hashes event names and compares ids by hash first and name second, so equality and ordering
 * mostly avoid string comparison.
 */
#include "core/EventID.h"

#include <cstring>

namespace Ambrel
{
    EventID::EventID(const char* eventName)
        : hash(EventIDHashCompute(eventName)), name(eventName)
    {
    }

    unsigned int EventIDHashCompute(const char* name)
    {
        if (!name)
        {
            return 0;
        }
        unsigned int sum = 0;
        unsigned short accumulator = 0;
        for (const unsigned char* byte = (const unsigned char*)name; *byte; byte++)
        {
            // The low part sums the bytes, and the high 16 bits add up the running sums. For "ab",
            // sum is 97+98 = 195 and accumulator is 97, then 97+97+98 = 292, giving 195 | 292 <<
            // 16.
            accumulator = (unsigned short)(accumulator + sum + *byte);
            sum += *byte;
        }
        return sum | ((unsigned int)accumulator << 16);
    }

    static int NameCompare(const char* a, const char* b)
    {
        if (a == b)
        {
            return 0;
        }
        // A null name orders before any non-null name; two nulls, or the same pointer, are equal.
        if (!a)
        {
            return -1;
        }
        if (!b)
        {
            return 1;
        }
        return strcmp(a, b);
    }

    bool EventID::operator==(const EventID& other) const
    {
        return hash == other.hash && NameCompare(name, other.name) == 0;
    }

    bool EventID::operator<(const EventID& other) const
    {
        return EventIDLess(*this, other);
    }

    bool EventIDLess(EventID a, EventID b)
    {
        if (a.hash != b.hash)
        {
            // Ordered by hash, not alphabetically.
            return a.hash < b.hash;
        }
        return NameCompare(a.name, b.name) < 0;
    }
}
