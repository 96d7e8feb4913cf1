#include "GUI/LabelComparator.h"

#include "GUI/LabelWidget.h"

#include <algorithm>
#include <cstring>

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

    void LabelComparator::KeyGet(TableRowWidget* row, Entry* entry)
    {
        LabelWidget* label = dynamic_cast<LabelWidget*>(CellGet(row));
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
        // Keys without text go to the end first (stably), so the sort of the
        // rest compares plain texts.
        Entry* end = std::stable_partition(entries, entries + count, [](const Entry& e) { return e.valid && e.text; });
        if (ascending)
            std::stable_sort(entries, end, [](const Entry& a, const Entry& b) { return strcmp(a.text, b.text) < 0; });
        else
            std::stable_sort(entries, end, [](const Entry& a, const Entry& b) { return strcmp(b.text, a.text) < 0; });
    }
}
