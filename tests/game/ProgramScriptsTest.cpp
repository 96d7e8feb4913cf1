// The script manager in the real program: up from start-up to shut-down, and
// one incremental collection step in every active frame.

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "data/ScriptManager.h"

using namespace Ambrel;

TEST(ProgramScriptsTest, ActiveFramesStepTheCollector)
{
    GameHarness harness;
    ASSERT_TRUE(harness.Start(""));
    ASSERT_TRUE(theScripts.InitializedCheck());
    harness.Run(1);

    // With Lua's own collector stopped only the frames collect.
    ASSERT_TRUE(theScripts.Execute("collectgarbage('stop') for i = 1, 2000 do local t = {i, tostring(i)} end"));
    int withGarbage = theScripts.MemoryUsedGet();
    harness.Run(100);
    EXPECT_LT(theScripts.MemoryUsedGet(), withGarbage - 40) << withGarbage;

    harness.Stop();
    EXPECT_FALSE(theScripts.InitializedCheck());
}
