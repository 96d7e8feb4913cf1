/*
 * Defines the global allocators and how each one reaches memory. Every allocator lives in a union
 * holder whose constexpr constructor allows constant initialization and whose empty destructor
 * never runs the allocator's destructor. As a result, the global pointers and the heap table are
 * usable before other static constructors run and after static destructors have run. InitAll
 * points the globals and the table at the holders again and rewrites each heap id. Most allocators
 * go through the logged Memory path; the debug allocator calls theMemory directly, and the
 * malloc/free and heap delegate allocators bypass Memory.
 */
#include "core/Allocator.h"

#include <cstdlib>

#include "core/HeapDelegate.h"
#include "core/Memory.h"

namespace Ambrel
{
    namespace
    {
        // Holders that construct their allocator at compile time and never
        // destroy it: the allocators work before any constructor has run and
        // after every destructor.
        template<class A>
        union Holder
        {
            constexpr Holder() : value() {}
            // Because the destructor is empty and the member is in a union, the member's own
            // destructor never runs.
            ~Holder() {}
            A value;
        };

        union HeapHolder
        {
            constexpr HeapHolder()
                : value{AllocatorHeap(0), AllocatorHeap(1), AllocatorHeap(2), AllocatorHeap(3), AllocatorHeap(4),
                        AllocatorHeap(5), AllocatorHeap(6), AllocatorHeap(7), AllocatorHeap(8), AllocatorHeap(9)}
            {
            }
            ~HeapHolder() {}
            // The initializer list gives heap ids 0 to 9 in order.
            AllocatorHeap value[HEAP_COUNT];
        };

        Holder<AllocatorDefault> defaultHolder;
        Holder<AllocatorTemp> tempHolder;
        Holder<AllocatorDebugUnlogged> debugHolder;
        Holder<AllocatorMallocFree> mallocFreeHolder;
        HeapHolder heapHolder;
    }

    Allocator* allocatorDefault = &defaultHolder.value;
    Allocator* allocatorTemp = &tempHolder.value;
    Allocator* allocatorDebug = &debugHolder.value;
    Allocator* allocatorMallocFree = &mallocFreeHolder.value;
    // Each heap slot points at its heap holder, and the three slots after the heaps point at the
    // default allocator.
    Allocator* allocatorTable[ALLOCATOR_TABLE_SIZE] = {
        &heapHolder.value[0], &heapHolder.value[1], &heapHolder.value[2], &heapHolder.value[3], &heapHolder.value[4],
        &heapHolder.value[5], &heapHolder.value[6], &heapHolder.value[7], &heapHolder.value[8], &heapHolder.value[9],
        &defaultHolder.value, &defaultHolder.value, &defaultHolder.value
    };

    void Allocator::InitAll()
    {
        allocatorDefault = &defaultHolder.value;
        allocatorTemp = &tempHolder.value;
        allocatorDebug = &debugHolder.value;
        allocatorMallocFree = &mallocFreeHolder.value;
        for (int i = 0; i < HEAP_COUNT; i++)
        {
            // The heap ids are rewritten from the index, so slot i always allocates from heap i.
            heapHolder.value[i].heapId = i;
            allocatorTable[i] = &heapHolder.value[i];
        }
        // Slots from HEAP_COUNT up to the table size fall back to the default allocator.
        for (int i = HEAP_COUNT; i < ALLOCATOR_TABLE_SIZE; i++)
            allocatorTable[i] = &defaultHolder.value;
    }

    void* AllocatorDefault::Allocate(size_t size)
    {
        return MemoryAllocateLogged(size, HEAP_DEFAULT, 4, "Allocator", 49);
    }

    void AllocatorDefault::Free(void* pointer)
    {
        MemoryFree(pointer);
    }

    void* AllocatorTemp::Allocate(size_t size)
    {
        return MemoryAllocateLogged(size, HEAP_TEMP, 4, "Allocator", 63);
    }

    void AllocatorTemp::Free(void* pointer)
    {
        MemoryFree(pointer);
    }

    void* AllocatorDebugUnlogged::Allocate(size_t size)
    {
        // The debug allocator calls theMemory directly instead of the logged allocation path.
        return theMemory.Allocate(size, HEAP_DEBUG, 4);
    }

    void AllocatorDebugUnlogged::Free(void* pointer)
    {
        // A null pointer is ignored here instead of being passed to theMemory.Free.
        if (pointer)
            theMemory.Free(pointer);
    }

    void* AllocatorMallocFree::Allocate(size_t size)
    {
        return std::malloc(size);
    }

    void AllocatorMallocFree::Free(void* pointer)
    {
        std::free(pointer);
    }

    void* AllocatorHeap::Allocate(size_t size)
    {
        // heapId selects the heap, so this one class serves every heap slot of the table.
        return MemoryAllocateLogged(size, heapId, 4, "Allocator", 134);
    }

    void AllocatorHeap::Free(void* pointer)
    {
        MemoryFree(pointer);
    }

    void* AllocatorHeapDelegateUnlogged::Allocate(size_t size)
    {
        // With no delegate set, Allocate returns null and Free does nothing.
        return heapDelegate ? heapDelegate->Allocate(size) : nullptr;
    }

    void AllocatorHeapDelegateUnlogged::Free(void* pointer)
    {
        if (heapDelegate && pointer)
            heapDelegate->Free(pointer);
    }
}
