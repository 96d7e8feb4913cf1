/*
 * Default bodies for File's optional operations: writing, flushing and hinting do nothing, and
 * ReadAt is built from PositionGet, PositionSet and Read.
 */
#include "data/File.h"

namespace Ambrel
{
    File::~File()
    {
    }

    int File::Write(const void* buffer, int size)
    {
        (void)buffer;
        (void)size;
        return 0;
    }

    bool File::Flush()
    {
        return true;
    }

    void File::Hint(int value)
    {
        (void)value;
    }

    int File::ReadAt(void* buffer, int size, int64_t offset)
    {
        // The position is saved first and restored after the read; a failed save or seek reads
        // nothing and returns 0.
        int64_t position = PositionGet();
        if (position < 0 || !PositionSet(offset, 0))
        {
            return 0;
        }
        int bytesRead = Read(buffer, size);
        PositionSet(position, 0);
        return bytesRead;
    }

    bool File::StateCheck()
    {
        return false;
    }
}
