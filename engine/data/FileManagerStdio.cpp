/*
 * Implements FileManager on the C standard streams and the platform file-system calls: each
 * operation glues the root in front of the relative path with FullPathGet into a 261-byte buffer,
 * then hands the result to fopen or a Platform function. Files come back as FileStdio objects
 * allocated on the caller's heap and must return through Close, which closes the stream and
 * deletes them. Persistence setup builds the folder chain for per-user data, roots a manager there
 * and can make it the global persistence manager.
 */
#include "data/FileManagerStdio.h"

#include <cstdio>
#include <cstring>

#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/Allocator.h"
#include "core/Table.h"
#include "core/StringUtility.h"
#include "core/Unicode.h"
#include "data/FileStdio.h"
#include "platform/PlatformFileSystem.h"

namespace Ambrel
{
    // Large enough for any absolute folder name the system hands back.
    static const int ABSOLUTE_PATH_SIZE = 4096;
    // Folder listings refuse absolute folders of 258 bytes or more; a 257-byte folder plus
    // separator, "*" and terminator fills exactly 260 bytes.
    static const size_t FOLDER_PATTERN_PATH_LENGTH_MAX = 258;
    // FileCopy moves data through a heap buffer of this many bytes.
    static const int FILE_COPY_CHUNK = 8192;

    FileManagerStdio::~FileManagerStdio()
    {
    }

    bool FileManagerStdio::FullPathGet(char* buffer, int bufferSize, const char* path)
    {
        if (!buffer || bufferSize <= 0)
        {
            return false;
        }
        // The buffer is emptied before the checks, so every later failure leaves an empty string
        // behind.
        buffer[0] = 0;
        if (!path)
        {
            return false;
        }
        size_t rootLength = strlen(root);
        size_t pathLength = strlen(path);
        // Root, path and terminator must fit: root "Data/" (5) and path "a.txt" (5) need 11 bytes.
        // No separator is added; Init already ends a non-empty root with "/".
        if (rootLength + pathLength + 1 > (size_t)bufferSize)
        {
            return false;
        }
        memcpy(buffer, root, rootLength);
        memcpy(buffer + rootLength, path, pathLength + 1);
        return true;
    }

    File* FileManagerStdio::Open(const char* path, int options, int heapId)
    {
        const char* mode;
        switch (options)
        {
        case FILE_OPEN_READ:
            mode = "rb";
            break;
        case FILE_OPEN_WRITE:
            mode = "wb";
            break;
        case FILE_OPEN_READ_WRITE:
            mode = "r+b";
            break;
        // Any value other than the three FILE_OPEN options is rejected with a warning.
        default:
            WarningPrintf("FileManagerStdio::Open -- invalid options (%d) for file \"%s\"\n", options, path ? path : "");
            return nullptr;
        }
        char fullPath[FILE_MANAGER_PATH_SIZE];
        if (!FullPathGet(fullPath, sizeof(fullPath), path))
        {
            return nullptr;
        }
        // The FileStdio is made before fopen and deleted again when the stream fails to open.
        FileStdio* file = AMBREL_NEW(heapId) FileStdio();
        // A folder opens as a stream on this system but cannot be read.
        file->fileHandle = PlatformFolderCheck(fullPath) ? nullptr : fopen(fullPath, mode);
        if (!file->fileHandle)
        {
            if (options == FILE_OPEN_READ)
            {
                WarningPrintf("FileManagerStdio::Open -- Unable to open file for reading: \"%s\"\n", fullPath);
            }
            else
            {
                WarningPrintf("FileManagerStdio::Open -- Unable to open file for writing: \"%s\"\n", fullPath);
            }
            delete file;
            return nullptr;
        }
        return file;
    }

    bool FileManagerStdio::Close(File* file)
    {
        AMBREL_ASSERT(file);
        if (!file)
        {
            return false;
        }
        // Only FileStdio objects are handled; any other File yields false and is not deleted.
        FileStdio* fileStdio = dynamic_cast<FileStdio*>(file);
        AMBREL_ASSERT(fileStdio);
        if (!fileStdio)
        {
            return false;
        }
        AMBREL_ASSERT(fileStdio->fileHandle);
        bool result = false;
        // The object is deleted even when fclose fails; the result only reports whether fclose
        // succeeded.
        if (fileStdio->fileHandle)
        {
            result = fclose(fileStdio->fileHandle) == 0;
            fileStdio->fileHandle = nullptr;
        }
        delete fileStdio;
        return result;
    }

    bool FileManagerStdio::ExistsCheck(const char* path)
    {
        char fullPath[FILE_MANAGER_PATH_SIZE];
        // A path too long for the buffer counts as missing.
        return FullPathGet(fullPath, sizeof(fullPath), path) && PlatformPathExistsCheck(fullPath);
    }

    bool FileManagerStdio::FileCheck(const char* path)
    {
        char fullPath[FILE_MANAGER_PATH_SIZE];
        return FullPathGet(fullPath, sizeof(fullPath), path) && PlatformFileCheck(fullPath);
    }

    bool FileManagerStdio::FolderCheck(const char* path)
    {
        char fullPath[FILE_MANAGER_PATH_SIZE];
        return FullPathGet(fullPath, sizeof(fullPath), path) && PlatformFolderCheck(fullPath);
    }

    bool FileManagerStdio::FileDelete(const char* path)
    {
        char fullPath[FILE_MANAGER_PATH_SIZE];
        return FullPathGet(fullPath, sizeof(fullPath), path) && PlatformFileDelete(fullPath);
    }

    bool FileManagerStdio::FolderDelete(const char* path)
    {
        char fullPath[FILE_MANAGER_PATH_SIZE];
        return FullPathGet(fullPath, sizeof(fullPath), path) && PlatformFolderDelete(fullPath);
    }

    bool FileManagerStdio::FileRename(const char* destination, const char* source)
    {
        char fullDestination[FILE_MANAGER_PATH_SIZE];
        char fullSource[FILE_MANAGER_PATH_SIZE];
        // Destination comes first; either path not fitting fails before anything is renamed.
        return FullPathGet(fullDestination, sizeof(fullDestination), destination) && FullPathGet(fullSource, sizeof(fullSource), source)
            && PlatformRename(fullDestination, fullSource);
    }

    bool FileManagerStdio::FolderRename(const char* destination, const char* source)
    {
        // Folders are renamed by the same platform rename as files.
        return FileRename(destination, source);
    }

    bool FileManagerStdio::FileCopy(const char* destination, const char* source, int heapId)
    {
        // The source is opened first, so a missing source never creates or empties the
        // destination.
        File* sourceFile = Open(source, FILE_OPEN_READ, heapId);
        if (!sourceFile)
        {
            return false;
        }
        // FILE_OPEN_WRITE creates or empties the destination, so a copy that fails later leaves a
        // partial file behind.
        File* destinationFile = Open(destination, FILE_OPEN_WRITE, heapId);
        if (!destinationFile)
        {
            Close(sourceFile);
            return false;
        }
        unsigned char* buffer = (unsigned char*)MemoryAllocateLogged(FILE_COPY_CHUNK, heapId, 4, "FileManagerStdio", __LINE__);
        if (!buffer)
        {
            Close(sourceFile);
            Close(destinationFile);
            return false;
        }
        bool result = true;
        // A 20000-byte source copies in chunks of 8192, 8192 and 3616 bytes; an empty source
        // copies nothing and succeeds.
        int64_t remaining = sourceFile->SizeGet();
        if (remaining < 0)
        {
            result = false;
        }
        while (result && remaining > 0)
        {
            int chunk = (remaining < FILE_COPY_CHUNK) ? (int)remaining : FILE_COPY_CHUNK;
            // A short read or short write ends the loop through result; both files are still
            // closed below.
            if (sourceFile->Read(buffer, chunk) != chunk || destinationFile->Write(buffer, chunk) != chunk)
            {
                result = false;
            }
            remaining -= chunk;
        }
        MemoryFree(buffer);
        Close(sourceFile);
        // A failed close of the copy means its data did not reach the disk.
        if (!Close(destinationFile))
        {
            result = false;
        }
        return result;
    }

    bool FileManagerStdio::FolderCreate(const char* path)
    {
        char fullPath[FILE_MANAGER_PATH_SIZE];
        return FullPathGet(fullPath, sizeof(fullPath), path) && PlatformFolderCreate(fullPath);
    }

    // Carries the table and heap to the listing callback through its void pointer.
    struct FolderContentsGather
    {
        Table<char*>* contents;
        int heapId;
    };

    static void FolderContentsAdd(const char* name, void* userData)
    {
        FolderContentsGather* gather = (FolderContentsGather*)userData;
        // A name whose copy cannot be allocated is left out of the list without a warning.
        char* copy = StringDuplicate(name, gather->heapId);
        if (copy)
        {
            gather->contents->Add(copy);
        }
    }

    Table<char*>* FileManagerStdio::FolderContentsGet(const char* path, int heapId)
    {
        if (!path)
        {
            return nullptr;
        }
        // One byte smaller than the other path buffers, so root plus path may take at most 259
        // bytes here.
        char fullPath[FILE_MANAGER_PATH_SIZE - 1];
        if (!FullPathGet(fullPath, sizeof(fullPath), path))
        {
            WarningPrintf("FileManagerStdio::FolderContentsGet -- path is too long or otherwise invalid: %s\n", path);
            return nullptr;
        }
        // An empty root with an empty path lists the working folder through ".".
        if (!fullPath[0])
        {
            strcpy(fullPath, ".");
        }
        char absolutePath[ABSOLUTE_PATH_SIZE];
        // The platform turns the name into an absolute one, which is what gets measured and
        // listed.
        if (!PlatformAbsolutePathGet(absolutePath, sizeof(absolutePath), fullPath))
        {
            WarningPrintf("FileManagerStdio::FolderContentsGet -- path is too long or otherwise invalid: %s\n", path);
            return nullptr;
        }
        // The listing pattern (the folder, a separator and "*") must fit a
        // path of 260 bytes, as on the systems whose limit the file manager keeps.
        if (strlen(absolutePath) >= FOLDER_PATTERN_PATH_LENGTH_MAX)
        {
            WarningPrintf("FileManagerStdio::FolderContentsGet -- path is too long: %s\n", absolutePath);
            return nullptr;
        }
        // The table and its storage come from the caller's heap.
        Table<char*>* contents = AMBREL_NEW(heapId) Table<char*>();
        contents->Init(allocatorTable[heapId]);
        FolderContentsGather gather = {contents, heapId};
        PlatformFolderListResult result = PlatformFolderList(absolutePath, FolderContentsAdd, &gather);
        // On any listing failure the names gathered so far are freed along with the table.
        if (result != PLATFORM_FOLDER_LIST_OK)
        {
            FolderContentsFree(contents);
            return nullptr;
        }
        return contents;
    }

    int64_t FileManagerStdio::ModificationTimeGet(const char* path)
    {
        char fullPath[FILE_MANAGER_PATH_SIZE];
        if (!FullPathGet(fullPath, sizeof(fullPath), path))
        {
            // A path that does not fit gives 0, the same value as an inaccessible file.
            return 0;
        }
        return PlatformModificationTimeGet(fullPath);
    }

    // Creates rootPersistencePath with any missing parents, then parentFolderName under it, then
    // gameName under that, and roots fileManagerPersistence at the last; "R", "P" and "G" give the
    // root "R/P/G/".
    bool PersistenceFileManagerInit(FileManagerStdio* fileManagerPersistence, const char* rootPersistencePath, const char* parentFolderName, const char* gameName, bool makeDefault)
    {
        AMBREL_ASSERT(fileManagerPersistence);
        AMBREL_ASSERT(rootPersistencePath);
        AMBREL_ASSERT(parentFolderName);
        AMBREL_ASSERT(gameName);
        // Null arguments also turn into false at run time, past the asserts.
        bool success = fileManagerPersistence && rootPersistencePath && parentFolderName && gameName;
        char parentPath[FILE_MANAGER_PATH_SIZE];
        char gamePath[FILE_MANAGER_PATH_SIZE];
        if (success)
        {
            // A temporary manager with an empty root uses the given paths as they stand.
            FileManagerStdio fileManager;
            fileManager.Init(nullptr);
            // The user's data folder itself may be missing on a fresh
            // account, together with its parents.
            if (!fileManager.FolderCheck(rootPersistencePath) && !PlatformFolderCreateRecursive(rootPersistencePath))
            {
                WarningPrintf("FileManagerStdio::PersistenceFileManagerInit -- Failed to create the grandparent of the game's persistence folder: \"%s\"", rootPersistencePath);
                success = false;
            }
            if (success)
            {
                int written = snprintf(parentPath, sizeof(parentPath), "%s/%s", rootPersistencePath, parentFolderName);
                // A joined path that would be cut counts as a failed creation, so a truncated
                // folder is never made.
                if (written < 0 || written >= (int)sizeof(parentPath)
                    || (!fileManager.FolderCheck(parentPath) && !fileManager.FolderCreate(parentPath)))
                {
                    WarningPrintf("FileManagerStdio::PersistenceFileManagerInit -- Failed to create the parent of the game's persistence folder: \"%s\"", parentPath);
                    success = false;
                }
            }
            if (success)
            {
                int written = snprintf(gamePath, sizeof(gamePath), "%s/%s/%s", rootPersistencePath, parentFolderName, gameName);
                if (written < 0 || written >= (int)sizeof(gamePath)
                    || (!fileManager.FolderCheck(gamePath) && !fileManager.FolderCreate(gamePath)))
                {
                    WarningPrintf("FileManagerStdio::PersistenceFileManagerInit -- Failed to create the the game's persistence folder: \"%s\"", gamePath);
                    success = false;
                }
            }
            fileManager.Deinit();
        }
        if (success)
        {
            // Init adds "/" and needs strlen + 2 <= 259, so a game path of 258 to 260 bytes fits
            // the snprintf above but still fails here.
            success = fileManagerPersistence->Init(gamePath);
        }
        // With makeDefault the global is cleared on failure, so theFileManagerPersistence never
        // points at a manager that failed to initialise.
        if (makeDefault)
        {
            theFileManagerPersistence = success ? fileManagerPersistence : nullptr;
        }
        return success;
    }

    bool PersistenceFileManagerUserInit(FileManagerStdio* fileManagerPersistence, const char* companyName, const char* gameName, bool makeDefault)
    {
        char rootPath[FILE_MANAGER_PATH_SIZE];
        // The platform picks the per-user data folder; the warning names XDG_DATA_HOME and HOME as
        // its sources.
        if (!PlatformPersistenceRootGet(rootPath, sizeof(rootPath)))
        {
            WarningPrintf("FileManagerStdio::PersistenceFileManagerUserInit -- no user data folder is known (XDG_DATA_HOME and HOME unset or too long)\n");
            if (makeDefault)
            {
                theFileManagerPersistence = nullptr;
            }
            return false;
        }
        // companyName becomes the parent folder, so the persistence root is user folder, company,
        // game.
        return PersistenceFileManagerInit(fileManagerPersistence, rootPath, companyName, gameName, makeDefault);
    }
}
