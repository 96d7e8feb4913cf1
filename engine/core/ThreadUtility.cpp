/*
 * Thin forwarders from the engine's thread helpers to the platform layer, each passing its
 * argument and result through unchanged.
 */
#include "core/ThreadUtility.h"

#include "platform/PlatformThread.h"

namespace Ambrel
{
    void ThreadSleep(int milliseconds)
    {
        PlatformThreadSleep(milliseconds);
    }

    void ThreadYield()
    {
        PlatformThreadYield();
    }

    unsigned int ThreadMillisecondsGet()
    {
        return PlatformThreadMillisecondsGet();
    }

    int ProcessorCountGet()
    {
        return PlatformProcessorCountGet();
    }
}
