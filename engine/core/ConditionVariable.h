#pragma once

// A condition variable over the engine's recursive Mutex.
//
// Wait(mutex) releases the mutex completely (however many times the calling
// thread holds it), sleeps until NotifyOne or NotifyAll, then takes the mutex
// back to the same depth. The caller must hold the mutex, and re-checks its
// condition in a loop: like every condition variable, a wait may also end
// without a notification.
// A notification can not be lost between the waiter's release of the mutex
// and its sleep: the waiter enters the variable's own lock before releasing
// the mutex, and notifiers take that lock before they wake anyone.

namespace Ambrel
{
    class Mutex;

    class ConditionVariable
    {
    public:
        ConditionVariable();
        ~ConditionVariable();

        void Wait(Mutex* mutex);
        void NotifyOne();
        void NotifyAll();

        // The number of threads inside Wait.
        int WaiterCountGet();

    private:
        ConditionVariable(const ConditionVariable&) = delete;
        ConditionVariable& operator=(const ConditionVariable&) = delete;

        // Platform lock and condition kept in place (no heap use).
        alignas(16) unsigned char storage[128];
    };
}
