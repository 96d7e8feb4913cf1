#include "GUI/NumberLabelComparator.h"

#include "GUI/NumberLabelWidget.h"

#include <algorithm>
#include <cmath>

namespace Ambrel
{
    NumberLabelComparator::NumberLabelComparator(int columnNew, bool ascendingNew) : TableRowWidgetComparator(columnNew, ascendingNew)
    {
    }

    NumberLabelComparator::~NumberLabelComparator()
    {
    }

    void NumberLabelComparator::KeyGet(TableRowWidget* row, Entry* entry)
    {
        NumberLabelWidget* label = dynamic_cast<NumberLabelWidget*>(CellGet(row));
        entry->text = nullptr;
        entry->number = label ? label->ValueGet() : 0.0;
        // NaN compares neither way with anything and would break the order.
        entry->valid = label && !std::isnan(entry->number);
    }

    bool NumberLabelComparator::KeysCompare(const Entry& a, const Entry& b)
    {
        if (!a.valid)
            return false;
        if (!b.valid)
            return true;
        return ascending ? (a.number < b.number) : (b.number < a.number);
    }

    void NumberLabelComparator::EntriesSort(Entry* entries, int count)
    {
        if (!entries || (count <= 1))
            return;
        // Keys without a value go to the end first (stably), so the sort of
        // the rest compares plain numbers.
        Entry* end = std::stable_partition(entries, entries + count, [](const Entry& e) { return e.valid; });
        if (ascending)
            std::stable_sort(entries, end, [](const Entry& a, const Entry& b) { return a.number < b.number; });
        else
            std::stable_sort(entries, end, [](const Entry& a, const Entry& b) { return b.number < a.number; });
    }
}
