#pragma once

#include <cstddef>

// Lua's memory: small blocks (up to SMALL_BLOCK_MAX bytes, the tables,
// strings and closures a script makes by the thousand) come from size classes
// of 16 bytes carved out of chunks; larger ones are blocks of their own. Both
// chunks and large blocks are logged allocations of the memory manager on the
// pool's heap, so the leak report covers Lua. Lua always says how large a
// block is when it frees or resizes it, which is what lets small blocks do
// without a header. Chunks are kept until Deinit.
//
// Built with AddressSanitizer, every block is an allocation of its own so
// that the sanitizer sees each one.

namespace Ambrel
{
    class ScriptMemoryPool
    {
    public:
        enum
        {
            CLASS_SIZE = 16,
            SMALL_BLOCK_MAX = 512,
            CLASS_COUNT = SMALL_BLOCK_MAX / CLASS_SIZE,
            CHUNK_SIZE = 32768
        };

        ScriptMemoryPool();

        void Init(int heapId);
        // Frees every chunk (all small blocks with them).
        void Deinit();

        // Lua's allocation function in one: newSize 0 frees; a null pointer
        // (oldSize 0) allocates; otherwise resizes. A failure returns null
        // and leaves the block as it was; shrinking never fails.
        void* Reallocate(void* pointer, size_t oldSize, size_t newSize);

    private:
        ScriptMemoryPool(const ScriptMemoryPool&) = delete;
        ScriptMemoryPool& operator=(const ScriptMemoryPool&) = delete;

        void* SmallAllocate(int sizeClass);
        void SmallFree(void* pointer, int sizeClass);
        void* Allocate(size_t size);
        void Free(void* pointer, size_t size);

        struct FreeBlock
        {
            FreeBlock* next;
        };

        int heapId;
        FreeBlock* freeLists[CLASS_COUNT];
        void* chunks;              // each chunk starts with the pointer to the next
        unsigned char* carveNext;  // the unused rest of the newest chunk
        unsigned char* carveEnd;
    };
}
