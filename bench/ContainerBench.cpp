// The engine containers against their standard counterparts.

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <vector>

#include "core/Map.h"
#include "core/Table.h"

using namespace Ambrel;

namespace
{
    // Plain less-than on ints, handed over as a function pointer when range(1) is 1, so the engine
    // map and std::map both pay an indirect call on every comparison.
    bool IntLess(int a, int b)
    {
        return a < b;
    }

    // The top bit is masked off, so keys lie in 0 to 2^31-1. A given seed always yields the same
    // sequence, so MapInsert and StdMapInsert insert identical keys (seed 1), and both find
    // benchmarks search identical data (seed 2 for keys, seed 3 for probes). Duplicates are
    // possible, so a map can end up smaller than count.
    std::vector<int> RandomKeys(int count, unsigned seed)
    {
        std::mt19937 random(seed);
        std::vector<int> keys((size_t)count);
        for (int& key : keys)
            key = (int)(random() & 0x7fffffff);
        return keys;
    }

    void TableAdd(benchmark::State& state)
    {
        int count = (int)state.range(0);
        for (auto _ : state)
        {
            // The table is built and released inside the timed loop, so every iteration measures
            // growth from empty, including Init and Deinit.
            Table<int> table;
            table.Init();
            for (int i = 0; i < count; i++)
                table.Add(i);
            benchmark::DoNotOptimize(table.DataGet());
            table.Deinit();
        }
        state.SetItemsProcessed(state.iterations() * count);
    }

    void VectorPushBack(benchmark::State& state)
    {
        int count = (int)state.range(0);
        for (auto _ : state)
        {
            std::vector<int> vector;
            for (int i = 0; i < count; i++)
                vector.push_back(i);
            benchmark::DoNotOptimize(vector.data());
        }
        state.SetItemsProcessed(state.iterations() * count);
    }

    // state.range(1): 1 compares through a function of the caller, 0 with
    // the default operator<.
    void MapInsert(benchmark::State& state)
    {
        // The keys are generated before the loop, so only insertion into a fresh map is timed.
        std::vector<int> keys = RandomKeys((int)state.range(0), 1);
        for (auto _ : state)
        {
            Map<int, int> map;
            map.Init(state.range(1) ? &IntLess : nullptr);
            for (int key : keys)
                map.Insert(key, key);
            benchmark::DoNotOptimize(map.SizeGet());
            map.Deinit();
        }
        // Items counted include any duplicate keys, because each Insert call is counted.
        state.SetItemsProcessed(state.iterations() * (int64_t)keys.size());
    }

    // The reference with the same two orderings: the standard library's
    // inlined std::less, or the caller's function through a pointer, as the
    // engine's map gets it.
    typedef bool (*IntCompare)(int, int);
    typedef std::map<int, int, IntCompare> StdMapFunction;

    // Only the comparator of prototype is used: each iteration builds an empty map from
    // key_comp(), so the function-pointer variant copies IntLess into every new map.
    template<class StdMap>
    void StdMapInsertRun(benchmark::State& state, const std::vector<int>& keys, StdMap prototype)
    {
        for (auto _ : state)
        {
            StdMap map(prototype.key_comp());
            for (int key : keys)
                map.emplace(key, key);
            benchmark::DoNotOptimize(map.size());
        }
    }

    void StdMapInsert(benchmark::State& state)
    {
        std::vector<int> keys = RandomKeys((int)state.range(0), 1);
        // Picks the comparator the same way MapInsert does, so rows with equal arguments compare
        // like for like.
        if (state.range(1))
            StdMapInsertRun(state, keys, StdMapFunction(&IntLess));
        else
            StdMapInsertRun(state, keys, std::map<int, int>());
        state.SetItemsProcessed(state.iterations() * (int64_t)keys.size());
    }

    void MapFind(benchmark::State& state)
    {
        std::vector<int> keys = RandomKeys((int)state.range(0), 2);
        std::vector<int> probes = RandomKeys(4096, 3);
        // Every even probe is replaced by a real key, so about half the probes hit. With 100 keys,
        // probe 102 becomes keys[2]. Odd probes stay random and hit only by chance. range(0) must
        // be at least 1 for the modulo.
        for (size_t i = 0; i < probes.size(); i += 2)
            probes[i] = keys[i % keys.size()];
        // The map is filled once, outside the timed loop, so only lookups are measured.
        Map<int, int> map;
        map.Init(state.range(1) ? &IntLess : nullptr);
        for (int key : keys)
            map.Insert(key, key);
        for (auto _ : state)
        {
            int found = 0;
            for (int probe : probes)
                found += map.Find(probe).ValidCheck() ? 1 : 0;
            benchmark::DoNotOptimize(found);
        }
        map.Deinit();
        state.SetItemsProcessed(state.iterations() * (int64_t)probes.size());
    }

    // The map arrives already carrying its comparator. Keys and probes are built exactly as in
    // MapFind, so both implementations search the same data.
    template<class StdMap>
    void StdMapFindRun(benchmark::State& state, StdMap map)
    {
        std::vector<int> keys = RandomKeys((int)state.range(0), 2);
        std::vector<int> probes = RandomKeys(4096, 3);
        for (size_t i = 0; i < probes.size(); i += 2)
            probes[i] = keys[i % keys.size()];
        for (int key : keys)
            map.emplace(key, key);
        for (auto _ : state)
        {
            int found = 0;
            for (int probe : probes)
                found += map.find(probe) != map.end() ? 1 : 0;
            benchmark::DoNotOptimize(found);
        }
        state.SetItemsProcessed(state.iterations() * (int64_t)probes.size());
    }

    void StdMapFind(benchmark::State& state)
    {
        if (state.range(1))
            StdMapFindRun(state, StdMapFunction(&IntLess));
        else
            StdMapFindRun(state, std::map<int, int>());
    }
}

BENCHMARK(TableAdd)->Arg(16)->Arg(1000)->Arg(100000);
BENCHMARK(VectorPushBack)->Arg(16)->Arg(1000)->Arg(100000);
// Each Args pair is {key count, comparator flag}: 1 passes IntLess, 0 uses the default ordering.
BENCHMARK(MapInsert)->Args({100, 1})->Args({10000, 1})->Args({100, 0})->Args({10000, 0});
BENCHMARK(StdMapInsert)->Args({100, 1})->Args({10000, 1})->Args({100, 0})->Args({10000, 0});
BENCHMARK(MapFind)->Args({100, 1})->Args({10000, 1})->Args({100, 0})->Args({10000, 0});
BENCHMARK(StdMapFind)->Args({100, 1})->Args({10000, 1})->Args({100, 0})->Args({10000, 0});

BENCHMARK_MAIN();
