#pragma once

#include "GUI/PressButtonWidget.h"

// The title of a sortable table column. It sits in a state child ("Unsorted",
// "Ascending", "Descending") of the column's StateContainerWidget inside the
// table's "Columns" container:
//     Table > ScrollBox > Columns > column (StateContainer) > state > title
// Each click sorts the table by that column, ascending first and reversed on
// a second click. The column and the table are found on the first click.

namespace Ambrel
{
    class TableWidget;

    class TableColumnTitleButtonWidget : public PressButtonWidget
    {
    public:
        TableColumnTitleButtonWidget();
        ~TableColumnTitleButtonWidget() override;

        bool Init(const char* name, Widget* parent) override;
        using PressButtonWidget::Init;
        const char* TypeNameGet() override;
        void OnClick() override;

        // Finds the column and the table among the ancestors (reported when
        // the button is misplaced); false when they are not found.
        bool AncestorsCache();
        TableWidget* TableGet() const { return table; }
        int ColumnGet() const { return column; }

    protected:
        bool ancestorsCached;
        TableWidget* table;
        int column;
    };
}
