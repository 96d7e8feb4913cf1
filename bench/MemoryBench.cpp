// Memory's allocate and free (logging off) against plain malloc and free.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/Memory.h"

using namespace Ambrel;

namespace
{
    // Blocks live at once in the batch benchmarks; the pointer arrays on the stack are sized by
    // it.
    const int BATCH = 64;

    void MemoryAllocateFree(benchmark::State& state)
    {
        size_t size = (size_t)state.range(0);
        for (auto _ : state)
        {
            // Allocation and free are both inside the timed loop, so each iteration costs one
            // pair; DoNotOptimize keeps the compiler from removing the unused pointer.
            void* pointer = MemoryAllocate(size, HEAP_DEFAULT, 4);
            benchmark::DoNotOptimize(pointer);
            MemoryFree(pointer);
        }
    }

    void MallocFree(benchmark::State& state)
    {
        size_t size = (size_t)state.range(0);
        for (auto _ : state)
        {
            // The baseline does the same pair with the C library.
            void* pointer = std::malloc(size);
            benchmark::DoNotOptimize(pointer);
            std::free(pointer);
        }
    }

    // The logged form with logging off (what the containers and the engine's
    // new with file and line use).
    void MemoryAllocateLoggedFree(benchmark::State& state)
    {
        size_t size = (size_t)state.range(0);
        for (auto _ : state)
        {
            // The caller's file and line are passed as a logging caller would pass them.
            void* pointer = MemoryAllocateLogged(size, HEAP_DEFAULT, 4, __FILE__, __LINE__);
            benchmark::DoNotOptimize(pointer);
            MemoryFree(pointer);
        }
    }

    // Many live blocks at once, freed in allocation order.
    void MemoryBatch(benchmark::State& state)
    {
        size_t size = (size_t)state.range(0);
        void* pointers[BATCH];
        for (auto _ : state)
        {
            // All blocks are allocated before any is freed, so the allocator holds 64 live blocks
            // at the peak.
            for (int i = 0; i < BATCH; i++)
                pointers[i] = MemoryAllocate(size, HEAP_DEFAULT, 4);
            benchmark::DoNotOptimize(pointers);
            for (int i = 0; i < BATCH; i++)
                MemoryFree(pointers[i]);
        }
        // Items count blocks, so items per second compares per-block cost between the two batch
        // forms.
        state.SetItemsProcessed(state.iterations() * BATCH);
    }

    void MallocBatch(benchmark::State& state)
    {
        size_t size = (size_t)state.range(0);
        void* pointers[BATCH];
        for (auto _ : state)
        {
            for (int i = 0; i < BATCH; i++)
                pointers[i] = std::malloc(size);
            benchmark::DoNotOptimize(pointers);
            for (int i = 0; i < BATCH; i++)
                std::free(pointers[i]);
        }
        state.SetItemsProcessed(state.iterations() * BATCH);
    }
}

// The argument is the block size in bytes.
BENCHMARK(MemoryAllocateFree)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(MallocFree)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(MemoryAllocateLoggedFree)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(MemoryBatch)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(MallocBatch)->Arg(16)->Arg(64)->Arg(256);

// The library's standard main runs every registered benchmark; this file needs no set-up of its
// own.
BENCHMARK_MAIN();
