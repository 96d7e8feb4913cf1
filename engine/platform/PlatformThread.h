#pragma once

#include <atomic>
#include <cstdint>

// The operating system's threads: a started function, joining, sleeping,
// yielding, the processor count and thread priorities. The rest of the engine
// reaches threads through core/Thread.h and core/ThreadUtility.h.

namespace Ambrel
{
    typedef void (*PlatformThreadFunction)(void* argument);

    // One thread of the operating system, started on a plain function.
    //
    // joinable() follows the engine's meaning: true while the function has not
    // yet returned (and the thread was not joined). A thread whose function has
    // finished is no longer joinable even before join() is called; join() and
    // the destructor still reap it.
    class PlatformThread
    {
    public:
        PlatformThread();
        ~PlatformThread();

        // Starts function(argument) on a new thread. niceDelta is added to the
        // calling thread's nice value for the new thread (negative raises the
        // priority). An operating system that refuses a raise (normal users may
        // not lower their nice value) leaves the thread at the inherited
        // priority: that is not a failure. Returns false only when no thread
        // could be started.
        bool Start(PlatformThreadFunction function, void* argument, int niceDelta);

        bool joinable() const;

        // Waits until the function has returned; returns at once when the
        // thread was never started or was already joined.
        void join();

        // True once the thread applied its requested priority; false while
        // not yet known or when the system refused it.
        bool PriorityAppliedCheck() const;

    private:
        PlatformThread(const PlatformThread&) = delete;
        PlatformThread& operator=(const PlatformThread&) = delete;

        static void* Run(void* self);

        PlatformThreadFunction function;
        void* argument;
        int niceDelta;
        unsigned long handle;
        bool started;
        bool joined;
        std::atomic<bool> finished;
        std::atomic<bool> priorityApplied;
    };

    // Sleeps the calling thread; 0 or less returns at once.
    void PlatformThreadSleep(int milliseconds);

    // Gives up the rest of the calling thread's time slice.
    void PlatformThreadYield();

    // Milliseconds of the monotonic clock, wrapping at 32 bits. Always real
    // time, also while the main loop runs on a virtual clock: for threads that
    // keep pace with a device.
    uint32_t PlatformThreadMillisecondsGet();

    // The number of processors the system reports (at least 1).
    int PlatformProcessorCountGet();

    // The calling thread's nice value (lower runs earlier).
    int PlatformThreadNiceGet();

    // How many times the calling thread holds a std::recursive_mutex (the
    // platform object of the engine's Mutex): 0 when it does not hold it.
    int PlatformRecursiveMutexHeldCountGet(void* recursiveMutex);
}
