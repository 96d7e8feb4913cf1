// CRC-32 throughput against zlib's crc32 on the same buffers. The goal is at
// least 0.8 of zlib's speed; "ratio" is our throughput over zlib's.

#include "core/Crc32.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace
{
    // A fixed linear congruential step fills the buffer, taking the top byte of the state for each
    // byte. Every call returns the same contents, so all three benchmarks hash identical data.
    std::vector<unsigned char> BufferMake(size_t size)
    {
        std::vector<unsigned char> buffer(size);
        uint32_t state = 0x12345678u;
        for (unsigned char& byte : buffer)
        {
            state = state * 1664525u + 1013904223u;
            byte = (unsigned char)(state >> 24);
        }
        return buffer;
    }

    void Crc32Ours(benchmark::State& state)
    {
        std::vector<unsigned char> buffer = BufferMake((size_t)state.range(0));
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(Ambrel::Crc32Compute(buffer.data(), buffer.size()));
        }
        // Reporting bytes makes the framework print throughput, the figure the ratio goal is
        // stated in.
        state.SetBytesProcessed((int64_t)state.iterations() * state.range(0));
    }

    void Crc32Zlib(benchmark::State& state)
    {
        std::vector<unsigned char> buffer = BufferMake((size_t)state.range(0));
        for (auto _ : state)
        {
            // A starting value of 0 is zlib's initial CRC. The size is narrowed to uInt.
            benchmark::DoNotOptimize(crc32(0L, buffer.data(), (uInt)buffer.size()));
        }
        state.SetBytesProcessed((int64_t)state.iterations() * state.range(0));
    }

    // Both in turn on the same buffer, so the ratio is measured under the
    // same conditions.
    void Crc32Ratio(benchmark::State& state)
    {
        std::vector<unsigned char> buffer = BufferMake((size_t)state.range(0));
        double oursSeconds = 0.0;
        double zlibSeconds = 0.0;
        for (auto _ : state)
        {
            auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(Ambrel::Crc32Compute(buffer.data(), buffer.size()));
            auto middle = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(crc32(0L, buffer.data(), (uInt)buffer.size()));
            auto end = std::chrono::steady_clock::now();
            oursSeconds += std::chrono::duration<double>(middle - start).count();
            zlibSeconds += std::chrono::duration<double>(end - middle).count();
        }
        // Equal work per call means the time ratio zlib over ours equals our throughput over
        // zlib's. For example, zlib 1.0 ms and ours 1.25 ms gives 0.8. The counter is 0 if no time
        // was recorded.
        state.counters["ratio"] = oursSeconds > 0.0 ? zlibSeconds / oursSeconds : 0.0;
    }
}

// Buffers of 64 KiB and 1 MiB.
BENCHMARK(Crc32Ours)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(Crc32Zlib)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(Crc32Ratio)->Arg(64 << 10)->Arg(1 << 20);
