/*
 * Tests the growable Table and the fixed-capacity TableStatic. It covers the growth sequence,
 * order-keeping insert and remove, bad arguments that assert and change nothing, copying and
 * destruction of elements that are not trivially copyable, CapacitySet with and without
 * truncation, stable sorting, and the fixed capacity bound. Tracked counts live objects, so a
 * final count of zero shows every copy the table made was destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ContainerTestSupport.h"
#include "core/Table.h"
#include "core/TableStatic.h"

using namespace Ambrel;

namespace
{
    std::vector<int> Values(const Table<int>& table)
    {
        // The table's begin and end are plain element pointers, so they can build a vector
        // directly.
        return std::vector<int>(table.begin(), table.end());
    }

    // An element type that is not trivially copyable and counts its live
    // copies.
    struct Tracked
    {
        // Constructors add one and the destructor takes one away; assignment leaves the count
        // alone.
        static inline int live = 0;
        Tracked(int value = 0) : value(value), text(std::to_string(value)) { live++; }
        Tracked(const Tracked& other) : value(other.value), text(other.text) { live++; }
        Tracked& operator=(const Tracked& other)
        {
            value = other.value;
            text = other.text;
            return *this;
        }
        ~Tracked() { live--; }
        int value;
        std::string text;
    };
}

TEST(TableTest, GrowsTwicePlusEight)
{
    Table<int> table;
    table.Init();
    EXPECT_EQ(table.CapacityGet(), 0);
    EXPECT_EQ(table.begin(), nullptr);
    // Each pair is {elements added, expected capacity}. Growth goes to twice the old capacity plus
    // 8: 0 to 8, 8 to 24, 24 to 56, 56 to 120.
    const int expected[][2] = {{1, 8}, {8, 8}, {9, 24}, {24, 24}, {25, 56}, {57, 120}};
    int added = 0;
    for (const auto& step : expected)
    {
        while (added < step[0])
            table.Add(added++);
        EXPECT_EQ(table.CapacityGet(), step[1]) << "after " << step[0];
    }
    for (int i = 0; i < added; i++)
        ASSERT_EQ(table[i], i);
    table.Deinit();
    EXPECT_EQ(table.SizeGet(), 0);
    EXPECT_EQ(table.CapacityGet(), 0);
    EXPECT_EQ(table.AllocatorGet(), nullptr);
}

TEST(TableTest, InsertAndRemoveKeepOrder)
{
    struct Case
    {
        int initialSize;     // table holds 0..initialSize-1
        int reserve;         // capacity before the insert (room or growth)
        // Position at which the three values go in; 0 is the front and initialSize the end.
        int index;
        std::vector<int> expected;
    };
    // The cases insert at the front, the end and the middle, with and without spare room reserved,
    // and into an empty table of capacity 0.
    const Case cases[] = {
        {5, 0, 0, {100, 101, 102, 0, 1, 2, 3, 4}},
        {5, 0, 5, {0, 1, 2, 3, 4, 100, 101, 102}},
        {5, 0, 2, {0, 1, 100, 101, 102, 2, 3, 4}},
        {5, 30, 0, {100, 101, 102, 0, 1, 2, 3, 4}},
        {5, 30, 4, {0, 1, 2, 3, 100, 101, 102, 4}},
        {0, 0, 0, {100, 101, 102}},
    };
    const int values[] = {100, 101, 102};
    for (const Case& c : cases)
    {
        Table<int> table;
        table.Init();
        table.Reserve(c.reserve);
        for (int i = 0; i < c.initialSize; i++)
            table.Add(i);
        table.Insert(values, 3, c.index);
        EXPECT_EQ(Values(table), c.expected) << "index " << c.index << " reserve " << c.reserve;
        table.Deinit();
    }

    Table<int> table;
    table.Init();
    table.Add(7);
    int capacity = table.CapacityGet();
    table.Remove(0);
    EXPECT_EQ(table.SizeGet(), 0);
    // Removing the last element does not shrink the storage.
    EXPECT_EQ(table.CapacityGet(), capacity);
    for (int i = 0; i < 5; i++)
        table.Add(i);
    table.Remove(1);
    // Remove(1) leaves 0 2 3 4, then Remove(3) takes the value 4 at index 3, leaving 0 2 3.
    table.Remove(3);
    EXPECT_EQ(Values(table), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(table.RemoveLast(), 3);
    EXPECT_EQ(Values(table), (std::vector<int>{0, 2}));
    table.Deinit();
}

TEST(TableTest, BadArgumentsAssertAndChangeNothing)
{
    AssertionRecorder recorder;
    Table<int> table;
    table.Init();
    table.Add(1);
    table.Add(2);
    const int value = 9;
    // The count is 0, index -1 is below the start, index 3 is past size 2, and 2 and -1 are out of
    // range for Remove. Each call asserts and the table stays {1, 2}.
    table.Insert(&value, 0, 0);
    table.Insert(&value, 1, -1);
    table.Insert(&value, 1, 3);
    table.Remove(2);
    table.Remove(-1);
    EXPECT_EQ(Values(table), (std::vector<int>{1, 2}));
    EXPECT_TRUE(recorder.Contains("newValueCount > 0"));
    EXPECT_TRUE(recorder.Contains("insertionIndex >= 0"));
    EXPECT_TRUE(recorder.Contains("insertionIndex <= size"));
    EXPECT_TRUE(recorder.Contains("index < size"));
    EXPECT_TRUE(recorder.Contains("index >= 0"));
    table.Deinit();

    // Without Init there is no allocator to grow with.
    Table<int> uninitialised;
    // Without Init the Add asserts on "allocator" and adds nothing.
    uninitialised.Add(1);
    EXPECT_EQ(uninitialised.SizeGet(), 0);
    EXPECT_TRUE(recorder.Contains("allocator"));
}

TEST(TableTest, AddOfOwnElementSurvivesGrowth)
{
    Table<Tracked> table;
    table.Init();
    for (int i = 0; i < 8; i++)
        table.Add(Tracked(i));
    ASSERT_EQ(table.CapacityGet(), 8);
    // The table is full at 8, so Add must grow while its argument still refers into the old
    // storage. Value 3 and text "3" showing up at the end means the copy was not read from freed
    // memory.
    table.Add(table[3]);  // the source lies in the storage being replaced
    EXPECT_EQ(table.LastGet().value, 3);
    EXPECT_EQ(table.LastGet().text, "3");
    table.Deinit();
    EXPECT_EQ(Tracked::live, 0);
}

TEST(TableTest, NonTrivialElementsAreCopiedAndDestroyed)
{
    {
        Table<Tracked> table;
        table.Init();
        for (int i = 0; i < 5; i++)
            table.Add(Tracked(i));
        Tracked inserted[] = {Tracked(100), Tracked(101)};
        // Five elements sit in capacity 8, so inserting two at index 1 fits. The insert at 7 then
        // appends at the end. Removing index 0 gives 100 101 1 2 3 4 100 101.
        table.Insert(inserted, 2, 1);  // room: moves the tail in place
        table.Insert(inserted, 2, 7);
        table.Remove(0);
        std::vector<std::string> texts;
        for (const Tracked& t : table)
            texts.push_back(t.text);
        EXPECT_EQ(texts, (std::vector<std::string>{"100", "101", "1", "2", "3", "4", "100", "101"}));
        // Truncating to capacity 3 keeps the first three elements and destroys the rest; live
        // reaching 0 below checks this.
        table.CapacitySet(3, true);
        EXPECT_EQ(table.SizeGet(), 3);
        EXPECT_EQ(table[2].text, "1");
        table.Deinit();
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(TableTest, CapacitySet)
{
    struct Case
    {
        int n;
        bool truncate;
        int size;
        int capacity;
    };
    // Each case is {n, truncate, size, capacity}. With n = 2, truncation cuts to 2 elements, while
    // without it both size and capacity stay at 5. n = 10 grows capacity only, and 0 with
    // truncation empties the table.
    const Case cases[] = {{2, true, 2, 2}, {2, false, 5, 5}, {10, false, 5, 10}, {0, true, 0, 0}};
    for (const Case& c : cases)
    {
        Table<int> table;
        table.Init();
        for (int i = 0; i < 5; i++)
            table.Add(i);
        table.CapacitySet(c.n, c.truncate);
        EXPECT_EQ(table.SizeGet(), c.size);
        EXPECT_EQ(table.CapacityGet(), c.capacity);
        for (int i = 0; i < table.SizeGet(); i++)
            EXPECT_EQ(table[i], i);
        table.Deinit();
    }
}

TEST(TableTest, SortIsStable)
{
    struct Item
    {
        int key;
        char tag;
    };
    auto byKey = [](const Item& a, const Item& b) { return a.key < b.key; };

    Table<Item> table;
    table.Init();
    // The two key-3 items must keep a before b.
    const Item items[] = {{3, 'a'}, {1, 'x'}, {3, 'b'}, {2, 'y'}};
    table.Insert(items, 4, 0);
    table.Sort(byKey);
    std::string order;
    for (const Item& item : table)
        order += std::to_string(item.key) + item.tag;
    EXPECT_EQ(order, "1x2y3a3b");
    table.Deinit();

    // Against std::stable_sort on shapes that trouble quicksorts.
    std::mt19937 random(12345);
    const int sizes[] = {2, 3, 17, 300, 2000};
    for (int size : sizes)
    {
        for (int shape = 0; shape < 5; shape++)
        {
            std::vector<Item> reference;
            for (int i = 0; i < size; i++)
            {
                // Shapes 0 to 4 are many duplicates in 0 to 9, ascending, descending, all equal,
                // and widely spread random keys. The tag records each item's insertion position,
                // so a tie reordered by an unstable sort shows up.
                int key = shape == 0 ? (int)(random() % 10) :
                          shape == 1 ? i :
                          shape == 2 ? size - i :
                          shape == 3 ? 7 : (int)(random() % 100000);
                reference.push_back(Item{key, (char)i});
            }
            Table<Item> sorted;
            sorted.Init();
            sorted.Insert(reference.data(), size, 0);
            sorted.Sort(byKey);
            std::stable_sort(reference.begin(), reference.end(), byKey);
            for (int i = 0; i < size; i++)
            {
                ASSERT_EQ(sorted[i].key, reference[i].key) << "size " << size << " shape " << shape;
                ASSERT_EQ(sorted[i].tag, reference[i].tag) << "size " << size << " shape " << shape;
            }
            sorted.Deinit();
        }
    }
}

TEST(TableStaticTest, StaysWithinCapacity)
{
    AssertionRecorder recorder;
    TableStatic<int, 32> table;
    // The 33rd Add goes past capacity 32, asserts, and is dropped.
    for (int i = 0; i < 33; i++)
        table.Add(i);
    EXPECT_EQ(table.SizeGet(), 32);
    EXPECT_EQ(table.LastGet(), 31);
    EXPECT_TRUE(recorder.Contains("newSize <= capacity"));

    // A size past capacity asserts and leaves the size at 32.
    table.SizeSet(40);
    EXPECT_EQ(table.SizeGet(), 32);
    EXPECT_TRUE(recorder.Contains("newCount <= capacity"));

    table.SizeSet(3);
    const int values[] = {7, 8};
    // SizeSet(3) keeps 0 1 2. Inserting 7 8 at 1 gives 0 7 8 1 2, and removing index 0 gives 7 8 1
    // 2.
    table.Insert(values, 2, 1);
    table.Remove(0);
    EXPECT_EQ(table.SizeGet(), 4);
    EXPECT_EQ(table[0], 7);
    EXPECT_EQ(table[1], 8);
    EXPECT_EQ(table[2], 1);
    EXPECT_EQ(table[3], 2);
    // Inserting a copy of its own elements.
    table.Insert(&table[0], 2, 4);
    EXPECT_EQ(table.SizeGet(), 6);
    EXPECT_EQ(table[4], 7);
    EXPECT_EQ(table[5], 8);

    TableStatic<int, 3> empty;
    int before = recorder.CountGet();
    // LastGet on an empty table asserts exactly once, on "size".
    empty.LastGet();
    EXPECT_TRUE(recorder.Contains("size"));
    EXPECT_EQ(recorder.CountGet(), before + 1);
}
