/*
 * Tests Map, an ordered map whose ordering comes from the less function given to Init or, when
 * none is given, a default ordering. The tests cover iteration order, the different duties of
 * Insert, Set and operator[], removal while iterating, a long random run checked against std::map
 * (including that entries' nodes stay at the same address), default ordering over several key
 * types, and node blocks counted through CountingAllocator. InvariantsCheck is asked to confirm
 * the internal structure after heavy changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "ContainerTestSupport.h"
#include "core/Map.h"

using namespace Ambrel;

namespace
{
    // strcmp orders keys by their bytes and treats equal text at different addresses as the same
    // key.
    bool StringLess(const char* a, const char* b)
    {
        return std::strcmp(a, b) < 0;
    }

    bool IntLess(int a, int b)
    {
        return a < b;
    }

    // Keys lists the keys in iteration order, so comparing it with a sorted vector checks the
    // ordering.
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
    // Byte order puts every uppercase letter before every lowercase one, so "Zulu" comes before
    // "apple".
    EXPECT_EQ(order, (std::vector<std::string>{"Apple", "Mango", "Zulu", "apple", "banana", "mango", "zebra"}));
    // Equal text at another address is the same key.
    char copy[] = "mango";
    Map<const char*, int>::Iterator found = map.Find(copy);
    ASSERT_TRUE(found.ValidCheck());
    // "mango" was the third key inserted, so its value is 2.
    EXPECT_EQ(found.ValueGet(), 2);
    EXPECT_TRUE(map.InvariantsCheck());
    map.Deinit();
}

TEST(MapTest, InsertKeepsExistingValueAndSetOverwrites)
{
    Map<int, std::string> map;
    map.Init(&IntLess);
    EXPECT_TRUE(map.Insert(5, "five"));
    // Insert refuses a key already present and keeps its old value.
    EXPECT_FALSE(map.Insert(5, "other"));
    EXPECT_EQ(map.SizeGet(), 1);
    EXPECT_EQ(map.Find(5).ValueGet(), "five");
    // operator[] returns a reference to the stored value, so writing through it changes the map.
    std::string& value = map[5];
    EXPECT_EQ(value, "five");
    value = "FIVE";
    EXPECT_EQ(map.Find(5).ValueGet(), "FIVE");
    EXPECT_EQ(map[6], "");  // absent: inserted with a default value
    EXPECT_EQ(map.SizeGet(), 2);
    map.Set(6, "six");
    EXPECT_EQ(map.Find(6).ValueGet(), "six");

    EXPECT_FALSE(map.Find(7).ValidCheck());
    // Find of an absent key equals End.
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
        // Remove(it) returns true and moves the iterator to the next entry. Visiting 0 to 99 in
        // order below proves nothing is skipped or repeated.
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
    // Removing at End returns false and leaves the size alone.
    EXPECT_FALSE(map.Remove(end));
    EXPECT_EQ(map.SizeGet(), (int)expected.size());
    map.Deinit();
}

TEST(MapTest, RandomOperationsMatchStdMap)
{
    // The fixed seed makes every run take the same steps.
    std::mt19937 random(2024);
    Map<int, int> map;
    map.Init(&IntLess);
    std::map<int, int> reference;
    // Nodes of other entries stay where they are when an entry is removed.
    std::map<int, MapNode<int, int>*> nodes;
    for (int step = 0; step < 6000; step++)
    {
        // Keys fall in 0 to 299 over 6000 steps, so they repeat often. Operations 0 and 1 insert,
        // 2 removes and 3 looks up, so half the steps insert.
        int key = (int)(random() % 300);
        int operation = (int)(random() % 4);
        if (operation < 2)
        {
            bool inserted = map.Insert(key, step);
            // emplace's second is true only for a new key, as Insert's result should be.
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
                // The node found now is the one recorded when the key was inserted, whatever was
                // removed in between.
                EXPECT_EQ(it.node, nodes[key]);
            }
        }
        // Every 50 steps the whole key order is compared with std::map, whose iteration is sorted.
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

// Look-ups under the default ordering, for every kind of key the look-up
// handles on its own (signed and unsigned 32- and 64-bit integers, pointers)
// and one it does not (double): keys at the extremes of each range tell a
// signed comparison from an unsigned one.
template<class K>
class MapDefaultOrderingTest : public testing::Test
{
};

namespace
{
    // Gives 2000 keys from a fixed seed plus the range extremes. Pointers are taken inside one
    // static buffer so they can be compared; integers are cut down from 64 bits to K. For unsigned
    // K, (K)-1 equals max, so that key appears twice.
    template<class K>
    std::vector<K> KeysAcrossRange()
    {
        std::vector<K> keys;
        std::mt19937_64 random(11);
        if constexpr (std::is_pointer<K>::value)
        {
            static char bytes[4096];
            for (int i = 0; i < 2000; i++)
                keys.push_back(reinterpret_cast<K>(&bytes[random() % sizeof(bytes)]));
            keys.push_back(reinterpret_cast<K>(&bytes[0]));
            keys.push_back(reinterpret_cast<K>(&bytes[sizeof(bytes) - 1]));
        }
        else
        {
            for (int i = 0; i < 2000; i++)
                keys.push_back((K)(int64_t)random());
            keys.push_back(std::numeric_limits<K>::lowest());
            keys.push_back(std::numeric_limits<K>::max());
            keys.push_back((K)0);
            keys.push_back((K)-1);
        }
        return keys;
    }
}

typedef testing::Types<int, unsigned int, long long, unsigned long long, const char*, double> MapKeyTypes;
TYPED_TEST_SUITE(MapDefaultOrderingTest, MapKeyTypes);

TYPED_TEST(MapDefaultOrderingTest, FindMatchesStdMap)
{
    typedef TypeParam K;
    std::vector<K> keys = KeysAcrossRange<K>();
    Map<K, int> map;
    // No less function is passed, so the map uses its default ordering.
    map.Init();
    std::map<K, int> reference;
    // Only even-indexed keys are inserted, so odd-indexed ones mostly test misses. A repeated key
    // keeps its first value in both maps.
    for (size_t i = 0; i < keys.size(); i += 2)
    {
        map.Insert(keys[i], (int)i);
        reference.emplace(keys[i], (int)i);
    }
    ASSERT_TRUE(map.InvariantsCheck());
    for (K key : keys)
    {
        typename Map<K, int>::Iterator it = map.Find(key);
        auto expected = reference.find(key);
        ASSERT_EQ(it.ValidCheck(), expected != reference.end());
        if (it.ValidCheck())
        {
            EXPECT_EQ(it.KeyGet(), key);
            EXPECT_EQ(it.ValueGet(), expected->second);
        }
    }
    map.Deinit();
}

// Nodes are carved from blocks: a pool filled at once is one allocation,
// steady insert/remove cycles within the pool never reach the allocator, and
// a block goes back as soon as its last node does.
TEST(MapTest, PoolRecyclesNodes)
{
    CountingAllocator allocator;
    Map<int, int> map;
    map.Init(&IntLess, &allocator);
    // One allocation gives all 16 pooled nodes, so they come as a single block.
    map.PoolCapacitySet(16);
    EXPECT_EQ(allocator.allocations, 1);
    EXPECT_EQ(map.AvailableCountGet(), 16);
    for (int round = 0; round < 3; round++)
    {
        for (int i = 0; i < 16; i++)
            map.Insert(i, i);
        for (int i = 0; i < 16; i += 2)
            map.Remove(i);
        // Clear returns the remaining nodes to the pool, so no round reaches the allocator.
        map.Clear();
    }
    EXPECT_EQ(allocator.allocations, 1);
    EXPECT_EQ(allocator.frees, 0);

    for (int i = 0; i < 20; i++)
        map.Insert(i, i);
    // 20 entries exceed the 16-node block, so a second block is allocated.
    EXPECT_EQ(allocator.LiveGet(), 2);
    for (int i = 0; i < 20; i++)
        map.Remove(i);
    // The pool takes back 16 of the 20 nodes and the other 4 return to their blocks.
    EXPECT_EQ(map.AvailableCountGet(), 16);
    // The nodes beyond the pool capacity went back to their blocks; a block
    // that still holds a spare stays.
    EXPECT_LE(allocator.LiveGet(), 2);
    // A pool capacity of 0 releases every spare, which empties and frees every block.
    map.PoolCapacitySet(0);
    EXPECT_EQ(allocator.LiveGet(), 0);
    map.Deinit();
    EXPECT_EQ(allocator.LiveGet(), 0);
}

// Without a pool, memory follows the size: a large map uses few
// allocations, and removing every entry in any order returns all of them.
TEST(MapTest, BlocksReturnWhenEmptied)
{
    CountingAllocator allocator;
    Map<int, int> map;
    map.Init(nullptr, &allocator);
    std::mt19937 random(7);
    std::vector<int> keys;
    for (int i = 0; i < 5000; i++)
        keys.push_back((int)(random() % 1000000));
    for (int key : keys)
        map.Insert(key, key);
    // Random keys may repeat, so there are up to 5000 entries. Fewer than 40 live allocations
    // shows nodes come in blocks rather than one by one.
    EXPECT_LT(allocator.LiveGet(), 40);
    // Shuffling makes the removal order unrelated to the insertion order, so blocks empty in no
    // fixed order.
    std::shuffle(keys.begin(), keys.end(), random);
    for (size_t i = 0; i < keys.size(); i++)
    {
        map.Remove(keys[i]);
        if (i == keys.size() / 2)
        {
            EXPECT_TRUE(map.InvariantsCheck());
        }
    }
    EXPECT_EQ(map.SizeGet(), 0);
    EXPECT_EQ(allocator.LiveGet(), 0);
    map.Deinit();
}

TEST(MapTest, IteratorMisuseAsserts)
{
    AssertionRecorder recorder;
    // A default-constructed iterator belongs to no map. ValidCheck returns false and asserts on
    // "map", and Next asserts on "node".
    Map<int, int>::Iterator detached;
    EXPECT_FALSE(detached.ValidCheck());
    EXPECT_TRUE(recorder.Contains("map"));
    detached.Next();
    EXPECT_TRUE(recorder.Contains("node"));
}
