#include "data/ScriptMethodProxy.h"

#include <type_traits>
#include <utility>

#include <lua.hpp>

namespace Ambrel
{
    namespace
    {
        // Argument conversions: n with Lua's number conversion (anything
        // else is 0), s with Lua's string conversion (a number arrives as its
        // text, anything else as null; valid during the call), b with Lua's
        // truth test. A missing argument reads as nil. None of them raises an
        // error or calls a metamethod.
        template <typename T>
        struct Argument;

        template <>
        struct Argument<double>
        {
            static double Get(lua_State* luaState, int index) { return lua_tonumber(luaState, index); }
        };

        template <>
        struct Argument<const char*>
        {
            static const char* Get(lua_State* luaState, int index) { return lua_tostring(luaState, index); }
        };

        template <>
        struct Argument<bool>
        {
            static bool Get(lua_State* luaState, int index) { return lua_toboolean(luaState, index) != 0; }
        };

        inline void ResultPush(lua_State* luaState, double result)
        {
            lua_pushnumber(luaState, result);
        }

        inline void ResultPush(lua_State* luaState, const char* result)
        {
            if (result)
                lua_pushstring(luaState, result);
            else
                lua_pushnil(luaState);
        }

        inline void ResultPush(lua_State* luaState, bool result)
        {
            lua_pushboolean(luaState, result ? 1 : 0);
        }

        // The function stored in the userdata of slot 1, or null when slot 1
        // is anything but a userdata made for this proxy's table (a script
        // can call a proxy table's "__call" with any value).
        inline ScriptFunction AddressGet(lua_State* luaState)
        {
            if (!lua_getmetatable(luaState, 1))
                return nullptr;
            int own = lua_rawequal(luaState, -1, lua_upvalueindex(1));
            lua_pop(luaState, 1);  // a missing argument must still read as nil
            if (!own)
                return nullptr;
            // A table can carry the metatable too; and the size rules out a
            // userdata that was given it through the debug library.
            void* userdata = lua_touserdata(luaState, 1);
            if (!userdata || lua_objlen(luaState, 1) != sizeof(ScriptFunction))
                return nullptr;
            return *static_cast<ScriptFunction*>(userdata);
        }

        template <typename R, typename... A, size_t... I>
        inline int Call(lua_State* luaState, ScriptFunction address, std::index_sequence<I...>)
        {
            typedef R (*Function)(A...);
            Function function = reinterpret_cast<Function>(address);
            (void)luaState;  // unused by the signatures without arguments and result
            if constexpr (std::is_void<R>::value)
            {
                function(Argument<A>::Get(luaState, (int)I + 2)...);
                return 0;
            }
            else
            {
                ResultPush(luaState, function(Argument<A>::Get(luaState, (int)I + 2)...));
                return 1;
            }
        }

        template <typename R, typename... A>
        int Proxy(lua_State* luaState)
        {
            ScriptFunction address = AddressGet(luaState);
            if (!address)
                return luaL_error(luaState, "method proxy called without its published function");
            return Call<R, A...>(luaState, address, std::index_sequence_for<A...>());
        }

        typedef const char* S;
    }

    const ScriptMethodProxy scriptMethodProxies[SCRIPT_METHOD_PROXY_COUNT] = {
        {"b", Proxy<bool>},
        {"bs", Proxy<bool, S>},
        {"n", Proxy<double>},
        {"nn", Proxy<double, double>},
        {"ns", Proxy<double, S>},
        {"nss", Proxy<double, S, S>},
        {"nsss", Proxy<double, S, S, S>},
        {"nssn", Proxy<double, S, S, double>},
        {"nsnn", Proxy<double, S, double, double>},
        {"v", Proxy<void>},
        {"vn", Proxy<void, double>},
        {"vnn", Proxy<void, double, double>},
        {"vnnn", Proxy<void, double, double, double>},
        {"vnnnn", Proxy<void, double, double, double, double>},
        {"vnb", Proxy<void, double, bool>},
        {"vs", Proxy<void, S>},
        {"vss", Proxy<void, S, S>},
        {"vsss", Proxy<void, S, S, S>},
        {"vsn", Proxy<void, S, double>},
        {"vsnn", Proxy<void, S, double, double>},
        {"vsnnn", Proxy<void, S, double, double, double>},
        {"vssn", Proxy<void, S, S, double>},
        {"vsnnnn", Proxy<void, S, double, double, double, double>},
        {"vsb", Proxy<void, S, bool>},
        {"vb", Proxy<void, bool>},
        {"vnns", Proxy<void, double, double, S>},
        {"nnns", Proxy<double, double, double, S>},
        {"s", Proxy<S>},
        {"sn", Proxy<S, double>},
        {"ss", Proxy<S, S>},
    };
}
