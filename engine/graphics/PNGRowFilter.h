#pragma once

#include <cstdint>

// Reconstruction of filtered PNG rows (filter method 0: None, Sub, Up, Average,
// Paeth). Rows are undone in place; the previous row is the already
// reconstructed row above, or null for the first row of an image or pass
// (it then counts as zeros). Whole rows are handled at once with wide loads
// for 3- and 4-byte pixels, so the decoder spends its time in inflate.

namespace Ambrel
{
    enum PNGRowFilterType
    {
        PNG_ROW_FILTER_NONE = 0,
        PNG_ROW_FILTER_SUB = 1,
        PNG_ROW_FILTER_UP = 2,
        PNG_ROW_FILTER_AVERAGE = 3,
        PNG_ROW_FILTER_PAETH = 4,
        PNG_ROW_FILTER_COUNT = 5
    };

    class PNGRowFilter
    {
    public:
        // Undoes one row in place. rowBytes is the row length without the
        // filter-type byte; bytesPerPixel is the left distance (1 to 8).
        // Returns false for an unknown filter type (the row is left as is).
        static bool Unfilter(int filterType, uint8_t* row, const uint8_t* previousRow, int rowBytes, int bytesPerPixel);

        // The same with the plain byte-by-byte rules; the reference the fast
        // paths are checked against.
        static bool UnfilterReference(int filterType, uint8_t* row, const uint8_t* previousRow, int rowBytes, int bytesPerPixel);
    };
}
