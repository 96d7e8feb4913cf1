#pragma once

#include "data/FileManager.h"

// The file manager over standard buffered streams and the platform's folder
// functions. Every path-taking operation builds root + path in a 261-byte
// buffer first and fails quietly when it does not fit.

namespace Ambrel
{
    class FileManagerStdio : public FileManager
    {
    public:
        FileManagerStdio() {}
        ~FileManagerStdio() override;

        File* Open(const char* path, int options, int heapId) override;
        bool Close(File* file) override;
        bool ExistsCheck(const char* path) override;
        bool FileCheck(const char* path) override;
        bool FolderCheck(const char* path) override;
        bool FileDelete(const char* path) override;
        bool FolderDelete(const char* path) override;
        bool FileRename(const char* destination, const char* source) override;
        bool FolderRename(const char* destination, const char* source) override;
        bool FileCopy(const char* destination, const char* source, int heapId) override;
        bool FolderCreate(const char* path) override;
        Table<char*>* FolderContentsGet(const char* path, int heapId) override;
        int64_t ModificationTimeGet(const char* path) override;

        // root + path; false (buffer empty) when it does not fit.
        bool FullPathGet(char* buffer, int bufferSize, const char* path);
    };

    // Sets up a persistence folder <rootPersistencePath>/<parentFolderName>/
    // <gameName>, creating the missing folders (the root folder with its
    // missing parents), and initialises fileManagerPersistence with it. With
    // makeDefault it becomes theFileManagerPersistence (null on failure).
    bool PersistenceFileManagerInit(FileManagerStdio* fileManagerPersistence, const char* rootPersistencePath, const char* parentFolderName, const char* gameName, bool makeDefault);

    // The same under the user's own data folder ($XDG_DATA_HOME, else
    // ~/.local/share): <data home>/<companyName>/<gameName>. Warning and
    // false when no such folder is known.
    bool PersistenceFileManagerUserInit(FileManagerStdio* fileManagerPersistence, const char* companyName, const char* gameName, bool makeDefault);
}
