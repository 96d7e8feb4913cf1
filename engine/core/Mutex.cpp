/*
 * Implements Mutex by constructing a std::recursive_mutex in place inside the class's 64-byte,
 * 16-aligned storage. The destructor destroys it explicitly, and Lock, Unlock and TryLock forward
 * to it.
 */
#include "core/Mutex.h"

#include <mutex>
#include <new>

namespace Ambrel
{
    namespace
    {
        inline std::recursive_mutex* NativeMutex(void* storage)
        {
            return static_cast<std::recursive_mutex*>(storage);
        }
    }

    // The build fails if the platform mutex would not fit the storage.
    static_assert(sizeof(std::recursive_mutex) <= 64, "Mutex storage too small");
    static_assert(alignof(std::recursive_mutex) <= 16, "Mutex storage misaligned");

    Mutex::Mutex()
    {
        new (static_cast<void*>(storage)) std::recursive_mutex();
    }

    Mutex::~Mutex()
    {
        NativeMutex(storage)->~recursive_mutex();
    }

    void Mutex::Lock()
    {
        NativeMutex(storage)->lock();
    }

    void Mutex::Unlock()
    {
        NativeMutex(storage)->unlock();
    }

    bool Mutex::TryLock()
    {
        return NativeMutex(storage)->try_lock();
    }
}
