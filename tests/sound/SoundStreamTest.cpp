// ".snd" streams as the sound thread decodes them: what the encoder's
// streams sound like next to their source, pages, loops and the padded end,
// damaged frames, and every header the decoder must never be given.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OutputCapture.h"
#include "SoundAnalysis.h"
#include "SoundTestSupport.h"

using namespace Ambrel;
using namespace SoundTest;

namespace
{
    const int RATE = 48000;

    class SoundStreamTest : public SoundFixture
    {
    protected:
        // Writes the stream and decodes at least frameCount frames of it.
        std::vector<int16_t> Decoded(const std::string& bytes, bool loop, int frameCount)
        {
            SndWrite("Sounds/Stream", bytes);
            return StreamDecode(&fileManager, "Sounds/Stream.snd", loop, frameCount);
        }
    };

    // Frames of the stream (header fields at offsets 8 and 12).
    int FrameCountOf(const std::string& bytes) { return (int)(uint8_t)bytes[8] | (int)(uint8_t)bytes[9] << 8; }
    int FrameSizeOf(const std::string& bytes) { return (int)(uint8_t)bytes[12] | (int)(uint8_t)bytes[13] << 8; }
}

TEST(SoundStreamPages, FramesPerPageCoverAQuarterSecond)
{
    struct Case
    {
        int rate;
        int samplesPerFrame;
        int frames;
    };
    // 10 ms frames fill a page exactly; 11.6 ms frames need 21.5, so 22;
    // the rate counts in whole samples per millisecond.
    const Case cases[] = {{48000, 480, 25}, {44100, 512, 22}, {48000, 960, 13}, {48000, 120, 100},
                          {22050, 256, 22}, {999, 480, 0},    {48000, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.frames, SoundStreamOpenALCelt::FramesPerPageCompute(c.rate, c.samplesPerFrame))
            << c.rate << " Hz, " << c.samplesPerFrame << " samples";
}

// The encoder's streams, decoded as the sound thread decodes them, keep the
// level and the spectrum of their source: tones come back at their
// amplitude, little else is added, and stereo channels stay apart.
TEST_F(SoundStreamTest, EncodedStreamsSoundLikeTheirSource)
{
    struct Case
    {
        const char* label;
        int channels;
        int rate;
        int samplesPerFrame;
        bool loop;
    };
    const Case cases[] = {
        {"mono 48000", 1, 48000, 480, false},    {"mono 48000 loop", 1, 48000, 480, true},
        {"mono 22050", 1, 22050, 480, false},    {"mono 22050 loop", 1, 22050, 480, true},
        {"mono 44100 loop", 1, 44100, 480, true}, {"stereo 44100", 2, 44100, 480, false},
        {"stereo 96000 loop", 2, 96000, 480, true}, {"mono 2.5 ms frames", 1, 48000, 120, false},
        {"mono 5 ms frames", 1, 48000, 240, true}, {"stereo 20 ms frames", 2, 48000, 960, false},
    };
    // Frequencies are even, so half a second holds whole cycles of each.
    const std::vector<std::vector<std::pair<double, double>>> tones = {
        {{220.0, 6000.0}, {1000.0, 4000.0}, {3150.0, 2000.0}},
        {{440.0, 6000.0}, {2500.0, 3000.0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::vector<std::vector<std::pair<double, double>>> channelTones(tones.begin(), tones.begin() + c.channels);
        std::vector<int16_t> source = Tones(c.rate, c.rate, channelTones);
        std::string bytes = Snd(source, c.channels, c.rate, c.loop, c.samplesPerFrame);
        ASSERT_FALSE(bytes.empty());
        std::vector<int16_t> decoded = Decoded(bytes, c.loop, RATE);
        ASSERT_GE(decoded.size(), (size_t)RATE * c.channels);

        for (int channel = 0; channel < c.channels; channel++)
        {
            SCOPED_TRACE(channel);
            std::vector<double> frequencies;
            for (const auto& tone : tones[(size_t)channel])
                frequencies.push_back(tone.first);
            for (const auto& tone : tones[(size_t)(1 - channel)])
                frequencies.push_back(tone.first);
            ToneFit fit = TonesFit(Channel(decoded, c.channels, channel, RATE / 4, RATE / 2), RATE, frequencies);
            size_t own = tones[(size_t)channel].size();
            double level = 0.0;
            for (size_t i = 0; i < own; i++)
            {
                double amplitude = tones[(size_t)channel][i].second;
                level += amplitude * amplitude / 2.0;
                EXPECT_NEAR(0.0, Decibels(fit.amplitudes[i] / amplitude), 0.5) << frequencies[i] << " Hz";
            }
            // The other channel's tones do not leak across.
            for (size_t i = own; i < frequencies.size() && c.channels == 2; i++)
                EXPECT_LT(Decibels(fit.amplitudes[i] / 3000.0), -35.0) << frequencies[i] << " Hz";
            // Coding noise stays well below the sound.
            EXPECT_LT(Decibels(fit.residual / std::sqrt(level)), -24.0);
        }
    }
}

// A loop decoded page after page runs from its last frame into its first
// inside a page: the sound around each loop point is as close to the source
// as anywhere else, and every pass sounds the same.
TEST_F(SoundStreamTest, LoopRunsThroughItsLoopPointWithoutASeam)
{
    // 0.61 s: 61 frames, which is no whole number of 25-frame pages. 500 Hz
    // and 1500 Hz have whole cycles in 0.61 s, so the source loops cleanly.
    const int frames = 61;
    std::vector<int16_t> source = Tones(frames * 480, RATE, {{{500.0, 8000.0}, {1500.0, 3000.0}}});
    std::string bytes = Snd(source, 1, RATE, true);
    ASSERT_EQ(frames, FrameCountOf(bytes));
    std::vector<int16_t> decoded = Decoded(bytes, true, 4 * frames * 480);

    // Error against the source in 5 ms stretches; the first pass is left
    // out (the decoder starts with nothing to go on).
    const int cycle = frames * 480;
    const int stretch = 240;
    double worstSeam = 0.0;
    double worstElsewhere = 0.0;
    for (int start = cycle; start + stretch <= 4 * cycle; start += stretch / 2)
    {
        double error = 0.0;
        for (int i = start; i < start + stretch; i++)
        {
            double difference = (double)decoded[(size_t)i] - source[(size_t)(i % cycle)];
            error += difference * difference;
        }
        error = std::sqrt(error / stretch);
        bool seam = (start % cycle) > cycle - stretch || (start % cycle) == 0;
        (seam ? worstSeam : worstElsewhere) = std::max(seam ? worstSeam : worstElsewhere, error);
    }
    EXPECT_GT(worstSeam, 0.0);
    EXPECT_LT(worstSeam, 1.5 * worstElsewhere + 50.0);
    EXPECT_LT(worstElsewhere, 300.0);  // 8544 RMS of sound

    // Later passes repeat the second exactly.
    for (int i = 0; i < cycle; i++)
    {
        ASSERT_EQ(decoded[(size_t)(cycle + i)], decoded[(size_t)(2 * cycle + i)]) << i;
        ASSERT_EQ(decoded[(size_t)(cycle + i)], decoded[(size_t)(3 * cycle + i)]) << i;
    }
}

// A stream that does not loop ends in silence: its sound, then the
// decoder's delay, and the rest of the last page padded with zeros.
TEST_F(SoundStreamTest, EndIsPaddedWithSilence)
{
    const int count = 10000;
    std::vector<int16_t> source = Tones(count, RATE, {{{1000.0, 8000.0}}});
    std::string bytes = Snd(source, 1, RATE, false);
    int frames = FrameCountOf(bytes);
    EXPECT_EQ((count + SOUND_STREAM_ENCODER_DELAY + 479) / 480, frames);
    std::vector<int16_t> decoded = Decoded(bytes, false, 3 * 25 * 480);
    ASSERT_EQ((size_t)(3 * 25 * 480), decoded.size());

    // The sound arrives after the delay, the same as its source.
    std::vector<double> heard = Channel(decoded, 1, 0, SOUND_STREAM_ENCODER_DELAY + 2000, 6000);
    std::vector<double> original = Channel(source, 1, 0, 2000, 6000);
    double error = 0.0;
    for (size_t i = 0; i < heard.size(); i++)
        error += (heard[i] - original[i]) * (heard[i] - original[i]);
    EXPECT_LT(Decibels(std::sqrt(error / (double)heard.size()) / Rms(original)), -20.0);

    // Past the last frame every sample is zero.
    for (size_t i = (size_t)frames * 480; i < decoded.size(); i++)
        ASSERT_EQ(0, decoded[i]) << i;
}

// A frame that does not decode is concealed with a Warning; the frames
// after it play as they would have.
TEST_F(SoundStreamTest, DamagedFrameIsConcealedAndTheStreamGoesOn)
{
    std::vector<int16_t> source = Tones(RATE, RATE, {{{440.0, 8000.0}}});
    std::string bytes = Snd(source, 1, RATE, false);
    int frameSize = FrameSizeOf(bytes);
    std::vector<int16_t> clean = Decoded(bytes, false, RATE);

    // Frame 30 of 102: zeros are no valid frame.
    const int damaged = 30;
    std::string broken = bytes;
    broken.replace((size_t)(SOUND_STREAM_HEADER_SIZE + damaged * frameSize), (size_t)frameSize,
                   std::string((size_t)frameSize, '\0'));
    OutputCapture capture;
    std::vector<int16_t> decoded = Decoded(broken, false, RATE);
    int frames = FrameCountOf(bytes);
    EXPECT_TRUE(capture.WarningContains(("SoundStreamOpenALCelt::PagePrepare -- Unable to decode frame with " +
                                         std::to_string(frames - damaged - 1) + " frames remaining\n")
                                            .c_str()))
        << capture.WarningsGet();
    EXPECT_EQ(1, capture.WarningCountGet());
    ASSERT_EQ(clean.size(), decoded.size());

    // Until the damage the sound is the same; the concealed frame is no
    // louder than the tone; from a few frames on the two agree again.
    for (size_t i = 0; i < (size_t)damaged * 480; i++)
        ASSERT_EQ(clean[i], decoded[i]) << i;
    EXPECT_LT(Rms(Channel(decoded, 1, 0, damaged * 480, 480)), 1.2 * Rms(Channel(clean, 1, 0, damaged * 480, 480)));
    std::vector<double> after = Channel(decoded, 1, 0, (damaged + 4) * 480, 40 * 480);
    std::vector<double> expected = Channel(clean, 1, 0, (damaged + 4) * 480, 40 * 480);
    double error = 0.0;
    for (size_t i = 0; i < after.size(); i++)
        error += (after[i] - expected[i]) * (after[i] - expected[i]);
    EXPECT_LT(Decibels(std::sqrt(error / (double)after.size()) / Rms(expected)), -20.0);
}

// Headers are outside input: each of these is refused with its Warning
// before a decoder is made (several would make the decoder library abort
// the process), and the handle ends stopped.
TEST_F(SoundStreamTest, BadHeadersAreRefusedWithAWarning)
{
    Foreground();
    const std::string frames(10 * 120, '\x5a');
    const std::string mode = "SoundStreamOpenALCelt::Init -- Unable to create Celt mode.\n";
    const std::string channels = "SoundStreamOpenALCelt::Init -- Unsupported channel count: ";
    const std::string frameSize = "SoundStreamOpenALCelt::Init -- Unsupported compressed frame size: ";
    struct Case
    {
        const char* label;
        std::string bytes;
        std::string warning;
    };
    std::vector<Case> cases = {
        {"empty file", "", "SoundManagerOpenAL::StreamPlayHelper -- Unsupported encoding (0) for file: Sounds/Bad\n"},
        {"encoding 2", SndHeader(2, RATE, 10, 120, 480, 1) + frames,
         "SoundManagerOpenAL::StreamPlayHelper -- Unsupported encoding (2) for file: Sounds/Bad\n"},
        {"header cut short", SndHeader(1, RATE, 10, 120, 480, 1).substr(0, 10),
         "SoundStreamOpenALCelt::Init -- Header incomplete: 10 of 24 bytes\n"},
        {"rate 0", SndHeader(1, 0, 10, 120, 480, 1) + frames, "SoundStreamOpenALCelt::Init -- Sample rate too low: 0\n"},
        {"rate 999", SndHeader(1, 999, 10, 120, 480, 1) + frames,
         "SoundStreamOpenALCelt::Init -- Sample rate too low: 999\n"},
        {"negative rate", SndHeader(1, -48000, 10, 120, 480, 1) + frames,
         "SoundStreamOpenALCelt::Init -- Sample rate too low: -48000\n"},
        {"no samples per frame", SndHeader(1, RATE, 10, 120, 0, 1) + frames,
         "SoundStreamOpenALCelt::Init -- Not enough samples per frame: 0\n"},
        {"negative samples per frame", SndHeader(1, RATE, 10, 120, -480, 1) + frames,
         "SoundStreamOpenALCelt::Init -- Not enough samples per frame: -480\n"},
        // Configurations the decoder library aborts on.
        {"44100 Hz, 120", SndHeader(1, 44100, 10, 120, 120, 1) + frames, mode},
        {"44100 Hz, 512", SndHeader(1, 44100, 10, 120, 512, 2) + frames, mode},
        {"44100 Hz, 960", SndHeader(1, 44100, 10, 120, 960, 1) + frames, mode},
        {"48000 Hz, 128", SndHeader(1, RATE, 10, 120, 128, 1) + frames, mode},
        {"48000 Hz, 256", SndHeader(1, RATE, 10, 120, 256, 1) + frames, mode},
        {"48000 Hz, 512", SndHeader(1, RATE, 10, 120, 512, 2) + frames, mode},
        {"48000 Hz, 1024", SndHeader(1, RATE, 10, 120, 1024, 1) + frames, mode},
        {"96000 Hz, 256", SndHeader(1, 96000, 10, 120, 256, 1) + frames, mode},
        // Nobody has shown these safe either; some crash the library.
        {"22050 Hz, 480", SndHeader(1, 22050, 10, 120, 480, 1) + frames, mode},
        {"24000 Hz, 480", SndHeader(1, 24000, 10, 120, 480, 1) + frames, mode},
        {"48000 Hz, 500", SndHeader(1, RATE, 10, 120, 500, 1) + frames, mode},
        {"huge frames", SndHeader(1, RATE, 10, 120, 0x40000000, 2) + frames, mode},
        {"huge rate", SndHeader(1, 0x7fffffff, 10, 120, 480, 1) + frames, mode},
        {"no channels", SndHeader(1, RATE, 10, 120, 480, 0) + frames, channels + "0\n"},
        {"three channels", SndHeader(1, RATE, 10, 120, 480, 3) + frames, channels + "3\n"},
        {"negative channels", SndHeader(1, RATE, 10, 120, 480, -1) + frames, channels + "-1\n"},
        {"empty frames", SndHeader(1, RATE, 10, 0, 480, 1) + frames, frameSize + "0\n"},
        {"negative frame size", SndHeader(1, RATE, 10, -120, 480, 1) + frames, frameSize + "-120\n"},
        {"frames past the decoder's limit", SndHeader(1, RATE, 1, 1276, 480, 1) + std::string(1276, 'x'),
         frameSize + "1276\n"},
        {"huge frame size", SndHeader(1, RATE, 1, 0x7fffffff, 480, 1) + frames, frameSize + "2147483647\n"},
        {"no frames", SndHeader(1, RATE, 0, 120, 480, 1) + frames,
         "SoundStreamOpenALCelt::Init -- 0 frames of 120 bytes do not fit the file (1200 bytes of frames)\n"},
        {"negative frame count", SndHeader(1, RATE, -1, 120, 480, 1) + frames,
         "SoundStreamOpenALCelt::Init -- -1 frames of 120 bytes do not fit the file (1200 bytes of frames)\n"},
        {"one frame too many", SndHeader(1, RATE, 11, 120, 480, 1) + frames,
         "SoundStreamOpenALCelt::Init -- 11 frames of 120 bytes do not fit the file (1200 bytes of frames)\n"},
        {"frame count overflows", SndHeader(1, RATE, 0x7fffffff, 1275, 480, 1) + frames,
         "SoundStreamOpenALCelt::Init -- 2147483647 frames of 1275 bytes do not fit the file (1200 bytes of frames)\n"},
        {"frames cut short", SndHeader(1, RATE, 10, 120, 480, 1) + frames.substr(0, 1100),
         "SoundStreamOpenALCelt::Init -- 10 frames of 120 bytes do not fit the file (1100 bytes of frames)\n"},
    };

    SoundStreamSource handle;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        SndWrite("Sounds/Bad", c.bytes);
        OutputCapture capture;
        theSoundManager.StreamRequest(&handle, "Sounds/Bad", true, 1, 100, Point3F(), Point3F(), &fileManager);
        theSoundManager.Flush();
        EXPECT_TRUE(capture.WarningContains(c.warning.c_str())) << capture.WarningsGet();
        EXPECT_EQ(1, capture.WarningCountGet()) << capture.WarningsGet();
        EXPECT_TRUE(handle.StoppedCheck());
        EXPECT_EQ(nullptr, handle.stream);
    }

    // Missing and unreadable files.
    OutputCapture capture;
    theSoundManager.StreamRequest(&handle, "Sounds/Nothing", true, 1, 100, Point3F(), Point3F(), &fileManager);
    theSoundManager.Flush();
    EXPECT_TRUE(capture.WarningContains(
        "SoundManagerOpenAL::StreamPlayHelper -- unable to find sound stream file: \"Sounds/Nothing.snd\"\n"))
        << capture.WarningsGet();
    EXPECT_TRUE(handle.StoppedCheck());
    std::filesystem::create_directories(folder.Get("Sounds/Folder.snd"));
    theSoundManager.StreamRequest(&handle, "Sounds/Folder", true, 1, 100, Point3F(), Point3F(), &fileManager);
    theSoundManager.Flush();
    EXPECT_TRUE(handle.StoppedCheck());
    EXPECT_GE(capture.WarningCountGet(), 2);
    EXPECT_EQ(0, theSoundManager.MessageHandledCountGet(SOUND_MESSAGE_STREAM_STOP));
}

// Every configuration the stream accepts is decoded, from real frames and
// from random bytes of every length, mono and stereo. Run in a child
// process, so that a configuration the library cannot take fails this test
// instead of ending the test program.
TEST(SoundStreamSafety, EveryAcceptedConfigurationDecodesAnything)
{
    const char* childVariable = "AMBREL_SOUND_SAFETY_CHILD";
    if (std::getenv(childVariable))
    {
        FileTestFolder folder;
        FileManagerStdio fileManager;
        ASSERT_TRUE(fileManager.Init(folder.Get().c_str()));
        unsigned random = 12345;
        for (int index = 0; index < SoundStreamOpenALCelt::SafeConfigurationCountGet(); index++)
        {
            int rate = 0;
            int samplesPerFrame = 0;
            SoundStreamOpenALCelt::SafeConfigurationGet(index, &rate, &samplesPerFrame);
            for (int channels = 1; channels <= 2; channels++)
            {
                SCOPED_TRACE(std::to_string(rate) + " Hz, " + std::to_string(samplesPerFrame) + " samples, " +
                             std::to_string(channels) + " channels");
                std::vector<std::vector<std::pair<double, double>>> tones(
                    (size_t)channels, std::vector<std::pair<double, double>>{{330.0, 9000.0}, {5000.0, 2000.0}});
                std::string real = Snd(Tones(rate / 2, rate, tones), channels, rate, true, samplesPerFrame);
                ASSERT_FALSE(real.empty());
                folder.Write("Real.snd", real);
                std::vector<int16_t> decoded = StreamDecode(&fileManager, "Real.snd", true, rate);
                EXPECT_GT(Rms(Channel(decoded, channels, 0, (size_t)rate / 2, (size_t)rate / 4)), 3000.0);

                for (int frameSize : {1, 2, 3, 7, 60, 200, 777, 1275})
                {
                    const int frames = 200;
                    std::string noise = SndHeader(1, rate, frames, frameSize, samplesPerFrame, channels);
                    for (int i = 0; i < frames * frameSize; i++)
                    {
                        random = random * 1103515245u + 12345u;
                        // Some frames all zeros or all ones, the rest random.
                        int frame = i / frameSize;
                        noise.push_back(frame % 9 == 0 ? '\0' : frame % 9 == 1 ? '\xff' : (char)(random >> 16));
                    }
                    folder.Write("Noise.snd", noise);
                    std::vector<int16_t> noiseDecoded = StreamDecode(&fileManager, "Noise.snd", true, 3 * frames * samplesPerFrame);
                    EXPECT_GE(noiseDecoded.size(), (size_t)(3 * frames * samplesPerFrame * channels));
                }
            }
        }
        fileManager.Deinit();
        std::printf("decoded every configuration\n");
        return;
    }

    FileTestFolder folder;
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string command = std::string(childVariable) + "=1 '" + self +
                          "' --gtest_filter=SoundStreamSafety.EveryAcceptedConfigurationDecodesAnything > '" +
                          folder.Get("child.txt") + "' 2>&1";
    int status = std::system(command.c_str());
    std::string output = folder.Read("child.txt");
    EXPECT_EQ(0, status) << output;
    EXPECT_NE(std::string::npos, output.find("decoded every configuration")) << output;
    EXPECT_NE(std::string::npos, output.find("[  PASSED  ] 1 test")) << output;
}

// The encoder refuses what it cannot make, leaving the output as it was.
TEST(SoundStreamEncoderInput, UnsupportedInputIsRefused)
{
    std::vector<int16_t> samples = Tones(4800, RATE, {{{440.0, 1000.0}}, {{440.0, 1000.0}}, {{440.0, 1000.0}}});
    struct Case
    {
        const char* label;
        int frameCount;
        int channels;
        int rate;
        int samplesPerFrame;
        int frameBytes;
        const char* warning;
    };
    const Case cases[] = {
        {"no samples", 0, 1, RATE, 480, 0, "SoundStreamEncoder::Encode -- No samples to encode\n"},
        {"three channels", 1600, 3, RATE, 480, 0, "SoundStreamEncoder::Encode -- Unsupported channel count: 3\n"},
        {"rate 500", 4800, 1, 500, 480, 0, "SoundStreamEncoder::Encode -- Unsupported sample rate: 500\n"},
        {"unsafe frame size", 4800, 1, RATE, 256, 0,
         "SoundStreamEncoder::Encode -- Unsupported frame size: 256 samples at 48000 Hz\n"},
        {"frames too big", 4800, 1, RATE, 480, 1276, "SoundStreamEncoder::Encode -- Unsupported compressed frame size: 1276\n"},
        {"negative frame size", 4800, 1, RATE, 480, -1, "SoundStreamEncoder::Encode -- Unsupported compressed frame size: -1\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Table<unsigned char> bytes;
        bytes.Init();
        bytes.Add(7);
        OutputCapture capture;
        EXPECT_FALSE(SoundStreamEncoder::Encode(samples.data(), c.frameCount, c.channels, c.rate, c.samplesPerFrame,
                                                c.frameBytes, false, &bytes));
        EXPECT_TRUE(capture.WarningContains(c.warning)) << capture.WarningsGet();
        ASSERT_EQ(1, bytes.SizeGet());
        EXPECT_EQ(7, bytes[0]);
        bytes.Deinit();
    }
}
