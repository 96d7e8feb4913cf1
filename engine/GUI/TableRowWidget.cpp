/*
 * Builds and maintains one table row. Init creates the optional row button and the required cells
 * container from the row template, handing each the table, and sizes the row to cover them when no
 * bounds are given. Pointer tests let plain text in the cells fall through to the row button.
 * While the row holds a key slot in its table, it reports key changes, removal, and every move,
 * resize or transition back to the table. PositionGet first lets the table finish a pending
 * layout, so the position it returns is current.
 */
#include "GUI/TableRowWidget.h"

#include "GUI/ButtonWidget.h"
#include "GUI/TableRowButtonWidget.h"
#include "GUI/TableRowCellsContainerWidget.h"
#include "GUI/TableWidget.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/JSONValue.h"

#include <cmath>

namespace Ambrel
{
    TableRowWidget::TableRowWidget() : table(nullptr), rowButton(nullptr), cells(nullptr), keySlot(-1), placedGeneration(0), boundsOdd(false)
    {
    }

    TableRowWidget::~TableRowWidget()
    {
    }

    bool TableRowWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        rowButton = nullptr;
        // Any earlier cells container is unhooked before the base Init, so a repeated Init does
        // not leave an old container pointing at this row.
        CellsLeave();
        ContainerWidget::Init(nameNew, parentNew, specification);
        // A non-object specification is treated as none: no button is made, the missing cells are
        // reported, and the bounds come from the children.
        if (!specification || !specification->ObjectCheck())
            specification = nullptr;
        // Room for the button and the cells on top of any children the base Init made.
        ChildrenReserve(ChildCountGet() + 2);

        JSONValue* buttonSpecification = specification ? specification->ObjectGet("RowButton") : nullptr;
        if (buttonSpecification && buttonSpecification->ObjectCheck())
        {
            rowButton = AMBREL_NEW(HEAP_DEFAULT) TableRowButtonWidget();
            // The table is handed over before Init so the child already knows it during its own
            // setup.
            rowButton->TableSet(table);
            rowButton->Init("RowButton", this, buttonSpecification);
            ChildAdd(rowButton);
        }

        JSONValue* cellsSpecification = specification ? specification->ObjectGet("Cells") : nullptr;
        if (!cellsSpecification || !cellsSpecification->ObjectCheck())
        {
            if (nameGiven)
                WarningPrintf("%s::Init -- Missing \"Cells\" container for widget \"%s\"\n", TypeNameGet(), NameGet());
            else
                WarningPrintf("%s::Init -- Missing \"Cells\" container\n", TypeNameGet());
        }
        else
        {
            cells = AMBREL_NEW(HEAP_DEFAULT) TableRowCellsContainerWidget();
            cells->TableSet(table);
            cells->RowSet(this);
            cells->Init("Cells", this, cellsSpecification);
            ChildAdd(cells);
        }

        // Without "Bounds" the row covers its button and its cells.
        bool boundsGiven = specification && !specification->ObjectGet("Bounds")->NullCheck();
        if (!boundsGiven && (ChildCountGet() > 0))
        {
            Box2F box;
            for (int i = 0; i < ChildCountGet(); i++)
            {
                Widget* child = ChildGet(i);
                Box2F childBox = child->BoundsGet();
                Point2F at = child->PositionGet();
                // Each child's box is offset by the child's position: a child box spanning x 0 to
                // 100, placed at x 20, covers 20 to 120 in the row.
                childBox.x += at.x;
                childBox.y += at.y;
                // The first child seeds the box, so the default-constructed Box2F never enters the
                // union.
                box = (i == 0) ? childBox : box.UnionGet(childBox);
            }
            BoundsSet(box);
        }
        return true;
    }

    void TableRowWidget::Deinit()
    {
        rowButton = nullptr;
        CellsLeave();
        ContainerWidget::Deinit();
        // Only a row holding a key slot is known to the table, which drops it after the children
        // are torn down.
        if (table && (keySlot >= 0))
            table->RowForget(this);
        table = nullptr;
    }

    const char* TableRowWidget::TypeNameGet()
    {
        return "TableRowWidget";
    }

    Widget* TableRowWidget::PointTest(const Point2F& point)
    {
        Widget* hit = ContainerWidget::PointTest(point);
        // Misses, hits on the button itself, and rows lacking a button or cells return the hit
        // unchanged.
        if (!hit || !rowButton || !cells || (hit == rowButton))
            return hit;
        // Plain labels (and the cells container itself) only show text; the
        // row button below them takes the pointer. A label that takes the
        // focus (a text entry) is typed into, so it keeps the pointer.
        bool text = (hit == cells) || (dynamic_cast<LabelWidget*>(hit) && !dynamic_cast<ButtonWidget*>(hit) &&
                                       !hit->CanHaveFocusGet() && cells->DescendantCheck(hit));
        if (!text)
            return hit;
        // The point is moved into the row's space by undoing position, then rotation, then scale.
        // For example, with no rotation, scale 2 and the row at y 40, a point at y 100 becomes y
        // 30.
        Point2F at = PositionGet();
        Point2F local(point.x - at.x, point.y - at.y);
        float angle = RotationGet();
        if (angle != 0.0f)
        {
            float radians = -angle * 3.14159265358979f / 180.0f;
            float c = std::cos(radians);
            float s = std::sin(radians);
            local = Point2F(local.x * c - local.y * s, local.x * s + local.y * c);
        }
        Point2F factor = ScaleGet();
        // A zero scale factor leaves that axis undivided rather than dividing by zero.
        if (factor.x != 0.0f)
            local.x /= factor.x;
        if (factor.y != 0.0f)
            local.y /= factor.y;
        Widget* below = rowButton->PointTest(local);
        // If the button is missed too, the label stays the hit.
        return below ? below : hit;
    }

    bool TableRowWidget::ScriptTableCreateCheck()
    {
        return false;
    }

    void TableRowWidget::ChildRemoveBefore(Widget* child)
    {
        // The pointer is cleared before the removal, so the row never keeps a pointer to a removed
        // child.
        if (child == rowButton)
            rowButton = nullptr;
        if (child && (child == cells))
            CellsLeave();
        ContainerWidget::ChildRemoveBefore(child);
    }

    bool TableRowWidget::ChildDetach(Widget* child)
    {
        // Pointers are cleared only when the detach succeeded.
        bool detached = ContainerWidget::ChildDetach(child);
        if (detached)
        {
            if (child == rowButton)
                rowButton = nullptr;
            if (child && (child == cells))
                CellsLeave();
        }
        return detached;
    }

    void TableRowWidget::OnRemoveBegin()
    {
        // The table forgets the row before the base removal, while the row is still intact.
        if (table)
            table->RowForget(this);
        ContainerWidget::OnRemoveBegin();
    }

    void TableRowWidget::CellsLeave()
    {
        // The container is unhooked only if it still points here; the keys are dropped because the
        // row no longer has cells.
        if (cells && (cells->RowGet() == this))
            cells->RowSet(nullptr);
        cells = nullptr;
        KeysForget();
    }

    void TableRowWidget::KeysForget()
    {
        if (table && (keySlot >= 0))
            table->RowKeysForget(this);
    }

    void TableRowWidget::CellKeyChange(int column, Widget* cell)
    {
        if (table && (keySlot >= 0))
            table->CellKeyStore(this, column, cell);
    }

    Point2F TableRowWidget::PositionGet()
    {
        // The layout runs only when the table has one pending and this row was last placed for an
        // older generation, so reading an up-to-date row costs no layout.
        if (table && (keySlot >= 0) && table->PlacePendingCheck() && (placedGeneration != table->PlaceGenerationGet()))
            table->RowsPlacePending();
        return ContainerWidget::PositionGet();
    }

    void TableRowWidget::PositionSet(const Point2F& positionNew)
    {
        bool ours = table && (keySlot >= 0);
        // The pending layout finishes first so it cannot later overwrite this move; afterwards the
        // table is told that a row moved outside its layout.
        if (ours)
            table->RowsPlacePending();
        ContainerWidget::PositionSet(positionNew);
        if (ours)
            table->RowPlaceChange();
    }

    void TableRowWidget::BoundsSet(const Box2F& boundsNew)
    {
        bool ours = table && (keySlot >= 0);
        if (ours)
            table->RowsPlacePending();
        ContainerWidget::BoundsSet(boundsNew);
        if (ours)
        {
            // A resize is reported with the row itself, in addition to the general place change.
            table->RowBoundsChange(this);
            table->RowPlaceChange();
        }
    }

    void TableRowWidget::TransitionStart(const char* transitionName)
    {
        if (table && (keySlot >= 0))
        {
            // A transition moves the row away from where the layout put it, so pending placement
            // is finished and the table is told before the transition starts.
            table->RowsPlacePending();
            table->RowTransitionStart();
        }
        ContainerWidget::TransitionStart(transitionName);
        if (table && (keySlot >= 0))
            table->RowPlaceChange();
    }

    Widget* TableRowWidget::CellGet(int column)
    {
        // Null when the row has no cells container.
        return cells ? cells->ChildGet(column) : nullptr;
    }
}
