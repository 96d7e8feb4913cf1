#pragma once

#include <cstdarg>
#include <cstddef>

#include "data/ScriptMemoryPool.h"

// The Lua 5.1 interpreter of the engine. One manager, theScripts, owns the
// Lua state: Lua's memory comes from a heap of the memory manager (logged, so
// the leak report covers scripts; small blocks are pooled, see
// ScriptMemoryPool.h), script files are read through a
// FileManager, and only the base (with coroutine), table, string, math and
// debug libraries are open.
//
// Engine code runs scripts and one-line commands, tests expressions, and reads
// and writes values in global tables:
//     theScripts.Executef("Speed = %d", 3);
//     if (!theScripts.NilCheck("Settings", "Title"))
//         title = theScripts.StringGet("Settings", "Title");
// Every failure is a Warning with Lua's message and a false/null/0 result;
// Lua errors never escape (every call into Lua is protected).
//
// Only source text runs: a chunk that starts with Lua's precompiled
// signature (ESC) is refused by Execute, ExecuteFile and by the script-side
// loaders (load, loadstring, loadfile, dofile), since precompiled chunks are
// not verified and could corrupt memory.
//
// Publishing engine functions: MethodRegister stores a full userdata holding
// the function's address under a global name; its metatable is the proxy
// table "__methodproxy<signature>" of the function's type, whose "__call"
// converts the Lua arguments (numbers as double, strings as const char*,
// booleans as bool; missing ones read as 0, null or false), calls the
// function and pushes its result:
//     double Twice(double value) { return value * 2; }
//     theScripts.MethodRegister("Twice", Twice);   // Lua: Twice(4) == 8

struct lua_State;

namespace Ambrel
{
    class FileManager;
    struct Box2F;
    struct ColorRGBA8;
    struct Point2F;

    enum
    {
        // The command and expression buffer of Executef and ExpressionNilCheckf.
        SCRIPT_MANAGER_SCRIPT_STRING_SIZE = 512
    };

    class ScriptManager
    {
    public:
        ScriptManager();

        // Creates the Lua state on heapId (also the heap of the File objects
        // of script files), opens the libraries, registers the proxy tables,
        // runs the prelude and publishes Random. False (with a Warning) when
        // the state cannot be made.
        bool Init(int heapId, FileManager* fileManager);
        void Deinit();
        bool InitializedCheck() const { return luaState != nullptr; }

        // A full collection, or one incremental step (once per frame).
        void GarbageCollect(bool full);
        // Kilobytes in use by Lua.
        int MemoryUsedGet();

        // Running code. Each returns true on success; failures are Warnings
        // with Lua's message and leave the Lua stack as it was.
        bool Execute(const char* script);
        bool Executef(const char* format, ...) __attribute__((format(printf, 2, 3)));
        bool Vexecutef(const char* format, va_list arguments);
        // fileManager, when not null, replaces the manager's own for the call
        // (and for the files the script itself loads meanwhile).
        bool ExecuteFile(const char* path, FileManager* fileManager);
        // Calls a global function without arguments: a number result
        // truncated to int, a boolean as 0 or 1, otherwise 0.
        int FunctionCall(const char* name);
        // Whether the expression evaluates to nil; true (with a Warning) when
        // it is too long or has errors.
        bool ExpressionNilCheckf(const char* format, ...) __attribute__((format(printf, 2, 3)));
        bool VexpressionNilCheckf(const char* format, va_list arguments);

        // Publishing functions. FunctionRegister stores a table whose "__call"
        // is cFunction (with the table as its first upvalue) as the global
        // name. MethodRegister: one overload per signature; registering a
        // name again replaces the global.
        bool FunctionRegister(const char* name, int (*cFunction)(lua_State*));
        bool MethodRegister(const char* name, bool (*function)());
        bool MethodRegister(const char* name, bool (*function)(const char*));
        bool MethodRegister(const char* name, double (*function)());
        bool MethodRegister(const char* name, double (*function)(double));
        bool MethodRegister(const char* name, double (*function)(const char*));
        bool MethodRegister(const char* name, double (*function)(const char*, const char*));
        bool MethodRegister(const char* name, double (*function)(const char*, const char*, const char*));
        bool MethodRegister(const char* name, double (*function)(const char*, const char*, double));
        bool MethodRegister(const char* name, double (*function)(const char*, double, double));
        bool MethodRegister(const char* name, void (*function)());
        bool MethodRegister(const char* name, void (*function)(double));
        bool MethodRegister(const char* name, void (*function)(double, double));
        bool MethodRegister(const char* name, void (*function)(double, double, double));
        bool MethodRegister(const char* name, void (*function)(double, double, double, double));
        bool MethodRegister(const char* name, void (*function)(double, bool));
        bool MethodRegister(const char* name, void (*function)(const char*));
        bool MethodRegister(const char* name, void (*function)(const char*, const char*));
        bool MethodRegister(const char* name, void (*function)(const char*, const char*, const char*));
        bool MethodRegister(const char* name, void (*function)(const char*, double));
        bool MethodRegister(const char* name, void (*function)(const char*, double, double));
        bool MethodRegister(const char* name, void (*function)(const char*, double, double, double));
        bool MethodRegister(const char* name, void (*function)(const char*, const char*, double));
        bool MethodRegister(const char* name, void (*function)(const char*, double, double, double, double));
        bool MethodRegister(const char* name, void (*function)(const char*, bool));
        bool MethodRegister(const char* name, void (*function)(bool));
        bool MethodRegister(const char* name, void (*function)(double, double, const char*));
        bool MethodRegister(const char* name, double (*function)(double, double, const char*));
        bool MethodRegister(const char* name, const char* (*function)());
        bool MethodRegister(const char* name, const char* (*function)(double));
        bool MethodRegister(const char* name, const char* (*function)(const char*));

        // Values in global tables. A value is named by a global table and a
        // key (or an integer index) in it. A missing table reads as holding
        // only nils; setting into one is a Warning. Types are exact: a number
        // is not a string and a numeric string is not a number.
        bool NilCheck(const char* table);
        bool NilCheck(const char* table, const char* key);
        bool NilCheck(const char* table, int index);
        bool StringCheck(const char* table, const char* key);
        bool BooleanCheck(const char* table, const char* key);
        bool NumberCheck(const char* table, const char* key);
        bool FunctionCheck(const char* table, const char* key);
        bool UserdataCheck(const char* table, const char* key);
        bool LightUserdataCheck(const char* table, const char* key);

        // Lua's own string (valid until the value changes or is collected),
        // or null when the value is not a string.
        const char* StringGet(const char* table, const char* key);
        const char* StringGet(const char* table, const char* key, const char* subkey);
        const char* StringGet(const char* table, int index);
        // A number, a boolean as 1 or 0, else 0.
        double NumberGet(const char* table, const char* key);
        double NumberGet(const char* table, int index);

        bool StringSet(const char* table, const char* key, const char* string);
        bool NumberSet(const char* table, const char* key, double number);
        bool BooleanSet(const char* table, const char* key, bool boolean);
        bool IndexNilSet(const char* table, int index);
        bool KeyNilSet(const char* table, const char* key);
        // Stores a copy of the bytes in a new full userdata.
        bool UserdataSet(const char* table, const char* key, const void* bytes, size_t size);
        // The bytes of a full userdata (sizeOut, optional, takes its size), or null.
        void* UserdataGet(const char* table, const char* key, size_t* sizeOut);
        bool LightUserdataSet(const char* table, const char* key, void* pointer);
        void* LightUserdataGet(const char* table, const char* key);
        // Lua's length of the global / of the value.
        int LengthGet(const char* table);
        int LengthGet(const char* table, const char* key);
        // The string key after key in Lua's traversal order (the first for a
        // null key); null at the end or when that key is not a string.
        const char* NextKeyGet(const char* table, const char* key);

        // Getters with a default: true when the value was usable. A value in
        // the wrong format is a Warning (an Error when required); a missing
        // one an Error only when required. callerName and fileName, when
        // both are given, choose the caller-named message form.
        bool Point2FGet(Point2F* out, const char* table, const char* key, const Point2F& defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false);
        bool Point2FGet(Point2F* out, const char* table, int index, const Point2F& defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false);
        bool Box2FGet(Box2F* out, const char* table, const char* key, const Box2F& defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false);
        bool Box2FGet(Box2F* out, const char* table, int index, const Box2F& defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false);
        // A null default leaves out unchanged.
        bool ColorRGBA8Get(ColorRGBA8* out, const char* table, const char* key, const ColorRGBA8* defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false);
        bool ColorRGBA8Get(ColorRGBA8* out, const char* table, const char* key, const ColorRGBA8& defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false);
        bool ColorRGBA8Get(ColorRGBA8* out, const char* table, int index, const ColorRGBA8* defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false);
        bool ColorRGBA8Get(ColorRGBA8* out, const char* table, int index, const ColorRGBA8& defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false);
        bool NumberGet(double* out, const char* table, const char* key, double defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false);
        bool NumberGet(float* out, const char* table, const char* key, float defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false);
        bool BooleanGet(bool* out, const char* table, const char* key, bool defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false);

        // Building Lua source: "true" or "false"; the text as a Lua string
        // literal ("nil" for null) on heapId, freed with StringFree.
        static const char* BooleanTextGet(bool boolean);
        static char* QuotedStringCreate(const char* string, int heapId);

        // Table stacks: walks of nested tables from engine code. Init
        // evaluates the expression and returns the name of a global that
        // addresses the current table of the walk (usable as the table of
        // every accessor), or null. The name is Lua's string and lives until
        // Deinit.
        const char* GlobalTableStackInit(const char* startTableExpression);
        bool GlobalTableStackDeinit(const char* name);
        bool GlobalTableStackPush(const char* name, const char* key);
        bool GlobalTableStackPush(const char* name, int index);
        bool GlobalTableStackPop(const char* name);

        // Prints the Lua stack through the Output channel.
        void StackDump();

        lua_State* LuaStateGet() const { return luaState; }

        // A ceiling for Lua's memory in bytes (0: none, the default). Past it
        // allocations fail and scripts get Lua's "not enough memory" error.
        void MemoryLimitSet(size_t bytes) { memoryLimit = bytes; }
        size_t MemoryInUseGet() const { return memoryInUse; }

        FileManager* FileManagerGet() const { return fileManager; }
        int HeapIdGet() const { return heapId; }

    private:
        ScriptManager(const ScriptManager&) = delete;
        ScriptManager& operator=(const ScriptManager&) = delete;

        static void* Allocate(void* userData, void* pointer, size_t oldSize, size_t newSize);
        bool PublishedFunctionRegister(const char* name, const char* signature, void (*function)());
        // Runs one value access (an Access of the .cpp) under protection;
        // false, with a Warning naming the method, when it failed.
        bool AccessRun(void* access, const char* methodName);
        int TypeRead(const char* table, const char* key, int index, const char* methodName);
        const char* StringRead(const char* table, const char* key, const char* subkey, int index);
        double NumberRead(const char* table, const char* key, int index);
        bool ValueWrite(const char* table, const char* key, int index, int value, const char* string, double number, const void* bytes, size_t size, const char* methodName);
        bool PreludeFunctionCall(const char* function, const char* name, const char* key, int index, int argumentCount);
        // After lua_load: runs the chunk, or reports the load error.
        bool ChunkRun(int loadStatus, const char* path);

        lua_State* luaState;
        int heapId;
        FileManager* fileManager;
        size_t memoryInUse;
        size_t memoryLimit;
        ScriptMemoryPool memoryPool;
    };

    extern ScriptManager theScripts;
}
