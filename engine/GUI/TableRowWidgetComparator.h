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
            int index;  // the row's place before the sort
        };

        TableRowWidgetComparator(int column, bool ascending);
        ~TableRowWidgetComparator() override;

        // Widgets that are not rows of a table have no key.
        bool Compare(Widget* a, Widget* b) override;

        // Fills entry's key from the row's cell at the column.
        virtual void KeyGet(TableRowWidget* row, Entry* entry);
        // Fills entry's key from that cell (null: no key).
        virtual void CellKeyGet(Widget* cell, Entry* entry) = 0;
        // True when a sorts before b.
        virtual bool KeysCompare(const Entry& a, const Entry& b) = 0;
        // Sorts the entries stably by KeysCompare.
        virtual void EntriesSort(Entry* entries, int count);
        // The same order without moving the entries: order[k] is the place
        // in entries of the entry that sorts k-th.
        virtual void OrderGet(const Entry* entries, int count, int* order);

        int ColumnGet() const { return column; }
        bool AscendingGet() const { return ascending; }

    protected:
        // A key turned into bits that order as unsigned numbers, and a place.
        struct Record
        {
            unsigned long long bits;
            int index;
        };

        // The row's cell at the column, or null.
        Widget* CellGet(TableRowWidget* row);
        // Sorts count records stably by their bits (a radix sort through
        // scratch, as large); returns whichever of the two holds the result.
        static Record* RecordsSort(Record* records, Record* scratch, int count);
        // Puts the entries in the order OrderGet gives (false when memory
        // ran out and nothing moved).
        static bool EntriesOrder(Entry* entries, int count, const int* order);

        int column;
        bool ascending;
    };
}
