#pragma once

#include <cstdint>

// The file manager: owns a root folder and opens, loads and inspects files by
// paths relative to it ("/" separators). Paths are glued to the root in
// 261-byte buffers; a path that does not fit fails (false, null or 0).
//
// Open options: FILE_OPEN_READ (1, "rb"), FILE_OPEN_WRITE (2, "wb": create
// or empty), FILE_OPEN_READ_WRITE (3, "r+b": an existing file).
//
// Loading a JSON data file by name (the usual way data reaches the engine):
//     JSONValue* document = JSONParser::Load("Scripts/Consts", theFileManager,
//         HEAP_DEFAULT, HEAP_TEMP);   // reads "Scripts/Consts.json"
//     ...
//     delete document;
// (data/JSONParser.h). Whole files: Load / TextLoad, freed with LoadFree /
// TextFree.
//
// Globals: theFileManager is the program's data-folder manager (the entry
// point initialises a FileManagerStdio with an empty root and points this at
// it); theFileManagerPersistence is the per-user persistence folder, null
// until PersistenceFileManagerInit (data/FileManagerStdio.h) sets it up with
// makeDefault. The log file is opened through it when it is not null.

namespace Ambrel
{
    class Allocator;
    class File;
    template <typename T> class Table;

    enum
    {
        FILE_OPEN_READ = 1,
        FILE_OPEN_WRITE = 2,
        FILE_OPEN_READ_WRITE = 3,
        FILE_MANAGER_PATH_SIZE = 261
    };

    class FileManager
    {
    public:
        FileManager();
        virtual ~FileManager();

        // Null or empty: paths are relative to the working folder. Otherwise
        // the root is the text plus "/" unless it ends in "/" already. Fails
        // (root empty, Warning) when strlen(root) + 2 > 259.
        bool Init(const char* root);

        virtual void Deinit();
        virtual File* Open(const char* path, int options, int heapId) = 0;
        virtual bool Close(File* file) = 0;
        // Whole-file loads; null for a missing, empty or unreadable file.
        // The buffer belongs to the caller (LoadFree, or its allocator).
        virtual void* Load(const char* path, int* sizeOut, Allocator* allocator, int extraBytes);
        virtual void* Load(const char* path, int* sizeOut, int alignment, int heapId, int extraBytes);
        virtual void LoadFree(void* buffer);
        // A null-terminated text, cut at the first malformed UTF-8 sequence
        // (with a Warning); sizeOut receives the file size.
        virtual char* TextLoad(const char* path, int* sizeOut, int alignment = 4, int heapId = 0, int fileHeapId = 1);
        virtual void TextFree(char* text);
        virtual bool ExistsCheck(const char* path) = 0;
        virtual bool FileCheck(const char* path);
        virtual bool FolderCheck(const char* path);
        virtual bool FileDelete(const char* path);
        virtual bool FolderDelete(const char* path);
        virtual bool FileRename(const char* destination, const char* source);
        virtual bool FolderRename(const char* destination, const char* source);
        virtual bool FileCopy(const char* destination, const char* source, int heapId);
        virtual bool FolderCreate(const char* path);
        // Names of the entries of a folder (never "." or ".."), or null.
        // Free with FolderContentsFree.
        virtual Table<char*>* FolderContentsGet(const char* path, int heapId);
        virtual void FolderContentsFree(Table<char*>* contents);
        // Seconds since 1970-01-01 UTC; 0 when not accessible.
        virtual int64_t ModificationTimeGet(const char* path);
        // Find through the graphics path list, then Load. pathOut (optional)
        // receives the found path.
        virtual void* GraphicsPathLoad(const char* path, int* sizeOut, Allocator* allocator, int fileHeapId, char* pathOut, int pathOutSize);
        virtual void* GraphicsPathLoad(const char* path, int* sizeOut, int alignment, int heapId, int fileHeapId, char* pathOut, int pathOutSize);
        virtual bool RootPathSet(const char* path);

        // The loader behind Load, TextLoad and GraphicsPathLoad.
        void* Load(const char* path, int* sizeOut, Allocator* allocator, int alignment, int heapId, int extraBytes, int fileHeapId);

        // Graphics path search: the first prefix of the list under which the
        // path exists. pathOut (optional) receives prefix + path.
        bool GraphicsPathFind(const char* path, char* pathOut, int pathOutSize);
        File* GraphicsPathOpen(const char* path, int options, int heapId, char* pathOut, int pathOutSize);

        const char* RootGet() const { return root; }

    protected:
        char root[FILE_MANAGER_PATH_SIZE];

    private:
        FileManager(const FileManager&);
        FileManager& operator=(const FileManager&);
    };

    extern FileManager* theFileManager;
    extern FileManager* theFileManagerPersistence;
}
