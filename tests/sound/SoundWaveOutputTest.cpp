// What a played sound really sounds like: the audio library writes its mix to
// a WAV file (its "wave" output driver), and the file is measured. A played
// effect must reach the output at the time it was played, fall silent while
// the program lacks the focus and come back when it returns.
//
// The driver is chosen when the library first opens a device, once per
// process, so the test runs its playing half in a child process of this test
// executable with the library's configuration pointed at a file of its own.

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

#include "SoundTestSupport.h"

using namespace Ambrel;
using namespace SoundTest;

namespace
{
    const char* CHILD_VARIABLE = "AMBREL_SOUND_WAVE_FOLDER";
    const int OUTPUT_RATE = 22050;

    // Milliseconds since start, as the child saw them.
    struct Timeline
    {
        long play = 0;
        long focusLose = 0;
        long focusGain = 0;
        long end = 0;
    };

    long MillisecondsSince(std::chrono::steady_clock::time_point start)
    {
        return (long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    }

    void Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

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

        // The output file starts when the device opens.
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(theSoundManager.Init(HEAP_DEFAULT, HEAP_SOUND_THREAD, allocatorTable[12]));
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

        theSoundManager.Unload(tone);
        theSoundManager.Deinit();
        fileManager.Deinit();
        theEventManager.Deinit();

        std::ofstream out(folder + "/timeline.txt");
        out << timeline.play << " " << timeline.focusLose << " " << timeline.focusGain << " " << timeline.end << "\n";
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
    double Loudness(const std::vector<int16_t>& samples, long from, long to)
    {
        size_t first = (size_t)std::max(0L, from) * OUTPUT_RATE / 1000;
        size_t last = std::min(samples.size(), (size_t)std::max(0L, to) * OUTPUT_RATE / 1000);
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
    std::string output = folder.Get("out.wav");
    folder.Write("alsoft.conf", "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = " +
                                    std::to_string(OUTPUT_RATE) + "\n[wave]\nfile = " + output + "\n");

    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string command = "env -u ALSOFT_DRIVERS ALSOFT_CONF='" + folder.Get("alsoft.conf") + "' " + CHILD_VARIABLE +
                          "='" + folder.Get() + "' '" + self +
                          "' --gtest_filter=SoundWaveOutputTest.PlayedSoundIsHeardAndPausesWithoutFocus > '" +
                          folder.Get("child.txt") + "' 2>&1";
    int status = std::system(command.c_str());
    ASSERT_EQ(0, status) << folder.Read("child.txt");

    Timeline timeline;
    std::ifstream timelineFile(folder.Get("timeline.txt"));
    ASSERT_TRUE(timelineFile >> timeline.play >> timeline.focusLose >> timeline.focusGain >> timeline.end)
        << folder.Read("child.txt");
    std::vector<int16_t> samples = SamplesRead(output);
    ASSERT_GT(samples.size(), (size_t)(timeline.end - 200) * OUTPUT_RATE / 1000) << "output too short";

    // The tone's loudness is 12000 / sqrt(2); silence is digital zero.
    const double heard = 4000.0;
    const double silent = 100.0;
    // The mixer works in blocks of tens of milliseconds, and the child's
    // clock started a moment before the device did.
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
