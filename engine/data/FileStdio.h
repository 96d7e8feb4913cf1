#pragma once

#include <cstdio>

#include "data/File.h"

// A file over a buffered standard stream. Opened and closed by
// FileManagerStdio; deleting one that is still open is a programming error.

namespace Ambrel
{
    class FileStdio : public File
    {
    public:
        FileStdio() : fileHandle(nullptr), readOnly(false) {}
        ~FileStdio() override;

        int Read(void* buffer, int size) override;
        int Write(const void* buffer, int size) override;
        bool Flush() override;
        int64_t SizeGet() override;
        int64_t PositionGet() override;
        bool PositionSet(int64_t offset, int origin) override;
        bool EndCheck() override;
        void Hint(int value) override;
        int ReadAt(void* buffer, int size, int64_t offset) override;
        bool StateCheck() override;

        FILE* fileHandle;  // null when closed
        // Opened for reading only: nothing buffered is waiting to be written,
        // so the size on disk is the size.
        bool readOnly;
    };
}
