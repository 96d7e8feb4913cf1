// Resampling: tones in the pass band come out as the same tones at the new
// rate, tones that the new rate can not carry are removed instead of
// folding back, and a loop stays a loop through its ends.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "SoundAnalysis.h"
#include "sound/SoundResampler.h"

using namespace Ambrel;
using namespace SoundTest;

namespace
{
    const double PI = 3.14159265358979;

    std::vector<float> Sine(int count, int rate, double frequency, double amplitude, double phase = 0.0)
    {
        std::vector<float> samples((size_t)count);
        for (int i = 0; i < count; i++)
            samples[(size_t)i] = (float)(amplitude * std::sin(2.0 * PI * frequency * i / rate + phase));
        return samples;
    }

    // RMS difference from the same tone at the new rate over [first, last),
    // relative to the tone, in dB.
    double ErrorDecibels(const std::vector<float>& output, int rate, double frequency, double amplitude, size_t first,
                         size_t last, double phase = 0.0)
    {
        double sum = 0.0;
        for (size_t i = first; i < last; i++)
        {
            double expected = amplitude * std::sin(2.0 * PI * frequency * (double)i / rate + phase);
            sum += (output[i] - expected) * (output[i] - expected);
        }
        return Decibels(std::sqrt(sum / (double)(last - first)) / (amplitude / std::sqrt(2.0)));
    }
}

TEST(SoundResamplerTest, PassBandTonesKeepTheirShape)
{
    struct Case
    {
        int from;
        int to;
        double frequency;
    };
    // Up to 0.43 of the lower rate, the tone is the tone.
    const Case cases[] = {{22050, 48000, 440.0}, {22050, 48000, 9000.0}, {44100, 48000, 15000.0},
                          {96000, 48000, 1000.0}, {96000, 48000, 20000.0}, {8000, 48000, 3000.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + ", " + std::to_string(c.frequency));
        std::vector<float> input = Sine(c.from, c.from, c.frequency, 0.5);
        std::vector<float> output((size_t)c.to);
        ASSERT_TRUE(SoundResampler::Resample(input.data(), c.from, 1, false, (double)c.from / c.to, output.data(),
                                             c.to));
        // Away from the ends, where the filter reaches past the input.
        EXPECT_LT(ErrorDecibels(output, c.to, c.frequency, 0.5, (size_t)c.to / 10, (size_t)c.to * 9 / 10), -60.0);
    }
}

TEST(SoundResamplerTest, ToneAboveTheNewNyquistFrequencyIsRemoved)
{
    // 30 kHz at 96000 Hz would fold back to 18 kHz at 48000 Hz.
    std::vector<float> input = Sine(96000, 96000, 30000.0, 0.5);
    std::vector<float> output(48000);
    ASSERT_TRUE(SoundResampler::Resample(input.data(), 96000, 1, false, 2.0, output.data(), 48000));
    std::vector<double> middle(output.begin() + 4800, output.end() - 4800);
    EXPECT_LT(Decibels(Rms(middle) / (0.5 / std::sqrt(2.0))), -80.0);
}

TEST(SoundResamplerTest, PeriodicInputStaysALoop)
{
    // 441 cycles of a cosine in 22050 samples, stretched to 48000 samples:
    // the output is the same 441 cycles, right to both ends, in both
    // channels.
    const int count = 22050;
    const double cosine = PI / 2.0;
    std::vector<float> mono = Sine(count, count, 441.0, 0.5, cosine);
    std::vector<float> stereo((size_t)count * 2);
    for (int i = 0; i < count; i++)
    {
        stereo[(size_t)i * 2] = mono[(size_t)i];
        stereo[(size_t)i * 2 + 1] = -mono[(size_t)i];
    }
    std::vector<float> output(48000 * 2);
    ASSERT_TRUE(SoundResampler::Resample(stereo.data(), count, 2, true, (double)count / 48000, output.data(), 48000));
    std::vector<float> left(48000);
    std::vector<float> right(48000);
    for (int i = 0; i < 48000; i++)
    {
        left[(size_t)i] = output[(size_t)i * 2];
        right[(size_t)i] = -output[(size_t)i * 2 + 1];
    }
    EXPECT_LT(ErrorDecibels(left, 48000, 441.0, 0.5, 0, 100, cosine), -60.0);
    EXPECT_LT(ErrorDecibels(left, 48000, 441.0, 0.5, 47900, 48000, cosine), -60.0);
    EXPECT_LT(ErrorDecibels(right, 48000, 441.0, 0.5, 0, 48000, cosine), -60.0);

    // Read as a one-off sound instead, the start is cut off.
    ASSERT_TRUE(SoundResampler::Resample(stereo.data(), count, 2, false, (double)count / 48000, output.data(), 48000));
    for (int i = 0; i < 48000; i++)
        left[(size_t)i] = output[(size_t)i * 2];
    EXPECT_GT(ErrorDecibels(left, 48000, 441.0, 0.5, 0, 100, cosine), -40.0);
}

TEST(SoundResamplerTest, NothingToResampleIsRefused)
{
    float input[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    float output[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    EXPECT_FALSE(SoundResampler::Resample(input, 0, 1, false, 1.0, output, 4));
    EXPECT_FALSE(SoundResampler::Resample(input, 4, 1, false, 0.0, output, 4));
    EXPECT_FALSE(SoundResampler::Resample(input, 4, 1, false, NAN, output, 4));
    EXPECT_FALSE(SoundResampler::Resample(input, 4, 0, false, 1.0, output, 4));
    EXPECT_FALSE(SoundResampler::Resample(input, 4, 1, false, 1.0, output, 0));
    EXPECT_EQ(9.0f, output[0]);
}
