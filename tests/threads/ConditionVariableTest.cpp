/*
 * Tests the engine's condition variable with real threads. Several producers and consumers pass
 * numbered messages through a bounded ring guarded by one mutex, and a waiter that holds a
 * recursive mutex twice checks that Wait gives up every level and takes them all back. Besides
 * their own argument structs, the threads share only the Channel or the waiter's mutex and flag,
 * and each test joins its threads before checking results, so the checks read settled data.
 */
#include "core/ConditionVariable.h"
#include "core/Mutex.h"
#include "core/MutexLock.h"
#include "core/Thread.h"
#include "core/ThreadUtility.h"
#include "platform/PlatformThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Ambrel;

namespace
{
    // A bounded queue of message numbers guarded by one mutex and two
    // condition variables, the way the sound thread's request queue works.
    struct Channel
    {
        static const int CAPACITY = 8;

        Mutex mutex;
        ConditionVariable notEmpty;
        ConditionVariable notFull;
        int ring[CAPACITY] = {};
        int head = 0;
        int count = 0;
        bool closed = false;

        void Put(int value)
        {
            MutexLock lock(&mutex);
            while (count == CAPACITY)
            {
                notFull.Wait(&mutex);
            }
            // The tail slot wraps around the ring: head 6 and count 3 put the value in slot 1.
            ring[(head + count) % CAPACITY] = value;
            count++;
            notEmpty.NotifyOne();
        }

        // False once closed and drained.
        bool Take(int* value)
        {
            MutexLock lock(&mutex);
            while (count == 0 && !closed)
            {
                notEmpty.Wait(&mutex);
            }
            // Reached with count 0 only after Close, so values put before closing are still taken
            // before false is returned.
            if (count == 0)
            {
                return false;
            }
            *value = ring[head];
            head = (head + 1) % CAPACITY;
            count--;
            notFull.NotifyOne();
            return true;
        }

        void Close()
        {
            MutexLock lock(&mutex);
            closed = true;
            // Every blocked consumer must see closed; NotifyOne would wake just one and leave the
            // rest waiting on an empty queue.
            notEmpty.NotifyAll();
        }
    };

    struct Producer
    {
        Channel* channel;
        int first;
        int count;
    };

    struct Consumer
    {
        Channel* channel;
        std::vector<int> received;
    };

    void Produce(void* argument)
    {
        Producer* producer = static_cast<Producer*>(argument);
        for (int i = 0; i < producer->count; i++)
        {
            producer->channel->Put(producer->first + i);
        }
    }

    void Consume(void* argument)
    {
        Consumer* consumer = static_cast<Consumer*>(argument);
        int value;
        while (consumer->channel->Take(&value))
        {
            consumer->received.push_back(value);
        }
    }

    void RunProducersAndConsumers()
    {
        const int producerCount = 4;
        const int consumerCount = 3;
        const int messagesPerProducer = 2500;

        Channel channel;
        Producer producers[producerCount];
        Consumer consumers[consumerCount];
        Thread producerThreads[producerCount];
        Thread consumerThreads[consumerCount];

        // Consumers start first, so early Takes wait on the empty queue and go through the wake-up
        // path.
        for (int i = 0; i < consumerCount; i++)
        {
            consumers[i].channel = &channel;
            ASSERT_TRUE(consumerThreads[i].Create(&Consume, &consumers[i], 1, 0, 0, 0));
        }
        for (int i = 0; i < producerCount; i++)
        {
            // Producer i sends the range i*2500 to i*2500+2499, so a value's producer is value /
            // 2500.
            producers[i] = Producer{&channel, i * messagesPerProducer, messagesPerProducer};
            ASSERT_TRUE(producerThreads[i].Create(&Produce, &producers[i], 1, 0, 0, 0));
        }
        for (Thread& thread : producerThreads)
        {
            thread.Join();
            thread.Destroy();
        }
        // Closed only after every producer has joined, so no Put comes after Close and every
        // message is in the ring or already taken when the consumers drain it.
        channel.Close();
        for (Thread& thread : consumerThreads)
        {
            thread.Join();
            thread.Destroy();
        }

        std::vector<int> seen(producerCount * messagesPerProducer, 0);
        for (Consumer& consumer : consumers)
        {
            // Each consumer gets a subsequence of the queue's order, so within one consumer each
            // producer's values must still rise; -1 is below any first value.
            int previousFromProducer[producerCount];
            for (int& p : previousFromProducer)
            {
                p = -1;
            }
            for (int value : consumer.received)
            {
                ASSERT_GE(value, 0);
                ASSERT_LT(value, (int)seen.size());
                seen[value]++;
                // Each producer's messages leave the queue in the order they went in.
                int producer = value / messagesPerProducer;
                // Example: value 5003 comes from producer 2 and must exceed the last value this
                // consumer had from producer 2.
                EXPECT_LT(previousFromProducer[producer], value);
                previousFromProducer[producer] = value;
            }
        }
        int lost = 0;
        int duplicated = 0;
        // seen counts each message over all consumers: 0 means lost, above 1 means delivered
        // twice.
        for (int count : seen)
        {
            lost += count == 0;
            duplicated += count > 1;
        }
        EXPECT_EQ(0, lost);
        EXPECT_EQ(0, duplicated);
        // With all threads joined, neither condition variable should still count a waiter.
        EXPECT_EQ(0, channel.notEmpty.WaiterCountGet());
        EXPECT_EQ(0, channel.notFull.WaiterCountGet());
    }

    struct Waiter
    {
        Mutex* mutex;
        ConditionVariable* condition;
        bool* ready;
        std::atomic<bool> waiting{false};
        int depthAfterWait = 0;
    };

    // Locks twice before raising waiting, so once the main thread sees waiting the mutex is held
    // at depth 2 and only Wait can release it.
    void WaitTwiceLocked(void* argument)
    {
        Waiter* waiter = static_cast<Waiter*>(argument);
        waiter->mutex->Lock();
        waiter->mutex->Lock();
        waiter->waiting = true;
        // ready is read under the mutex, and the loop also covers wake-ups that come while it is
        // still false.
        while (!*waiter->ready)
        {
            waiter->condition->Wait(waiter->mutex);
        }
        waiter->depthAfterWait = PlatformRecursiveMutexHeldCountGet(waiter->mutex->NativeGet());
        waiter->mutex->Unlock();
        waiter->mutex->Unlock();
    }
}

TEST(ThreadConditionVariable, ProducersAndConsumersPassEveryMessageOnce)
{
    RunProducersAndConsumers();
}

// A waiter holding the mutex twice must let the notifier in, and must hold it
// twice again when the wait returns.
TEST(ThreadConditionVariable, WaitRestoresRecursionDepth)
{
    Mutex mutex;
    ConditionVariable condition;
    bool ready = false;
    Waiter waiter;
    waiter.mutex = &mutex;
    waiter.condition = &condition;
    waiter.ready = &ready;

    Thread thread;
    ASSERT_TRUE(thread.Create(&WaitTwiceLocked, &waiter, 1, 0, 0, 0));
    // Spins until the waiter holds the mutex, so the TryLock loop below can only succeed once Wait
    // has released both levels.
    while (!waiter.waiting.load())
    {
        ThreadYield();
    }

    // Wait for the mutex with a deadline instead of hanging if the wait kept it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool locked = false;
    while (!(locked = mutex.TryLock()) && std::chrono::steady_clock::now() < deadline)
    {
        ThreadSleep(1);
    }
    if (!locked)
    {
        // The waiter still holds the mutex and can never be woken: report and
        // end the run rather than hang in the thread's clean-up.
        ADD_FAILURE() << "the waiter did not release the mutex";
        // _Exit skips stdio flushing, so the failure text is flushed first.
        fflush(stdout);
        std::_Exit(1);
    }
    // Set while holding the mutex, so the waiter cannot miss it between its check of ready and its
    // Wait.
    ready = true;
    condition.NotifyAll();
    mutex.Unlock();

    thread.Join();
    thread.Destroy();
    EXPECT_EQ(2, waiter.depthAfterWait);
    EXPECT_TRUE(mutex.TryLock()); // free again
    mutex.Unlock();
}

TEST(ThreadConditionVariable, NotifyWithoutWaitersIsHarmless)
{
    ConditionVariable condition;
    // Notifying with nobody waiting must leave the waiter count at zero.
    condition.NotifyOne();
    condition.NotifyAll();
    EXPECT_EQ(0, condition.WaiterCountGet());
}
