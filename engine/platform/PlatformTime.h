#pragma once

#include <cstdint>

// Clocks. With AMBREL_FRAME_MS=n the millisecond clock is virtual: it stands
// still within a main-loop iteration and advances exactly n per iteration, so
// runs are repeatable. An input script's frame lines do the same; while a
// recording runs (AMBREL_RECORD) the clock is virtual too and advances at the
// start of each pass by the measured real time of the frame.

namespace Ambrel
{
    // Milliseconds of a monotonic clock, wrapping at 32 bits.
    uint32_t PlatformTimeGet();

    // Called by the message pump once per main-loop iteration.
    void PlatformTimeIterationAdvance();

    // The local time of day (a script's time line or AMBREL_LOCAL_TIME=HH:MM gives that time with
    // second 0). Null pointers are skipped.
    void PlatformLocalTimeGet(int* hour, int* minute, int* second);

    // The low 32 bits of the system time in 100 ns units since 1601, the
    // seed of the random generator; a script's seed line or AMBREL_SEED=n gives n
    // (a recording holds the value it started with).
    uint32_t PlatformSystemTimeLow32Get();

    // Starts the virtual clock again from 0 and the frame measuring afresh,
    // as at process start (a new run in the same process: tests).
    void PlatformTimeReset();
}
