/*
 * Tests the thread wrapper's life cycle (Create, Join, Destroy), how priority levels map to
 * priorities and nice values, and the sleep and processor-count helpers. AssertionRecorder puts in
 * a handler that records failed assertions from any thread, and puts the previous handler back
 * when it goes out of scope. Gate carries atomic flags between a test and the function its thread
 * runs: WaitForRelease spins until release is set, and NiceRecord stores the nice value seen on
 * the new thread.
 */
#include "core/Assert.h"
#include "core/Memory.h"
#include "core/Mutex.h"
#include "core/Thread.h"
#include "core/ThreadUtility.h"
#include "platform/PlatformThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

using namespace Ambrel;

namespace
{
    // Records failed assertions (from any thread) while installed.
    struct AssertionRecorder
    {
        // Handle is a static function, so the state it writes is static too; lock guards
        // lastExpression, because a string is not updated atomically.
        static std::mutex lock;
        static std::string lastExpression;
        static std::atomic<int> count;
        static std::atomic<bool>* releaseOnAssertion;

        AssertionHandler previous;

        AssertionRecorder()
        {
            // The statics outlive each recorder, so they are reset here; otherwise counts from an
            // earlier test would carry over.
            count = 0;
            lastExpression.clear();
            releaseOnAssertion = nullptr;
            previous = AssertionHandlerSet(&Handle);
        }
        ~AssertionRecorder()
        {
            AssertionHandlerSet(previous);
            releaseOnAssertion = nullptr;
        }

        // It may run on whichever thread failed. It stores the expression, then sets
        // releaseOnAssertion when one is given, so a thread spinning on that gate can return.
        static void Handle(const char* expression, const char*, int)
        {
            {
                std::lock_guard<std::mutex> guard(lock);
                lastExpression = expression;
            }
            count++;
            if (releaseOnAssertion)
            {
                releaseOnAssertion->store(true);
            }
        }

        std::string LastGet()
        {
            std::lock_guard<std::mutex> guard(lock);
            return lastExpression;
        }
    };
    std::mutex AssertionRecorder::lock;
    std::string AssertionRecorder::lastExpression;
    std::atomic<int> AssertionRecorder::count(0);
    std::atomic<bool>* AssertionRecorder::releaseOnAssertion = nullptr;

    struct Gate
    {
        std::atomic<bool> release{false};
        std::atomic<bool> started{false};
        std::atomic<bool> finished{false};
        std::atomic<int> nice{0};
    };

    // Spins with ThreadYield until release is set; started tells the test that the function is
    // running, and finished that it got past the wait.
    void WaitForRelease(void* argument)
    {
        Gate* gate = static_cast<Gate*>(argument);
        gate->started = true;
        while (!gate->release.load())
        {
            ThreadYield();
        }
        gate->finished = true;
    }

    void NiceRecord(void* argument)
    {
        Gate* gate = static_cast<Gate*>(argument);
        gate->nice = PlatformThreadNiceGet();
        gate->finished = true;
    }
}

TEST(Thread, RunsFunctionAndJoins)
{
    Gate gate;
    // Released before Create, so the function returns at once and Join only waits for a short run.
    gate.release = true;
    Thread thread;
    ASSERT_TRUE(thread.Create(&WaitForRelease, &gate, THREAD_PRIORITY_LEVEL_NORMAL, 4096, HEAP_SOUND_THREAD, 4));
    EXPECT_TRUE(thread.CreatedCheck());
    thread.Join();
    EXPECT_TRUE(gate.finished.load());
    EXPECT_FALSE(thread.RunningCheck());
    thread.Join(); // a second join returns at once
    thread.Destroy();
    EXPECT_FALSE(thread.CreatedCheck());
    thread.Destroy(); // nothing left to destroy
}

TEST(Thread, DestroyAfterFunctionReturnedNeedsNoJoin)
{
    AssertionRecorder recorder;
    Gate gate;
    gate.release = true;
    Thread thread;
    // RunningCheck is polled instead of calling Join; Destroy must then pass without an assertion,
    // because the function has already returned.
    ASSERT_TRUE(thread.Create(&WaitForRelease, &gate, 1, 0, HEAP_DEFAULT, 0));
    while (thread.RunningCheck())
    {
        ThreadYield();
    }
    thread.Destroy();
    EXPECT_EQ(0, recorder.count.load());
}

// Destroying a running thread is a fault of the owner: it trips the check,
// and the safe path waits for the function to return instead of ending the
// process or leaving the thread running on freed memory.
TEST(Thread, DestroyWhileRunningAssertsThenWaitsForTheFunction)
{
    AssertionRecorder recorder;
    Gate gate;
    // Without this link Destroy would wait forever: the function spins until release is set, and
    // the handler sets it when Destroy's check fails.
    AssertionRecorder::releaseOnAssertion = &gate.release;
    Thread thread;
    ASSERT_TRUE(thread.Create(&WaitForRelease, &gate, 1, 0, HEAP_DEFAULT, 0));
    while (!gate.started.load())
    {
        ThreadYield();
    }
    thread.Destroy();
    EXPECT_EQ(1, recorder.count.load());
    EXPECT_EQ("!internalThread->joinable()", recorder.LastGet());
    EXPECT_TRUE(gate.finished.load());
    EXPECT_FALSE(thread.CreatedCheck());
}

TEST(Thread, PriorityLevels)
{
    struct Case
    {
        int level;
        int priority;
    };
    // Each pair maps a level to PriorityGet's result: levels 0 to 4 give -1, 0, 1, 2 and 15, while
    // 7 and the out-of-range -1 and 5 give 0.
    const Case cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 15}, {7, 0}, {-1, 0}, {5, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.priority, Thread::PriorityGet(c.level)) << "level " << c.level;
    }
    // Priority 0 (level 7) gives no nice change and -1 (level 0) adds 1; level 4 must get a
    // smaller nice delta than level 3, which means a higher priority.
    EXPECT_EQ(0, Thread::NiceDeltaGet(Thread::PriorityGet(7)));
    EXPECT_EQ(1, Thread::NiceDeltaGet(Thread::PriorityGet(0)));
    EXPECT_LT(Thread::NiceDeltaGet(Thread::PriorityGet(4)), Thread::NiceDeltaGet(Thread::PriorityGet(3)));
}

// Level 7 runs at the creator's priority; lowering (level 0) is always
// allowed; raising (level 4) may be refused for normal users, and the thread
// then still runs, at the normal priority.
TEST(Thread, PriorityAppliedToTheNewThread)
{
    AssertionRecorder recorder;
    int creatorNice = PlatformThreadNiceGet();
    struct Case
    {
        int level;
        int expectedDelta;
    };
    // Deltas from the creator's nice: levels 7 and 1 keep it, level 0 adds 1, and level 4
    // subtracts 10.
    const Case cases[] = {{7, 0}, {1, 0}, {0, 1}, {4, -10}};
    for (const Case& c : cases)
    {
        Gate gate;
        Thread thread;
        ASSERT_TRUE(thread.Create(&NiceRecord, &gate, c.level, 4096, HEAP_DEFAULT, 0));
        thread.Join();
        EXPECT_TRUE(gate.finished.load());
        int expected = creatorNice + c.expectedDelta;
        // Clamped to the nice range -20 to 19: a creator at 15 with level 0 expects 16, and one at
        // -15 with level 4 expects -25, which clamps to -20.
        expected = expected < -20 ? -20 : (expected > 19 ? 19 : expected);
        if (thread.PriorityAppliedCheck())
        {
            EXPECT_EQ(expected, gate.nice.load()) << "level " << c.level;
        }
        else
        {
            // A refused change is accepted only for a negative delta.
            EXPECT_LT(c.expectedDelta, 0) << "only a raise may be refused, level " << c.level;
            EXPECT_EQ(creatorNice, gate.nice.load()) << "level " << c.level;
        }
        thread.Destroy();
    }
    EXPECT_EQ(0, recorder.count.load());
}

TEST(Thread, SleepAndProcessorCount)
{
    auto start = std::chrono::steady_clock::now();
    // Zero and negative durations must return promptly; both together must take under one second.
    ThreadSleep(0);
    ThreadSleep(-5);
    auto afterZero = std::chrono::steady_clock::now();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(afterZero - start).count(), 1000);

    ThreadSleep(30);
    auto afterSleep = std::chrono::steady_clock::now();
    // Measured on the steady clock, which wall-clock changes do not move.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(afterSleep - afterZero).count(), 30);

    ThreadYield();
    EXPECT_GE(ProcessorCountGet(), 1);
}
