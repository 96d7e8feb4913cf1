/*
 * Places each allocation inside a larger block taken from one of HEAP_COUNT heap delegates, with a
 * BlockHeader just below the returned pointer and guard bytes right after its data. Allocate
 * rounds the alignment, pads the request, and records the offset back to the heap's block, the
 * owning heap id, the end of the data and the bottom guard. Free checks those guards, spoils them,
 * and returns the block to the heap the header names. theMemory is the instance the free functions
 * use, and it initialises itself on the first Allocate. The global new and delete operators route
 * the whole program through MemoryAllocate and MemoryFree.
 */
#include "core/Memory.h"

#include <cstring>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/HeapDelegateMalloc.h"

namespace Ambrel
{
    // Allocate calls Init on first use, so allocations made during static initialisation still
    // find a heap.
    Memory theMemory;

    namespace
    {
        // Indexed by heap id and only read through HeapNameGet, which maps out-of-range ids to
        // HEAP_INVALID.
        const char* const heapNames[HEAP_COUNT] = {
            "HEAP_DEFAULT",
            "HEAP_TEMP",
            "HEAP_DEBUG",
            "HEAP_WII_MEM2",
            "HEAP_WII_MEM2_TEMP",
            "HEAP_3DS_DEVICE_MEMORY",
            "HEAP_3DS_DEVICE_MEMORY_TEMP",
            "HEAP_WIIU_MEM1",
            "HEAP_WIIU_FG",
            "HEAP_SOUND_THREAD"
        };

        // The header in front of every block (see Memory.h).
        struct BlockHeader
        {
            // Points at the first byte after the user data, so it gives both the requested size
            // (SizeGet) and the place of the top guard.
            unsigned char* topGuard;
            // Distance from the heap's true block up to the user pointer. Free subtracts it to get
            // back the address the heap handed out.
            uint16_t trueAllocationOffset;
            // The heap the block actually came from, which can be the default heap rather than the
            // one asked for.
            uint16_t heapId;
            uint32_t bottomGuard;
        };
        // These tie the struct to the offsets Memory.h publishes. On a 64-bit build it is 16 bytes
        // with no padding: an 8-byte pointer, two 16-bit fields and a 32-bit guard.
        static_assert(sizeof(BlockHeader) == Memory::HEADER_SIZE, "block header size");
        static_assert(offsetof(BlockHeader, topGuard) == Memory::HEADER_SIZE - Memory::TOP_GUARD_BYTE_POINTER_OFFSET, "top guard pointer offset");
        static_assert(offsetof(BlockHeader, trueAllocationOffset) == Memory::HEADER_SIZE - Memory::TRUE_ALLOCATION_OFFSET_OFFSET, "true allocation offset");
        static_assert(offsetof(BlockHeader, heapId) == Memory::HEADER_SIZE - Memory::HEAP_ID_OFFSET, "heap id offset");
        static_assert(offsetof(BlockHeader, bottomGuard) == Memory::HEADER_SIZE - Memory::BOTTOM_GUARD_BYTES_OFFSET, "bottom guard offset");

        // HEADER_SIZE bytes below the user pointer, so this is only meaningful for pointers
        // returned by Allocate.
        inline BlockHeader* HeaderGet(void* pointer)
        {
            return reinterpret_cast<BlockHeader*>(static_cast<unsigned char*>(pointer) - Memory::HEADER_SIZE);
        }

        // The default heap: built once per process in static storage and never
        // destroyed, so blocks freed by static destructors still find it.
        alignas(HeapDelegateMalloc) unsigned char defaultHeapStorage[sizeof(HeapDelegateMalloc)];
        // Built by placement new in the storage above on the first Init and reused by every later
        // Init.
        HeapDelegateMalloc* defaultHeap = nullptr;
    }

    void Memory::Init()
    {
        if (initialized)
            return;

        // Set up before printing: the output channel may allocate.
        for (int i = 0; i < HEAP_COUNT; i++)
            heaps[i] = nullptr;
        // Constructed only once; an Init after Deinit only re-runs the heap's own Init.
        if (!defaultHeap)
            defaultHeap = new (static_cast<void*>(defaultHeapStorage)) HeapDelegateMalloc();
        defaultHeap->Init(true);
        heaps[HEAP_DEFAULT] = defaultHeap;
        // Set before Allocator::InitAll, so any allocation made there finds Memory ready instead
        // of re-entering Init.
        initialized = true;
        Allocator::InitAll();

        DebugPrintf("Log: in Memory::Init(), MIN_ALIGNMENT = %d.\n", MIN_ALIGNMENT);
        DebugPrintf("   HEAP_ID_OFFSET = %d.\n", HEAP_ID_OFFSET);
        DebugPrintf("   HEADER_SIZE = %d.\n", HEADER_SIZE);
        DebugPrintf("   BOTTOM_GUARD_BYTES_OFFSET = %d.\n", BOTTOM_GUARD_BYTES_OFFSET);
        DebugPrintf("   TOP_GUARD_BYTE_POINTER_OFFSET = %d.\n", TOP_GUARD_BYTE_POINTER_OFFSET);
        DebugPrintf("   TRUE_ALLOCATION_OFFSET_OFFSET = %d.\n", TRUE_ALLOCATION_OFFSET_OFFSET);
        DebugPrintf("   sizeof(int) = %d.\n", (int)sizeof(int));
        DebugPrintf("   sizeof(unsigned int) = %d.\n", (int)sizeof(unsigned int));
        DebugPrintf("   sizeof(void*) = %d.\n", (int)sizeof(void*));
    }

    // Heaps stop logging while they are still registered, because LoggingStop walks heaps[]. The
    // default heap object stays in its storage and only has Deinit called. After this, MemoryFree
    // ignores every pointer.
    void Memory::Deinit()
    {
        if (!initialized)
            return;
        LoggingStop();
        for (int i = 0; i < HEAP_COUNT; i++)
            heaps[i] = nullptr;
        if (defaultHeap)
            defaultHeap->Deinit();
        initialized = false;
    }

    // Ignored before Init, which would clear the slot anyway.
    void Memory::HeapSet(int heapId, HeapDelegate* heapDelegate)
    {
        AMBREL_ASSERT((heapId >= 0) && (heapId < HEAP_COUNT));
        AMBREL_ASSERT(heapDelegate);
        if (!initialized || heapId < 0 || heapId >= HEAP_COUNT || !heapDelegate)
            return;
        heaps[heapId] = heapDelegate;
    }

    // Returns null for a bad id, an unset heap, or any call before Init.
    HeapDelegate* Memory::HeapGet(int heapId) const
    {
        if (!initialized || heapId < 0 || heapId >= HEAP_COUNT)
            return nullptr;
        return heaps[heapId];
    }

    // Refuses id 0 (HEAP_DEFAULT in heapNames), so the fallback heap that Allocate uses stays
    // registered.
    void Memory::HeapRemove(int heapId)
    {
        AMBREL_ASSERT((heapId > 0) && (heapId < HEAP_COUNT));
        if (!initialized || heapId <= 0 || heapId >= HEAP_COUNT)
            return;
        heaps[heapId] = nullptr;
    }

    // Alignments below MIN_ALIGNMENT are raised to it; others are rounded up to a power of two and
    // capped at MAX_ALIGNMENT. An out-of-range heap id becomes HEAP_DEFAULT.
    void* Memory::Allocate(size_t size, int heapId, int alignment)
    {
        if (!initialized)
            Init();

        AMBREL_ASSERT(heapId >= 0);
        AMBREL_ASSERT(heapId < HEAP_COUNT);
        if (heapId < 0 || heapId >= HEAP_COUNT)
            heapId = HEAP_DEFAULT;

        if (alignment < MIN_ALIGNMENT)
            alignment = MIN_ALIGNMENT;
        // Example: 24 ends at the first doubling of MIN_ALIGNMENT that reaches it, which is 32
        // when MIN_ALIGNMENT is 4, 8 or 16, unless MAX_ALIGNMENT stops the loop first.
        if (alignment & (alignment - 1))
        {
            // Not a power of two: take the next one.
            int power = MIN_ALIGNMENT;
            while (power < alignment && power < MAX_ALIGNMENT)
                power <<= 1;
            alignment = power;
        }
        AMBREL_ASSERT(alignment <= MAX_ALIGNMENT);
        if (alignment > MAX_ALIGNMENT)
            alignment = MAX_ALIGNMENT;
        size_t mask = (size_t)alignment - 1;

        // An unregistered heap falls back to the default. heapId changes too, so the header names
        // the heap that really owns the block.
        HeapDelegate* heapDelegate = heaps[heapId];
        if (!heapDelegate)
        {
            heapDelegate = heaps[HEAP_DEFAULT];
            if (!heapDelegate)
            {
                ErrorPrintf("Memory::Allocate -- Requested heap (%s) and default heap not defined.\n", HeapNameGet(heapId));
                return nullptr;
            }
            heapId = HEAP_DEFAULT;
        }

        // A request so large that the header and guard would wrap around
        // fails like an exhausted heap.
        unsigned char* trueData = nullptr;
        if (size <= (size_t)-1 - mask - HEADER_SIZE - TOP_GUARD_BYTES_SIZE)
        {
            // The mask extra bytes leave room to slide the user pointer up to an aligned address
            // while keeping the header inside the block.
            size_t trueSize = size + mask + HEADER_SIZE + TOP_GUARD_BYTES_SIZE;
            // The default heap is called through its own AllocateInline rather than through the
            // HeapDelegate interface.
            if (heapDelegate == defaultHeap)
                trueData = static_cast<unsigned char*>(defaultHeap->AllocateInline(trueSize));
            else
                trueData = static_cast<unsigned char*>(heapDelegate->Allocate(trueSize));
        }
        AMBREL_ASSERT(trueData);
        if (!trueData)
            return nullptr;

        // Example on a 64-bit build with alignment 16 (mask 15): trueData 0x1008 gives (0x1008 +
        // 15 + 16) & ~15 = 0x1020. The header then fills 0x1010 to 0x101F, and
        // trueAllocationOffset is 0x18.
        unsigned char* user = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(trueData) + mask + HEADER_SIZE) & ~(uintptr_t)mask);
        BlockHeader* header = HeaderGet(user);
        header->trueAllocationOffset = (uint16_t)(user - trueData);
        header->heapId = (uint16_t)heapId;
        header->topGuard = user + size;
        header->bottomGuard = BOTTOM_GUARD_BYTES;
        // The top guard sits right after the bytes asked for, not after the padded end of the
        // block.
        std::memcpy(user + size, TOP_GUARD_BYTES_ARRAY, TOP_GUARD_BYTES_SIZE);
        return user;
    }

    // Before Init, a null pointer and a block whose bottom guard does not match are all ignored
    // without touching any heap.
    void Memory::Free(void* pointer)
    {
        if (!initialized || !pointer)
            return;

        unsigned char* user = static_cast<unsigned char*>(pointer);
        BlockHeader* header = HeaderGet(user);
        uint32_t* bottomGuardBytes = &header->bottomGuard;
        AMBREL_ASSERT(*bottomGuardBytes == BOTTOM_GUARD_BYTES);
        if (*bottomGuardBytes != BOTTOM_GUARD_BYTES)
        {
            // Freed before, or not a block of ours: touching the heap now
            // would corrupt it, so the block is left alone.
            return;
        }
        unsigned char* topGuardBytes = header->topGuard;
        if (topGuardBytes < user)
        {
            AMBREL_ASSERT(topGuardBytes >= user);
            return;
        }
        // A damaged top guard, meaning a write past the data, is only asserted; the block is still
        // freed.
        AMBREL_ASSERT(!memcmp(topGuardBytes, TOP_GUARD_BYTES_ARRAY, TOP_GUARD_BYTES_SIZE));

        // Spoil both guards so that a second free of this block is caught.
        *bottomGuardBytes = 0xFFFFFFFFu;
        std::memset(topGuardBytes, 0xFF, TOP_GUARD_BYTES_SIZE);

        // The heap comes from the header, so a block goes back where it was really allocated, even
        // after a fallback in Allocate.
        int heapId = header->heapId;
        HeapDelegate* heapDelegate = heapId < HEAP_COUNT ? heaps[heapId] : nullptr;
        AMBREL_ASSERT(heapDelegate);
        if (!heapDelegate)
            return;
        if (heapDelegate == defaultHeap)
            defaultHeap->FreeInline(user - header->trueAllocationOffset);
        else
            heapDelegate->Free(user - header->trueAllocationOffset);
    }

    // Returns the size that was asked for, not the padded size: a block from Allocate(10, ...)
    // reports 10.
    size_t Memory::SizeGet(void* pointer) const
    {
        if (!initialized || !pointer)
            return 0;
        unsigned char* user = static_cast<unsigned char*>(pointer);
        return (size_t)(HeaderGet(user)->topGuard - user);
    }

    void Memory::LoggingStart()
    {
        if (!initialized)
            return;
        for (int i = 0; i < HEAP_COUNT; i++)
        {
            if (heaps[i])
                heaps[i]->LoggingStart();
        }
    }

    void Memory::LoggingStop()
    {
        if (!initialized)
            return;
        for (int i = 0; i < HEAP_COUNT; i++)
        {
            if (heaps[i])
                heaps[i]->LoggingStop();
        }
    }

    // The record goes to the heap that owns the block (read from the header), while record.heapId
    // keeps the id the caller asked for. Nothing is logged unless that heap's logging is active.
    void Memory::LogAdd(void* pointer, size_t size, int heapId, int alignment, const char* file, int line)
    {
        if (!initialized || !pointer)
            return;
        int actualHeapId = HeaderGet(pointer)->heapId;
        HeapDelegate* heapDelegate = actualHeapId < HEAP_COUNT ? heaps[actualHeapId] : nullptr;
        AMBREL_ASSERT(heapDelegate);
        if (!heapDelegate || !heapDelegate->LoggingActiveCheck())
            return;
        AllocationRecord record;
        record.address = pointer;
        record.size = size;
        record.file = file;
        record.line = line;
        record.alignment = alignment;
        record.heapId = heapId;
        heapDelegate->LogAdd(pointer, record);
    }

    // Must run while the header is intact, that is, before Free hands the block back to its heap.
    void Memory::LogRemove(void* pointer)
    {
        if (!initialized || !pointer)
            return;
        int actualHeapId = HeaderGet(pointer)->heapId;
        AMBREL_ASSERT(actualHeapId < HEAP_COUNT);
        if (actualHeapId >= HEAP_COUNT)
            return;
        HeapDelegate* heapDelegate = heaps[actualHeapId];
        AMBREL_ASSERT(heapDelegate);
        if (!heapDelegate || !heapDelegate->LoggingActiveCheck())
            return;
        heapDelegate->LogRemove(pointer);
    }

    void Memory::LogPrint()
    {
        if (!initialized)
            return;
        for (int i = 0; i < HEAP_COUNT; i++)
        {
            if (heaps[i])
                heaps[i]->LogPrint();
        }
    }

    // Every registered heap is checked even after one fails. Before Init the answer is true.
    bool Memory::HeapsCheck()
    {
        if (!initialized)
            return true;
        bool result = true;
        for (int i = 0; i < HEAP_COUNT; i++)
        {
            if (heaps[i] && !heaps[i]->LogGuardBytesCheck())
                result = false;
        }
        return result;
    }

    // Works before Init and checks a single block: its bottom guard, its top guard, and a heap id
    // in range.
    bool Memory::GuardBytesCheck(void* pointer)
    {
        if (!pointer)
            return false;
        unsigned char* user = static_cast<unsigned char*>(pointer);
        BlockHeader* header = HeaderGet(user);
        if (header->bottomGuard != BOTTOM_GUARD_BYTES)
            return false;
        if (header->topGuard < user || std::memcmp(header->topGuard, TOP_GUARD_BYTES_ARRAY, TOP_GUARD_BYTES_SIZE) != 0)
            return false;
        return header->heapId < HEAP_COUNT;
    }

    int Memory::LoggedAllocationCountGet()
    {
        if (!initialized)
            return 0;
        int count = 0;
        for (int i = 0; i < HEAP_COUNT; i++)
        {
            if (heaps[i])
                count += heaps[i]->LoggedAllocationCountGet();
        }
        return count;
    }

    void Memory::LogClear()
    {
        if (!initialized)
            return;
        for (int i = 0; i < HEAP_COUNT; i++)
        {
            if (heaps[i])
                heaps[i]->LogClear();
        }
    }

    // Reads the header without checking the guards, so it only suits live blocks from Allocate.
    int Memory::HeapIdGet(void* pointer)
    {
        if (!pointer)
            return -1;
        return HeaderGet(pointer)->heapId;
    }

// Each generated getter forwards to the heap delegate's method of the same name and returns 0 for
// an invalid or unset heap.
#define AMBREL_MEMORY_STAT(name) \
    int Memory::name(int heapId) \
    { \
        HeapDelegate* heapDelegate = HeapGet(heapId); \
        return heapDelegate ? heapDelegate->name() : 0; \
    }

    AMBREL_MEMORY_STAT(MemoryFreeGet)
    AMBREL_MEMORY_STAT(MemoryUsedGet)
    AMBREL_MEMORY_STAT(MemoryTotalGet)
    AMBREL_MEMORY_STAT(FreeBlockCountGet)
    AMBREL_MEMORY_STAT(MaxFreeContiguousSizeGet)
    AMBREL_MEMORY_STAT(AllocationCountGet)
    AMBREL_MEMORY_STAT(AllocationCountMaxGet)
    AMBREL_MEMORY_STAT(MemoryUsedMaxGet)

#undef AMBREL_MEMORY_STAT

    void Memory::StatsPrint()
    {
        DebugPrintf("----------------------------------------------\n             Memory::StatsPrint()\n----------------------------------------------\n");
        for (int i = 0; i < HEAP_COUNT; i++)
        {
            // Heaps without a delegate print as Unused instead of a column of zeros.
            DebugPrintf("%d - %s", i, HeapNameGet(i));
            if (!HeapGet(i))
            {
                DebugPrintf(": Unused\n");
                continue;
            }
            DebugPrintf("\n");
            DebugPrintf("   MemoryFree: %d\n", MemoryFreeGet(i));
            DebugPrintf("   MemoryUsed: %d\n", MemoryUsedGet(i));
            DebugPrintf("   MemoryTotal: %d\n", MemoryTotalGet(i));
            DebugPrintf("   FreeBlockCount: %d\n", FreeBlockCountGet(i));
            DebugPrintf("   MaxFreeContiguousSize: %d\n", MaxFreeContiguousSizeGet(i));
            DebugPrintf("   AllocationCount: %d\n", AllocationCountGet(i));
            DebugPrintf("   AllocationCountMax: %d\n", AllocationCountMaxGet(i));
            DebugPrintf("   MemoryUsedMax: %d\n", MemoryUsedMaxGet(i));
        }
        DebugPrintf("----------------------------------------------\n");
    }

    const char* Memory::HeapNameGet(int heapId)
    {
        if (heapId < 0 || heapId >= HEAP_COUNT)
            return "HEAP_INVALID";
        return heapNames[heapId];
    }

    void* MemoryAllocate(size_t size, int heapId, int alignment)
    {
        return theMemory.Allocate(size, heapId, alignment);
    }

    // Logs the requested size and heap id, not the heap the block landed in. A failed allocation
    // is not logged.
    void* MemoryAllocateLogged(size_t size, int heapId, int alignment, const char* file, int line)
    {
        void* pointer = theMemory.Allocate(size, heapId, alignment);
        if (pointer)
            theMemory.LogAdd(pointer, size, heapId, alignment, file, line);
        return pointer;
    }

    void* MemoryAllocateClear(size_t count, size_t size, int heapId, int alignment)
    {
        // Rejects a count * size that would wrap: with size 16, any count above (size_t)-1 / 16
        // returns null before allocating.
        if (size && count > (size_t)-1 / size)
            return nullptr;
        void* pointer = MemoryAllocate(count * size, heapId, alignment);
        if (pointer)
            std::memset(pointer, 0, count * size);
        return pointer;
    }

    void* MemoryAllocateClearLogged(size_t count, size_t size, int heapId, int alignment, const char* file, int line)
    {
        if (size && count > (size_t)-1 / size)
            return nullptr;
        void* pointer = MemoryAllocateLogged(count * size, heapId, alignment, file, line);
        if (pointer)
            std::memset(pointer, 0, count * size);
        return pointer;
    }

    // A zero size frees the old block and returns null. A failed new allocation does the same, so
    // the caller's old pointer is gone in both cases.
    void* MemoryReallocate(void* pointer, size_t newSize, int heapId, int alignment)
    {
        if (newSize == 0)
        {
            MemoryFree(pointer);
            return nullptr;
        }
        void* newPointer = theMemory.Allocate(newSize, heapId, alignment);
        if (!newPointer)
        {
            MemoryFree(pointer);
            return nullptr;
        }
        if (pointer)
        {
            // SizeGet gives the old requested size, so the copy takes the smaller of the two sizes
            // and never reads past the old data.
            size_t oldSize = theMemory.SizeGet(pointer);
            std::memcpy(newPointer, pointer, oldSize < newSize ? oldSize : newSize);
            MemoryFree(pointer);
        }
        return newPointer;
    }

    // Only the new block is logged; the old one's entry was removed by the MemoryFree inside
    // MemoryReallocate.
    void* MemoryReallocateLogged(void* pointer, size_t newSize, int heapId, int alignment, const char* file, int line)
    {
        void* newPointer = MemoryReallocate(pointer, newSize, heapId, alignment);
        if (newPointer)
            theMemory.LogAdd(newPointer, newSize, heapId, alignment, file, line);
        return newPointer;
    }

    void MemoryFree(void* pointer)
    {
        // After Memory::Deinit (static destructors at exit) blocks are left
        // to the process end.
        if (!pointer || !theMemory.InitializedCheck())
            return;
        // The log entry is removed first, while the header still names the block's heap. Free then
        // spoils the guards and returns the memory.
        theMemory.LogRemove(pointer);
        theMemory.Free(pointer);
    }
}

// The global new and delete: everything, the standard library included, ends
// in Memory. Every delete form frees with MemoryFree, whatever new made it.

namespace
{
    // Every throwing form of new ends here, where a null from Memory becomes std::bad_alloc.
    inline void* NewOrThrow(size_t size, int heapId, int alignment)
    {
        void* pointer = Ambrel::MemoryAllocate(size, heapId, alignment);
        if (!pointer)
            throw std::bad_alloc();
        return pointer;
    }

    inline void* NewLoggedOrThrow(size_t size, int heapId, int alignment, const char* file, int line)
    {
        void* pointer = Ambrel::MemoryAllocateLogged(size, heapId, alignment, file, line);
        if (!pointer)
            throw std::bad_alloc();
        return pointer;
    }
}

// Plain new asks for alignment 4, which Allocate raises to MIN_ALIGNMENT when that is larger.
void* operator new(size_t size)
{
    return NewOrThrow(size, Ambrel::HEAP_DEFAULT, 4);
}

void* operator new[](size_t size)
{
    return NewOrThrow(size, Ambrel::HEAP_DEFAULT, 4);
}

// The nothrow forms return null on failure instead of throwing.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return Ambrel::MemoryAllocate(size, Ambrel::HEAP_DEFAULT, 4);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return Ambrel::MemoryAllocate(size, Ambrel::HEAP_DEFAULT, 4);
}

// The aligned forms pass the requested alignment through, and Allocate caps it at MAX_ALIGNMENT.
void* operator new(size_t size, std::align_val_t alignment)
{
    return NewOrThrow(size, Ambrel::HEAP_DEFAULT, (int)alignment);
}

void* operator new[](size_t size, std::align_val_t alignment)
{
    return NewOrThrow(size, Ambrel::HEAP_DEFAULT, (int)alignment);
}

void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Ambrel::MemoryAllocate(size, Ambrel::HEAP_DEFAULT, (int)alignment);
}

void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Ambrel::MemoryAllocate(size, Ambrel::HEAP_DEFAULT, (int)alignment);
}

// These take a heap id. An out-of-range id is asserted and then served from HEAP_DEFAULT.
void* operator new(size_t size, int heapId)
{
    return NewOrThrow(size, heapId, 4);
}

void* operator new[](size_t size, int heapId)
{
    return NewOrThrow(size, heapId, 4);
}

// The file-and-line forms also record the allocation in the owning heap's log when its logging is
// active.
void* operator new(size_t size, int heapId, const char* file, int line)
{
    return NewLoggedOrThrow(size, heapId, 4, file, line);
}

void* operator new[](size_t size, int heapId, const char* file, int line)
{
    return NewLoggedOrThrow(size, heapId, 4, file, line);
}

void* operator new(size_t size, std::align_val_t alignment, int heapId)
{
    return NewOrThrow(size, heapId, (int)alignment);
}

void* operator new[](size_t size, std::align_val_t alignment, int heapId)
{
    return NewOrThrow(size, heapId, (int)alignment);
}

void* operator new(size_t size, std::align_val_t alignment, int heapId, const char* file, int line)
{
    return NewLoggedOrThrow(size, heapId, (int)alignment, file, line);
}

void* operator new[](size_t size, std::align_val_t alignment, int heapId, const char* file, int line)
{
    return NewLoggedOrThrow(size, heapId, (int)alignment, file, line);
}

// Each delete ignores its size, alignment and heap arguments, since the block header already holds
// everything Free needs.
void operator delete(void* pointer) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete[](void* pointer) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete(void* pointer, size_t) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete[](void* pointer, size_t) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete(void* pointer, std::align_val_t) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete(void* pointer, size_t, std::align_val_t) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete[](void* pointer, size_t, std::align_val_t) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { Ambrel::MemoryFree(pointer); }
// These match the placement new forms above; the language calls the matching one when a
// constructor throws after such a new.
void operator delete(void* pointer, int) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete[](void* pointer, int) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete(void* pointer, int, const char*, int) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete[](void* pointer, int, const char*, int) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete(void* pointer, std::align_val_t, int) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete[](void* pointer, std::align_val_t, int) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete(void* pointer, std::align_val_t, int, const char*, int) noexcept { Ambrel::MemoryFree(pointer); }
void operator delete[](void* pointer, std::align_val_t, int, const char*, int) noexcept { Ambrel::MemoryFree(pointer); }
