/*
 * Two test helpers. CountingAllocator passes every request to allocatorMallocFree while counting
 * allocations and frees. AssertionRecorder installs a handler that records failed assertion texts
 * while the recorder exists, and puts back the previous handler when it is destroyed.
 */
#pragma once

#include <cstdlib>
#include <cstring>

#include "core/Allocator.h"
#include "core/Assert.h"

// Helpers of the container tests.

// Counts what passes through it; the memory itself comes from
// allocatorMallocFree.
class CountingAllocator : public Ambrel::Allocator
{
public:
    void* Allocate(size_t size) override
    {
        allocations++;
        return Ambrel::allocatorMallocFree->Allocate(size);
    }
    void Free(void* pointer) override
    {
        // A null free is passed on but not counted, so LiveGet counts only real blocks.
        if (pointer)
            frees++;
        Ambrel::allocatorMallocFree->Free(pointer);
    }
    int LiveGet() const { return allocations - frees; }

    int allocations = 0;
    int frees = 0;
};

// Records failed assertions (their texts are literals) instead of stopping.
class AssertionRecorder
{
public:
    AssertionRecorder() : previous(Ambrel::AssertionHandlerSet(&Record))
    {
        // count is static and shared, so each new recorder starts from zero.
        count = 0;
    }
    ~AssertionRecorder() { Ambrel::AssertionHandlerSet(previous); }

    int CountGet() const { return count; }
    bool Contains(const char* expression) const
    {
        // Only the first 16 texts are kept, but count keeps rising, so CountGet still reports
        // every failure.
        for (int i = 0; i < count && i < 16; i++)
        {
            if (std::strcmp(expressions[i], expression) == 0)
                return true;
        }
        return false;
    }

private:
    static void Record(const char* expression, const char*, int)
    {
        if (count < 16)
            expressions[count] = expression;
        count++;
    }

    Ambrel::AssertionHandler previous;
    // Static because the handler is a plain function with no object to write into.
    static inline const char* expressions[16];
    static inline int count = 0;
};
