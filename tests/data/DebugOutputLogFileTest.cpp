/*
 * Tests that the log-file hooks write a run's debug and warning output into Log.txt under the
 * persistence file manager's root. Before each test the fixture closes any open log and installs
 * the hooks. After each test it clears the hooks, the persistence manager pointer and the
 * shown-warning state, so no test leaks into the next. Each test sets up a persistence folder or
 * leaves it out, wraps its output between DebugOutputInit and DebugOutputDeinit, and then checks
 * what reached the file on disk.
 */
#include "core/DebugOutput.h"
#include "data/DebugOutputLogFile.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"

#include "OutputCapture.h"
#include "FileTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Ambrel;

namespace
{
    // Installs the log hooks for one test and leaves no persistence folder
    // and no hooks behind.
    class DebugOutputLogFileTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Deinit runs first so that a log still open from an earlier test is closed before the
            // hooks are installed again.
            DebugOutputDeinit();
            DebugOutputLogFileHooksInstall();
        }

        void TearDown() override
        {
            DebugOutputDeinit();
            DebugOutputLogHooksSet(nullptr);
            theFileManagerPersistence = nullptr;
            DebugOutputWarningShownReset();
        }

        std::string LogPath() const { return folder.Get("Company/Game/Log.txt"); }

        void PersistenceInit()
        {
            // Makes folder/Company/Game the persistence root; the true argument also makes this
            // manager theFileManagerPersistence, which DebugOutputInit needs in order to open a
            // log.
            ASSERT_TRUE(PersistenceFileManagerInit(&persistence, folder.Get().c_str(), "Company", "Game", true));
        }

        FileTestFolder folder;
        FileManagerStdio persistence;
    };
}

TEST_F(DebugOutputLogFileTest, MessagesOfTheRunGoToLogTxtInThePersistenceFolder)
{
    PersistenceInit();
    // A stale log from an earlier run; the "left over" check below shows that Init replaces the
    // file rather than appending to it.
    folder.Write("Company/Game/Log.txt", "left over from the previous run\n");
    OutputCapture capture;
    DebugOutputInit();
    DebugPrintf("Output line %d\n", 1);
    WarningPrintf("Test::Run -- something was handled: \"%s\"\n", "x");
    // The log stays with the manager that opened it.
    theFileManagerPersistence = nullptr;
    // Anything printed after Deinit must not reach the file, which the last check verifies.
    DebugOutputDeinit();
    DebugPrintf("after the log was closed\n");

    // (Under automation the message box of the first warning is reported
    // on the Output channel too, so it may follow.)
    std::string log = folder.Read("Company/Game/Log.txt");
    // Position 0 means the log begins with exactly these two lines in this order; later text is
    // allowed.
    EXPECT_EQ(0u, log.find("Output line 1\nTest::Run -- something was handled: \"x\"\n")) << log;
    EXPECT_EQ(std::string::npos, log.find("left over")) << log;
    EXPECT_EQ(std::string::npos, log.find("after the log was closed")) << log;
}

TEST_F(DebugOutputLogFileTest, NoPersistenceFolderMeansNoLogFile)
{
    OutputCapture capture;
    DebugOutputInit();
    WarningPrintf("Test::Run -- no log for this one\n");
    DebugOutputDeinit();
    EXPECT_TRUE(capture.WarningContains("Test::Run -- no log for this one\n"));
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

TEST_F(DebugOutputLogFileTest, LogThatCannotBeOpenedWarnsAndTheRunGoesOn)
{
    PersistenceInit();
    // With a directory at the log's path, opening the log for writing fails.
    std::filesystem::create_directories(LogPath());  // a folder in the way
    OutputCapture capture;
    DebugOutputInit();
    EXPECT_TRUE(capture.WarningContains("FileManagerStdio::Open -- Unable to open file for writing: \""));
    WarningPrintf("Test::Run -- still reported\n");
    DebugOutputDeinit();
    EXPECT_TRUE(capture.WarningContains("Test::Run -- still reported\n"));
    // The failed open left the directory as it was.
    EXPECT_TRUE(std::filesystem::is_directory(LogPath()));
}

TEST_F(DebugOutputLogFileTest, InitTwiceKeepsOneLogOpen)
{
    PersistenceInit();
    OutputCapture capture;
    DebugOutputInit();
    DebugPrintf("first\n");
    // A second Init must not reopen and truncate the log, or "first" would be lost from the file.
    DebugOutputInit();
    DebugPrintf("second\n");
    DebugOutputDeinit();
    EXPECT_EQ("first\nsecond\n", folder.Read("Company/Game/Log.txt"));
}
