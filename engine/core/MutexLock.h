#pragma once

#include "core/Mutex.h"

namespace Ambrel
{
    // Scoped lock: takes the mutex in the constructor and releases it in the
    // destructor, but only when a mutex is given and the flag is set (heaps
    // that are not thread-safe pass false and take no lock).
    class MutexLock
    {
    public:
        explicit MutexLock(Mutex* mutex, bool enabled = true) : mutex(mutex), enabled(enabled)
        {
            if (mutex && enabled)
                mutex->Lock();
        }
        ~MutexLock()
        {
            if (mutex && enabled)
                mutex->Unlock();
        }

        MutexLock(const MutexLock&) = delete;
        MutexLock& operator=(const MutexLock&) = delete;

    private:
        Mutex* mutex;
        bool enabled;
    };
}
