// What a played sound really sounds like: the audio library writes its mix to
// a WAV file (its "wave" output driver), and the file is measured. A played
// effect must reach the output at the time it was played, fall silent while
// the program lacks the focus and come back when it returns. A looping
// stream must be heard without a gap or a click through its loop points,
// follow the focus the same way, and follow its category's volume.
//
// The driver is chosen when the library first opens a device, once per
// process, so each test runs its playing half in a child process of this
// test executable with the library's configuration pointed at a file of its
// own.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SoundAnalysis.h"
#include "SoundTestSupport.h"

using namespace Ambrel;
using namespace SoundTest;

namespace
{
    const char* CHILD_VARIABLE = "AMBREL_SOUND_WAVE_FOLDER";
    const int OUTPUT_RATE = 22050;
    // Streams are made at 48000 Hz; an output at that rate hears them as
    // they are, without the mixer's resampling.
    const int STREAM_OUTPUT_RATE = 48000;

    // Milliseconds since start, as the child saw them.
    struct Timeline
    {
        long play = 0;
        long focusLose = 0;
        long focusGain = 0;
        long mute = 0;  // streams: the music category's volume set to 0
        long end = 0;
    };

    // Runs this test again in a child process with the wave driver writing
    // folder/out.wav at that rate; reads the child's timeline.
    bool ChildLaunch(const FileTestFolder& folder, const char* testName, int rate, Timeline* timeline)
    {
        std::string output = folder.Get("out.wav");
        folder.Write("alsoft.conf", "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = " +
                                        std::to_string(rate) + "\n[wave]\nfile = " + output + "\n");
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string command = "env -u ALSOFT_DRIVERS ALSOFT_CONF='" + folder.Get("alsoft.conf") + "' " +
                              CHILD_VARIABLE + "='" + folder.Get() + "' '" + self + "' --gtest_filter=" + testName +
                              " > '" + folder.Get("child.txt") + "' 2>&1";
        int status = std::system(command.c_str());
        EXPECT_EQ(0, status) << folder.Read("child.txt");
        std::ifstream timelineFile(folder.Get("timeline.txt"));
        bool read = (bool)(timelineFile >> timeline->play >> timeline->focusLose >> timeline->focusGain >>
                           timeline->mute >> timeline->end);
        EXPECT_TRUE(read) << folder.Read("child.txt");
        return status == 0 && read;
    }

    void TimelineWrite(const std::string& folder, const Timeline& timeline)
    {
        std::ofstream out(folder + "/timeline.txt");
        out << timeline.play << " " << timeline.focusLose << " " << timeline.focusGain << " " << timeline.mute << " "
            << timeline.end << "\n";
    }

    long MillisecondsSince(std::chrono::steady_clock::time_point start)
    {
        return (long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    }

    void Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

    // The moment the device's file started, on this process's clock. Opening
    // the device can take a good part of a second on a loaded machine, so the
    // clock is not started before it but set from the file: the size is
    // watched until the device's writer next adds to it, and at that moment
    // the file holds (to within one of the writer's blocks) every sample
    // since its start. The file is mono 16-bit.
    std::chrono::steady_clock::time_point OutputStartGet(const std::string& folder, int rate)
    {
        std::string path = folder + "/out.wav";
        uintmax_t last = 0;
        bool seen = false;
        for (int waited = 0; waited < 5000; waited++)
        {
            std::error_code error;
            uintmax_t size = std::filesystem::file_size(path, error);
            auto now = std::chrono::steady_clock::now();
            if (!error && seen && size != last && size > 44)
                return now - std::chrono::microseconds((long long)((size - 44) / 2) * 1000000 / rate);
            if (!error)
            {
                last = size;
                seen = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::chrono::steady_clock::now();
    }

    // The device writes its file in real time from a thread of its own; on a
    // loaded machine that thread can lag behind the child's clock. Waits (at
    // most 5 s) until the file holds the mono 16-bit samples up to the given
    // time, so closing the device never cuts off what the timeline names.
    void OutputWait(const std::string& folder, long milliseconds, int rate)
    {
        std::string path = folder + "/out.wav";
        uintmax_t wanted = 44 + (uintmax_t)milliseconds * (uintmax_t)rate / 1000 * 2;
        for (int waited = 0; waited < 5000; waited += 20)
        {
            std::error_code error;
            uintmax_t size = std::filesystem::file_size(path, error);
            if (!error && size >= wanted)
                return;
            Sleep(20);
        }
    }

    // The child: plays a long tone, loses and regains the focus, writes its
    // timeline next to the output file.
    void ChildRun(const std::string& folder)
    {
        // The test main asks for the silent driver; this process wants the
        // configuration file given in ALSOFT_CONF.
        unsetenv("ALSOFT_DRIVERS");

        FileManagerStdio fileManager;
        ASSERT_TRUE(theEventManager.Init(HEAP_DEFAULT));
        ASSERT_TRUE(fileManager.Init(folder.c_str()));

        ASSERT_TRUE(theSoundManager.Init(HEAP_DEFAULT, HEAP_SOUND_THREAD, allocatorTable[12]));
        auto start = OutputStartGet(folder, OUTPUT_RATE);
        theEventManager.Trigger("OnOSFocusGain");
        Sound* tone = theSoundManager.Load("Sounds/Tone", &fileManager);
        ASSERT_NE(nullptr, tone);

        Timeline timeline;
        Sleep(400);
        timeline.play = MillisecondsSince(start);
        tone->Play();
        Sleep(500);
        timeline.focusLose = MillisecondsSince(start);
        theEventManager.Trigger("OnOSFocusLose");
        Sleep(500);
        timeline.focusGain = MillisecondsSince(start);
        theEventManager.Trigger("OnOSFocusGain");
        theSoundManager.Flush();
        Sleep(500);
        timeline.end = MillisecondsSince(start);
        EXPECT_EQ(1, tone->PlayCountGet());
        OutputWait(folder, timeline.end, OUTPUT_RATE);

        theSoundManager.Unload(tone);
        theSoundManager.Deinit();
        fileManager.Deinit();
        theEventManager.Deinit();

        TimelineWrite(folder, timeline);
    }

    // The stream child: plays a looping stream as the music, loses and
    // regains the focus, then turns the music category down to nothing.
    void StreamChildRun(const std::string& folder)
    {
        unsetenv("ALSOFT_DRIVERS");
        FileManagerStdio fileManager;
        ASSERT_TRUE(theEventManager.Init(HEAP_DEFAULT));
        ASSERT_TRUE(fileManager.Init(folder.c_str()));
        ASSERT_TRUE(theSoundManager.Init(HEAP_DEFAULT, HEAP_SOUND_THREAD, allocatorTable[12]));
        auto start = OutputStartGet(folder, STREAM_OUTPUT_RATE);
        theEventManager.Trigger("OnOSFocusGain");

        Timeline timeline;
        Sleep(300);
        timeline.play = MillisecondsSince(start);
        theSoundManager.StreamPlay("Sounds/Loop", true, 100, Point3F(), Point3F(), &fileManager);
        // Two loop points of the one-second loop.
        Sleep(2600);
        timeline.focusLose = MillisecondsSince(start);
        theEventManager.Trigger("OnOSFocusLose");
        Sleep(500);
        timeline.focusGain = MillisecondsSince(start);
        theEventManager.Trigger("OnOSFocusGain");
        Sleep(600);
        timeline.mute = MillisecondsSince(start);
        theSoundManager.CategoryVolumeSet(1, 0);
        theSoundManager.Flush();
        Sleep(400);
        timeline.end = MillisecondsSince(start);
        EXPECT_EQ(2, theSoundManager.StreamGet()->StateGet());
        OutputWait(folder, timeline.end, STREAM_OUTPUT_RATE);

        theSoundManager.Deinit();
        fileManager.Deinit();
        theEventManager.Deinit();
        TimelineWrite(folder, timeline);
    }

    // 16-bit mono samples of a WAV file (any format chunk layout); empty when
    // the file is not such a file.
    std::vector<int16_t> SamplesRead(const std::string& path)
    {
        std::ifstream stream(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples;
        if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
            return samples;
        auto read16 = [&](size_t at) { return (int)(uint8_t)bytes[at] | ((int)(uint8_t)bytes[at + 1] << 8); };
        auto read32 = [&](size_t at) { return (uint32_t)read16(at) | ((uint32_t)read16(at + 2) << 16); };
        int channels = 0;
        int bits = 0;
        size_t at = 12;
        while (at + 8 <= bytes.size())
        {
            std::string id = bytes.substr(at, 4);
            uint32_t size = read32(at + 4);
            size_t body = at + 8;
            if (id == "fmt " && body + 16 <= bytes.size())
            {
                channels = read16(body + 2);
                bits = read16(body + 14);
            }
            if (id == "data")
            {
                if (channels != 1 || bits != 16)
                    return samples;
                size_t end = std::min(bytes.size(), body + (size_t)size);
                for (size_t i = body; i + 1 < end; i += 2)
                    samples.push_back((int16_t)read16(i));
                return samples;
            }
            at = body + size + (size & 1);
        }
        return samples;
    }

    // Root mean square of the samples in [from, to) milliseconds.
    double Loudness(const std::vector<int16_t>& samples, long from, long to, int rate = OUTPUT_RATE)
    {
        size_t first = (size_t)std::max(0L, from) * rate / 1000;
        size_t last = std::min(samples.size(), (size_t)std::max(0L, to) * rate / 1000);
        if (last <= first)
            return 0.0;
        double sum = 0.0;
        for (size_t i = first; i < last; i++)
            sum += (double)samples[i] * samples[i];
        return std::sqrt(sum / (double)(last - first));
    }
}

TEST(SoundWaveOutputTest, PlayedSoundIsHeardAndPausesWithoutFocus)
{
    if (const char* childFolder = std::getenv(CHILD_VARIABLE))
    {
        ChildRun(childFolder);
        return;
    }

    FileTestFolder folder;
    // A 4 s tone: long enough to outlast the whole run.
    folder.Write("Sounds/Tone.wav", Wav(1, 1, 22050, 16, Sine16(22050 * 4, 22050, 440.0, 12000.0)));
    Timeline timeline;
    ASSERT_TRUE(ChildLaunch(folder, "SoundWaveOutputTest.PlayedSoundIsHeardAndPausesWithoutFocus", OUTPUT_RATE,
                            &timeline));
    std::string output = folder.Get("out.wav");
    std::vector<int16_t> samples = SamplesRead(output);
    ASSERT_GT(samples.size(), (size_t)(timeline.end - 200) * OUTPUT_RATE / 1000) << "output too short";

    // The tone's loudness is 12000 / sqrt(2); silence is digital zero.
    const double heard = 4000.0;
    const double silent = 100.0;
    // The mixer and the file's writer work in blocks of tens of milliseconds.
    const long margin = 150;

    // Silent until the play, then the tone starts at the time it was played.
    EXPECT_LT(Loudness(samples, 0, timeline.play - margin), silent);
    long onset = -1;
    for (long ms = 0; ms + 10 <= timeline.end; ms += 5)
    {
        if (Loudness(samples, ms, ms + 10) > heard)
        {
            onset = ms;
            break;
        }
    }
    EXPECT_NEAR((double)timeline.play, (double)onset, (double)margin);

    // Heard until the focus goes, silent without it, heard again after.
    EXPECT_GT(Loudness(samples, timeline.play + margin, timeline.focusLose - margin), heard);
    EXPECT_LT(Loudness(samples, timeline.focusLose + margin, timeline.focusGain - margin), silent);
    EXPECT_GT(Loudness(samples, timeline.focusGain + margin, timeline.end - margin), heard);
}

TEST(SoundWaveOutputTest, LoopingStreamRunsOnWithoutSeamsAndFollowsFocusAndVolume)
{
    if (const char* childFolder = std::getenv(CHILD_VARIABLE))
    {
        StreamChildRun(childFolder);
        return;
    }

    FileTestFolder folder;
    // One second of a 500 Hz tone: 500 whole cycles, a clean loop.
    const double amplitude = 8000.0;
    const int rate = STREAM_OUTPUT_RATE;
    folder.Write("Sounds/Loop.snd", Snd(Tones(rate, rate, {{{500.0, amplitude}}}), 1, rate, true));
    Timeline timeline;
    ASSERT_TRUE(ChildLaunch(folder, "SoundWaveOutputTest.LoopingStreamRunsOnWithoutSeamsAndFollowsFocusAndVolume",
                            rate, &timeline));
    std::vector<int16_t> samples = SamplesRead(folder.Get("out.wav"));
    ASSERT_GT(samples.size(), (size_t)(timeline.end - 200) * rate / 1000) << "output too short";

    const double heard = amplitude / std::sqrt(2.0) / 2.0;
    const double silent = 100.0;
    const long margin = 150;

    EXPECT_LT(Loudness(samples, 0, timeline.play - margin, rate), silent);
    long onset = -1;
    for (long ms = 0; ms + 5 <= timeline.end; ms++)
    {
        if (Loudness(samples, ms, ms + 5, rate) > heard)
        {
            onset = ms;
            break;
        }
    }
    ASSERT_GE(onset, 0) << "never heard";
    EXPECT_NEAR((double)timeline.play, (double)onset, (double)margin);

    // From just after the start (the decoder begins with nothing to go on)
    // to the focus loss the tone runs on as one unbroken sine, through two
    // loop points: a gap, a jump or a click anywhere would leave the fit.
    const int period = rate / 500;
    size_t first = (size_t)(onset + 100) * rate / 1000;
    size_t count = ((size_t)(timeline.focusLose - margin) * rate / 1000 - first) / period * period;
    ASSERT_GT(count, (size_t)2 * rate);
    ToneFit fit = TonesFit(Channel(samples, 1, 0, first, count), rate, {500.0});
    EXPECT_NEAR(0.0, Decibels(fit.amplitudes[0] / amplitude), 0.5);
    EXPECT_LT(Decibels(fit.residual / amplitude), -40.0);
    double peak = 0.0;
    for (double value : fit.rest)
        peak = std::max(peak, std::fabs(value));
    EXPECT_LT(Decibels(peak / amplitude), -30.0) << "largest step away from the tone";
    // Around each loop point in particular.
    for (long loopPoint = onset + 1000; loopPoint < timeline.focusLose - margin - 50; loopPoint += 1000)
    {
        SCOPED_TRACE(loopPoint);
        size_t from = (size_t)(loopPoint - 50) * rate / 1000 - first;
        double seamPeak = 0.0;
        for (size_t i = from; i < from + (size_t)rate / 10 && i < fit.rest.size(); i++)
            seamPeak = std::max(seamPeak, std::fabs(fit.rest[i]));
        EXPECT_LT(Decibels(seamPeak / amplitude), -30.0);
    }

    // Silent without the focus, heard again with it, silent once the music
    // category is turned down.
    EXPECT_LT(Loudness(samples, timeline.focusLose + margin, timeline.focusGain - margin, rate), silent);
    EXPECT_GT(Loudness(samples, timeline.focusGain + margin, timeline.mute - margin, rate), 2.0 * heard * 0.9);
    EXPECT_LT(Loudness(samples, timeline.mute + margin, timeline.end - margin, rate), silent);
}
