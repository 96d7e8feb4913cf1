/*
 * Checks that warnings written from four threads at once each reach the listener as one whole
 * message. Every message repeats its tag, so thread 2's message 7 reads c007 c007, and any
 * interleaving would break the pair.
 */
#include "core/DebugOutput.h"
#include "core/StringUtility.h"

#include "OutputCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Ambrel;

// Every thread formats in buffers of its own: concurrent messages arrive whole.
TEST(DebugOutputThreadTest, ConcurrentMessagesStayWhole)
{
    const int threadCount = 4;
    const int messageCount = 200;
    // The capture collects the warnings, while stderr is captured and discarded so the 800 copies
    // stay out of the test log.
    OutputCapture capture;
    ::testing::internal::CaptureStderr();
    std::vector<std::thread> threads;
    for (int thread = 0; thread < threadCount; thread++)
    {
        threads.emplace_back([thread] {
            for (int message = 0; message < messageCount; message++)
            {
                char text[64];
                StringPrintf(text, sizeof(text), "%c%03d", 'a' + thread, message);
                WarningPrintf("Test::Thread -- %s %s\n", text, text);
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    ::testing::internal::GetCapturedStderr();
    DebugOutputWarningShownReset();

    // The capture counts one per listener call, so exactly 800 means no message was split across
    // calls.
    EXPECT_EQ(threadCount * messageCount, capture.WarningCountGet());
    std::string warnings = capture.WarningsGet();
    for (int thread = 0; thread < threadCount; thread++)
    {
        // Steps of 37 sample messages 0, 37 and so on up to 185 of each thread.
        for (int message = 0; message < messageCount; message += 37)
        {
            char text[64];
            StringPrintf(text, sizeof(text), "Test::Thread -- %c%03d %c%03d\n", 'a' + thread, message, 'a' + thread, message);
            EXPECT_NE(std::string::npos, warnings.find(text)) << text;
        }
    }
}
