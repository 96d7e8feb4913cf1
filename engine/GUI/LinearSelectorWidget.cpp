/*
 * Lays out a selector's items along a line. The items live in a radio button container child that
 * each Init creates. Each Update, and each SelectionSnap, hides every item, then places the
 * selected one at its offset and up to the horizon of neighbours on each side, wrapping around the
 * item list. Specification Init reads the offsets and horizon before creating the container, then
 * calls ItemsSpecificationRead. ChildRemoveBefore drops the container pointer and the selection
 * when that container is removed, so the layout stops using them.
 */
#include "GUI/LinearSelectorWidget.h"

#include "GUI/RadioButtonContainerWidget.h"
#include "GUI/SelectorItemWidget.h"
#include "core/Memory.h"
#include "data/JSONValue.h"

namespace Ambrel
{
    LinearSelectorWidget::LinearSelectorWidget() : itemContainer(nullptr), itemCountHorizon(0)
    {
    }

    LinearSelectorWidget::~LinearSelectorWidget()
    {
    }

    // Resets the layout fields to their defaults. Both Init overloads call it after the base Init,
    // so values from an earlier Init do not carry over.
    void LinearSelectorWidget::LinearFieldsClear()
    {
        itemContainer = nullptr;
        itemSelectedPositionOffset = Point2F(0.0f, 0.0f);
        itemNextPositionOffset = Point2F(0.0f, 0.0f);
        itemCountHorizon = 0;
    }

    // A fresh container is made on every Init and added as a child. itemContainer only points at
    // it, and ChildRemoveBefore clears that pointer.
    void LinearSelectorWidget::ItemContainerCreate()
    {
        RadioButtonContainerWidget* container = AMBREL_NEW(HEAP_DEFAULT) RadioButtonContainerWidget();
        container->Init("ItemContainer", this);
        ChildAdd(container);
        itemContainer = container;
    }

    bool LinearSelectorWidget::Init(const char* nameNew, Widget* parentNew)
    {
        SelectorWidget::Init(nameNew, parentNew);
        LinearFieldsClear();
        ItemContainerCreate();
        return true;
    }

    bool LinearSelectorWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        SelectorWidget::Init(nameNew, parentNew, specification);
        LinearFieldsClear();
        const char* typeName = TypeNameGet();
        // Keys are read only from a JSON object; otherwise the defaults set by LinearFieldsClear
        // remain.
        if (specification && specification->ObjectCheck())
        {
            JSONValue* spec = specification;
            if (KeyTypeCheck(spec, "ItemSelectedPositionOffset", JSONValue::TYPE_STRING))
                spec->Point2FGet(&itemSelectedPositionOffset, "ItemSelectedPositionOffset", Point2F(0.0f, 0.0f), typeName, name, false);
            if (KeyTypeCheck(spec, "ItemNextPositionOffset", JSONValue::TYPE_STRING))
                spec->Point2FGet(&itemNextPositionOffset, "ItemNextPositionOffset", Point2F(0.0f, 0.0f), typeName, name, false);
            double horizon = 0.0;
            // For example, 2.9 becomes 2, and NaN fails the first test and gives 0.
            if (KeyTypeCheck(spec, "ItemCountHorizon", JSONValue::TYPE_NUMBER) && spec->NumberGet(&horizon, "ItemCountHorizon", 0.0))
            {
                // Truncated; a count beyond the int range means "all of them".
                if (!(horizon > -2147483648.0))
                    itemCountHorizon = 0;
                else if (horizon >= 2147483647.0)
                    itemCountHorizon = 2147483647;
                else
                    itemCountHorizon = (int)horizon;
            }
        }
        ItemContainerCreate();
        ItemsSpecificationRead(specification);
        return true;
    }

    void LinearSelectorWidget::Deinit()
    {
        // Only the pointer is dropped here; this class does not free the container itself.
        itemContainer = nullptr;
        SelectorWidget::Deinit();
    }

    const char* LinearSelectorWidget::TypeNameGet()
    {
        return "LinearSelectorWidget";
    }

    void LinearSelectorWidget::ChildRemoveBefore(Widget* child)
    {
        // selectedItem is cleared as well, because ItemsLayout looks it up among the children of
        // this container.
        if (child && (child == (Widget*)itemContainer))
        {
            itemContainer = nullptr;
            selectedItem = nullptr;
        }
        SelectorWidget::ChildRemoveBefore(child);
    }

    ContainerWidget* LinearSelectorWidget::ItemContainerGet()
    {
        return itemContainer;
    }

    void LinearSelectorWidget::Update(int t)
    {
        SelectorWidget::Update(t);
        ItemsLayout();
    }

    void LinearSelectorWidget::SelectionSnap()
    {
        ItemsLayout();
    }

    // Nothing changes without a container, with no items, or when the selected item is not among
    // the container's children (index -1). In those cases the items keep their last positions and
    // visibility.
    void LinearSelectorWidget::ItemsLayout()
    {
        if (!itemContainer)
            return;
        int count = itemContainer->ChildCountGet();
        int selected = selectedItem ? itemContainer->ChildIndexGet(selectedItem) : -1;
        if ((count <= 0) || (selected < 0))
            return;
        for (int i = 0; i < count; i++)
            itemContainer->ChildGet(i)->VisibleSet(false);
        Widget* item = itemContainer->ChildGet(selected);
        item->PositionSet(itemSelectedPositionOffset);
        item->VisibleSet(true);
        // The odd item goes after the selection, so no item is placed on both sides. For example,
        // count 6, selected 4, horizon 2: others 5, after 3 clamped to 2 (items 5 and 0), before 2
        // (items 3 and 2).
        int others = count - 1;
        int after = (others + 1) / 2;
        int before = others / 2;
        // A negative horizon counts as 0.
        int horizon = (itemCountHorizon > 0) ? itemCountHorizon : 0;
        if (after > horizon)
            after = horizon;
        if (before > horizon)
            before = horizon;
        for (int j = 1; j <= after; j++)
        {
            Widget* next = itemContainer->ChildGet((selected + j) % count);
            // For example, selected offset (100, 50) and next offset (40, 0) put the item with j =
            // 2 at (180, 50).
            next->PositionSet(Point2F(itemSelectedPositionOffset.x + (float)j * itemNextPositionOffset.x,
                                      itemSelectedPositionOffset.y + (float)j * itemNextPositionOffset.y));
            next->VisibleSet(true);
        }
        for (int j = 1; j <= before; j++)
        {
            // C++ % keeps the dividend's sign, so the index is wrapped by hand. For example,
            // selected 1, j 2, count 6 gives -1, which becomes 5.
            int index = (selected - j) % count;
            if (index < 0)
                index += count;
            Widget* previous = itemContainer->ChildGet(index);
            previous->PositionSet(Point2F(itemSelectedPositionOffset.x - (float)j * itemNextPositionOffset.x,
                                          itemSelectedPositionOffset.y - (float)j * itemNextPositionOffset.y));
            previous->VisibleSet(true);
        }
    }
}
