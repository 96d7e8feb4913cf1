// The test main: GoogleTest with a memory-leak check around every test.

#include <cstdlib>

#include <gtest/gtest.h>

#include "LeakCheck.h"
#include "core/Memory.h"

#if defined(__SANITIZE_THREAD__)
// The audio library hands source and buffer updates to its own mixer thread
// through atomics compiled outside the sanitizer, which therefore can not see
// that hand-off: what the library itself reads and writes is left out. The
// engine's own accesses are checked as ever.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libopenal.so.1\n";
}
#endif

namespace
{
    bool leakCheckSkipped = false;

    class LeakCheckListener : public testing::EmptyTestEventListener
    {
    public:
        void OnTestStart(const testing::TestInfo&) override
        {
            leakCheckSkipped = false;
            // Whatever was logged before this test is not its business.
            Ambrel::theMemory.LogClear();
            Ambrel::theMemory.LoggingStart();
        }

        void OnTestEnd(const testing::TestInfo&) override
        {
            int leaked = Ambrel::theMemory.LoggedAllocationCountGet();
            if (leaked > 0 && !leakCheckSkipped)
            {
                Ambrel::theMemory.LogPrint();
                ADD_FAILURE() << "leaked " << leaked << " logged allocation(s)";
            }
            // Stop without a second report.
            Ambrel::theMemory.LogClear();
            Ambrel::theMemory.LoggingStop();
        }
    };
}

void LeakCheckSkip()
{
    leakCheckSkipped = true;
}

int LeakCheckRun()
{
    int leaked = Ambrel::theMemory.LoggedAllocationCountGet();
    if (leaked > 0)
        Ambrel::theMemory.LogPrint();
    Ambrel::theMemory.LogClear();
    return leaked;
}

int main(int argc, char** argv)
{
    // Message boxes must never wait for a click in tests.
    setenv("AMBREL_AUTOMATION", "1", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);

    testing::InitGoogleTest(&argc, argv);
    // Appended last: its OnTestEnd runs before the result printer's, so a
    // leak shows as a failure of the test that leaked.
    testing::UnitTest::GetInstance()->listeners().Append(new LeakCheckListener());
    return RUN_ALL_TESTS();
}
