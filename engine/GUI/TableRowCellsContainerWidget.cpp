#include "GUI/TableRowCellsContainerWidget.h"

#include "GUI/TableRowButtonWidget.h"
#include "GUI/TableRowWidget.h"
#include "GUI/TableWidget.h"
#include "core/DebugOutput.h"

namespace Ambrel
{
    unsigned long long TableRowCellsContainerWidget::cellsChangeCount = 0;

    TableRowCellsContainerWidget::TableRowCellsContainerWidget() : table(nullptr)
    {
    }

    TableRowCellsContainerWidget::~TableRowCellsContainerWidget()
    {
    }

    void TableRowCellsContainerWidget::ChildAddAfter(Widget* child)
    {
        cellsChangeCount++;
        ContainerWidget::ChildAddAfter(child);
    }

    void TableRowCellsContainerWidget::ChildRemoveBefore(Widget* child)
    {
        cellsChangeCount++;
        ContainerWidget::ChildRemoveBefore(child);
    }

    void TableRowCellsContainerWidget::ChildRemoveAfter(Widget* child)
    {
        cellsChangeCount++;
        ContainerWidget::ChildRemoveAfter(child);
    }

    bool TableRowCellsContainerWidget::ChildDetach(Widget* child)
    {
        cellsChangeCount++;
        return ContainerWidget::ChildDetach(child);
    }

    void TableRowCellsContainerWidget::ChildrenRemoveAll()
    {
        cellsChangeCount++;
        ContainerWidget::ChildrenRemoveAll();
        cellsChangeCount++;
    }

    void TableRowCellsContainerWidget::ChildrenSort(ContainerWidgetComparator* comparator)
    {
        cellsChangeCount++;
        ContainerWidget::ChildrenSort(comparator);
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
