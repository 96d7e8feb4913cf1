/*
 * Builds the scroll box of a table: after the base scroll box is set up from the specification,
 * its plain clip container is swapped for a table clip container that is given the table, and a
 * "Columns" container is built from its own specification and inserted just ahead of the clip
 * container among the children. The table pointer must be set through TableSet before Init, since
 * Init hands it to the new clip container. ChildRemoveBefore and Deinit clear the columns pointer,
 * so it does not keep naming a child that has been removed.
 */
#include "GUI/TableScrollBoxWidget.h"

#include "GUI/TableClipContainerWidget.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/JSONValue.h"

namespace Ambrel
{
    TableScrollBoxWidget::TableScrollBoxWidget() : table(nullptr), columns(nullptr)
    {
    }

    TableScrollBoxWidget::~TableScrollBoxWidget()
    {
    }

    bool TableScrollBoxWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        columns = nullptr;
        ScrollBoxWidget::Init(nameNew, parentNew, specification);
        if (!specification || !specification->ObjectCheck())
            specification = nullptr;

        // The rows' clip container takes the place of the plain one, built
        // from the same specification.
        JSONValue* clipSpecification = specification ? specification->ObjectGet("ClipContainer") : nullptr;
        int clipIndex = ChildIndexGet(clipContainer);
        if (clipContainer && (clipIndex >= 0) && clipSpecification && clipSpecification->ObjectCheck())
        {
            // The scroll position is saved before the swap and set again afterwards, so the new
            // container starts at the place the old one showed.
            Point2F scroll = ScrollPositionGet();
            TableClipContainerWidget* rows = AMBREL_NEW(HEAP_DEFAULT) TableClipContainerWidget();
            rows->TableSet(table);
            rows->Init("ClipContainer", this, clipSpecification);
            ScrollBoxClipContainerWidget* plain = clipContainer;
            // The new container is inserted at the old one's index before the old one is removed,
            // so the order of the other children is kept.
            ChildInsert(clipIndex, rows);
            clipContainer = rows;
            ChildRemove(plain);
            ScrollPositionSet(scroll.x, scroll.y);
        }

        JSONValue* columnsSpecification = specification ? specification->ObjectGet("Columns") : nullptr;
        if (!columnsSpecification || !columnsSpecification->ObjectCheck())
        {
            MissingPartReport("Columns");
        }
        else
        {
            columns = AMBREL_NEW(HEAP_DEFAULT) ContainerWidget();
            columns->Init("Columns", this, columnsSpecification);
            int index = ChildIndexGet(clipContainer);
            // Inserting at the clip container's index puts the columns directly before it; if it
            // is not found, they go to the front.
            ChildInsert(index >= 0 ? index : 0, columns);
        }
        return true;
    }

    void TableScrollBoxWidget::Deinit()
    {
        columns = nullptr;
        ScrollBoxWidget::Deinit();
        table = nullptr;
    }

    const char* TableScrollBoxWidget::TypeNameGet()
    {
        return "TableScrollBoxWidget";
    }

    void TableScrollBoxWidget::ChildRemoveBefore(Widget* child)
    {
        if (child && (child == columns))
            columns = nullptr;
        ScrollBoxWidget::ChildRemoveBefore(child);
    }
}
