/*
 * Tests ScriptManager, the engine's host for a Lua state, through gtest. Most tests use a fixture
 * that points a FileManagerStdio at a fresh temporary folder and initializes the manager on it; at
 * tear-down it checks the Lua stack is empty before Deinit. The tests cover which libraries and
 * helper globals exist, and that bad, precompiled or runaway scripts become Warnings while the
 * state keeps working. They also cover the typed getters and setters for globals and table fields,
 * the method proxies that expose C++ functions by signature letters, table stacks, and the memory
 * ceiling. Lua-side checks go through LuaTrue, which wraps an expression in assert.
 */
#include <csignal>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "FileTestFolder.h"
#include "LeakCheck.h"
#include "OutputCapture.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/Random.h"
#include "core/StringUtility.h"
#include "data/Box2F.h"
#include "data/ColorRGBA8.h"
#include "data/FileManagerStdio.h"
#include "data/Point2F.h"
#include "data/ScriptManager.h"

using namespace Ambrel;

namespace
{
    // A script manager whose files come from a fresh temporary folder.
    struct ScriptManagerFixture : public ::testing::Test
    {
        // The file manager must be ready before Init, which is given its address. A failed ASSERT
        // here stops the test before anything else runs.
        void SetUp() override
        {
            ASSERT_TRUE(fileManager.Init(folder.Get().c_str()));
            ASSERT_TRUE(scripts.Init(HEAP_DEFAULT, &fileManager));
        }

        // Every manager call must pop what it pushed, so a nonzero top here means a call in the
        // test left values on the stack.
        void TearDown() override
        {
            // Nothing is ever left on the Lua stack.
            EXPECT_EQ(0, lua_gettop(scripts.LuaStateGet()));
            scripts.Deinit();
            fileManager.Deinit();
        }

        // Runs a Lua assertion; the Warning shows what failed.
        bool LuaTrue(const std::string& expression)
        {
            // Execute returns false when the assert raises, and the Lua error text arrives as a
            // Warning that the caller's OutputCapture shows.
            return scripts.Execute(("assert(" + expression + ")").c_str());
        }

        // Fields are destroyed in reverse order, so scripts goes before the file manager it was
        // given, and the folder goes last.
        FileTestFolder folder;
        FileManagerStdio fileManager;
        ScriptManager scripts;
    };

    // A precompiled chunk written by hand: the signature and a 5.1 header.
    const std::string precompiledChunk = std::string("\033Lua\x51\x00\x01\x04\x08\x04\x08\x00", 12) + std::string(64, '\0');
}

// Lua's allocations go through the engine's logged heap, so Init raises the logged count.
// MemoryUsedGet equals MemoryInUseGet divided by 1024 with integer division, so it reports whole
// kilobytes. While the state is open, LeakCheckRun counts its blocks as leaks; after Deinit and
// LogClear nothing is in use.
TEST(ScriptManagerMemoryTest, LuaMemoryComesFromTheLoggedEngineHeap)
{
    int before = theMemory.LoggedAllocationCountGet();
    ScriptManager scripts;
    ASSERT_TRUE(scripts.Init(HEAP_DEFAULT, nullptr));
    EXPECT_GT(theMemory.LoggedAllocationCountGet(), before);
    EXPECT_GT(scripts.MemoryUsedGet(), 0);
    EXPECT_EQ((size_t)scripts.MemoryUsedGet(), scripts.MemoryInUseGet() / 1024);

    // Lua memory left behind is a leak like any other.
    EXPECT_GT(LeakCheckRun(), 0);
    scripts.Deinit();
    theMemory.LogClear();
    EXPECT_EQ(0, scripts.MemoryInUseGet());
}

TEST_F(ScriptManagerFixture, OnlyTheListedLibrariesAndThePreludeAreThere)
{
    // Each entry is a Lua expression that must be true. io, os, package, require and module are
    // absent, while the coroutine, table, string, math and debug libraries and the base functions
    // are present. The prelude leaves an empty LuaVar table and the GlobalTableStack helpers but
    // removes its own working globals. Random is a userdata whose metatable is the "nn" proxy
    // table.
    const char* const expressions[] = {
        "io == nil", "os == nil", "package == nil", "require == nil", "module == nil",
        "type(coroutine.create) == 'function'", "type(table.insert) == 'function'",
        "type(string.format) == 'function'", "type(math.floor) == 'function'",
        "type(debug.traceback) == 'function'", "type(pcall) == 'function'",
        "type(LuaVar) == 'table' and next(LuaVar) == nil",
        "type(GetTempName) == 'function'", "type(GlobalTableStackInit) == 'function'",
        "type(TableStackPeek) == 'function'",
        "tempTableNumberMax == nil and globalTableStackSuffix == nil",
        "type(Random) == 'userdata' and getmetatable(Random) == __methodproxynn",
        // The pattern functions work as ever.
        "('a,b,c'):gsub(',', ';') == 'a;b;c' and string.find('key=value', '(%w+)=(%w+)') == 1",
        "select(3, string.find('key=value', '(%w+)=(%w+)')) == 'key' and ('x12'):match('%d+') == '12'",
        "(function() local n = 0 for w in ('a b c'):gmatch('%a') do n = n + 1 end return n end)() == 3",
        "string.find('a+b', '+', 1, true) == 2 and select(2, ('aaa'):gsub('a', 'b', 2)) == 2",
    };
    for (const char* expression : expressions)
    {
        OutputCapture capture;
        EXPECT_TRUE(LuaTrue(expression)) << expression << "\n" << capture.WarningsGet();
    }

    // There is one __methodproxy table per signature, and each must have a callable __call. The
    // first letter is the result type and the rest are the argument types, as
    // EverySignatureCallsThroughItsProxy exercises.
    const char* const signatures[] = {"b", "bs", "n", "nn", "ns", "nss", "nsss", "nssn", "nsnn", "v",
                                      "vn", "vnn", "vnnn", "vnnnn", "vnb", "vs", "vss", "vsss", "vsn", "vsnn",
                                      "vsnnn", "vssn", "vsnnnn", "vsb", "vb", "vnns", "nnns", "s", "sn", "ss"};
    for (const char* signature : signatures)
    {
        std::string table = std::string("__methodproxy") + signature;
        EXPECT_TRUE(scripts.FunctionCheck(table.c_str(), "__call")) << table;
    }
}

// Each script fails with Lua's message as a Warning, never ends the program,
// and the manager goes on working.
TEST_F(ScriptManagerFixture, BadScriptsWarnAndTheProgramGoesOn)
{
    // warning is compared as the whole text unless partial is set. In that case it only has to
    // appear somewhere in the Warning, which is used where the case fixes only part of the
    // message.
    struct Case
    {
        const char* name;
        std::string script;
        std::string warning;  // the whole Warning text, or (partial) a part of it
        bool partial;
    };
    // The runaway-pattern error quotes the chunk name cut short with "...". The pcall recursion
    // swallows each inner failure, so only the final error('after') reaches the Warning. The proxy
    // cases call a __call directly with a self that is not the userdata of that signature's
    // function, and each call must be refused.
    const Case cases[] = {
        {"syntax error", "x = = 1", "[string \"x = = 1\"]:1: unexpected symbol near '='\n", false},
        {"run-time error", "error('boom')", "[string \"error('boom')\"]:1: boom\n", false},
        {"error object not a string", "error({})", "(error object is a table value)\n", false},
        {"error number", "error(12, 0)", "12\n", false},
        {"precompiled by hand", precompiledChunk, "ScriptManager::Execute -- precompiled chunk refused: only source text is run.\n", false},
        {"endless recursion", "local function f() return 1 + f() end f()", "stack overflow", true},
        {"endless metamethod recursion", "local t = setmetatable({}, {__index = function(t, k) return t[k] end}) local x = t.a",
         "stack overflow", true},
        {"endless pcall recursion", "local function f() pcall(f) end f() error('after')", "after\n", true},
        {"runaway pattern", "string.find(string.rep('a', 10), string.rep('a?', 1000000))",
         "[string \"string.find(string.rep('a', 10), string.rep...\"]:1: pattern too complex\n", false},
        {"runaway pattern as a method", "local s = ('x'):rep(10) s:gsub(('(.)'):rep(5000), '')", "pattern too complex\n", true},
        {"errors in a loop", "for i = 1, 20000 do pcall(error, 'again') end error('last', 0)", "last\n", false},
        {"proxy called with a number as self", "__methodproxyvsn.__call(5, 'x')",
         "[string \"__methodproxyvsn.__call(5, 'x')\"]:1: method proxy called without its published function\n", false},
        {"proxy called with another signature's function", "__methodproxyvsn.__call(Random, 'x')",
         "method proxy called without its published function\n", true},
        {"proxy called with a bare userdata", "__methodproxynn.__call(newproxy(true), 1)",
         "method proxy called without its published function\n", true},
        {"__call of a proxy table without arguments", "__methodproxyv.__call()",
         "method proxy called without its published function\n", true},
    };
    for (const Case& c : cases)
    {
        OutputCapture capture;
        EXPECT_FALSE(scripts.Execute(c.script.c_str())) << c.name;
        EXPECT_EQ(1, capture.WarningCountGet()) << c.name << "\n" << capture.WarningsGet();
        if (c.partial)
            EXPECT_TRUE(capture.WarningContains(c.warning.c_str())) << c.name << "\n" << capture.WarningsGet();
        else
            EXPECT_EQ(c.warning, capture.WarningsGet()) << c.name;
        // Each failure must leave the stack empty and the state usable, and Alive counts the
        // follow-up runs that succeeded.
        EXPECT_EQ(0, lua_gettop(scripts.LuaStateGet())) << c.name;
        EXPECT_TRUE(scripts.Execute("Alive = (Alive or 0) + 1")) << c.name;
    }
    // Alive gets one increment per case, so it must equal the number of cases, 15 here.
    EXPECT_EQ((double)(sizeof(cases) / sizeof(cases[0])), scripts.NumberGet("_G", "Alive"));

    // The same failing call many times over leaves nothing behind.
    int memoryBefore = scripts.MemoryUsedGet();
    {
        // Each of the 2000 failing runs writes one Warning. After a full collection, the memory
        // used in kilobytes may be at most 4 above where it started, so error handling keeps
        // nothing per call.
        OutputCapture capture;
        for (int i = 0; i < 2000; i++)
            scripts.Execute("error('again and again')");
        EXPECT_EQ(2000, capture.WarningCountGet());
    }
    scripts.GarbageCollect(true);
    EXPECT_LE(scripts.MemoryUsedGet(), memoryBefore + 4);
}

// string.dump makes a real compiled chunk, and each loader used here (loadstring, load with a
// reader, loadfile and dofile) must refuse it. Source text still loads as usual, and paths resolve
// through the fixture's folder.
TEST_F(ScriptManagerFixture, PrecompiledChunksNeverLoadFromScriptsEither)
{
    folder.Write("Scripts/Compiled.luac", precompiledChunk);
    folder.Write("Scripts/Plain.lua", "return 42\n");
    const char* const expressions[] = {
        // string.dump makes the real thing; every loader refuses it.
        "select(2, loadstring(string.dump(function() return 1 end))):find('precompiled chunk') ~= nil",
        "select(2, load(function() local d = Dumped; Dumped = nil; return d end)):find('precompiled chunk') ~= nil",
        "select(2, loadfile('Scripts/Compiled.luac')):find('Scripts/Compiled.luac: attempt to load a precompiled chunk') ~= nil",
        "not pcall(dofile, 'Scripts/Compiled.luac')",
        // Source text still loads, files through the manager's folder.
        "loadstring('return 1 + 1')() == 2",
        "load(function() local d = Piece; Piece = nil; return d end)() == 3",
        "loadfile('Scripts/Plain.lua')() == 42 and dofile('Scripts/Plain.lua') == 42",
        "select(2, loadfile('Scripts/Missing.lua')) == 'cannot open Scripts/Missing.lua'",
        "select(2, loadfile()) == 'cannot read stdin'",
    };
    for (const char* expression : expressions)
    {
        // The load cases use reader functions that return Dumped or Piece once and then set it to
        // nil. Both globals are therefore set again before each expression.
        ASSERT_TRUE(scripts.Execute("Dumped = string.dump(function() return 1 end) Piece = 'return 3'"));
        OutputCapture capture;
        EXPECT_TRUE(LuaTrue(expression)) << expression << "\n" << capture.WarningsGet();
    }
}

// Writes scripts with a shebang line, syntax and run-time errors, compiled chunks with and without
// a leading comment line, an empty file, and a file with a long run of spaces. Each is then run
// through the fixture's file manager.
TEST_F(ScriptManagerFixture, ExecuteFileReadsThroughTheFileManager)
{
    folder.Write("Scripts/Good.lua", "#!/usr/bin/env lua\nGood = 1\nLine = debug.getinfo(1, 'l').currentline\n");
    folder.Write("Scripts/Syntax.lua", "x = 1\nx = = 2\n");
    folder.Write("Scripts/Run.lua", "\nerror('boom')\n");
    folder.Write("Scripts/Compiled.luac", precompiledChunk);
    folder.Write("Scripts/CommentedCompiled.luac", "# comment\n" + precompiledChunk);
    folder.Write("Scripts/Empty.lua", "");
    folder.Write("Scripts/Big.lua", "Big = 0\n" + std::string(5000, ' ') + "\nBig = 5000\n");

    struct Case
    {
        const char* path;
        bool success;
        const char* warning;
    };
    // Load failures put the path in parentheses before Lua's message. Run-time errors give only
    // Lua's position and message.
    const Case cases[] = {
        {"Scripts/Good.lua", true, ""},
        {"Scripts/Empty.lua", true, ""},
        {"Scripts/Big.lua", true, ""},
        {"Scripts/Missing.lua", false, "(Scripts/Missing.lua): cannot open Scripts/Missing.lua\n"},  // after the file manager's
        {"Scripts/Syntax.lua", false, "(Scripts/Syntax.lua): Scripts/Syntax.lua:2: unexpected symbol near '='\n"},
        {"Scripts/Run.lua", false, "Scripts/Run.lua:2: boom\n"},
        {"Scripts/Compiled.luac", false, "ScriptManager::ExecuteFile -- (Scripts/Compiled.luac): precompiled chunk refused: only source text is run.\n"},
        {"Scripts/CommentedCompiled.luac", false,
         "ScriptManager::ExecuteFile -- (Scripts/CommentedCompiled.luac): precompiled chunk refused: only source text is run.\n"},
    };
    for (const Case& c : cases)
    {
        OutputCapture capture;
        EXPECT_EQ(c.success, scripts.ExecuteFile(c.path, nullptr)) << c.path;
        std::string warnings = capture.WarningsGet();
        // For a missing file, FileManagerStdio first writes its own Warning naming the full path
        // in the folder. That prefix is stripped so only the manager's part is compared.
        std::string opening = "FileManagerStdio::Open -- Unable to open file for reading: \"" + folder.Get(c.path) + "\"\n";
        if (warnings.compare(0, opening.size(), opening) == 0)
            warnings.erase(0, opening.size());
        EXPECT_EQ(std::string(c.warning), warnings) << c.path;
    }
    // The '#' line is skipped but still counted.
    EXPECT_EQ(1.0, scripts.NumberGet("_G", "Good"));
    EXPECT_EQ(3.0, scripts.NumberGet("_G", "Line"));
    // Big reaches 5000 only if the whole file past the 5000 spaces was read and run.
    EXPECT_EQ(5000.0, scripts.NumberGet("_G", "Big"));

    // Another file manager serves the call and the files the script loads,
    // then the manager's own is back.
    FileTestFolder otherFolder;
    otherFolder.Write("Layer/Scripts.lua", "Other = dofile('Layer/Part.lua')\n");
    otherFolder.Write("Layer/Part.lua", "return 'part'\n");
    FileManagerStdio other;
    ASSERT_TRUE(other.Init(otherFolder.Get().c_str()));
    // Passing &other serves both the file and its dofile from otherFolder. Afterwards
    // FileManagerGet reports the fixture's manager again, and with nullptr the same path is not
    // found.
    EXPECT_TRUE(scripts.ExecuteFile("Layer/Scripts.lua", &other));
    EXPECT_STREQ("part", scripts.StringGet("_G", "Other"));
    EXPECT_EQ(&fileManager, scripts.FileManagerGet());
    {
        OutputCapture capture;
        EXPECT_FALSE(scripts.ExecuteFile("Layer/Scripts.lua", nullptr));
    }
    other.Deinit();
}

TEST_F(ScriptManagerFixture, ExecutefRefusesCommandsThatDoNotFit)
{
    OutputCapture capture;
    std::string text(600, 'x');
    // "Long = ''" is 9 characters, so with 600 x's the command is 609 characters. That does not
    // fit, so nothing runs and Long stays nil.
    EXPECT_FALSE(scripts.Executef("Long = '%s'", text.c_str()));
    EXPECT_EQ("ScriptManager::Vexecutef -- command was truncated and will not be executed.\n", capture.WarningsGet());
    EXPECT_TRUE(scripts.NilCheck("_G", "Long"));

    // 511 bytes fit the 512-byte buffer.
    text.assign(511 - strlen("Long = ''"), 'y');
    // 511 - 9 leaves 502 y's, giving a 511-character command plus its terminator.
    EXPECT_TRUE(scripts.Executef("Long = '%s'", text.c_str()));
    EXPECT_EQ(text, scripts.StringGet("_G", "Long"));
    // There is still one Warning in total, because the command that fits adds none.
    EXPECT_EQ(1, capture.WarningCountGet());
}

// Runaway scripts under a memory ceiling get Lua's memory error; engine calls
// that need memory fail with a Warning. Nothing aborts, and with the ceiling
// lifted everything works again.
TEST_F(ScriptManagerFixture, MemoryCeilingTurnsRunawayAllocationIntoErrors)
{
    // Keep is made before the ceiling is set, so each runaway has a table to append to afterwards.
    // The limit is 2 MB above what is in use now.
    ASSERT_TRUE(scripts.Execute("Keep = {}"));
    scripts.MemoryLimitSet(scripts.MemoryInUseGet() + 2 * 1024 * 1024);
    const char* const runaways[] = {
        "local t = {} while true do t[#t + 1] = {} end",
        "local s = 'x' while true do s = s .. s end",
        "local t = {} local i = 0 while true do i = i + 1 t['key' .. i] = i end",
        "local big = string.rep('x', 2 ^ 30)",
        "local function f(chain) return f({chain}) end f({})",
    };
    // Each runaway grows without end, through table entries, string doubling, new keys, one huge
    // string, or deep recursion with a new table per level. Each must stop with Lua's
    // not-enough-memory error. A full collection then frees the garbage so the next append
    // succeeds.
    for (const char* script : runaways)
    {
        OutputCapture capture;
        EXPECT_FALSE(scripts.Execute(script)) << script;
        EXPECT_EQ(1, capture.WarningCountGet()) << script;
        EXPECT_TRUE(capture.WarningContains("not enough memory")) << script << "\n" << capture.WarningsGet();
        scripts.GarbageCollect(true);
        EXPECT_TRUE(scripts.Execute("Keep[#Keep + 1] = 'still running'")) << script;
    }

    // At the ceiling itself every engine call that needs memory fails safely.
    scripts.GarbageCollect(true);
    // With the limit set to exactly what is in use, six calls need memory and fail with Warnings:
    // the string and userdata setters, both registrations, the table fill and the function call.
    // FunctionCall of a missing name returns 0.
    scripts.MemoryLimitSet(scripts.MemoryInUseGet());
    {
        OutputCapture capture;
        std::string big(1000, 'z');
        EXPECT_FALSE(scripts.StringSet("Keep", "Text", big.c_str()));
        EXPECT_FALSE(scripts.UserdataSet("Keep", "Bytes", big.data(), big.size()));
        EXPECT_FALSE(scripts.MethodRegister("Twice", +[](double value) { return 2 * value; }));
        EXPECT_FALSE(scripts.FunctionRegister("Table", +[](lua_State*) { return 0; }));
        EXPECT_FALSE(scripts.Execute("local t = {} for i = 1, 1000 do t[i] = i end"));
        EXPECT_EQ(0, scripts.FunctionCall("Missing"));
        scripts.GarbageCollect(false);
        EXPECT_TRUE(capture.WarningContains("ScriptManager::StringSet -- not enough memory\n")) << capture.WarningsGet();
        EXPECT_TRUE(capture.WarningContains("ScriptManager::MethodRegister -- not enough memory\n")) << capture.WarningsGet();
        // There must be at least one Warning for each of the six failing calls; the collection may
        // add more.
        EXPECT_GE(capture.WarningCountGet(), 6);
    }

    // A limit of 0 lifts the ceiling. #Keep is 5 because each of the five runaways was followed by
    // one successful append.
    scripts.MemoryLimitSet(0);
    EXPECT_TRUE(scripts.MethodRegister("Twice", +[](double value) { return 2 * value; }));
    EXPECT_TRUE(LuaTrue("Twice(21) == 42 and #Keep == 5"));
}

// ExpressionNilCheckf assigns the expression to LuaVar.TempIsExpressionNil, as the error texts
// show, and tests the result. Errors and overlong expressions return true with a Warning, and the
// temporary field is cleared again in every case.
TEST_F(ScriptManagerFixture, ExpressionNilCheck)
{
    struct Case
    {
        std::string expression;
        bool nil;
        std::string warnings;
    };
    // This is 492 characters, which with the 27-character assignment prefix does not fit, and the
    // Warning echoes only its first 484 characters. 482 b's plus their quotes make 484 characters,
    // 511 with the prefix, and that still runs.
    std::string tooLong = "'" + std::string(490, 'a') + "'";
    const Case cases[] = {
        {"nil", true, ""},
        {"1", false, ""},
        {"LuaVar.Missing", true, ""},
        {"false", false, ""},
        {"1 +", true,
         "[string \"LuaVar.TempIsExpressionNil=1 +\"]:1: unexpected symbol near '<eof>'\n"
         "ScriptManager::VexpressionNilCheckf -- expression contained Lua error(s).  returning true: 1 +\n"},
        {"Missing.field", true,
         "[string \"LuaVar.TempIsExpressionNil=Missing.field\"]:1: attempt to index global 'Missing' (a nil value)\n"
         "ScriptManager::VexpressionNilCheckf -- expression contained Lua error(s).  returning true: Missing.field\n"},
        {tooLong, true,
         "ScriptManager::VexpressionNilCheckf -- expression is too long to test whether it is nil.  returning true: " + tooLong.substr(0, 484) + "\n"},
    };
    for (const Case& c : cases)
    {
        OutputCapture capture;
        EXPECT_EQ(c.nil, scripts.ExpressionNilCheckf("%s", c.expression.c_str())) << c.expression;
        EXPECT_EQ(c.warnings, capture.WarningsGet()) << c.expression;
        EXPECT_TRUE(scripts.NilCheck("LuaVar", "TempIsExpressionNil")) << c.expression;
    }
    // The longest expression that fits still runs.
    EXPECT_FALSE(scripts.ExpressionNilCheckf("'%s'", std::string(482, 'b').c_str()));
}

// T holds one value of each Lua type, and l is set from C++ as a light userdata pointing at
// scripts. Each Check must be true only for its own type, and NilCheck only for the missing key.
TEST_F(ScriptManagerFixture, TypeChecksAndGetters)
{
    ASSERT_TRUE(scripts.Execute("T = {s = 'text', n = 2.5, b = true, f = print, u = newproxy(), t = {1, 2, 3},"
                                " digits = '12', list = {'first', 7}, nested = {inner = 'deep', number = 3}} Number = 5"));
    ASSERT_TRUE(scripts.LightUserdataSet("T", "l", &scripts));
    struct Case
    {
        const char* key;
        bool string, number, boolean, function, userdata, lightUserdata;
    };
    const Case cases[] = {
        {"s", true, false, false, false, false, false},
        {"digits", true, false, false, false, false, false},  // a numeric string is no number
        {"n", false, true, false, false, false, false},
        {"b", false, false, true, false, false, false},
        {"f", false, false, false, true, false, false},
        {"u", false, false, false, false, true, false},
        {"l", false, false, false, false, false, true},
        {"t", false, false, false, false, false, false},
        {"missing", false, false, false, false, false, false},
    };
    OutputCapture capture;
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.string, scripts.StringCheck("T", c.key)) << c.key;
        EXPECT_EQ(c.number, scripts.NumberCheck("T", c.key)) << c.key;
        EXPECT_EQ(c.boolean, scripts.BooleanCheck("T", c.key)) << c.key;
        EXPECT_EQ(c.function, scripts.FunctionCheck("T", c.key)) << c.key;
        EXPECT_EQ(c.userdata, scripts.UserdataCheck("T", c.key)) << c.key;
        EXPECT_EQ(c.lightUserdata, scripts.LightUserdataCheck("T", c.key)) << c.key;
        EXPECT_EQ(std::string(c.key) == "missing", scripts.NilCheck("T", c.key)) << c.key;
    }

    // StringGet returns text only for string values and does not convert numbers. The three-key
    // form walks a nested table, and a missing middle table gives nullptr.
    EXPECT_STREQ("text", scripts.StringGet("T", "s"));
    EXPECT_EQ(nullptr, scripts.StringGet("T", "n"));  // numbers are not converted
    EXPECT_STREQ("deep", scripts.StringGet("T", "nested", "inner"));
    EXPECT_EQ(nullptr, scripts.StringGet("T", "nested", "number"));
    EXPECT_EQ(nullptr, scripts.StringGet("T", "missing", "inner"));
    EXPECT_EQ(nullptr, scripts.StringGet("T", 1));  // T has no array part
    // NumberGet gives 1.0 for true and 0.0 for a numeric string, so it does not parse text.
    // LengthGet gives the array length or a string's length, 4 for "text".
    EXPECT_EQ(2.5, scripts.NumberGet("T", "n"));
    EXPECT_EQ(1.0, scripts.NumberGet("T", "b"));
    EXPECT_EQ(0.0, scripts.NumberGet("T", "digits"));
    EXPECT_EQ(5.0, scripts.NumberGet("_G", "Number"));
    EXPECT_EQ(3, scripts.LengthGet("T", "t"));
    EXPECT_EQ(4, scripts.LengthGet("T", "s"));
    EXPECT_EQ(0, scripts.LengthGet("T"));
    // LightUserdataGet returns the stored pointer only for a light userdata, and UserdataGet
    // refuses a light userdata.
    EXPECT_EQ(&scripts, scripts.LightUserdataGet("T", "l"));
    EXPECT_EQ(nullptr, scripts.LightUserdataGet("T", "u"));
    EXPECT_EQ(nullptr, scripts.UserdataGet("T", "l", nullptr));

    // Index forms, walking into the list through a global alias.
    ASSERT_TRUE(scripts.Execute("List = T.list"));
    // The integer forms index from 1 as Lua does, so List[3] is past the end and reads as nil.
    EXPECT_STREQ("first", scripts.StringGet("List", 1));
    EXPECT_EQ(7.0, scripts.NumberGet("List", 2));
    EXPECT_FALSE(scripts.NilCheck("List", 2));
    EXPECT_TRUE(scripts.NilCheck("List", 3));
    EXPECT_EQ(2, scripts.LengthGet("List"));

    // A missing table reads as empty, quietly.
    EXPECT_TRUE(scripts.NilCheck("Missing"));
    EXPECT_FALSE(scripts.NilCheck("T"));
    // Reads through a missing global table return empty results with no Warnings. The later read
    // through Number, which is not a table, raises Lua's index error instead.
    EXPECT_TRUE(scripts.NilCheck("Missing", "key"));
    EXPECT_EQ(nullptr, scripts.StringGet("Missing", "key"));
    EXPECT_EQ(0.0, scripts.NumberGet("Missing", 1));
    EXPECT_EQ(nullptr, scripts.NextKeyGet("Missing", nullptr));
    EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();

    // A global that cannot be indexed gives Lua's error as a Warning.
    EXPECT_EQ(nullptr, scripts.StringGet("Number", "key"));
    // The error is prefixed with the method name. No earlier call in this test wrote a Warning, so
    // this is the whole text.
    EXPECT_EQ("ScriptManager::StringGet -- attempt to index a number value\n", capture.WarningsGet());
}

TEST_F(ScriptManagerFixture, SettersWriteWhatScriptsRead)
{
    ASSERT_TRUE(scripts.Execute("T = {1, 2, 3, gone = true}"));
    OutputCapture capture;
    // Each setter writes one field of the existing table T. KeyNilSet and IndexNilSet remove a
    // field by key or by index, so clearing T[3] leaves #T at 2.
    EXPECT_TRUE(scripts.StringSet("T", "s", "text"));
    EXPECT_TRUE(scripts.NumberSet("T", "n", -1.25));
    EXPECT_TRUE(scripts.BooleanSet("T", "b", false));
    EXPECT_TRUE(scripts.KeyNilSet("T", "gone"));
    EXPECT_TRUE(scripts.IndexNilSet("T", 3));
    char bytes[] = "abc";
    // Four bytes copies "abc" with its terminator. Changing bytes afterwards must not show in what
    // is read back.
    EXPECT_TRUE(scripts.UserdataSet("T", "u", bytes, 4));
    bytes[0] = 'X';  // a copy was stored
    EXPECT_TRUE(LuaTrue("T.s == 'text' and T.n == -1.25 and T.b == false and T.gone == nil and T[3] == nil and #T == 2"));
    EXPECT_TRUE(LuaTrue("type(T.u) == 'userdata'"));
    size_t size = 0;
    char* stored = static_cast<char*>(scripts.UserdataGet("T", "u", &size));
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(4u, size);
    EXPECT_STREQ("abc", stored);
    EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();

    // Setting into a missing table is refused with a Warning.
    EXPECT_FALSE(scripts.StringSet("Missing", "s", "text"));
    EXPECT_FALSE(scripts.KeyNilSet("Missing", "s"));
    EXPECT_EQ("ScriptManager::StringSet -- table \"Missing\" does not exist.\n"
              "ScriptManager::KeyNilSet -- table \"Missing\" does not exist.\n",
              capture.WarningsGet());
    // The refused setters must not have created the table.
    EXPECT_TRUE(scripts.NilCheck("Missing"));

    // Metamethods run, and their errors are Warnings.
    ASSERT_TRUE(scripts.Execute("Guarded = setmetatable({}, {__newindex = function() error('read only', 0) end})"));
    capture.Clear();
    // The __newindex metamethod runs on NumberSet, and its error is reported after the method
    // name.
    EXPECT_FALSE(scripts.NumberSet("Guarded", "n", 1));
    EXPECT_EQ("ScriptManager::NumberSet -- read only\n", capture.WarningsGet());
}

TEST_F(ScriptManagerFixture, NextKeyGetWalksTheStringKeys)
{
    // NextKeyGet returns the string key after the one given, starting from nullptr. The order is
    // Lua's, so the keys are gathered in a set, and the size check ends the loop after ten keys if
    // they ever repeat. A table whose next key is a number gives nullptr.
    ASSERT_TRUE(scripts.Execute("T = {alpha = 1, beta = 2, gamma = 3} Mixed = {[1] = 'x'} Empty = {}"));
    std::set<std::string> keys;
    const char* key = scripts.NextKeyGet("T", nullptr);
    while (key && keys.size() < 10)
    {
        keys.insert(key);
        key = scripts.NextKeyGet("T", key);
    }
    EXPECT_EQ((std::set<std::string>{"alpha", "beta", "gamma"}), keys);
    EXPECT_EQ(nullptr, scripts.NextKeyGet("Mixed", nullptr));  // the next key is a number
    EXPECT_EQ(nullptr, scripts.NextKeyGet("Empty", nullptr));

    OutputCapture capture;
    // A key that is not in the table makes Lua's next fail. The error becomes a Warning and the
    // result is nullptr.
    EXPECT_EQ(nullptr, scripts.NextKeyGet("T", "notakey"));
    EXPECT_EQ("ScriptManager::NextKeyGet -- invalid key to 'next'\n", capture.WarningsGet());
}

TEST_F(ScriptManagerFixture, GettersWithDefaultsReportBadFormats)
{
    // L is indexed from 1: L[2] is 'x', L[4] has only two parts for a Box2F, and L[5] has 300 in
    // its alpha place.
    ASSERT_TRUE(scripts.Execute("T = {P = '1.5|-2', B = '1|2|3|4', C = '255|0|0|255', BadP = '1.5 |2', BadB = '1|2|3',"
                                " BadC = '256|0|0|255', N = 4.5, Flag = true, Text = '3'}"
                                " L = {'1|2', 'x', '1|2|3|4', '1|2', '0|0|0|300'}"));
    Point2F point;
    Box2F box;
    ColorRGBA8 color;
    double number = 0;
    float single = 0;
    bool flag = false;
    ColorRGBA8 colorDefault(9, 8, 7, 6);

    OutputCapture quiet;
    EXPECT_TRUE(scripts.Point2FGet(&point, "T", "P", Point2F()));
    EXPECT_EQ(Point2F(1.5f, -2.0f), point);
    EXPECT_TRUE(scripts.Box2FGet(&box, "T", "B", Box2F()));
    EXPECT_EQ(Box2F(1, 2, 3, 4), box);
    EXPECT_TRUE(scripts.ColorRGBA8Get(&color, "T", "C", colorDefault));
    EXPECT_EQ(ColorRGBA8(255, 0, 0, 255), color);
    EXPECT_TRUE(scripts.Point2FGet(&point, "L", 1, Point2F()));
    EXPECT_EQ(Point2F(1, 2), point);
    EXPECT_TRUE(scripts.Box2FGet(&box, "L", 3, Box2F()));
    EXPECT_TRUE(scripts.NumberGet(&number, "T", "N", 1.0));
    EXPECT_EQ(4.5, number);
    EXPECT_TRUE(scripts.NumberGet(&single, "T", "N", 1.0f));
    EXPECT_EQ(4.5f, single);
    EXPECT_TRUE(scripts.BooleanGet(&flag, "T", "Flag", false));
    EXPECT_TRUE(flag);
    // Missing or of another type: the default, quietly.
    EXPECT_FALSE(scripts.Point2FGet(&point, "T", "Missing", Point2F(3, 4)));
    EXPECT_EQ(Point2F(3, 4), point);
    // A number where a string is expected is treated like a missing value: the default is written
    // and nothing is warned.
    EXPECT_FALSE(scripts.Point2FGet(&point, "T", "N", Point2F(5, 6)));
    EXPECT_EQ(Point2F(5, 6), point);
    EXPECT_FALSE(scripts.NumberGet(&number, "T", "Text", 8.0));  // no numbers from text
    EXPECT_EQ(8.0, number);
    EXPECT_FALSE(scripts.BooleanGet(&flag, "T", "N", false));    // no booleans from numbers
    EXPECT_FALSE(flag);
    color = ColorRGBA8(1, 1, 1, 1);
    // With a null default pointer nothing is written, so color keeps 1,1,1,1.
    EXPECT_FALSE(scripts.ColorRGBA8Get(&color, "T", "Missing", (const ColorRGBA8*)nullptr));
    EXPECT_EQ(ColorRGBA8(1, 1, 1, 1), color);
    EXPECT_FALSE(scripts.Box2FGet(&box, "L", 9, Box2F(0, 0, 1, 1)));
    EXPECT_EQ(Box2F(0, 0, 1, 1), box);
    EXPECT_EQ(0, quiet.WarningCountGet()) << quiet.WarningsGet();

    struct Case
    {
        const char* name;
        bool (*get)(ScriptManager& scripts);
        const char* warning;
    };
    // Each case runs one bad read with a fresh capture and compares the whole Warning. When a
    // caller and file are given, a keyed message puts the key before "format" and an indexed one
    // puts the index before the file.
    const Case cases[] = {
        {"Point2F key", [](ScriptManager& s) { Point2F p; return s.Point2FGet(&p, "T", "BadP", Point2F()); },
         "ScriptManager::Point2FGet -- Incorrect format for \"BadP\".  Correct format is \"x|y\" with no spaces.\n"},
        {"Point2F key, caller", [](ScriptManager& s) { Point2F p; return s.Point2FGet(&p, "T", "BadP", Point2F(), "Widget::Init", "Layer.json"); },
         "Widget::Init -- Incorrect BadP format for \"Layer.json\".  Correct format is \"x|y\" with no spaces.\n"},
        {"Point2F index", [](ScriptManager& s) { Point2F p; return s.Point2FGet(&p, "L", 2, Point2F()); },
         "ScriptManager::Point2FGet -- Incorrect format at index 2.  Correct format is \"x|y\" with no spaces.\n"},
        {"Point2F index, caller", [](ScriptManager& s) { Point2F p; return s.Point2FGet(&p, "L", 2, Point2F(), "Widget::Init", "Layer.json"); },
         "Widget::Init -- Incorrect format at index 2 for \"Layer.json\".  Correct format is \"x|y\" with no spaces.\n"},
        {"Box2F key", [](ScriptManager& s) { Box2F b; return s.Box2FGet(&b, "T", "BadB", Box2F()); },
         "ScriptManager::Box2FGet -- Incorrect format at key \"BadB\".  Correct format is \"x|y|width|height\" with no spaces.\n"},
        {"Box2F key, caller", [](ScriptManager& s) { Box2F b; return s.Box2FGet(&b, "T", "BadB", Box2F(), "Widget::Init", "Layer.json"); },
         "Widget::Init -- Incorrect BadB format for \"Layer.json\".  Correct format is \"x|y|width|height\" with no spaces.\n"},
        {"Box2F index", [](ScriptManager& s) { Box2F b; return s.Box2FGet(&b, "L", 4, Box2F()); },
         "ScriptManager::Box2FGet -- Incorrect format at index 4.  Correct format is \"x|y|width|height\" with no spaces.\n"},
        {"ColorRGBA8 key", [](ScriptManager& s) { ColorRGBA8 c; return s.ColorRGBA8Get(&c, "T", "BadC", ColorRGBA8()); },
         "ScriptManager::ColorRGBA8Get -- Incorrect format at key \"BadC\".  Correct format is \"red|green|blue|alpha\" with no spaces and each value between 0 and 255 (inclusive).\n"},
        {"ColorRGBA8 key, caller", [](ScriptManager& s) { ColorRGBA8 c; return s.ColorRGBA8Get(&c, "T", "BadC", ColorRGBA8(), "Widget::Init", "Layer.json"); },
         "Widget::Init -- Incorrect BadC format for \"Layer.json\".  Correct format is \"red|green|blue|alpha\" with no spaces and each value between 0 and 255 (inclusive).\n"},
        {"ColorRGBA8 index", [](ScriptManager& s) { ColorRGBA8 c; return s.ColorRGBA8Get(&c, "L", 5, ColorRGBA8()); },
         "ScriptManager::ColorRGBA8Get -- Incorrect format at index 5.  Correct format is \"red|green|blue|alpha\" with no spaces and each value from 0 to 255.\n"},
        {"ColorRGBA8 index, caller", [](ScriptManager& s) { ColorRGBA8 c; return s.ColorRGBA8Get(&c, "L", 5, ColorRGBA8(), "Widget::Init", "Layer.json"); },
         "Widget::Init -- Incorrect format at index 5 for \"Layer.json\".  Correct format is \"red|green|blue|alpha\" with no spaces and each value between 0 and 255 (inclusive).\n"},
    };
    for (const Case& c : cases)
    {
        OutputCapture capture;
        EXPECT_FALSE(c.get(scripts)) << c.name;
        EXPECT_EQ(std::string(c.warning), capture.WarningsGet()) << c.name;
    }
}

namespace
{
    // Puts a backslash before each regular-expression metacharacter, so the expected text matches
    // literally as the EXPECT_EXIT pattern; for example "(a.b)" becomes "\(a\.b\)".
    std::string RegexEscape(const std::string& text)
    {
        std::string escaped;
        for (char character : text)
        {
            if (strchr("\\^$.|?*+()[]{}", character))
                escaped += '\\';
            escaped += character;
        }
        return escaped;
    }
}

// A required value that is missing is an Error, which ends the program.
TEST_F(ScriptManagerFixture, RequiredValuesMissingAreErrors)
{
    // The threadsafe style runs each death test in a child process that re-executes the test
    // binary, so the abort does not end this run.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    struct Case
    {
        void (*get)(ScriptManager& scripts);
        const char* error;
    };
    // Each getter is called with required set to true for a value that is not present. The Error
    // text goes to the debug output and the process aborts.
    const Case cases[] = {
        {[](ScriptManager& s) { Point2F p; s.Point2FGet(&p, "_G", "P", Point2F(), nullptr, nullptr, true); },
         "ScriptManager::Point2FGet -- Required item at key \"P\" not specified.\n"},
        {[](ScriptManager& s) { Point2F p; s.Point2FGet(&p, "_G", 3, Point2F(), "Widget::Init", "Layer.json", true); },
         "Widget::Init -- 3 not specified for \"Layer.json\".\n"},
        {[](ScriptManager& s) { Box2F b; s.Box2FGet(&b, "_G", 3, Box2F(), "Widget::Init", "Layer.json", true); },
         "Widget::Init -- index 3 not specified for \"Layer.json\".\n"},
        {[](ScriptManager& s) { ColorRGBA8 c; s.ColorRGBA8Get(&c, "_G", 2, ColorRGBA8(), nullptr, nullptr, true); },
         "ScriptManager::ColorRGBA8Get -- Required item at index 2 not specified.\n"},
        {[](ScriptManager& s) { double n; s.NumberGet(&n, "_G", "N", 0.0, "Widget::Init", "Layer.json", true); },
         "Widget::Init -- N not specified for \"Layer.json\".\n"},
        {[](ScriptManager& s) { double n; s.NumberGet(&n, "_G", "N", 0.0, nullptr, nullptr, true); },
         "ScriptManager::NumberGet -- Required item at key \"N\" not specified.\n"},
        {[](ScriptManager& s) { bool b; s.BooleanGet(&b, "_G", "B", false, nullptr, nullptr, true); },
         "ScriptManager::BooleanGet -- Required item not specified at key \"B\".\n"},
    };
    for (const Case& c : cases)
    {
        // The listener sends all debug output to stderr, where EXPECT_EXIT looks for the escaped
        // message. The child must die of SIGABRT.
        EXPECT_EXIT(
            {
                DebugOutputListenerSet([](int, const char* text, void*) { fputs(text, stderr); }, nullptr);
                c.get(scripts);
            },
            testing::KilledBySignal(SIGABRT), RegexEscape(c.error));
    }
}

TEST_F(ScriptManagerFixture, FunctionCallResults)
{
    ASSERT_TRUE(scripts.Execute("function Three() return 3.9 end function Minus() return -3.9 end"
                                " function Yes() return true end function No() return false end"
                                " function Text() return '5' end function Huge() return 1e20 end"
                                " function Nothing() end function Fails() error('failed', 0) end"));
    struct Case
    {
        const char* name;
        int result;
        const char* warning;
    };
    const Case cases[] = {
        {"Three", 3, ""}, {"Minus", -3, ""}, {"Yes", 1, ""}, {"No", 0, ""}, {"Text", 0, ""},
        {"Huge", 2147483647, ""}, {"Nothing", 0, ""},
        {"Fails", 0, "failed\n"},
        {"Missing", 0, "attempt to call a nil value\n"},
    };
    for (const Case& c : cases)
    {
        OutputCapture capture;
        EXPECT_EQ(c.result, scripts.FunctionCall(c.name)) << c.name;
        EXPECT_EQ(std::string(c.warning), capture.WarningsGet()) << c.name;
    }
}

TEST_F(ScriptManagerFixture, TableStacksWalkNestedTables)
{
    ASSERT_TRUE(scripts.Execute("Tree = {name = 'root', child = {name = 'child', {name = 'first'}}, other = {name = 'other'}}"));
    // Each GlobalTableStackInit makes a new global with a distinct name starting "TempTable" for
    // the start table. The helper global TempGlobalTableStackInit that it uses is cleared again.
    const char* first = scripts.GlobalTableStackInit("Tree");
    const char* second = scripts.GlobalTableStackInit("Tree");
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_STRNE(first, second);
    EXPECT_EQ(0, strncmp(first, "TempTable", 9)) << first;
    EXPECT_TRUE(scripts.NilCheck("_G", "TempGlobalTableStackInit"));

    // Push moves a stack's current table into a field by key or by index, and Pop goes back one
    // level. The two stacks move independently, so after one pop each, first is at child and
    // second is at root.
    EXPECT_TRUE(scripts.GlobalTableStackPush(first, "child"));
    EXPECT_TRUE(scripts.GlobalTableStackPush(second, "other"));
    EXPECT_STREQ("child", scripts.StringGet(first, "name"));
    EXPECT_STREQ("other", scripts.StringGet(second, "name"));
    EXPECT_TRUE(scripts.GlobalTableStackPush(first, 1));
    EXPECT_STREQ("first", scripts.StringGet(first, "name"));
    EXPECT_TRUE(scripts.GlobalTableStackPop(first));
    EXPECT_TRUE(scripts.GlobalTableStackPop(second));
    EXPECT_STREQ("child", scripts.StringGet(first, "name"));
    EXPECT_STREQ("root", scripts.StringGet(second, "name"));

    // Only the two globals per stack were made: the walked tree is unchanged.
    EXPECT_TRUE(LuaTrue("next(Tree.child, next(Tree.child, next(Tree.child))) == nil and Tree.other.name == 'other'"));
    // Each stack keeps a companion global named with the "_StackTable" suffix, and Deinit removes
    // it.
    std::string stackTable = std::string(first) + "_StackTable";
    EXPECT_FALSE(scripts.NilCheck(stackTable.c_str()));
    EXPECT_TRUE(scripts.GlobalTableStackDeinit(first));
    EXPECT_TRUE(scripts.NilCheck(stackTable.c_str()));
    EXPECT_TRUE(scripts.GlobalTableStackDeinit(second));

    // A nil start gives no stack; a broken expression a Warning.
    OutputCapture capture;
    // A start that evaluates to nil returns nullptr quietly. A syntax error returns nullptr with a
    // Warning, and the helper global is still cleared.
    EXPECT_EQ(nullptr, scripts.GlobalTableStackInit("Tree.missing"));
    EXPECT_EQ(0, capture.WarningCountGet());
    EXPECT_EQ(nullptr, scripts.GlobalTableStackInit("Tree.("));
    EXPECT_TRUE(capture.WarningContains(
        "ScriptManager::GlobalTableStackInit -- GlobalTableStackInit failed.\n   Be sure you have the Lua routines loaded for GlobalTableStack methods.\n"));
    EXPECT_TRUE(scripts.NilCheck("_G", "TempGlobalTableStackInit"));
}

TEST_F(ScriptManagerFixture, RandomDrawsFromTheEngineGenerator)
{
    // With a fixed seed, 600 draws must always give 1 for Random(1) and must cover all six values
    // for Random(6).
    RandomSeedSet(1234);
    std::set<double> sixes;
    bool onlyOnes = true;
    for (int i = 0; i < 600; i++)
    {
        ASSERT_TRUE(scripts.Execute("One = Random(1) Six = Random(6)"));
        onlyOnes = onlyOnes && scripts.NumberGet("_G", "One") == 1.0;
        sixes.insert(scripts.NumberGet("_G", "Six"));
    }
    EXPECT_TRUE(onlyOnes);
    EXPECT_EQ((std::set<double>{1, 2, 3, 4, 5, 6}), sixes);

    // The same seed, the same draws: the engine's generator.
    RandomSeedSet(99);
    // Reseeding with 99 before both draws means Random(1000.9) must equal 1 + RandomGet(1000), the
    // generator's first value after that seed.
    unsigned int expected = 1 + RandomGet(1000);
    RandomSeedSet(99);
    ASSERT_TRUE(scripts.Execute("Draw = Random(1000.9)"));
    EXPECT_EQ((double)expected, scripts.NumberGet("_G", "Draw"));
    // Bounds below 1 (or not numbers) give 1.
    EXPECT_TRUE(LuaTrue("Random(0) == 1 and Random(-5) == 1 and Random('x') == 1 and Random() == 1"));
}

namespace
{
    // What the published test functions received, one entry per argument.
    std::string received;

    // Numbers are cut to four characters of std::to_string, so 2.5 is recorded as n:2.50 and 12 as
    // n:12.0.
    void Receive(double number) { received += "n:" + std::to_string(number).substr(0, 4) + " "; }
    // A null string records s:null, which is what a proxy passes for an argument that is neither a
    // string nor a number.
    void Receive(const char* string) { received += string ? std::string("s:") + string + " " : std::string("s:null "); }
    void Receive(bool boolean) { received += boolean ? "b:true " : "b:false "; }
}

// Every signature converts its arguments and result as its letters say.
TEST_F(ScriptManagerFixture, EverySignatureCallsThroughItsProxy)
{
    typedef const char* S;
    struct Case
    {
        const char* signature;
        bool (*publish)(ScriptManager& scripts);
    };
// Each case registers F with a lambda whose parameter and return types pick the signature. Unary +
// turns the captureless lambda into a function pointer.
#define PUBLISH(body) [](ScriptManager& s) { return s.MethodRegister("F", body); }
    const Case cases[] = {
        {"b", PUBLISH(+[]() { return true; })},
        {"bs", PUBLISH(+[](S a) { Receive(a); return true; })},
        {"n", PUBLISH(+[]() { return 7.0; })},
        {"nn", PUBLISH(+[](double a) { Receive(a); return 7.0; })},
        {"ns", PUBLISH(+[](S a) { Receive(a); return 7.0; })},
        {"nss", PUBLISH(+[](S a, S b) { Receive(a); Receive(b); return 7.0; })},
        {"nsss", PUBLISH(+[](S a, S b, S c) { Receive(a); Receive(b); Receive(c); return 7.0; })},
        {"nssn", PUBLISH(+[](S a, S b, double c) { Receive(a); Receive(b); Receive(c); return 7.0; })},
        {"nsnn", PUBLISH(+[](S a, double b, double c) { Receive(a); Receive(b); Receive(c); return 7.0; })},
        {"v", PUBLISH(+[]() { Receive("called"); })},
        {"vn", PUBLISH(+[](double a) { Receive(a); })},
        {"vnn", PUBLISH(+[](double a, double b) { Receive(a); Receive(b); })},
        {"vnnn", PUBLISH(+[](double a, double b, double c) { Receive(a); Receive(b); Receive(c); })},
        {"vnnnn", PUBLISH(+[](double a, double b, double c, double d) { Receive(a); Receive(b); Receive(c); Receive(d); })},
        {"vnb", PUBLISH(+[](double a, bool b) { Receive(a); Receive(b); })},
        {"vs", PUBLISH(+[](S a) { Receive(a); })},
        {"vss", PUBLISH(+[](S a, S b) { Receive(a); Receive(b); })},
        {"vsss", PUBLISH(+[](S a, S b, S c) { Receive(a); Receive(b); Receive(c); })},
        {"vsn", PUBLISH(+[](S a, double b) { Receive(a); Receive(b); })},
        {"vsnn", PUBLISH(+[](S a, double b, double c) { Receive(a); Receive(b); Receive(c); })},
        {"vsnnn", PUBLISH(+[](S a, double b, double c, double d) { Receive(a); Receive(b); Receive(c); Receive(d); })},
        {"vssn", PUBLISH(+[](S a, S b, double c) { Receive(a); Receive(b); Receive(c); })},
        {"vsnnnn", PUBLISH(+[](S a, double b, double c, double d, double e) { Receive(a); Receive(b); Receive(c); Receive(d); Receive(e); })},
        {"vsb", PUBLISH(+[](S a, bool b) { Receive(a); Receive(b); })},
        {"vb", PUBLISH(+[](bool a) { Receive(a); })},
        {"vnns", PUBLISH(+[](double a, double b, S c) { Receive(a); Receive(b); Receive(c); })},
        {"nnns", PUBLISH(+[](double a, double b, S c) { Receive(a); Receive(b); Receive(c); return 7.0; })},
        {"s", PUBLISH(+[]() { return "out"; })},
        {"sn", PUBLISH(+[](double a) { Receive(a); return "out"; })},
        {"ss", PUBLISH(+[](S a) { Receive(a); return "out"; })},
    };
#undef PUBLISH
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.signature);
        ASSERT_TRUE(c.publish(scripts));
        // getmetatable(F) shows which proxy table the registration chose.
        EXPECT_TRUE(LuaTrue(std::string("getmetatable(F) == __methodproxy") + c.signature));

        // Arguments 'a', 2.5, true ... by letter; then none at all.
        std::string call = "F(";
        std::string full;
        std::string missing;
        // Builds a call with a value for each argument letter, along with the record each argument
        // should produce. For "vsn", position 1 is s, giving 'a' and s:a, and position 2 is n,
        // giving 2.5 and n:2.50. The call is then F('a', 2.5), and missing is s:null n:0.00.
        for (const char* letter = c.signature + 1; *letter; letter++)
        {
            int position = (int)(letter - c.signature);
            call += position > 1 ? ", " : "";
            if (*letter == 's')
            {
                call += "'" + std::string(1, (char)('a' + position - 1)) + "'";
                full += "s:" + std::string(1, (char)('a' + position - 1)) + " ";
                missing += "s:null ";
            }
            else if (*letter == 'n')
            {
                call += std::to_string(position) + ".5";
                full += "n:" + std::to_string(position) + ".50 ";
                missing += "n:0.00 ";
            }
            else
            {
                call += "true";
                full += "b:true ";
                missing += "b:false ";
            }
        }
        call += ")";
        // The plain "v" function records only "called", whether or not arguments are given.
        if (c.signature[0] == 'v' && c.signature[1] == '\0')
            full = missing = "s:called ";
        const char* result = c.signature[0] == 'n' ? "7" : c.signature[0] == 's' ? "'out'" : c.signature[0] == 'b' ? "true" : "nil";

        received.clear();
        // Void functions return no values to Lua, and all others return exactly one.
        EXPECT_TRUE(LuaTrue("select('#', " + call + ") == " + (c.signature[0] == 'v' ? "0" : "1")));
        received.clear();
        EXPECT_TRUE(LuaTrue(call + " == " + result)) << call;
        EXPECT_EQ(full, received) << call;
        received.clear();
        // With no arguments, strings arrive as null, numbers as 0 and booleans as false.
        EXPECT_TRUE(LuaTrue(std::string("F() == ") + result));
        EXPECT_EQ(missing, received);
    }
}

TEST_F(ScriptManagerFixture, ProxyArgumentConversions)
{
    ASSERT_TRUE(scripts.MethodRegister("Vsn", +[](const char* a, double b) { Receive(a); Receive(b); }));
    ASSERT_TRUE(scripts.MethodRegister("Bs", +[](const char* a) { Receive(a); return a != nullptr; }));
    ASSERT_TRUE(scripts.MethodRegister("Vb", +[](bool a) { Receive(a); }));
    ASSERT_TRUE(scripts.MethodRegister("Null", +[]() -> const char* { return nullptr; }));
    ASSERT_TRUE(scripts.MethodRegister("Other", +[](const char* a, double b) { Receive(a); Receive(b); }));
    struct Case
    {
        const char* call;
        const char* received;
    };
    // A number arrives as its text and a numeric string as a number, while other values arrive as
    // null or 0; the tables with erroring metamethods are read that way without any error. Extra
    // arguments are dropped, and booleans follow Lua truth, so 0 and '' are true. A function
    // returning a null string gives one nil result.
    const Case cases[] = {
        {"Vsn('text', 2.5)", "s:text n:2.50 "},
        {"Vsn(7)", "s:7 n:0.00 "},                      // a number arrives as its text
        {"Vsn({}, 'abc')", "s:null n:0.00 "},           // no string, no number
        {"Vsn(true, '12')", "s:null n:12.0 "},          // a numeric string is a number
        {"Vsn(setmetatable({}, {__tostring = error}), setmetatable({}, {__index = error}))", "s:null n:0.00 "},
        {"Vsn('one', 1, 'extra', 'arguments')", "s:one n:1.00 "},
        {"assert(Bs(nil) == false)", "s:null "},
        {"assert(Bs('x') == true)", "s:x "},
        {"Vb(0)", "b:true "},                           // only nil and false are false
        {"Vb('')", "b:true "},
        {"Vb(nil)", "b:false "},
        {"Vb(false)", "b:false "},
        {"assert(Null() == nil and select('#', Null()) == 1)", ""},
    };
    for (const Case& c : cases)
    {
        received.clear();
        OutputCapture capture;
        EXPECT_TRUE(scripts.Execute(c.call)) << c.call << "\n" << capture.WarningsGet();
        EXPECT_EQ(std::string(c.received), received) << c.call;
    }

    // Two functions of one signature: two userdata, one metatable.
    EXPECT_TRUE(LuaTrue("type(Vsn) == 'userdata' and Vsn ~= Other and getmetatable(Vsn) == getmetatable(Other)"));
    // Publishing a name again replaces the global.
    ASSERT_TRUE(scripts.MethodRegister("Vsn", +[]() { return 5.0; }));
    // Registering Vsn again with another signature replaces both the global and its metatable.
    EXPECT_TRUE(LuaTrue("Vsn() == 5 and getmetatable(Vsn) == __methodproxyn"));
}

TEST_F(ScriptManagerFixture, FunctionRegisterMakesACallableTable)
{
    // Called through __call, the function gets the table itself as argument 1, so the numbers
    // start at index 2.
    ASSERT_TRUE(scripts.FunctionRegister("Adder", +[](lua_State* luaState) {
        lua_pushnumber(luaState, lua_tonumber(luaState, 2) + lua_tonumber(luaState, 3));
        return 1;
    }));
    EXPECT_TRUE(LuaTrue("type(Adder) == 'table' and Adder.__call(nil, 2, 3) == 5"));
    // The table works as a metatable: calling a table that has it runs __call with that table
    // first.
    EXPECT_TRUE(LuaTrue("setmetatable({}, Adder)(4, 5) == 9"));
}

TEST_F(ScriptManagerFixture, GarbageCollectionSurvivesFailingFinalizers)
{
    // Three userdata whose finalizers raise errors become garbage when the loop ends. The
    // collections must report the errors as Warnings and leave the state working.
    ASSERT_TRUE(scripts.Execute("for i = 1, 3 do local p = newproxy(true) getmetatable(p).__gc = function() error('in gc', 0) end end"));
    OutputCapture capture;
    scripts.GarbageCollect(true);
    scripts.GarbageCollect(true);
    EXPECT_TRUE(capture.WarningContains("ScriptManager::GarbageCollect -- in gc\n")) << capture.WarningsGet();
    for (int i = 0; i < 100; i++)
        scripts.GarbageCollect(false);
    EXPECT_TRUE(scripts.Execute("Alive = true"));
}

TEST(ScriptManagerTextTest, LuaSourceBuilding)
{
    EXPECT_STREQ("true", ScriptManager::BooleanTextGet(true));
    EXPECT_STREQ("false", ScriptManager::BooleanTextGet(false));

    struct Case
    {
        const char* text;
        const char* quoted;
    };
    // QuotedStringCreate makes a Lua string literal: nullptr gives nil, and quotes, backslashes,
    // newlines and carriage returns are escaped. Bytes above 127 are copied as they are. The
    // result comes from HEAP_TEMP and is released with StringFree.
    const Case cases[] = {
        {nullptr, "nil"},
        {"", "\"\""},
        {"Play", "\"Play\""},
        {"Say \"hi\"", "\"Say \\\"hi\\\"\""},
        {"C:\\path\nnext\r", "\"C:\\\\path\\nnext\\r\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
    };
    ScriptManager scripts;
    ASSERT_TRUE(scripts.Init(HEAP_DEFAULT, nullptr));
    for (const Case& c : cases)
    {
        char* quoted = ScriptManager::QuotedStringCreate(c.text, HEAP_TEMP);
        ASSERT_NE(nullptr, quoted);
        EXPECT_STREQ(c.quoted, quoted);
        // Every text reads back as itself.
        EXPECT_TRUE(scripts.Executef("Text = %s", quoted)) << c.quoted;
        if (c.text)
            EXPECT_STREQ(c.text, scripts.StringGet("_G", "Text"));
        else
            EXPECT_TRUE(scripts.NilCheck("_G", "Text"));
        StringFree(&quoted);
    }
    scripts.Deinit();
}

TEST_F(ScriptManagerFixture, StackDumpListsEverySlot)
{
    // Pushes five values of different types straight onto the state, then clears the stack before
    // TearDown checks it.
    lua_State* luaState = scripts.LuaStateGet();
    lua_pushboolean(luaState, 1);
    lua_pushnumber(luaState, 2.5);
    lua_pushstring(luaState, "text");
    lua_pushnil(luaState);
    lua_newtable(luaState);
    OutputCapture capture;
    scripts.StackDump();
    lua_settop(luaState, 0);
    std::string output = capture.OutputGet();
    // Each slot shows its index and value, with strings quoted and nil and table shown only by
    // type. The table's address varies, so only the head up to "(0x" and the 22-character tail are
    // compared.
    std::string head = "------------------\nDumping Stack (5)\n\n1: true\n2: 2.500000\n3: \"text\"\n4: type nil\n5: type table (0x";
    EXPECT_EQ(head, output.substr(0, head.size()));
    EXPECT_EQ(")\n------------------\n\n", output.substr(output.size() - 22));
}
