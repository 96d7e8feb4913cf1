// Streams through the sound manager (on the silent output device): a
// handle's states from request to the end of its file, the manager's music
// handle, pausing with the focus, and shut-down with streams still playing.

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "OutputCapture.h"
#include "SoundTestSupport.h"

using namespace Ambrel;
using namespace SoundTest;

namespace
{
    class SoundStreamPlayTest : public SoundFixture
    {
    protected:
        // A stream of a 1000 Hz tone that lasts that many milliseconds.
        void ToneSndWrite(const std::string& name, int milliseconds, bool loop)
        {
            SndWrite(name, Snd(Tones(48 * milliseconds, 48000, {{{1000.0, 8000.0}}}), 1, 48000, loop));
        }

        void Request(SoundStreamSource* handle, const char* name, bool loop)
        {
            theSoundManager.StreamRequest(handle, name, loop, 0, 100, Point3F(), Point3F(), &fileManager);
        }
    };

    bool WaitFor(const std::function<bool()>& condition, int milliseconds)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end)
        {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return condition();
    }

    void Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
}

// Requested, playing, and stopped by itself once every page has played;
// its position counts the milliseconds played and never passes the end.
TEST_F(SoundStreamPlayTest, StreamPlaysToItsEndAndStops)
{
    Foreground();
    ToneSndWrite("Sounds/Short", 600, false);
    SoundStreamSource handle;
    Request(&handle, "Sounds/Short", false);
    // Loading until the sound thread has opened it (it may already have).
    EXPECT_NE(0, handle.StateGet());
    theSoundManager.Flush();
    EXPECT_EQ(2, handle.StateGet());

    // 610 ms of frames (the sound and the decoder's delay) in pages of
    // 250 ms: the position grows to the end of the frames, not of the
    // padded last page, and the handle stops once everything has played.
    int last = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end)
    {
        int position = handle.PositionGet();
        if (handle.StoppedCheck())
            break;
        EXPECT_GE(position, last);
        EXPECT_LE(position, 610);
        last = position;
        Sleep(20);
    }
    EXPECT_TRUE(handle.StoppedCheck());
    EXPECT_GT(last, 300);
    EXPECT_EQ(0, handle.PositionGet());

    // The handle plays again after its end.
    Request(&handle, "Sounds/Short", false);
    theSoundManager.Flush();
    EXPECT_EQ(2, handle.StateGet());
    handle.Stop();
    EXPECT_TRUE(handle.StoppedCheck());
}

// A looping stream plays on until stopped; its handle's requests are
// carried out on the stream and nothing is done for a stopped handle.
TEST_F(SoundStreamPlayTest, HandleRequestsReachTheStream)
{
    Foreground();
    ToneSndWrite("Sounds/Loop", 100, true);
    SoundStreamSource handle;

    // Never started: nothing is posted.
    handle.VolumeSet(50);
    handle.Pause();
    handle.Stop();
    EXPECT_EQ(0, handle.PositionGet());
    EXPECT_EQ(0, theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_STREAM_PAUSE));

    theSoundManager.StreamRequest(&handle, "Sounds/Loop", true, 2, 150, Point3F(1.0f, 2.0f, 3.0f),
                                  Point3F(4.0f, 5.0f, 6.0f), &fileManager);
    EXPECT_EQ(100, handle.volumeRequested);
    EXPECT_TRUE(handle.loopRequested);
    EXPECT_EQ(Point3F(1.0f, 2.0f, 3.0f), handle.position);
    Sleep(400);
    EXPECT_EQ(2, handle.StateGet());
    // A loop has no position.
    EXPECT_EQ(0, handle.PositionGet());

    handle.VolumeSet(-5);
    EXPECT_EQ(0, handle.volumeRequested);
    handle.VolumeSet(70);
    handle.PositionSet(Point3F(7.0f, 8.0f, 9.0f));
    handle.VelocitySet(Point3F(1.0f, 1.0f, 1.0f));
    handle.Pause();
    handle.Resume();
    theSoundManager.Flush();
    EXPECT_EQ(2, theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_STREAM_VOLUME));
    EXPECT_EQ(1, theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_STREAM_POSITION));
    EXPECT_EQ(1, theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_STREAM_VELOCITY));
    EXPECT_EQ(2, handle.StateGet());

    // A second request on a playing handle stops the first stream.
    Request(&handle, "Sounds/Loop", true);
    theSoundManager.Flush();
    EXPECT_EQ(2, handle.StateGet());
    EXPECT_EQ(1, theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_STREAM_STOP));

    // Stop all stops streams too.
    theSoundManager.StopAll();
    EXPECT_TRUE(handle.StoppedCheck());
    EXPECT_EQ(nullptr, handle.stream);
}

// The manager's music handle does not restart what already plays; another
// name, or the same name from another file manager, restarts it; the drop
// stops it and forgets the name.
TEST_F(SoundStreamPlayTest, MusicHandlePlaysEachNameOnce)
{
    Foreground();
    ToneSndWrite("Sounds/Music", 100, true);
    ToneSndWrite("Sounds/Other", 100, true);
    SoundStreamSource* music = theSoundManager.StreamGet();

    theSoundManager.StreamPlay("Sounds/Music", true, 80, Point3F(), Point3F(), &fileManager);
    theSoundManager.StreamPlay("Sounds/Music", true, 80, Point3F(), Point3F(), &fileManager);
    theSoundManager.Flush();
    theSoundManager.StreamPlay("Sounds/Music", true, 80, Point3F(), Point3F(), &fileManager);
    theSoundManager.Flush();
    EXPECT_EQ(1, theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_STREAM_PLAY));
    EXPECT_EQ(2, music->StateGet());
    EXPECT_STREQ("Sounds/Music", theSoundManager.StreamNameGet());

    theSoundManager.StreamPlay("Sounds/Other", true, 80, Point3F(), Point3F(), &fileManager);
    theSoundManager.Flush();
    EXPECT_EQ(2, theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_STREAM_PLAY));
    FileManagerStdio otherManager;
    ASSERT_TRUE(otherManager.Init(folder.Get().c_str()));
    theSoundManager.StreamPlay("Sounds/Other", true, 80, Point3F(), Point3F(), &otherManager);
    theSoundManager.Flush();
    EXPECT_EQ(3, theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_STREAM_PLAY));
    EXPECT_EQ(2, music->StateGet());

    theSoundManager.StreamDrop();
    EXPECT_TRUE(music->StoppedCheck());
    EXPECT_STREQ("", theSoundManager.StreamNameGet());
    otherManager.Deinit();

    // A name that did not play is tried again.
    OutputCapture capture;
    theSoundManager.StreamPlay("Sounds/Missing", true, 80, Point3F(), Point3F(), &fileManager);
    theSoundManager.Flush();
    theSoundManager.StreamPlay("Sounds/Missing", true, 80, Point3F(), Point3F(), &fileManager);
    theSoundManager.Flush();
    EXPECT_EQ(2, capture.WarningCountGet());
    EXPECT_TRUE(music->StoppedCheck());
}

// A stream started without the focus waits, rewound; it plays when the
// focus comes and pauses when it goes. Pauses nest with the handle's own.
TEST_F(SoundStreamPlayTest, StreamsFollowTheFocus)
{
    ToneSndWrite("Sounds/Long", 3000, false);
    SoundStreamSource handle;
    Request(&handle, "Sounds/Long", false);
    theSoundManager.Flush();
    EXPECT_EQ(2, handle.StateGet());
    Sleep(200);
    EXPECT_EQ(0, handle.PositionGet());

    Foreground();
    EXPECT_TRUE(WaitFor([&] { return handle.PositionGet() > 50; }, 2000));

    theEventManager.Trigger("OnOSFocusLose");
    int paused = handle.PositionGet();
    Sleep(200);
    EXPECT_EQ(paused, handle.PositionGet());

    // Paused twice (the focus and the handle): one resume is not enough.
    handle.Pause();
    theEventManager.Trigger("OnOSFocusGain");
    theSoundManager.Flush();
    Sleep(150);
    EXPECT_EQ(paused, handle.PositionGet());
    handle.Resume();
    EXPECT_TRUE(WaitFor([&] { return handle.PositionGet() > paused + 50; }, 2000));
    handle.Deinit();
    EXPECT_TRUE(handle.StoppedCheck());
}

// Shut-down with streams playing, on the manager's handle and another:
// every stream goes with the manager and both handles end stopped (the leak
// check sees anything left behind).
TEST_F(SoundStreamPlayTest, ShutDownStopsEveryStream)
{
    Foreground();
    ToneSndWrite("Sounds/Music", 100, true);
    SoundStreamSource handle;
    Request(&handle, "Sounds/Music", true);
    theSoundManager.StreamPlay("Sounds/Music", true, 100, Point3F(), Point3F(), &fileManager);
    theSoundManager.Flush();
    EXPECT_EQ(2, handle.StateGet());
    theSoundManager.Deinit();
    EXPECT_TRUE(handle.StoppedCheck());
    EXPECT_TRUE(theSoundManager.StreamGet()->StoppedCheck());
    // The fixture's own shut-down finds nothing left to do.
    ASSERT_TRUE(theSoundManager.Init(HEAP_DEFAULT, HEAP_SOUND_THREAD, allocatorTable[12]));
}
