#pragma once

#include "GUI/ContainerWidgetComparator.h"

// Orders the rows of a table by their cells at one column, ascending or
// descending. Besides the general Compare of two rows, a comparator gives
// every row a sort key once and sorts an array of keys, so a table sorts
// thousands of rows without looking their cells up at every comparison:
//     NumberLabelComparator byScore(1, true);
//     table->ChildrenSort(&byScore);
// Rows whose cell at the column is missing or of the wrong kind have no key
// and sort last in both directions, keeping their order.

namespace Ambrel
{
    class TableRowWidget;
    class Widget;

    class TableRowWidgetComparator : public ContainerWidgetComparator
    {
    public:
        // One row and its key.
        struct Entry
        {
            double number;
            const char* text;
            bool valid;
            TableRowWidget* row;
        };

        TableRowWidgetComparator(int column, bool ascending);
        ~TableRowWidgetComparator() override;

        // Widgets that are not rows of a table have no key.
        bool Compare(Widget* a, Widget* b) override;

        // Fills entry's key from the row's cell at the column.
        virtual void KeyGet(TableRowWidget* row, Entry* entry) = 0;
        // True when a sorts before b.
        virtual bool KeysCompare(const Entry& a, const Entry& b) = 0;
        // Sorts the entries stably by KeysCompare.
        virtual void EntriesSort(Entry* entries, int count);

        int ColumnGet() const { return column; }
        bool AscendingGet() const { return ascending; }

    protected:
        // The row's cell at the column, or null.
        Widget* CellGet(TableRowWidget* row);

        int column;
        bool ascending;
    };
}
