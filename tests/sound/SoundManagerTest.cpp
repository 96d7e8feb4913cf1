// The sound manager's requests: playing, dropping when every source is busy,
// reclaiming finished sources, pausing (nested, and for the background),
// volumes, the listener and sound-thread callbacks.

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "OutputCapture.h"
#include "SoundTestSupport.h"
#include "sound/SoundSourceOpenAL.h"

using namespace Ambrel;
using namespace SoundTest;

namespace
{
    // Each test starts from the fixture's folder, file manager and sound manager; ToneLoad writes
    // a tone of the given length as a WAV for the name and loads it through that file manager, so
    // a null return means the file could not be loaded.
    class SoundManagerTest : public SoundFixture
    {
    protected:
        Sound* ToneLoad(const char* name, int milliseconds)
        {
            WavWrite(name, ToneWav(milliseconds));
            return theSoundManager.Load(name, &fileManager);
        }
    };

    // Polls until the condition holds or the time is up.
    bool WaitFor(const std::function<bool()>& condition, int milliseconds)
    {
        // The deadline is on the steady clock, so a change of the wall clock can not shorten or
        // stretch the wait.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end)
        {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One last check after the deadline, so a condition that came true during the final sleep
        // still counts; with 0 ms the condition is checked exactly once.
        return condition();
    }
}

TEST_F(SoundManagerTest, StartsSuspendedWithoutFocus)
{
    // No window has the focus in a test, so new sounds wait.
    EXPECT_EQ(1, theSoundManager.SuspendCountGet());
    Foreground();
    // Foreground lifts the suspension.
    EXPECT_EQ(0, theSoundManager.SuspendCountGet());
    // The next test relies on this count of 32: the 33rd Play finds no free source.
    EXPECT_EQ(32, theSoundManager.SourceCountGet());
}

TEST_F(SoundManagerTest, ThirtyThirdSoundIsDroppedUntilOneFinishes)
{
    Foreground();
    Sound* sound = ToneLoad("Sounds/Short", 150);
    ASSERT_NE(nullptr, sound);

    // All 33 requests are queued before the Flush, which makes sure the sound thread has handled
    // each of them before the count is read.
    for (int i = 0; i < 33; i++)
        sound->Play();
    theSoundManager.Flush();
    // The one request left without a source is dropped, not held back for later.
    EXPECT_EQ(32, sound->PlayCountGet());

    // Finished sources are reclaimed by the 16 ms tick alone.
    EXPECT_TRUE(WaitFor([&] { return sound->PlayCountGet() == 0; }, 3000));
    // A reclaimed source is free again, so this Play gets one.
    sound->Play();
    theSoundManager.Flush();
    EXPECT_EQ(1, sound->PlayCountGet());
    theSoundManager.Unload(sound);
}

TEST_F(SoundManagerTest, OwnSourceGoesThroughItsStates)
{
    Foreground();
    Sound* sound = ToneLoad("Sounds/Tone", 100);
    ASSERT_NE(nullptr, sound);
    SoundSourceOpenAL* source = theSoundManager.SourceCreate(HEAP_DEFAULT);
    EXPECT_TRUE(source->StoppedCheck());

    sound->Play(source, false, 2, 150, Point3F(1.0f, 2.0f, 3.0f), Point3F());
    // The requested volume of 150 is clamped to 100 at once, on the calling thread, before any
    // Flush.
    EXPECT_EQ(100, source->VolumeRequestedGet());
    EXPECT_EQ(Point3F(1.0f, 2.0f, 3.0f), source->PositionGet());
    theSoundManager.Flush();
    EXPECT_EQ(SOUND_SOURCE_PLAYING, source->StateGet());
    EXPECT_EQ(2, source->CategoryGet());

    // A negative volume clamps to 0, which is seen once the sound thread has applied it.
    source->VolumeSet(-3);
    theSoundManager.Flush();
    EXPECT_EQ(0, source->VolumeGet());

    // Played to its end, it is stopped again and the sound is free.
    // The sound thread marks the source stopped and then releases the sound.
    EXPECT_TRUE(WaitFor([&] { return source->StoppedCheck() && sound->PlayCountGet() == 0; }, 3000));
    EXPECT_EQ(0, sound->PlayCountGet());

    // Playing a playing source again restarts it (one use of the sound).
    sound->Play(source, true, 0, 100, Point3F(), Point3F());
    sound->Play(source, true, 0, 100, Point3F(), Point3F());
    theSoundManager.Flush();
    EXPECT_EQ(1, sound->PlayCountGet());
    // Stop needs no Flush: the source is stopped and the sound's use is given back straight away.
    source->Stop();
    EXPECT_TRUE(source->StoppedCheck());
    EXPECT_EQ(0, sound->PlayCountGet());

    // Requests on a stopped source do nothing.
    source->VolumeSet(50);
    source->Pause();
    source->Resume();
    theSoundManager.Flush();
    EXPECT_EQ(0, source->PauseCountGet());

    source->Deinit();
    delete source;
    theSoundManager.Unload(sound);
}

TEST_F(SoundManagerTest, PausesNest)
{
    Foreground();
    Sound* sound = ToneLoad("Sounds/Loop", 50);
    ASSERT_NE(nullptr, sound);
    SoundSourceOpenAL* source = theSoundManager.SourceCreate(HEAP_DEFAULT);
    sound->Play(source, true, 0, 100, Point3F(), Point3F());

    // The manager's pause and the source's own pause stack, giving 2.
    theSoundManager.PauseAll();
    source->Pause();
    EXPECT_EQ(2, source->PauseCountGet());
    source->Resume();
    theSoundManager.Flush();
    EXPECT_EQ(1, source->PauseCountGet());
    // ResumeAll lifts the manager's pause, the last one left.
    theSoundManager.ResumeAll();
    theSoundManager.Flush();
    EXPECT_EQ(0, source->PauseCountGet());
    // One resume too many is not counted.
    source->Resume();
    theSoundManager.Flush();
    EXPECT_EQ(0, source->PauseCountGet());
    EXPECT_EQ(SOUND_SOURCE_PLAYING, source->StateGet());

    // Deinit of a playing source gives the sound back before the source is deleted.
    source->Deinit();
    EXPECT_EQ(0, sound->PlayCountGet());
    delete source;
    theSoundManager.Unload(sound);
}

TEST_F(SoundManagerTest, BackgroundSoundsWaitForTheFocus)
{
    // Still in the background: the sound starts rewound and paused.
    Sound* sound = ToneLoad("Sounds/Tone", 100);
    ASSERT_NE(nullptr, sound);
    SoundSourceOpenAL* source = theSoundManager.SourceCreate(HEAP_DEFAULT);
    sound->Play(source, false, 0, 100, Point3F(), Point3F());
    theSoundManager.Flush();
    // The count of 1 comes from the suspension, not from a Pause call.
    EXPECT_EQ(1, source->PauseCountGet());
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    // After 250 ms, well past the 100 ms tone, the source is still reported playing because it was
    // held paused.
    EXPECT_EQ(SOUND_SOURCE_PLAYING, source->StateGet());

    // The focus comes: it plays to its end.
    theEventManager.Trigger("OnOSFocusGain");
    theSoundManager.Flush();
    EXPECT_EQ(0, source->PauseCountGet());
    EXPECT_TRUE(WaitFor([&] { return source->StoppedCheck(); }, 3000));

    // The focus goes: a playing sound pauses, and so does a new one.
    sound->Play(source, true, 0, 100, Point3F(), Point3F());
    // Losing the focus raises the suspension at once and pauses the source already playing.
    theEventManager.Trigger("OnOSFocusLose");
    EXPECT_EQ(1, theSoundManager.SuspendCountGet());
    EXPECT_EQ(1, source->PauseCountGet());
    // The one-shot takes a pool source while suspended, so the sound is in use twice.
    sound->Play(false, 0, 100);
    theSoundManager.Flush();
    EXPECT_EQ(2, sound->PlayCountGet());
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    // 250 ms later, past the tone's 100 ms, neither use has ended, as both are paused.
    EXPECT_EQ(2, sound->PlayCountGet());
    theEventManager.Trigger("OnOSFocusGain");
    theSoundManager.Flush();
    EXPECT_EQ(0, theSoundManager.SuspendCountGet());
    // The one-shot now plays out; the looping one goes on.
    EXPECT_TRUE(WaitFor([&] { return sound->PlayCountGet() == 1; }, 3000));
    EXPECT_EQ(0, source->PauseCountGet());

    source->Deinit();
    delete source;
    theSoundManager.Unload(sound);
}

TEST_F(SoundManagerTest, StopRequestsStopTheRightSources)
{
    Foreground();
    Sound* loop = ToneLoad("Sounds/Loop", 50);
    // 2000 ms keeps both one-shots playing until they are stopped below.
    Sound* once = ToneLoad("Sounds/Once", 2000);
    ASSERT_NE(nullptr, loop);
    ASSERT_NE(nullptr, once);
    loop->Play(true, 0, 100);
    once->Play(false, 0, 100);
    once->Play(false, 0, 100);
    theSoundManager.Flush();
    EXPECT_EQ(1, loop->PlayCountGet());
    EXPECT_EQ(2, once->PlayCountGet());

    // OneShotsStop takes effect without a Flush and leaves the looping play alone.
    theSoundManager.OneShotsStop();
    EXPECT_EQ(1, loop->PlayCountGet());
    EXPECT_EQ(0, once->PlayCountGet());

    once->Play(false, 0, 100);
    // StopAll comes right after a Play that was never flushed, and that play is stopped too.
    theSoundManager.StopAll();
    EXPECT_EQ(0, loop->PlayCountGet());
    EXPECT_EQ(0, once->PlayCountGet());

    // Unloading a playing sound stops its sources first.
    SoundSourceOpenAL* source = theSoundManager.SourceCreate(HEAP_DEFAULT);
    loop->Play(source, true, 0, 100, Point3F(), Point3F());
    theSoundManager.Unload(loop);
    EXPECT_TRUE(source->StoppedCheck());
    source->Deinit();
    delete source;
    theSoundManager.Unload(once);
}

TEST_F(SoundManagerTest, CategoryVolumesAreClampedAndApplied)
{
    // 150 clamps to 100 and -20 to 0; the sets on categories 3 and -1 are ignored, and reading
    // category 3 gives 0.
    theSoundManager.CategoryVolumeSet(1, 150);
    theSoundManager.CategoryVolumeSet(3, 50);
    theSoundManager.CategoryVolumeSet(-1, 50);
    theSoundManager.CategoryVolumeSet(2, -20);
    EXPECT_EQ(100, theSoundManager.CategoryVolumeGet(0));
    EXPECT_EQ(100, theSoundManager.CategoryVolumeGet(1));
    EXPECT_EQ(0, theSoundManager.CategoryVolumeGet(2));
    EXPECT_EQ(0, theSoundManager.CategoryVolumeGet(3));
    theSoundManager.CategoryVolumeSet(0, 40);
    // The applied values are those the sound thread holds, so they are read only after the Flush.
    theSoundManager.Flush();
    EXPECT_EQ(40, theSoundManager.CategoryVolumeAppliedGet(0));
    EXPECT_EQ(100, theSoundManager.CategoryVolumeAppliedGet(1));
    EXPECT_EQ(0, theSoundManager.CategoryVolumeAppliedGet(2));
    // Three messages: from the sets on categories 1, 2 and 0; the two ignored sets sent none.
    EXPECT_EQ(3, theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_CATEGORY_VOLUME));
}

TEST_F(SoundManagerTest, ListenerKeepsRequestedValues)
{
    EXPECT_EQ(Point3F(0.0f, 0.0f, -1.0f), theSoundManager.ListenerOrientationAtGet());
    EXPECT_EQ(Point3F(0.0f, 1.0f, 0.0f), theSoundManager.ListenerOrientationUpGet());
    // The getters return the requested values at once, without waiting for the sound thread.
    theSoundManager.ListenerPositionSet(Point3F(1.0f, 2.0f, 3.0f));
    theSoundManager.ListenerVelocitySet(Point3F(4.0f, 5.0f, 6.0f));
    theSoundManager.ListenerOrientationSet(Point3F(1.0f, 0.0f, 0.0f), Point3F(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Point3F(1.0f, 2.0f, 3.0f), theSoundManager.ListenerPositionGet());
    EXPECT_EQ(Point3F(4.0f, 5.0f, 6.0f), theSoundManager.ListenerVelocityGet());
    EXPECT_EQ(Point3F(1.0f, 0.0f, 0.0f), theSoundManager.ListenerOrientationAtGet());
    theSoundManager.Flush();
    // Orientation goes out as a single message holding both vectors.
    EXPECT_EQ(1, theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_LISTENER_ORIENTATION));
}

TEST_F(SoundManagerTest, ThreadCallbacksRunOnEveryWakeUpUntilRemoved)
{
    // Static, because the callback lambda captures nothing, so it can convert to a plain function
    // pointer, and atomic, because the sound thread increments them while the test reads them.
    static std::atomic<int> calls;
    static std::atomic<int> otherCalls;
    calls = 0;
    otherCalls = 0;
    int userValue = 0;
    int otherValue = 0;
    // The user value picks the counter: null counts into otherCalls, anything else into calls.
    auto callback = [](void* value) { (*(value == nullptr ? &otherCalls : &calls))++; };
    theSoundManager.ThreadCallbackAdd(callback, &userValue);
    theSoundManager.ThreadCallbackAdd(callback, nullptr);
    // The tick alone wakes the sound thread.
    EXPECT_TRUE(WaitFor([&] { return calls >= 3; }, 2000));

    // Removal matches the user value too.
    theSoundManager.ThreadCallbackRemove(callback, &otherValue);
    // Only this removal matches, so calls stops rising while the null-value callback keeps
    // running.
    theSoundManager.ThreadCallbackRemove(callback, &userValue);
    int after = calls;
    // 60 ms spans several 16 ms ticks, each of which would have called a callback still
    // registered.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(after, calls.load());
    EXPECT_GT(otherCalls.load(), 0);
    // The last callback is removed so that none is left behind for later tests.
    theSoundManager.ThreadCallbackRemove(callback, nullptr);
}

TEST(SoundManagerNoThread, RequestsWithoutTheManagerAreSafe)
{
    // Never initialised: nothing waits and nothing is counted.
    SoundManagerOpenAL manager;
    manager.Flush();
    manager.StopAll();
    manager.CategoryVolumeSet(0, 50);
    EXPECT_EQ(0, manager.MessageHandledCountGet());
    // Deinit on a manager that was never initialised must return as well.
    manager.Deinit();
}
