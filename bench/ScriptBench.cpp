// The script manager against bare Lua, each in the same run:
// - calls from Lua to a published function through its method proxy against
//   the same function registered as a bare lua_CFunction, for the signatures
//   vsn and nn (goal: at most 1.2 times the time per call), with the cost of
//   the "__call" dispatch alone as a second reference;
// - a table-heavy script (build and drop 100,000 small tables) on the
//   engine's allocator against Lua's default allocator (luaL_newstate; goal:
//   at most 1.3 times the time), with the memory log off and, as the program
//   runs, on.
// "ratio" is the engine's time over the reference's (below 1.0 means faster).

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <ctime>

#include "core/Memory.h"
#include "data/ScriptManager.h"

using namespace Ambrel;

namespace
{
    const int CALLS = 1000;

    double sink = 0.0;

    __attribute__((noinline)) void Receive(const char* text, double number)
    {
        sink += number + (double)(unsigned char)text[0];
    }

    __attribute__((noinline)) double Twice(double number)
    {
        return number * 2.0;
    }

    int BareReceive(lua_State* luaState)
    {
        Receive(lua_tostring(luaState, 1), lua_tonumber(luaState, 2));
        return 0;
    }

    int BareTwice(lua_State* luaState)
    {
        lua_pushnumber(luaState, Twice(lua_tonumber(luaState, 1)));
        return 1;
    }

    // The dispatch floor: a userdata called through "__call" whose function
    // trusts its first argument blindly (what any proxy costs before it
    // checks anything).
    int UncheckedReceive(lua_State* luaState)
    {
        (*static_cast<void (**)(const char*, double)>(lua_touserdata(luaState, 1)))(lua_tostring(luaState, 2), lua_tonumber(luaState, 3));
        return 0;
    }

    int UncheckedTwice(lua_State* luaState)
    {
        lua_pushnumber(luaState, (*static_cast<double (**)(double)>(lua_touserdata(luaState, 1)))(lua_tonumber(luaState, 2)));
        return 1;
    }

    template <typename F>
    void FloorMake(ScriptManager& scripts, const char* name, const char* table, int (*unchecked)(lua_State*), F function)
    {
        lua_State* luaState = scripts.LuaStateGet();
        scripts.FunctionRegister(table, unchecked);
        *static_cast<F*>(lua_newuserdata(luaState, sizeof(F))) = function;
        lua_getglobal(luaState, table);
        lua_setmetatable(luaState, -2);
        lua_setglobal(luaState, name);
    }

    // One script manager with both forms of both functions and loops that
    // call each CALLS times.
    ScriptManager& CallScriptsGet()
    {
        static ScriptManager scripts;
        if (!scripts.InitializedCheck())
        {
            scripts.Init(HEAP_DEFAULT, nullptr);
            scripts.MethodRegister("ProxyVsn", Receive);
            scripts.MethodRegister("ProxyNn", Twice);
            lua_register(scripts.LuaStateGet(), "BareVsn", BareReceive);
            lua_register(scripts.LuaStateGet(), "BareNn", BareTwice);
            FloorMake(scripts, "FloorVsn", "FloorTableVsn", UncheckedReceive, Receive);
            FloorMake(scripts, "FloorNn", "FloorTableNn", UncheckedTwice, Twice);
            scripts.Execute("function LoopProxyVsn() local f = ProxyVsn for i = 1, 1000 do f('text', i) end end\n"
                            "function LoopBareVsn() local f = BareVsn for i = 1, 1000 do f('text', i) end end\n"
                            "function LoopProxyNn() local f, x = ProxyNn, 0 for i = 1, 1000 do x = f(i) end end\n"
                            "function LoopBareNn() local f, x = BareNn, 0 for i = 1, 1000 do x = f(i) end end\n"
                            "function LoopFloorVsn() local f = FloorVsn for i = 1, 1000 do f('text', i) end end\n"
                            "function LoopFloorNn() local f, x = FloorNn, 0 for i = 1, 1000 do x = f(i) end end\n");
        }
        return scripts;
    }

    const char* const loops[][3] = {{"LoopProxyVsn", "LoopBareVsn", "LoopFloorVsn"}, {"LoopProxyNn", "LoopBareNn", "LoopFloorNn"}};

    // Argument: 0 vsn, 1 nn.
    void CallProxy(benchmark::State& state)
    {
        ScriptManager& scripts = CallScriptsGet();
        const char* loop = loops[state.range(0)][0];
        for (auto _ : state)
            scripts.FunctionCall(loop);
        state.SetItemsProcessed(state.iterations() * CALLS);
    }

    void CallBare(benchmark::State& state)
    {
        ScriptManager& scripts = CallScriptsGet();
        const char* loop = loops[state.range(0)][1];
        for (auto _ : state)
            scripts.FunctionCall(loop);
        state.SetItemsProcessed(state.iterations() * CALLS);
    }

    // All in turn, processor time, so the ratios see the same conditions:
    // "ratio" proxy over bare, "floor" the unchecked "__call" over bare.
    void CallRatio(benchmark::State& state)
    {
        ScriptManager& scripts = CallScriptsGet();
        double seconds[3] = {0.0, 0.0, 0.0};
        for (auto _ : state)
        {
            for (int form = 0; form < 3; form++)
            {
                std::clock_t start = std::clock();
                for (int i = 0; i < 10; i++)
                    scripts.FunctionCall(loops[state.range(0)][form]);
                seconds[form] += (double)(std::clock() - start) / CLOCKS_PER_SEC;
            }
        }
        state.counters["ratio"] = seconds[1] > 0.0 ? seconds[0] / seconds[1] : 0.0;
        state.counters["floor"] = seconds[1] > 0.0 ? seconds[2] / seconds[1] : 0.0;
    }

    const char* const tableScript = "function Tables() for i = 1, 100000 do local t = {x = i, y = i, i} end end";

    // The same script on a state of Lua's own allocator.
    struct BareLua
    {
        BareLua()
        {
            luaState = luaL_newstate();
            luaopen_base(luaState);
            lua_settop(luaState, 0);
            luaL_dostring(luaState, tableScript);
        }
        ~BareLua() { lua_close(luaState); }
        void Run()
        {
            lua_getglobal(luaState, "Tables");
            lua_pcall(luaState, 0, 0, 0);
        }
        lua_State* luaState;
    };

    // Argument: 1 with the memory log on (as in the program), 0 off.
    void LoggingSet(bool on)
    {
        if (on)
            theMemory.LoggingStart();
        else
            theMemory.LoggingStop();
    }

    void TablesEngine(benchmark::State& state)
    {
        LoggingSet(state.range(0) != 0);
        ScriptManager scripts;
        scripts.Init(HEAP_DEFAULT, nullptr);
        scripts.Execute(tableScript);
        for (auto _ : state)
            scripts.FunctionCall("Tables");
        scripts.Deinit();
        LoggingSet(false);
        state.SetItemsProcessed(state.iterations() * 100000);
    }

    void TablesBare(benchmark::State& state)
    {
        BareLua bare;
        for (auto _ : state)
            bare.Run();
        state.SetItemsProcessed(state.iterations() * 100000);
    }

    void TablesRatio(benchmark::State& state)
    {
        LoggingSet(state.range(0) != 0);
        ScriptManager scripts;
        scripts.Init(HEAP_DEFAULT, nullptr);
        scripts.Execute(tableScript);
        BareLua bare;
        double engineSeconds = 0.0;
        double bareSeconds = 0.0;
        for (auto _ : state)
        {
            std::clock_t start = std::clock();
            scripts.FunctionCall("Tables");
            std::clock_t middle = std::clock();
            bare.Run();
            std::clock_t end = std::clock();
            engineSeconds += (double)(middle - start) / CLOCKS_PER_SEC;
            bareSeconds += (double)(end - middle) / CLOCKS_PER_SEC;
        }
        scripts.Deinit();
        LoggingSet(false);
        state.counters["ratio"] = bareSeconds > 0.0 ? engineSeconds / bareSeconds : 0.0;
    }
}

BENCHMARK(CallProxy)->Arg(0)->Arg(1);
BENCHMARK(CallBare)->Arg(0)->Arg(1);
BENCHMARK(CallRatio)->Arg(0)->Arg(1);
BENCHMARK(TablesEngine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TablesBare)->Unit(benchmark::kMillisecond);
BENCHMARK(TablesRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
