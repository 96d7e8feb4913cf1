// The game's own sounds under data/Sounds: every effect and theme track the
// game asks for loads through the sound manager as 16-bit mono, the effects
// are short and start and end in silence, and every theme track loops
// without a click (its last sample runs on into its first like any other
// pair of neighbours). The music stream made from a theme track plays like
// its source and loops as cleanly.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OutputCapture.h"
#include "SoundAnalysis.h"
#include "SoundTestSupport.h"
#include "core/Allocator.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "data/FileManagerStdio.h"
#include "sound/SoundManagerOpenAL.h"
#include "sound/SoundOpenAL.h"
#include "sound/SoundResampler.h"

using namespace Ambrel;

namespace
{
    const char* const EFFECTS[] = {"Sounds/Break", "Sounds/Indestructable", "Sounds/Hit",
                                   "Sounds/Wall",  "Sounds/Powerup",        "Sounds/Takeover"};
    const char* const TRACKS[] = {"Sounds/Krambleton",     "Sounds/Ossik Drom", "Sounds/Gummark", "Sounds/Vorrins",
                                  "Sounds/Grindle Varoom", "Sounds/Velk Rallo", "Sounds/Tavik"};

    const int FORMAT_MONO16 = 0x1101;
    const int SAMPLE_RATE = 22050;

    std::string DataPath(const std::string& name) { return std::string(AMBREL_SOURCE_DIR) + "/data/" + name + ".wav"; }

    uint32_t Read32(const std::string& bytes, size_t at)
    {
        return (uint32_t)(unsigned char)bytes[at] | (uint32_t)(unsigned char)bytes[at + 1] << 8 |
               (uint32_t)(unsigned char)bytes[at + 2] << 16 | (uint32_t)(unsigned char)bytes[at + 3] << 24;
    }

    uint16_t Read16(const std::string& bytes, size_t at)
    {
        return (uint16_t)((unsigned char)bytes[at] | (unsigned char)bytes[at + 1] << 8);
    }

    // The samples of a 16-bit mono PCM file; empty (with a test failure)
    // when the file is anything else.
    std::vector<int> SamplesRead(const std::string& name, size_t* fileSize = nullptr)
    {
        std::ifstream stream(DataPath(name), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        if (fileSize)
            *fileSize = bytes.size();
        std::vector<int> samples;
        if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0 ||
            bytes.compare(12, 4, "fmt ") != 0)
        {
            ADD_FAILURE() << name << ": not a RIFF/WAVE file";
            return samples;
        }
        EXPECT_EQ(1, Read16(bytes, 20)) << name << ": PCM";
        EXPECT_EQ(1, Read16(bytes, 22)) << name << ": mono";
        EXPECT_EQ((uint32_t)SAMPLE_RATE, Read32(bytes, 24)) << name;
        EXPECT_EQ(16, Read16(bytes, 34)) << name;
        size_t at = 20 + Read32(bytes, 16);
        while (at + 8 <= bytes.size() && bytes.compare(at, 4, "data") != 0)
            at += 8 + Read32(bytes, at + 4);
        if (at + 8 > bytes.size() || at + 8 + Read32(bytes, at + 4) > bytes.size())
        {
            ADD_FAILURE() << name << ": no complete data chunk";
            return samples;
        }
        size_t count = Read32(bytes, at + 4) / 2;
        for (size_t i = 0; i < count; i++)
            samples.push_back((int16_t)Read16(bytes, at + 8 + 2 * i));
        return samples;
    }

    struct Level
    {
        double peakDecibels;
        double mean;
    };

    Level LevelGet(const std::vector<int>& samples)
    {
        int peak = 0;
        double sum = 0.0;
        for (int sample : samples)
        {
            peak = std::max(peak, std::abs(sample));
            sum += sample;
        }
        return {20.0 * std::log10(std::max(peak, 1) / 32768.0), sum / (double)samples.size()};
    }

    // Read as a loop, the step from the last sample to the first must be
    // small (below -24 dBFS) and, like the change of slope there, look like
    // the steps around it: at most three times their RMS, plus a little for
    // quiet passages. A loop cut in the middle of a note jumps by a good
    // part of its amplitude.
    ::testing::AssertionResult SeamlessCheck(const std::vector<int>& samples)
    {
        long count = (long)samples.size();
        if (count < 1024)
            return ::testing::AssertionFailure() << "too short";
        auto at = [&](long i) { return (double)samples[(size_t)(((i % count) + count) % count)]; };
        double steps = 0.0, bends = 0.0;
        int used = 0;
        for (long i = -256; i <= 256; i++)
        {
            if (i >= -1 && i <= 1)
                continue;
            double step = at(i) - at(i - 1);
            double bend = step - (at(i - 1) - at(i - 2));
            steps += step * step;
            bends += bend * bend;
            used++;
        }
        double stepLimit = 3.0 * std::sqrt(steps / used) + 32.0;
        double bendLimit = 3.0 * std::sqrt(bends / used) + 32.0;
        double jump = std::fabs(at(0) - at(-1));
        double bend = std::fabs((at(0) - at(-1)) - (at(-1) - at(-2)));
        if (jump > 2048.0 || jump > stepLimit || bend > bendLimit)
        {
            return ::testing::AssertionFailure() << "loop point step " << jump << " (limit " << stepLimit << "), bend "
                                                 << bend << " (limit " << bendLimit << ")";
        }
        return ::testing::AssertionSuccess();
    }

    std::vector<int> Sine(int count, double cycles, double amplitude)
    {
        std::vector<int> samples;
        for (int i = 0; i < count; i++)
            samples.push_back((int)std::lround(amplitude * std::sin(2.0 * 3.14159265358979 * cycles * i / count)));
        return samples;
    }

    // The sound manager as the program starts it, over the real data folder.
    class SoundDataTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(theEventManager.Init(HEAP_DEFAULT));
            ASSERT_TRUE(dataFiles.Init((std::string(AMBREL_SOURCE_DIR) + "/data").c_str()));
            ASSERT_TRUE(theSoundManager.Init(HEAP_DEFAULT, HEAP_SOUND_THREAD, allocatorTable[12]));
        }

        void TearDown() override
        {
            theSoundManager.Deinit();
            dataFiles.Deinit();
            theEventManager.Deinit();
        }

        FileManagerStdio dataFiles;
    };
}

TEST_F(SoundDataTest, EveryGameSoundLoadsAsMono16Bit)
{
    std::vector<const char*> names(std::begin(EFFECTS), std::end(EFFECTS));
    names.insert(names.end(), std::begin(TRACKS), std::end(TRACKS));
    OutputCapture capture;
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        SoundOpenAL* sound = static_cast<SoundOpenAL*>(theSoundManager.Load(name, &dataFiles));
        ASSERT_NE(nullptr, sound);
        EXPECT_TRUE(sound->LoadedCheck());
        EXPECT_EQ(1, sound->ChannelsGet());
        EXPECT_EQ(16, sound->BitsPerSampleGet());
        EXPECT_EQ(SAMPLE_RATE, sound->FrequencyGet());
        EXPECT_EQ(FORMAT_MONO16, sound->FormatGet());
        EXPECT_EQ(2 * SamplesRead(name).size(), (size_t)sound->SizeGet());
        theSoundManager.Unload(sound);
    }
    EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
}

TEST_F(SoundDataTest, EffectsAreShortAndStartAndEndInSilence)
{
    for (const char* name : EFFECTS)
    {
        SCOPED_TRACE(name);
        std::vector<int> samples = SamplesRead(name);
        ASSERT_FALSE(samples.empty());
        double seconds = (double)samples.size() / SAMPLE_RATE;
        EXPECT_GE(seconds, 0.1);
        EXPECT_LE(seconds, 0.5);
        EXPECT_LE(std::abs(samples.front()), 16);
        EXPECT_LE(std::abs(samples.back()), 16);
        Level level = LevelGet(samples);
        EXPECT_LT(level.peakDecibels, -1.0);  // headroom: nothing near clipping
        EXPECT_GT(level.peakDecibels, -9.0);  // but clearly audible
        EXPECT_LT(std::fabs(level.mean), 64.0);
    }
}

TEST_F(SoundDataTest, ThemeTracksLoopWithoutAClick)
{
    // The check itself: whole cycles join up, a cut in mid-swing does not.
    EXPECT_TRUE(SeamlessCheck(Sine(22050, 100.0, 10000.0)));
    EXPECT_FALSE(SeamlessCheck(Sine(22050, 100.25, 10000.0)));

    for (const char* name : TRACKS)
    {
        SCOPED_TRACE(name);
        size_t fileSize = 0;
        std::vector<int> samples = SamplesRead(name, &fileSize);
        ASSERT_FALSE(samples.empty());
        double seconds = (double)samples.size() / SAMPLE_RATE;
        EXPECT_GE(seconds, 8.0);
        EXPECT_LE(seconds, 20.0);
        EXPECT_LT(fileSize, 1024u * 1024u);
        Level level = LevelGet(samples);
        EXPECT_LT(level.peakDecibels, -1.0);
        EXPECT_GT(level.peakDecibels, -9.0);
        EXPECT_LT(std::fabs(level.mean), 16.0);
        EXPECT_TRUE(SeamlessCheck(samples));
    }
}

// "Sounds/Krambleton.snd" is the theme track made into a looping stream (by
// tools/sndenc --loop): decoded as the sound thread decodes it, the second
// pass over the file matches the track resampled to the stream's length,
// as closely around the loop point as anywhere, with the track's spectrum,
// and it loops without a click.
TEST_F(SoundDataTest, MusicStreamPlaysItsTrackAndLoops)
{
    std::vector<int> track = SamplesRead("Sounds/Krambleton");
    ASSERT_FALSE(track.empty());
    File* file = dataFiles.Open("Sounds/Krambleton.snd", FILE_OPEN_READ, HEAP_SOUND_THREAD);
    ASSERT_NE(nullptr, file);
    SoundStreamOpenALCelt stream(nullptr);
    ASSERT_TRUE(stream.DecodeBegin(file, &dataFiles, HEAP_SOUND_THREAD, true));
    EXPECT_EQ(48000, stream.SampleRateGet());
    EXPECT_EQ(1, stream.ChannelsGet());
    const int cycle = stream.FrameCountGet() * stream.SamplesPerFrameGet();
    stream.Deinit();
    // One cycle of the track at the stream's rate, whole frames long.
    EXPECT_NEAR((double)track.size() * 48000.0 / SAMPLE_RATE, (double)cycle, 240.0);
    std::vector<int16_t> decoded = SoundTest::StreamDecode(&dataFiles, "Sounds/Krambleton.snd", true, 2 * cycle + 4800);

    std::vector<float> source(track.begin(), track.end());
    std::vector<float> expected((size_t)cycle);
    ASSERT_TRUE(SoundResampler::Resample(source.data(), (int)source.size(), 1, true,
                                         (double)source.size() / cycle, expected.data(), cycle));

    // Error of the second pass in 10 ms stretches, against the sound.
    const int stretch = 480;
    double errorSum = 0.0;
    double soundSum = 0.0;
    double worstElsewhere = 0.0;
    double worstAtLoopPoint = 0.0;
    for (int start = cycle - 4800; start + stretch <= 2 * cycle + 4800; start += stretch)
    {
        double error = 0.0;
        for (int i = start; i < start + stretch; i++)
        {
            double difference = (double)decoded[(size_t)i] - expected[(size_t)(i % cycle)];
            error += difference * difference;
            if (i >= cycle && i < 2 * cycle)
                soundSum += (double)expected[(size_t)(i % cycle)] * expected[(size_t)(i % cycle)];
        }
        if (start >= cycle && start < 2 * cycle)
            errorSum += error;
        double rms = std::sqrt(error / stretch);
        bool loopPoint = std::abs(start - 2 * cycle) <= 2 * stretch;
        (loopPoint ? worstAtLoopPoint : worstElsewhere) = std::max(loopPoint ? worstAtLoopPoint : worstElsewhere, rms);
    }
    EXPECT_LT(SoundTest::Decibels(std::sqrt(errorSum / soundSum)), -20.0);
    EXPECT_LT(worstAtLoopPoint, 1.5 * worstElsewhere);

    // The spectrum in octaves from 62.5 Hz to 8 kHz, where the track has its
    // sound, within 1 dB.
    std::vector<double> trackValues(track.begin(), track.end());
    std::vector<double> decodedValues(decoded.begin() + cycle, decoded.begin() + 2 * cycle);
    std::vector<double> trackBands = SoundTest::OctaveBands(trackValues, SAMPLE_RATE, 7);
    std::vector<double> decodedBands = SoundTest::OctaveBands(decodedValues, 48000, 7);
    for (size_t band = 0; band < trackBands.size(); band++)
        EXPECT_NEAR(0.0, 10.0 * std::log10(decodedBands[band] / trackBands[band]), 1.0) << "octave " << band;

    // The decoded loop joins up like the track does.
    std::vector<int> pass(decoded.begin() + cycle, decoded.begin() + 2 * cycle);
    EXPECT_TRUE(SeamlessCheck(pass));
}
