/*
 * Tests the engine's guarded allocator. Each block has a 16-byte header just below the user
 * pointer, holding a pointer to the top guard, the offset back to the true allocation, the heap id
 * and a bottom guard word; a top guard pattern follows the user bytes directly. The tests read
 * that layout directly, corrupt guards on purpose, count allocations per heap and in the optional
 * allocation log, and capture debug output to check leak and statistics reports. Failed assertions
 * are kept by a swapped-in handler that stores only literal pointers, so recording them never
 * changes the allocation counts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "LeakCheck.h"
#include "OutputCapture.h"
#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/HeapDelegateMalloc.h"
#include "core/Memory.h"

using namespace Ambrel;

namespace
{
    // Records failed assertions instead of stopping. The expression texts
    // are literals, kept without allocating (the tests count allocations).
    struct FailedAssertions
    {
        // Fixed room for 16 expressions; AssertionRecord drops any beyond that.
        const char* expressions[16];
        size_t count;
        size_t size() const { return count; }
        bool empty() const { return count == 0; }
        std::string operator[](size_t index) const { return expressions[index]; }
        void clear() { count = 0; }
    };
    FailedAssertions failedAssertions;

    void AssertionRecord(const char* expression, const char*, int)
    {
        if (failedAssertions.count < 16)
            failedAssertions.expressions[failedAssertions.count++] = expression;
    }

    // Scoped recorder: installs the recording handler for one test and restores the previous
    // handler on exit. It clears the record both ways, so no test sees another's failures.
    struct AssertionRecorder
    {
        AssertionRecorder()
        {
            failedAssertions.clear();
            previous = AssertionHandlerSet(&AssertionRecord);
        }
        ~AssertionRecorder()
        {
            AssertionHandlerSet(previous);
            failedAssertions.clear();
        }
        AssertionHandler previous;
    };

    // Mirrors the header the allocator writes, in the same field order, so tests can read it at
    // user pointer minus 16.
    struct Header
    {
        unsigned char* topGuard;
        uint16_t trueAllocationOffset;
        uint16_t heapId;
        uint32_t bottomGuard;
    };

    const Header* HeaderOf(void* pointer)
    {
        return reinterpret_cast<const Header*>(static_cast<unsigned char*>(pointer) - 16);
    }

    // A malloc heap that keeps freed blocks until the test ends, so a second
    // free of a block reads live memory (and no real double free happens).
    class HeapDelegateDeferred : public HeapDelegateMalloc
    {
    public:
        // Keeps the block instead of freeing it, so a second MemoryFree reads memory that is still
        // allocated. Release does the real frees later.
        void Free(void* pointer) override
        {
            freed.push_back(pointer);
        }
        void Release()
        {
            for (void* pointer : freed)
                HeapDelegateMalloc::Free(pointer);
            freed.clear();
        }
        std::vector<void*> freed;
    };
}

TEST(MemoryTest, BlockLayoutHeaderAndGuards)
{
    struct Case
    {
        size_t size;
        int heapId;
        int alignment;
        int expectedHeapId;
        int expectedAlignment;
    };
    // HEAP_TEMP and HEAP_SOUND_THREAD have no delegate here, so their blocks land in HEAP_DEFAULT.
    // Requested alignments below 16 come out 16-aligned, and 24 is raised to the next power of
    // two, 32.
    const Case cases[] = {
        {0, HEAP_TEMP, 4, HEAP_DEFAULT, 16},           // no HEAP_TEMP delegate: default heap
        {10, HEAP_DEFAULT, 4, HEAP_DEFAULT, 16},
        {33, HEAP_SOUND_THREAD, 16, HEAP_DEFAULT, 16},
        {100, HEAP_DEFAULT, 64, HEAP_DEFAULT, 64},
        {5, HEAP_DEFAULT, 4096, HEAP_DEFAULT, 4096},
        {7, HEAP_DEFAULT, 24, HEAP_DEFAULT, 32},        // not a power of two: rounded up
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " alignment " << c.alignment);
        unsigned char* user = static_cast<unsigned char*>(MemoryAllocate(c.size, c.heapId, c.alignment));
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(user) % c.expectedAlignment, 0u);
        const Header* header = HeaderOf(user);
        EXPECT_EQ(header->topGuard, user + c.size);
        // The user pointer lies at least a header's width past the true allocation and less than
        // one more alignment step beyond it.
        EXPECT_GE(header->trueAllocationOffset, Memory::HEADER_SIZE);
        EXPECT_LE(header->trueAllocationOffset, Memory::HEADER_SIZE + c.expectedAlignment - 1);
        EXPECT_EQ(header->heapId, c.expectedHeapId);
        EXPECT_EQ(header->bottomGuard, 0x01234567u);
        const unsigned char topGuard[4] = {0xEF, 0xCD, 0xAB, 0x89};
        EXPECT_EQ(std::memcmp(user + c.size, topGuard, 4), 0);
        EXPECT_TRUE(Memory::GuardBytesCheck(user));
        EXPECT_EQ(theMemory.SizeGet(user), c.size);
        // Filling every user byte before freeing shows that the free-time guard check accepts a
        // block written right up to its end.
        std::memset(user, 0x5A, c.size);
        MemoryFree(user);
    }
}

TEST(MemoryTest, ZeroSizeBlocksAreDistinct)
{
    // Even size 0 gets its own header and guard, so two such blocks never share an address.
    void* a = MemoryAllocate(0, HEAP_TEMP, 4);
    void* b = MemoryAllocate(0, HEAP_TEMP, 4);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    MemoryFree(a);
    MemoryFree(b);
}

TEST(MemoryTest, AllocationCountFollowsAllocateAndFree)
{
    int before = theMemory.AllocationCountGet(HEAP_DEFAULT);
    void* pointer = MemoryAllocate(40, HEAP_DEFAULT, 4);
    EXPECT_EQ(theMemory.AllocationCountGet(HEAP_DEFAULT), before + 1);
    EXPECT_GE(theMemory.AllocationCountMaxGet(HEAP_DEFAULT), before + 1);
    MemoryFree(pointer);
    EXPECT_EQ(theMemory.AllocationCountGet(HEAP_DEFAULT), before);
    // Blocks requested on HEAP_TEMP are counted under HEAP_DEFAULT, which served them.
    EXPECT_EQ(theMemory.AllocationCountGet(HEAP_TEMP), 0);
}

TEST(MemoryTest, OverrunIsCaughtAtFree)
{
    AssertionRecorder recorder;
    int before = theMemory.AllocationCountGet(HEAP_DEFAULT);
    unsigned char* user = static_cast<unsigned char*>(MemoryAllocate(20, HEAP_DEFAULT, 4));
    ASSERT_NE(user, nullptr);
    // This overwrites the first top guard byte; GuardBytesCheck sees it at once, and MemoryFree
    // reports it with exactly one assertion.
    user[20] = 0;  // one past the end
    EXPECT_FALSE(Memory::GuardBytesCheck(user));
    MemoryFree(user);
    ASSERT_EQ(failedAssertions.size(), 1u);
    EXPECT_EQ(failedAssertions[0], "!memcmp(topGuardBytes, TOP_GUARD_BYTES_ARRAY, TOP_GUARD_BYTES_SIZE)");
    // The header was sound, so the block itself went back to the heap.
    EXPECT_EQ(theMemory.AllocationCountGet(HEAP_DEFAULT), before);
}

TEST(MemoryTest, DoubleFreeIsCaughtAndLeavesTheHeapAlone)
{
    AssertionRecorder recorder;
    // Registering the deferring heap on HEAP_DEBUG routes this test's blocks through it.
    HeapDelegateDeferred heap;
    heap.Init(false);
    theMemory.HeapSet(HEAP_DEBUG, &heap);

    void* user = MemoryAllocate(16, HEAP_DEBUG, 4);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(Memory::HeapIdGet(user), HEAP_DEBUG);
    MemoryFree(user);
    EXPECT_TRUE(failedAssertions.empty());
    EXPECT_EQ(heap.freed.size(), 1u);

    // As the recorded assertion shows, the first free left the bottom guard unequal to its
    // pattern. The second free stops at that check and does not pass the block on again.
    MemoryFree(user);
    ASSERT_FALSE(failedAssertions.empty());
    EXPECT_EQ(failedAssertions[0], "*bottomGuardBytes == BOTTOM_GUARD_BYTES");
    EXPECT_EQ(heap.freed.size(), 1u);  // not handed to the heap a second time

    theMemory.HeapRemove(HEAP_DEBUG);
    heap.Release();
    heap.Deinit();
}

TEST(MemoryTest, FreeOfNullDoesNothing)
{
    AssertionRecorder recorder;
    int before = theMemory.AllocationCountGet(HEAP_DEFAULT);
    MemoryFree(nullptr);
    EXPECT_TRUE(failedAssertions.empty());
    EXPECT_EQ(theMemory.AllocationCountGet(HEAP_DEFAULT), before);
}

TEST(MemoryTest, ReallocateKeepsContentsAndFreesOldBlock)
{
    int before = theMemory.AllocationCountGet(HEAP_DEFAULT);

    // Null pointer: plain allocation.
    char* pointer = static_cast<char*>(MemoryReallocate(nullptr, 8, HEAP_DEFAULT, 4));
    ASSERT_NE(pointer, nullptr);
    std::memcpy(pointer, "abcdefg", 8);

    pointer = static_cast<char*>(MemoryReallocate(pointer, 100, HEAP_DEFAULT, 4));
    ASSERT_NE(pointer, nullptr);
    EXPECT_STREQ(pointer, "abcdefg");
    // SizeGet reports the newly requested size, not the old one.
    EXPECT_EQ(theMemory.SizeGet(pointer), 100u);

    pointer = static_cast<char*>(MemoryReallocate(pointer, 3, HEAP_DEFAULT, 4));
    ASSERT_NE(pointer, nullptr);
    // Shrinking keeps the leading bytes and writes a fresh top guard after them.
    EXPECT_EQ(std::memcmp(pointer, "abc", 3), 0);
    EXPECT_TRUE(Memory::GuardBytesCheck(pointer));
    // Only one block is outstanding, so each reallocation freed the block it replaced.
    EXPECT_EQ(theMemory.AllocationCountGet(HEAP_DEFAULT), before + 1);

    // Size 0 frees the block and returns null.
    EXPECT_EQ(MemoryReallocate(pointer, 0, HEAP_DEFAULT, 4), nullptr);
    EXPECT_EQ(theMemory.AllocationCountGet(HEAP_DEFAULT), before);
}

TEST(MemoryTest, LoggedReallocateMovesTheLogEntry)
{
    int logged = theMemory.LoggedAllocationCountGet();
    void* pointer = MemoryAllocateLogged(10, HEAP_DEFAULT, 4, "MemoryTest", 1);
    EXPECT_EQ(theMemory.LoggedAllocationCountGet(), logged + 1);
    pointer = MemoryReallocateLogged(pointer, 50, HEAP_DEFAULT, 4, "MemoryTest", 2);
    // Reallocating a logged block moves its log entry instead of adding a second one.
    EXPECT_EQ(theMemory.LoggedAllocationCountGet(), logged + 1);
    EXPECT_EQ(MemoryReallocateLogged(pointer, 0, HEAP_DEFAULT, 4, "MemoryTest", 3), nullptr);
    EXPECT_EQ(theMemory.LoggedAllocationCountGet(), logged);
}

TEST(MemoryTest, AllocateClearZeroes)
{
    // 7 items of 9 bytes give a 63-byte block that is fully zeroed.
    unsigned char* pointer = static_cast<unsigned char*>(MemoryAllocateClearLogged(7, 9, HEAP_DEFAULT, 4, "MemoryTest", 1));
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(theMemory.SizeGet(pointer), 63u);
    for (int i = 0; i < 63; i++)
        ASSERT_EQ(pointer[i], 0);
    MemoryFree(pointer);
    // count * size overflowing fails instead of allocating a short block.
    EXPECT_EQ(MemoryAllocateClear((size_t)1 << 40, (size_t)1 << 40, HEAP_DEFAULT, 4), nullptr);
}

TEST(MemoryTest, LeakReportNamesFileAndLine)
{
    OutputCapture capture;
    void* pointer = MemoryAllocateLogged(24, HEAP_TEMP, 4, "/some/folder/LeakSource.cpp", 42);
    ASSERT_NE(pointer, nullptr);
    theMemory.LogPrint();
    MemoryFree(pointer);

    // The report strips the folder and extension from the file name, and prints the address as 16
    // hex digits.
    EXPECT_EQ(capture.WarningsGet(), "1 logged allocation(s) not freed.\n");
    char expected[200];
    snprintf(expected, sizeof(expected),
        "   address: 0x%016llx, size: 24, alignment: 4, heap: HEAP_TEMP, file: LeakSource, line: 42\n",
        (unsigned long long)reinterpret_cast<uintptr_t>(pointer));
    EXPECT_TRUE(capture.OutputContains(expected)) << capture.OutputGet();
    EXPECT_EQ(theMemory.LoggedAllocationCountGet(), 0);
}

TEST(MemoryTest, LeakReportAtDeinit)
{
    // Memory::Deinit ends the memory manager of the process, so it runs in a
    // child process.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            DebugOutputListenerSet([](int, const char* text, void*) { fputs(text, stderr); }, nullptr);
            theMemory.LoggingStart();
            void* leaked = MemoryAllocateLogged(5, HEAP_DEFAULT, 4, "Leaker.cpp", 7);
            (void)leaked;
            theMemory.Deinit();
            std::_Exit(theMemory.InitializedCheck() ? 1 : 0);
        },
        testing::ExitedWithCode(0),
        "1 logged allocation\\(s\\) not freed\\.\n(.|\n)*   address: 0x[0-9a-f]{16}, size: 5, alignment: 4, heap: HEAP_DEFAULT, file: Leaker, line: 7\n");
}

TEST(MemoryTest, HeapsCheckFindsCorruptLoggedBlock)
{
    AssertionRecorder recorder;
    unsigned char* pointer = static_cast<unsigned char*>(MemoryAllocateLogged(12, HEAP_DEFAULT, 4, "MemoryTest", 1));
    EXPECT_TRUE(theMemory.HeapsCheck());
    unsigned char saved = pointer[12];
    // Flipping the first byte after the 12 user bytes breaks the top guard. Restoring it makes
    // HeapsCheck pass again, so the free raises nothing.
    pointer[12] ^= 0xFF;
    EXPECT_FALSE(theMemory.HeapsCheck());
    pointer[12] = saved;
    EXPECT_TRUE(theMemory.HeapsCheck());
    MemoryFree(pointer);
    EXPECT_TRUE(failedAssertions.empty());
}

TEST(MemoryTest, StatsPrintFormat)
{
    OutputCapture capture;
    theMemory.StatsPrint();
    // Only HEAP_DEFAULT has a delegate; its size figures print as 0. Its allocation counts depend
    // on earlier tests, so they match any digits, and "\\(\\)" escapes the parentheses for the
    // regex.
    std::string expected =
        "----------------------------------------------\n"
        "             Memory::StatsPrint\\(\\)\n"
        "----------------------------------------------\n"
        "0 - HEAP_DEFAULT\n"
        "   MemoryFree: 0\n"
        "   MemoryUsed: 0\n"
        "   MemoryTotal: 0\n"
        "   FreeBlockCount: 0\n"
        "   MaxFreeContiguousSize: 0\n"
        "   AllocationCount: [0-9]+\n"
        "   AllocationCountMax: [0-9]+\n"
        "   MemoryUsedMax: 0\n";
    const char* names[] = {"HEAP_TEMP", "HEAP_DEBUG", "HEAP_WII_MEM2", "HEAP_WII_MEM2_TEMP", "HEAP_3DS_DEVICE_MEMORY",
        "HEAP_3DS_DEVICE_MEMORY_TEMP", "HEAP_WIIU_MEM1", "HEAP_WIIU_FG", "HEAP_SOUND_THREAD"};
    for (int i = 0; i < 9; i++)
        expected += std::to_string(i + 1) + " - " + names[i] + ": Unused\n";
    expected += "----------------------------------------------\n";
    EXPECT_TRUE(std::regex_match(capture.OutputGet(), std::regex(expected))) << capture.OutputGet();
}

TEST(MemoryTest, AllocatorsLogAsDescribed)
{
    struct Case
    {
        Allocator* allocator;
        bool logged;
        int heapId;
    };
    // allocatorDebug is the only one that skips the log. Index 12 lies past HEAP_COUNT, where the
    // table holds allocatorDefault, and every heap routes to HEAP_DEFAULT here.
    const Case cases[] = {
        {allocatorDefault, true, HEAP_DEFAULT},
        {allocatorTemp, true, HEAP_DEFAULT},
        {allocatorDebug, false, HEAP_DEFAULT},
        {allocatorTable[HEAP_SOUND_THREAD], true, HEAP_DEFAULT},
        {allocatorTable[12], true, HEAP_DEFAULT},
    };
    for (const Case& c : cases)
    {
        int logged = theMemory.LoggedAllocationCountGet();
        void* pointer = c.allocator->Allocate(8);
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(theMemory.LoggedAllocationCountGet(), logged + (c.logged ? 1 : 0));
        EXPECT_EQ(Memory::HeapIdGet(pointer), c.heapId);
        EXPECT_TRUE(Memory::GuardBytesCheck(pointer));
        c.allocator->Free(pointer);
        EXPECT_EQ(theMemory.LoggedAllocationCountGet(), logged);
    }

    void* raw = allocatorMallocFree->Allocate(8);
    ASSERT_NE(raw, nullptr);
    allocatorMallocFree->Free(raw);

    // Each heap slot is taken to be an AllocatorHeap bound to its own index.
    for (int i = 0; i < HEAP_COUNT; i++)
        EXPECT_EQ(static_cast<AllocatorHeap*>(allocatorTable[i])->heapId, i);
    for (int i = HEAP_COUNT; i < ALLOCATOR_TABLE_SIZE; i++)
        EXPECT_EQ(allocatorTable[i], allocatorDefault);
}

namespace
{
    // Over-aligned type; both plain new and AMBREL_NEW must return 64-byte aligned blocks for it.
    struct alignas(64) Wide
    {
        unsigned char bytes[64];
    };
}

TEST(MemoryTest, EngineNewLogsAndHonoursAlignment)
{
    int logged = theMemory.LoggedAllocationCountGet();
    // Plain new goes through the guarded allocator but is not logged.
    int* plain = new int(5);
    EXPECT_EQ(theMemory.LoggedAllocationCountGet(), logged);
    EXPECT_TRUE(Memory::GuardBytesCheck(plain));
    delete plain;

    int* tracked = AMBREL_NEW(HEAP_DEFAULT) int[4];
    EXPECT_EQ(theMemory.LoggedAllocationCountGet(), logged + 1);
    delete[] tracked;
    EXPECT_EQ(theMemory.LoggedAllocationCountGet(), logged);

    Wide* wide = new Wide();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    delete wide;
    Wide* wideLogged = AMBREL_NEW(HEAP_TEMP) Wide[3];
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wideLogged) % 64, 0u);
    EXPECT_EQ(theMemory.LoggedAllocationCountGet(), logged + 1);
    delete[] wideLogged;

    // The standard library's memory comes from the default heap too.
    int before = theMemory.AllocationCountGet(HEAP_DEFAULT);
    std::vector<int>* vector = new std::vector<int>(100, 1);
    // Two blocks: one for the vector object and one for its 100-element buffer.
    EXPECT_EQ(theMemory.AllocationCountGet(HEAP_DEFAULT), before + 2);
    delete vector;
    EXPECT_EQ(theMemory.AllocationCountGet(HEAP_DEFAULT), before);
}

TEST(MemoryTest, LeakCheckReportsLoggedBlocksOfTheTest)
{
    OutputCapture capture;
    void* leaked = MemoryAllocateLogged(3, HEAP_DEFAULT, 4, "LeakCheckProbe.cpp", 11);
    // LeakCheckRun reports the logged blocks and drops them from the log, so a second run finds
    // none.
    EXPECT_EQ(LeakCheckRun(), 1);
    EXPECT_TRUE(capture.OutputContains("file: LeakCheckProbe, line: 11"));
    EXPECT_EQ(LeakCheckRun(), 0);
    MemoryFree(leaked);  // no longer in the log: nothing to remove
}
