#pragma once

#include "core/Table.h"

// Reads JSON data files into JSONValue trees with an event-driven parser
// (comments allowed). Syntax errors and over-long keys (more than 255 bytes)
// give a Warning naming the file and line, and no tree.
//
// Loading a data file by name (".json" is appended):
//     JSONValue* consts = JSONParser::Load("Scripts/Consts", theFileManager, HEAP_DEFAULT, HEAP_TEMP);
//     if (consts) { ...; delete consts; }
// Files under the graphics folders: GraphicsPathLoad (searched through the
// graphics path list, data/GraphicsPathManager.h). The caller owns the tree.

namespace Ambrel
{
    class File;
    class FileManager;
    class JSONValue;
    struct JSONObjectEntry;

    class JSONParser
    {
    public:
        enum
        {
            KEY_SIZE = 256,        // keys of at most 255 bytes
            CHUNK_SIZE = 1024,     // bytes handed to the parser at a time
            NESTING_MAX = 1024     // open objects and arrays at once
        };

        JSONParser();
        ~JSONParser();

        // Parses "<name>.json" of the file manager. The tree's memory comes
        // from heapId, the parser's own (and the File object) from tempHeapId.
        static JSONValue* Load(const char* name, FileManager* fileManager, int heapId = 0, int tempHeapId = 1);
        // The same for "<name>.json" found through the graphics path list;
        // pathOut (optional) receives the found path.
        static JSONValue* GraphicsPathLoad(const char* name, FileManager* fileManager, int heapId = 0, int tempHeapId = 1, char* pathOut = nullptr, int pathOutSize = 0);
        // Whether "<name>.json" is found in the graphics path list of
        // theFileManager.
        static bool GraphicsPathExistsCheck(const char* name, char* pathOut = nullptr, int pathOutSize = 0);
        // Parses text in memory (size bytes). fileName, when given, names the
        // source in error messages.
        static JSONValue* Parse(const char* text, int size, const char* fileName, int heapId = 0, int tempHeapId = 1);

        // Parses an open file from its current position (the caller closes it).
        JSONValue* FileParse(File* file, const char* fileName, int heapIdNew, int tempHeapIdNew);
        JSONValue* TextParse(const char* text, int size, const char* fileName, int heapIdNew, int tempHeapIdNew);

        // Event handlers (called by the parser; false stops the parse).
        // ValueMake makes the value for the current place (null when out of
        // memory); ValueAdd puts it there.
        JSONValue* ValueMake(const char* string, int stringLength);
        bool ValueAdd(JSONValue* value);
        bool ContainerStart(bool object);
        bool KeySet(const char* text, size_t length);
        bool ContainerEnd(bool object);
        int HeapIdGet() const { return heapId; }

    private:
        JSONParser(const JSONParser&);
        JSONParser& operator=(const JSONParser&);

        struct ChunkSource;
        bool ChildAdd(JSONValue* parent, JSONValue* value);
        JSONValue* Run(ChunkSource* source, const char* fileName, int heapIdNew, int tempHeapIdNew);

        int heapId;
        int tempHeapId;
        char key[KEY_SIZE];
        Table<JSONValue*> valueStack;
        JSONValue* root;
        int keyLength;
        // The children of the open objects and arrays, gathered here on the
        // temporary heap and handed over, at their exact number, when their
        // parent ends; startStack holds where each open parent's children
        // begin.
        Table<JSONObjectEntry> entryStack;
        Table<JSONValue*> elementStack;
        Table<int> startStack;
        char* madeKey;  // the key copy in the block of the value just made
    };
}
