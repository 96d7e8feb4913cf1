#include "GUI/LabelComparator.h"

#include "GUI/LabelWidget.h"
#include "core/Memory.h"
#include "core/Table.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace Ambrel
{
    namespace
    {
        // A text before no text; otherwise byte order (strcmp compares the
        // bytes as unsigned).
        inline bool TextBefore(const char* a, const char* b, bool ascending)
        {
            if (!a)
                return false;
            if (!b)
                return true;
            return ascending ? (strcmp(a, b) < 0) : (strcmp(b, a) < 0);
        }
    }

    LabelComparator::LabelComparator(int columnNew, bool ascendingNew) : TableRowWidgetComparator(columnNew, ascendingNew)
    {
    }

    LabelComparator::~LabelComparator()
    {
    }

    void LabelComparator::CellKeyGet(Widget* cell, Entry* entry)
    {
        LabelWidget* label = (cell && (typeid(*cell) == typeid(LabelWidget))) ? static_cast<LabelWidget*>(cell) : dynamic_cast<LabelWidget*>(cell);
        entry->number = 0.0;
        entry->text = label ? label->TextGet() : nullptr;
        entry->valid = entry->text != nullptr;
    }

    bool LabelComparator::KeysCompare(const Entry& a, const Entry& b)
    {
        return TextBefore(a.valid ? a.text : nullptr, b.valid ? b.text : nullptr, ascending);
    }

    void LabelComparator::EntriesSort(Entry* entries, int count)
    {
        if (!entries || (count <= 1))
            return;
        Table<int> order;
        order.Init(allocatorTable[HEAP_TEMP]);
        order.Reserve(count);
        if (order.CapacityGet() >= count)
        {
            LabelComparator::OrderGet(entries, count, order.DataGet());
            if (EntriesOrder(entries, count, order.DataGet()))
            {
                order.Deinit();
                return;
            }
        }
        order.Deinit();
        // Keys without text go to the end first (stably), so the sort of the
        // rest compares plain texts.
        Entry* end = std::stable_partition(entries, entries + count, [](const Entry& e) { return e.valid && e.text; });
        if (ascending)
            std::stable_sort(entries, end, [](const Entry& a, const Entry& b) { return strcmp(a.text, b.text) < 0; });
        else
            std::stable_sort(entries, end, [](const Entry& a, const Entry& b) { return strcmp(b.text, a.text) < 0; });
    }

    void LabelComparator::OrderGet(const Entry* entries, int count, int* order)
    {
        if (!entries || !order || (count <= 0))
            return;
        // Records for the texts (then the places of the keys without text),
        // the scratch of the radix sort, and the texts by record.
        Table<Record> records;
        Table<const char*> texts;
        records.Init(allocatorTable[HEAP_TEMP]);
        texts.Init(allocatorTable[HEAP_TEMP]);
        records.Reserve(2 * count);
        texts.Reserve(count);
        if ((records.CapacityGet() < 2 * count) || (texts.CapacityGet() < count))
        {
            records.Deinit();
            texts.Deinit();
            TableRowWidgetComparator::OrderGet(entries, count, order);
            return;
        }
        Record* all = records.DataGet();
        const char** textOf = texts.DataGet();
        int n = 0;
        int rest = count;
        for (int i = 0; i < count; i++)
        {
            if (entries[i].valid && entries[i].text)
            {
                textOf[n] = entries[i].text;
                all[n].index = i;
                n++;
            }
            else
            {
                all[--rest].index = i;
            }
        }
        // The bytes every text starts with decide nothing. The eight after
        // them, read as a big-endian number with zeros past the end of the
        // text, order the texts as strcmp does; two texts with the same
        // eight bytes are equal when those bytes hold the end, and are
        // otherwise told apart by the rest.
        size_t shared = n > 0 ? strlen(textOf[0]) : 0;
        // The texts lie apart in memory: fetched ahead.
        const int ahead = 16;
        for (int k = 1; (k < n) && (shared > 0); k++)
        {
            if (k + ahead < n)
                __builtin_prefetch(textOf[k + ahead]);
            const char* first = textOf[0];
            const char* t = textOf[k];
            size_t j = 0;
            while ((j < shared) && (t[j] == first[j]))
                j++;
            shared = j;
        }
        for (int k = 0; k < n; k++)
        {
            if (k + ahead < n)
                __builtin_prefetch(textOf[k + ahead] + shared);
            const unsigned char* p = reinterpret_cast<const unsigned char*>(textOf[k]) + shared;
            unsigned long long bits = 0;
            int j = 0;
            for (; (j < 8) && p[j]; j++)
                bits = (bits << 8) | p[j];
            if (j > 0)
                bits <<= 8 * (8 - j);
            all[k].bits = ascending ? bits : ~bits;
        }
        // The places in the records are those of the texts until sorted.
        Table<int> places;
        places.Init(allocatorTable[HEAP_TEMP]);
        places.Reserve(n);
        bool placesKept = places.CapacityGet() >= n;
        for (int k = 0; placesKept && (k < n); k++)
        {
            places.Add(all[k].index);
            all[k].index = k;
        }
        if (!placesKept)
        {
            places.Deinit();
            records.Deinit();
            texts.Deinit();
            TableRowWidgetComparator::OrderGet(entries, count, order);
            return;
        }
        Record* sorted = RecordsSort(all, all + count, n);
        size_t tail = shared + 8;
        for (int k = 0; k < n;)
        {
            int end = k + 1;
            while ((end < n) && (sorted[end].bits == sorted[k].bits))
                end++;
            unsigned long long bits = ascending ? sorted[k].bits : ~sorted[k].bits;
            if ((end - k > 1) && ((bits & 0xffu) != 0))
            {
                if (ascending)
                    std::stable_sort(sorted + k, sorted + end,
                                     [textOf, tail](const Record& a, const Record& b) { return strcmp(textOf[a.index] + tail, textOf[b.index] + tail) < 0; });
                else
                    std::stable_sort(sorted + k, sorted + end,
                                     [textOf, tail](const Record& a, const Record& b) { return strcmp(textOf[b.index] + tail, textOf[a.index] + tail) < 0; });
            }
            k = end;
        }
        for (int k = 0; k < n; k++)
            order[k] = places[sorted[k].index];
        for (int k = n; k < count; k++)
            order[k] = all[count - 1 - (k - n)].index;
        places.Deinit();
        records.Deinit();
        texts.Deinit();
    }
}
