#pragma once

#include "GUI/ContainerWidget.h"

// One row of a TableWidget, built from the table's row template: an
// optional "RowButton" (a toggle button covering the row, on while the row
// is selected) and the "Cells" container holding the cell widgets, drawn
// over the button. A pointer over a plain label cell reaches the row button
// below it, so clicking anywhere on the text of a row selects the row;
// buttons and other widgets in the cells take their own input.
//
// Row template keys: the container's, "RowButton" (toggle button
// specification, optional), "Cells" (container specification, required).

namespace Ambrel
{
    class TableRowButtonWidget;
    class TableRowCellsContainerWidget;
    class TableWidget;

    class TableRowWidget : public ContainerWidget
    {
    public:
        TableRowWidget();
        ~TableRowWidget() override;

        // The table must be set (TableSet) before Init.
        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        using ContainerWidget::Init;
        void Deinit() override;
        const char* TypeNameGet() override;
        Widget* PointTest(const Point2F& point) override;
        bool ScriptTableCreateCheck() override;
        void ChildRemoveBefore(Widget* child) override;
        bool ChildDetach(Widget* child) override;
        // Tells the table, which forgets it as its selection.
        void OnRemoveBegin() override;

        void TableSet(TableWidget* tableNew) { table = tableNew; }
        TableWidget* TableGet() const { return table; }
        TableRowButtonWidget* RowButtonGet() const { return rowButton; }
        TableRowCellsContainerWidget* CellsGet() const { return cells; }
        // The cell at that index of "Cells", or null.
        Widget* CellGet(int column);
        // The table keeps its rows' sort keys by slot: this row's slot while
        // it is one of the table's rows (-1 otherwise). The row tells the
        // table when a cell's key changes or the cells change.
        int KeySlotGet() const { return keySlot; }
        void KeySlotSet(int slot) { keySlot = slot; }
        void KeysForget();
        void CellKeyChange(int column, Widget* cell);
        // Asks for the line holding the cells pointer ahead of use (a sort
        // reading thousands of rows).
        void CellsPrefetch() const { __builtin_prefetch(&cells); }
        // The same for the object itself and its place and size (a layout
        // of thousands of rows).
        void PlacePrefetch() const
        {
            __builtin_prefetch(this);
            __builtin_prefetch(&position);
            __builtin_prefetch(&bounds);
        }
        // Places the row at y from the top as PositionSet does for a row of
        // this class (not of a class derived from it), without a call;
        // *box: its bounds. False when a transition moves the row (it is
        // not where it was placed). And the prefetch for it.
        bool PlaceAt(float y, Box2F* box)
        {
            position = Point2F(0.0f, y);
            *box = bounds;
            return !transition;
        }
        void PlaceAtPrefetch() const
        {
            __builtin_prefetch(&position, 1);
            __builtin_prefetch(&bounds);
        }
        // Placed at y for the table's layout of that generation (see
        // TableWidget::PlacePendingCheck).
        void PlaceFor(float y, unsigned int generation)
        {
            position = Point2F(0.0f, y);
            placedGeneration = generation;
        }
        unsigned int PlacedGenerationGet() const { return placedGeneration; }
        // Differs from the bounds the table's rows share.
        bool BoundsOddGet() const { return boundsOdd; }
        void BoundsOddSet(bool on) { boundsOdd = on; }
        // A row of a table waiting to be placed is placed before its place
        // is given. A row moved or resized by anything but the table's
        // layout has the table's index of row extents taken again.
        Point2F PositionGet() override;
        void PositionSet(const Point2F& positionNew) override;
        void BoundsSet(const Box2F& boundsNew) override;
        using ContainerWidget::BoundsSet;
        void TransitionStart(const char* transitionName) override;

    protected:
        // The cells container is no longer this row's.
        void CellsLeave();

        TableWidget* table;
        TableRowButtonWidget* rowButton;
        TableRowCellsContainerWidget* cells;
        int keySlot;
        unsigned int placedGeneration;
        bool boundsOdd;
    };
}
