#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ContainerTestSupport.h"
#include "core/Map.h"

using namespace Ambrel;

namespace
{
    bool StringLess(const char* a, const char* b)
    {
        return std::strcmp(a, b) < 0;
    }

    bool IntLess(int a, int b)
    {
        return a < b;
    }

    std::vector<int> Keys(Map<int, int>& map)
    {
        std::vector<int> keys;
        for (Map<int, int>::Iterator it = map.Begin(); it.ValidCheck(); it.Next())
            keys.push_back(it.KeyGet());
        return keys;
    }
}

TEST(MapTest, StringKeysIterateInByteOrder)
{
    Map<const char*, int> map;
    map.Init(&StringLess);
    const char* keys[] = {"zebra", "Apple", "mango", "Zulu", "banana", "Mango", "apple"};
    int value = 0;
    for (const char* key : keys)
        EXPECT_TRUE(map.Insert(key, value++));
    std::vector<std::string> order;
    for (Map<const char*, int>::Iterator it = map.Begin(); it.ValidCheck(); it.Next())
        order.push_back(it.KeyGet());
    EXPECT_EQ(order, (std::vector<std::string>{"Apple", "Mango", "Zulu", "apple", "banana", "mango", "zebra"}));
    // Equal text at another address is the same key.
    char copy[] = "mango";
    Map<const char*, int>::Iterator found = map.Find(copy);
    ASSERT_TRUE(found.ValidCheck());
    EXPECT_EQ(found.ValueGet(), 2);
    EXPECT_TRUE(map.InvariantsCheck());
    map.Deinit();
}

TEST(MapTest, InsertKeepsExistingValueAndSetOverwrites)
{
    Map<int, std::string> map;
    map.Init(&IntLess);
    EXPECT_TRUE(map.Insert(5, "five"));
    EXPECT_FALSE(map.Insert(5, "other"));
    EXPECT_EQ(map.SizeGet(), 1);
    EXPECT_EQ(map.Find(5).ValueGet(), "five");
    std::string& value = map[5];
    EXPECT_EQ(value, "five");
    value = "FIVE";
    EXPECT_EQ(map.Find(5).ValueGet(), "FIVE");
    EXPECT_EQ(map[6], "");  // absent: inserted with a default value
    EXPECT_EQ(map.SizeGet(), 2);
    map.Set(6, "six");
    EXPECT_EQ(map.Find(6).ValueGet(), "six");

    EXPECT_FALSE(map.Find(7).ValidCheck());
    EXPECT_TRUE(map.Find(7) == map.End());
    EXPECT_FALSE(map.Remove(7));
    EXPECT_TRUE(map.Remove(5));
    EXPECT_FALSE(map.Find(5).ValidCheck());
    EXPECT_EQ(map.SizeGet(), 1);
    map.Deinit();
}

TEST(MapTest, RemoveWhileIterating)
{
    Map<int, int> map;
    map.Init(&IntLess);
    for (int i = 0; i < 100; i++)
        map.Insert((i * 37) % 100, i);
    std::vector<int> visited;
    for (Map<int, int>::Iterator it = map.Begin(); it.ValidCheck();)
    {
        visited.push_back(it.KeyGet());
        if (it.KeyGet() % 3 != 0)
            EXPECT_TRUE(map.Remove(it));
        else
            it.Next();
        ASSERT_TRUE(map.InvariantsCheck());
    }
    ASSERT_EQ(visited.size(), 100u);
    for (int i = 0; i < 100; i++)
        EXPECT_EQ(visited[i], i);
    std::vector<int> expected;
    for (int i = 0; i < 100; i += 3)
        expected.push_back(i);
    EXPECT_EQ(Keys(map), expected);

    Map<int, int>::Iterator end = map.End();
    EXPECT_FALSE(map.Remove(end));
    EXPECT_EQ(map.SizeGet(), (int)expected.size());
    map.Deinit();
}

TEST(MapTest, RandomOperationsMatchStdMap)
{
    std::mt19937 random(2024);
    Map<int, int> map;
    map.Init(&IntLess);
    std::map<int, int> reference;
    // Nodes of other entries stay where they are when an entry is removed.
    std::map<int, MapNode<int, int>*> nodes;
    for (int step = 0; step < 6000; step++)
    {
        int key = (int)(random() % 300);
        int operation = (int)(random() % 4);
        if (operation < 2)
        {
            bool inserted = map.Insert(key, step);
            EXPECT_EQ(inserted, reference.emplace(key, step).second);
            if (inserted)
                nodes[key] = map.Find(key).node;
        }
        else if (operation == 2)
        {
            EXPECT_EQ(map.Remove(key), reference.erase(key) == 1);
            nodes.erase(key);
        }
        else
        {
            Map<int, int>::Iterator it = map.Find(key);
            auto expected = reference.find(key);
            ASSERT_EQ(it.ValidCheck(), expected != reference.end());
            if (it.ValidCheck())
            {
                EXPECT_EQ(it.ValueGet(), expected->second);
                EXPECT_EQ(it.node, nodes[key]);
            }
        }
        if (step % 50 == 0)
        {
            ASSERT_TRUE(map.InvariantsCheck()) << "step " << step;
            std::vector<int> keys;
            for (const auto& entry : reference)
                keys.push_back(entry.first);
            ASSERT_EQ(Keys(map), keys);
        }
    }
    ASSERT_TRUE(map.InvariantsCheck());
    EXPECT_EQ(map.SizeGet(), (int)reference.size());
    map.Clear();
    EXPECT_EQ(map.SizeGet(), 0);
    EXPECT_FALSE(map.Begin().ValidCheck());
    map.Deinit();
}

TEST(MapTest, PoolRecyclesNodes)
{
    CountingAllocator allocator;
    Map<int, int> map;
    map.Init(&IntLess, &allocator);
    map.PoolCapacitySet(16);
    EXPECT_EQ(allocator.allocations, 16);
    for (int round = 0; round < 3; round++)
    {
        for (int i = 0; i < 16; i++)
            map.Insert(i, i);
        for (int i = 0; i < 16; i += 2)
            map.Remove(i);
        map.Clear();
    }
    EXPECT_EQ(allocator.allocations, 16);
    EXPECT_EQ(allocator.frees, 0);

    for (int i = 0; i < 20; i++)
        map.Insert(i, i);
    EXPECT_EQ(allocator.allocations, 20);
    for (int i = 0; i < 20; i++)
        map.Remove(i);
    EXPECT_EQ(allocator.frees, 4);  // beyond the pool capacity
    EXPECT_EQ(map.AvailableCountGet(), 16);
    map.Deinit();
    EXPECT_EQ(allocator.LiveGet(), 0);
}

TEST(MapTest, IteratorMisuseAsserts)
{
    AssertionRecorder recorder;
    Map<int, int>::Iterator detached;
    EXPECT_FALSE(detached.ValidCheck());
    EXPECT_TRUE(recorder.Contains("map"));
    detached.Next();
    EXPECT_TRUE(recorder.Contains("node"));
}
