#pragma once

#include <cstdint>

// Clocks. With AMBREL_FRAME_MS=n the millisecond clock is virtual: it stands
// still within a main-loop iteration and advances exactly n per iteration, so
// runs are repeatable.

namespace Ambrel
{
    // Milliseconds of a monotonic clock, wrapping at 32 bits.
    uint32_t PlatformTimeGet();

    // Called by the message pump once per main-loop iteration.
    void PlatformTimeIterationAdvance();

    // The local time of day (AMBREL_LOCAL_TIME=HH:MM gives that time with
    // second 0). Null pointers are skipped.
    void PlatformLocalTimeGet(int* hour, int* minute, int* second);

    // The low 32 bits of the system time in 100 ns units since 1601, the
    // seed of the random generator; AMBREL_SEED=n gives n.
    uint32_t PlatformSystemTimeLow32Get();
}
