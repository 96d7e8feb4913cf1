#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// The memory manager. Every block is wrapped in a 16-byte header and a 4-byte
// trailing guard:
//
//   user - 16   64-bit pointer to the top guard (= user + requested size)
//   user -  8   uint16 distance from the true allocation to the user pointer
//   user -  6   uint16 heap id the block was taken from (after fallback)
//   user -  4   uint32 bottom guard 0x01234567
//   user + size 4 bytes top guard EF CD AB 89 (unaligned, right after the data)
//
// The minimum alignment is 16, so anything made with the engine's new is
// aligned for every fundamental type. Heaps without a delegate fall back to
// HEAP_DEFAULT.

namespace Ambrel
{
    enum HeapId
    {
        HEAP_DEFAULT = 0,
        HEAP_TEMP = 1,
        HEAP_DEBUG = 2,
        HEAP_WII_MEM2 = 3,
        HEAP_WII_MEM2_TEMP = 4,
        HEAP_3DS_DEVICE_MEMORY = 5,
        HEAP_3DS_DEVICE_MEMORY_TEMP = 6,
        HEAP_WIIU_MEM1 = 7,
        HEAP_WIIU_FG = 8,
        HEAP_SOUND_THREAD = 9,
        HEAP_COUNT = 10
    };

    class HeapDelegate;

    class Memory
    {
    public:
        static constexpr int MIN_ALIGNMENT = 16;
        static constexpr int MAX_ALIGNMENT = 32768;
        static constexpr int HEAP_ID_OFFSET = 6;
        static constexpr int HEADER_SIZE = 16;
        static constexpr int BOTTOM_GUARD_BYTES_OFFSET = 4;
        static constexpr int TOP_GUARD_BYTE_POINTER_OFFSET = 16;
        static constexpr int TRUE_ALLOCATION_OFFSET_OFFSET = 8;
        static constexpr int TOP_GUARD_BYTES_SIZE = 4;
        static constexpr uint32_t BOTTOM_GUARD_BYTES = 0x01234567u;
        static constexpr unsigned char TOP_GUARD_BYTES_ARRAY[TOP_GUARD_BYTES_SIZE] = {0xEF, 0xCD, 0xAB, 0x89};

        // Does nothing: the object is usable before any constructor runs.
        constexpr Memory() : initialized(false), heaps() {}

        void Init();
        void Deinit();
        bool InitializedCheck() const { return initialized; }

        void HeapSet(int heapId, HeapDelegate* heapDelegate);
        // The delegate installed for the id, or null.
        HeapDelegate* HeapGet(int heapId) const;
        // Uninstalls the delegate of a heap id (its blocks must be freed first).
        void HeapRemove(int heapId);

        void* Allocate(size_t size, int heapId, int alignment);
        void Free(void* pointer);
        size_t SizeGet(void* pointer) const;

        void LoggingStart();
        void LoggingStop();
        void LogAdd(void* pointer, size_t size, int heapId, int alignment, const char* file, int line);
        void LogRemove(void* pointer);
        void LogPrint();
        bool HeapsCheck();
        static bool GuardBytesCheck(void* pointer);

        // The number of logged allocations still live, over all heaps.
        int LoggedAllocationCountGet();
        // Empties the logs of all heaps without printing them (logging stays
        // on where it was on).
        void LogClear();
        // The heap id stored in a block's header (the heap actually used).
        static int HeapIdGet(void* pointer);

        int MemoryFreeGet(int heapId);
        int MemoryUsedGet(int heapId);
        int MemoryTotalGet(int heapId);
        int FreeBlockCountGet(int heapId);
        int MaxFreeContiguousSizeGet(int heapId);
        int AllocationCountGet(int heapId);
        int AllocationCountMaxGet(int heapId);
        int MemoryUsedMaxGet(int heapId);

        void StatsPrint();
        static const char* HeapNameGet(int heapId);

    private:
        bool initialized;
        HeapDelegate* heaps[HEAP_COUNT];
    };

    // Constant-initialised, never destroyed: usable from static constructors
    // and destructors.
    extern Memory theMemory;

    void* MemoryAllocate(size_t size, int heapId, int alignment);
    void* MemoryAllocateLogged(size_t size, int heapId, int alignment, const char* file, int line);
    void* MemoryAllocateClear(size_t count, size_t size, int heapId, int alignment);
    void* MemoryAllocateClearLogged(size_t count, size_t size, int heapId, int alignment, const char* file, int line);
    void* MemoryReallocate(void* pointer, size_t newSize, int heapId, int alignment);
    void* MemoryReallocateLogged(void* pointer, size_t newSize, int heapId, int alignment, const char* file, int line);
    void MemoryFree(void* pointer);
}

// The engine's new: unlogged from a heap, or logged with the allocating source
// line. Delete with plain delete / delete[].
void* operator new(size_t size, int heapId);
void* operator new[](size_t size, int heapId);
void* operator new(size_t size, int heapId, const char* file, int line);
void* operator new[](size_t size, int heapId, const char* file, int line);
void* operator new(size_t size, std::align_val_t alignment, int heapId);
void* operator new[](size_t size, std::align_val_t alignment, int heapId);
void* operator new(size_t size, std::align_val_t alignment, int heapId, const char* file, int line);
void* operator new[](size_t size, std::align_val_t alignment, int heapId, const char* file, int line);
void operator delete(void* pointer, int heapId) noexcept;
void operator delete[](void* pointer, int heapId) noexcept;
void operator delete(void* pointer, int heapId, const char* file, int line) noexcept;
void operator delete[](void* pointer, int heapId, const char* file, int line) noexcept;
void operator delete(void* pointer, std::align_val_t alignment, int heapId) noexcept;
void operator delete[](void* pointer, std::align_val_t alignment, int heapId) noexcept;
void operator delete(void* pointer, std::align_val_t alignment, int heapId, const char* file, int line) noexcept;
void operator delete[](void* pointer, std::align_val_t alignment, int heapId, const char* file, int line) noexcept;

// Logged new on a heap: AMBREL_NEW(HEAP_DEFAULT) Widget(...).
#define AMBREL_NEW(heapId) new ((heapId), __FILE__, __LINE__)
