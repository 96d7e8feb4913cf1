#include "GUI/TableRowWidgetComparator.h"

#include "GUI/TableRowWidget.h"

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
        Entry keyA = {0.0, nullptr, false, dynamic_cast<TableRowWidget*>(a)};
        Entry keyB = {0.0, nullptr, false, dynamic_cast<TableRowWidget*>(b)};
        if (keyA.row)
            KeyGet(keyA.row, &keyA);
        if (keyB.row)
            KeyGet(keyB.row, &keyB);
        return KeysCompare(keyA, keyB);
    }

    void TableRowWidgetComparator::EntriesSort(Entry* entries, int count)
    {
        if (!entries || (count <= 1))
            return;
        std::stable_sort(entries, entries + count, [this](const Entry& a, const Entry& b) { return KeysCompare(a, b); });
    }

    Widget* TableRowWidgetComparator::CellGet(TableRowWidget* row)
    {
        return row ? row->CellGet(column) : nullptr;
    }
}
