#pragma once

#include "GUI/TableRowWidgetComparator.h"

// Orders table rows by the values of their number label cells at one
// column. A row whose cell is not a number label, or whose value is not a
// number (NaN), sorts last in both directions.

namespace Ambrel
{
    class NumberLabelComparator : public TableRowWidgetComparator
    {
    public:
        NumberLabelComparator(int column, bool ascending);
        ~NumberLabelComparator() override;

        void CellKeyGet(Widget* cell, Entry* entry) override;
        bool KeysCompare(const Entry& a, const Entry& b) override;
        void EntriesSort(Entry* entries, int count) override;
        void OrderGet(const Entry* entries, int count, int* order) override;
        // The same order for the keys given as numbers in row order (NaN: no
        // key), without entries.
        void NumbersOrderGet(const double* numbers, int count, int* order);
    };
}
