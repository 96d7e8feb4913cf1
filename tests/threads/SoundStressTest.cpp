// The sound thread under load: tens of thousands of requests from the game
// thread and a second poster, while the 16 ms tick keeps waking the sound
// thread. Nothing deadlocks, every request is carried out, Flush returns.
// Streams are started, steered, stopped and run out while the sound thread
// refills them and the focus comes and goes.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "sound/SoundTestSupport.h"
#include "sound/SoundSourceOpenAL.h"

using namespace Ambrel;
using namespace SoundTest;

namespace
{
    // Ends the process when the test has not finished in time: a deadlock
    // must fail the run, not hang it.
    class Watchdog
    {
    public:
        // The watchdog thread waits on the condition variable for up to the given seconds.
        // wait_for with a predicate returns false only when the time runs out while done is still
        // false, and then the whole process aborts, so a hung sound thread ends the run with a
        // message instead of stalling it.
        explicit Watchdog(int seconds)
            : thread([this, seconds] {
                  std::unique_lock<std::mutex> lock(mutex);
                  if (!wake.wait_for(lock, std::chrono::seconds(seconds), [this] { return done; }))
                  {
                      std::fprintf(stderr, "SoundStressTest: no progress after %d s (deadlock)\n", seconds);
                      std::abort();
                  }
              })
        {
        }

        // done is set under the mutex before notify_all, so the waiting thread's predicate sees it
        // and the wake-up cannot fall between its check and its wait. join then ends the thread
        // before the members it uses are destroyed.
        ~Watchdog()
        {
            {
                std::lock_guard<std::mutex> lock(mutex);
                done = true;
            }
            wake.notify_all();
            thread.join();
        }

    private:
        std::mutex mutex;
        std::condition_variable wake;
        bool done = false;
        // Declared last because members are built in declaration order: mutex, wake and done must
        // exist before the lambda started by this thread uses them.
        std::thread thread;
    };

    // Atomic because the callback may run on a thread other than the test's, while the test reads
    // the count.
    std::atomic<int> wakeUps;
    void WakeUpCount(void*) { wakeUps++; }

    class SoundStressTest : public SoundFixture
    {
    };
}

TEST_F(SoundStressTest, EveryRequestIsCarriedOutWithoutDeadlock)
{
    // Constructed first among the locals, so it is destroyed last and its 240 s limit also covers
    // the cleanup at the end of the test.
    Watchdog watchdog(240);
    Foreground();
    WavWrite("Sounds/Blip", ToneWav(15));
    WavWrite("Sounds/Hum", ToneWav(40));
    Sound* blip = theSoundManager.Load("Sounds/Blip", &fileManager);
    Sound* hum = theSoundManager.Load("Sounds/Hum", &fileManager);
    ASSERT_NE(nullptr, blip);
    ASSERT_NE(nullptr, hum);

    const int sourceCount = 6;
    SoundSourceOpenAL* sources[sourceCount];
    for (int i = 0; i < sourceCount; i++)
        sources[i] = theSoundManager.SourceCreate(HEAP_DEFAULT);

    wakeUps = 0;
    theSoundManager.ThreadCallbackAdd(&WakeUpCount, nullptr);

    // Counters are read now and compared later as differences, so messages handled before this
    // point, for example by Load or Foreground, do not count.
    const int handledBefore = theSoundManager.MessageHandledCountGet();
    const int playsBefore = theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_PLAY);
    const int volumesBefore = theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_SOURCE_VOLUME);
    const int positionsBefore = theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_SOURCE_POSITION);
    const int stopsBefore = theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_SOURCE_STOP);

    // A second thread fires one-shots on the manager's own sources; the pool
    // of 256 messages runs dry again and again.
    const int otherPlays = 10000;
    // Runs while the loop below posts, so two threads send requests to the manager at the same
    // time; the join below waits for all 10000 plays.
    std::thread other([&] {
        for (int i = 0; i < otherPlays; i++)
            hum->Play(false, i % 3, 50);
    });

    const int iterations = 20000;
    int plays = 0;
    int volumes = 0;
    int positions = 0;
    int waits = 0;
    // Each pass posts one play, one volume and one position request, so after 20000 passes plays,
    // volumes and positions are each 20000. Every fourth pass (i = 0, 4, 8, ...) plays on the
    // chosen source, with true as the second argument when i is also a multiple of 8; the other
    // passes call Play with no arguments.
    for (int i = 0; i < iterations; i++)
    {
        // Sources are used in turn: i = 7 picks sources[1].
        SoundSourceOpenAL* source = sources[i % sourceCount];
        if (i % 4 == 0)
        {
            blip->Play(source, (i % 8) == 0, 0, 80, Point3F((float)i, 0.0f, 0.0f), Point3F());
            plays++;
        }
        else
        {
            blip->Play();
            plays++;
        }
        source->VolumeSet(i % 101);
        volumes++;
        source->PositionSet(Point3F(0.0f, (float)i, 0.0f));
        positions++;
        // Stop runs on every 50th pass (400 times) and Flush on every 1000th (20 times); both add
        // to waits, giving 420.
        if (i % 50 == 0)
        {
            source->Stop();
            waits++;
        }
        if (i % 1000 == 0)
        {
            theSoundManager.Flush();
            waits++;
        }
    }
    // The other thread is joined before the last Flush, so its 10000 plays are posted before the
    // counts are read.
    other.join();
    theSoundManager.Flush();

    // Every request of the counted kinds was carried out.
    EXPECT_EQ(plays + otherPlays, theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_PLAY) - playsBefore);
    // Exact matches: 30000 plays (20000 + 10000), 20000 volume and 20000 position requests. Stops
    // are only required to be more than zero.
    EXPECT_EQ(volumes, theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_SOURCE_VOLUME) - volumesBefore);
    EXPECT_EQ(positions, theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_SOURCE_POSITION) - positionsBefore);
    EXPECT_GT(theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_SOURCE_STOP) - stopsBefore, 0);
    // The total may exceed the sum, since stops and any other kinds of message count as well.
    EXPECT_GE(theSoundManager.MessageHandledCountGet() - handledBefore, plays + otherPlays + volumes + positions);
    EXPECT_GT(waits, 0);
    EXPECT_GT(wakeUps.load(), 0);

    // The last volume request of a playing source is the one applied (with
    // every source free again, the play can not be dropped).
    theSoundManager.StopAll();
    // Play then VolumeSet on the same source; Flush lets both be handled before StateGet and
    // VolumeGet are read.
    blip->Play(sources[0], true, 0, 100, Point3F(), Point3F());
    sources[0]->VolumeSet(37);
    theSoundManager.Flush();
    EXPECT_EQ(SOUND_SOURCE_PLAYING, sources[0]->StateGet());
    EXPECT_EQ(37, sources[0]->VolumeGet());

    // Every play is accounted for: stopping everything frees every use.
    theSoundManager.StopAll();
    // Both sounds are checked, so hum's plays from the other thread must be freed as well.
    EXPECT_EQ(0, blip->PlayCountGet());
    EXPECT_EQ(0, hum->PlayCountGet());
    for (int i = 0; i < sourceCount; i++)
    {
        EXPECT_TRUE(sources[i]->StoppedCheck());
        // Each source is released with Deinit before the test deletes it.
        sources[i]->Deinit();
        delete sources[i];
    }
    // Removed with the same function and argument it was added with, before the sounds are
    // unloaded.
    theSoundManager.ThreadCallbackRemove(&WakeUpCount, nullptr);
    theSoundManager.Unload(blip);
    theSoundManager.Unload(hum);
}

TEST_F(SoundStressTest, FocusChangesWhileSoundsComeAndGo)
{
    Watchdog watchdog(120);
    WavWrite("Sounds/Blip", ToneWav(10));
    Sound* blip = theSoundManager.Load("Sounds/Blip", &fileManager);
    ASSERT_NE(nullptr, blip);
    for (int i = 0; i < 2000; i++)
    {
        blip->Play(i % 7 == 0, 1, 100);
        // Every tenth pass changes focus: a gain at i = 0, 20, 40, ... and a loss at i = 10, 30,
        // .... OneShotsStop runs at i = 0, 97, 194, ....
        if (i % 10 == 0)
            theEventManager.Trigger(i % 20 == 0 ? "OnOSFocusGain" : "OnOSFocusLose");
        if (i % 97 == 0)
            theSoundManager.OneShotsStop();
    }
    // The loop's last focus event (i = 1990) is a loss; this gain balances it before the suspend
    // count is checked for 0.
    theEventManager.Trigger("OnOSFocusGain");
    theSoundManager.StopAll();
    EXPECT_EQ(0, blip->PlayCountGet());
    EXPECT_EQ(0, theSoundManager.SuspendCountGet());
    theSoundManager.Unload(blip);
}

TEST_F(SoundStressTest, StreamsComeAndGoWhileTheSoundThreadRefillsThem)
{
    Watchdog watchdog(240);
    Foreground();
    // 0.1 s each: the short one often ends by itself during the run.
    std::vector<int16_t> tone = Tones(4800, 48000, {{{500.0, 8000.0}}});
    // Both files hold the same samples; only the last argument of Snd differs between them, and
    // the one written as Loop is the one requested with looping on.
    SndWrite("Sounds/Short", Snd(tone, 1, 48000, false));
    SndWrite("Sounds/Loop", Snd(tone, 1, 48000, true));

    // A second thread keeps a stream of its own going.
    std::atomic<bool> running(true);
    // This thread requests a new stream only when its own has stopped, alternating the looping and
    // short files with i. It stops its stream every 17th pass, and each pass sleeps 1 ms, so the
    // stream keeps starting and ending while the main loop runs.
    std::thread other([&] {
        SoundStreamSource own;
        for (int i = 0; running; i++)
        {
            if (own.StoppedCheck())
                theSoundManager.StreamRequest(&own, i % 2 ? "Sounds/Loop" : "Sounds/Short", i % 2 != 0, 2, 50,
                                              Point3F(), Point3F(), &fileManager);
            // Volumes 0 to 100 and a moving position are set on every pass, whether or not the
            // stream is playing.
            own.VolumeSet(i % 101);
            own.PositionSet(Point3F((float)i, 0.0f, 0.0f));
            if (i % 5 == 0)
                own.PositionGet();
            if (i % 17 == 0)
                own.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // own is released on the thread that used it, before it goes out of scope.
        own.Deinit();
    });

    const int handleCount = 3;
    SoundStreamSource handles[handleCount];
    int requests = 0;
    for (int i = 0; i < 600; i++)
    {
        SoundStreamSource& handle = handles[i % handleCount];
        // i % 7 picks the action: 0 and 3 request a stream, 1 pauses, 2 resumes, 4 sets volume and
        // velocity, 5 reads the position, and 6 stops. Because handles go by i % 3 and 3 and 7
        // share no factor, each handle meets every action within 21 passes.
        switch (i % 7)
        {
        case 0:
        case 3:
            // Odd i requests the looping file with looping on, even i the short one: i = 3 and i =
            // 7 loop, i = 0 and i = 10 do not.
            theSoundManager.StreamRequest(&handle, i % 2 ? "Sounds/Loop" : "Sounds/Short", i % 2 != 0, 0, 80,
                                          Point3F(), Point3F(), &fileManager);
            requests++;
            break;
        case 1:
            handle.Pause();
            break;
        case 2:
            handle.Resume();
            break;
        case 4:
            // Volumes run from 0 to 119, so values above 100 are also passed.
            handle.VolumeSet(i % 120);
            handle.VelocitySet(Point3F(0.0f, (float)i, 0.0f));
            break;
        case 5:
            handle.PositionGet();
            break;
        default:
            handle.Stop();
            break;
        }
        // Every 20th pass also calls StreamPlay with no handle: the short file at multiples of 40,
        // the looping file otherwise.
        if (i % 20 == 0)
            theSoundManager.StreamPlay(i % 40 ? "Sounds/Loop" : "Sounds/Short", i % 40 != 0, 100, Point3F(), Point3F(),
                                       &fileManager);
        // Focus is lost at i = 0, 100, 200, ... and gained at i = 50, 150, ...; StopAll runs at
        // multiples of 97.
        if (i % 50 == 0)
            theEventManager.Trigger(i % 100 == 0 ? "OnOSFocusLose" : "OnOSFocusGain");
        if (i % 97 == 0)
            theSoundManager.StopAll();
        // Sixty 5 ms pauses make the loop last at least 300 ms, longer than the 0.1 s tone.
        if (i % 10 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // running is atomic, so the other thread's loop sees the change. That thread is joined before
    // the checks, so all of its requests have been posted.
    running = false;
    other.join();
    theEventManager.Trigger("OnOSFocusGain");
    theSoundManager.Flush();
    // At least requests and not equal, since StreamPlay calls and the other thread's requests may
    // be counted under the same message kind.
    EXPECT_GE(theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_STREAM_PLAY), requests);

    theSoundManager.StopAll();
    for (SoundStreamSource& handle : handles)
    {
        EXPECT_TRUE(handle.StoppedCheck());
        // After StopAll, a stopped handle must also hold no stream pointer.
        EXPECT_EQ(nullptr, handle.stream);
    }
    EXPECT_TRUE(theSoundManager.StreamGet()->StoppedCheck());
    // The manager's own stream, started by StreamPlay, is dropped after its stopped state is
    // checked; the suspend count must then be back to 0 after the final focus gain.
    theSoundManager.StreamDrop();
    EXPECT_EQ(0, theSoundManager.SuspendCountGet());
}
