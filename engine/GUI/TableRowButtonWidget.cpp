/*
 * Routes pointer input on a row's covering button to its table. A mouse press selects the parent
 * row, and a double click is reported as the row's double click. Both happen only when the parent
 * is a TableRowWidget and a table was set.
 */
#include "GUI/TableRowButtonWidget.h"

#include "GUI/TableRowWidget.h"
#include "GUI/TableWidget.h"

namespace Ambrel
{
    TableRowButtonWidget::TableRowButtonWidget() : table(nullptr)
    {
    }

    TableRowButtonWidget::~TableRowButtonWidget()
    {
    }

    const char* TableRowButtonWidget::TypeNameGet()
    {
        return "TableRowButtonWidget";
    }

    void TableRowButtonWidget::OnMouseDown()
    {
        ToggleButtonWidget::OnMouseDown();
        TableRowWidget* row = dynamic_cast<TableRowWidget*>(ParentGet());
        // Selection happens on the press rather than on the click, and only while the button is
        // visible and enabled; the double click below has no such check.
        if (table && row && VisibleCheck() && EnabledCheck())
            table->SelectionSetRow(row, true);
    }

    void TableRowButtonWidget::OnDoubleClick()
    {
        ToggleButtonWidget::OnDoubleClick();
        TableRowWidget* row = dynamic_cast<TableRowWidget*>(ParentGet());
        if (table && row)
            table->OnRowDoubleClick(row);
    }

    bool TableRowButtonWidget::ToggleOnClickDefaultGet()
    {
        return false;
    }

    bool TableRowButtonWidget::ScriptTableCreateCheck()
    {
        return false;
    }

    bool TableRowButtonWidget::ScriptEventsCheck()
    {
        return false;
    }
}
