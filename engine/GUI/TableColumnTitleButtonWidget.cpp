/*
 * Turns a click on a column's title into a sort of the owning table by that column. On the first
 * visible, enabled click, the button walks up its ancestors: state child, column
 * StateContainerWidget, columns container, scroll box, then table. It records the table and the
 * column's index among the columns, and it marks the lookup as done whether it succeeded or not.
 * Later clicks reuse the cached pair. Init clears the cache.
 */
#include "GUI/TableColumnTitleButtonWidget.h"

#include "GUI/StateContainerWidget.h"
#include "GUI/TableWidget.h"
#include "core/DebugOutput.h"

namespace Ambrel
{
    TableColumnTitleButtonWidget::TableColumnTitleButtonWidget() : ancestorsCached(false), table(nullptr), column(-1)
    {
    }

    TableColumnTitleButtonWidget::~TableColumnTitleButtonWidget()
    {
    }

    bool TableColumnTitleButtonWidget::Init(const char* nameNew, Widget* parentNew)
    {
        PressButtonWidget::Init(nameNew, parentNew);
        // A reinitialized button may sit under a different table, so the cached lookup is dropped
        // and the next click searches again.
        ancestorsCached = false;
        table = nullptr;
        column = -1;
        return true;
    }

    const char* TableColumnTitleButtonWidget::TypeNameGet()
    {
        return "TableColumnTitleButtonWidget";
    }

    bool TableColumnTitleButtonWidget::AncestorsCache()
    {
        // The lookup is marked done before the walk. A failed lookup is therefore not repeated by
        // OnClick: table stays null and column stays -1, so later clicks only run the base click.
        ancestorsCached = true;
        table = nullptr;
        column = -1;
        const char* typeName = TypeNameGet();
        const char* ownName = NameGet();
        // 1: the state child; 2: the column; 3: "Columns"; 4: the scroll box;
        // 5: the table.
        Widget* state = ParentGet();
        Widget* columnWidget = state ? state->ParentGet() : nullptr;
        if (!state || !columnWidget)
        {
            if (ownName)
                WarningPrintf("%s::AncestorsCache -- Incorrect placement of \"%s\" in a TableWidget's tree of widgets.", typeName, ownName);
            else
                WarningPrintf("%s::AncestorsCache -- Incorrect placement of widget in a TableWidget's tree of widgets.", typeName);
            return false;
        }
        // The grandparent must be the column's state container; its own parent is then expected to
        // be the container of all columns.
        if (!dynamic_cast<StateContainerWidget*>(columnWidget))
        {
            WarningPrintf("%s::AncestorsCache -- Can't find corresonding column for \"%s\"", typeName, ownName ? ownName : "");
            return false;
        }
        ContainerWidget* columns = dynamic_cast<ContainerWidget*>(columnWidget->ParentGet());
        if (!columns)
        {
            WarningPrintf("%s::AncestorsCache -- Can't find corresonding column container for \"%s\"", typeName, ownName ? ownName : "");
            return false;
        }
        // The column number is the column widget's index among the columns container's children; a
        // negative value means it is not found there.
        int index = columns->ChildIndexGet(columnWidget);
        if (index < 0)
        {
            WarningPrintf("%s::AncestorsCache -- Can't find corresonding column in column container for \"%s\"", typeName, ownName ? ownName : "");
            return false;
        }
        Widget* scrollBox = columns->ParentGet();
        // The scroll box is only passed through; the table must be its direct parent.
        TableWidget* tableFound = dynamic_cast<TableWidget*>(scrollBox ? scrollBox->ParentGet() : nullptr);
        if (!tableFound)
        {
            WarningPrintf("%s::AncestorsCache -- Can't find corresonding TableWidget for \"%s\"", typeName, ownName ? ownName : "");
            return false;
        }
        table = tableFound;
        column = index;
        return true;
    }

    void TableColumnTitleButtonWidget::OnClick()
    {
        PressButtonWidget::OnClick();
        // The base click always runs first; a hidden or disabled title then stops before sorting.
        if (!VisibleCheck() || !EnabledCheck())
            return;
        // The ancestors are looked up lazily, so the widget tree only has to be complete by the
        // first click.
        if (!ancestorsCached)
            AncestorsCache();
        if (table && (column >= 0))
            table->SortByColumn(column);
    }
}
