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

        void TableSet(TableWidget* tableNew) { table = tableNew; }
        TableWidget* TableGet() const { return table; }

    protected:
        TableWidget* table;
    };
}
