/*
 * Keeps a row's cached sort keys in step with its cells. Every change to the set or order of
 * children (add, remove, detach, remove all, reorder) makes the owning row forget its keys. Label
 * children are registered so each one reports its own key changes, forwarded with the label's
 * index as the column. The row link is used only while this container is still that row's child.
 * The font comes from the row button and Lua handler tables from the table.
 */
#include "GUI/TableRowCellsContainerWidget.h"

#include "GUI/LabelWidget.h"
#include "GUI/TableRowButtonWidget.h"
#include "GUI/TableRowWidget.h"
#include "GUI/TableWidget.h"
#include "core/DebugOutput.h"

namespace Ambrel
{
    TableRowCellsContainerWidget::TableRowCellsContainerWidget() : table(nullptr), row(nullptr)
    {
    }

    TableRowCellsContainerWidget::~TableRowCellsContainerWidget()
    {
    }

    void TableRowCellsContainerWidget::RowKeysForget()
    {
        // The row pointer alone is not enough: once the container is moved under another parent,
        // its former row must not be touched.
        if (row && (parent == static_cast<Widget*>(row)))
            row->KeysForget();
    }

    void TableRowCellsContainerWidget::CellLeave(Widget* child)
    {
        LabelWidget* label = dynamic_cast<LabelWidget*>(child);
        // The label's link is cleared only if it points here, so a label already claimed by
        // another cells container keeps that link.
        if (label && (label->TableCellsGet() == this))
            label->TableCellsSet(nullptr);
    }

    void TableRowCellsContainerWidget::CellKeyChange(LabelWidget* cell)
    {
        if (row && (parent == static_cast<Widget*>(row)))
            row->CellKeyChange(ChildIndexGet(cell), cell);
    }

    void TableRowCellsContainerWidget::ChildAddAfter(Widget* child)
    {
        ContainerWidget::ChildAddAfter(child);
        LabelWidget* label = dynamic_cast<LabelWidget*>(child);
        // Label children register themselves so that their key changes reach CellKeyChange.
        if (label)
            label->TableCellsSet(this);
        RowKeysForget();
    }

    void TableRowCellsContainerWidget::ChildRemoveBefore(Widget* child)
    {
        // The label is unhooked and the keys dropped before the base removal runs;
        // ChildRemoveAfter drops them again once the child is gone.
        CellLeave(child);
        RowKeysForget();
        ContainerWidget::ChildRemoveBefore(child);
    }

    void TableRowCellsContainerWidget::ChildRemoveAfter(Widget* child)
    {
        RowKeysForget();
        ContainerWidget::ChildRemoveAfter(child);
    }

    bool TableRowCellsContainerWidget::ChildDetach(Widget* child)
    {
        // Only a successful detach changes the cells; a failed one leaves the label links and keys
        // as they were.
        bool detached = ContainerWidget::ChildDetach(child);
        if (detached)
        {
            CellLeave(child);
            RowKeysForget();
        }
        return detached;
    }

    void TableRowCellsContainerWidget::ChildrenRemoveAll()
    {
        ContainerWidget::ChildrenRemoveAll();
        RowKeysForget();
    }

    void TableRowCellsContainerWidget::ChildrenSort(ContainerWidgetComparator* comparator)
    {
        ContainerWidget::ChildrenSort(comparator);
        // Reordering moves cells to other indices, so every stored key is stale.
        RowKeysForget();
    }

    const char* TableRowCellsContainerWidget::TypeNameGet()
    {
        return "TableRowCellsContainerWidget";
    }

    Font* TableRowCellsContainerWidget::FontGet()
    {
        // This local row is found from the parent rather than the member, so the font follows
        // whichever row currently holds the container.
        TableRowWidget* row = dynamic_cast<TableRowWidget*>(ParentGet());
        if (row && row->RowButtonGet())
            return row->RowButtonGet()->FontGet();
        return ContainerWidget::FontGet();
    }

    char* TableRowCellsContainerWidget::EventHandlerTableBuild(int extra)
    {
        // Cells have no Lua table of their own and use the table's, so without a table no handler
        // table can be built.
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
