#include "core/ConditionVariable.h"

#include "core/Assert.h"
#include "core/Mutex.h"
#include "platform/PlatformThread.h"

#include <condition_variable>
#include <mutex>
#include <new>

namespace Ambrel
{
    namespace
    {
        struct ConditionVariableInternal
        {
            std::mutex lock;
            std::condition_variable wake;
            int waiterCount = 0;
        };

        ConditionVariableInternal& InternalGet(unsigned char* storage)
        {
            return *std::launder(reinterpret_cast<ConditionVariableInternal*>(storage));
        }
    }

    ConditionVariable::ConditionVariable()
    {
        static_assert(sizeof(ConditionVariableInternal) <= sizeof(storage), "storage too small");
        static_assert(alignof(ConditionVariableInternal) <= 16, "storage alignment too small");
        new (storage) ConditionVariableInternal();
    }

    ConditionVariable::~ConditionVariable()
    {
        ConditionVariableInternal& internal = InternalGet(storage);
        AMBREL_ASSERT(internal.waiterCount == 0);
        internal.~ConditionVariableInternal();
    }

    void ConditionVariable::Wait(Mutex* mutex)
    {
        AMBREL_ASSERT(mutex);
        if (!mutex)
        {
            return;
        }
        // The mutex is recursive: release it as often as this thread holds it,
        // and take it back as often afterwards.
        int heldCount = PlatformRecursiveMutexHeldCountGet(mutex->NativeGet());
        AMBREL_ASSERT(heldCount > 0);
        if (heldCount <= 0)
        {
            // Not held by this thread: nothing to release; return as a wait
            // that ended without a notification.
            return;
        }

        ConditionVariableInternal& internal = InternalGet(storage);
        std::unique_lock<std::mutex> guard(internal.lock);
        internal.waiterCount++;
        // Released only now, inside the variable's lock: a notifier that
        // changes the condition after this point must take that lock first,
        // which it gets only once this thread sleeps in wait().
        for (int i = 0; i < heldCount; i++)
        {
            mutex->Unlock();
        }
        internal.wake.wait(guard);
        internal.waiterCount--;
        guard.unlock();
        for (int i = 0; i < heldCount; i++)
        {
            mutex->Lock();
        }
    }

    void ConditionVariable::NotifyOne()
    {
        ConditionVariableInternal& internal = InternalGet(storage);
        std::lock_guard<std::mutex> guard(internal.lock);
        if (internal.waiterCount > 0)
        {
            internal.wake.notify_one();
        }
    }

    void ConditionVariable::NotifyAll()
    {
        ConditionVariableInternal& internal = InternalGet(storage);
        std::lock_guard<std::mutex> guard(internal.lock);
        if (internal.waiterCount > 0)
        {
            internal.wake.notify_all();
        }
    }

    int ConditionVariable::WaiterCountGet()
    {
        ConditionVariableInternal& internal = InternalGet(storage);
        std::lock_guard<std::mutex> guard(internal.lock);
        return internal.waiterCount;
    }
}
