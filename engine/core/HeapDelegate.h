#pragma once

#include <cstddef>

#include "core/Allocator.h"
#include "core/Map.h"
#include "core/Mutex.h"

// One heap of the memory manager. The base keeps the counters and the log of
// live allocations; subclasses supply the memory.

namespace Ambrel
{
    // One logged allocation.
    struct AllocationRecord
    {
        void* address;      // user pointer
        size_t size;        // requested bytes
        const char* file;   // source file (not copied)
        int line;
        int alignment;      // as requested
        int heapId;         // as requested, before any fallback
    };

    class HeapDelegate
    {
    public:
        HeapDelegate();
        virtual ~HeapDelegate();

        HeapDelegate(const HeapDelegate&) = delete;
        HeapDelegate& operator=(const HeapDelegate&) = delete;

        void Init(bool threadSafe);

        virtual void Deinit();
        virtual void* Allocate(size_t size) = 0;
        virtual void Free(void* pointer) = 0;
        virtual void* AllocateVariant1(size_t size) = 0;
        virtual void* AllocateVariant2(size_t size) = 0;
        virtual void AllocationCountIncrement();
        virtual void AllocationCountDecrement();
        virtual void LoggingStart();
        virtual void LoggingStop();
        virtual bool LoggingCheck();
        virtual void LogAdd(void* pointer, const AllocationRecord& record);
        virtual bool LogRemove(void* pointer);
        virtual bool LogGuardBytesCheck();
        virtual void LogPrint();
        virtual bool ExtraCheck();
        virtual int MemoryFreeGet() = 0;
        virtual int MemoryUsedGet() = 0;
        virtual int MemoryTotalGet() = 0;
        virtual int FreeBlockCountGet() = 0;
        virtual int MaxFreeContiguousSizeGet() = 0;
        virtual int AllocationCountGet();
        virtual int AllocationCountMaxGet();
        virtual int MemoryUsedMaxGet();

        // Whether allocations are being logged (a cheap look without the lock).
        bool LoggingActiveCheck() const { return __atomic_load_n(&logging, __ATOMIC_ACQUIRE); }

        // The number of records in the log.
        int LoggedAllocationCountGet();
        // Empties the log without printing it.
        void LogClear();
        bool ThreadSafeCheck() const { return threadSafe; }

    protected:
        int AllocationCountSum() const
        {
            return __atomic_load_n(&allocationCount, __ATOMIC_RELAXED) + __atomic_load_n(&allocationCountOtherThreads, __ATOMIC_RELAXED);
        }

        // The address of a thread-local object tells threads apart.
        static const void* ThreadTokenGet()
        {
            static thread_local char token;
            return &token;
        }

        // AllocationCountIncrement without the memory-used maximum (for heaps
        // that do not measure their use), inline for the allocation path.
        void AllocationCountUp()
        {
            int count;
            if (ThreadTokenGet() == ownerThread)
            {
                int own = __atomic_load_n(&allocationCount, __ATOMIC_RELAXED) + 1;
                __atomic_store_n(&allocationCount, own, __ATOMIC_RELAXED);
                count = own + __atomic_load_n(&allocationCountOtherThreads, __ATOMIC_RELAXED);
            }
            else
            {
                count = __atomic_add_fetch(&allocationCountOtherThreads, 1, __ATOMIC_RELAXED) + __atomic_load_n(&allocationCount, __ATOMIC_RELAXED);
            }
            if (count > __atomic_load_n(&allocationCountMax, __ATOMIC_RELAXED))
                AllocationCountMaxRaise(count);
        }

        // AllocationCountDecrement, inline for the free path.
        void AllocationCountDown()
        {
            if (AllocationCountSum() <= 0)
            {
                AllocationCountDecrement();  // reports the fault
                return;
            }
            if (ThreadTokenGet() == ownerThread)
                __atomic_store_n(&allocationCount, __atomic_load_n(&allocationCount, __ATOMIC_RELAXED) - 1, __ATOMIC_RELAXED);
            else
                __atomic_sub_fetch(&allocationCountOtherThreads, 1, __ATOMIC_RELAXED);
        }

        void AllocationCountMaxRaise(int count);

        bool threadSafe;
        bool logging;
        // Live blocks counted by the thread that initialised the heap (the
        // main thread) and by all other threads. The owner's counter is
        // written by the owner only, so it needs no atomic read-modify-write:
        // allocation stays nearly as cheap as malloc itself.
        int allocationCount;
        int allocationCountOtherThreads;
        int allocationCountMax;
        int memoryUsedMax;
        const void* ownerThread;
        Map<void*, AllocationRecord> loggedAllocations;
        AllocatorHeapDelegateUnlogged allocator;
        Mutex mutex;
    };
}
