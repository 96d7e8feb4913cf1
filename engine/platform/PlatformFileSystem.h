#pragma once

#include <cstdint>
#include <cstdio>

// The file-system surface of the operating system: folder listing, path
// questions, renaming, removal, folder creation, the current folder, the
// per-user persistence root and 64-bit seeking of standard streams. Paths are
// UTF-8 with "/" as the separator. Nothing here reports through the debug
// channels; callers decide what a failure means.

namespace Ambrel
{
    // What a path refers to.
    struct PlatformPathInfo
    {
        bool exists;
        bool folder;               // a directory (symbolic links are followed)
        int64_t size;              // bytes of a regular file, 0 otherwise
        int64_t modificationTime;  // last write, seconds since 1970-01-01 UTC
    };

    // Fills info (all zero when the path is not accessible). Returns info->exists.
    bool PlatformPathInfoGet(const char* path, PlatformPathInfo* info);

    bool PlatformPathExistsCheck(const char* path);  // file or folder
    bool PlatformFileCheck(const char* path);        // exists and is not a folder
    bool PlatformFolderCheck(const char* path);      // exists and is a folder

    // Last-write time in seconds since 1970-01-01 UTC, 0 when not accessible.
    int64_t PlatformModificationTimeGet(const char* path);

    bool PlatformFileDelete(const char* path);
    bool PlatformFolderDelete(const char* path);  // the folder must be empty
    bool PlatformRename(const char* destination, const char* source);

    // Creates one folder; its parent must exist. False when it already exists.
    bool PlatformFolderCreate(const char* path);

    // Creates the folder and every missing parent. True when the folder
    // exists afterwards (also when it existed before).
    bool PlatformFolderCreateRecursive(const char* path);

    // Results of PlatformFolderList.
    enum PlatformFolderListResult
    {
        PLATFORM_FOLDER_LIST_OK = 0,
        PLATFORM_FOLDER_LIST_NOT_FOUND = 1,  // no such folder
        PLATFORM_FOLDER_LIST_ERROR = 2       // not a folder, no access, ...
    };

    // Called once per entry; "." and ".." are never passed.
    typedef void (*PlatformFolderListCallback)(const char* name, void* userData);

    // Lists the entries of a folder (files and folders alike) in the order the
    // system returns them. An empty path means the current folder.
    PlatformFolderListResult PlatformFolderList(const char* path, PlatformFolderListCallback callback, void* userData);

    // The current working folder, without a trailing "/". False (buffer empty)
    // when it does not fit.
    bool PlatformCurrentFolderGet(char* buffer, int bufferSize);

    // The absolute form of a path: a relative path is glued to the current
    // folder; "." and ".." components and repeated separators are folded.
    // The path need not exist. False (buffer empty) when it does not fit.
    bool PlatformAbsolutePathGet(char* buffer, int bufferSize, const char* path);

    // The per-user folder under which games keep their persistence folders:
    // $XDG_DATA_HOME when it is set to an absolute path, else
    // $HOME/.local/share. No trailing "/". False when neither is known or the
    // result does not fit.
    bool PlatformPersistenceRootGet(char* buffer, int bufferSize);

    // 64-bit positioning of standard streams. origin: 0 start, 1 current,
    // anything else end. PositionGet returns -1 on failure.
    bool PlatformStreamSeek(FILE* stream, int64_t offset, int origin);
    int64_t PlatformStreamPositionGet(FILE* stream);
    // The size of the regular file under a stream opened for reading, in one
    // query; -1 for anything else (seek to the end to learn that).
    int64_t PlatformStreamFileSizeGet(FILE* stream);
}
