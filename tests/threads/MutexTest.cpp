/*
 * Checks that the mutex lets its owning thread take it again but refuses TryLock from any other
 * thread until every hold is released. The helper thread reports 1 or 0 through the probe's atomic
 * field, and the test reads it after Join.
 */
#include "core/Mutex.h"
#include "core/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace Ambrel;

namespace
{
    struct TryLockProbe
    {
        Mutex* mutex;
        std::atomic<int> result{-1};
    };

    void TryLockFromOtherThread(void* argument)
    {
        TryLockProbe* probe = static_cast<TryLockProbe*>(argument);
        bool taken = probe->mutex->TryLock();
        if (taken)
        {
            probe->mutex->Unlock();
        }
        probe->result = taken ? 1 : 0;
    }
}

TEST(ThreadMutex, TryLockFailsAcrossThreadsAndRecursesOnTheOwner)
{
    Mutex mutex;
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock()); // recursion on the owning thread

    TryLockProbe probe;
    probe.mutex = &mutex;
    Thread thread;
    ASSERT_TRUE(thread.Create(&TryLockFromOtherThread, &probe, 1, 0, 0, 0));
    thread.Join();
    thread.Destroy();
    EXPECT_EQ(0, probe.result.load());

    mutex.Unlock();
    // Two unlocks match the Lock plus the recursive TryLock; with only one, the mutex would still
    // be held and the second probe would report 0.
    mutex.Unlock();

    // Free again: the other thread now gets it.
    Thread second;
    ASSERT_TRUE(second.Create(&TryLockFromOtherThread, &probe, 1, 0, 0, 0));
    second.Join();
    second.Destroy();
    EXPECT_EQ(1, probe.result.load());
}
