#pragma once

#include "GUI/ContainerWidget.h"

// The "Cells" container of a table row. Its children are the cells, found
// by path after the row component ("Table.Row3.Score"). Their Lua tables
// skip the rows: every row's cell "Score" shares GUI.<Layer>.<Table>.Score,
// and the table tells which row sent an event (EventRowIndexGet). Its font
// is the row button's current font, so the cells' text follows the row's
// highlight.

namespace Ambrel
{
    class TableWidget;

    class TableRowCellsContainerWidget : public ContainerWidget
    {
    public:
        TableRowCellsContainerWidget();
        ~TableRowCellsContainerWidget() override;

        const char* TypeNameGet() override;
        Font* FontGet() override;
        // The table's path (the caller frees it); without a table reported
        // and null.
        char* EventHandlerTableBuild(int extra) override;

        // The cell at that index without a virtual call, or null; and the
        // prefetches a sort of thousands of rows issues ahead of reading.
        Widget* CellQuickGet(int column) const { return ((column >= 0) && (column < children.SizeGet())) ? children.DataGet()[column] : nullptr; }
        void ChildrenPrefetch() const { __builtin_prefetch(&children); }
        void CellPrefetch(int column) const
        {
            if ((column >= 0) && (column < children.SizeGet()))
                __builtin_prefetch(children.DataGet() + column);
        }

        // Every change of the cells any row holds counts (added, removed,
        // detached, reordered), so a cache of cell values knows it is still
        // right.
        void ChildAddAfter(Widget* child) override;
        void ChildRemoveBefore(Widget* child) override;
        void ChildRemoveAfter(Widget* child) override;
        bool ChildDetach(Widget* child) override;
        void ChildrenRemoveAll() override;
        void ChildrenSort(ContainerWidgetComparator* comparator) override;
        static unsigned long long CellsChangeCountGet() { return cellsChangeCount; }

        void TableSet(TableWidget* tableNew) { table = tableNew; }
        TableWidget* TableGet() const { return table; }

    protected:
        TableWidget* table;
        static unsigned long long cellsChangeCount;
    };
}
