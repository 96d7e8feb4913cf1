/*
 * Turns float samples into 16-bit integers, writes them as a mono PCM WAV file, and measures a
 * sample buffer for level and for how smoothly it loops. Quantising comes first, and both the
 * writer and the measurer take its int16_t output. The measurer reads the buffer as a ring, so the
 * last samples sit just before the first.
 */
#include "WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace SoundMaker
{
    namespace
    {
        // Little-endian: the low byte goes first, so 0x1234 is written as 34 12.
        void Put16(std::vector<unsigned char>& bytes, uint32_t value)
        {
            bytes.push_back((unsigned char)(value & 0xff));
            bytes.push_back((unsigned char)((value >> 8) & 0xff));
        }

        // The low 16 bits go first, which makes the whole 32-bit value little-endian as RIFF
        // requires.
        void Put32(std::vector<unsigned char>& bytes, uint32_t value)
        {
            Put16(bytes, value & 0xffff);
            Put16(bytes, value >> 16);
        }

        void PutId(std::vector<unsigned char>& bytes, const char* id) { bytes.insert(bytes.end(), id, id + 4); }

        // A zero level has no logarithm, so it maps to a fixed floor of -200 dB.
        double Decibels(double level) { return level > 0.0 ? 20.0 * std::log10(level) : -200.0; }
    }

    std::vector<int16_t> SamplesQuantize(const std::vector<float>& samples)
    {
        std::vector<int16_t> out(samples.size());
        for (size_t i = 0; i < samples.size(); i++)
        {
            // Scaling by 32767 turns 1.0 into 32767 and -1.0 into -32767; 1.2 rounds to 39320, and
            // the next line clamps that to 32767.
            long value = std::lround((double)samples[i] * 32767.0);
            out[i] = (int16_t)std::max(-32768L, std::min(32767L, value));
        }
        return out;
    }

    bool WaveWrite(const std::string& path, const std::vector<int16_t>& samples, int sampleRate)
    {
        const uint32_t channels = 1;
        const uint32_t bits = 16;
        const uint32_t blockAlign = channels * bits / 8;
        const uint32_t dataSize = (uint32_t)samples.size() * blockAlign;
        std::vector<unsigned char> bytes;
        bytes.reserve(44 + dataSize);
        PutId(bytes, "RIFF");
        // The RIFF size counts everything after its own 8 bytes, which is 36 header bytes plus the
        // data: 22050 samples give 44100 + 36 = 44136.
        Put32(bytes, 36 + dataSize);
        PutId(bytes, "WAVE");
        PutId(bytes, "fmt ");
        Put32(bytes, 16);
        Put16(bytes, 1);  // PCM
        Put16(bytes, channels);
        Put32(bytes, (uint32_t)sampleRate);
        Put32(bytes, (uint32_t)sampleRate * blockAlign);
        Put16(bytes, blockAlign);
        Put16(bytes, bits);
        PutId(bytes, "data");
        Put32(bytes, dataSize);
        for (int16_t sample : samples)
        {
            // The cast keeps the two's-complement bits, so -1 is written as ff ff.
            Put16(bytes, (uint16_t)sample);
        }

        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
        {
            return false;
        }
        bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // fclose is checked as well, because buffered bytes can fail when they are flushed; the
        // result is true only if both steps succeed.
        return std::fclose(file) == 0 && written;
    }

    WaveMeasure WaveMeasureGet(const std::vector<int16_t>& samples, int sampleRate)
    {
        WaveMeasure measure = {};
        long count = (long)samples.size();
        if (count < 4)
        {
            return measure;
        }
        double peak = 0.0, sumSquares = 0.0, sum = 0.0;
        for (int16_t sample : samples)
        {
            // Taking abs on int avoids overflow at -32768, which then measures as exactly 0 dBFS
            // after division by 32768.
            peak = std::max(peak, (double)std::abs((int)sample));
            sumSquares += (double)sample * sample;
            sum += sample;
        }
        measure.seconds = (double)count / sampleRate;
        measure.peakDecibels = Decibels(peak / 32768.0);
        measure.rmsDecibels = Decibels(std::sqrt(sumSquares / count) / 32768.0);
        measure.mean = sum / count;
        measure.first = samples[0];
        measure.last = samples[(size_t)count - 1];

        // Read as a loop: sample i - 1 of sample 0 is the last one.
        auto at = [&](long i) { return (int)samples[(size_t)(((i % count) + count) % count)]; };
        measure.boundaryJump = std::abs(at(0) - at(-1));
        measure.boundaryBend = std::abs((at(0) - at(-1)) - (at(-1) - at(-2)));
        // The window is at most a quarter of the buffer: 22050 samples give a window of 256, and
        // with three positions skipped, 510 steps and bends are averaged.
        const long window = std::min(256L, count / 4);
        double steps = 0.0, bends = 0.0;
        long stepCount = 0;
        for (long i = -window; i <= window; i++)
        {
            if (i == 0 || i == -1 || i == 1)
            {
                continue;  // the steps and bends that touch the loop point
            }
            double step = at(i) - at(i - 1);
            double bend = (at(i) - at(i - 1)) - (at(i - 1) - at(i - 2));
            steps += step * step;
            bends += bend * bend;
            stepCount++;
        }
        measure.localStep = std::sqrt(steps / stepCount);
        measure.localBend = std::sqrt(bends / stepCount);
        return measure;
    }
}
