#pragma once

#include <cstdint>

// What a texture loaded from a PNG needs to be loaded again when its file
// changes while the program is in the background.

namespace Ambrel
{
    class Allocator;

    struct TextureReloadRecord
    {
        int flags;
        Allocator* dataAllocator;
        int heapId;
        int tempHeapId;
        int64_t fileTime;
    };
}
