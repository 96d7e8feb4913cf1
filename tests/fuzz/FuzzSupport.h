#pragma once

// What every fuzz target shares: the process set-up (no message box waits,
// the null audio backend, the memory heaps, and failed checks that stop the
// run so the fuzzer reports them), and a read of every byte a parser hands
// back, so that AddressSanitizer sees a result that points past its buffer.

#include <cstddef>
#include <cstdint>

void FuzzStart();

// Sums the bytes (the sum is kept, so the reads are not optimised away).
void FuzzTouch(const void* bytes, size_t size);
