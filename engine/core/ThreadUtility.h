#pragma once

// Sleeping, yielding and the processor count for any thread.

namespace Ambrel
{
    // Sleeps the calling thread for the given whole number of milliseconds;
    // 0 or less returns at once.
    void ThreadSleep(int milliseconds);

    // Gives up the rest of the calling thread's time slice.
    void ThreadYield();

    // Milliseconds of a monotonic real-time clock, wrapping at 32 bits (the
    // main loop's clock may be virtual; this one never is).
    unsigned int ThreadMillisecondsGet();

    // The number of processors the system reports (at least 1).
    int ProcessorCountGet();
}
