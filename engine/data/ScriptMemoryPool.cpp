/*
 * Serves Lua's allocations in three tiers. Blocks of up to SMALL_BLOCK_MAX bytes are rounded up to
 * a 16-byte class and taken from that class's free list, or else carved from the newest chunk.
 * Larger blocks go straight to the memory manager. Freed small blocks go back to their list, not
 * to the heap, so chunks pile up until Deinit frees the whole chain. The caller's size alone picks
 * the class, so every free or resize must pass the size the block was made with.
 */
#include "data/ScriptMemoryPool.h"

#include <cstring>

#include "core/Memory.h"

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer SmallCheck is always false, so every block takes the large path.
#define AMBREL_SCRIPT_POOL 0
#else
#define AMBREL_SCRIPT_POOL 1
#endif

namespace Ambrel
{
    namespace
    {
        // The first chunk bytes hold the chunk list link; blocks start after
        // it, on a class boundary.
        const size_t CHUNK_HEADER_SIZE = ScriptMemoryPool::CLASS_SIZE;

        inline int SizeClassGet(size_t size)
        {
            // 1 to 16 bytes map to class 0, 17 to class 1, and 512 to class 31, the last one.
            return (int)((size - 1) / ScriptMemoryPool::CLASS_SIZE);
        }

        inline bool SmallCheck(size_t size)
        {
            return AMBREL_SCRIPT_POOL && size <= ScriptMemoryPool::SMALL_BLOCK_MAX;
        }
    }

    ScriptMemoryPool::ScriptMemoryPool()
        : heapId(HEAP_DEFAULT), freeLists(), chunks(nullptr), carveNext(nullptr), carveEnd(nullptr)
    {
    }

    void ScriptMemoryPool::Init(int heapIdNew)
    {
        // Drops the chunks of any earlier Init before the heap changes.
        Deinit();
        heapId = heapIdNew;
    }

    void ScriptMemoryPool::Deinit()
    {
        while (chunks)
        {
            void* next = *static_cast<void**>(chunks);
            MemoryFree(chunks);
            chunks = next;
        }
        for (int i = 0; i < CLASS_COUNT; i++)
            freeLists[i] = nullptr;
        carveNext = nullptr;
        carveEnd = nullptr;
    }

    void* ScriptMemoryPool::SmallAllocate(int sizeClass)
    {
        FreeBlock* block = freeLists[sizeClass];
        if (block)
        {
            freeLists[sizeClass] = block->next;
            return block;
        }
        // With 40 bytes left and a 48-byte request, this loop runs once. rest is 2, so a 32-byte
        // block goes to class 1 and 8 bytes remain. That is below CLASS_SIZE, so those 8 bytes are
        // abandoned.
        size_t size = (size_t)(sizeClass + 1) * CLASS_SIZE;
        if ((size_t)(carveEnd - carveNext) < size)
        {
            // The rest of the old chunk feeds the free lists it fits.
            while ((size_t)(carveEnd - carveNext) >= (size_t)CLASS_SIZE)
            {
                size_t rest = (size_t)(carveEnd - carveNext) / CLASS_SIZE;
                int restClass = (int)(rest < (size_t)CLASS_COUNT ? rest : (size_t)CLASS_COUNT) - 1;
                SmallFree(carveNext, restClass);
                carveNext += (size_t)(restClass + 1) * CLASS_SIZE;
            }
            // Aligned to CLASS_SIZE so that every carved block is too; the new chunk is linked at
            // the front of the chain.
            void* chunk = MemoryReallocateLogged(nullptr, CHUNK_SIZE, heapId, CLASS_SIZE, __FILE__, __LINE__);
            if (!chunk)
                return nullptr;
            *static_cast<void**>(chunk) = chunks;
            chunks = chunk;
            carveNext = static_cast<unsigned char*>(chunk) + CHUNK_HEADER_SIZE;
            carveEnd = static_cast<unsigned char*>(chunk) + CHUNK_SIZE;
        }
        void* carved = carveNext;
        carveNext += size;
        return carved;
    }

    void ScriptMemoryPool::SmallFree(void* pointer, int sizeClass)
    {
        FreeBlock* block = static_cast<FreeBlock*>(pointer);
        block->next = freeLists[sizeClass];
        freeLists[sizeClass] = block;
    }

    void* ScriptMemoryPool::Allocate(size_t size)
    {
        if (SmallCheck(size))
            return SmallAllocate(SizeClassGet(size));
        return MemoryReallocateLogged(nullptr, size, heapId, 4, __FILE__, __LINE__);
    }

    void ScriptMemoryPool::Free(void* pointer, size_t size)
    {
        if (SmallCheck(size))
            SmallFree(pointer, SizeClassGet(size));
        else
            MemoryReallocateLogged(pointer, 0, heapId, 4, __FILE__, __LINE__);
    }

    void* ScriptMemoryPool::Reallocate(void* pointer, size_t oldSize, size_t newSize)
    {
        if (!pointer)
            return newSize ? Allocate(newSize) : nullptr;
        if (newSize == 0)
        {
            Free(pointer, oldSize);
            return nullptr;
        }
        // Within one size class the block already fits.
        if (SmallCheck(oldSize) && SmallCheck(newSize) && SizeClassGet(oldSize) == SizeClassGet(newSize))
            return pointer;
        // Allocate, copy and free, so that a failure leaves the block intact.
        void* block = Allocate(newSize);
        if (!block)
            return newSize <= oldSize ? pointer : nullptr;
        std::memcpy(block, pointer, oldSize < newSize ? oldSize : newSize);
        Free(pointer, oldSize);
        return block;
    }
}
