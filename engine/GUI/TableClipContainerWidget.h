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
        // A change of the rows places the rows still waiting first.
        void ChildAddBefore(Widget* child) override;
        void ChildAddAfter(Widget* child) override;
        void ChildRemoveBefore(Widget* child) override;
        bool ChildDetach(Widget* child) override;
        // The last row first: removing every row from the end stays linear.
        int ChildIndexGet(Widget* child) override;

        void TableSet(TableWidget* tableNew) { table = tableNew; }
        // Every child is a TableRowWidget.
        bool RowsOnlyCheck() const { return foreignCount == 0; }
        // Every child is a TableRowWidget and of no class derived from it.
        bool RowsPlainCheck() const { return otherCount == 0; }
        // The children in order (ChildCountGet of them), for walks over
        // thousands of rows without a call per row.
        Widget* const* ChildrenDataGet() const { return children.SizeGet() > 0 ? children.DataGet() : nullptr; }
        // Puts the children in a new order: order[i] is the present index of
        // the child that goes to place i. Anything but a permutation of all
        // the children is refused (false).
        bool ChildrenOrderSet(const int* order, int count);
        // The rows from first on moved: their extents are taken again.
        void RowsIndexTruncate(int first);
        // Stacks the rows from first on from y down (every child a row of
        // the row class itself, RowsPlainCheck), as PositionSet would but
        // without a call per row, and takes their extents into the index as
        // it goes, so the next frame need not visit them all. Answers the
        // bottom of the last.
        float RowsPlace(int first, float y);
        // The index of extents for rows all of the given bounds, placed at
        // the given tops (count of them), without visiting the rows.
        void RowsIndexFill(const float* places, int count, const Box2F& rowBounds);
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
        // Children that are not rows; children not of the row class itself.
        int foreignCount;
        int otherCount;
    };
}
