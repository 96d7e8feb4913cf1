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

    protected:
        TableWidget* table;
        TableRowButtonWidget* rowButton;
        TableRowCellsContainerWidget* cells;
    };
}
