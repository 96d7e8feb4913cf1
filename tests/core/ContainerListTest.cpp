/*
 * Tests the doubly linked List and the fixed-size ListStatic. It covers linking at both ends and
 * around a node, removal through an iterator, assertions on misuse (captured by AssertionRecorder
 * instead of stopping the run) and node pooling (counted through CountingAllocator). Forward and
 * Backward walk separate links, so each order check also checks that the next and previous
 * pointers agree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ContainerTestSupport.h"
#include "core/List.h"
#include "core/ListStatic.h"

using namespace Ambrel;

namespace
{
    template<class L>
    std::vector<int> Forward(L& list)
    {
        std::vector<int> values;
        for (auto it = list.Begin(); it.ValidCheck(); it.Next())
            values.push_back(it.ValueGet());
        return values;
    }

    template<class L>
    std::vector<int> Backward(L& list)
    {
        std::vector<int> values;
        // Walking from ReverseBegin with Previous checks the previous links, independently of the
        // next links Forward follows.
        for (auto it = list.ReverseBegin(); it.ValidCheck(); it.Previous())
            values.push_back(it.ValueGet());
        return values;
    }
}

TEST(ListTest, LinksInBothDirections)
{
    List<int> list;
    list.Init();
    // The test expects an empty list's first position to be the tail, which marks the end rather
    // than holding a value.
    EXPECT_EQ(list.FirstGet(), list.TailGet());
    list.AddLast(2);
    list.AddLast(3);
    list.AddFirst(1);
    ListNode<int>* two = list.Find(2);
    ASSERT_NE(two, nullptr);
    list.InsertAfter(two, 25);
    list.InsertBefore(two, 15);
    // Inserting before the tail appends: 1 2 3 becomes 1 2 25 3, then 1 15 2 25 3, then 1 15 2 25
    // 3 4.
    list.InsertBefore(list.TailGet(), 4);
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 15, 2, 25, 3, 4}));
    EXPECT_EQ(Backward(list), (std::vector<int>{4, 3, 25, 2, 15, 1}));
    EXPECT_EQ(list.SizeGet(), 6);
    EXPECT_EQ(list.LastGet(), 4);
    // RemoveLast hands back the removed value.
    EXPECT_EQ(list.RemoveLast(), 4);
    EXPECT_EQ(list.Find(99), nullptr);
    list.Deinit();
    EXPECT_EQ(list.SizeGet(), 0);
}

TEST(ListTest, RemovingThroughTheIteratorVisitsEveryElementOnce)
{
    List<int> list;
    list.Init();
    for (int i = 0; i < 10; i++)
        list.AddLast(i);
    std::vector<int> visited;
    for (List<int>::Iterator it = list.Begin(); it.ValidCheck();)
    {
        visited.push_back(it.ValueGet());
        // Remove(it) moves the iterator on by itself, so Next is called only when nothing was
        // removed; calling both would skip the value after each even one, and visited would lack
        // 1, 3, 5, 7 and 9.
        if (it.ValueGet() % 2 == 0)
            list.Remove(it);  // moves on by itself
        else
            it.Next();
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 3, 5, 7, 9}));

    visited.clear();
    for (List<int>::Iterator it = list.Begin(); it.ValidCheck();)
    {
        visited.push_back(it.ValueGet());
        // Removing through the same iterator every time empties the list and brings FirstGet back
        // to the tail.
        list.Remove(it);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 3, 5, 7, 9}));
    EXPECT_EQ(list.SizeGet(), 0);
    EXPECT_EQ(list.FirstGet(), list.TailGet());
    list.Deinit();
}

TEST(ListTest, MisuseAsserts)
{
    AssertionRecorder recorder;
    List<int> list;
    list.Init();
    // Each misuse below is made on the empty list; each should fail an assertion with the quoted
    // text and leave the size at 0.
    list.RemoveLast();
    EXPECT_TRUE(recorder.Contains("tail.previous && tail.previous->previous"));
    list.Remove(static_cast<ListNode<int>*>(nullptr));
    EXPECT_TRUE(recorder.Contains("node"));
    ListNode<int>* loose = new ListNode<int>{nullptr, nullptr, 0};  // linked nowhere
    // A node whose links are null belongs to no list, so Remove must refuse it rather than follow
    // its links.
    list.Remove(loose);
    EXPECT_TRUE(recorder.Contains("node->previous && node->next"));
    delete loose;
    List<int>::Iterator none;
    list.Remove(none);
    EXPECT_TRUE(recorder.Contains("iterator.node"));
    // Inserting after the tail or before the head would place a value outside the list's end
    // markers.
    list.InsertAfter(list.TailGet(), 1);
    EXPECT_TRUE(recorder.Contains("reference->next"));
    list.InsertBefore(list.HeadGet(), 1);
    EXPECT_TRUE(recorder.Contains("reference->previous"));
    EXPECT_EQ(list.SizeGet(), 0);
    list.Deinit();
}

TEST(ListTest, PoolRecyclesNodes)
{
    CountingAllocator allocator;
    List<int> list;
    list.Init(&allocator);

    // Without a pool every node goes straight back.
    list.AddLast(1);
    list.RemoveLast();
    EXPECT_EQ(allocator.allocations, 1);
    EXPECT_EQ(allocator.frees, 1);

    // Setting the pool capacity allocates the spare nodes at once: allocations goes from 1 to 5.
    list.PoolCapacitySet(4);
    EXPECT_EQ(list.AvailableCountGet(), 4);
    EXPECT_EQ(allocator.allocations, 5);
    for (int round = 0; round < 3; round++)
    {
        for (int i = 0; i < 4; i++)
            list.AddLast(i);
        while (list.SizeGet())
            list.RemoveLast();
    }
    // Three rounds of four adds and four removes draw every node from the pool and return it
    // there, so the counts are unchanged.
    EXPECT_EQ(allocator.allocations, 5);
    EXPECT_EQ(allocator.frees, 1);

    // Beyond the pool: the excess goes back to the allocator.
    for (int i = 0; i < 6; i++)
        list.AddLast(i);
    // Six adds take the 4 pooled nodes and allocate 2 more (5 to 7). Removing all six refills the
    // pool to 4 and frees the other 2 (1 to 3).
    EXPECT_EQ(allocator.allocations, 7);
    while (list.SizeGet())
        list.RemoveLast();
    EXPECT_EQ(allocator.frees, 3);
    EXPECT_EQ(list.AvailableCountGet(), 4);

    // Shrinking the pool to 1 leaves one spare, which Deinit must free along with everything else.
    list.PoolCapacitySet(1);
    EXPECT_EQ(list.AvailableCountGet(), 1);
    list.Deinit();
    EXPECT_EQ(allocator.LiveGet(), 0);
}

TEST(ListStaticTest, FixedNodes)
{
    AssertionRecorder recorder;
    ListStatic<int, 3> list;
    list.AddLast(1);
    list.AddLast(2);
    list.AddFirst(0);
    // All 3 fixed nodes are in use, so a fourth AddLast returns nullptr and asserts that the free
    // list is empty.
    EXPECT_EQ(list.AddLast(3), nullptr);
    EXPECT_TRUE(recorder.Contains("availableHead.next"));
    EXPECT_EQ(Forward(list), (std::vector<int>{0, 1, 2}));

    for (ListStatic<int, 3>::Iterator it = list.Begin(); it.ValidCheck();)
    {
        if (it.ValueGet() == 1)
            list.Remove(it);
        else
            it.Next();
    }
    // The node freed by removing 1 is reused for 5.
    list.AddLast(5);
    EXPECT_EQ(Forward(list), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(Backward(list), (std::vector<int>{5, 2, 0}));
    EXPECT_EQ(list.RemoveLast(), 5);
    list.Clear();
    int before = recorder.CountGet();
    // LastGet on the cleared list asserts exactly once.
    list.LastGet();
    EXPECT_EQ(recorder.CountGet(), before + 1);
    EXPECT_TRUE(recorder.Contains("tail.previous && tail.previous->previous"));
}
