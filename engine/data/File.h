#pragma once

#include <cstdint>

// An open file. Files are made by a FileManager's Open and must be closed
// through the same manager's Close, which also deletes the object.

namespace Ambrel
{
    class File
    {
    public:
        File() {}
        virtual ~File();

        // Bytes read (fewer at the end of the file or on an error).
        virtual int Read(void* buffer, int size) = 0;
        // Bytes written; the base class writes nothing.
        virtual int Write(const void* buffer, int size);
        virtual bool Flush();
        // Size in bytes; the position is kept. -1 when it cannot be found.
        virtual int64_t SizeGet() = 0;
        virtual int64_t PositionGet() = 0;
        // origin: 0 from the start, 1 from the current position, any other
        // value from the end.
        virtual bool PositionSet(int64_t offset, int origin) = 0;
        virtual bool EndCheck() = 0;
        virtual void Hint(int value);
        // Reads at an offset from the start and restores the position.
        virtual int ReadAt(void* buffer, int size, int64_t offset);
        virtual bool StateCheck();

    private:
        File(const File&);
        File& operator=(const File&);
    };
}
