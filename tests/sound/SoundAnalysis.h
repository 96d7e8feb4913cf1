#pragma once

// Measures for the sound tests: tones fitted to a stretch of samples, and
// the spectrum of a stretch in bands.

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace SoundTest
{
    // One channel of interleaved samples, as doubles.
    inline std::vector<double> Channel(const std::vector<int16_t>& samples, int channels, int channel, size_t first,
                                       size_t count)
    {
        std::vector<double> values;
        for (size_t i = first; i < first + count && (i * channels + channel) < samples.size(); i++)
            values.push_back(samples[i * channels + channel]);
        return values;
    }

    struct ToneFit
    {
        std::vector<double> amplitudes;  // of each frequency asked for
        double residual = 0.0;           // RMS of what the tones leave
        std::vector<double> rest;        // what the tones leave
    };

    // Fits sines of the given frequencies (each a whole number of cycles in
    // the stretch, so they are orthogonal) and measures what is left.
    inline ToneFit TonesFit(const std::vector<double>& values, int rate, const std::vector<double>& frequencies)
    {
        const double pi = 3.14159265358979;
        ToneFit fit;
        std::vector<double> rest = values;
        size_t n = values.size();
        for (double frequency : frequencies)
        {
            double a = 0.0;
            double b = 0.0;
            for (size_t i = 0; i < n; i++)
            {
                double phase = 2.0 * pi * frequency * (double)i / rate;
                a += values[i] * std::cos(phase);
                b += values[i] * std::sin(phase);
            }
            a *= 2.0 / (double)n;
            b *= 2.0 / (double)n;
            fit.amplitudes.push_back(std::sqrt(a * a + b * b));
            for (size_t i = 0; i < n; i++)
            {
                double phase = 2.0 * pi * frequency * (double)i / rate;
                rest[i] -= a * std::cos(phase) + b * std::sin(phase);
            }
        }
        double sum = 0.0;
        for (double value : rest)
            sum += value * value;
        fit.residual = n ? std::sqrt(sum / (double)n) : 0.0;
        fit.rest = rest;
        return fit;
    }

    inline double Rms(const std::vector<double>& values)
    {
        double sum = 0.0;
        for (double value : values)
            sum += value * value;
        return values.empty() ? 0.0 : std::sqrt(sum / (double)values.size());
    }

    inline double Decibels(double ratio) { return 20.0 * std::log10(ratio); }

    // Mean square of the sound in octave bands from 62.5 Hz up (band k
    // spans 62.5 * 2^k to twice that), from Hann-windowed stretches of 4096
    // samples; the same sound gives the same bands at any sample rate.
    inline std::vector<double> OctaveBands(const std::vector<double>& values, int rate, int bandCount)
    {
        const size_t size = 4096;
        const double pi = 3.14159265358979;
        std::vector<double> bands((size_t)bandCount, 0.0);
        double windowSquares = 0.0;
        for (size_t i = 0; i < size; i++)
            windowSquares += std::pow(0.5 - 0.5 * std::cos(2.0 * pi * (double)i / size), 2.0);
        int stretches = 0;
        for (size_t start = 0; start + size <= values.size(); start += size / 2)
        {
            std::vector<std::complex<double>> data(size);
            for (size_t i = 0; i < size; i++)
                data[i] = values[start + i] * (0.5 - 0.5 * std::cos(2.0 * pi * (double)i / size));
            // Iterative radix-2 transform.
            for (size_t i = 1, j = 0; i < size; i++)
            {
                size_t bit = size >> 1;
                for (; j & bit; bit >>= 1)
                    j ^= bit;
                j ^= bit;
                if (i < j)
                    std::swap(data[i], data[j]);
            }
            for (size_t length = 2; length <= size; length <<= 1)
            {
                std::complex<double> step = std::polar(1.0, -2.0 * pi / (double)length);
                for (size_t i = 0; i < size; i += length)
                {
                    std::complex<double> w = 1.0;
                    for (size_t k = 0; k < length / 2; k++)
                    {
                        std::complex<double> u = data[i + k];
                        std::complex<double> v = data[i + k + length / 2] * w;
                        data[i + k] = u + v;
                        data[i + k + length / 2] = u - v;
                        w *= step;
                    }
                }
            }
            for (size_t bin = 1; bin < size / 2; bin++)
            {
                double frequency = (double)bin * rate / size;
                int band = (int)std::floor(std::log2(frequency / 62.5));
                if (band >= 0 && band < bandCount)
                    bands[(size_t)band] += 2.0 * std::norm(data[bin]) / ((double)size * windowSquares);
            }
            stretches++;
        }
        for (double& band : bands)
            band /= stretches > 0 ? stretches : 1;
        return bands;
    }
}
