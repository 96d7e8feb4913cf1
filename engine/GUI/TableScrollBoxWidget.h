#pragma once

#include "GUI/ScrollBoxWidget.h"

// The scroll box of a table: its clip container holds the rows (only the
// rows in view are visited each frame), and it also builds the "Columns"
// container of column titles, placed below the clip container.
//
// Specification keys after the scroll box's: "Columns" (container
// specification, required).

namespace Ambrel
{
    class TableWidget;

    class TableScrollBoxWidget : public ScrollBoxWidget
    {
    public:
        TableScrollBoxWidget();
        ~TableScrollBoxWidget() override;

        // The table must be set (TableSet) before Init.
        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        using ScrollBoxWidget::Init;
        void Deinit() override;
        const char* TypeNameGet() override;
        void ChildRemoveBefore(Widget* child) override;

        void TableSet(TableWidget* tableNew) { table = tableNew; }
        TableWidget* TableGet() const { return table; }
        ContainerWidget* ColumnsGet() const { return columns; }

    protected:
        TableWidget* table;
        ContainerWidget* columns;
    };
}
