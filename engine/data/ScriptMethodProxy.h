#pragma once

// The typed call proxies behind ScriptManager::MethodRegister. A published
// function is a full userdata holding the function's address whose metatable
// is the proxy table "__methodproxy<signature>"; the table's "__call" is the
// proxy of that signature (a C closure whose first upvalue is the table, so
// the proxy can tell its own userdata from anything else a script passes).
//
// A signature is a string of letters, the result first: n number (double),
// s string (const char*, UTF-8), b boolean, v no result (first letter only).

struct lua_State;

namespace Ambrel
{
    // The address a published function's userdata holds.
    typedef void (*ScriptFunction)();

    struct ScriptMethodProxy
    {
        const char* signature;
        int (*proxy)(lua_State* luaState);
    };

    enum
    {
        SCRIPT_METHOD_PROXY_COUNT = 30
    };

    // Every signature with its proxy, in the order ScriptManager::Init
    // registers them.
    extern const ScriptMethodProxy scriptMethodProxies[SCRIPT_METHOD_PROXY_COUNT];
}
