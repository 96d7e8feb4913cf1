#pragma once

// A read-only file manager over files held in memory, for tests and fuzz
// targets that feed a parser through Files without touching the disk. A file
// may be given a larger size than its bytes: the rest reads as zeros (a huge
// file that costs nothing).

#include <cstdint>
#include <map>
#include <string>

#include "data/File.h"
#include "data/FileManager.h"

class MemoryFile : public Ambrel::File
{
public:
    MemoryFile(const std::string& bytes, int64_t size);
    int Read(void* buffer, int size) override;
    int64_t SizeGet() override { return size; }
    int64_t PositionGet() override { return position; }
    bool PositionSet(int64_t offset, int origin) override;
    bool EndCheck() override { return position >= size; }

private:
    const std::string& bytes;
    int64_t size;
    int64_t position = 0;
};

class MemoryFileManager : public Ambrel::FileManager
{
public:
    // Adds or replaces a file; size (when larger) pads it with zeros.
    void FileSet(const std::string& path, const std::string& bytes, int64_t size = -1);
    void FilesClear() { files.clear(); }

    Ambrel::File* Open(const char* path, int options, int heapId) override;
    bool Close(Ambrel::File* file) override;
    bool ExistsCheck(const char* path) override;
    bool FileCheck(const char* path) override { return ExistsCheck(path); }

private:
    struct Entry
    {
        std::string bytes;
        int64_t size;
    };
    std::map<std::string, Entry> files;
};
