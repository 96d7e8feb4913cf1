/*
 * Implements the shared part of FileManager: root-folder setup, whole-file loading into
 * caller-owned buffers, text loading and the graphics path search, all on top of the Open, Close
 * and ExistsCheck a subclass supplies. Every Load overload, TextLoad and GraphicsPathLoad funnel
 * into the seven-argument Load, which opens, sizes, allocates, reads in pieces and closes. The
 * file-system queries and changes here are defaults that answer false, null or 0.
 */
#include "data/FileManager.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "core/Allocator.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/Table.h"
#include "core/StringUtility.h"
#include "core/Unicode.h"
#include "data/File.h"
#include "data/GraphicsPathManager.h"

namespace Ambrel
{
    FileManager* theFileManager = nullptr;
    FileManager* theFileManagerPersistence = nullptr;

    // Whole files are read in pieces no larger than this.
    static const int LOAD_READ_PIECE = 1 << 30;

    FileManager::FileManager()
    {
        root[0] = 0;
    }

    FileManager::~FileManager()
    {
    }

    bool FileManager::Init(const char* rootPath)
    {
        // The root is cleared before any check, so a failed Init leaves an empty root and paths
        // then resolve against the working folder.
        root[0] = 0;
        if (!rootPath || !*rootPath)
        {
            return true;
        }
        size_t length = strlen(rootPath);
        // Room is needed for the text, a possible "/" and the terminator: a 257-byte path passes
        // (257 + 2 = 259) and gets "/" at index 257 and a zero at 258.
        if (length + 2 > 259)
        {
            WarningPrintf("FileManager::Init -- root folder path is too long (%d bytes): \"%s\"\n", (int)length, rootPath);
            return false;
        }
        memcpy(root, rootPath, length + 1);
        // Empty text returned earlier, so length is at least 1 and root[length - 1] is in range.
        if (root[length - 1] != '/')
        {
            root[length] = '/';
            root[length + 1] = 0;
        }
        return true;
    }

    void FileManager::Deinit()
    {
    }

    void* FileManager::Load(const char* path, int* sizeOut, Allocator* allocator, int extraBytes)
    {
        // Fixes alignment 4, HEAP_DEFAULT and HEAP_TEMP for the File object; the allocator path of
        // the loader takes no alignment.
        return Load(path, sizeOut, allocator, 4, HEAP_DEFAULT, extraBytes, HEAP_TEMP);
    }

    void* FileManager::Load(const char* path, int* sizeOut, int alignment, int heapId, int extraBytes)
    {
        return Load(path, sizeOut, nullptr, alignment, heapId, extraBytes, HEAP_TEMP);
    }

    void* FileManager::Load(const char* path, int* sizeOut, Allocator* allocator, int alignment, int heapId, int extraBytes, int fileHeapId)
    {
        // A negative extraBytes is refused before the file is opened.
        if (extraBytes < 0)
        {
            return nullptr;
        }
        File* file = Open(path, FILE_OPEN_READ, fileHeapId);
        if (!file)
        {
            return nullptr;
        }
        // Sizes travel as int: a file and its extra bytes must stay below 2 GiB.
        int64_t size = file->SizeGet();
        // With extraBytes 1 a file of INT_MAX bytes fails, since INT_MAX + 1 does not fit an int;
        // a zero-byte file also yields null.
        if (size <= 0 || size > (int64_t)INT_MAX || size + extraBytes > (int64_t)INT_MAX)
        {
            Close(file);
            return nullptr;
        }
        // The extra bytes follow the file data and are not written here; TextLoad uses one for its
        // terminator.
        int total = (int)size + extraBytes;
        unsigned char* buffer;
        if (allocator)
        {
            buffer = (unsigned char*)allocator->Allocate(total);
        }
        else
        {
            // Heap buffers are aligned to at least 4 bytes; a smaller requested alignment is
            // raised to 4.
            buffer = (unsigned char*)MemoryAllocateLogged(total, heapId, (alignment > 4) ? alignment : 4, "FileManager", 167);
        }
        if (!buffer)
        {
            Close(file);
            return nullptr;
        }
        int remaining = (int)size;
        unsigned char* destination = buffer;
        // As size is at most INT_MAX this takes at most two pieces: a 1.5 GiB file reads 1 GiB,
        // then 0.5 GiB. A short read leaves remaining above zero.
        while (remaining > 0)
        {
            int piece = (remaining < LOAD_READ_PIECE) ? remaining : LOAD_READ_PIECE;
            int bytesRead = file->Read(destination, piece);
            if (bytesRead != piece)
            {
                break;
            }
            destination += piece;
            remaining -= piece;
        }
        if (remaining > 0)
        {
            // The buffer goes back to whichever of the two sources made it.
            if (allocator)
            {
                allocator->Free(buffer);
            }
            else
            {
                MemoryFree(buffer);
            }
            Close(file);
            return nullptr;
        }
        // A failed Close also discards the data, even though every byte was read.
        if (!Close(file))
        {
            if (allocator)
            {
                allocator->Free(buffer);
            }
            else
            {
                MemoryFree(buffer);
            }
            return nullptr;
        }
        // sizeOut gets the file size without the extra bytes, and only on success.
        if (sizeOut)
        {
            *sizeOut = (int)size;
        }
        return buffer;
    }

    void FileManager::LoadFree(void* buffer)
    {
        // Matches the heap path of Load; buffers from an Allocator go back through that allocator.
        MemoryFree(buffer);
    }

    char* FileManager::TextLoad(const char* path, int* sizeOut, int alignment, int heapId, int fileHeapId)
    {
        int size = 0;
        // One extra byte holds the terminator: a 10-byte file gets an 11-byte buffer with text[10]
        // = 0.
        char* text = (char*)Load(path, &size, nullptr, alignment, heapId, 1, fileHeapId);
        if (!text)
        {
            return nullptr;
        }
        text[size] = 0;
        // sizeOut still reports the file size, which can exceed the string length after a cut.
        UTF8Truncate(text, size + 1);
        if (sizeOut)
        {
            *sizeOut = size;
        }
        return text;
    }

    void FileManager::TextFree(char* text)
    {
        MemoryFree(text);
    }

    // The base manager has no file-system access: these queries and changes report failure unless
    // a subclass overrides them.
    bool FileManager::FileCheck(const char* path)
    {
        (void)path;
        return false;
    }

    bool FileManager::FolderCheck(const char* path)
    {
        (void)path;
        return false;
    }

    bool FileManager::FileDelete(const char* path)
    {
        (void)path;
        return false;
    }

    bool FileManager::FolderDelete(const char* path)
    {
        (void)path;
        return false;
    }

    bool FileManager::FileRename(const char* destination, const char* source)
    {
        (void)destination;
        (void)source;
        return false;
    }

    bool FileManager::FolderRename(const char* destination, const char* source)
    {
        (void)destination;
        (void)source;
        return false;
    }

    bool FileManager::FileCopy(const char* destination, const char* source, int heapId)
    {
        (void)destination;
        (void)source;
        (void)heapId;
        return false;
    }

    bool FileManager::FolderCreate(const char* path)
    {
        (void)path;
        return false;
    }

    Table<char*>* FileManager::FolderContentsGet(const char* path, int heapId)
    {
        (void)path;
        (void)heapId;
        return nullptr;
    }

    void FileManager::FolderContentsFree(Table<char*>* contents)
    {
        if (!contents)
        {
            return;
        }
        // Each name is freed with StringFree before the table itself is deinitialised and deleted.
        for (int i = 0; i < contents->SizeGet(); ++i)
        {
            StringFree(&(*contents)[i]);
        }
        contents->Deinit();
        delete contents;
    }

    int64_t FileManager::ModificationTimeGet(const char* path)
    {
        (void)path;
        return 0;
    }

    void* FileManager::GraphicsPathLoad(const char* path, int* sizeOut, Allocator* allocator, int fileHeapId, char* pathOut, int pathOutSize)
    {
        // This overload needs an allocator; without one it returns null before searching.
        if (!allocator)
        {
            return nullptr;
        }
        char found[GRAPHICS_PATH_SIZE];
        if (!GraphicsPathFind(path, found, sizeof(found)))
        {
            return nullptr;
        }
        // pathOut is filled before Load, so it can hold the found path even when loading then
        // fails.
        if (pathOut && pathOutSize > 0 && !StringCopy(pathOut, found, pathOutSize))
        {
            return nullptr;
        }
        // extraBytes is 0, so graphics loads carry no terminator.
        return Load(found, sizeOut, allocator, 4, HEAP_DEFAULT, 0, fileHeapId);
    }

    void* FileManager::GraphicsPathLoad(const char* path, int* sizeOut, int alignment, int heapId, int fileHeapId, char* pathOut, int pathOutSize)
    {
        char found[GRAPHICS_PATH_SIZE];
        if (!GraphicsPathFind(path, found, sizeof(found)))
        {
            return nullptr;
        }
        if (pathOut && pathOutSize > 0 && !StringCopy(pathOut, found, pathOutSize))
        {
            return nullptr;
        }
        return Load(found, sizeOut, nullptr, alignment, heapId, 0, fileHeapId);
    }

    bool FileManager::RootPathSet(const char* path)
    {
        // Same as Init, so a failure here also clears the root.
        return Init(path);
    }

    bool FileManager::GraphicsPathFind(const char* path, char* pathOut, int pathOutSize)
    {
        if (!path)
        {
            return false;
        }
        // Prefixes are tried in list order and the first under which ExistsCheck finds the path
        // wins; prefix "A/" and path "b.png" test "A/b.png".
        int count = theGraphicsPathManager.CountGet();
        for (int i = 0; i < count; ++i)
        {
            const char* prefix = theGraphicsPathManager.Get(i);
            // An entry that did not fit is empty; it must not turn into a
            // search of the root folder.
            if (!prefix || !*prefix)
            {
                continue;
            }
            char candidate[GRAPHICS_PATH_SIZE];
            int written = snprintf(candidate, sizeof(candidate), "%s%s", prefix, path);
            // A joined name cut to fit would test another path, so the next prefix is tried
            // instead.
            if (written < 0 || written >= (int)sizeof(candidate))
            {
                continue;
            }
            if (ExistsCheck(candidate))
            {
                if (pathOut && pathOutSize > 0)
                {
                    // A cut path would name another file: not a hit.
                    return StringCopy(pathOut, candidate, pathOutSize);
                }
                return true;
            }
        }
        return false;
    }

    File* FileManager::GraphicsPathOpen(const char* path, int options, int heapId, char* pathOut, int pathOutSize)
    {
        char found[GRAPHICS_PATH_SIZE];
        File* file = nullptr;
        if (GraphicsPathFind(path, found, sizeof(found)))
        {
            // Opens the found prefix + path, not the path as given.
            file = Open(found, options, heapId);
            // When the found path does not fit pathOut the file is closed and null returned
            // without the warning below.
            if (file && pathOut && pathOutSize > 0 && !StringCopy(pathOut, found, pathOutSize))
            {
                Close(file);
                return nullptr;
            }
        }
        if (!file)
        {
            // The warning names the path as passed, since none may have been found; any options
            // other than FILE_OPEN_READ are reported as writing.
            if (options == FILE_OPEN_READ)
            {
                WarningPrintf("FileManager::GraphicsPathOpen -- Unable to open file for reading: \"%s\"\n", path ? path : "");
            }
            else
            {
                WarningPrintf("FileManager::GraphicsPathOpen -- Unable to open file for writing: \"%s\"\n", path ? path : "");
            }
        }
        return file;
    }
}
