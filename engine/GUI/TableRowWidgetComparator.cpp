/*
 * Supplies the shared machinery of row comparators. Subclasses define how a cell becomes a key and
 * how two keys order; this code turns that into row comparison, stable sorting of key arrays, an
 * index permutation of that sort, and reordering of entries by such a permutation. RecordsSort is
 * a separate path for keys already encoded as 64-bit unsigned bits, using a
 * least-significant-digit radix sort. Temporary arrays come from the temp heap. When they fall
 * short, OrderGet returns the identity order and RecordsSort falls back to a comparison sort.
 */
#include "GUI/TableRowWidgetComparator.h"

#include "GUI/TableRowWidget.h"
#include "core/Memory.h"
#include "core/Table.h"

#include <algorithm>

namespace Ambrel
{
    TableRowWidgetComparator::TableRowWidgetComparator(int columnNew, bool ascendingNew) : column(columnNew), ascending(ascendingNew)
    {
    }

    TableRowWidgetComparator::~TableRowWidgetComparator()
    {
    }

    bool TableRowWidgetComparator::Compare(Widget* a, Widget* b)
    {
        // A non-row widget keeps this zero key with valid false; indices 0 and 1 give the two rows
        // distinct places, a before b.
        Entry keyA = {0.0, nullptr, false, dynamic_cast<TableRowWidget*>(a), 0};
        Entry keyB = {0.0, nullptr, false, dynamic_cast<TableRowWidget*>(b), 1};
        if (keyA.row)
            KeyGet(keyA.row, &keyA);
        if (keyB.row)
            KeyGet(keyB.row, &keyB);
        return KeysCompare(keyA, keyB);
    }

    void TableRowWidgetComparator::KeyGet(TableRowWidget* row, Entry* entry)
    {
        CellKeyGet(CellGet(row), entry);
    }

    void TableRowWidgetComparator::EntriesSort(Entry* entries, int count)
    {
        if (!entries || (count <= 1))
            return;
        // std::stable_sort keeps entries with equal keys in their current order.
        std::stable_sort(entries, entries + count, [this](const Entry& a, const Entry& b) { return KeysCompare(a, b); });
    }

    void TableRowWidgetComparator::OrderGet(const Entry* entries, int count, int* order)
    {
        if (!entries || !order || (count <= 0))
            return;
        // The entries sorted in a copy that remembers their places.
        Table<Entry> copy;
        copy.Init(allocatorTable[HEAP_TEMP]);
        copy.Insert(entries, count, 0);
        // When the copy cannot hold every entry, the identity order is returned, so nothing is
        // reordered.
        if (copy.SizeGet() != count)
        {
            copy.Deinit();
            for (int i = 0; i < count; i++)
                order[i] = i;
            return;
        }
        // Places are numbered in the copy, so the caller's entries and their index fields are left
        // untouched.
        for (int i = 0; i < count; i++)
            copy[i].index = i;
        EntriesSort(copy.DataGet(), count);
        for (int i = 0; i < count; i++)
            order[i] = copy[i].index;
        copy.Deinit();
    }

    TableRowWidgetComparator::Record* TableRowWidgetComparator::RecordsSort(Record* records, Record* scratch, int count)
    {
        if (!records || !scratch || (count <= 1))
            return records;
        // Digits of 11 bits, least significant first; a pass is skipped
        // when all keys share its digit.
        const int digitBits = 11;
        const int digitCount = 1 << digitBits;
        const unsigned long long digitMask = (unsigned long long)(digitCount - 1);
        // This gives 2048 buckets per digit and (64 + 10) / 11 = 6 passes; the sixth pass sees
        // only the top 9 bits.
        const int passes = (64 + digitBits - 1) / digitBits;
        Table<int> counts;
        counts.Init(allocatorTable[HEAP_TEMP]);
        counts.Reserve(passes * digitCount);
        // If the 6 × 2048 counters cannot be had, a stable comparison sort on the bits gives the
        // same order in place.
        if (counts.CapacityGet() < passes * digitCount)
        {
            counts.Deinit();
            std::stable_sort(records, records + count, [](const Record& a, const Record& b) { return a.bits < b.bits; });
            return records;
        }
        for (int i = 0; i < passes * digitCount; i++)
            counts.Add(0);
        int* all = counts.DataGet();
        // One read of the records fills the histograms for all six digits at once.
        for (int i = 0; i < count; i++)
        {
            unsigned long long bits = records[i].bits;
            for (int pass = 0; pass < passes; pass++)
                all[pass * digitCount + (int)((bits >> (pass * digitBits)) & digitMask)]++;
        }
        Record* from = records;
        Record* to = scratch;
        for (int pass = 0; pass < passes; pass++)
        {
            int* passCounts = all + pass * digitCount;
            int shift = pass * digitBits;
            // If the first record's digit bucket holds all count records, every record shares that
            // digit, and the pass would move nothing.
            if (passCounts[(int)((from[0].bits >> shift) & digitMask)] == count)
                continue;
            int total = 0;
            // Counts become starting offsets: for example, counts 3, 0, 2 become 0, 3, 3.
            for (int d = 0; d < digitCount; d++)
            {
                int c = passCounts[d];
                passCounts[d] = total;
                total += c;
            }
            for (int i = 0; i < count; i++)
                to[passCounts[(int)((from[i].bits >> shift) & digitMask)]++] = from[i];
            // The buffers swap after each pass that runs, so the result is in scratch after an odd
            // number of passes and in records after an even number, including none.
            std::swap(from, to);
        }
        counts.Deinit();
        return from;
    }

    bool TableRowWidgetComparator::EntriesOrder(Entry* entries, int count, const int* order)
    {
        Table<Entry> copy;
        copy.Init(allocatorTable[HEAP_TEMP]);
        copy.Insert(entries, count, 0);
        // On a short copy the loop does not run and the entries stay as they were.
        bool copied = copy.SizeGet() == count;
        for (int i = 0; copied && (i < count); i++)
            entries[i] = copy[order[i]];
        copy.Deinit();
        return copied;
    }

    Widget* TableRowWidgetComparator::CellGet(TableRowWidget* row)
    {
        return row ? row->CellGet(column) : nullptr;
    }
}
