/*
 * Holds a table's rows and indexes them by two parallel float arrays: each row's top, and the
 * running maximum bottom up to that row. The index is filled while the table places rows
 * (RowsPlace), from precomputed tops (RowsIndexFill) or lazily from row positions
 * (RowsIndexUpdate). VisibleRangeGet binary-searches it against the effective clip area. Update,
 * Draw and PointTest then visit only that range, or else fall back to the scroll box after the
 * table places its pending rows. Adding, removing and reordering children shortens or clears the
 * index and keeps two counts of children that are not plain rows. Once rowsOrdered turns false,
 * the index stays unused until it is cleared from zero or Deinit runs.
 */
#include "GUI/TableClipContainerWidget.h"

#include "GUI/GUIManager.h"
#include "GUI/TableRowWidget.h"
#include "GUI/TableWidget.h"
#include "core/Memory.h"

#include <cmath>
#include <typeinfo>

namespace Ambrel
{
    TableClipContainerWidget::TableClipContainerWidget() : table(nullptr), rowsOrdered(true), foreignCount(0), otherCount(0)
    {
        // The arrays are set up once here and released in the destructor; Deinit only empties
        // them, so the widget can be initialised again.
        rowTops.Init(allocatorTable[HEAP_DEFAULT]);
        rowBottomsMax.Init(allocatorTable[HEAP_DEFAULT]);
    }

    TableClipContainerWidget::~TableClipContainerWidget()
    {
        rowTops.Deinit();
        rowBottomsMax.Deinit();
    }

    void TableClipContainerWidget::Deinit()
    {
        ScrollBoxClipContainerWidget::Deinit();
        rowTops.Clear();
        rowBottomsMax.Clear();
        rowsOrdered = true;
        foreignCount = 0;
        otherCount = 0;
        table = nullptr;
    }

    const char* TableClipContainerWidget::TypeNameGet()
    {
        return "TableClipContainerWidget";
    }

    void TableClipContainerWidget::RowsIndexTruncate(int first)
    {
        // Zero or a negative value empties the index and also gives out-of-order rows another
        // chance by setting rowsOrdered again.
        if (first <= 0)
        {
            rowTops.Clear();
            rowBottomsMax.Clear();
            rowsOrdered = true;
            return;
        }
        // A positive first keeps the entries before first and leaves rowsOrdered unchanged.
        while (rowTops.SizeGet() > first)
            rowTops.RemoveLast();
        while (rowBottomsMax.SizeGet() > first)
            rowBottomsMax.RemoveLast();
    }

    float TableClipContainerWidget::RowsPlace(int first, float y)
    {
        int count = children.SizeGet();
        if (first < 0)
            first = 0;
        RowsIndexTruncate(first);
        // The index goes on from the row before first when it reaches it.
        bool indexed = rowsOrdered && (rowTops.SizeGet() == first) && (rowBottomsMax.SizeGet() == first);
        // Space is reserved up front; if the reserve leaves too little room, nothing is added
        // rather than a partial index.
        if (indexed)
        {
            rowTops.Reserve(count);
            rowBottomsMax.Reserve(count);
            indexed = (rowTops.CapacityGet() >= count) && (rowBottomsMax.CapacityGet() >= count);
        }
        // The loop carries on from the previous row's top and running bottom; at row 0, -INFINITY
        // lets the first comparison pass.
        float topLast = (indexed && (first > 0)) ? rowTops[first - 1] : -INFINITY;
        float bottomMax = (indexed && (first > 0)) ? rowBottomsMax[first - 1] : -INFINITY;
        const int ahead = 16;
        for (int i = first; i < count; i++)
        {
            // Rows after a sort lie anywhere in memory: fetch ahead.
            if (i + ahead < count)
                static_cast<TableRowWidget*>(children[i + ahead])->PlaceAtPrefetch();
            Box2F box;
            // PlaceAt reports whether the row stays where it was put; a moving row stops the
            // indexing for the rest of this call.
            bool still = static_cast<TableRowWidget*>(children[i])->PlaceAt(y, &box);
            if (indexed)
            {
                // As RowsIndexUpdate takes it from the row; a row that breaks
                // the stacking (or moves with a transition) is left to it.
                float top = y + box.y;
                float bottom = top + box.height;
                // With a top of 20 before it, a row at 40 is indexed and a row at 10 is not; the
                // index then stays shorter, and RowsIndexUpdate judges the rest later.
                indexed = still && std::isfinite(top) && std::isfinite(bottom) && (top >= topLast);
                if (indexed)
                {
                    // This is the running maximum: tops 0 and 20 with heights 50 and 10 give
                    // bottoms 50 and then 30, which is raised to 50. That keeps rowBottomsMax
                    // nondecreasing for the binary search.
                    if (bottom < bottomMax)
                        bottom = bottomMax;
                    rowTops.Add(top);
                    rowBottomsMax.Add(bottom);
                    topLast = top;
                    bottomMax = bottom;
                }
            }
            // y advances by each row's height whether or not the row was indexed.
            y += box.height;
        }
        return y;
    }

    void TableClipContainerWidget::RowsIndexFill(const float* places, int count, const Box2F& rowBounds)
    {
        // Truncating from zero also sets rowsOrdered back to true.
        RowsIndexTruncate(0);
        if (count > children.SizeGet())
            count = children.SizeGet();
        rowTops.Reserve(count);
        rowBottomsMax.Reserve(count);
        // If there is not room for count entries, the index stays empty.
        if ((rowTops.CapacityGet() < count) || (rowBottomsMax.CapacityGet() < count))
            return;
        // As RowsIndexUpdate takes it from the rows once placed; from a row
        // that breaks the stacking on it is left to it.
        float topLast = -INFINITY;
        float bottomMax = -INFINITY;
        for (int i = 0; i < count; i++)
        {
            float top = places[i] + rowBounds.y;
            float bottom = top + rowBounds.height;
            // Filling stops at the first non-finite or rising top and keeps the entries before it.
            if (!std::isfinite(top) || !std::isfinite(bottom) || (top < topLast))
                return;
            if (bottom < bottomMax)
                bottom = bottomMax;
            rowTops.Add(top);
            rowBottomsMax.Add(bottom);
            topLast = top;
            bottomMax = bottom;
        }
    }

    bool TableClipContainerWidget::RowsIndexUpdate()
    {
        int count = children.SizeGet();
        // More entries than children means rows left without a truncation, so the index is rebuilt
        // from scratch.
        if (rowTops.SizeGet() > count)
            RowsIndexTruncate(0);
        if (!rowsOrdered)
            return false;
        if (rowTops.SizeGet() < count)
        {
            rowTops.Reserve(count);
            rowBottomsMax.Reserve(count);
        }
        // Only the rows past the existing entries are read, so each row is read once while the
        // index lasts.
        for (int i = rowTops.SizeGet(); i < count; i++)
        {
            Widget* row = children[i];
            Box2F box = row->BoundsGet();
            float top = row->PositionGet().y + box.y;
            float bottom = top + box.height;
            // A non-finite or out-of-order top sets rowsOrdered to false for all later calls,
            // until the index is truncated from zero.
            if (!std::isfinite(top) || !std::isfinite(bottom) || ((i > 0) && (top < rowTops[i - 1])))
            {
                rowsOrdered = false;
                return false;
            }
            if ((i > 0) && (bottom < rowBottomsMax[i - 1]))
                bottom = rowBottomsMax[i - 1];
            rowTops.Add(top);
            rowBottomsMax.Add(bottom);
        }
        return true;
    }

    bool TableClipContainerWidget::VisibleRangeGet(int* first, int* last)
    {
        *first = 0;
        *last = children.SizeGet() - 1;
        // The defaults [0, size - 1] are set before this test, so callers that get false still
        // hold the full range.
        if (theGUIManager.TransitionsActiveCheck() || (RotationGet() != 0.0f) || !RowsIndexUpdate())
            return false;
        Box2F view = ClipAreaEffectiveGet(false);
        float viewTop = view.y;
        float viewBottom = view.y + view.height;
        int count = rowTops.SizeGet();
        // The first row whose extent (or one above it) reaches below the top.
        int low = 0;
        int high = count;
        // rowBottomsMax never decreases, so this finds the first index whose value exceeds
        // viewTop: with bottoms 50, 50, 80 and viewTop 60, first is 2.
        while (low < high)
        {
            int middle = low + (high - low) / 2;
            if (rowBottomsMax[middle] > viewTop)
                high = middle;
            else
                low = middle + 1;
        }
        *first = low;
        // The last row that starts above the bottom.
        low = 0;
        high = count;
        // This counts the rows whose tops lie above viewBottom: with tops 0, 20, 60 and viewBottom
        // 60, low ends at 2, so last is 1.
        while (low < high)
        {
            int middle = low + (high - low) / 2;
            if (rowTops[middle] < viewBottom)
                low = middle + 1;
            else
                high = middle;
        }
        *last = low - 1;
        // A view of zero or negative height gives an empty range.
        if (view.height <= 0.0f)
            *last = *first - 1;
        return true;
    }

    void TableClipContainerWidget::Update(int t)
    {
        int first = 0;
        int last = 0;
        if (!VisibleRangeGet(&first, &last))
        {
            // Before the full visit, the table places the rows still waiting, so the base sees
            // their final positions.
            if (table)
                table->RowsPlacePending();
            ScrollBoxClipContainerWidget::Update(t);
            return;
        }
        // This calls the widget's Update rather than the scroll box's, so the base visits no
        // children.
        Widget::Update(t);
        if (last < first)
            return;
        if (table)
            table->RowsPlaceRange(first, last);
        // The rows of the view as they are now: handlers may change the list.
        Widget* visible[64];
        Table<Widget*> many;
        Widget** rows = visible;
        int count = last - first + 1;
        // Up to 64 rows are copied to the stack; more are copied into a temporary table freed at
        // the end.
        if (count > 64)
        {
            many.Init(allocatorTable[HEAP_TEMP]);
            many.Insert(children.DataGet() + first, count, 0);
            rows = many.DataGet();
        }
        else
        {
            for (int i = 0; i < count; i++)
                visible[i] = children[first + i];
        }
        for (int i = 0; i < count; i++)
        {
            // Rows waiting for destruction are skipped.
            if (!rows[i]->DestroyPendingCheck())
                rows[i]->Update(t);
        }
        if (count > 64)
            many.Deinit();
    }

    void TableClipContainerWidget::Draw()
    {
        int first = 0;
        int last = 0;
        if (!VisibleRangeGet(&first, &last))
        {
            if (table)
                table->RowsPlacePending();
            ScrollBoxClipContainerWidget::Draw();
            return;
        }
        if (!VisibleCheck())
            return;
        Widget::Draw();
        if (table)
            table->RowsPlaceRange(first, last);
        for (int k = first; k <= last; k++)
        {
            // With reversed order, the range is drawn from last to first.
            Widget* row = children[childrenDrawOrderReverse ? (last - (k - first)) : k];
            if (row->DestroyPendingCheck())
                continue;
            row->DrawBegin();
            row->Draw();
            row->DrawEnd();
        }
    }

    Widget* TableClipContainerWidget::PointTest(const Point2F& point)
    {
        int first = 0;
        int last = 0;
        if (!VisibleRangeGet(&first, &last))
        {
            if (table)
                table->RowsPlacePending();
            return ScrollBoxClipContainerWidget::PointTest(point);
        }
        if (!VisibleCheck() || !PointTestEnabledCheck())
            return nullptr;
        if (table)
            table->RowsPlaceRange(first, last);
        // The point is moved into own space by position and scale, skipping a zero scale axis;
        // rotation is zero here because VisibleRangeGet refused otherwise.
        Point2F at = PositionGet();
        Point2F local(point.x - at.x, point.y - at.y);
        Point2F factor = ScaleGet();
        if (factor.x != 0.0f)
            local.x /= factor.x;
        if (factor.y != 0.0f)
            local.y /= factor.y;
        // Rows are tested in the opposite order to Draw, so the row drawn on top is hit first.
        for (int k = first; k <= last; k++)
        {
            Widget* row = children[childrenDrawOrderReverse ? k : (last - (k - first))];
            if (row->DestroyPendingGet())
                continue;
            Widget* hit = row->PointTest(local);
            if (hit)
                return hit;
        }
        // When no row is hit, the widget's own test runs with the original point.
        return Widget::PointTest(point);
    }

    bool TableClipContainerWidget::ChildrenOrderSet(const int* order, int count)
    {
        if (!order || (count != children.SizeGet()))
            return false;
        if (table)
            table->RowsPlacePending();
        Table<unsigned char> seen;
        seen.Init(allocatorTable[HEAP_TEMP]);
        seen.Reserve(count);
        // Checking the size after the Adds catches growth that fell short, which is then refused
        // as not a permutation.
        for (int i = 0; i < count; i++)
            seen.Add(0);
        bool permutation = seen.SizeGet() == count;
        for (int i = 0; permutation && (i < count); i++)
        {
            int from = order[i];
            // With order {2, 0, 1}, every index appears once and in range; with {0, 0, 1}, the
            // check fails at the second 0.
            permutation = (from >= 0) && (from < count) && !seen[from];
            if (permutation)
                seen[from] = 1;
        }
        seen.Deinit();
        if (!permutation)
            return false;
        Table<Widget*> previous;
        previous.Init(allocatorTable[HEAP_TEMP]);
        // The old order is copied first, because order[i] refers to positions from before any
        // child is moved.
        previous.Insert(children.DataGet(), count, 0);
        if (previous.SizeGet() != count)
        {
            previous.Deinit();
            return false;
        }
        for (int i = 0; i < count; i++)
            children[i] = previous[order[i]];
        previous.Deinit();
        // Every row may have moved, so the whole index is dropped.
        RowsIndexTruncate(0);
        return true;
    }

    void TableClipContainerWidget::ChildrenSort(ContainerWidgetComparator* comparator)
    {
        if (table)
            table->RowsPlacePending();
        ScrollBoxClipContainerWidget::ChildrenSort(comparator);
        // A sort moves rows, so the index is rebuilt from scratch on its next use.
        RowsIndexTruncate(0);
    }

    void TableClipContainerWidget::ChildAddBefore(Widget* child)
    {
        if (table)
            table->RowsPlacePending();
        ScrollBoxClipContainerWidget::ChildAddBefore(child);
    }

    void TableClipContainerWidget::ChildAddAfter(Widget* child)
    {
        ScrollBoxClipContainerWidget::ChildAddAfter(child);
        // foreignCount counts children that are not TableRowWidget at all; otherCount counts every
        // child whose exact type is not TableRowWidget, so a derived row counts in otherCount
        // only.
        if (child && !dynamic_cast<TableRowWidget*>(child))
            foreignCount++;
        if (child && (typeid(*child) != typeid(TableRowWidget)))
            otherCount++;
        // A row added at the end extends the index; anywhere else it moves
        // the rows after it.
        int index = ChildIndexGet(child);
        // A row at the end sits at or past the index size, so it leaves the index as it is.
        if ((index >= 0) && (index < rowTops.SizeGet()))
            RowsIndexTruncate(0);
        if (table)
            table->RowArrived(child);
    }

    void TableClipContainerWidget::ChildRemoveBefore(Widget* child)
    {
        if (table)
            table->RowsPlacePending();
        ScrollBoxClipContainerWidget::ChildRemoveBefore(child);
        // The counts are guarded so they never go below zero.
        if (child && !dynamic_cast<TableRowWidget*>(child) && (foreignCount > 0))
            foreignCount--;
        if (child && (typeid(*child) != typeid(TableRowWidget)) && (otherCount > 0))
            otherCount--;
        // Any removal drops the whole index.
        RowsIndexTruncate(0);
    }

    int TableClipContainerWidget::ChildIndexGet(Widget* child)
    {
        // The last child is answered at once, without the base search.
        if (child && (children.SizeGet() > 0) && (children.LastGet() == child))
            return children.SizeGet() - 1;
        return ScrollBoxClipContainerWidget::ChildIndexGet(child);
    }

    bool TableClipContainerWidget::ChildDetach(Widget* child)
    {
        // Only a child held by this container makes the table place its pending rows.
        if (table && (ChildIndexGet(child) >= 0))
            table->RowsPlacePending();
        // The counts, the index and the table are updated only when the detach succeeded.
        bool detached = ScrollBoxClipContainerWidget::ChildDetach(child);
        if (detached)
        {
            if (!dynamic_cast<TableRowWidget*>(child) && (foreignCount > 0))
                foreignCount--;
            if ((typeid(*child) != typeid(TableRowWidget)) && (otherCount > 0))
                otherCount--;
            RowsIndexTruncate(0);
            if (table)
                table->RowForget(child);
        }
        return detached;
    }
}
