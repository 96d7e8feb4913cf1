#pragma once

// A thread started on a plain function. The owner makes the function return
// (for example with a stop flag under a mutex), calls Join, then Destroy.

namespace Ambrel
{
    class PlatformThread;

    typedef void (*ThreadFunction)(void* argument);

    // Engine priority levels.
    enum ThreadPriorityLevel
    {
        THREAD_PRIORITY_LEVEL_BELOW_NORMAL = 0,
        THREAD_PRIORITY_LEVEL_NORMAL = 1,
        THREAD_PRIORITY_LEVEL_ABOVE_NORMAL = 2,
        THREAD_PRIORITY_LEVEL_HIGHEST = 3,
        THREAD_PRIORITY_LEVEL_TIME_CRITICAL = 4
    };

    class Thread
    {
    public:
        Thread();

        // Destroys a thread the owner forgot to destroy (same checks as Destroy).
        ~Thread();

        // Starts function(argument) at once on a new thread whose platform
        // object is allocated on heapId. stackSize and reserved are accepted
        // for other platforms and not used here. Returns false when no thread
        // could be started (or this Thread already has one).
        bool Create(ThreadFunction function, void* argument, int priorityLevel, int stackSize, int heapId,
                    int reserved);

        // Waits until the function has returned; returns at once when there is
        // no thread or it was already joined.
        void Join();

        // Releases the platform thread. The function must have returned: a
        // thread still running trips an assertion, and then Destroy waits for
        // it to return before releasing it (the function may still be using
        // memory its owner is about to free, so it is never left running
        // loose).
        void Destroy();

        // True between Create and Destroy.
        bool CreatedCheck() const { return internalThread != nullptr; }

        // True while the function has not returned yet.
        bool RunningCheck() const;

        // True once the new thread runs at its requested priority; a system
        // that refuses to raise a thread's priority (normal users on Linux)
        // leaves it at the normal one.
        bool PriorityAppliedCheck() const;

        // The platform priority of an engine level, on the scale -1 (below
        // normal), 0 (normal), 1 (above normal), 2 (highest), 15 (time
        // critical). Levels outside 0..4 other than those give normal.
        static int PriorityGet(int priorityLevel);

        // The change of the nice value (Linux scheduling weight, lower runs
        // earlier) used for a platform priority.
        static int NiceDeltaGet(int priority);

    private:
        Thread(const Thread&) = delete;
        Thread& operator=(const Thread&) = delete;

        PlatformThread* internalThread;
    };
}
