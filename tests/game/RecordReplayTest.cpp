// A played session recorded and replayed in the play state: the input goes
// through the real message pump (a script stands in for the person) on the
// real clock; the recording, with the same checks added, must give the same
// "State:" line and the same screenshot file, byte for byte, even when the
// replay runs with another local time and frame time in its environment.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "Editor.h"
#include "GameHarness.h"
#include "MainGame.h"
#include "support/OutputCapture.h"

using namespace Ambrel;

namespace
{
    std::string FileRead(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string StateLinesGet(const std::string& output)
    {
        std::string lines;
        std::istringstream stream(output);
        for (std::string line; std::getline(stream, line);)
            if (line.rfind("State: ", 0) == 0)
                lines += line + "\n";
        return lines;
    }

    class RecordReplayTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            char folder[] = "/tmp/ambrel_record_XXXXXX";
            ASSERT_NE(nullptr, mkdtemp(folder));
            work = folder;
        }

        void TearDown() override
        {
            for (const char* name : {"recording.input", "played.png", "replayed.png"})
                std::remove((work + "/" + name).c_str());
            rmdir(work.c_str());
        }

        // Runs the play state for 140 iterations; the "State:" lines.
        std::string Play(GameHarness& harness, const std::string& script, const std::string& localTime)
        {
            for (int channel = 1; channel <= MainGame::CHANNEL_COUNT; channel++)
                MainGame::ChannelSet(channel, false);
            Editor::selectedBrickKind = 0;
            Editor::selectedFlagChannel = 0;
            OutputCapture capture;
            EXPECT_TRUE(harness.Start(script, localTime));
            harness.Run(140);
            harness.Stop();
            return StateLinesGet(capture.OutputGet());
        }

        std::string Checks(const char* shot) { return "130 state\n130 screenshot " + work + "/" + shot + "\n"; }

        std::string work;
    };
}

TEST_F(RecordReplayTest, RecordingReplaysTheSameSession)
{
    // Walks and jumps, opens the palette and places a brick kind with the
    // mouse, scrolls, types, loses and regains the focus.
    const std::string session = "0 move 200 200\n"
                                "2 key D down\n"
                                "12 key Space down\n"
                                "16 key Space up\n"
                                "30 key D up\n"
                                "31 key A down\n"
                                "45 key A up\n"
                                "50 key LeftShift down\n"
                                "52 move 520 380\n"
                                "53 button left down\n"
                                "54 button left up\n"
                                "55 key LeftShift up\n"
                                "60 move 300 500\n"
                                "61 button left down\n"
                                "62 button left up\n"
                                "63 button right down\n"
                                "64 button right up\n"
                                "70 wheel 2\n"
                                "72 type ab c\n"
                                "80 focus lose\n"
                                "84 focus gain\n"
                                "90 key D down\n"
                                "125 key D up\n";
    GameHarness played;
    played.realClock = true;
    played.recordPath = work + "/recording.input";
    std::string playedState = Play(played, session + Checks("played.png"), "07:30");
    ASSERT_NE("", playedState);

    std::string recording = FileRead(work + "/recording.input");
    ASSERT_NE(std::string::npos, recording.find("\n0 seed ")) << recording;
    ASSERT_NE(std::string::npos, recording.find("\n0 time 07:30\n")) << recording;
    ASSERT_NE(std::string::npos, recording.find(" frame ")) << recording;
    EXPECT_EQ(std::string::npos, recording.find(" state")) << recording;

    // The replay's environment says 16 ms and noon: the recording's frame and
    // time lines hold.
    GameHarness replayed;
    std::string replayedState = Play(replayed, recording + Checks("replayed.png"), "12:00");
    EXPECT_EQ(playedState, replayedState);
    std::string playedShot = FileRead(work + "/played.png");
    ASSERT_FALSE(playedShot.empty());
    EXPECT_TRUE(playedShot == FileRead(work + "/replayed.png")) << "the screenshots differ";
}
