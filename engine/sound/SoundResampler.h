#pragma once

// Band-limited resampling of interleaved float samples with a
// Kaiser-windowed sinc (32 zero crossings each side, read from a table with
// linear interpolation): the pass band is flat to about 0.43 of the lower
// of the two sample rates, and what lies above half that rate is
// suppressed by about 90 dB instead of folding back as aliases.
//
// Periodic input is read as one cycle of an endless loop, so the output is
// itself a seamless loop; other input is taken as silence outside its
// frames.
//
//     // 22050 Hz to 48000 Hz, mono:
//     SoundResampler::Resample(in, inFrames, 1, false, 22050.0 / 48000.0, out, outFrames);

namespace Ambrel
{
    class SoundResampler
    {
    public:
        // Output frame n is the input read at frame position n * step
        // (step = input rate / output rate), low-passed below the lower of
        // the two Nyquist frequencies. False (output untouched) when a count
        // or the step is not positive or the memory for the filter table is
        // not at hand.
        static bool Resample(const float* input, int inputFrameCount, int channels, bool periodic, double step,
                             float* output, int outputFrameCount);

    private:
        SoundResampler() = delete;
    };
}
