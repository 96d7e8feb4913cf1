#pragma once

// A recursive lock: the thread that holds it may take it again, and must
// release it as many times as it took it.

namespace Ambrel
{
    class Mutex
    {
    public:
        Mutex();
        ~Mutex();

        Mutex(const Mutex&) = delete;
        Mutex& operator=(const Mutex&) = delete;

        void Lock();
        void Unlock();
        // True when the lock was taken without waiting (also when this thread
        // already holds it).
        bool TryLock();

        // Lower-case spellings so the standard lock helpers and
        // std::condition_variable_any accept a Mutex.
        void lock() { Lock(); }
        void unlock() { Unlock(); }
        bool try_lock() { return TryLock(); }

        // The platform lock object (a std::recursive_mutex).
        void* NativeGet() { return storage; }

    private:
        // Storage for the platform lock; kept opaque so that this header
        // stays free of the standard threading headers.
        alignas(16) unsigned char storage[64];
    };
}
