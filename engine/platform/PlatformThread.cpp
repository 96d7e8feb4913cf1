#include "platform/PlatformThread.h"

#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <mutex>
#include <thread>

namespace Ambrel
{
    static_assert(sizeof(pthread_t) <= sizeof(unsigned long), "pthread_t must fit the handle field");

    PlatformThread::PlatformThread()
        : function(nullptr), argument(nullptr), niceDelta(0), handle(0), started(false), joined(false),
          finished(false), priorityApplied(false)
    {
    }

    PlatformThread::~PlatformThread()
    {
        join();
    }

    bool PlatformThread::Start(PlatformThreadFunction threadFunction, void* threadArgument, int threadNiceDelta)
    {
        if (started || threadFunction == nullptr)
        {
            return false;
        }
        function = threadFunction;
        argument = threadArgument;
        niceDelta = threadNiceDelta;
        finished.store(false);
        priorityApplied.store(false);

        pthread_t thread;
        if (pthread_create(&thread, nullptr, &PlatformThread::Run, this) != 0)
        {
            return false;
        }
        handle = (unsigned long)thread;
        started = true;
        joined = false;
        return true;
    }

    void* PlatformThread::Run(void* self)
    {
        PlatformThread* thread = static_cast<PlatformThread*>(self);

        // Nice values are per thread on Linux and a new thread inherits its
        // creator's, so the thread adjusts itself before running the function.
        if (thread->niceDelta == 0)
        {
            thread->priorityApplied.store(true);
        }
        else
        {
            pid_t threadId = gettid();
            errno = 0;
            int nice = getpriority(PRIO_PROCESS, (id_t)threadId);
            if (errno == 0)
            {
                int target = nice + thread->niceDelta;
                target = target < -20 ? -20 : (target > 19 ? 19 : target);
                // EPERM / EACCES: raising the priority needs privileges that
                // normal users lack; the thread then keeps the inherited one.
                if (setpriority(PRIO_PROCESS, (id_t)threadId, target) == 0)
                {
                    thread->priorityApplied.store(true);
                }
            }
        }

        thread->function(thread->argument);
        thread->finished.store(true, std::memory_order_release);
        return nullptr;
    }

    bool PlatformThread::joinable() const
    {
        return started && !joined && !finished.load(std::memory_order_acquire);
    }

    void PlatformThread::join()
    {
        if (started && !joined)
        {
            pthread_join((pthread_t)handle, nullptr);
            joined = true;
        }
    }

    bool PlatformThread::PriorityAppliedCheck() const
    {
        return priorityApplied.load();
    }

    void PlatformThreadSleep(int milliseconds)
    {
        if (milliseconds <= 0)
        {
            return;
        }
        timespec remaining;
        remaining.tv_sec = milliseconds / 1000;
        remaining.tv_nsec = (long)(milliseconds % 1000) * 1000000L;
        // Signals interrupt nanosleep; sleep on for the rest of the time.
        while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
        {
        }
    }

    void PlatformThreadYield()
    {
        sched_yield();
    }

    uint32_t PlatformThreadMillisecondsGet()
    {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return (uint32_t)((uint64_t)now.tv_sec * 1000u + (uint64_t)now.tv_nsec / 1000000u);
    }

    int PlatformProcessorCountGet()
    {
        unsigned int count = std::thread::hardware_concurrency();
        if (count == 0)
        {
            long online = sysconf(_SC_NPROCESSORS_ONLN);
            count = online > 0 ? (unsigned int)online : 1;
        }
        return (int)count;
    }

    int PlatformThreadNiceGet()
    {
        errno = 0;
        int nice = getpriority(PRIO_PROCESS, (id_t)gettid());
        return errno == 0 ? nice : 0;
    }

    int PlatformRecursiveMutexHeldCountGet(void* recursiveMutex)
    {
        if (!recursiveMutex)
        {
            return 0;
        }
        // glibc keeps the owner's thread id and the recursion depth of a
        // recursive mutex in the mutex itself; the depth changes only in the
        // hands of the owner, so the owner may read it safely.
        pthread_mutex_t* mutex = static_cast<std::recursive_mutex*>(recursiveMutex)->native_handle();
        int owner = __atomic_load_n(&mutex->__data.__owner, __ATOMIC_RELAXED);
        if (owner != (int)gettid())
        {
            return 0;
        }
        return (int)mutex->__data.__count;
    }
}
