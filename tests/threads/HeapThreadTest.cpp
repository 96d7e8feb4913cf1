/*
 * Has two threads allocate and free at once through the logged raw allocator and the engine's new,
 * then checks that no block was overwritten and that the heap and log counts are back where they
 * started. Each worker fills its memory with values of its own, so writes landing from the other
 * thread show up as corrupted bytes.
 */
#include "core/Memory.h"
#include "core/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

using namespace Ambrel;

namespace
{
    struct Payload
    {
        int values[5];
    };

    struct Worker
    {
        int seed;
        std::atomic<bool>* go;
        int corrupted = 0;
    };

    // Allocates and frees in a pattern that keeps up to 32 blocks alive, with
    // both the logged raw allocation and the engine's new, and checks that its
    // own data survives the other thread's traffic.
    void AllocateAndFree(void* argument)
    {
        Worker* worker = static_cast<Worker*>(argument);
        // Both workers spin on go, so their allocation traffic overlaps from the start.
        while (!worker->go->load())
        {
        }
        unsigned char* blocks[32] = {};
        int sizes[32] = {};
        Payload* objects[32] = {};
        unsigned int random = (unsigned int)worker->seed;
        for (int round = 0; round < 4000; round++)
        {
            // A linear congruential step; the different seeds give each thread its own order of
            // slots and sizes.
            random = random * 1664525u + 1013904223u;
            int slot = (int)((random >> 8) % 32);
            // A filled slot is checked and freed, and an empty one is filled, so at most 32 blocks
            // and 32 objects are alive per thread.
            if (blocks[slot])
            {
                for (int i = 0; i < sizes[slot]; i++)
                {
                    worker->corrupted += blocks[slot][i] != (unsigned char)(slot + worker->seed);
                }
                MemoryFree(blocks[slot]);
                blocks[slot] = nullptr;
                for (int i = 0; i < 5; i++)
                {
                    worker->corrupted += objects[slot]->values[i] != worker->seed + i;
                }
                delete objects[slot];
                objects[slot] = nullptr;
            }
            else
            {
                sizes[slot] = (int)((random >> 16) % 200) + 1;
                blocks[slot] = static_cast<unsigned char*>(
                    MemoryAllocateLogged((size_t)sizes[slot], HEAP_DEFAULT, 4, "HeapThreadTest", __LINE__));
                // The fill byte is slot plus seed, for example 16 for seed 11 in slot 5, matching
                // the check made before the free.
                memset(blocks[slot], slot + worker->seed, (size_t)sizes[slot]);
                objects[slot] = AMBREL_NEW(HEAP_SOUND_THREAD) Payload;
                for (int i = 0; i < 5; i++)
                {
                    objects[slot]->values[i] = worker->seed + i;
                }
            }
        }
        // Frees what the last rounds left alive; slots that are empty hold null.
        for (int slot = 0; slot < 32; slot++)
        {
            MemoryFree(blocks[slot]);
            delete objects[slot];
        }
    }
}

TEST(ThreadHeap, TwoThreadsAllocateAndFreeAtOnce)
{
    int countAtStart = theMemory.AllocationCountGet(HEAP_DEFAULT);
    int loggedAtStart = theMemory.LoggedAllocationCountGet();

    std::atomic<bool> go(false);
    Worker workers[2] = {{11, &go}, {97, &go}};
    Thread threads[2];
    for (int i = 0; i < 2; i++)
    {
        ASSERT_TRUE(threads[i].Create(&AllocateAndFree, &workers[i], 1, 0, HEAP_DEFAULT, 0));
    }
    go = true;
    for (Thread& thread : threads)
    {
        thread.Join();
        thread.Destroy();
    }

    EXPECT_EQ(0, workers[0].corrupted);
    EXPECT_EQ(0, workers[1].corrupted);
    EXPECT_TRUE(theMemory.HeapsCheck());
    // Both counts returning to their start values means every logged block the workers allocated
    // was freed.
    EXPECT_EQ(countAtStart, theMemory.AllocationCountGet(HEAP_DEFAULT));
    EXPECT_EQ(loggedAtStart, theMemory.LoggedAllocationCountGet());
}
