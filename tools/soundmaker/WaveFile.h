#pragma once

// Writing 16-bit PCM WAV files and measuring what was written.

#include <cstdint>
#include <string>
#include <vector>

namespace SoundMaker
{
    // Rounds to 16 bits (clamped; callers keep their peaks well below full
    // scale, so the clamp never acts).
    std::vector<int16_t> SamplesQuantize(const std::vector<float>& samples);

    // "RIFF" / "WAVE" / "fmt " (PCM, mono, 16 bits) / "data". False when the
    // file cannot be written.
    bool WaveWrite(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);

    struct WaveMeasure
    {
        double seconds;
        double peakDecibels;   // dBFS
        double rmsDecibels;    // dBFS
        double mean;           // in sample units
        int first, last;       // the first and the last sample
        int boundaryJump;      // |first - last|: the step across the loop point
        int boundaryBend;      // |(first - last) - (last - before last)|: change of slope there
        double localStep;      // RMS of the steps near the loop point (both sides, the loop point excluded)
        double localBend;      // RMS of the slope changes there
    };

    WaveMeasure WaveMeasureGet(const std::vector<int16_t>& samples, int sampleRate);
}
