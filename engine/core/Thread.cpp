#include "core/Thread.h"

#include "core/Assert.h"
#include "core/Memory.h"
#include "platform/PlatformThread.h"

namespace Ambrel
{
    Thread::Thread()
        : internalThread(nullptr)
    {
    }

    Thread::~Thread()
    {
        if (internalThread)
        {
            Destroy();
        }
    }

    int Thread::PriorityGet(int priorityLevel)
    {
        switch (priorityLevel)
        {
        case THREAD_PRIORITY_LEVEL_BELOW_NORMAL:
            return -1;
        case THREAD_PRIORITY_LEVEL_ABOVE_NORMAL:
            return 1;
        case THREAD_PRIORITY_LEVEL_HIGHEST:
            return 2;
        case THREAD_PRIORITY_LEVEL_TIME_CRITICAL:
            return 15;
        default:
            return 0;
        }
    }

    int Thread::NiceDeltaGet(int priority)
    {
        // Nice values run from 19 (weakest) to -20; each step is roughly a
        // 10% share of the processor. Time critical gets a clear margin.
        if (priority >= 15)
        {
            return -10;
        }
        return -priority;
    }

    bool Thread::Create(ThreadFunction function, void* argument, int priorityLevel, int stackSize, int heapId,
                        int reserved)
    {
        (void)stackSize;
        (void)reserved;
        AMBREL_ASSERT(!internalThread);
        if (internalThread)
        {
            return false;
        }

        internalThread = AMBREL_NEW(heapId) PlatformThread();
        AMBREL_ASSERT(internalThread);
        if (!internalThread)
        {
            return false;
        }

        // A refused priority raise is not a failure: the thread runs at the
        // normal priority (see PriorityAppliedCheck).
        bool success = internalThread->Start(function, argument, NiceDeltaGet(PriorityGet(priorityLevel)));
        AMBREL_ASSERT(success);
        if (!success)
        {
            delete internalThread;
            internalThread = nullptr;
            return false;
        }
        return true;
    }

    void Thread::Join()
    {
        if (internalThread)
        {
            internalThread->join();
        }
    }

    void Thread::Destroy()
    {
        if (!internalThread)
        {
            return;
        }
        AMBREL_ASSERT(!internalThread->joinable());
        // Safe path for a thread still running: wait for its function to
        // return before the platform object goes away.
        internalThread->join();
        delete internalThread;
        internalThread = nullptr;
    }

    bool Thread::RunningCheck() const
    {
        return internalThread && internalThread->joinable();
    }

    bool Thread::PriorityAppliedCheck() const
    {
        return internalThread && internalThread->PriorityAppliedCheck();
    }
}
