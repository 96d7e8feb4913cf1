/*
 * Turns JSON text from a file or from memory into a JSONValue tree, driving yajl with chunks from
 * ChunkSource. Each yajl event builds a value with ValueMake and links it through ValueAdd and
 * ChildAdd. ContainerStart pushes each object or array on valueStack and records in startStack
 * where its children begin in entryStack or elementStack. ContainerEnd hands that range to the
 * container and pops it. On an error the line is found by counting newlines, and everything built
 * so far is freed.
 */
#include "data/JSONParser.h"

#include <cstdio>
#include <cstring>

#include <yajl/yajl_parse.h>

#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/File.h"
#include "data/FileManager.h"
#include "data/JSONValue.h"

namespace Ambrel
{
    namespace
    {
        // Room for 260 characters plus the terminator; FileNameMake fails when the name plus
        // ".json" does not fit.
        const int NAME_SIZE = 261;

        // The parser's working memory comes from the temporary heap.
        void* AllocateHook(void* context, size_t size)
        {
            // The context is the parser's tempHeapId member, so every request goes to the
            // temporary heap. A zero-size request is raised to one byte.
            return MemoryAllocateLogged(size ? size : 1, *(const int*)context, 4, "JSONParser", __LINE__);
        }

        void FreeHook(void* context, void* pointer)
        {
            (void)context;
            MemoryFree(pointer);
        }

        void* ReallocateHook(void* context, void* pointer, size_t size)
        {
            if (!pointer)
            {
                return AllocateHook(context, size);
            }
            if (size == 0)
            {
                MemoryFree(pointer);
                return nullptr;
            }
            void* block = AllocateHook(context, size);
            if (!block)
            {
                return nullptr;
            }
            // Nothing grows in place. A new block is taken, the smaller of the old size (as
            // recorded by the allocator) and the new size is copied, and the old block is freed.
            // For example, growing 64 bytes to 128 copies 64.
            size_t oldSize = theMemory.SizeGet(pointer);
            memcpy(block, pointer, (oldSize < size) ? oldSize : size);
            MemoryFree(pointer);
            return block;
        }

        JSONParser* ParserGet(void* context)
        {
            return (JSONParser*)context;
        }

        int NullEvent(void* context)
        {
            JSONParser* parser = ParserGet(context);
            // Any callback returning 0 makes yajl cancel the parse, and Run then throws the result
            // away.
            return parser->ValueAdd(parser->ValueMake(nullptr, 0)) ? 1 : 0;
        }

        int BooleanEvent(void* context, int boolean)
        {
            JSONParser* parser = ParserGet(context);
            JSONValue* value = parser->ValueMake(nullptr, 0);
            if (value)
            {
                value->BooleanSet(boolean != 0);
            }
            return parser->ValueAdd(value) ? 1 : 0;
        }

        int IntegerEvent(void* context, long long integer)
        {
            JSONParser* parser = ParserGet(context);
            JSONValue* value = parser->ValueMake(nullptr, 0);
            if (value)
            {
                // Every integer is stored as a double, so values beyond 2^53 are rounded; for
                // example, 9007199254740993 becomes 9007199254740992.
                value->NumberSet((double)integer);
            }
            return parser->ValueAdd(value) ? 1 : 0;
        }

        int DoubleEvent(void* context, double number)
        {
            JSONParser* parser = ParserGet(context);
            JSONValue* value = parser->ValueMake(nullptr, 0);
            if (value)
            {
                value->NumberSet(number);
            }
            return parser->ValueAdd(value) ? 1 : 0;
        }

        int StringEvent(void* context, const unsigned char* text, size_t length)
        {
            JSONParser* parser = ParserGet(context);
            return parser->ValueAdd(parser->ValueMake((const char*)text, (int)length)) ? 1 : 0;
        }

        int StartMapEvent(void* context)
        {
            return ParserGet(context)->ContainerStart(true) ? 1 : 0;
        }

        int MapKeyEvent(void* context, const unsigned char* text, size_t length)
        {
            return ParserGet(context)->KeySet((const char*)text, length) ? 1 : 0;
        }

        int EndMapEvent(void* context)
        {
            return ParserGet(context)->ContainerEnd(true) ? 1 : 0;
        }

        int StartArrayEvent(void* context)
        {
            return ParserGet(context)->ContainerStart(false) ? 1 : 0;
        }

        int EndArrayEvent(void* context)
        {
            return ParserGet(context)->ContainerEnd(false) ? 1 : 0;
        }

        // The fields follow the order of yajl_callbacks. The generic number slot is null, so yajl
        // delivers integers and doubles through their own events.
        const yajl_callbacks callbacks = {
            NullEvent, BooleanEvent, IntegerEvent, DoubleEvent, nullptr, StringEvent,
            StartMapEvent, MapKeyEvent, EndMapEvent, StartArrayEvent, EndArrayEvent};

        // Counts '\n' bytes within the given length using memchr; for example, "a\nb\n" gives 2,
        // and null or zero length gives 0.
        int NewlinesCount(const char* text, size_t length)
        {
            int count = 0;
            if (!text || !length)
            {
                return 0;
            }
            const char* end = text + length;
            for (;;)
            {
                const char* newline = (const char*)memchr(text, '\n', (size_t)(end - text));
                if (!newline)
                {
                    return count;
                }
                ++count;
                text = newline + 1;
            }
        }

        bool FileNameMake(char* buffer, const char* name)
        {
            int written = snprintf(buffer, NAME_SIZE, "%s.json", name);
            return written >= 0 && written < NAME_SIZE;
        }
    }

    // Hands out the text one chunk at a time: from a file, or from memory.
    struct JSONParser::ChunkSource
    {
        // When file is set, each chunk is read into buffer. That buffer is reused, so a chunk is
        // valid only until the next call.
        File* file;
        // In memory mode chunks point straight into the caller's text. start keeps the beginning
        // so lines can be counted again after an error.
        const char* start;
        const char* text;
        int remaining;
        char buffer[CHUNK_SIZE];

        // The next chunk (null at the end).
        const char* Next(int* length)
        {
            if (file)
            {
                *length = file->Read(buffer, CHUNK_SIZE);
                return (*length > 0) ? buffer : nullptr;
            }
            if (remaining <= 0)
            {
                *length = 0;
                return nullptr;
            }
            const char* chunk = text;
            *length = (remaining < CHUNK_SIZE) ? remaining : CHUNK_SIZE;
            text += *length;
            remaining -= *length;
            return chunk;
        }
    };

    JSONParser::JSONParser() : heapId(HEAP_DEFAULT), tempHeapId(HEAP_TEMP), root(nullptr), keyLength(0), madeKey(nullptr)
    {
        key[0] = 0;
    }

    JSONParser::~JSONParser()
    {
        // Run tears the stacks down itself, except when yajl_alloc fails; in that case three of
        // them are still set up and are released here.
        valueStack.Deinit();
        entryStack.Deinit();
        elementStack.Deinit();
        startStack.Deinit();
    }

    // Appends ".json" to the name and checks that the file exists before opening it with the
    // temporary heap. It parses with a fresh local parser and closes the file whether or not
    // parsing worked. The returned tree, built on heapId, is the caller's.
    JSONValue* JSONParser::Load(const char* filename, FileManager* fileManager, int heapId, int tempHeapId)
    {
        AMBREL_ASSERT(filename);
        AMBREL_ASSERT(fileManager);
        if (!filename || !fileManager)
        {
            return nullptr;
        }
        char fileName[NAME_SIZE];
        if (!FileNameMake(fileName, filename) || !fileManager->ExistsCheck(fileName))
        {
            WarningPrintf("JSONParser::Load -- unable to find file: \"%s\"\n", fileName);
            return nullptr;
        }
        File* file = fileManager->Open(fileName, FILE_OPEN_READ, tempHeapId);
        if (!file)
        {
            return nullptr;
        }
        JSONParser parser;
        JSONValue* result = parser.FileParse(file, fileName, heapId, tempHeapId);
        fileManager->Close(file);
        return result;
    }

    JSONValue* JSONParser::GraphicsPathLoad(const char* filename, FileManager* fileManager, int heapId, int tempHeapId, char* pathOut, int pathOutSize)
    {
        AMBREL_ASSERT(filename);
        AMBREL_ASSERT(fileManager);
        if (!filename || !fileManager)
        {
            return nullptr;
        }
        char fileName[NAME_SIZE];
        // This first search exists only to print a clear warning; the open below repeats the
        // search and reports where the file was found.
        if (!FileNameMake(fileName, filename) || !fileManager->GraphicsPathFind(fileName, nullptr, 0))
        {
            WarningPrintf("JSONParser::GraphicsPathLoad -- unable to find file: \"%s\"\n", fileName);
            return nullptr;
        }
        char foundPath[NAME_SIZE];
        File* file = fileManager->GraphicsPathOpen(fileName, FILE_OPEN_READ, tempHeapId, foundPath, sizeof(foundPath));
        if (!file)
        {
            return nullptr;
        }
        if (pathOut && pathOutSize > 0)
        {
            // snprintf truncates the path to fit pathOut. The full found path is used as the file
            // name in parse warnings.
            snprintf(pathOut, (size_t)pathOutSize, "%s", foundPath);
        }
        JSONParser parser;
        JSONValue* result = parser.FileParse(file, foundPath, heapId, tempHeapId);
        fileManager->Close(file);
        return result;
    }

    bool JSONParser::GraphicsPathExistsCheck(const char* name, char* pathOut, int pathOutSize)
    {
        char fileName[NAME_SIZE];
        // Uses the global file manager, and gives false when there is none.
        if (!name || !theFileManager || !FileNameMake(fileName, name))
        {
            return false;
        }
        return theFileManager->GraphicsPathFind(fileName, pathOut, pathOutSize);
    }

    // size is a byte count; the text is handed out by length, so it need not end in a terminator.
    JSONValue* JSONParser::Parse(const char* text, int size, const char* fileName, int heapId, int tempHeapId)
    {
        JSONParser parser;
        return parser.TextParse(text, size, fileName, heapId, tempHeapId);
    }

    JSONValue* JSONParser::FileParse(File* file, const char* fileName, int heapIdNew, int tempHeapIdNew)
    {
        if (!file)
        {
            return nullptr;
        }
        ChunkSource source;
        source.file = file;
        source.start = nullptr;
        source.text = nullptr;
        source.remaining = 0;
        return Run(&source, fileName, heapIdNew, tempHeapIdNew);
    }

    JSONValue* JSONParser::TextParse(const char* text, int size, const char* fileName, int heapIdNew, int tempHeapIdNew)
    {
        ChunkSource source;
        source.file = nullptr;
        source.start = text;
        source.text = text;
        // Null text is treated as empty input.
        source.remaining = text ? size : 0;
        return Run(&source, fileName, heapIdNew, tempHeapIdNew);
    }

    JSONValue* JSONParser::Run(ChunkSource* source, const char* fileName, int heapIdNew, int tempHeapIdNew)
    {
        // Heap ids outside the table fall back to the defaults. Every stack is rebuilt on the
        // temporary heap, so a parser starts clean on each run.
        heapId = (heapIdNew >= 0 && heapIdNew < HEAP_COUNT) ? heapIdNew : HEAP_DEFAULT;
        tempHeapId = (tempHeapIdNew >= 0 && tempHeapIdNew < HEAP_COUNT) ? tempHeapIdNew : HEAP_TEMP;
        root = nullptr;
        key[0] = 0;
        keyLength = 0;
        valueStack.Deinit();
        valueStack.Init(allocatorTable[tempHeapId]);
        entryStack.Deinit();
        entryStack.Init(allocatorTable[tempHeapId]);
        elementStack.Deinit();
        elementStack.Init(allocatorTable[tempHeapId]);
        startStack.Deinit();
        startStack.Init(allocatorTable[tempHeapId]);

        // The hooks hold a pointer to the tempHeapId member, which stays valid because the handle
        // is freed before Run returns.
        yajl_alloc_funcs allocationHooks = {AllocateHook, ReallocateHook, FreeHook, &tempHeapId};
        yajl_handle handle = yajl_alloc(&callbacks, &allocationHooks, this);
        if (!handle)
        {
            valueStack.Deinit();
            return nullptr;
        }
        yajl_config(handle, yajl_allow_comments, 1);

        // File chunks have to be counted as they pass, because the buffer is overwritten by the
        // next read.
        int newlinesBefore = 0;  // in the chunks parsed completely
        const char* chunk = nullptr;
        int chunkLength = 0;
        bool errorFound = false;
        bool stopped = false;
        bool atEnd = false;
        for (;;)
        {
            chunk = source->Next(&chunkLength);
            if (!chunk)
            {
                atEnd = true;
                break;
            }
            yajl_status status = yajl_parse(handle, (const unsigned char*)chunk, (size_t)chunkLength);
            if (status != yajl_status_ok)
            {
                // A status other than ok is either an error or a cancel by a callback. A cancel
                // stops the parse without the line warning below; the callbacks print their own
                // warnings.
                errorFound = (status == yajl_status_error);
                stopped = true;
                break;
            }
            // Text in memory is counted only when an error needs a line.
            if (source->file)
            {
                newlinesBefore += NewlinesCount(chunk, (size_t)chunkLength);
            }
        }
        if (atEnd)
        {
            // Catches text that ends part-way through a value, such as an unclosed object.
            yajl_status status = yajl_complete_parse(handle);
            if (status != yajl_status_ok)
            {
                errorFound = (status == yajl_status_error);
                stopped = true;
            }
        }
        if (errorFound)
        {
            if (!source->file)
            {
                // The chunks before the failing one (all of them at the end).
                const char* parsedEnd = atEnd ? source->text : chunk;
                newlinesBefore = NewlinesCount(source->start, (size_t)(parsedEnd - source->start));
            }
            int line;
            unsigned char* errorText;
            if (atEnd)
            {
                // The text ended early: the error lies after the last byte.
                line = newlinesBefore + 1;
                errorText = yajl_get_error(handle, 1, nullptr, 0);
            }
            else
            {
                size_t consumed = yajl_get_bytes_consumed(handle);
                if (consumed > (size_t)chunkLength)
                {
                    consumed = (size_t)chunkLength;
                }
                line = newlinesBefore + NewlinesCount(chunk, consumed) + 1;
                // Verbose mode with the chunk gives yajl the text it needs to show the error in
                // context.
                errorText = yajl_get_error(handle, 1, (const unsigned char*)chunk, (size_t)chunkLength);
            }
            const char* errorMessage = errorText ? (const char*)errorText : "";
            if (fileName)
            {
                WarningPrintf("JSONParser error in %s, line %d\n  %s", fileName, line, errorMessage);
            }
            else
            {
                WarningPrintf("JSONParser error on line %d\n  %s", line, errorMessage);
            }
            if (errorText)
            {
                yajl_free_error(handle, errorText);
            }
        }
        yajl_free(handle);

        // After a stop the children of the open objects and arrays belong to
        // no tree yet.
        for (int i = 0; i < entryStack.SizeGet(); ++i)
        {
            // Each pending entry owns its key and its value, and neither has been handed to a
            // container yet.
            JSONValue::EntryKeyFree(entryStack[i]);
            delete entryStack[i].value;
        }
        for (int i = 0; i < elementStack.SizeGet(); ++i)
        {
            delete elementStack[i];
        }
        valueStack.Deinit();
        entryStack.Deinit();
        elementStack.Deinit();
        startStack.Deinit();

        // Children already adopted sit inside root, so deleting root after a stop frees the rest
        // of the partial tree.
        JSONValue* result = root;
        root = nullptr;
        if (stopped)
        {
            delete result;
            return nullptr;
        }
        return result;
    }

    JSONValue* JSONParser::ValueMake(const char* string, int stringLength)
    {
        // Inside an object the value's block also holds the current key.
        bool inObject = root && !valueStack.EmptyCheck() && valueStack.LastGet()->ObjectCheck();
        // madeKey is cleared first so a key from an earlier value is never reused. Inside an
        // object the key is placed in the value's own block, and madeKey receives it for ChildAdd
        // to take.
        madeKey = nullptr;
        return JSONValue::Create(heapId, inObject ? key : nullptr, keyLength, string, stringLength, inObject ? &madeKey : nullptr);
    }

    bool JSONParser::ValueAdd(JSONValue* value)
    {
        if (!value)
        {
            return false;
        }
        // The first value of any kind becomes the root, and a container made this way is also
        // pushed by ContainerStart.
        if (!root)
        {
            // A document may be a lone scalar.
            root = value;
            return true;
        }
        JSONParser* parser = this;
        AMBREL_ASSERT(!parser->valueStack.EmptyCheck());
        if (parser->valueStack.EmptyCheck())
        {
            delete value;
            return false;
        }
        return ChildAdd(valueStack.LastGet(), value);
    }

    bool JSONParser::ChildAdd(JSONValue* parent, JSONValue* value)
    {
        // Children are only gathered on the stacks here. The parent gets them at ContainerEnd. A
        // key already made inside the value is taken as is; otherwise ObjectEntryMake copies the
        // current key onto heapId.
        if (parent->ObjectCheck())
        {
            JSONObjectEntry entry;
            if (madeKey)
            {
                entry.key = madeKey;
                entry.prefix = JSONValue::KeyPrefixGet(madeKey);
                entry.value = value;
                madeKey = nullptr;
            }
            else if (!JSONValue::ObjectEntryMake(&entry, key, keyLength, value, heapId))
            {
                delete value;
                return false;
            }
            entryStack.Add(entry);
            return true;
        }
        if (parent->ArrayCheck())
        {
            elementStack.Add(value);
            return true;
        }
        AMBREL_ASSERT(false);
        delete value;
        return false;
    }

    bool JSONParser::ContainerStart(bool object)
    {
        // Depth is the number of open containers, so opening the one past NESTING_MAX fails and
        // cancels the parse.
        if (valueStack.SizeGet() >= NESTING_MAX)
        {
            WarningPrintf("JSONParser -- objects and arrays are nested deeper than %d levels\n", (int)NESTING_MAX);
            return false;
        }
        JSONValue* value = ValueMake(nullptr, 0);
        if (!value)
        {
            return false;
        }
        if (object)
        {
            value->ObjectSet();
        }
        else
        {
            value->ArraySet();
        }
        // A nested container is first added as a child of the current top, so it lands in its
        // parent's range before its own range starts.
        if (root)
        {
            JSONParser* parser = this;
            AMBREL_ASSERT(!parser->valueStack.EmptyCheck());
            if (parser->valueStack.EmptyCheck())
            {
                delete value;
                return false;
            }
            if (!ChildAdd(valueStack.LastGet(), value))
            {
                // ChildAdd has already deleted the value when it fails.
                return false;
            }
        }
        else
        {
            root = value;
        }
        valueStack.Add(value);
        // Records where this container's children will begin on its stack. For example, an object
        // opened when entryStack holds 4 entries records 4; if it closes at 7, it adopts 3.
        startStack.Add(object ? entryStack.SizeGet() : elementStack.SizeGet());
        return true;
    }

    bool JSONParser::KeySet(const char* text, size_t length)
    {
        JSONParser* parser = this;
        AMBREL_ASSERT(!parser->valueStack.EmptyCheck());
        if (parser->valueStack.EmptyCheck())
        {
            return false;
        }
        AMBREL_ASSERT(valueStack.LastGet()->ObjectCheck());
        if (!valueStack.LastGet()->ObjectCheck())
        {
            return false;
        }
        // The key must fit with its terminator, so KEY_SIZE - 1 characters is the longest
        // accepted. It stays current for the values that follow until the next key.
        if (length + 1 > (size_t)KEY_SIZE)
        {
            WarningPrintf("JSON key \"%.*s\" has a length (%d) that is greater than the maximum: %d\n", (int)length, text, (int)length, (int)KEY_SIZE - 1);
            return false;
        }
        memcpy(key, text, length);
        key[length] = 0;
        keyLength = (int)length;
        return true;
    }

    bool JSONParser::ContainerEnd(bool object)
    {
        JSONParser* parser = this;
        AMBREL_ASSERT(!parser->valueStack.EmptyCheck());
        if (parser->valueStack.EmptyCheck())
        {
            return false;
        }
        JSONValue* top = valueStack.LastGet();
        if (object)
        {
            AMBREL_ASSERT(top->ObjectCheck());
            if (!top->ObjectCheck())
            {
                return false;
            }
            int start = startStack.LastGet();
            int count = entryStack.SizeGet() - start;
            if (count > 0)
            {
                // The object takes the range from its recorded start to the top of the stack,
                // using the temporary-heap allocator; the adopted entries are then popped.
                top->ObjectEntriesAdopt(entryStack.DataGet() + start, count, allocatorTable[tempHeapId]);
                while (entryStack.SizeGet() > start)
                {
                    entryStack.RemoveLast();
                }
            }
        }
        else
        {
            AMBREL_ASSERT(top->ArrayCheck());
            if (!top->ArrayCheck())
            {
                return false;
            }
            int start = startStack.LastGet();
            int count = elementStack.SizeGet() - start;
            if (count > 0)
            {
                top->ArrayElementsAdopt(elementStack.DataGet() + start, count);
                while (elementStack.SizeGet() > start)
                {
                    elementStack.RemoveLast();
                }
            }
        }
        // Popping both stacks makes the parent the top again. The root stays in root after its own
        // entry is popped.
        startStack.RemoveLast();
        valueStack.RemoveLast();
        return true;
    }
}
