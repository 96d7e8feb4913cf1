#pragma once

#include <cstdlib>

#include "core/HeapDelegate.h"

namespace Ambrel
{
    // A heap over the standard library's malloc and free. It keeps no
    // statistics of its own: the size queries answer 0.
    class HeapDelegateMalloc : public HeapDelegate
    {
    public:
        HeapDelegateMalloc();
        ~HeapDelegateMalloc() override;

        void* Allocate(size_t size) override;
        void Free(void* pointer) override;
        void* AllocateVariant1(size_t size) override;
        void* AllocateVariant2(size_t size) override;
        int MemoryFreeGet() override;
        int MemoryUsedGet() override;
        int MemoryTotalGet() override;
        int FreeBlockCountGet() override;
        int MaxFreeContiguousSizeGet() override;

        // Allocate and Free without the virtual call, for the memory
        // manager's path to its own default heap. malloc and free are
        // thread-safe and the counters are atomic, so no lock is taken.
        void* AllocateInline(size_t size)
        {
            void* pointer = std::malloc(size);
            if (pointer)
                AllocationCountUp();
            return pointer;
        }

        void FreeInline(void* pointer)
        {
            if (!pointer)
                return;
            AllocationCountDown();
            std::free(pointer);
        }
    };
}
