#include "sound/SoundResampler.h"

#include <cmath>

#include "core/Memory.h"

namespace Ambrel
{
    namespace
    {
        // Zero crossings of the sinc on each side, table entries per zero
        // crossing, the window's shape and how far below the lower Nyquist
        // frequency the cut-off lies (room for the transition band).
        const int ZERO_CROSSINGS = 32;
        const int TABLE_STEPS = 512;
        const double KAISER_BETA = 9.0;
        const double CUTOFF = 0.92;
        const int CHANNELS_MAX = 8;

        const double PI = 3.14159265358979323846;

        // The modified Bessel function of the first kind, order 0.
        double BesselI0(double x)
        {
            double sum = 1.0;
            double term = 1.0;
            double quarter = x * x / 4.0;
            for (int k = 1; k < 64; k++)
            {
                term *= quarter / ((double)k * (double)k);
                sum += term;
                if (term < sum * 1e-17)
                    break;
            }
            return sum;
        }
    }

    bool SoundResampler::Resample(const float* input, int inputFrameCount, int channels, bool periodic, double step,
                                  float* output, int outputFrameCount)
    {
        if (!input || !output || inputFrameCount <= 0 || outputFrameCount <= 0 || channels <= 0 ||
            channels > CHANNELS_MAX || !(step > 0.0))
            return false;

        // The kernel at x = i / TABLE_STEPS zero crossings, one entry past
        // the end for the interpolation.
        const int tableSize = ZERO_CROSSINGS * TABLE_STEPS + 2;
        float* table = (float*)MemoryAllocateLogged(sizeof(float) * (size_t)tableSize, HEAP_TEMP, 16, __FILE__, __LINE__);
        if (!table)
            return false;
        double windowScale = 1.0 / BesselI0(KAISER_BETA);
        for (int i = 0; i < tableSize; i++)
        {
            double x = (double)i / TABLE_STEPS;
            double ratio = x / ZERO_CROSSINGS;
            double window = ratio < 1.0 ? BesselI0(KAISER_BETA * std::sqrt(1.0 - ratio * ratio)) * windowScale : 0.0;
            double sinc = i == 0 ? 1.0 : std::sin(PI * x) / (PI * x);
            table[i] = (float)(sinc * window);
        }

        // Downsampling stretches the kernel so that it cuts below the output's
        // Nyquist frequency; the gain follows the stretch.
        double scale = (step > 1.0 ? 1.0 / step : 1.0) * CUTOFF;
        double reach = ZERO_CROSSINGS / scale;
        double tableScale = scale * TABLE_STEPS;

        double sums[CHANNELS_MAX];
        for (int n = 0; n < outputFrameCount; n++)
        {
            double position = (double)n * step;
            long first = (long)std::ceil(position - reach);
            long last = (long)std::floor(position + reach);
            for (int c = 0; c < channels; c++)
                sums[c] = 0.0;
            for (long k = first; k <= last; k++)
            {
                long index = k;
                if (periodic)
                {
                    index %= inputFrameCount;
                    if (index < 0)
                        index += inputFrameCount;
                }
                else if (k < 0 || k >= inputFrameCount)
                {
                    continue;
                }
                double at = std::fabs(position - (double)k) * tableScale;
                int entry = (int)at;
                if (entry >= ZERO_CROSSINGS * TABLE_STEPS)
                    continue;
                double fraction = at - (double)entry;
                double weight = table[entry] + fraction * (table[entry + 1] - table[entry]);
                const float* frame = input + (size_t)index * (size_t)channels;
                for (int c = 0; c < channels; c++)
                    sums[c] += weight * frame[c];
            }
            float* out = output + (size_t)n * (size_t)channels;
            for (int c = 0; c < channels; c++)
                out[c] = (float)(sums[c] * scale);
        }

        MemoryFree(table);
        return true;
    }
}
