#pragma once

#include "GUI/ToggleButtonWidget.h"

// The toggle button covering a table row: on while its row is selected. A
// press selects the row (from the user); a double click is the table's row
// double click. Clicks do not turn it over: the table's selection does.

namespace Ambrel
{
    class TableWidget;

    class TableRowButtonWidget : public ToggleButtonWidget
    {
    public:
        TableRowButtonWidget();
        ~TableRowButtonWidget() override;

        const char* TypeNameGet() override;
        void OnMouseDown() override;
        void OnDoubleClick() override;
        bool ToggleOnClickDefaultGet() override;
        bool ScriptTableCreateCheck() override;
        bool ScriptEventsCheck() override;

        void TableSet(TableWidget* tableNew) { table = tableNew; }
        TableWidget* TableGet() const { return table; }

    protected:
        TableWidget* table;
    };
}
