/*
 * Implements the file interface over a C stdio stream held in fileHandle, with seeking and
 * positions done through the platform stream helpers. Reads and writes on a closed file or with
 * bad arguments return 0 instead of touching the stream.
 */
#include "data/FileStdio.h"

#include "core/Assert.h"
#include "platform/PlatformFileSystem.h"

namespace Ambrel
{
    FileStdio::~FileStdio()
    {
        // The manager must close the stream and clear fileHandle before the object is deleted.
        AMBREL_ASSERT(!fileHandle);
    }

    int FileStdio::Read(void* buffer, int size)
    {
        if (!fileHandle || !buffer || size <= 0)
        {
            return 0;
        }
        return (int)fread(buffer, 1, (size_t)size, fileHandle);
    }

    int FileStdio::Write(const void* buffer, int size)
    {
        if (!fileHandle || !buffer || size <= 0)
        {
            return 0;
        }
        return (int)fwrite(buffer, 1, (size_t)size, fileHandle);
    }

    bool FileStdio::Flush()
    {
        return fileHandle && fflush(fileHandle) == 0;
    }

    int64_t FileStdio::SizeGet()
    {
        // A read-only file asks the platform for the size directly, and falls back to seeking when
        // that returns a negative value.
        if (readOnly)
        {
            int64_t fileSize = PlatformStreamFileSizeGet(fileHandle);
            if (fileSize >= 0)
            {
                return fileSize;
            }
        }
        int64_t position = PlatformStreamPositionGet(fileHandle);
        // Saves the position, seeks to the end (origin 2) and reads the position there as the
        // size, then seeks back. Any failure gives -1.
        if (position < 0 || !PlatformStreamSeek(fileHandle, 0, 2))
        {
            return -1;
        }
        int64_t size = PlatformStreamPositionGet(fileHandle);
        if (!PlatformStreamSeek(fileHandle, position, 0))
        {
            return -1;
        }
        return size;
    }

    int64_t FileStdio::PositionGet()
    {
        return PlatformStreamPositionGet(fileHandle);
    }

    bool FileStdio::PositionSet(int64_t offset, int origin)
    {
        return PlatformStreamSeek(fileHandle, offset, origin);
    }

    bool FileStdio::EndCheck()
    {
        // A closed file counts as ended, so read loops stop.
        return !fileHandle || feof(fileHandle) != 0;
    }

    void FileStdio::Hint(int value)
    {
        (void)value;
    }

    int FileStdio::ReadAt(void* buffer, int size, int64_t offset)
    {
        // The read happens at the absolute offset, and the earlier position is restored
        // afterwards, so sequential reads carry on where they were. If the position cannot be read
        // or the seek fails, it returns 0 without reading.
        int64_t position = PlatformStreamPositionGet(fileHandle);
        if (position < 0 || !PlatformStreamSeek(fileHandle, offset, 0))
        {
            return 0;
        }
        int bytesRead = Read(buffer, size);
        PlatformStreamSeek(fileHandle, position, 0);
        return bytesRead;
    }

    bool FileStdio::StateCheck()
    {
        // Always false for this stream.
        return false;
    }
}
