/*
 * Keeps an ordered map from (file name, file manager) to a reference-counted entry holding the
 * owner's resource pointer and tag. Look-ups build a temporary key that borrows the caller's name.
 * Only Add stores a key, and it first swaps in a copy of the name taken from the counter's heap.
 * That copy is freed when the count falls to zero in EntryRelease, or for every entry in Deinit.
 * Init must run before any other call, because it binds the map to its comparison and allocator.
 */
#include "data/FileReferenceCounter.h"

#include <cstring>

#include "core/Assert.h"
#include "core/Crc32.h"
#include "core/Memory.h"
#include "core/StringUtility.h"

namespace Ambrel
{
    // Comparing the hashes first settles most comparisons with one integer test. strcmp runs only
    // when both the hash and the manager tie, so two different names with the same CRC-32 still
    // stay separate keys.
    bool FileKey::operator<(const FileKey& other) const
    {
        if (hash != other.hash)
        {
            return hash < other.hash;
        }
        if (fileManager != other.fileManager)
        {
            return (uintptr_t)fileManager < (uintptr_t)other.fileManager;
        }
        return strcmp(fileName, other.fileName) < 0;
    }

    namespace
    {
        // The map takes a plain function, so this wraps operator< by value.
        bool FileKeyLess(FileKey a, FileKey b)
        {
            return a < b;
        }

        // A key for look-ups: it borrows the caller's name.
        FileKey KeyMake(const char* fileName, FileManager* fileManager)
        {
            FileKey key;
            key.hash = Crc32String(fileName);
            // The const_cast is harmless for look-ups, which only read the name. Add replaces this
            // pointer with its own copy before inserting.
            key.fileName = const_cast<char*>(fileName);
            key.fileManager = fileManager;
            return key;
        }
    }

    void FileReferenceCounter::Init(int heapIdNew)
    {
        // An out-of-range heap id falls back to the default heap; for example, -1 gives
        // HEAP_DEFAULT.
        heapId = (heapIdNew >= 0 && heapIdNew < HEAP_COUNT) ? heapIdNew : HEAP_DEFAULT;
        entries.Init(FileKeyLess, allocatorTable[heapId]);
    }

    void FileReferenceCounter::Deinit()
    {
        for (EntryMap::Iterator iterator = entries.Begin(); iterator.ValidCheck(); iterator.Next())
        {
            char* name = iterator.KeyGet().fileName;
            // Each stored key owns its name copy, so every one is freed before the map itself
            // goes.
            StringFree(&name);
        }
        entries.Deinit();
    }

    void FileReferenceCounter::Add(const char* fileName, FileManager* fileManager, void* data, int value)
    {
        AMBREL_ASSERT(data);
        const char* filename = fileName;
        AMBREL_ASSERT(filename);
        if (!data || !filename)
        {
            return;
        }
        FileKey key = KeyMake(fileName, fileManager);
        FileReferenceEntry* existing = entries.ValueFind(key);
        if (existing)
        {
            // Already shared: the new registration replaces the old one.
            existing->referenceCount = 1;
            existing->data = data;
            existing->value = value;
            return;
        }
        // Only a new entry gets a copy of the name; if that copy cannot be made, nothing is
        // stored.
        key.fileName = StringDuplicate(fileName, heapId);
        if (!key.fileName)
        {
            return;
        }
        FileReferenceEntry entry;
        entry.referenceCount = 1;
        entry.data = data;
        entry.value = value;
        entries.Insert(key, entry);
    }

    FileReferenceEntry* FileReferenceCounter::EntryGet(const char* fileName, FileManager* fileManager)
    {
        if (!fileName)
        {
            return nullptr;
        }
        return entries.ValueFind(KeyMake(fileName, fileManager));
    }

    void* FileReferenceCounter::ReferenceAdd(const char* fileName, FileManager* fileManager)
    {
        FileReferenceEntry* entry = EntryGet(fileName, fileManager);
        if (!entry)
        {
            return nullptr;
        }
        entry->referenceCount++;
        return entry->data;
    }

    void* FileReferenceCounter::Get(const char* fileName, FileManager* fileManager)
    {
        FileReferenceEntry* entry = EntryGet(fileName, fileManager);
        return entry ? entry->data : nullptr;
    }

    // Decrements the count and keeps the entry while a reference remains. At zero it removes the
    // entry and hands back the data for the caller to destroy; for example, a count of 2 drops to
    // 1 and the call returns null.
    void* FileReferenceCounter::EntryRelease(EntryMap::Iterator& iterator)
    {
        FileReferenceEntry& entry = iterator.ValueGet();
        entry.referenceCount--;
        if (entry.referenceCount >= 1)
        {
            return nullptr;
        }
        void* data = entry.data;
        // The name pointer is read before Remove, because the key storage goes with the entry; the
        // name is freed only after that.
        char* name = iterator.KeyGet().fileName;
        entries.Remove(iterator);
        StringFree(&name);
        return data;
    }

    void* FileReferenceCounter::ReferenceRemove(const char* fileName, FileManager* fileManager)
    {
        if (!fileName)
        {
            return nullptr;
        }
        EntryMap::Iterator iterator = entries.Find(KeyMake(fileName, fileManager));
        if (!iterator.ValidCheck())
        {
            return nullptr;
        }
        return EntryRelease(iterator);
    }

    void* FileReferenceCounter::ReferenceRemoveByData(void* data)
    {
        for (EntryMap::Iterator iterator = entries.Begin(); iterator.ValidCheck(); iterator.Next())
        {
            if (iterator.ValueGet().data == data)
            {
                // Returning right after the release matters, since the iterator is no longer used
                // once its entry may have been removed. Only the first entry holding this data is
                // released.
                return EntryRelease(iterator);
            }
        }
        return nullptr;
    }

    bool FileReferenceCounter::FindByData(void* data, FileKey* keyOut)
    {
        for (EntryMap::Iterator iterator = entries.Begin(); iterator.ValidCheck(); iterator.Next())
        {
            if (iterator.ValueGet().data == data)
            {
                if (keyOut)
                {
                    *keyOut = iterator.KeyGet();
                }
                return true;
            }
        }
        return false;
    }

    void FileReferenceCounter::EntriesVisit(EntryVisitor visitor, void* userData)
    {
        if (!visitor)
        {
            return;
        }
        for (EntryMap::Iterator iterator = entries.Begin(); iterator.ValidCheck(); iterator.Next())
        {
            visitor(iterator.KeyGet(), iterator.ValueGet(), userData);
        }
    }
}
