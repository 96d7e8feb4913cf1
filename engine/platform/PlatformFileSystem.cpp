/*
 * Implements the platform file-system calls over POSIX stat, unlink, rmdir, rename, mkdir, getcwd
 * and directory streams. The existence, folder and file checks and the modification time all come
 * from one stat call in PlatformPathInfoGet, which follows symbolic links. Path building (absolute
 * paths, recursive folder creation, the persistence root) works on heap or caller buffers. Failure
 * is reported by a false return, with the caller's buffer emptied where one was given.
 */
#include "platform/PlatformFileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace Ambrel
{
    bool PlatformPathInfoGet(const char* path, PlatformPathInfo* info)
    {
        PlatformPathInfo result = {false, false, 0, 0};
        struct stat status;
        // A null path fails, while an empty one is taken as "." and so reports on the current
        // folder.
        if (path && stat((*path) ? path : ".", &status) == 0)
        {
            result.exists = true;
            result.folder = S_ISDIR(status.st_mode);
            // Sizes are reported only for regular files; folders, devices and sockets give 0.
            result.size = S_ISREG(status.st_mode) ? (int64_t)status.st_size : 0;
            result.modificationTime = (int64_t)status.st_mtime;
        }
        if (info)
        {
            *info = result;
        }
        return result.exists;
    }

    bool PlatformPathExistsCheck(const char* path)
    {
        return PlatformPathInfoGet(path, nullptr);
    }

    bool PlatformFileCheck(const char* path)
    {
        PlatformPathInfo info;
        return PlatformPathInfoGet(path, &info) && !info.folder;
    }

    bool PlatformFolderCheck(const char* path)
    {
        PlatformPathInfo info;
        return PlatformPathInfoGet(path, &info) && info.folder;
    }

    int64_t PlatformModificationTimeGet(const char* path)
    {
        PlatformPathInfo info;
        // The return value is ignored because PlatformPathInfoGet fills info with zeros on
        // failure, which makes 0 the not-accessible answer.
        PlatformPathInfoGet(path, &info);
        return info.modificationTime;
    }

    bool PlatformFileDelete(const char* path)
    {
        // Folders are refused before unlink is reached.
        if (!path || !*path || PlatformFolderCheck(path))
        {
            return false;
        }
        return unlink(path) == 0;
    }

    bool PlatformFolderDelete(const char* path)
    {
        return path && *path && rmdir(path) == 0;
    }

    bool PlatformRename(const char* destination, const char* source)
    {
        // The argument order is destination first, the reverse of rename(). An existing
        // destination file is replaced, as rename does.
        return destination && source && *destination && *source && rename(source, destination) == 0;
    }

    bool PlatformFolderCreate(const char* path)
    {
        // The process umask narrows mode 0777. An existing path makes mkdir fail with EEXIST, so
        // the result is false.
        return path && *path && mkdir(path, 0777) == 0;
    }

    bool PlatformFolderCreateRecursive(const char* path)
    {
        if (!path || !*path)
        {
            return false;
        }
        size_t length = strlen(path);
        char* copy = (char*)malloc(length + 1);
        if (!copy)
        {
            return false;
        }
        memcpy(copy, path, length + 1);
        // Drops trailing separators but keeps at least one character, so "/" stays "/" and "a/b//"
        // becomes "a/b".
        while (length > 1 && copy[length - 1] == '/')
        {
            copy[--length] = 0;
        }
        // Starting at 1 skips the leading "/" of an absolute path, so mkdir is never called on an
        // empty string. Each separator not preceded by another is briefly cut to a terminator to
        // create that prefix. For example, "a/b//c" creates "a", then "a/b", and the second slash
        // of "//" is skipped.
        for (size_t i = 1; i < length; ++i)
        {
            if (copy[i] == '/' && copy[i - 1] != '/')
            {
                copy[i] = 0;
                // EEXIST counts as fine for a prefix. Any other error, such as missing permission,
                // is tolerated only when the prefix is already a folder.
                if (mkdir(copy, 0777) != 0 && errno != EEXIST)
                {
                    // A missing parent we may not create is fatal; an
                    // existing one (or one we may only traverse) is not.
                    if (!PlatformFolderCheck(copy))
                    {
                        free(copy);
                        return false;
                    }
                }
                copy[i] = '/';
            }
        }
        // Creates the full path itself. An existing entry passes mkdir, but the final folder check
        // turns an existing file of that name into false.
        if (mkdir(copy, 0777) != 0 && errno != EEXIST)
        {
            free(copy);
            return false;
        }
        bool result = PlatformFolderCheck(copy);
        free(copy);
        return result;
    }

    PlatformFolderListResult PlatformFolderList(const char* path, PlatformFolderListCallback callback, void* userData)
    {
        if (!path)
        {
            return PLATFORM_FOLDER_LIST_ERROR;
        }
        // An empty path means the current folder, as in PlatformPathInfoGet.
        DIR* folder = opendir(*path ? path : ".");
        if (!folder)
        {
            // Only ENOENT is told apart; not-a-folder, permission and other errors all map to the
            // generic error.
            return (errno == ENOENT) ? PLATFORM_FOLDER_LIST_NOT_FOUND : PLATFORM_FOLDER_LIST_ERROR;
        }
        for (;;)
        {
            struct dirent* entry = readdir(folder);
            if (!entry)
            {
                break;
            }
            const char* name = entry->d_name;
            // Skips exactly "." and "..", while names such as ".hidden" or "..." are still passed
            // on.
            if ((name[0] == '.' && name[1] == 0) || (name[0] == '.' && name[1] == '.' && name[2] == 0))
            {
                continue;
            }
            // A null callback still walks the folder, so the call can test that a folder opens and
            // reads.
            if (callback)
            {
                callback(name, userData);
            }
        }
        closedir(folder);
        return PLATFORM_FOLDER_LIST_OK;
    }

    static bool BufferCopy(char* buffer, int bufferSize, const char* text)
    {
        if (!buffer || bufferSize <= 0)
        {
            return false;
        }
        size_t length = strlen(text);
        // A text that is too long clears the buffer rather than leaving a truncated path.
        if (length + 1 > (size_t)bufferSize)
        {
            buffer[0] = 0;
            return false;
        }
        memcpy(buffer, text, length + 1);
        return true;
    }

    bool PlatformCurrentFolderGet(char* buffer, int bufferSize)
    {
        if (!buffer || bufferSize <= 0)
        {
            return false;
        }
        // getcwd needs room for the terminator. On failure the buffer is emptied so callers never
        // read a partial path.
        if (!getcwd(buffer, (size_t)bufferSize))
        {
            buffer[0] = 0;
            return false;
        }
        return true;
    }

    bool PlatformAbsolutePathGet(char* buffer, int bufferSize, const char* path)
    {
        if (!buffer || bufferSize <= 0)
        {
            return false;
        }
        buffer[0] = 0;
        if (!path)
        {
            return false;
        }
        // Gather the text to fold: current folder + "/" + path, or the path.
        size_t pathLength = strlen(path);
        char* cwd = nullptr;
        size_t cwdLength = 0;
        // Only relative paths need the current folder. getcwd(nullptr, 0) allocates a buffer of
        // the needed size, which is freed once copied.
        if (path[0] != '/')
        {
            cwd = getcwd(nullptr, 0);
            if (!cwd)
            {
                return false;
            }
            cwdLength = strlen(cwd);
        }
        // Leaves room for the folder, the joining "/", the path, a "/" that an empty result may
        // get, and the terminator.
        char* work = (char*)malloc(cwdLength + pathLength + 3);
        if (!work)
        {
            free(cwd);
            return false;
        }
        size_t workLength = 0;
        if (cwd)
        {
            memcpy(work, cwd, cwdLength);
            workLength = cwdLength;
            work[workLength++] = '/';
            free(cwd);
        }
        memcpy(work + workLength, path, pathLength);
        workLength += pathLength;
        work[workLength] = 0;

        // Fold components into out (in place: out never overtakes in).
        size_t out = 0;
        size_t in = 0;
        while (in < workLength)
        {
            while (in < workLength && work[in] == '/')
            {
                ++in;
            }
            size_t start = in;
            while (in < workLength && work[in] != '/')
            {
                ++in;
            }
            size_t length = in - start;
            // Empty components from repeated separators, and "." components, are dropped.
            if (length == 0 || (length == 1 && work[start] == '.'))
            {
                continue;
            }
            if (length == 2 && work[start] == '.' && work[start + 1] == '.')
            {
                // ".." removes the last written component together with its leading "/". At the
                // root, out is already 0, so "/.." folds to "/". For example, folder "/home/u"
                // with "../x/./y" gives "/home/x/y".
                while (out > 0 && work[out - 1] != '/')
                {
                    --out;
                }
                if (out > 0)
                {
                    --out;
                }
                continue;
            }
            work[out++] = '/';
            memmove(work + out, work + start, length);
            out += length;
        }
        // If everything folded away, the result is the root.
        if (out == 0)
        {
            work[out++] = '/';
        }
        work[out] = 0;
        bool result = BufferCopy(buffer, bufferSize, work);
        free(work);
        return result;
    }

    bool PlatformPersistenceRootGet(char* buffer, int bufferSize)
    {
        if (!buffer || bufferSize <= 0)
        {
            return false;
        }
        buffer[0] = 0;
        const char* dataHome = getenv("XDG_DATA_HOME");
        // Only an absolute XDG_DATA_HOME is used; an empty or relative value falls back to HOME.
        if (dataHome && dataHome[0] == '/')
        {
            size_t length = strlen(dataHome);
            // Trailing slashes are trimmed but one character is kept, so "/" stays "/".
            while (length > 1 && dataHome[length - 1] == '/')
            {
                --length;
            }
            if (length + 1 > (size_t)bufferSize)
            {
                return false;
            }
            memcpy(buffer, dataHome, length);
            buffer[length] = 0;
            return true;
        }
        const char* home = getenv("HOME");
        if (!home || home[0] != '/')
        {
            return false;
        }
        size_t length = strlen(home);
        // Here the trim can reach 0: HOME "/" becomes "" and then "/.local/share", with no double
        // slash.
        while (length > 0 && home[length - 1] == '/')
        {
            --length;
        }
        static const char suffix[] = "/.local/share";
        // sizeof(suffix) counts its terminator, so HOME "/home/u" (7 bytes) needs a buffer of at
        // least 7 + 14 = 21.
        if (length + sizeof(suffix) > (size_t)bufferSize)
        {
            return false;
        }
        memcpy(buffer, home, length);
        memcpy(buffer + length, suffix, sizeof(suffix));
        return true;
    }

    bool PlatformStreamSeek(FILE* stream, int64_t offset, int origin)
    {
        if (!stream)
        {
            return false;
        }
        // Origin 0 maps to SEEK_SET and 1 to SEEK_CUR; every other value, negative ones included,
        // seeks from the end.
        int whence = (origin == 0) ? SEEK_SET : ((origin == 1) ? SEEK_CUR : SEEK_END);
        return fseeko(stream, (off_t)offset, whence) == 0;
    }

    int64_t PlatformStreamPositionGet(FILE* stream)
    {
        if (!stream)
        {
            return -1;
        }
        off_t position = ftello(stream);
        return (position < 0) ? -1 : (int64_t)position;
    }

    int64_t PlatformStreamFileSizeGet(FILE* stream)
    {
        struct stat info;
        // fstat on the stream's descriptor gives the size on disk. Pipes, terminals and other
        // non-regular files give -1.
        if (!stream || fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode))
        {
            return -1;
        }
        return (int64_t)info.st_size;
    }
}
