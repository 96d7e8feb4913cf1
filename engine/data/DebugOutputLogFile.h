#pragma once

// Connects the diagnostic channels to the log file "Log.txt" in the
// persistence folder. Install the hooks once at start-up, before
// DebugOutputInit; the log is then opened by DebugOutputInit when
// theFileManagerPersistence is set at that moment, and closed by
// DebugOutputDeinit through the manager that opened it.

namespace Ambrel
{
    void DebugOutputLogFileHooksInstall();
}
