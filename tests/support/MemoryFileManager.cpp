/*
 * Serves read-only files from a map of path to bytes and declared size: FileSet stores an entry,
 * Open returns a MemoryFile that reads that entry's string by reference, and Close deletes it.
 * Bytes past the stored string but within the declared size read as zeros.
 */
#include "MemoryFileManager.h"

#include <cstring>

MemoryFile::MemoryFile(const std::string& bytes, int64_t size) : bytes(bytes), size(size)
{
}

int MemoryFile::Read(void* buffer, int count)
{
    if (count <= 0 || position >= size)
        return 0;
    int64_t left = size - position;
    // read is the smaller of the request and what is left before size, and copied is the part of
    // it still backed by bytes. Example: 4 stored bytes, size 10, position 2, count 6 gives read 6
    // and copied 2, so four bytes are zeroed and the position ends at 8.
    int read = (int)((int64_t)count < left ? count : left);
    int64_t stored = (int64_t)bytes.size() - position;
    int copied = stored <= 0 ? 0 : (int)(stored < read ? stored : read);
    if (copied > 0)
        memcpy(buffer, bytes.data() + position, (size_t)copied);
    memset((char*)buffer + copied, 0, (size_t)(read - copied));
    position += read;
    return read;
}

bool MemoryFile::PositionSet(int64_t offset, int origin)
{
    // Origin 0 is the start, 1 the current position, and any other value the size; a position past
    // the size is allowed, and reads from it return 0.
    int64_t base = origin == 0 ? 0 : (origin == 1 ? position : size);
    if (offset > INT64_MAX - base || base + offset < 0)
        return false;
    position = base + offset;
    return true;
}

void MemoryFileManager::FileSet(const std::string& path, const std::string& bytes, int64_t size)
{
    Entry& entry = files[path];
    entry.bytes = bytes;
    // The size never drops below the byte count, so the default -1 means exactly the bytes.
    entry.size = size > (int64_t)bytes.size() ? size : (int64_t)bytes.size();
}

Ambrel::File* MemoryFileManager::Open(const char* path, int options, int heapId)
{
    (void)heapId;
    if (!path || options != Ambrel::FILE_OPEN_READ)
        return nullptr;
    auto found = files.find(path);
    if (found == files.end())
        return nullptr;
    return new MemoryFile(found->second.bytes, found->second.size);
}

bool MemoryFileManager::Close(Ambrel::File* file)
{
    delete file;
    return file != nullptr;
}

bool MemoryFileManager::ExistsCheck(const char* path)
{
    return path && files.count(path) != 0;
}
