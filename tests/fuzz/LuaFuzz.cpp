// Lua source through the script manager's Execute: the prelude, the opened
// libraries, the published Random and the engine's allocator, with a fresh
// state per input. Lua's own endless loops are cut by an instruction budget
// and its memory by the manager's cap, so only faults of ours remain.

#include <lua.hpp>

#include <string>

#include "FuzzSupport.h"
#include "MemoryFileManager.h"
#include "core/Memory.h"
#include "data/ScriptManager.h"

using namespace Ambrel;

namespace
{
    MemoryFileManager* files = nullptr;
    int instructionsLeft = 0;

    // Every 1,000 instructions; an error ends the chunk as a script error would.
    void Budget(lua_State* state, lua_Debug*)
    {
        instructionsLeft -= 1000;
        if (instructionsLeft <= 0)
            luaL_error(state, "instruction budget spent");
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStart();
    files = new MemoryFileManager();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 14)
        return 0;
    std::string source((const char*)data, size);
    files->FileSet("Scripts/Fuzz.lua", source);

    ScriptManager scripts;
    if (!scripts.Init(HEAP_DEFAULT, files))
        __builtin_trap();
    scripts.MemoryLimitSet(64 << 20);
    lua_sethook(scripts.LuaStateGet(), Budget, LUA_MASKCOUNT, 1000);
    instructionsLeft = 2000000;
    scripts.Execute(source.c_str());
    instructionsLeft = 2000000;
    scripts.ExecuteFile("Scripts/Fuzz.lua", files);
    // What the chunk left behind is collected with the state.
    if (lua_gettop(scripts.LuaStateGet()) != 0)
        __builtin_trap();
    scripts.Deinit();
    return 0;
}
