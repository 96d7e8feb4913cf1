#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/Memory.h"
#include "data/ScriptMemoryPool.h"

using namespace Ambrel;

namespace
{
    void Fill(void* block, size_t size, unsigned char seed)
    {
        for (size_t i = 0; i < size; i++)
            static_cast<unsigned char*>(block)[i] = (unsigned char)(seed + i);
    }

    bool Holds(const void* block, size_t size, unsigned char seed)
    {
        for (size_t i = 0; i < size; i++)
        {
            if (static_cast<const unsigned char*>(block)[i] != (unsigned char)(seed + i))
                return false;
        }
        return true;
    }
}

// A block keeps its bytes through every kind of resize: within its size
// class, to another class, between pooled and separate blocks.
TEST(ScriptMemoryPoolTest, ResizesKeepTheBytes)
{
    ScriptMemoryPool pool;
    pool.Init(HEAP_DEFAULT);
    const size_t sizes[] = {10, 12, 16, 17, 100, 512, 513, 600, 4000, 300, 20, 1};
    size_t size = sizes[0];
    void* block = pool.Reallocate(nullptr, 0, size);
    ASSERT_NE(nullptr, block);
    Fill(block, size, 7);
    for (size_t newSize : sizes)
    {
        void* resized = pool.Reallocate(block, size, newSize);
        ASSERT_NE(nullptr, resized) << size << " -> " << newSize;
        EXPECT_TRUE(Holds(resized, size < newSize ? size : newSize, 7)) << size << " -> " << newSize;
        bool sameClass = (size - 1) / 16 == (newSize - 1) / 16 && newSize <= 512;
#if !defined(__SANITIZE_ADDRESS__)
        if (sameClass)
        {
            EXPECT_EQ(block, resized) << size << " -> " << newSize;
        }
#endif
        (void)sameClass;
        block = resized;
        size = newSize;
        Fill(block, size, 7);
    }
    EXPECT_EQ(nullptr, pool.Reallocate(block, size, 0));
    pool.Deinit();
}

// Thousands of live blocks over many chunks never overlap, freed blocks are
// reused, and Deinit returns every chunk.
TEST(ScriptMemoryPoolTest, BlocksNeverOverlapAcrossChunks)
{
    int before = theMemory.LoggedAllocationCountGet();
    ScriptMemoryPool pool;
    pool.Init(HEAP_DEFAULT);
    std::vector<void*> blocks;
    std::vector<size_t> sizes;
    for (int i = 0; i < 3000; i++)
    {
        size_t size = 1 + (size_t)((i * 37) % 700);
        void* block = pool.Reallocate(nullptr, 0, size);
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 8) << size;
        Fill(block, size, (unsigned char)i);
        blocks.push_back(block);
        sizes.push_back(size);
    }
    for (size_t i = 0; i < blocks.size(); i++)
        ASSERT_TRUE(Holds(blocks[i], sizes[i], (unsigned char)i)) << i;

    // Free every other block; new blocks of those sizes take their places.
    for (size_t i = 0; i < blocks.size(); i += 2)
        EXPECT_EQ(nullptr, pool.Reallocate(blocks[i], sizes[i], 0));
    int loggedBefore = theMemory.LoggedAllocationCountGet();
    int largeRenewed = 0;
    for (size_t i = 0; i < blocks.size(); i += 2)
    {
        blocks[i] = pool.Reallocate(nullptr, 0, sizes[i]);
        Fill(blocks[i], sizes[i], (unsigned char)(i + 1));
        largeRenewed += sizes[i] > 512 ? 1 : 0;
    }
#if !defined(__SANITIZE_ADDRESS__)  // (the sanitizer build does not pool)
    EXPECT_EQ(loggedBefore + largeRenewed, theMemory.LoggedAllocationCountGet());
#else
    (void)loggedBefore;
#endif
    for (size_t i = 0; i < blocks.size(); i++)
        ASSERT_TRUE(Holds(blocks[i], sizes[i], (unsigned char)(i % 2 ? i : i + 1))) << i;

    // Lua frees every block before the pool goes; the chunks go with Deinit.
    for (size_t i = 0; i < blocks.size(); i++)
        pool.Reallocate(blocks[i], sizes[i], 0);
    pool.Deinit();
    EXPECT_EQ(before, theMemory.LoggedAllocationCountGet());
}
