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
        Table<const char*> texts;
        texts.Init(allocatorTable[HEAP_TEMP]);
        texts.Reserve(count);
        if (texts.CapacityGet() < count)
        {
            texts.Deinit();
            TableRowWidgetComparator::OrderGet(entries, count, order);
            return;
        }
        for (int i = 0; i < count; i++)
            texts.Add(entries[i].valid ? entries[i].text : nullptr);
        TextsOrderGet(texts.DataGet(), count, order);
        texts.Deinit();
    }

    void LabelComparator::TextsOrderGet(const char* const* texts, int count, int* order)
    {
        if (!texts || !order || (count <= 0))
            return;
        // Records for the texts, then the places of the keys without text;
        // as many again for the scratch of the radix sort.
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
            std::stable_sort(order, order + count, [texts, up](int a, int b) { return TextBefore(texts[a], texts[b], up); });
            return;
        }
        Record* all = records.DataGet();
        int n = 0;
        int rest = count;
        for (int i = 0; i < count; i++)
        {
            if (texts[i])
                all[n++].index = i;
            else
                all[--rest].index = i;
        }
        // The bytes every text starts with decide nothing. The eight after
        // them, read as a big-endian number with zeros past the end of the
        // text, order the texts as strcmp does; two texts with the same
        // eight bytes are equal when those bytes hold the end, and are
        // otherwise told apart by the rest. The texts lie apart in memory:
        // fetched ahead.
        const int ahead = 16;
        const char* first = n > 0 ? texts[all[0].index] : nullptr;
        size_t shared = first ? strlen(first) : 0;
        for (int k = 1; (k < n) && (shared > 0); k++)
        {
            if (k + ahead < n)
                __builtin_prefetch(texts[all[k + ahead].index]);
            const char* t = texts[all[k].index];
            size_t j = 0;
            while ((j < shared) && (t[j] == first[j]))
                j++;
            shared = j;
        }
        for (int k = 0; k < n; k++)
        {
            if (k + ahead < n)
                __builtin_prefetch(texts[all[k + ahead].index] + shared);
            const unsigned char* p = reinterpret_cast<const unsigned char*>(texts[all[k].index]) + shared;
            unsigned long long bits = 0;
            int j = 0;
            for (; (j < 8) && p[j]; j++)
                bits = (bits << 8) | p[j];
            if (j > 0)
                bits <<= 8 * (8 - j);
            all[k].bits = ascending ? bits : ~bits;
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
                                     [texts, tail](const Record& a, const Record& b) { return strcmp(texts[a.index] + tail, texts[b.index] + tail) < 0; });
                else
                    std::stable_sort(sorted + k, sorted + end,
                                     [texts, tail](const Record& a, const Record& b) { return strcmp(texts[b.index] + tail, texts[a.index] + tail) < 0; });
            }
            k = end;
        }
        for (int k = 0; k < n; k++)
            order[k] = sorted[k].index;
        for (int k = n; k < count; k++)
            order[k] = all[count - 1 - (k - n)].index;
        records.Deinit();
    }
}
