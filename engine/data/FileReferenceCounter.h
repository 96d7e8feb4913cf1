#pragma once

#include <cstdint>

#include "core/Map.h"

// Shares one loaded resource per (file name, file manager): the texture,
// image, font and sound managers keep their loaded objects here. Add stores a
// resource with one reference; ReferenceAdd takes another; ReferenceRemove
// gives one back and returns the resource when the last one is gone, so the
// caller destroys it.

namespace Ambrel
{
    class FileManager;

    struct FileKey
    {
        uint32_t hash;            // CRC-32 of the file name
        char* fileName;           // the counter's own copy
        FileManager* fileManager;

        // By hash, then by file manager, then by strcmp of the names.
        bool operator<(const FileKey& other) const;
    };

    struct FileReferenceEntry
    {
        int referenceCount;
        void* data;
        int value;  // the owner's tag for the resource
    };

    class FileReferenceCounter
    {
    public:
        typedef Map<FileKey, FileReferenceEntry> EntryMap;
        typedef void (*EntryVisitor)(const FileKey& key, FileReferenceEntry& entry, void* userData);

        FileReferenceCounter() : heapId(0) {}

        void Init(int heapIdNew);
        // Forgets every entry (the resources themselves are the owner's).
        void Deinit();

        void Add(const char* fileName, FileManager* fileManager, void* data, int value);
        void* ReferenceAdd(const char* fileName, FileManager* fileManager);
        void* Get(const char* fileName, FileManager* fileManager);
        // The entry (null when absent), without counting.
        FileReferenceEntry* EntryGet(const char* fileName, FileManager* fileManager);
        void* ReferenceRemove(const char* fileName, FileManager* fileManager);
        void* ReferenceRemoveByData(void* data);
        // Copies the key (its name pointer stays the counter's) when found.
        bool FindByData(void* data, FileKey* keyOut);
        int SizeGet() const { return entries.SizeGet(); }
        // Calls visitor for every entry, in key order.
        void EntriesVisit(EntryVisitor visitor, void* userData);

    private:
        FileReferenceCounter(const FileReferenceCounter&);
        FileReferenceCounter& operator=(const FileReferenceCounter&);

        void* EntryRelease(EntryMap::Iterator& iterator);

        int heapId;
        EntryMap entries;
    };
}
