#include "data/DebugOutputLogFile.h"

#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/File.h"
#include "data/FileManager.h"

namespace Ambrel
{
    namespace
    {
        // There is at most one log open; it is closed through the manager
        // that opened it even if theFileManagerPersistence changed since.
        FileManager* logFileManager = nullptr;

        // A failed open reports a Warning, which is written to the channels
        // again; the nested call must not try to open the log a second time.
        bool logOpening = false;

        void* LogFileOpen(const char* fileName)
        {
            FileManager* manager = theFileManagerPersistence;
            if (manager == nullptr || logOpening || logFileManager != nullptr)
            {
                return nullptr;
            }
            logOpening = true;
            File* file = manager->Open(fileName, FILE_OPEN_WRITE, HEAP_DEFAULT);
            logOpening = false;
            if (file != nullptr)
            {
                logFileManager = manager;
            }
            return file;
        }

        void LogFileWrite(void* file, const char* data, int size)
        {
            if (file == nullptr || data == nullptr || size <= 0)
            {
                return;
            }
            File* logFile = static_cast<File*>(file);
            logFile->Write(data, size);
            // Kept on disk as it goes, so the log survives a crash.
            logFile->Flush();
        }

        void LogFileClose(void* file)
        {
            FileManager* manager = logFileManager;
            logFileManager = nullptr;
            if (file != nullptr && manager != nullptr)
            {
                manager->Close(static_cast<File*>(file));
            }
        }
    }

    void DebugOutputLogFileHooksInstall()
    {
        static const DebugOutputLogHooks hooks = {LogFileOpen, LogFileWrite, LogFileClose};
        DebugOutputLogHooksSet(&hooks);
    }
}
