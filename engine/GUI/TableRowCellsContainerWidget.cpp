#include "GUI/TableRowCellsContainerWidget.h"

#include "GUI/TableRowButtonWidget.h"
#include "GUI/TableRowWidget.h"
#include "GUI/TableWidget.h"
#include "core/DebugOutput.h"

namespace Ambrel
{
    TableRowCellsContainerWidget::TableRowCellsContainerWidget() : table(nullptr)
    {
    }

    TableRowCellsContainerWidget::~TableRowCellsContainerWidget()
    {
    }

    const char* TableRowCellsContainerWidget::TypeNameGet()
    {
        return "TableRowCellsContainerWidget";
    }

    Font* TableRowCellsContainerWidget::FontGet()
    {
        TableRowWidget* row = dynamic_cast<TableRowWidget*>(ParentGet());
        if (row && row->RowButtonGet())
            return row->RowButtonGet()->FontGet();
        return ContainerWidget::FontGet();
    }

    char* TableRowCellsContainerWidget::EventHandlerTableBuild(int extra)
    {
        if (!table)
        {
            if (NameGet())
                WarningPrintf("%s::EventHandlerTableBuild ancestor TableWidget not defined for widget \"%s\".", TypeNameGet(), NameGet());
            else
                WarningPrintf("%s::EventHandlerTableBuild ancestor TableWidget not defined.", TypeNameGet());
            return nullptr;
        }
        return table->EventHandlerTableBuild(extra);
    }
}
