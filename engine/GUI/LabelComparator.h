#pragma once

#include "GUI/TableRowWidgetComparator.h"

// Orders table rows by the text of their label cells at one column, in byte
// order. A row whose cell has no text (or is not a label) sorts last in both
// directions.

namespace Ambrel
{
    class LabelComparator : public TableRowWidgetComparator
    {
    public:
        LabelComparator(int column, bool ascending);
        ~LabelComparator() override;

        void CellKeyGet(Widget* cell, Entry* entry) override;
        bool KeysCompare(const Entry& a, const Entry& b) override;
        void EntriesSort(Entry* entries, int count) override;
        void OrderGet(const Entry* entries, int count, int* order) override;
        // The same order for the keys given as texts in row order (null: no
        // key), without entries.
        void TextsOrderGet(const char* const* texts, int count, int* order);
    };
}
