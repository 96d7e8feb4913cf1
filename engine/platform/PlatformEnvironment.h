#pragma once

#include <cstdint>

// The automation variables. They are read once, on first use; without them the
// program behaves as it would on a user's desktop.
//   AMBREL_AUTOMATION=1       message boxes never wait
//   AMBREL_FRAME_MS=n         the millisecond clock advances n per main-loop iteration
//   AMBREL_INPUT=file         input script replayed instead of the real devices
//   AMBREL_LOCAL_TIME=HH:MM   the local time of day the program sees
//   AMBREL_SEED=n             the random generator's seed
//   AMBREL_RECORD=file        the input of the run is recorded to file as a script

namespace Ambrel
{
    bool PlatformAutomationCheck();

    // 0 when the real clock runs.
    uint32_t PlatformFrameMsGet();

    // The input script's path, or null.
    const char* PlatformInputScriptGet();

    // The recording's path, or null.
    const char* PlatformRecordPathGet();

    // True (and the time of day) when AMBREL_LOCAL_TIME holds a valid HH:MM.
    bool PlatformLocalTimeOverrideGet(int* hour, int* minute);

    // True (and the seed) when AMBREL_SEED holds a number.
    bool PlatformSeedOverrideGet(uint32_t* seed);

    // Reads the variables again (tests that change them). Not thread-safe:
    // call it while no other thread asks for them.
    void PlatformEnvironmentReload();
}
