/*
 * Runs one Lua 5.1 state for the engine over a counting pool allocator. Init opens a reduced
 * library set, guards the pattern functions, replaces the loaders with ones that refuse
 * precompiled chunks, builds proxy tables for native functions, and runs a Lua prelude. Engine
 * calls into Lua go through ProtectedCall: one of the prebuilt protected functions fills a small
 * context struct, and the caller reports any error left on the stack. Reads and writes of values
 * in global tables are described by an Access record and run by AccessRun, and the getters with
 * defaults add parsing and reporting on top. Execute, Executef and ExecuteFile feed chunks through
 * ChunkReader and run them with ChunkRun, leaving the stack at its earlier height.
 */
#include "data/ScriptManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include <lua.hpp>

#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/Random.h"
#include "core/StringUtility.h"
#include "core/Unicode.h"
#include "data/Box2F.h"
#include "data/ColorRGBA8.h"
#include "data/File.h"
#include "data/FileManager.h"
#include "data/Point2F.h"
#include "data/ScriptMethodProxy.h"

// Lua reports errors with longjmp. Every function below that Lua calls, or
// that runs under a protected call, keeps only trivially destructible objects on
// its frame, and every call from engine code into Lua is protected: Lua's
// panic (an error outside any protected call) would end the process.

namespace Ambrel
{
    // Members that touch Lua return false, null or zero while luaState is null, so Init must come
    // first.
    ScriptManager theScripts;

    namespace
    {
        // The fixed part of the statement "LuaVar.TempIsExpressionNil=" is 6 + 1 + 19 + 1 = 27
        // characters: the 2 counts the dot and the equals sign.
        const int testOverhead = 27;  // strlen("LuaVar") + strlen("TempIsExpressionNil") + 2
        // A maximal expression of EXPRESSION_SIZE - 1 characters plus the 27-character prefix is
        // SCRIPT_MANAGER_SCRIPT_STRING_SIZE - 1 characters, which still fits Vexecutef's buffer
        // with its terminator.
        const int EXPRESSION_SIZE = SCRIPT_MANAGER_SCRIPT_STRING_SIZE - testOverhead;
        // Bytes asked of File::Read for each block when a script file is fed to lua_load.
        const int CHUNK_READ_SIZE = 2048;
        // Room only for text built from a non-string error object. String errors are used in place
        // and never copied.
        const int ERROR_TEXT_SIZE = 64;
        const char* const PRECOMPILED_REFUSAL = "attempt to load a precompiled chunk (only source text is accepted)";

        // Run once by Init: the scratch table for expression results, and
        // table stacks for engine code walking nested script tables.
        const char* const prelude =
            "LuaVar = {}\n"
            "local tempTableNumberMax = 65536\n"
            "local globalTableStackSuffix = \"_StackTable\"\n"
            "function GetTempName(t)\n"
            "  local name\n"
            "  repeat\n"
            "    name = \"TempTable\" .. Random(tempTableNumberMax)\n"
            "  until t[name] == nil\n"
            "  return name\n"
            "end\n"
            "function GlobalTableStackGet(stackName)\n"
            "  return _G[stackName .. globalTableStackSuffix]\n"
            "end\n"
            "function GlobalTableStackInit(startTable)\n"
            "  if startTable == nil then\n"
            "    return nil\n"
            "  end\n"
            "  local stackName\n"
            "  repeat\n"
            "    stackName = GetTempName(_G)\n"
            "  until _G[stackName .. globalTableStackSuffix] == nil\n"
            "  local stack = {}\n"
            "  _G[stackName .. globalTableStackSuffix] = stack\n"
            "  TableStackInit(stack, startTable)\n"
            "  _G[stackName] = startTable\n"
            "  return stackName\n"
            "end\n"
            "function GlobalTableStackDeinit(stackName)\n"
            "  _G[stackName .. globalTableStackSuffix] = nil\n"
            "  _G[stackName] = nil\n"
            "end\n"
            "function GlobalTableStackPush(stackName, index)\n"
            "  local stack = GlobalTableStackGet(stackName)\n"
            "  TableStackPush(stack, index)\n"
            "  _G[stackName] = TableStackPeek(stack)\n"
            "end\n"
            "function GlobalTableStackPop(stackName)\n"
            "  local stack = GlobalTableStackGet(stackName)\n"
            "  TableStackPop(stack)\n"
            "  _G[stackName] = TableStackPeek(stack)\n"
            "end\n"
            "function TableStackInit(stack, startTable)\n"
            "  stack[#stack + 1] = startTable\n"
            "end\n"
            "function TableStackPush(stack, index)\n"
            "  stack[#stack + 1] = stack[#stack][index]\n"
            "end\n"
            "function TableStackPop(stack)\n"
            "  stack[#stack] = nil\n"
            "end\n"
            "function TableStackPeek(stack)\n"
            "  return stack[#stack]\n"
            "end\n";

        // The text of the error object on top of the stack, without asking
        // Lua to convert anything (a conversion could itself fail).
        const char* ErrorTextGet(lua_State* luaState, char* buffer, int bufferSize)
        {
            // A string error is returned as Lua's own pointer, which stays valid only while the
            // error object stays on the stack.
            int type = lua_type(luaState, -1);
            if (type == LUA_TSTRING)
                return lua_tostring(luaState, -1);
            // A number error such as error(42) is formatted with LUA_NUMBER_FMT into the caller's
            // buffer and cut to its size. Any other type prints just its type name.
            if (type == LUA_TNUMBER)
                snprintf(buffer, (size_t)bufferSize, LUA_NUMBER_FMT, lua_tonumber(luaState, -1));
            else
                snprintf(buffer, (size_t)bufferSize, "(error object is a %s value)", lua_typename(luaState, type));
            return buffer;
        }

        // Warns "<prefix>%s\n" with the error on top of the stack and pops it.
        void ErrorReport(lua_State* luaState, const char* prefix)
        {
            // The text is printed before the pop, so a string error still backs the pointer
            // ErrorTextGet returned.
            char buffer[ERROR_TEXT_SIZE];
            WarningPrintf("%s%s\n", prefix, ErrorTextGet(luaState, buffer, sizeof(buffer)));
            lua_pop(luaState, 1);
        }

        // Init installs this with lua_atpanic. Lua calls it for an error raised outside every
        // protected call and ends the process after it returns, so it can only print.
        int Panic(lua_State* luaState)
        {
            char buffer[ERROR_TEXT_SIZE];
            ErrorPrintf("ScriptManager -- unprotected Lua error: %s\n", ErrorTextGet(luaState, buffer, sizeof(buffer)));
        }

        // Hands a chunk to lua_load: source text in one piece, or a File in
        // blocks. Files skip a first line that starts with '#' (keeping the
        // line count). A chunk whose first byte is Lua's precompiled
        // signature is marked and handed over as empty: precompiled code is
        // never loaded.
        struct ChunkReader
        {
            // Source text handed over whole on the first read. It is used only when file is null.
            const char* text;
            // Bytes of text still to hand over. It is set to 0 once the text is handed, which ends
            // the chunk on the next call.
            size_t textSize;
            // An open file read in CHUNK_READ_SIZE blocks. The caller opens it and closes it after
            // lua_load.
            File* file;
            // Set only for files, so a '#' first line in text passed as a string is not skipped.
            bool commentLineSkip;
            // Set by the first ChunkRead call, which is the only point where the '#' line and the
            // signature byte are checked.
            bool started;
            // Set when the first byte handed over would be LUA_SIGNATURE[0]. lua_load then builds
            // an empty function, so callers must test this after a successful load.
            bool precompiled;
            // One "\n" owed in place of the skipped '#' line, so line numbers in error messages
            // still match the file.
            bool newlinePending;
            // The unread bytes of buffer are [bufferStart, bufferEnd). Equal values mean the next
            // peek or read refills the buffer.
            size_t bufferStart;
            size_t bufferEnd;
            char buffer[CHUNK_READ_SIZE];
        };

        // Pass text and its size with file null, or null text, 0 and an open file. The reader
        // keeps only pointers, so both must outlive lua_load.
        void ChunkReaderInit(ChunkReader* reader, const char* text, size_t textSize, File* file)
        {
            reader->text = text;
            reader->textSize = textSize;
            reader->file = file;
            reader->commentLineSkip = file != nullptr;
            reader->started = false;
            reader->precompiled = false;
            reader->newlinePending = false;
            reader->bufferStart = 0;
            reader->bufferEnd = 0;
        }

        // Refills the file buffer when it is empty; false at the end.
        bool ChunkBufferFill(ChunkReader* reader)
        {
            // Refills only after every byte has been handed on, so a block is never overwritten
            // while Lua may still be reading it.
            if (reader->bufferStart < reader->bufferEnd)
                return true;
            if (!reader->file || reader->file->EndCheck())
                return false;
            // A read of 0 or a negative count both leave the buffer empty and end the chunk.
            int read = reader->file->Read(reader->buffer, CHUNK_READ_SIZE);
            reader->bufferStart = 0;
            reader->bufferEnd = read > 0 ? (size_t)read : 0;
            return read > 0;
        }

        // Returns the next byte, 0 to 255, without consuming it, or -1 at the end. For text it
        // always sees the first byte, which is enough because it runs only before the text is
        // handed over.
        int ChunkPeek(ChunkReader* reader)
        {
            if (!reader->file)
                return reader->textSize ? (unsigned char)reader->text[0] : -1;
            return ChunkBufferFill(reader) ? (unsigned char)reader->buffer[reader->bufferStart] : -1;
        }

        // lua_load calls this until it gets null or a size of 0. Each call hands out the owed
        // newline, the whole text, or the rest of the current file block, in that order of
        // priority.
        const char* ChunkRead(lua_State*, void* data, size_t* size)
        {
            ChunkReader* reader = static_cast<ChunkReader*>(data);
            *size = 0;
            // After a refusal every further call also returns nothing, so lua_load sees an empty
            // chunk.
            if (reader->precompiled)
                return nullptr;  // Lua asks again after the end
            if (!reader->started)
            {
                reader->started = true;
                // The skip consumes every byte up to and including the first '\n', or the whole
                // file if there is none. For example, "#!run\nprint(1)" continues at "print(1)"
                // after one owed "\n".
                if (reader->commentLineSkip && ChunkPeek(reader) == '#')
                {
                    int byte;
                    do
                    {
                        byte = ChunkPeek(reader);
                        if (byte >= 0)
                            reader->bufferStart++;
                    } while (byte >= 0 && byte != '\n');
                    reader->newlinePending = true;
                }
                // Checked after the skip, so a '#' line followed by a precompiled body is refused
                // too. For text, this is the text's first byte.
                if (ChunkPeek(reader) == (unsigned char)LUA_SIGNATURE[0])
                {
                    reader->precompiled = true;
                    return nullptr;
                }
            }
            if (reader->newlinePending)
            {
                reader->newlinePending = false;
                *size = 1;
                return "\n";
            }
            // Text goes out in one piece. Clearing textSize makes the next call end the chunk.
            if (!reader->file)
            {
                if (!reader->textSize)
                    return nullptr;
                *size = reader->textSize;
                reader->textSize = 0;
                return reader->text;
            }
            // The whole unread part of the block goes out at once and is marked consumed. lua_load
            // needs it unchanged only until the next call, which is when the buffer is refilled.
            if (!ChunkBufferFill(reader))
                return nullptr;
            *size = reader->bufferEnd - reader->bufferStart;
            const char* block = reader->buffer + reader->bufferStart;
            reader->bufferStart = reader->bufferEnd;
            return block;
        }

        // The script-side loaders (load, loadstring, loadfile, dofile)
        // replace the base library's: the same results, but precompiled
        // chunks are refused and files come through the script manager's
        // file manager. Their first upvalue is the script manager.

        // Loads a file through the hooks: pushes the chunk and returns 0, or
        // pushes the message and returns an error status.
        int FileChunkLoad(lua_State* luaState, ScriptManager* scriptManager, const char* filename)
        {
            // A null name or manager gives the same result shape as an unopened file: one message
            // on the stack and LUA_ERRFILE.
            AMBREL_ASSERT(filename);
            AMBREL_ASSERT(scriptManager);
            if (!filename || !scriptManager)
            {
                lua_pushliteral(luaState, "cannot open a file without a name");
                return LUA_ERRFILE;
            }
            FileManager* fileManager = scriptManager->FileManagerGet();
            AMBREL_ASSERT(fileManager);
            // Pushed before the file is open: a failure here leaves nothing open.
            const char* chunkName = lua_pushfstring(luaState, "@%s", filename);
            // The file opens with the script manager's heap id, the one Init also gave the memory
            // pool.
            File* file = fileManager ? fileManager->Open(filename, FILE_OPEN_READ, scriptManager->HeapIdGet()) : nullptr;
            if (!file)
            {
                // The chunk name is dropped, so the message is the one value pushed, as in the
                // other failure paths.
                lua_pop(luaState, 1);
                lua_pushfstring(luaState, "cannot open %s", filename);
                return LUA_ERRFILE;
            }
            AMBREL_ASSERT(file);
            ChunkReader reader;
            ChunkReaderInit(&reader, nullptr, 0, file);
            // lua_load leaves the chunk, or its message, above the chunk name. The file is closed
            // before either is examined, and the name is then removed so exactly one value
            // remains.
            int status = lua_load(luaState, ChunkRead, &reader, chunkName);
            fileManager->Close(file);
            lua_remove(luaState, -2);  // the chunk name
            // A refused chunk loaded as an empty function. It is replaced by the refusal message
            // prefixed with the file name, so the caller sees an ordinary syntax error.
            if (status == 0 && reader.precompiled)
            {
                lua_pop(luaState, 1);
                lua_pushfstring(luaState, "%s: %s", filename, PRECOMPILED_REFUSAL);
                return LUA_ERRSYNTAX;
            }
            return status;
        }

        // nil and the message after a failed load, as the base library does.
        int LoadResult(lua_State* luaState, int status)
        {
            // Expects exactly the chunk or the message on top. With status 0 that one value is the
            // result; otherwise lua_insert puts nil beneath it, so the script receives nil and the
            // message.
            if (status == 0)
                return 1;
            lua_pushnil(luaState);
            lua_insert(luaState, -2);
            return 2;
        }

        // Valid only inside the four loader closures, whose upvalue 1 is the light userdata
        // LibrariesOpen gave them.
        ScriptManager* UpvalueScriptManagerGet(lua_State* luaState)
        {
            return static_cast<ScriptManager*>(lua_touserdata(luaState, lua_upvalueindex(1)));
        }

        int ScriptLoadFile(lua_State* luaState)
        {
            const char* filename = luaL_optstring(luaState, 1, nullptr);
            // The base library's loadfile would read standard input when no name is given. Here it
            // returns nil and a message instead.
            if (!filename)
            {
                lua_pushnil(luaState);
                lua_pushliteral(luaState, "cannot read stdin");
                return 2;
            }
            return LoadResult(luaState, FileChunkLoad(luaState, UpvalueScriptManagerGet(luaState), filename));
        }

        // Load errors are raised, not returned, as dofile does. The chunk then runs with lua_call,
        // so its errors pass on to dofile's caller.
        int ScriptDoFile(lua_State* luaState)
        {
            const char* filename = luaL_optstring(luaState, 1, nullptr);
            if (!filename)
                return luaL_error(luaState, "cannot read stdin");
            // top is taken before the load, so after the call gettop - top counts exactly the
            // chunk's results. For example, a chunk ending in "return 1, 2" gives 2.
            int top = lua_gettop(luaState);
            if (FileChunkLoad(luaState, UpvalueScriptManagerGet(luaState), filename) != 0)
                return lua_error(luaState);
            lua_call(luaState, 0, LUA_MULTRET);
            return lua_gettop(luaState) - top;
        }

        int ScriptLoadString(lua_State* luaState)
        {
            size_t size;
            const char* text = luaL_checklstring(luaState, 1, &size);
            // The chunk name defaults to the source text itself, so error messages quote the
            // string's start.
            const char* chunkName = luaL_optstring(luaState, 2, text);
            // Only the first byte is compared, and the text is refused before any parsing.
            if (size > 0 && text[0] == LUA_SIGNATURE[0])
            {
                lua_pushnil(luaState);
                lua_pushstring(luaState, PRECOMPILED_REFUSAL);
                return 2;
            }
            return LoadResult(luaState, luaL_loadbuffer(luaState, text, size, chunkName));
        }

        // load(function [, chunkname]): the pieces come from the function.
        struct PieceReader
        {
            // started: a non-empty piece has been seen, and only its first byte is tested.
            // precompiled: that byte was the signature's first.
            bool started;
            bool precompiled;
        };

        const char* PieceRead(lua_State* luaState, void* data, size_t* size)
        {
            PieceReader* reader = static_cast<PieceReader*>(data);
            *size = 0;
            if (reader->precompiled)
                return nullptr;
            // Room for the reader function's copy and its result.
            luaL_checkstack(luaState, 2, "too many nested functions");
            // Index 1 is load's function argument, called with no arguments for each piece.
            lua_pushvalue(luaState, 1);
            lua_call(luaState, 0, 1);
            // A nil result ends the chunk.
            if (lua_isnil(luaState, -1))
                return nullptr;
            // Numbers also pass lua_isstring, and lua_tolstring below converts them to their text.
            if (!lua_isstring(luaState, -1))
                luaL_error(luaState, "reader function must return a string");
            // Slot 3 was reserved by ScriptLoad's lua_settop(3). Replacing it drops the previous
            // piece, which lua_load has finished with by now.
            lua_replace(luaState, 3);  // keeps the piece alive while Lua reads it
            const char* piece = lua_tolstring(luaState, 3, size);
            // An empty piece has size 0, which lua_load takes as the end of the chunk. The test
            // therefore only ever applies to the first piece that is actually read.
            if (!reader->started && *size > 0)
            {
                reader->started = true;
                if (piece[0] == LUA_SIGNATURE[0])
                {
                    reader->precompiled = true;
                    *size = 0;
                    return nullptr;
                }
            }
            return piece;
        }

        int ScriptLoad(lua_State* luaState)
        {
            // The name is read before settop. Without a second argument the name is the literal
            // "=(load)"; a string argument stays referenced at slot 2.
            const char* chunkName = luaL_optstring(luaState, 2, "=(load)");
            luaL_checktype(luaState, 1, LUA_TFUNCTION);
            // Drops extra arguments and makes slot 3 the holder for the current piece.
            lua_settop(luaState, 3);
            PieceReader reader = {false, false};
            int status = lua_load(luaState, PieceRead, &reader, chunkName);
            if (status == 0 && reader.precompiled)
            {
                lua_pop(luaState, 1);
                lua_pushstring(luaState, PRECOMPILED_REFUSAL);
                status = LUA_ERRSYNTAX;
            }
            return LoadResult(luaState, status);
        }

        // The functions engine calls run under protection, made once at Init
        // and kept in the registry under their own address: running one then
        // needs no allocation, so the engine can still reach Lua (collect
        // garbage, report errors) when Lua's memory is exhausted.
        int AccessProtected(lua_State* luaState);
        int PreludeCallProtected(lua_State* luaState);
        int FunctionCallProtected(lua_State* luaState);
        int FunctionRegisterProtected(lua_State* luaState);
        int MethodRegisterProtected(lua_State* luaState);
        int GarbageCollectProtected(lua_State* luaState);
        // LibrariesOpen stores each entry in the registry, keyed by its own address. A function
        // passed to ProtectedCall but missing here still runs, but through lua_cpcall, which
        // allocates.
        const lua_CFunction protectedFunctions[] = {AccessProtected, PreludeCallProtected, FunctionCallProtected,
                                                    FunctionRegisterProtected, MethodRegisterProtected, GarbageCollectProtected};

        // A function's address becomes a light userdata key, and pushing a light userdata
        // allocates nothing.
        void* RegistryKeyGet(lua_CFunction function)
        {
            return reinterpret_cast<void*>(function);
        }

        // Calls function(context) under protection: 0, or an error status
        // with the error object on the stack.
        int ProtectedCall(lua_State* luaState, lua_CFunction function, void* context)
        {
            // On a hit the prebuilt function gets the context as its only argument. So every
            // protected function reads its context at stack index 1 and returns no results.
            lua_pushlightuserdata(luaState, RegistryKeyGet(function));
            lua_rawget(luaState, LUA_REGISTRYINDEX);
            // Before LibrariesOpen has filled the registry, the lookup finds nil. It is popped,
            // and lua_cpcall builds a fresh C function instead.
            if (lua_type(luaState, -1) != LUA_TFUNCTION)
            {
                lua_pop(luaState, 1);
                return lua_cpcall(luaState, function, context);
            }
            lua_pushlightuserdata(luaState, context);
            return lua_pcall(luaState, 1, 0, 0);
        }

        // Lua 5.1's pattern matcher recurses once per quantifier or capture
        // of the pattern, on the C stack and without a limit: a pattern of a
        // million "a?" would overflow the stack and end the program. The
        // pattern functions of the string library refuse patterns with more
        // of these than any real pattern has.
        const int PATTERN_ITEM_MAX = 2000;

        // Stands in for one string function: upvalue 1 is the original, argument 2 the pattern.
        // Example: "(%a+)-%d?" counts (, +, ), - and ?, so 5 items, since each '%' hides the byte
        // after it.
        int PatternGuarded(lua_State* luaState)
        {
            size_t length = 0;
            // Only real strings are counted. A number used as the pattern goes uncounted to the
            // original, which converts it.
            const char* pattern = lua_type(luaState, 2) == LUA_TSTRING ? lua_tolstring(luaState, 2, &length) : nullptr;
            int items = 0;
            // The count runs over the full Lua length, so bytes after an embedded zero are counted
            // too.
            for (size_t i = 0; pattern && i < length; i++)
            {
                // '%' skips the next byte, so "%?" and "%%" count nothing. strchr also matches the
                // terminator, which is why a zero byte is excluded separately.
                if (pattern[i] == '%')
                    i++;
                else if (std::strchr("?*+-()", pattern[i]) && pattern[i])
                    items++;
            }
            if (items > PATTERN_ITEM_MAX)
                return luaL_error(luaState, "pattern too complex");
            // The original is placed under the arguments and called with all of them. Its results
            // then fill the whole stack, so all of them are returned.
            lua_pushvalue(luaState, lua_upvalueindex(1));
            lua_insert(luaState, 1);
            lua_call(luaState, lua_gettop(luaState) - 1, LUA_MULTRET);
            return lua_gettop(luaState);
        }

        // Each opener runs as a Lua call with its library name as argument 1, as its luaopen
        // function expects.
        void LibraryOpen(lua_State* luaState, lua_CFunction open, const char* name)
        {
            lua_pushcfunction(luaState, open);
            lua_pushstring(luaState, name);
            lua_call(luaState, 1, 0);
        }

        // Runs under Init's lua_cpcall, so stack index 1 holds the ScriptManager as a light
        // userdata.
        int LibrariesOpen(lua_State* luaState)
        {
            // Base with coroutine, table, string, math and debug; no io, os
            // or package.
            LibraryOpen(luaState, luaopen_base, "");
            LibraryOpen(luaState, luaopen_table, LUA_TABLIBNAME);
            LibraryOpen(luaState, luaopen_string, LUA_STRLIBNAME);
            LibraryOpen(luaState, luaopen_math, LUA_MATHLIBNAME);
            LibraryOpen(luaState, luaopen_debug, LUA_DBLIBNAME);

            // Method calls such as s:find(p) are covered too, because the string metatable's
            // __index is this same table.
            lua_getfield(luaState, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
            const char* const patternFunctions[] = {"find", "match", "gmatch", "gsub"};
            for (const char* name : patternFunctions)
            {
                // The original is pushed, captured as the closure's upvalue, and replaced under
                // the same name. The string table stays at -2 throughout.
                lua_getfield(luaState, -1, name);
                lua_pushcclosure(luaState, PatternGuarded, 1);
                lua_setfield(luaState, -2, name);
            }
            lua_pop(luaState, 1);

            // The ScriptManager becomes upvalue 1 of each loader, which UpvalueScriptManagerGet
            // reads back.
            void* scriptManager = lua_touserdata(luaState, 1);
            const struct
            {
                const char* name;
                lua_CFunction function;
            } loaders[] = {{"load", ScriptLoad}, {"loadstring", ScriptLoadString}, {"loadfile", ScriptLoadFile}, {"dofile", ScriptDoFile}};
            // Set after luaopen_base, so these closures replace its load, loadstring, loadfile and
            // dofile.
            for (const auto& loader : loaders)
            {
                lua_pushlightuserdata(luaState, scriptManager);
                lua_pushcclosure(luaState, loader.function, 1);
                lua_setfield(luaState, LUA_GLOBALSINDEX, loader.name);
            }
            // Fills the registry that ProtectedCall looks in. After this, running a protected
            // function needs no new closure.
            for (lua_CFunction function : protectedFunctions)
            {
                lua_pushlightuserdata(luaState, RegistryKeyGet(function));
                lua_pushcfunction(luaState, function);
                lua_rawset(luaState, LUA_REGISTRYINDEX);
            }
            return 0;
        }

        // Random(max): 1 + RandomGet(trunc(max)), from 1 to max.
        double ScriptRandom(double max)
        {
            // NaN and anything below 1 give bound 0. For example, max 6.7 truncates to bound 6 and
            // returns 1 + RandomGet(6). Values at or above 4294967295 are capped before the cast,
            // so it cannot overflow.
            unsigned int bound = 0;
            if (max >= 4294967295.0)
                bound = 0xFFFFFFFFu;
            else if (max >= 1.0)
                bound = (unsigned int)max;
            return 1.0 + (double)RandomGet(bound);
        }

        // One read or write of a value in a global table, run under
        // protection by ScriptManager::AccessRun.
        enum AccessOperation
        {
            // A read fills type and the found fields. A write stores the value at the key or
            // index. A next-key step gives the string key after key, or the first key when key is
            // null.
            ACCESS_READ,
            ACCESS_WRITE,
            ACCESS_NEXT_KEY
        };

        enum AccessValue
        {
            // Picks how a write's value is pushed. Unknown codes push nil like VALUE_NIL, and
            // VALUE_BOOLEAN takes its truth from number.
            VALUE_NIL,
            VALUE_STRING,
            VALUE_NUMBER,
            VALUE_BOOLEAN,
            VALUE_USERDATA,
            VALUE_LIGHT_USERDATA
        };

        struct Access
        {
            // What: the global table, then a key or (key null) an index, then
            // an optional subkey. whole: the global itself.
            int operation;
            // The name of a global in the globals table. AccessRun refuses a null name.
            const char* table;
            // A string key. When it is null, index is pushed as an integer key instead.
            const char* key;
            int index;
            // Read only: a field of the found value, looked up only when that value is not nil.
            const char* subkey;
            // Read only: the value is the global itself, and key, index and subkey are ignored.
            bool whole;
            // The value to write.
            int value;
            const char* string;
            // The number to write, or for a boolean nonzero for true.
            double number;
            // Copied into a new full userdata of size bytes, or for a light userdata stored as the
            // pointer itself.
            const void* bytes;
            size_t size;
            // What was found.
            bool tableMissing;
            // The Lua type of the value read. The LUA_TNIL from AccessInit remains when the run
            // fails before reading.
            int type;
            // Points into a Lua string, the value read or the next key, without a copy.
            const char* stringFound;
            // The number read, or 1.0 or 0.0 for a boolean.
            double numberFound;
            // The block of a full userdata, or the light userdata's pointer.
            void* pointerFound;
            // The byte length of a string, the size of a full userdata or lua_objlen's length of a
            // table. A light userdata gives 0.
            size_t lengthFound;
        };

        void AccessInit(Access* access, int operation, const char* table, const char* key, int index)
        {
            // Zeroing leaves key, subkey and the found pointers null, whole false and value
            // VALUE_NIL.
            std::memset(access, 0, sizeof(*access));
            access->operation = operation;
            access->table = table;
            access->key = key;
            access->index = index;
            access->type = LUA_TNIL;
        }

        // With a null key, index is pushed as an integer, so a null key with index 0 reads t[0].
        void AccessKeyPush(lua_State* luaState, const Access* access)
        {
            if (access->key)
                lua_pushstring(luaState, access->key);
            else
                lua_pushinteger(luaState, access->index);
        }

        // Stack: 1 the Access, 2 the global table.
        int AccessProtected(lua_State* luaState)
        {
            Access* access = static_cast<Access*>(lua_touserdata(luaState, 1));
            // The global lands at slot 2. A global that cannot be indexed makes the later get or
            // set raise an error, which the protected call catches.
            lua_getfield(luaState, LUA_GLOBALSINDEX, access->table);
            bool tableNil = lua_isnil(luaState, 2);
            access->tableMissing = tableNil;

            if (access->operation == ACCESS_WRITE)
            {
                // A write into a missing table does nothing here, and AccessRun turns tableMissing
                // into a warning and false.
                if (tableNil)
                    return 0;
                AccessKeyPush(luaState, access);
                switch (access->value)
                {
                case VALUE_STRING:
                    lua_pushstring(luaState, access->string);
                    break;
                case VALUE_NUMBER:
                    lua_pushnumber(luaState, access->number);
                    break;
                case VALUE_BOOLEAN:
                    // Any nonzero number writes true.
                    lua_pushboolean(luaState, access->number != 0.0);
                    break;
                case VALUE_USERDATA:
                {
                    // The bytes are copied into a new block owned by Lua, so the caller's buffer
                    // is not referenced afterwards. For size 0 the copy is skipped, since bytes
                    // may then be null.
                    void* userdata = lua_newuserdata(luaState, access->size);
                    if (access->size)
                        std::memcpy(userdata, access->bytes, access->size);
                    break;
                }
                case VALUE_LIGHT_USERDATA:
                    // Only the pointer is stored. Lua neither copies nor frees what it points to.
                    lua_pushlightuserdata(luaState, const_cast<void*>(access->bytes));
                    break;
                default:
                    lua_pushnil(luaState);
                    break;
                }
                // lua_settable pops the key and value and honours a __newindex metamethod, which
                // is another way the write can raise an error.
                lua_settable(luaState, 2);
                return 0;
            }

            if (access->operation == ACCESS_NEXT_KEY)
            {
                if (tableNil)
                    return 0;
                // Starting from nil gives the first pair, and starting from a key gives the pair
                // after it. A key that is not in the table makes lua_next raise an error.
                if (access->key)
                    lua_pushstring(luaState, access->key);
                else
                    lua_pushnil(luaState);
                // At the end, or when the next key is not a string, stringFound stays null. So a
                // walk also stops at the first non-string key.
                if (lua_next(luaState, 2) && lua_type(luaState, -2) == LUA_TSTRING)
                    access->stringFound = lua_tostring(luaState, -2);  // a key of the table: it stays
                return 0;
            }

            // With whole set, or a missing table, the global at slot 2 is itself the value on top.
            if (!access->whole && !tableNil)
            {
                AccessKeyPush(luaState, access);
                lua_gettable(luaState, 2);
                // A nil value skips the subkey, so reading t.a.b when t.a is nil gives nil instead
                // of an error.
                if (access->subkey && !lua_isnil(luaState, -1))
                    lua_getfield(luaState, -1, access->subkey);
            }
            // The value is on top (nil when the table was missing).
            int type = lua_type(luaState, -1);
            access->type = type;
            switch (type)
            {
            case LUA_TSTRING:
                // Strings also record their byte length in lengthFound.
                access->stringFound = lua_tolstring(luaState, -1, &access->lengthFound);
                break;
            case LUA_TNUMBER:
                access->numberFound = lua_tonumber(luaState, -1);
                break;
            case LUA_TBOOLEAN:
                access->numberFound = lua_toboolean(luaState, -1) ? 1.0 : 0.0;
                break;
            case LUA_TUSERDATA:
            case LUA_TLIGHTUSERDATA:
                access->pointerFound = lua_touserdata(luaState, -1);
                // For a light userdata lua_objlen gives 0, so lengthFound is meaningful only for
                // full userdata.
                access->lengthFound = lua_objlen(luaState, -1);
                break;
            case LUA_TTABLE:
                access->lengthFound = lua_objlen(luaState, -1);
                break;
            default:
                break;
            }
            return 0;
        }

        // Calls a global function with a string and a key or an index (the
        // table stack functions of the prelude).
        struct PreludeCall
        {
            // A global function of the prelude, such as "GlobalTableStackPush".
            const char* function;
            const char* name;
            const char* key;
            int index;
            // 1 passes only name. 2 also passes the key, or index when the key is null.
            int argumentCount;
        };

        int PreludeCallProtected(lua_State* luaState)
        {
            PreludeCall* call = static_cast<PreludeCall*>(lua_touserdata(luaState, 1));
            lua_getfield(luaState, LUA_GLOBALSINDEX, call->function);
            lua_pushstring(luaState, call->name);
            if (call->argumentCount > 1)
            {
                if (call->key)
                    lua_pushstring(luaState, call->key);
                else
                    lua_pushinteger(luaState, call->index);
            }
            lua_call(luaState, call->argumentCount, 0);
            return 0;
        }

        struct FunctionCallContext
        {
            const char* name;
            // Stays 0 unless the function returns a boolean or a number.
            int result;
        };

        int FunctionCallProtected(lua_State* luaState)
        {
            FunctionCallContext* context = static_cast<FunctionCallContext*>(lua_touserdata(luaState, 1));
            lua_getfield(luaState, LUA_GLOBALSINDEX, context->name);
            // A global that is not a function makes this call raise an error, which FunctionCall
            // reports.
            lua_call(luaState, 0, 1);
            int type = lua_type(luaState, -1);
            if (type == LUA_TBOOLEAN)
            {
                context->result = lua_toboolean(luaState, -1) ? 1 : 0;
            }
            else if (type == LUA_TNUMBER)
            {
                // NaN gives 0 and values beyond the int range are clamped to its ends. Other
                // values truncate toward zero, so 2.9 gives 2 and -2.9 gives -2.
                double number = lua_tonumber(luaState, -1);
                if (std::isnan(number))
                    context->result = 0;
                else if (number >= 2147483647.0)
                    context->result = 2147483647;
                else if (number <= -2147483648.0)
                    context->result = -2147483647 - 1;
                else
                    context->result = (int)number;
            }
            return 0;
        }

        struct RegisterContext
        {
            const char* name;
            // Used by FunctionRegister only.
            lua_CFunction function;
            // For MethodRegister only: the proxy table's global name, and the native address
            // stored in the userdata.
            const char* proxyName;
            ScriptFunction address;
        };

        // A table whose "__call" is the function, with the table as the
        // function's first upvalue, stored as a global.
        int FunctionRegisterProtected(lua_State* luaState)
        {
            // Stack trace: the table, then a copy; the copy becomes the closure's upvalue; the
            // closure is stored as table.__call; the table is then popped into the global.
            RegisterContext* context = static_cast<RegisterContext*>(lua_touserdata(luaState, 1));
            lua_newtable(luaState);
            lua_pushvalue(luaState, -1);
            lua_pushcclosure(luaState, context->function, 1);
            lua_setfield(luaState, -2, "__call");
            lua_setfield(luaState, LUA_GLOBALSINDEX, context->name);
            return 0;
        }

        // A userdata holding the address, with the proxy table as metatable,
        // stored as a global.
        int MethodRegisterProtected(lua_State* luaState)
        {
            RegisterContext* context = static_cast<RegisterContext*>(lua_touserdata(luaState, 1));
            // A full userdata just large enough for one ScriptFunction. Lua owns the block, and
            // the address is copied into it.
            ScriptFunction* slot = static_cast<ScriptFunction*>(lua_newuserdata(luaState, sizeof(ScriptFunction)));
            *slot = context->address;
            // The proxy table is the one FunctionRegister built for this signature. As the
            // userdata's metatable, its "__call" field makes the userdata callable from Lua.
            lua_getfield(luaState, LUA_GLOBALSINDEX, context->proxyName);
            // A signature without a proxy table fails here, and the registration is reported by
            // the caller.
            if (!lua_istable(luaState, -1))
                return luaL_error(luaState, "the proxy table %s is missing", context->proxyName);
            lua_setmetatable(luaState, -2);
            lua_setfield(luaState, LUA_GLOBALSINDEX, context->name);
            return 0;
        }

        int GarbageCollectProtected(lua_State* luaState)
        {
            // The context pointer carries the choice: non-null asks for a full collection, null
            // for one incremental step.
            bool full = lua_touserdata(luaState, 1) != nullptr;
            if (full)
                lua_gc(luaState, LUA_GCCOLLECT, 0);
            else
                lua_gc(luaState, LUA_GCSTEP, 2);
            return 0;
        }

        // The messages of one getter with a default (see ScriptManager.h).
        struct GetterTexts
        {
            const char* methodName;
            const char* formatTail;          // caller forms: the "Correct format is" ending
            const char* keyIncorrect;        // (key)
            const char* indexIncorrect;      // (index)
            const char* keyMissing;          // (key)
            const char* indexMissing;        // (index)
            const char* indexCallerMissing;  // (caller, index, file)
        };

        // Formats must match what CompoundGetterRun passes: one string for the key forms, one int
        // for the index forms, and caller, index and file name for indexCallerMissing.
        const GetterTexts point2FTexts = {
            "Point2FGet",
            "\"x|y\" with no spaces.\n",
            "ScriptManager::Point2FGet -- Incorrect format for \"%s\".  Correct format is \"x|y\" with no spaces.\n",
            "ScriptManager::Point2FGet -- Incorrect format at index %d.  Correct format is \"x|y\" with no spaces.\n",
            "ScriptManager::Point2FGet -- Required item at key \"%s\" not specified.\n",
            "ScriptManager::Point2FGet -- Required item at index %d not specified.\n",
            "%s -- %d not specified for \"%s\".\n"};

        const GetterTexts box2FTexts = {
            "Box2FGet",
            "\"x|y|width|height\" with no spaces.\n",
            "ScriptManager::Box2FGet -- Incorrect format at key \"%s\".  Correct format is \"x|y|width|height\" with no spaces.\n",
            "ScriptManager::Box2FGet -- Incorrect format at index %d.  Correct format is \"x|y|width|height\" with no spaces.\n",
            "ScriptManager::Box2FGet -- Required item at key \"%s\" not specified.\n",
            "ScriptManager::Box2FGet -- Required item at index %d not specified.\n",
            "%s -- index %d not specified for \"%s\".\n"};

        const GetterTexts colorRGBA8Texts = {
            "ColorRGBA8Get",
            "\"red|green|blue|alpha\" with no spaces and each value between 0 and 255 (inclusive).\n",
            "ScriptManager::ColorRGBA8Get -- Incorrect format at key \"%s\".  Correct format is \"red|green|blue|alpha\" with no spaces and each value between 0 and 255 (inclusive).\n",
            "ScriptManager::ColorRGBA8Get -- Incorrect format at index %d.  Correct format is \"red|green|blue|alpha\" with no spaces and each value from 0 to 255.\n",
            "ScriptManager::ColorRGBA8Get -- Required item at key \"%s\" not specified.\n",
            "ScriptManager::ColorRGBA8Get -- Required item at index %d not specified.\n",
            "%s -- index %d not specified for \"%s\".\n"};

        // A Warning, or an Error (which ends the program) when required.
        void Report(bool required, const char* format, ...) __attribute__((format(printf, 2, 3)));
        // The message is formatted into 1024 bytes, so longer ones are cut.
        void Report(bool required, const char* format, ...)
        {
            char message[1024];
            va_list arguments;
            va_start(arguments, format);
            vsnprintf(message, sizeof(message), format, arguments);
            va_end(arguments);
            if (required)
                ErrorPrintf("%s", message);
            WarningPrintf("%s", message);
        }

        // The getter steps for one compound value read from Lua: parse a
        // string, report a bad format or a required value that is missing,
        // else the default.
        template <typename T>
        bool CompoundGetterRun(const Access& access, T* out, const T* defaultValue, const char* callerName, const char* fileName, bool required, const GetterTexts& texts)
        {
            // The key overloads always pass a key, an empty one for null, so byKey is false only
            // for the index overloads.
            bool byKey = access.key != nullptr;
            const char* keyText = byKey ? access.key : "";
            // Messages naming the caller are used only when both callerName and fileName are
            // given.
            bool callerForm = callerName && fileName;
            // A failed AccessRun leaves type at LUA_TNIL, so it is handled as a missing value.
            if (access.type == LUA_TSTRING)
            {
                T parsed;
                // T's Parse leaves parsed untouched on failure, so out changes only after a full
                // parse.
                if (parsed.Parse(access.stringFound))
                {
                    if (out)
                        *out = parsed;
                    return true;
                }
                // A bad format is always reported, as an error when required and otherwise as a
                // warning, and then the default applies.
                if (callerForm && byKey)
                    Report(required, "%s -- Incorrect %s format for \"%s\".  Correct format is %s", callerName, keyText, fileName, texts.formatTail);
                else if (callerForm)
                    Report(required, "%s -- Incorrect format at index %d for \"%s\".  Correct format is %s", callerName, access.index, fileName, texts.formatTail);
                else if (byKey)
                    Report(required, texts.keyIncorrect, keyText);
                else
                    Report(required, texts.indexIncorrect, access.index);
            }
            else if (required)
            {
                // Any non-string value, a number as well as nil, counts as not specified. When the
                // value is not required, it falls to the default without a message.
                if (callerForm && byKey)
                    Report(true, "%s -- %s not specified for \"%s\".\n", callerName, keyText, fileName);
                else if (callerForm)
                    Report(true, texts.indexCallerMissing, callerName, access.index, fileName);
                else if (byKey)
                    Report(true, texts.keyMissing, keyText);
                else
                    Report(true, texts.indexMissing, access.index);
            }
            // A null defaultValue, possible only in the ColorRGBA8 pointer overloads, leaves out
            // as it was. The result is false either way.
            if (out && defaultValue)
                *out = *defaultValue;
            return false;
        }
    }

    // No Lua state exists until Init. memoryLimit 0 means Allocate applies no limit.
    ScriptManager::ScriptManager()
        : luaState(nullptr), heapId(HEAP_DEFAULT), fileManager(nullptr), memoryInUse(0), memoryLimit(0)
    {
    }

    // Lua's allocation function. Lua expects a failed resize to leave its
    // block as it was: the pool never frees a block it could not replace.
    void* ScriptManager::Allocate(void* userData, void* pointer, size_t oldSize, size_t newSize)
    {
        ScriptManager* scriptManager = static_cast<ScriptManager*>(userData);
        // A null pointer has no old block, whatever oldSize says, so nothing is taken from the
        // count.
        if (!pointer)
            oldSize = 0;
        // Only growth is checked against the limit, so frees and shrinks always pass. For example,
        // with limit 1000 and 900 in use, growing a 50-byte block to 200 needs 900 - 50 + 200 =
        // 1050 and is refused.
        if (newSize > oldSize && scriptManager->memoryLimit && scriptManager->memoryInUse - oldSize + newSize > scriptManager->memoryLimit)
            return nullptr;
        void* block = scriptManager->memoryPool.Reallocate(pointer, oldSize, newSize);
        // The count changes only when the pool succeeded, or for a free, where a null result is
        // the expected answer.
        if (block || newSize == 0)
            scriptManager->memoryInUse = scriptManager->memoryInUse - oldSize + newSize;
        return block;
    }

    bool ScriptManager::Init(int heapIdNew, FileManager* fileManagerNew)
    {
        // The statement's fixed part must fit, or EXPRESSION_SIZE would be negative.
        AMBREL_ASSERT(SCRIPT_MANAGER_SCRIPT_STRING_SIZE >= testOverhead);
        if (luaState)
            Deinit();
        heapId = heapIdNew;
        fileManager = fileManagerNew;
        memoryInUse = 0;
        // The pool must be ready before lua_newstate, whose own allocations already go through
        // Allocate.
        memoryPool.Init(heapId);

        // this reaches Allocate as its userData.
        luaState = lua_newstate(Allocate, this);
        if (!luaState)
        {
            WarningPrintf("ScriptManager::Init -- unable to create the Lua state.\n");
            return false;
        }
        lua_atpanic(luaState, Panic);
        // LibrariesOpen receives this as its light userdata argument, which also becomes the
        // loaders' upvalue.
        if (lua_cpcall(luaState, LibrariesOpen, this) != 0)  // nothing is in the registry yet
        {
            // The partly built state is closed and the pool released, so a failed Init leaves
            // luaState null.
            ErrorReport(luaState, "ScriptManager::Init -- ");
            Deinit();
            return false;
        }
        // Drops whatever the cpcall left on the stack.
        lua_settop(luaState, 0);

        bool success = true;
        // The proxy tables come first, because MethodRegister, used for Random below, needs the
        // table of its signature.
        for (const ScriptMethodProxy& proxy : scriptMethodProxies)
        {
            char name[32];
            StringPrintf(name, sizeof(name), "__methodproxy%s", proxy.signature);
            // The call sits left of &&, so every registration runs even after one fails. The
            // result is true only if all of them succeed.
            success = FunctionRegister(name, proxy.proxy) && success;
        }
        success = Execute(prelude) && success;
        success = MethodRegister("Random", ScriptRandom) && success;
        return success;
    }

    void ScriptManager::Deinit()
    {
        if (luaState)
        {
            // lua_close frees every block through Allocate, so the pool can be released only after
            // it.
            lua_close(luaState);
            luaState = nullptr;
        }
        memoryPool.Deinit();
        memoryInUse = 0;
        memoryLimit = 0;
    }

    void ScriptManager::GarbageCollect(bool full)
    {
        if (!luaState)
            return;
        // Collection runs finalizers (__gc of userdata), which may raise errors.
        if (ProtectedCall(luaState, GarbageCollectProtected, full ? this : nullptr) != 0)
            ErrorReport(luaState, "ScriptManager::GarbageCollect -- ");
    }

    // LUA_GCCOUNT gives kilobytes in use, not bytes. Without a state the result is 0.
    int ScriptManager::MemoryUsedGet()
    {
        return luaState ? lua_gc(luaState, LUA_GCCOUNT, 0) : 0;
    }

    // After lua_load: runs the chunk (status 0) or reports the load error.
    bool ScriptManager::ChunkRun(int loadStatus, const char* path)
    {
        char buffer[ERROR_TEXT_SIZE];
        if (loadStatus != 0)
        {
            // Load errors carry the path in parentheses when there is one.
            const char* message = ErrorTextGet(luaState, buffer, sizeof(buffer));
            if (path)
                WarningPrintf("(%s): %s\n", path, message);
            else
                WarningPrintf("%s\n", message);
            lua_pop(luaState, 1);
            return false;
        }
        // The chunk runs with no arguments. One result is asked for and then dropped.
        if (lua_pcall(luaState, 0, 1, 0) != 0)
        {
            ErrorReport(luaState, "");
            return false;
        }
        lua_pop(luaState, 1);
        return true;
    }

    bool ScriptManager::Execute(const char* script)
    {
        if (!luaState || !script)
            return false;
        // The stack ends at this height on every path, so repeated calls leave nothing behind.
        int top = lua_gettop(luaState);
        ChunkReader reader;
        ChunkReaderInit(&reader, script, std::strlen(script), nullptr);
        // The script text is also the chunk name, so Lua's error messages quote its start.
        int status = lua_load(luaState, ChunkRead, &reader, script);
        if (status == 0 && reader.precompiled)
        {
            lua_pop(luaState, 1);
            WarningPrintf("ScriptManager::Execute -- precompiled chunk refused: only source text is run.\n");
            return false;
        }
        bool success = ChunkRun(status, nullptr);
        lua_settop(luaState, top);
        return success;
    }

    bool ScriptManager::Executef(const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        bool result = Vexecutef(format, arguments);
        va_end(arguments);
        return result;
    }

    bool ScriptManager::Vexecutef(const char* format, va_list arguments)
    {
        // A cut-off script is never run, since it could parse into something else, such as a call
        // missing its last argument.
        char script[SCRIPT_MANAGER_SCRIPT_STRING_SIZE];
        int length = vsnprintf(script, sizeof(script), format, arguments);
        if (length < 0 || length >= (int)sizeof(script))
        {
            WarningPrintf("ScriptManager::Vexecutef -- command was truncated and will not be executed.\n");
            return false;
        }
        return Execute(script);
    }

    bool ScriptManager::ExecuteFile(const char* path, FileManager* fileManagerOverride)
    {
        if (!luaState)
            return false;
        AMBREL_ASSERT(path);
        if (!path)
            return false;
        // The override lasts only for this call. fileManager holds it while the chunk runs and
        // gets its earlier value back afterwards.
        FileManager* fileManagerBefore = fileManager;
        if (fileManagerOverride)
            fileManager = fileManagerOverride;
        AMBREL_ASSERT(fileManager);

        int top = lua_gettop(luaState);
        bool success = false;
        File* file = fileManager ? fileManager->Open(path, FILE_OPEN_READ, heapId) : nullptr;
        if (!file)
        {
            WarningPrintf("(%s): cannot open %s\n", path, path);
        }
        else
        {
            // One extra byte for the '@' that marks a chunk name as a file.
            char chunkName[FILE_MANAGER_PATH_SIZE + 1];
            StringPrintf(chunkName, sizeof(chunkName), "@%s", path);
            ChunkReader reader;
            ChunkReaderInit(&reader, nullptr, 0, file);
            int status = lua_load(luaState, ChunkRead, &reader, chunkName);
            // lua_load has read the whole file by now, so it is closed before the chunk runs.
            fileManager->Close(file);
            if (status == 0 && reader.precompiled)
                WarningPrintf("ScriptManager::ExecuteFile -- (%s): precompiled chunk refused: only source text is run.\n", path);
            else
                success = ChunkRun(status, path);
        }
        lua_settop(luaState, top);
        fileManager = fileManagerBefore;
        return success;
    }

    int ScriptManager::FunctionCall(const char* name)
    {
        if (!luaState || !name)
            return 0;
        // The result is 0 without a state or name, on any error, and when the function returns
        // neither a boolean nor a number.
        FunctionCallContext context = {name, 0};
        if (ProtectedCall(luaState, FunctionCallProtected, &context) != 0)
        {
            ErrorReport(luaState, "");
            return 0;
        }
        return context.result;
    }

    bool ScriptManager::ExpressionNilCheckf(const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        bool result = VexpressionNilCheckf(format, arguments);
        va_end(arguments);
        return result;
    }

    bool ScriptManager::VexpressionNilCheckf(const char* format, va_list arguments)
    {
        // Sized so the statement built below fits Vexecutef's buffer.
        char expression[EXPRESSION_SIZE];
        int length = vsnprintf(expression, sizeof(expression), format, arguments);
        if (length < 0 || length >= (int)sizeof(expression))
        {
            // Only the truncated text goes into the warning; nothing is run.
            UTF8Truncate(expression, sizeof(expression));
            WarningPrintf("ScriptManager::VexpressionNilCheckf -- expression is too long to test whether it is nil.  returning true: %s\n", expression);
            // Doubtful cases answer true, the same as nil.
            return true;
        }
        // For example, "Config.%s" with "width" runs LuaVar.TempIsExpressionNil=Config.width. An
        // expression that errors, such as indexing a nil, also answers true.
        if (!Executef("LuaVar.TempIsExpressionNil=%s", expression))
        {
            WarningPrintf("ScriptManager::VexpressionNilCheckf -- expression contained Lua error(s).  returning true: %s\n", expression);
            KeyNilSet("LuaVar", "TempIsExpressionNil");
            return true;
        }
        bool nil = NilCheck("LuaVar", "TempIsExpressionNil");
        // Cleared after the test, so the scratch slot keeps no reference to the value.
        KeyNilSet("LuaVar", "TempIsExpressionNil");
        return nil;
    }

    bool ScriptManager::FunctionRegister(const char* name, int (*cFunction)(lua_State*))
    {
        if (!luaState || !name || !cFunction)
            return false;
        RegisterContext context = {name, cFunction, nullptr, nullptr};
        if (ProtectedCall(luaState, FunctionRegisterProtected, &context) != 0)
        {
            ErrorReport(luaState, "ScriptManager::FunctionRegister -- ");
            return false;
        }
        return true;
    }

    // signature is the result letter followed by one letter per argument, as the MethodRegister
    // overloads below spell out.
    bool ScriptManager::PublishedFunctionRegister(const char* name, const char* signature, ScriptFunction function)
    {
        if (!luaState || !name || !function)
            return false;
        char proxyName[32];
        // Matches the name Init gave the proxy table for this signature. For example, "nss" gives
        // "__methodproxynss", 19 characters, which fits the 32-byte buffer.
        StringPrintf(proxyName, sizeof(proxyName), "__methodproxy%s", signature);
        RegisterContext context = {name, nullptr, proxyName, function};
        if (ProtectedCall(luaState, MethodRegisterProtected, &context) != 0)
        {
            ErrorReport(luaState, "ScriptManager::MethodRegister -- ");
            return false;
        }
        return true;
    }

// Each overload casts its typed pointer to ScriptFunction, keeping the real type only in the
// signature: b bool, n double, s const char*, v void, result first. For example, "nss" is
// double(const char*, const char*).
#define AMBREL_METHOD_REGISTER(signature, result, ...) \
    bool ScriptManager::MethodRegister(const char* name, result (*function)(__VA_ARGS__)) \
    { \
        return PublishedFunctionRegister(name, signature, reinterpret_cast<ScriptFunction>(function)); \
    }

    AMBREL_METHOD_REGISTER("b", bool)
    AMBREL_METHOD_REGISTER("bs", bool, const char*)
    AMBREL_METHOD_REGISTER("n", double)
    AMBREL_METHOD_REGISTER("nn", double, double)
    AMBREL_METHOD_REGISTER("ns", double, const char*)
    AMBREL_METHOD_REGISTER("nss", double, const char*, const char*)
    AMBREL_METHOD_REGISTER("nsss", double, const char*, const char*, const char*)
    AMBREL_METHOD_REGISTER("nssn", double, const char*, const char*, double)
    AMBREL_METHOD_REGISTER("nsnn", double, const char*, double, double)
    AMBREL_METHOD_REGISTER("v", void)
    AMBREL_METHOD_REGISTER("vn", void, double)
    AMBREL_METHOD_REGISTER("vnn", void, double, double)
    AMBREL_METHOD_REGISTER("vnnn", void, double, double, double)
    AMBREL_METHOD_REGISTER("vnnnn", void, double, double, double, double)
    AMBREL_METHOD_REGISTER("vnb", void, double, bool)
    AMBREL_METHOD_REGISTER("vs", void, const char*)
    AMBREL_METHOD_REGISTER("vss", void, const char*, const char*)
    AMBREL_METHOD_REGISTER("vsss", void, const char*, const char*, const char*)
    AMBREL_METHOD_REGISTER("vsn", void, const char*, double)
    AMBREL_METHOD_REGISTER("vsnn", void, const char*, double, double)
    AMBREL_METHOD_REGISTER("vsnnn", void, const char*, double, double, double)
    AMBREL_METHOD_REGISTER("vssn", void, const char*, const char*, double)
    AMBREL_METHOD_REGISTER("vsnnnn", void, const char*, double, double, double, double)
    AMBREL_METHOD_REGISTER("vsb", void, const char*, bool)
    AMBREL_METHOD_REGISTER("vb", void, bool)
    AMBREL_METHOD_REGISTER("vnns", void, double, double, const char*)
    AMBREL_METHOD_REGISTER("nnns", double, double, double, const char*)
    AMBREL_METHOD_REGISTER("s", const char*)
    AMBREL_METHOD_REGISTER("sn", const char*, double)
    AMBREL_METHOD_REGISTER("ss", const char*, const char*)

#undef AMBREL_METHOD_REGISTER

    // Values in global tables.

    bool ScriptManager::AccessRun(void* accessPointer, const char* methodName)
    {
        // Reads, writes and key steps share this path. It runs under protection, prefixes errors
        // with the method name, and turns a write into a missing table into a warning.
        Access* access = static_cast<Access*>(accessPointer);
        if (!luaState || !access->table)
            return false;
        if (ProtectedCall(luaState, AccessProtected, access) != 0)
        {
            char prefix[64];
            StringPrintf(prefix, sizeof(prefix), "ScriptManager::%s -- ", methodName);
            ErrorReport(luaState, prefix);
            return false;
        }
        // Reads of a missing table succeed with a nil value. Only a write into one counts as
        // failure.
        if (access->operation == ACCESS_WRITE && access->tableMissing)
        {
            WarningPrintf("ScriptManager::%s -- table \"%s\" does not exist.\n", methodName, access->table);
            return false;
        }
        return true;
    }

    // The type of a value (LUA_TNONE when it cannot be read).
    int ScriptManager::TypeRead(const char* table, const char* key, int index, const char* methodName)
    {
        Access access;
        AccessInit(&access, ACCESS_READ, table, key, index);
        return AccessRun(&access, methodName) ? access.type : LUA_TNONE;
    }

    bool ScriptManager::NilCheck(const char* table)
    {
        Access access;
        AccessInit(&access, ACCESS_READ, table, nullptr, 0);
        access.whole = true;
        // A read that fails counts as nil.
        return !AccessRun(&access, "NilCheck") || access.type == LUA_TNIL;
    }

    bool ScriptManager::NilCheck(const char* table, const char* key)
    {
        int type = TypeRead(table, key, 0, "NilCheck");
        // LUA_TNONE marks a failed read, which also counts as nil.
        return type == LUA_TNIL || type == LUA_TNONE;
    }

    bool ScriptManager::NilCheck(const char* table, int index)
    {
        int type = TypeRead(table, nullptr, index, "NilCheck");
        return type == LUA_TNIL || type == LUA_TNONE;
    }

    bool ScriptManager::StringCheck(const char* table, const char* key)
    {
        return TypeRead(table, key, 0, "StringCheck") == LUA_TSTRING;
    }

    bool ScriptManager::BooleanCheck(const char* table, const char* key)
    {
        return TypeRead(table, key, 0, "BooleanCheck") == LUA_TBOOLEAN;
    }

    bool ScriptManager::NumberCheck(const char* table, const char* key)
    {
        return TypeRead(table, key, 0, "NumberCheck") == LUA_TNUMBER;
    }

    bool ScriptManager::FunctionCheck(const char* table, const char* key)
    {
        return TypeRead(table, key, 0, "FunctionCheck") == LUA_TFUNCTION;
    }

    bool ScriptManager::UserdataCheck(const char* table, const char* key)
    {
        return TypeRead(table, key, 0, "UserdataCheck") == LUA_TUSERDATA;
    }

    bool ScriptManager::LightUserdataCheck(const char* table, const char* key)
    {
        return TypeRead(table, key, 0, "LightUserdataCheck") == LUA_TLIGHTUSERDATA;
    }

    const char* ScriptManager::StringRead(const char* table, const char* key, const char* subkey, int index)
    {
        Access access;
        AccessInit(&access, ACCESS_READ, table, key, index);
        access.subkey = subkey;
        // Only real strings are returned, and numbers are not converted. The pointer is Lua's own
        // string.
        if (!AccessRun(&access, "StringGet") || access.type != LUA_TSTRING)
            return nullptr;
        return access.stringFound;
    }

    const char* ScriptManager::StringGet(const char* table, const char* key)
    {
        return StringRead(table, key, nullptr, 0);
    }

    const char* ScriptManager::StringGet(const char* table, const char* key, const char* subkey)
    {
        return StringRead(table, key, subkey, 0);
    }

    const char* ScriptManager::StringGet(const char* table, int index)
    {
        return StringRead(table, nullptr, nullptr, index);
    }

    double ScriptManager::NumberRead(const char* table, const char* key, int index)
    {
        Access access;
        AccessInit(&access, ACCESS_READ, table, key, index);
        if (!AccessRun(&access, "NumberGet"))
            return 0.0;
        // Booleans read as numbers, so true gives 1.0. A string such as "5" gives 0.0, since
        // strings are not converted.
        return (access.type == LUA_TNUMBER || access.type == LUA_TBOOLEAN) ? access.numberFound : 0.0;
    }

    double ScriptManager::NumberGet(const char* table, const char* key)
    {
        return NumberRead(table, key, 0);
    }

    double ScriptManager::NumberGet(const char* table, int index)
    {
        return NumberRead(table, nullptr, index);
    }

    // value picks which of string, number or bytes and size is pushed; the others are ignored.
    bool ScriptManager::ValueWrite(const char* table, const char* key, int index, int value, const char* string, double number, const void* bytes, size_t size, const char* methodName)
    {
        Access access;
        AccessInit(&access, ACCESS_WRITE, table, key, index);
        access.value = value;
        access.string = string;
        access.number = number;
        access.bytes = bytes;
        access.size = size;
        return AccessRun(&access, methodName);
    }

    bool ScriptManager::StringSet(const char* table, const char* key, const char* string)
    {
        AMBREL_ASSERT(key);
        // A null string writes nil, which removes the key.
        return key && ValueWrite(table, key, 0, string ? VALUE_STRING : VALUE_NIL, string, 0.0, nullptr, 0, "StringSet");
    }

    bool ScriptManager::NumberSet(const char* table, const char* key, double number)
    {
        AMBREL_ASSERT(key);
        return key && ValueWrite(table, key, 0, VALUE_NUMBER, nullptr, number, nullptr, 0, "NumberSet");
    }

    bool ScriptManager::BooleanSet(const char* table, const char* key, bool boolean)
    {
        AMBREL_ASSERT(key);
        return key && ValueWrite(table, key, 0, VALUE_BOOLEAN, nullptr, boolean ? 1.0 : 0.0, nullptr, 0, "BooleanSet");
    }

    bool ScriptManager::IndexNilSet(const char* table, int index)
    {
        return ValueWrite(table, nullptr, index, VALUE_NIL, nullptr, 0.0, nullptr, 0, "IndexNilSet");
    }

    bool ScriptManager::KeyNilSet(const char* table, const char* key)
    {
        AMBREL_ASSERT(key);
        return key && ValueWrite(table, key, 0, VALUE_NIL, nullptr, 0.0, nullptr, 0, "KeyNilSet");
    }

    bool ScriptManager::UserdataSet(const char* table, const char* key, const void* bytes, size_t size)
    {
        AMBREL_ASSERT(key);
        AMBREL_ASSERT(bytes || !size);
        // bytes may be null only with size 0, which writes an empty userdata.
        return key && (bytes || !size) && ValueWrite(table, key, 0, VALUE_USERDATA, nullptr, 0.0, bytes, size, "UserdataSet");
    }

    void* ScriptManager::UserdataGet(const char* table, const char* key, size_t* sizeOut)
    {
        Access access;
        AccessInit(&access, ACCESS_READ, table, key, 0);
        // The result points at Lua's copy of the bytes. sizeOut gets its size, or 0 when no full
        // userdata is there.
        bool found = AccessRun(&access, "UserdataGet") && access.type == LUA_TUSERDATA;
        if (sizeOut)
            *sizeOut = found ? access.lengthFound : 0;
        return found ? access.pointerFound : nullptr;
    }

    bool ScriptManager::LightUserdataSet(const char* table, const char* key, void* pointer)
    {
        AMBREL_ASSERT(key);
        // The pointer is stored as it is, so what it points to stays the caller's.
        return key && ValueWrite(table, key, 0, VALUE_LIGHT_USERDATA, nullptr, 0.0, pointer, 0, "LightUserdataSet");
    }

    void* ScriptManager::LightUserdataGet(const char* table, const char* key)
    {
        Access access;
        AccessInit(&access, ACCESS_READ, table, key, 0);
        bool found = AccessRun(&access, "LightUserdataGet") && access.type == LUA_TLIGHTUSERDATA;
        return found ? access.pointerFound : nullptr;
    }

    int ScriptManager::LengthGet(const char* table)
    {
        Access access;
        AccessInit(&access, ACCESS_READ, table, nullptr, 0);
        access.whole = true;
        // A string global gives its byte length and a table its length. Any other type gives 0.
        return AccessRun(&access, "LengthGet") ? (int)access.lengthFound : 0;
    }

    int ScriptManager::LengthGet(const char* table, const char* key)
    {
        Access access;
        AccessInit(&access, ACCESS_READ, table, key, 0);
        return AccessRun(&access, "LengthGet") ? (int)access.lengthFound : 0;
    }

    const char* ScriptManager::NextKeyGet(const char* table, const char* key)
    {
        Access access;
        AccessInit(&access, ACCESS_NEXT_KEY, table, key, 0);
        // To walk a table, start with a null key, pass each returned key back, and stop at null. A
        // number key ends the walk early.
        return AccessRun(&access, "NextKeyGet") ? access.stringFound : nullptr;
    }

    // Getters with a default.

    bool ScriptManager::Point2FGet(Point2F* out, const char* table, const char* key, const Point2F& defaultValue, const char* callerName, const char* fileName, bool required)
    {
        Access access;
        // A null key reads the empty-string key, and messages show it as "".
        AccessInit(&access, ACCESS_READ, table, key ? key : "", 0);
        // The run's result is not needed, because a failure leaves type at LUA_TNIL, which is
        // handled as missing.
        AccessRun(&access, "Point2FGet");
        return CompoundGetterRun(access, out, &defaultValue, callerName, fileName, required, point2FTexts);
    }

    bool ScriptManager::Point2FGet(Point2F* out, const char* table, int index, const Point2F& defaultValue, const char* callerName, const char* fileName, bool required)
    {
        Access access;
        AccessInit(&access, ACCESS_READ, table, nullptr, index);
        AccessRun(&access, "Point2FGet");
        return CompoundGetterRun(access, out, &defaultValue, callerName, fileName, required, point2FTexts);
    }

    bool ScriptManager::Box2FGet(Box2F* out, const char* table, const char* key, const Box2F& defaultValue, const char* callerName, const char* fileName, bool required)
    {
        Access access;
        AccessInit(&access, ACCESS_READ, table, key ? key : "", 0);
        AccessRun(&access, "Box2FGet");
        return CompoundGetterRun(access, out, &defaultValue, callerName, fileName, required, box2FTexts);
    }

    bool ScriptManager::Box2FGet(Box2F* out, const char* table, int index, const Box2F& defaultValue, const char* callerName, const char* fileName, bool required)
    {
        Access access;
        AccessInit(&access, ACCESS_READ, table, nullptr, index);
        AccessRun(&access, "Box2FGet");
        return CompoundGetterRun(access, out, &defaultValue, callerName, fileName, required, box2FTexts);
    }

    bool ScriptManager::ColorRGBA8Get(ColorRGBA8* out, const char* table, const char* key, const ColorRGBA8* defaultValue, const char* callerName, const char* fileName, bool required)
    {
        Access access;
        AccessInit(&access, ACCESS_READ, table, key ? key : "", 0);
        AccessRun(&access, "ColorRGBA8Get");
        return CompoundGetterRun(access, out, defaultValue, callerName, fileName, required, colorRGBA8Texts);
    }

    bool ScriptManager::ColorRGBA8Get(ColorRGBA8* out, const char* table, const char* key, const ColorRGBA8& defaultValue, const char* callerName, const char* fileName, bool required)
    {
        // The reference overloads pass an address, so the default is always applied when nothing
        // usable is found.
        return ColorRGBA8Get(out, table, key, &defaultValue, callerName, fileName, required);
    }

    bool ScriptManager::ColorRGBA8Get(ColorRGBA8* out, const char* table, int index, const ColorRGBA8* defaultValue, const char* callerName, const char* fileName, bool required)
    {
        Access access;
        AccessInit(&access, ACCESS_READ, table, nullptr, index);
        AccessRun(&access, "ColorRGBA8Get");
        return CompoundGetterRun(access, out, defaultValue, callerName, fileName, required, colorRGBA8Texts);
    }

    bool ScriptManager::ColorRGBA8Get(ColorRGBA8* out, const char* table, int index, const ColorRGBA8& defaultValue, const char* callerName, const char* fileName, bool required)
    {
        return ColorRGBA8Get(out, table, index, &defaultValue, callerName, fileName, required);
    }

    bool ScriptManager::NumberGet(double* out, const char* table, const char* key, double defaultValue, const char* callerName, const char* fileName, bool required)
    {
        Access access;
        AccessInit(&access, ACCESS_READ, table, key ? key : "", 0);
        // Only numbers count here. A boolean gets the default, unlike NumberGet without a default.
        if (AccessRun(&access, "NumberGet") && access.type == LUA_TNUMBER)
        {
            if (out)
                *out = access.numberFound;
            return true;
        }
        if (required)
        {
            if (callerName && fileName)
                Report(true, "%s -- %s not specified for \"%s\".\n", callerName, access.key, fileName);
            else
                Report(true, "ScriptManager::NumberGet -- Required item at key \"%s\" not specified.\n", access.key);
        }
        if (out)
            *out = defaultValue;
        return false;
    }

    // Reads as double and narrows only on success. On failure the float default is returned as it
    // was, not through double.
    bool ScriptManager::NumberGet(float* out, const char* table, const char* key, float defaultValue, const char* callerName, const char* fileName, bool required)
    {
        double value = 0.0;
        bool found = NumberGet(&value, table, key, (double)defaultValue, callerName, fileName, required);
        if (out)
            *out = found ? (float)value : defaultValue;
        return found;
    }

    bool ScriptManager::BooleanGet(bool* out, const char* table, const char* key, bool defaultValue, const char* callerName, const char* fileName, bool required)
    {
        Access access;
        AccessInit(&access, ACCESS_READ, table, key ? key : "", 0);
        // Only booleans count, so a number such as 1 gets the default.
        if (AccessRun(&access, "BooleanGet") && access.type == LUA_TBOOLEAN)
        {
            if (out)
                *out = access.numberFound != 0.0;
            return true;
        }
        if (required)
        {
            if (callerName && fileName)
                Report(true, "%s -- %s not specified for \"%s\".\n", callerName, access.key, fileName);
            else
                Report(true, "ScriptManager::BooleanGet -- Required item not specified at key \"%s\".\n", access.key);
        }
        if (out)
            *out = defaultValue;
        return false;
    }

    // Building Lua source.

    const char* ScriptManager::BooleanTextGet(bool boolean)
    {
        // Lua's spelling of the value, for use in Executef formats.
        return boolean ? "true" : "false";
    }

    // The text between double quotes. Quotes, backslashes and line breaks
    // are escaped, so any text reads back as itself and cannot end the
    // literal early.
    char* ScriptManager::QuotedStringCreate(const char* string, int heapIdNew)
    {
        // null gives the unquoted literal nil, also a new string from StringDuplicate on
        // heapIdNew, so every non-null result belongs to the caller.
        if (!string)
            return StringDuplicate("nil", heapIdNew);
        // Two quotes and the terminator come first, then 1 byte per character or 2 for an escaped
        // one. For example, a"b needs 3 + 1 + 2 + 1 = 7 bytes.
        size_t size = 3;
        for (const char* character = string; *character; character++)
            size += (*character == '"' || *character == '\\' || *character == '\n' || *character == '\r') ? 2 : 1;
        char* quoted = static_cast<char*>(MemoryAllocateLogged(size, heapIdNew, 4, __FILE__, __LINE__));
        if (!quoted)
            return nullptr;
        char* write = quoted;
        *write++ = '"';
        for (const char* character = string; *character; character++)
        {
            switch (*character)
            {
            case '"':
            case '\\':
                *write++ = '\\';
                *write++ = *character;
                break;
            case '\n':
                *write++ = '\\';
                *write++ = 'n';
                break;
            case '\r':
                *write++ = '\\';
                *write++ = 'r';
                break;
            default:
                *write++ = *character;
                break;
            }
        }
        *write++ = '"';
        *write = '\0';
        return quoted;
    }

    // Table stacks.

    const char* ScriptManager::GlobalTableStackInit(const char* startTableExpression)
    {
        const char* name = nullptr;
        // The expression is evaluated in Lua, for example "Settings.menu". A null expression
        // passes nil, for which the prelude returns nil, and this then returns null.
        if (Executef("TempGlobalTableStackInit=GlobalTableStackInit(%s)", startTableExpression ? startTableExpression : "nil"))
        {
            // Lua's string: it stays referenced as the key of the global of
            // that name, which holds the walk's current table.
            Access access;
            AccessInit(&access, ACCESS_READ, "TempGlobalTableStackInit", nullptr, 0);
            access.whole = true;
            // Only a string result is a name, so a nil start table leaves name null.
            if (AccessRun(&access, "GlobalTableStackInit") && access.type == LUA_TSTRING)
                name = access.stringFound;
        }
        else
        {
            WarningPrintf("ScriptManager::GlobalTableStackInit -- GlobalTableStackInit failed.\n   Be sure you have the Lua routines loaded for GlobalTableStack methods.\n");
        }
        // The temporary global is cleared in every case.
        Execute("TempGlobalTableStackInit=nil");
        // Pass the name to Push, Pop and Deinit. After Deinit Lua may no longer hold the string.
        return name;
    }

    bool ScriptManager::PreludeFunctionCall(const char* function, const char* name, const char* key, int index, int argumentCount)
    {
        if (!luaState || !name)
            return false;
        PreludeCall call = {function, name, key, index, argumentCount};
        if (ProtectedCall(luaState, PreludeCallProtected, &call) != 0)
        {
            ErrorReport(luaState, "");
            return false;
        }
        return true;
    }

    bool ScriptManager::GlobalTableStackDeinit(const char* name)
    {
        return PreludeFunctionCall("GlobalTableStackDeinit", name, nullptr, 0, 1);
    }

    bool ScriptManager::GlobalTableStackPush(const char* name, const char* key)
    {
        AMBREL_ASSERT(key);
        // Moves the walk into current[key], and the global of that name then holds the child. For
        // example, pushing "items" on a walk at Settings makes it Settings.items.
        return key && PreludeFunctionCall("GlobalTableStackPush", name, key, 0, 2);
    }

    bool ScriptManager::GlobalTableStackPush(const char* name, int index)
    {
        return PreludeFunctionCall("GlobalTableStackPush", name, nullptr, index, 2);
    }

    bool ScriptManager::GlobalTableStackPop(const char* name)
    {
        // Returns to the parent table. Popping the start table leaves the global nil.
        return PreludeFunctionCall("GlobalTableStackPop", name, nullptr, 0, 1);
    }

    // Diagnostics.

    void ScriptManager::StackDump()
    {
        if (!luaState)
            return;
        int top = lua_gettop(luaState);
        DebugPrintf("------------------\n");
        DebugPrintf("Dumping Stack (%d)\n\n", top);
        // Slots are listed from the bottom (1) to the top. Booleans, numbers and strings show
        // their values; other types show their type name and, where there is one, their address.
        for (int slot = 1; slot <= top; slot++)
        {
            int type = lua_type(luaState, slot);
            switch (type)
            {
            case LUA_TBOOLEAN:
                DebugPrintf("%d: %s\n", slot, lua_toboolean(luaState, slot) ? "true" : "false");
                break;
            case LUA_TNUMBER:
                DebugPrintf("%d: %lf\n", slot, lua_tonumber(luaState, slot));
                break;
            case LUA_TSTRING:
                // The slot is already a string, so lua_tostring converts nothing.
                DebugPrintf("%d: \"%s\"\n", slot, lua_tostring(luaState, slot));
                break;
            default:
            {
                // lua_topointer gives null for types without an address, such as nil.
                const void* address = lua_topointer(luaState, slot);
                if (address)
                    DebugPrintf("%d: type %s (%p)\n", slot, lua_typename(luaState, type), address);
                else
                    DebugPrintf("%d: type %s\n", slot, lua_typename(luaState, type));
                break;
            }
            }
        }
        DebugPrintf("------------------\n\n");
    }
}
