#pragma once

#include <cstddef>

// Allocators hand memory to the containers and to objects that are given one.
// They are thin layers over Memory; the global objects below live for the
// whole process (they are never destroyed, so static destructors may still
// free through them).

namespace Ambrel
{
    class HeapDelegate;

    class Allocator
    {
    public:
        constexpr Allocator() {}
        virtual ~Allocator() {}
        virtual void* Allocate(size_t size) = 0;
        virtual void Free(void* pointer) = 0;

        // Points the global allocator pointers at the global allocator
        // objects. They already point there before any code runs; Memory::Init
        // calls this again.
        static void InitAll();
    };

    // Logged allocations from HEAP_DEFAULT.
    class AllocatorDefault : public Allocator
    {
    public:
        constexpr AllocatorDefault() {}
        void* Allocate(size_t size) override;
        void Free(void* pointer) override;
    };

    // Logged allocations from HEAP_TEMP.
    class AllocatorTemp : public Allocator
    {
    public:
        constexpr AllocatorTemp() {}
        void* Allocate(size_t size) override;
        void Free(void* pointer) override;
    };

    // Unlogged allocations from HEAP_DEBUG.
    class AllocatorDebugUnlogged : public Allocator
    {
    public:
        constexpr AllocatorDebugUnlogged() {}
        void* Allocate(size_t size) override;
        void Free(void* pointer) override;
    };

    // Plain malloc and free, outside Memory.
    class AllocatorMallocFree : public Allocator
    {
    public:
        constexpr AllocatorMallocFree() {}
        void* Allocate(size_t size) override;
        void Free(void* pointer) override;
    };

    // Logged allocations from a given heap id.
    class AllocatorHeap : public Allocator
    {
    public:
        constexpr explicit AllocatorHeap(int heapId = 0) : heapId(heapId) {}
        void* Allocate(size_t size) override;
        void Free(void* pointer) override;

        int heapId;
    };

    // Allocations straight from a heap delegate, bypassing Memory (no header,
    // no log). A heap's own allocation log takes its nodes from here.
    class AllocatorHeapDelegateUnlogged : public Allocator
    {
    public:
        constexpr AllocatorHeapDelegateUnlogged() : heapDelegate(nullptr) {}
        void* Allocate(size_t size) override;
        void Free(void* pointer) override;

        HeapDelegate* heapDelegate;
    };

    enum
    {
        ALLOCATOR_TABLE_SIZE = 13
    };

    extern Allocator* allocatorDefault;
    extern Allocator* allocatorTemp;
    extern Allocator* allocatorDebug;
    extern Allocator* allocatorMallocFree;
    // Entries 0 to 9: the allocator of the heap with that id; 10 to 12: the
    // default allocator.
    extern Allocator* allocatorTable[ALLOCATOR_TABLE_SIZE];
}
