/*
 * Keeps the bookkeeping shared by heaps. Live allocations are counted in two atomic counters, and
 * peak count and peak memory use are tracked with compare-exchange loops. Optionally, each live
 * allocation is logged in an address-ordered map under the mutex. Init must run on the thread
 * meant as owner, because it records that thread's token. Between LoggingStart and LoggingStop,
 * LogAdd and LogRemove keep the log current, and LoggingStop prints whatever is still logged
 * before clearing it.
 */
#include "core/HeapDelegate.h"

#include <cstring>

#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/MutexLock.h"

namespace Ambrel
{
    namespace
    {
        // Integer comparison gives a total order over addresses, which the log map needs.
        bool AddressLess(void* a, void* b)
        {
            return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
        }

        // The log names files without folder and extension.
        void FileNameGet(const char* path, const char*& name, int& length)
        {
            if (!path)
            {
                name = "";
                length = 0;
                return;
            }
            const char* start = path;
            for (const char* c = path; *c; c++)
            {
                if (*c == '/' || *c == '\\')
                    start = c + 1;
            }
            const char* dot = std::strrchr(start, '.');
            name = start;
            // Example: "src/game/Player.cpp" gives start "Player.cpp", the last dot makes the
            // length 6, and "Player" is printed. For ".hidden" the dot equals start, so the full
            // name is kept.
            length = dot && dot != start ? (int)(dot - start) : (int)std::strlen(start);
        }
    }

    HeapDelegate::HeapDelegate()
        : threadSafe(false), logging(false), allocationCount(0), allocationCountOtherThreads(0), allocationCountMax(0),
          memoryUsedMax(0), ownerThread(nullptr)
    {
    }

    HeapDelegate::~HeapDelegate()
    {
    }

    // The calling thread becomes the owner whose counter is updated without read-modify-write.
    void HeapDelegate::Init(bool threadSafe)
    {
        this->threadSafe = threadSafe;
        __atomic_store_n(&logging, false, __ATOMIC_RELEASE);
        __atomic_store_n(&allocationCount, 0, __ATOMIC_RELAXED);
        __atomic_store_n(&allocationCountOtherThreads, 0, __ATOMIC_RELAXED);
        __atomic_store_n(&allocationCountMax, 0, __ATOMIC_RELAXED);
        __atomic_store_n(&memoryUsedMax, 0, __ATOMIC_RELAXED);
        ownerThread = ThreadTokenGet();
        allocator.heapDelegate = this;
        // The log map draws its memory through this heap's own allocator, which points back here.
        loggedAllocations.Init(&AddressLess, &allocator);
    }

    void HeapDelegate::Deinit()
    {
        MutexLock lock(&mutex, threadSafe);
        __atomic_store_n(&logging, false, __ATOMIC_RELEASE);
        loggedAllocations.Clear();
        loggedAllocations.PoolCapacitySet(0);
    }

    // The counters are atomics, not guarded by the lock: allocation is the
    // hottest path of the engine. The owner thread updates its own counter
    // with plain (atomic, not locked) loads and stores; other threads use
    // atomic read-modify-write on theirs. The count is the sum of both.
    void HeapDelegate::AllocationCountIncrement()
    {
        AllocationCountUp();
        int memoryUsed = MemoryUsedGet();
        int memoryMax = __atomic_load_n(&memoryUsedMax, __ATOMIC_RELAXED);
        // The weak exchange may fail spuriously or lose a race; on failure memoryMax is reloaded.
        // Example: used 500, peak 400, while another thread stores 600. The exchange fails,
        // memoryMax becomes 600, 500 > 600 is false, and the loop ends with the larger peak kept.
        while (memoryUsed > memoryMax && !__atomic_compare_exchange_n(&memoryUsedMax, &memoryMax, memoryUsed, true, __ATOMIC_RELAXED, __ATOMIC_RELAXED))
        {
        }
    }

    void HeapDelegate::AllocationCountMaxRaise(int count)
    {
        int countMax = __atomic_load_n(&allocationCountMax, __ATOMIC_RELAXED);
        // Same loop for the peak count; a count that is not higher leaves the peak untouched.
        while (count > countMax && !__atomic_compare_exchange_n(&allocationCountMax, &countMax, count, true, __ATOMIC_RELAXED, __ATOMIC_RELAXED))
        {
        }
    }

    void HeapDelegate::AllocationCountDecrement()
    {
        // The count before this decrement; it never goes below zero.
        int allocationCount = AllocationCountSum();
        AMBREL_ASSERT(allocationCount > 0);
        if (allocationCount <= 0)
            return;
        // Only the owner writes allocationCount, so a relaxed load and store replace an atomic
        // decrement.
        if (ThreadTokenGet() == ownerThread)
            __atomic_store_n(&this->allocationCount, __atomic_load_n(&this->allocationCount, __ATOMIC_RELAXED) - 1, __ATOMIC_RELAXED);
        else
            __atomic_sub_fetch(&allocationCountOtherThreads, 1, __ATOMIC_RELAXED);
    }

    void HeapDelegate::LoggingStart()
    {
        MutexLock lock(&mutex, threadSafe);
        if (!logging)
        {
            // The log is cleared only on a real start, so it holds just the allocations made since
            // logging began; a repeated start keeps the existing log.
            __atomic_store_n(&logging, true, __ATOMIC_RELEASE);
            loggedAllocations.Clear();
        }
    }

    void HeapDelegate::LoggingStop()
    {
        MutexLock lock(&mutex, threadSafe);
        if (logging)
        {
            __atomic_store_n(&logging, false, __ATOMIC_RELEASE);
            // Printed before clearing, so the report lists the allocations not freed while logging
            // ran.
            LogPrint();
            loggedAllocations.Clear();
        }
    }

    bool HeapDelegate::LoggingCheck()
    {
        return __atomic_load_n(&logging, __ATOMIC_ACQUIRE);
    }

    void HeapDelegate::LogAdd(void* pointer, const AllocationRecord& record)
    {
        // Most of the time nothing is logged: look before taking the lock.
        if (!LoggingActiveCheck())
            return;
        MutexLock lock(&mutex, threadSafe);
        // Logging is looked at again under the lock because it may have stopped after the first
        // look. Set overwrites any record for a reused address.
        if (logging)
            loggedAllocations.Set(pointer) = record;
    }

    bool HeapDelegate::LogRemove(void* pointer)
    {
        // When not logging, every free counts as fine; otherwise Remove's answer for that address
        // is returned.
        if (!LoggingActiveCheck())
            return true;
        MutexLock lock(&mutex, threadSafe);
        if (!logging)
            return true;
        return loggedAllocations.Remove(pointer);
    }

    bool HeapDelegate::LogGuardBytesCheck()
    {
        MutexLock lock(&mutex, threadSafe);
        for (Map<void*, AllocationRecord>::Iterator it = loggedAllocations.Begin(); it.ValidCheck(); it.Next())
        {
            // Stops at the first logged block whose guard bytes fail the check.
            if (!Memory::GuardBytesCheck(it.KeyGet()))
                return false;
        }
        return true;
    }

    void HeapDelegate::LogPrint()
    {
        MutexLock lock(&mutex, threadSafe);
        // Prints nothing for an empty log; otherwise it prints a count line followed by one line
        // per record.
        if (loggedAllocations.SizeGet() == 0)
            return;
        WarningPrintf("%d logged allocation(s) not freed.\n", loggedAllocations.SizeGet());
        for (Map<void*, AllocationRecord>::Iterator it = loggedAllocations.Begin(); it.ValidCheck(); it.Next())
        {
            const AllocationRecord& record = it.ValueGet();
            const char* name;
            int length;
            FileNameGet(record.file, name, length);
            DebugPrintf("   address: 0x%016llx, size: %zu, alignment: %d, heap: %s, file: %.*s, line: %d\n",
                (unsigned long long)reinterpret_cast<uintptr_t>(record.address), record.size, record.alignment,
                Memory::HeapNameGet(record.heapId), length, name, record.line);
        }
    }

    // The base adds no extra check and always reports false.
    bool HeapDelegate::ExtraCheck()
    {
        return false;
    }

    int HeapDelegate::AllocationCountGet()
    {
        // Two relaxed loads, so under concurrent allocation the sum can be momentarily out of
        // date.
        return AllocationCountSum();
    }

    int HeapDelegate::AllocationCountMaxGet()
    {
        return __atomic_load_n(&allocationCountMax, __ATOMIC_RELAXED);
    }

    int HeapDelegate::MemoryUsedMaxGet()
    {
        return __atomic_load_n(&memoryUsedMax, __ATOMIC_RELAXED);
    }

    int HeapDelegate::LoggedAllocationCountGet()
    {
        MutexLock lock(&mutex, threadSafe);
        return loggedAllocations.SizeGet();
    }

    void HeapDelegate::LogClear()
    {
        MutexLock lock(&mutex, threadSafe);
        loggedAllocations.Clear();
    }
}
