// The audio device going away while the game runs, and a device coming back.
// In process the device's loss is simulated (the manager's watch sees it as
// disconnected and no device opens until the simulation ends): the whole
// path then runs as for a real loss, with a real new device and context at
// the end. A child process loses the wave-file output for real: its file
// can not grow past a size limit, so the library reports the device
// disconnected, and it comes back once the limit is lifted.

#include <AL/al.h>

#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "OutputCapture.h"
#include "SoundTestSupport.h"
#include "sound/SoundOpenAL.h"
#include "sound/SoundSourceOpenAL.h"
#include "sound/SoundStreamOpenAL.h"

using namespace Ambrel;
using namespace SoundTest;

namespace
{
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

    // Runs work once on the sound thread (the only one that may call OpenAL)
    // and returns when it is done.
    struct SoundThreadWork
    {
        std::function<void()> work;
        bool done = false;
    };

    void SoundThreadWorkRun(void* value)
    {
        SoundThreadWork* probe = static_cast<SoundThreadWork*>(value);
        if (!probe->done)
        {
            probe->work();
            probe->done = true;
        }
    }

    void OnSoundThread(const std::function<void()>& work)
    {
        SoundThreadWork probe;
        probe.work = work;
        theSoundManager.ThreadCallbackAdd(&SoundThreadWorkRun, &probe);
        theSoundManager.MessageSimplePost(SOUND_MESSAGE_NOTHING, true);
        theSoundManager.ThreadCallbackRemove(&SoundThreadWorkRun, &probe);
    }

    // What OpenAL says about a source, read on the sound thread.
    struct SourceReading
    {
        int state = 0;
        int buffer = 0;
        int looping = 0;
    };

    SourceReading SourceRead(unsigned int sourceID)
    {
        SourceReading reading;
        OnSoundThread([&] {
            alGetSourcei(sourceID, AL_SOURCE_STATE, &reading.state);
            alGetSourcei(sourceID, AL_BUFFER, &reading.buffer);
            alGetSourcei(sourceID, AL_LOOPING, &reading.looping);
        });
        return reading;
    }

    // The size in bytes OpenAL holds for a sound (0 without a buffer).
    int BufferSizeGet(Sound* sound)
    {
        int size = 0;
        OnSoundThread([&] {
            unsigned int buffer = static_cast<SoundOpenAL*>(sound)->buffer;
            if (buffer)
                alGetBufferi(buffer, AL_SIZE, &size);
        });
        return size;
    }

    class SoundDeviceLossTest : public SoundFixture
    {
    protected:
        void SetUp() override
        {
            SoundFixture::SetUp();
            theSoundManager.DeviceRetryIntervalSet(20);
            Foreground();
        }

        void TearDown() override
        {
            theSoundManager.DeviceLossSimulate(false);
            SoundFixture::TearDown();
        }

        Sound* ToneLoad(const char* name, int milliseconds)
        {
            WavWrite(name, ToneWav(milliseconds));
            return theSoundManager.Load(name, &fileManager);
        }

        void Lose()
        {
            theSoundManager.DeviceLossSimulate(true);
            ASSERT_TRUE(WaitFor([] { return theSoundManager.DeviceLostCheck(); }, 2000));
        }

        void Regain(int recoveries)
        {
            theSoundManager.DeviceLossSimulate(false);
            ASSERT_TRUE(WaitFor([&] { return theSoundManager.DeviceRecoveryCountGet() == recoveries; }, 2000));
            EXPECT_FALSE(theSoundManager.DeviceLostCheck());
        }
    };
}

// Loops, a paused loop, effects, streams and requests of every kind before,
// during and after the loss: nothing waits for the device, sources report
// what the game expects, and on the new device the loops and streams play
// on (the paused one waits) with every sound loaded into it again.
TEST_F(SoundDeviceLossTest, EverythingGoesOnWithoutTheDeviceAndMovesToTheNextOne)
{
    Sound* hum = ToneLoad("Sounds/Hum", 300);
    Sound* longTone = ToneLoad("Sounds/Long", 3000);
    ASSERT_NE(nullptr, hum);
    ASSERT_NE(nullptr, longTone);
    SndWrite("Sounds/Music", Snd(Tones(48000, 48000, {{{500.0, 8000.0}}}), 1, 48000, true));
    SndWrite("Sounds/Jingle", Snd(Tones(48 * 400, 48000, {{{700.0, 8000.0}}}), 1, 48000, false));
    SndWrite("Sounds/Theme", Snd(Tones(48 * 3000, 48000, {{{600.0, 8000.0}}}), 1, 48000, false));

    SoundSourceOpenAL* loop = theSoundManager.SourceCreate(HEAP_DEFAULT);
    SoundSourceOpenAL* pausedLoop = theSoundManager.SourceCreate(HEAP_DEFAULT);
    SoundSourceOpenAL* effect = theSoundManager.SourceCreate(HEAP_DEFAULT);
    hum->Play(loop, true, 0, 80, Point3F(1.0f, 2.0f, 3.0f), Point3F());
    hum->Play(pausedLoop, true, 1, 100, Point3F(), Point3F());
    pausedLoop->Pause();
    longTone->Play(effect, false, 0, 100, Point3F(), Point3F());
    theSoundManager.StreamPlay("Sounds/Music", true, 100, Point3F(), Point3F(), &fileManager);
    SoundStreamSource theme;
    theSoundManager.StreamRequest(&theme, "Sounds/Theme", false, 0, 100, Point3F(), Point3F(), &fileManager);
    theSoundManager.Flush();
    ASSERT_EQ(2, theme.StateGet());

    OutputCapture capture;
    Lose();
    EXPECT_TRUE(capture.OutputContains("The audio device is gone"));
    EXPECT_EQ(1, theSoundManager.DeviceLossCountGet());

    // The effect was cut with the device; loops and streams go on.
    EXPECT_TRUE(effect->StoppedCheck());
    EXPECT_EQ(SOUND_SOURCE_PLAYING, loop->StateGet());
    EXPECT_EQ(SOUND_SOURCE_PLAYING, pausedLoop->StateGet());
    EXPECT_EQ(1, pausedLoop->PauseCountGet());
    EXPECT_EQ(2, theSoundManager.StreamGet()->StateGet());

    // Requests are answered as before: loads, plays, volumes, unloads.
    Sound* blip = ToneLoad("Sounds/Blip", 150);
    ASSERT_NE(nullptr, blip);
    blip->Play(effect, false, 0, 100, Point3F(), Point3F());
    loop->VolumeSet(40);
    theSoundManager.Flush();
    EXPECT_EQ(SOUND_SOURCE_PLAYING, effect->StateGet());
    EXPECT_EQ(40, loop->VolumeGet());
    Sound* gone = ToneLoad("Sounds/Gone", 100);
    ASSERT_NE(nullptr, gone);
    theSoundManager.Unload(gone);
    // An effect played without a device ends when its time is up; so does a
    // stream that does not loop, and the stream's position moves on.
    EXPECT_TRUE(WaitFor([&] { return effect->StoppedCheck(); }, 2000));
    EXPECT_EQ(0, blip->PlayCountGet());
    SoundStreamSource jingle;
    theSoundManager.StreamRequest(&jingle, "Sounds/Jingle", false, 0, 100, Point3F(), Point3F(), &fileManager);
    theSoundManager.Flush();
    EXPECT_EQ(2, jingle.StateGet());
    int themeBefore = theme.PositionGet();
    EXPECT_TRUE(WaitFor([&] { return jingle.StoppedCheck(); }, 2000));
    EXPECT_GT(theme.PositionGet(), themeBefore + 200);
    // No device opens while there is none.
    Sleep(100);
    EXPECT_TRUE(theSoundManager.DeviceLostCheck());
    EXPECT_EQ(0, theSoundManager.DeviceRecoveryCountGet());

    int themeAtReturn = theme.PositionGet();
    Regain(1);
    int themeAfter = theme.PositionGet();
    EXPECT_TRUE(capture.OutputContains("An audio device opened again"));
    EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();

    // Every sound is in the new device, the loop plays as it was set up, the
    // paused loop waits until it is resumed, and the streams play on from
    // where they were by then.
    EXPECT_EQ(static_cast<SoundOpenAL*>(hum)->SizeGet(), BufferSizeGet(hum));
    EXPECT_EQ(static_cast<SoundOpenAL*>(longTone)->SizeGet(), BufferSizeGet(longTone));
    EXPECT_EQ(static_cast<SoundOpenAL*>(blip)->SizeGet(), BufferSizeGet(blip));
    SourceReading loopReading = SourceRead(loop->sourceID);
    EXPECT_EQ(AL_PLAYING, loopReading.state);
    EXPECT_EQ(AL_TRUE, loopReading.looping);
    EXPECT_EQ((int)static_cast<SoundOpenAL*>(hum)->buffer, loopReading.buffer);
    float position[3] = {0.0f, 0.0f, 0.0f};
    OnSoundThread([&] { alGetSourcefv(loop->sourceID, AL_POSITION, position); });
    EXPECT_EQ(2.0f, position[1]);
    EXPECT_NE(AL_PLAYING, SourceRead(pausedLoop->sourceID).state);
    pausedLoop->Resume();
    theSoundManager.Flush();
    EXPECT_EQ(AL_PLAYING, SourceRead(pausedLoop->sourceID).state);
    unsigned int musicSource = 0;
    unsigned int themeSource = 0;
    OnSoundThread([&] {
        musicSource = theSoundManager.StreamGet()->stream->sourceID;
        themeSource = theme.stream->sourceID;
    });
    EXPECT_EQ(AL_PLAYING, SourceRead(musicSource).state);
    EXPECT_EQ(AL_PLAYING, SourceRead(themeSource).state);
    // From the start of the page (250 ms) it was in.
    EXPECT_GE(themeAfter, themeAtReturn - 300);
    EXPECT_LT(themeAfter, themeAtReturn + 500);

    // Effects play on the new device.
    blip->Play(effect, false, 0, 100, Point3F(), Point3F());
    theSoundManager.Flush();
    EXPECT_EQ(AL_PLAYING, SourceRead(effect->sourceID).state);

    for (SoundSourceOpenAL* source : {loop, pausedLoop, effect})
    {
        source->Deinit();
        delete source;
    }
    theme.Deinit();
    theSoundManager.StreamDrop();
    theSoundManager.Unload(hum);
    theSoundManager.Unload(longTone);
    theSoundManager.Unload(blip);
}

// A file that went away while the device was away can not be loaded into
// the new one: the Warning names it, its loop ends, the rest goes on.
TEST_F(SoundDeviceLossTest, SoundWhoseFileWentAwayStaysSilent)
{
    Sound* hum = ToneLoad("Sounds/Hum", 200);
    Sound* kept = ToneLoad("Sounds/Kept", 200);
    ASSERT_NE(nullptr, hum);
    ASSERT_NE(nullptr, kept);
    SoundSourceOpenAL* source = theSoundManager.SourceCreate(HEAP_DEFAULT);
    hum->Play(source, true, 0, 100, Point3F(), Point3F());
    kept->Play(true, 0, 100);
    // Both are in the device before it goes: otherwise the sound thread could
    // take the loss, open the next device and only then upload them.
    theSoundManager.Flush();
    Lose();
    std::filesystem::remove(folder.Get("Sounds/Hum.wav"));
    OutputCapture capture;
    Regain(1);
    EXPECT_TRUE(capture.WarningContains("unable to load \"Sounds/Hum.wav\" again")) << capture.WarningsGet();
    EXPECT_EQ(0, BufferSizeGet(hum));
    EXPECT_TRUE(WaitFor([&] { return source->StoppedCheck(); }, 2000));
    EXPECT_EQ(static_cast<SoundOpenAL*>(kept)->SizeGet(), BufferSizeGet(kept));
    EXPECT_EQ(1, kept->PlayCountGet());

    source->Deinit();
    delete source;
    theSoundManager.Unload(hum);
    theSoundManager.Unload(kept);
}

// Lost again and again: each time a new device takes over.
TEST_F(SoundDeviceLossTest, LostAndRegainedRepeatedly)
{
    Sound* hum = ToneLoad("Sounds/Hum", 200);
    ASSERT_NE(nullptr, hum);
    SoundSourceOpenAL* source = theSoundManager.SourceCreate(HEAP_DEFAULT);
    hum->Play(source, true, 0, 100, Point3F(), Point3F());
    theSoundManager.Flush();
    for (int i = 1; i <= 3; i++)
    {
        Lose();
        Regain(i);
        EXPECT_EQ(AL_PLAYING, SourceRead(source->sourceID).state) << i;
    }
    EXPECT_EQ(3, theSoundManager.DeviceLossCountGet());
    EXPECT_EQ(32, theSoundManager.SourceCountGet());
    source->Deinit();
    delete source;
    theSoundManager.Unload(hum);
}

namespace
{
    const char* CHILD_VARIABLE = "AMBREL_SOUND_LOSS_FOLDER";
    const int OUTPUT_RATE = 22050;

    void FileSizeLimitSet(rlim_t bytes)
    {
        rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    // The child: a looping hum on the wave output; the output file is then
    // held to a few kilobytes until the device was lost, then freed again.
    void ChildRun(const std::string& folder)
    {
        unsetenv("ALSOFT_DRIVERS");
        // Writing past the limit fails instead of ending the process.
        signal(SIGXFSZ, SIG_IGN);
        FileManagerStdio fileManager;
        ASSERT_TRUE(theEventManager.Init(HEAP_DEFAULT));
        ASSERT_TRUE(fileManager.Init(folder.c_str()));
        ASSERT_TRUE(theSoundManager.Init(HEAP_DEFAULT, HEAP_SOUND_THREAD, allocatorTable[12]));
        theSoundManager.DeviceRetryIntervalSet(50);
        theEventManager.Trigger("OnOSFocusGain");
        Sound* hum = theSoundManager.Load("Sounds/Hum", &fileManager);
        ASSERT_NE(nullptr, hum);
        SoundSourceOpenAL* source = theSoundManager.SourceCreate(HEAP_DEFAULT);
        hum->Play(source, true, 0, 100, Point3F(), Point3F());
        Sleep(300);

        FileSizeLimitSet(4096);
        EXPECT_TRUE(WaitFor([] { return theSoundManager.DeviceLostCheck(); }, 3000));
        Sound* blip = theSoundManager.Load("Sounds/Blip", &fileManager);
        ASSERT_NE(nullptr, blip);
        blip->Play();
        theSoundManager.Flush();
        EXPECT_EQ(SOUND_SOURCE_PLAYING, source->StateGet());
        FileSizeLimitSet(RLIM_INFINITY);

        // A device that opens while the limit holds is soon lost again; once
        // it is lifted the next one stays.
        EXPECT_TRUE(WaitFor([] { return !theSoundManager.DeviceLostCheck(); }, 3000));
        Sleep(700);
        EXPECT_FALSE(theSoundManager.DeviceLostCheck());
        EXPECT_GE(theSoundManager.DeviceLossCountGet(), 1);
        EXPECT_GE(theSoundManager.DeviceRecoveryCountGet(), 1);
        EXPECT_EQ(SOUND_SOURCE_PLAYING, source->StateGet());

        source->Deinit();
        delete source;
        theSoundManager.Unload(blip);
        theSoundManager.Unload(hum);
        theSoundManager.Deinit();
        fileManager.Deinit();
        theEventManager.Deinit();
    }

    // 16-bit mono samples after the "data" id of a WAV file.
    std::vector<int16_t> SamplesRead(const std::string& bytes)
    {
        std::vector<int16_t> samples;
        size_t at = bytes.find("data");
        if (at == std::string::npos)
            return samples;
        for (size_t i = at + 8; i + 1 < bytes.size(); i += 2)
            samples.push_back((int16_t)((uint8_t)bytes[i] | ((uint8_t)bytes[i + 1] << 8)));
        return samples;
    }
}

TEST(SoundDeviceLossWaveTest, OutputThatCanNotBeWrittenIsLostAndTakenAgain)
{
    if (const char* childFolder = std::getenv(CHILD_VARIABLE))
    {
        ChildRun(childFolder);
        return;
    }

    FileTestFolder folder;
    // 490 Hz fits 22050 Hz in whole periods: a clean loop.
    folder.Write("Sounds/Hum.wav", Wav(1, 1, OUTPUT_RATE, 16, Sine16(OUTPUT_RATE / 2, OUTPUT_RATE, 490.0, 12000.0)));
    folder.Write("Sounds/Blip.wav", ToneWav(50));
    std::string output = folder.Get("out.wav");
    folder.Write("alsoft.conf", "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = " +
                                    std::to_string(OUTPUT_RATE) + "\n[wave]\nfile = " + output + "\n");
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The child's output comes through a pipe: its files are size-limited.
    std::string command = "env -u ALSOFT_DRIVERS ALSOFT_CONF='" + folder.Get("alsoft.conf") + "' " + CHILD_VARIABLE +
                          "='" + folder.Get() + "' '" + self +
                          "' --gtest_filter=SoundDeviceLossWaveTest.OutputThatCanNotBeWrittenIsLostAndTakenAgain 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::string childOutput;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0)
        childOutput.append(chunk, got);
    int status = pclose(pipe);
    ASSERT_EQ(0, status) << childOutput;

    // The file of the device that took over holds the hum, playing on.
    std::ifstream stream(output, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples = SamplesRead(bytes);
    const size_t window = OUTPUT_RATE / 5;
    ASSERT_GT(samples.size(), 2 * window) << "output too short";
    double sum = 0.0;
    for (size_t i = samples.size() - 2 * window; i < samples.size() - window; i++)
        sum += (double)samples[i] * samples[i];
    EXPECT_GT(std::sqrt(sum / (double)window), 4000.0);
}

// Losing the device while the game runs is survived; having none at all when
// the sound manager starts is still an Error that ends the program. The
// library picks its output once per process, so a fresh one is started with
// an output list naming no output there is.
TEST(SoundDeviceLossStartTest, NoDeviceAtStartIsAnError)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-output", 1);
            theEventManager.Init(HEAP_DEFAULT);
            theSoundManager.Init(HEAP_DEFAULT, HEAP_SOUND_THREAD, allocatorTable[12]);
        },
        ::testing::KilledBySignal(SIGABRT),
        "OpenAL failed to open device\\.  Make sure your computer has an audio device connected and enabled\\.");
}
