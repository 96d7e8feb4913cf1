#include "GUI/NumberLabelComparator.h"

#include "GUI/NumberLabelWidget.h"
#include "core/Memory.h"
#include "core/Table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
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
        Table<int> order;
        order.Init(allocatorTable[HEAP_TEMP]);
        order.Reserve(count);
        if (order.CapacityGet() >= count)
        {
            NumberLabelComparator::OrderGet(entries, count, order.DataGet());
            if (EntriesOrder(entries, count, order.DataGet()))
            {
                order.Deinit();
                return;
            }
        }
        order.Deinit();
        TableRowWidgetComparator::EntriesSort(entries, count);
    }

    void NumberLabelComparator::OrderGet(const Entry* entries, int count, int* order)
    {
        if (!entries || !order || (count <= 0))
            return;
        Table<double> numbers;
        numbers.Init(allocatorTable[HEAP_TEMP]);
        numbers.Reserve(count);
        if (numbers.CapacityGet() < count)
        {
            numbers.Deinit();
            TableRowWidgetComparator::OrderGet(entries, count, order);
            return;
        }
        const double none = std::numeric_limits<double>::quiet_NaN();
        for (int i = 0; i < count; i++)
            numbers.Add(entries[i].valid ? entries[i].number : none);
        NumbersOrderGet(numbers.DataGet(), count, order);
        numbers.Deinit();
    }

    void NumberLabelComparator::NumbersOrderGet(const double* numbers, int count, int* order)
    {
        if (!numbers || !order || (count <= 0))
            return;
        // The keys with a value are sorted by a stable radix sort of their
        // bits, turned so that unsigned order is the order of the numbers
        // (descending: the bits inverted, so equal numbers still keep their
        // order); the keys without a value follow in their order.
        Table<Record> records;
        records.Init(allocatorTable[HEAP_TEMP]);
        records.Reserve(2 * count);
        if (records.CapacityGet() < 2 * count)
        {
            // Without the memory: a stable sort of the places.
            records.Deinit();
            for (int i = 0; i < count; i++)
                order[i] = i;
            bool up = ascending;
            std::stable_sort(order, order + count, [numbers, up](int a, int b) {
                if (std::isnan(numbers[a]))
                    return false;
                if (std::isnan(numbers[b]))
                    return true;
                return up ? (numbers[a] < numbers[b]) : (numbers[b] < numbers[a]);
            });
            return;
        }
        Record* all = records.DataGet();
        int n = 0;
        int rest = count;
        for (int i = 0; i < count; i++)
        {
            double number = numbers[i];
            if (std::isnan(number))
            {
                // Placed from the end down, then turned round.
                all[--rest].index = i;
                continue;
            }
            // Both zeros are equal numbers: one pattern for them.
            if (number == 0.0)
                number = 0.0;
            unsigned long long bits;
            memcpy(&bits, &number, sizeof(bits));
            bits = (bits >> 63) ? ~bits : (bits | (1ull << 63));
            if (!ascending)
                bits = ~bits;
            all[n].bits = bits;
            all[n].index = i;
            n++;
        }
        Record* sorted = RecordsSort(all, all + count, n);
        for (int k = 0; k < n; k++)
            order[k] = sorted[k].index;
        for (int k = n; k < count; k++)
            order[k] = all[count - 1 - (k - n)].index;
        records.Deinit();
    }
}
