/*
 * Implements the heap delegate over the standard library's malloc and free. Allocate and Free
 * forward to the header's inline helpers, which keep the allocation count. Both allocation
 * variants go through the virtual Allocate.
 */
#include "core/HeapDelegateMalloc.h"


namespace Ambrel
{
    HeapDelegateMalloc::HeapDelegateMalloc()
    {
    }

    HeapDelegateMalloc::~HeapDelegateMalloc()
    {
    }

    void* HeapDelegateMalloc::Allocate(size_t size)
    {
        return AllocateInline(size);
    }

    void HeapDelegateMalloc::Free(void* pointer)
    {
        FreeInline(pointer);
    }

    // Neither variant differs from Allocate. Because they call it virtually, a subclass overriding
    // Allocate changes them too.
    void* HeapDelegateMalloc::AllocateVariant1(size_t size)
    {
        return Allocate(size);
    }

    void* HeapDelegateMalloc::AllocateVariant2(size_t size)
    {
        return Allocate(size);
    }

    int HeapDelegateMalloc::MemoryFreeGet()
    {
        return 0;
    }

    int HeapDelegateMalloc::MemoryUsedGet()
    {
        return 0;
    }

    int HeapDelegateMalloc::MemoryTotalGet()
    {
        return 0;
    }

    int HeapDelegateMalloc::FreeBlockCountGet()
    {
        return 0;
    }

    int HeapDelegateMalloc::MaxFreeContiguousSizeGet()
    {
        return 0;
    }
}
