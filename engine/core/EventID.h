#pragma once

// The key of a named event: a checksum of the name plus the name itself.
// Ids order by hash first and then by the bytes of the name, so equal hashes
// of different names still tell them apart.

namespace Ambrel
{
    struct EventID
    {
        unsigned int hash;
        const char* name;

        EventID() : hash(0), name(nullptr) {}

        // The name is not copied: it must outlive the id.
        explicit EventID(const char* eventName);

        bool operator==(const EventID& other) const;
        bool operator!=(const EventID& other) const { return !(*this == other); }
        bool operator<(const EventID& other) const;
    };

    // Additive checksum of the bytes of a name: with a running sum and a 16-bit
    // accumulator that adds the sum and the byte for each byte, the hash is
    // sum | (accumulator << 16).
    unsigned int EventIDHashCompute(const char* name);

    // Hash (unsigned) first, then strcmp of the names. Null names come first.
    bool EventIDLess(EventID a, EventID b);
}
