#include "GUI/NumberLabelComparator.h"

#include "GUI/NumberLabelWidget.h"
#include "core/Memory.h"
#include "core/Table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <typeinfo>

namespace Ambrel
{
    NumberLabelComparator::NumberLabelComparator(int columnNew, bool ascendingNew) : TableRowWidgetComparator(columnNew, ascendingNew)
    {
    }

    NumberLabelComparator::~NumberLabelComparator()
    {
    }

    void NumberLabelComparator::CellKeyGet(Widget* cell, Entry* entry)
    {
        // Cells are almost always plain number labels: a type compare
        // spares the slower cast.
        NumberLabelWidget* label = (cell && (typeid(*cell) == typeid(NumberLabelWidget))) ? static_cast<NumberLabelWidget*>(cell)
                                                                                         : dynamic_cast<NumberLabelWidget*>(cell);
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
        // Keys without a value go to the end first (stably); the rest are
        // sorted by a stable radix sort of their bits, turned so that
        // unsigned order is the order of the numbers (descending: the bits
        // inverted, so equal numbers still keep their order). Digits of 11
        // bits, and a pass is skipped when all keys share its digit.
        Entry* end = std::stable_partition(entries, entries + count, [](const Entry& e) { return e.valid; });
        int n = (int)(end - entries);
        if (n <= 1)
            return;
        const int digitBits = 11;
        const int digitCount = 1 << digitBits;
        const int passes = (64 + digitBits - 1) / digitBits;
        Table<Record> records;
        Table<int> counts;
        records.Init(allocatorTable[HEAP_TEMP]);
        counts.Init(allocatorTable[HEAP_TEMP]);
        records.Reserve(2 * n);
        counts.Reserve(passes * digitCount);
        for (int i = 0; i < passes * digitCount; i++)
            counts.Add(0);
        for (int i = 0; i < n; i++)
        {
            // Both zeros are equal numbers: one pattern for them.
            double number = entries[i].number == 0.0 ? 0.0 : entries[i].number;
            unsigned long long bits;
            memcpy(&bits, &number, sizeof(bits));
            bits = (bits >> 63) ? ~bits : (bits | (1ull << 63));
            if (!ascending)
                bits = ~bits;
            Record record = {bits, i};
            records.Add(record);
            for (int pass = 0; pass < passes; pass++)
                counts[pass * digitCount + (int)((bits >> (pass * digitBits)) & (unsigned long long)(digitCount - 1))]++;
        }
        for (int i = 0; i < n; i++)
            records.Add(records[i]);
        Record* from = records.DataGet();
        Record* to = from + n;
        for (int pass = 0; pass < passes; pass++)
        {
            int* passCounts = counts.DataGet() + pass * digitCount;
            int shift = pass * digitBits;
            if (passCounts[(int)((from[0].bits >> shift) & (unsigned long long)(digitCount - 1))] == n)
                continue;
            int total = 0;
            for (int d = 0; d < digitCount; d++)
            {
                int c = passCounts[d];
                passCounts[d] = total;
                total += c;
            }
            for (int i = 0; i < n; i++)
                to[passCounts[(int)((from[i].bits >> shift) & (unsigned long long)(digitCount - 1))]++] = from[i];
            std::swap(from, to);
        }
        counts.Deinit();
        // The entries in the order found.
        Table<Entry> sorted;
        sorted.Init(allocatorTable[HEAP_TEMP]);
        sorted.Reserve(n);
        for (int i = 0; i < n; i++)
            sorted.Add(entries[from[i].index]);
        records.Deinit();
        for (int i = 0; i < n; i++)
            entries[i] = sorted[i];
        sorted.Deinit();
    }
}
