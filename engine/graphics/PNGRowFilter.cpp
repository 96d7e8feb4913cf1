/*
 * Reverses PNG's per-row filters in place, turning a filtered scanline back into raw bytes using
 * the row above (null for the first row). Unfilter checks that the row holds a whole number of
 * pixels, then dispatches on the filter type to Sub, Up, Average or Paeth. With SSE2 and 3- or
 * 4-byte pixels these use register-wide loops; otherwise they use byte loops. UnfilterReference
 * applies all four rules byte by byte and takes the rows that are not a whole number of pixels.
 * Every rule adds its predictor mod 256 and walks left to right, because each byte's left
 * neighbour must already be unfiltered.
 */
#include "graphics/PNGRowFilter.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Ambrel
{
    namespace
    {
        inline int PaethPredict(int a, int b, int c)
        {
            // p and q give the three PNG distances without forming a + b - c: pa = |b - c|, pb =
            // |a - c|, pc = |a + b - 2c|. Example a = 10, b = 20, c = 15: pa = pb = 5 and pc = 0,
            // so c wins.
            int p = b - c;
            int q = a - c;
            int pa = abs(p);
            int pb = abs(q);
            int pc = abs(p + q);
            // Ties prefer a, then b, as the PNG specification requires.
            if ((pa <= pb) && (pa <= pc))
            {
                return a;
            }
            return (pb <= pc) ? b : c;
        }

        void UpApply(uint8_t* row, const uint8_t* previousRow, int rowBytes)
        {
            int i = 0;
#if defined(__SSE2__)
            // Sixteen bytes per step with wrapping byte adds. For example, 37 bytes take two wide
            // steps and a 5-byte tail.
            for (; i + 16 <= rowBytes; i += 16)
            {
                __m128i x = _mm_loadu_si128((const __m128i*)(row + i));
                __m128i b = _mm_loadu_si128((const __m128i*)(previousRow + i));
                _mm_storeu_si128((__m128i*)(row + i), _mm_add_epi8(x, b));
            }
#endif
            for (; i < rowBytes; i++)
            {
                row[i] = (uint8_t)(row[i] + previousRow[i]);
            }
        }

        // Byte-wise rules for any pixel size; also the path for pixel sizes
        // without a wide version.
        void SubApplyBytes(uint8_t* row, int rowBytes, int bytesPerPixel)
        {
            // The first pixel's left neighbour counts as zero, so those bytes stay as they are.
            for (int i = bytesPerPixel; i < rowBytes; i++)
            {
                row[i] = (uint8_t)(row[i] + row[i - bytesPerPixel]);
            }
        }

        void AverageApplyBytes(uint8_t* row, const uint8_t* previousRow, int rowBytes, int bytesPerPixel)
        {
            if (!previousRow)
            {
                for (int i = bytesPerPixel; i < rowBytes; i++)
                {
                    // With no row above, b is zero and the predictor is half the left byte.
                    row[i] = (uint8_t)(row[i] + (row[i - bytesPerPixel] >> 1));
                }
                return;
            }
            int i = 0;
            for (; (i < bytesPerPixel) && (i < rowBytes); i++)
            {
                row[i] = (uint8_t)(row[i] + (previousRow[i] >> 1));
            }
            for (; i < rowBytes; i++)
            {
                // The sum is formed in int, so 200 and 100 average to 150 instead of wrapping.
                row[i] = (uint8_t)(row[i] + ((row[i - bytesPerPixel] + previousRow[i]) >> 1));
            }
        }

        void PaethApplyBytes(uint8_t* row, const uint8_t* previousRow, int rowBytes, int bytesPerPixel)
        {
            int i = 0;
            for (; (i < bytesPerPixel) && (i < rowBytes); i++)
            {
                // For the first pixel a and c are zero, where PaethPredict would return b, so b is
                // added directly.
                row[i] = (uint8_t)(row[i] + previousRow[i]);
            }
            for (; i < rowBytes; i++)
            {
                // This is reached only with a non-null previousRow, since PaethApply sends the
                // first row to SubApply.
                row[i] = (uint8_t)(row[i] + PaethPredict(row[i - bytesPerPixel], previousRow[i], previousRow[i - bytesPerPixel]));
            }
        }

#if defined(__SSE2__)
        // One pixel of 3 or 4 bytes in the low lanes of a register. Three-byte
        // pixels are moved with 3-byte copies so that neighbours are never
        // touched.
        template <int BYTES>
        inline uint32_t PixelRead(const uint8_t* source)
        {
            uint32_t value;
            if (BYTES == 4)
            {
                memcpy(&value, source, 4);
            }
            else
            {
                // Assembled in registers: a 3-byte copy through memory would
                // stall the following 4-byte load.
                uint16_t low;
                memcpy(&low, source, 2);
                value = (uint32_t)low | ((uint32_t)source[2] << 16);
            }
            return value;
        }

        template <int BYTES>
        inline __m128i PixelLoad(const uint8_t* source)
        {
            // The pixel sits in the low 32 bits with every other lane zero.
            return _mm_cvtsi32_si128((int)PixelRead<BYTES>(source));
        }

        template <int BYTES>
        inline void PixelStore(uint8_t* destination, __m128i pixel)
        {
            uint32_t value = (uint32_t)_mm_cvtsi128_si32(pixel);
            if (BYTES == 4)
            {
                memcpy(destination, &value, 4);
            }
            else
            {
                uint16_t low = (uint16_t)value;
                memcpy(destination, &low, 2);
                destination[2] = (uint8_t)(value >> 16);
            }
        }

        template <int BYTES>
        void SubApplyWide(uint8_t* row, int rowBytes)
        {
            __m128i a = _mm_setzero_si128();
            for (int i = 0; i < rowBytes; i += BYTES)
            {
                // a carries the previous unfiltered pixel, zero before the first; lanes beyond the
                // pixel stay zero. Steps of BYTES never overrun, because Unfilter comes here only
                // when rowBytes is a multiple of the pixel size.
                a = _mm_add_epi8(PixelLoad<BYTES>(row + i), a);
                PixelStore<BYTES>(row + i, a);
            }
        }

        template <int BYTES>
        void AverageApplyWide(uint8_t* row, const uint8_t* previousRow, int rowBytes)
        {
            const __m128i ones = _mm_set1_epi8(1);
            __m128i a = _mm_setzero_si128();
            for (int i = 0; i < rowBytes; i += BYTES)
            {
                // Floor example for one lane: a = 3 and b = 4 give avg_epu8 4, minus the low bit
                // of 3 ^ 4 (which is 1), so 3.
                __m128i b = PixelLoad<BYTES>(previousRow + i);
                // avg_epu8 rounds up; taking away the lost low bit floors it.
                __m128i average = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), ones));
                a = _mm_add_epi8(PixelLoad<BYTES>(row + i), average);
                PixelStore<BYTES>(row + i, a);
            }
        }

        template <int BYTES>
        void PaethApplyWide(uint8_t* row, const uint8_t* previousRow, int rowBytes)
        {
            const __m128i zero = _mm_setzero_si128();
            const __m128i lowBytes = _mm_set1_epi16(0x00FF);
            __m128i a = zero;
            __m128i c = zero;
            for (int i = 0; i < rowBytes; i += BYTES)
            {
                // Bytes are widened to 16-bit lanes so the differences can go negative without
                // wrapping.
                __m128i b = _mm_unpacklo_epi8(PixelLoad<BYTES>(previousRow + i), zero);
                __m128i x = _mm_unpacklo_epi8(PixelLoad<BYTES>(row + i), zero);
                __m128i p = _mm_sub_epi16(b, c);
                __m128i q = _mm_sub_epi16(a, c);
                __m128i r = _mm_add_epi16(p, q);
                // Absolute value, taken as the larger of x and -x.
                __m128i pa = _mm_max_epi16(p, _mm_sub_epi16(zero, p));
                __m128i pb = _mm_max_epi16(q, _mm_sub_epi16(zero, q));
                __m128i pc = _mm_max_epi16(r, _mm_sub_epi16(zero, r));
                // a unless b is strictly closer; then c if strictly closer
                // than the winner so far (ties keep the earlier candidate).
                __m128i useB = _mm_cmplt_epi16(pb, pa);
                __m128i best = _mm_min_epi16(pa, pb);
                __m128i predictor = _mm_or_si128(_mm_and_si128(useB, b), _mm_andnot_si128(useB, a));
                __m128i useC = _mm_cmplt_epi16(pc, best);
                predictor = _mm_or_si128(_mm_and_si128(useC, c), _mm_andnot_si128(useC, predictor));
                // Masking to the low byte makes the sum wrap mod 256, so packus never saturates.
                a = _mm_and_si128(_mm_add_epi16(x, predictor), lowBytes);
                PixelStore<BYTES>(row + i, _mm_packus_epi16(a, a));
                // This pixel's above byte becomes the next pixel's upper-left.
                c = b;
            }
        }
#endif

        void SubApply(uint8_t* row, int rowBytes, int bytesPerPixel)
        {
#if defined(__SSE2__)
            // Wide paths exist only for 3- and 4-byte pixels; other sizes use the byte loop.
            if (bytesPerPixel == 4)
            {
                SubApplyWide<4>(row, rowBytes);
                return;
            }
            if (bytesPerPixel == 3)
            {
                SubApplyWide<3>(row, rowBytes);
                return;
            }
#endif
            SubApplyBytes(row, rowBytes, bytesPerPixel);
        }

        void AverageApply(uint8_t* row, const uint8_t* previousRow, int rowBytes, int bytesPerPixel)
        {
#if defined(__SSE2__)
            // Without a row above, the wide loop is skipped and the byte loop handles the
            // half-left predictor.
            if (previousRow && (bytesPerPixel == 4))
            {
                AverageApplyWide<4>(row, previousRow, rowBytes);
                return;
            }
            if (previousRow && (bytesPerPixel == 3))
            {
                AverageApplyWide<3>(row, previousRow, rowBytes);
                return;
            }
#endif
            AverageApplyBytes(row, previousRow, rowBytes, bytesPerPixel);
        }

        void PaethApply(uint8_t* row, const uint8_t* previousRow, int rowBytes, int bytesPerPixel)
        {
            if (!previousRow)
            {
                // Above and upper-left are zero: the predictor is always the left byte.
                SubApply(row, rowBytes, bytesPerPixel);
                return;
            }
#if defined(__SSE2__)
            if (bytesPerPixel == 4)
            {
                PaethApplyWide<4>(row, previousRow, rowBytes);
                return;
            }
            if (bytesPerPixel == 3)
            {
                PaethApplyWide<3>(row, previousRow, rowBytes);
                return;
            }
#endif
            PaethApplyBytes(row, previousRow, rowBytes, bytesPerPixel);
        }
    }

    bool PNGRowFilter::Unfilter(int filterType, uint8_t* row, const uint8_t* previousRow, int rowBytes, int bytesPerPixel)
    {
        // Example: 10 bytes of 4-byte pixels leave 2 over, so the row goes to the reference loop
        // instead of the pixel-stepping paths.
        if ((rowBytes % bytesPerPixel) != 0)
        {
            return UnfilterReference(filterType, row, previousRow, rowBytes, bytesPerPixel);
        }
        switch (filterType)
        {
        case PNG_ROW_FILTER_NONE:
            return true;
        case PNG_ROW_FILTER_SUB:
            SubApply(row, rowBytes, bytesPerPixel);
            return true;
        case PNG_ROW_FILTER_UP:
            // A null previousRow means the row above is zero, so Up leaves the row unchanged.
            if (previousRow)
            {
                UpApply(row, previousRow, rowBytes);
            }
            return true;
        case PNG_ROW_FILTER_AVERAGE:
            AverageApply(row, previousRow, rowBytes, bytesPerPixel);
            return true;
        case PNG_ROW_FILTER_PAETH:
            PaethApply(row, previousRow, rowBytes, bytesPerPixel);
            return true;
        default:
            // Unknown filter types report failure without touching the row.
            return false;
        }
    }

    bool PNGRowFilter::UnfilterReference(int filterType, uint8_t* row, const uint8_t* previousRow, int rowBytes, int bytesPerPixel)
    {
        // Types outside 0 to PNG_ROW_FILTER_COUNT - 1 fail. An in-range type with no case below
        // keeps predictor 0 and leaves the row as is.
        if ((filterType < 0) || (filterType >= PNG_ROW_FILTER_COUNT))
        {
            return false;
        }
        for (int i = 0; i < rowBytes; i++)
        {
            // Neighbours before the row start, or in a missing previous row, count as zero,
            // matching the special cases of the faster paths.
            int a = (i >= bytesPerPixel) ? row[i - bytesPerPixel] : 0;
            int b = previousRow ? previousRow[i] : 0;
            int c = (previousRow && (i >= bytesPerPixel)) ? previousRow[i - bytesPerPixel] : 0;
            int predictor = 0;
            switch (filterType)
            {
            case PNG_ROW_FILTER_SUB:
                predictor = a;
                break;
            case PNG_ROW_FILTER_UP:
                predictor = b;
                break;
            case PNG_ROW_FILTER_AVERAGE:
                predictor = (a + b) >> 1;
                break;
            case PNG_ROW_FILTER_PAETH:
                predictor = PaethPredict(a, b, c);
                break;
            default:
                break;
            }
            row[i] = (uint8_t)(row[i] + predictor);
        }
        return true;
    }
}
