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
    class LabelWidget;
    class TableRowWidget;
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

        // The row keeps sort keys of its cells: a change of the cells
        // (added, removed, detached, reordered) makes it forget them, and a
        // label cell tells of every change of its own (CellKeyChange).
        void ChildAddAfter(Widget* child) override;
        void ChildRemoveBefore(Widget* child) override;
        void ChildRemoveAfter(Widget* child) override;
        bool ChildDetach(Widget* child) override;
        void ChildrenRemoveAll() override;
        void ChildrenSort(ContainerWidgetComparator* comparator) override;
        void CellKeyChange(LabelWidget* cell);

        void TableSet(TableWidget* tableNew) { table = tableNew; }
        TableWidget* TableGet() const { return table; }
        // The row these are the cells of (set by the row while it holds them).
        void RowSet(TableRowWidget* rowNew) { row = rowNew; }
        TableRowWidget* RowGet() const { return row; }

    protected:
        void RowKeysForget();
        // A label that is no longer one of the cells stops telling.
        void CellLeave(Widget* child);

        TableWidget* table;
        TableRowWidget* row;
    };
}
