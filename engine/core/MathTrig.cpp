#include "core/MathTrig.h"

#include <cmath>

namespace Ambrel
{
    namespace
    {
        // 4096 / 360 in single precision (11.377778).
        const float DEGREES_TO_INDEX = 4096.0f / 360.0f;

        struct SinTable
        {
            float values[SIN_TABLE_SIZE];

            SinTable()
            {
                const double twoPi = 6.283185307179586476925286766559;
                for (int i = 0; i < SIN_TABLE_SIZE; i++)
                {
                    // Round to 6 decimals as an integer count of millionths,
                    // so no entry becomes -0 and entry 1024 is exactly 1.
                    long long millionths = std::llround(std::sin(twoPi * i / SIN_TABLE_SIZE) * 1000000.0);
                    values[i] = (float)((double)millionths / 1000000.0);
                }
            }
        };

        // Filled during static initialisation, before anything can ask for it
        // through the accessor below.
        const SinTable& SinTableInstanceGet()
        {
            static const SinTable table;
            return table;
        }

        const SinTable& sinTableAtStart = SinTableInstanceGet();

        int IndexGet(float degrees)
        {
            float scaled = degrees * DEGREES_TO_INDEX;
            if (scaled > -2147483648.0f && scaled < 2147483648.0f)
            {
                return (int)scaled & (SIN_TABLE_SIZE - 1);
            }
            if (std::isnan(scaled) || std::isinf(scaled))
            {
                return 0;
            }
            // Beyond the int range every float is a whole number: the low bits
            // of its two's-complement value are its remainder modulo 4096.
            long long whole = (long long)std::fmod(scaled, (float)SIN_TABLE_SIZE);
            return (int)(whole & (SIN_TABLE_SIZE - 1));
        }
    }

    float SinDeg(float degrees)
    {
        (void)sinTableAtStart;
        return SinTableInstanceGet().values[IndexGet(degrees)];
    }

    float CosDeg(float degrees)
    {
        return SinDeg(degrees + 90.0f);
    }

    float SinTableGet(int index)
    {
        return SinTableInstanceGet().values[index & (SIN_TABLE_SIZE - 1)];
    }
}
