#pragma once

#include "core/Table.h"
#include "GUI/ScrollBoxClipContainerWidget.h"

// The clip container of a table's scroll box, holding the rows. The table
// stacks its rows from the top, so the rows inside the view are found by a
// binary search over their extents: only they are updated, drawn and
// hit-tested, and a frame costs the same with ten rows or a hundred
// thousand. While a widget transition runs anywhere (rows may be moving),
// or when the rows are not in order from the top, every row is visited.
// Rows scrolled out of view keep their state (a bouncing text or a button
// animation pauses until the row is seen again).

namespace Ambrel
{
    class TableWidget;

    class TableClipContainerWidget : public ScrollBoxClipContainerWidget
    {
    public:
        TableClipContainerWidget();
        ~TableClipContainerWidget() override;

        void Deinit() override;
        void Update(int t) override;
        void Draw() override;
        const char* TypeNameGet() override;
        Widget* PointTest(const Point2F& point) override;
        void ChildrenSort(ContainerWidgetComparator* comparator) override;
        void ChildAddAfter(Widget* child) override;
        void ChildRemoveBefore(Widget* child) override;
        bool ChildDetach(Widget* child) override;

        void TableSet(TableWidget* tableNew) { table = tableNew; }
        // Puts the children in this order (the same widgets, permuted; any
        // other list is refused).
        bool ChildrenOrderSet(Widget* const* order, int count);
        // The rows from first on moved: their extents are taken again.
        void RowsIndexTruncate(int first);
        // The rows meeting the view: [*first, *last], empty when *last < *first;
        // false when every row has to be visited instead.
        bool VisibleRangeGet(int* first, int* last);

    protected:
        // Extends the index over rows added at the end; false when the rows
        // are not stacked in order.
        bool RowsIndexUpdate();

        TableWidget* table;
        // Per row: the top of its extent and the lowest bottom of the rows
        // up to it, both in own space.
        Table<float> rowTops;
        Table<float> rowBottomsMax;
        bool rowsOrdered;
    };
}
