/*
 * Holds a list of items in an item container and at most one selected item. From its specification
 * it builds optional next and previous buttons, a detail text document and a copy of an item
 * template, all as children. Items are made by ItemAdd, which merges each item's keys over the
 * template. Every change of selection passes through SelectItem: the old item is turned off, the
 * new one is stored and turned on, the detail text is refreshed, then the script event and the C
 * callback fire. Items call back through SelectItem, ItemForget and OnItemClick.
 */
#include "GUI/SelectorWidget.h"

#include "GUI/GUIManager.h"
#include "GUI/SelectorItemWidget.h"
#include "GUI/SelectorSelectionChangeButtonWidget.h"
#include "GUI/TextDocumentWidget.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "data/JSONValue.h"
#include "data/ScriptManager.h"

#include <cstdio>

namespace Ambrel
{
    SelectorWidget::SelectorWidget()
        : selectedItem(nullptr), itemTemplate(nullptr), detailTextDocument(nullptr), nextButton(nullptr),
          previousButton(nullptr), wrapAround(true), selectionChangeFunction(nullptr), selectionChangeData(nullptr),
          itemClickFunction(nullptr), itemClickData(nullptr)
    {
    }

    SelectorWidget::~SelectorWidget()
    {
    }

    // The template is the only field the selector deletes. The buttons and the document are
    // children, so their pointers are only dropped. Init calls this before the base Init, so a
    // reused selector starts with no template and wraps around again.
    void SelectorWidget::SelectorFieldsClear()
    {
        selectedItem = nullptr;
        if (itemTemplate)
        {
            delete itemTemplate;
            itemTemplate = nullptr;
        }
        detailTextDocument = nullptr;
        nextButton = nullptr;
        previousButton = nullptr;
        wrapAround = true;
        selectionChangeFunction = nullptr;
        selectionChangeData = nullptr;
        itemClickFunction = nullptr;
        itemClickData = nullptr;
    }

    bool SelectorWidget::Init(const char* nameNew, Widget* parentNew)
    {
        SelectorFieldsClear();
        ContainerWidget::Init(nameNew, parentNew);
        ChildrenReserve(4);
        return true;
    }

    bool SelectorWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        SelectorFieldsClear();
        ContainerWidget::Init(nameNew, parentNew, specification);
        // The specification's children are already in place, so room is kept for parts added after
        // them.
        ChildrenReserve(children.SizeGet() + 4);
        // The parts are read after the container's keys, so they are added after any children the
        // specification lists.
        if (specification && specification->ObjectCheck())
            SelectorSpecificationRead(specification);
        return true;
    }

    void SelectorWidget::SelectorSpecificationRead(JSONValue* spec)
    {
        // A "WrapAround" that is absent or not a boolean leaves the default of true.
        if (KeyTypeCheck(spec, "WrapAround", JSONValue::TYPE_BOOLEAN))
            spec->BooleanGet(&wrapAround, "WrapAround", true);

        const char* const buttonKeys[2] = {"NextButton", "PreviousButton"};
        for (int k = 0; k < 2; k++)
        {
            JSONValue* buttonValue = spec->ObjectGet(buttonKeys[k]);
            if (buttonValue->NullCheck() || !KeyTypeCheck(spec, buttonKeys[k], JSONValue::TYPE_OBJECT))
                continue;
            SelectorSelectionChangeButtonWidget* button = AMBREL_NEW(HEAP_DEFAULT) SelectorSelectionChangeButtonWidget();
            // k == 0 makes the "next" button, which steps +1. Each button is named after its key.
            button->Init(buttonKeys[k], this, buttonValue, k == 0);
            ChildAdd(button);
            if (k == 0)
                nextButton = button;
            else
                previousButton = button;
        }

        JSONValue* documentValue = spec->ObjectGet("DetailTextDocument");
        if (!documentValue->NullCheck() && KeyTypeCheck(spec, "DetailTextDocument", JSONValue::TYPE_OBJECT))
        {
            TextDocumentWidget* document = AMBREL_NEW(HEAP_DEFAULT) TextDocumentWidget();
            document->Init("DetailTextDocument", this, documentValue);
            ChildAdd(document);
            detailTextDocument = document;
        }

        JSONValue* templateValue = spec->ObjectGet("ItemTemplate");
        if (!templateValue->NullCheck() && KeyTypeCheck(spec, "ItemTemplate", JSONValue::TYPE_OBJECT))
            itemTemplate = templateValue->Clone(HEAP_DEFAULT);
    }

    void SelectorWidget::ItemsSpecificationRead(JSONValue* spec)
    {
        if (!spec || !spec->ObjectCheck())
            return;
        JSONValue* itemsValue = spec->ObjectGet("Items");
        // A present "Items" value that is not an array is reported by ItemsAddLast.
        if (!itemsValue->NullCheck())
            ItemsAddLast(itemsValue);
    }

    void SelectorWidget::Deinit()
    {
        // The parts and items are children: the container removes them.
        SelectorFieldsClear();
        ContainerWidget::Deinit();
    }

    const char* SelectorWidget::TypeNameGet()
    {
        return "SelectorWidget";
    }

    void SelectorWidget::OnMouseScroll(int amount)
    {
        ContainerWidget::OnMouseScroll(amount);
        // The amount is scaled by the negated coefficient and truncated toward zero. Amount 2 with
        // coefficient 1.5 gives -3.0, so -3 items, while amount 1 with coefficient 0.5 gives -0.5,
        // which truncates to 0 and moves nothing.
        SelectionMove((int)((float)amount * -MouseScrollCoefficientGet()), true);
    }

    bool SelectorWidget::ScrollConsumeCheck()
    {
        return true;
    }

    bool SelectorWidget::ScriptEventsCheck()
    {
        return true;
    }

    bool SelectorWidget::ValueTextGet(char* buffer, int bufferSize)
    {
        // With no selection the name passed is null.
        ValueTextQuote(SelectionNameGet(), buffer, bufferSize);
        return true;
    }

    void SelectorWidget::ChildRemoveBefore(Widget* child)
    {
        // Parts that leave the tree must not stay referenced. Items are not tracked here, because
        // each item releases the selection itself in OnRemoveBegin.
        if (child)
        {
            if (child == (Widget*)nextButton)
                nextButton = nullptr;
            if (child == (Widget*)previousButton)
                previousButton = nullptr;
            if (child == (Widget*)detailTextDocument)
                detailTextDocument = nullptr;
        }
        ContainerWidget::ChildRemoveBefore(child);
    }

    // ---------------------------------------------------------------- selection

    void SelectorWidget::SelectionClear()
    {
        SelectItem(nullptr, false);
    }

    void SelectorWidget::SelectItem(SelectorItemWidget* item, bool fromUser)
    {
        // Selecting the current item again does nothing and fires no events. This is also what
        // ends the call back from the new item's OnSet(true).
        if (item == selectedItem)
            return;
        SelectorItemWidget* old = selectedItem;
        if (old)
            old->OnSet(false);
        // selectedItem is set before the new item is turned on, so the item's OnSet sees itself
        // already selected and does not re-enter with fromUser false.
        selectedItem = item;
        DetailTextUpdate();
        if (item)
            item->OnSet(true);
        OnSelectionChange(item, old, fromUser);
    }

    bool SelectorWidget::SelectionSetByName(const char* itemName, bool fromUser)
    {
        ContainerWidget* container = ItemContainerGet();
        // The name is looked up only among the item container's children. A child of that name
        // that is not an item returns false.
        if (!container || !itemName)
            return false;
        SelectorItemWidget* item = dynamic_cast<SelectorItemWidget*>(container->ChildGetByName(itemName));
        if (!item)
            return false;
        SelectItem(item, fromUser);
        return true;
    }

    SelectorItemWidget* SelectorWidget::SelectionGet()
    {
        return selectedItem;
    }

    const char* SelectorWidget::SelectionNameGet()
    {
        return selectedItem ? selectedItem->NameGet() : nullptr;
    }

    void SelectorWidget::SelectionMove(int delta, bool fromUser)
    {
        ContainerWidget* container = ItemContainerGet();
        if (!container)
            return;
        int count = container->ChildCountGet();
        if (count <= 0)
            return;
        int index = 0;
        // With no selection the move lands on the first item whatever the delta, so delta -1 from
        // nothing selects index 0.
        int current = selectedItem ? container->ChildIndexGet(selectedItem) : -1;
        if (current >= 0)
        {
            if (wrapAround)
            {
                // The sum is taken in long long so an extreme delta cannot overflow. Wrapping from
                // index 0 by -1 with 5 items gives (0 - 1) % 5 = -1, and adding 5 gives 4, the
                // last item.
                index = (int)(((long long)current + delta) % count);
                if (index < 0)
                    index += count;
            }
            else
            {
                long long moved = (long long)current + delta;
                // Without wrap-around the move clamps: 3 + 10 with 5 items stops at 4, and 1 - 7
                // stops at 0.
                index = (moved < 0) ? 0 : ((moved > count - 1) ? count - 1 : (int)moved);
            }
        }
        SelectorItemWidget* item = dynamic_cast<SelectorItemWidget*>(container->ChildGet(index));
        // A non-item child at the target index leaves the selection as it is.
        if (item)
            SelectItem(item, fromUser);
    }

    void SelectorWidget::OnSelectionChange(SelectorItemWidget* newItem, SelectorItemWidget* oldItem, bool fromUser)
    {
        if (theGUIManager.ScriptingEnabledCheck())
        {
            // Names are passed to the script as quoted literals, and nil stands for a missing item
            // or a failed quote. The script event runs before the C callback.
            char* newLiteral = ScriptManager::QuotedStringCreate(newItem ? newItem->NameGet() : nullptr, HEAP_TEMP);
            char* oldLiteral = ScriptManager::QuotedStringCreate(oldItem ? oldItem->NameGet() : nullptr, HEAP_TEMP);
            EventScriptCall("OnSelectionChange", "%s,%s,%s", newLiteral ? newLiteral : "nil", oldLiteral ? oldLiteral : "nil", fromUser ? "true" : "false");
            StringFree(&newLiteral);
            StringFree(&oldLiteral);
        }
        if (selectionChangeFunction)
            selectionChangeFunction(newItem, oldItem, fromUser, this, selectionChangeData);
    }

    int SelectorWidget::ItemCountGet()
    {
        ContainerWidget* container = ItemContainerGet();
        return container ? container->ChildCountGet() : 0;
    }

    SelectorItemWidget* SelectorWidget::ItemGet(int index)
    {
        ContainerWidget* container = ItemContainerGet();
        if (!container)
            return nullptr;
        return dynamic_cast<SelectorItemWidget*>(container->ChildGet(index));
    }

    int SelectorWidget::SelectionIndexGet()
    {
        ContainerWidget* container = ItemContainerGet();
        if (!container || !selectedItem)
            return -1;
        // A selected item no longer in the container also gives -1 here.
        return container->ChildIndexGet(selectedItem);
    }

    // ---------------------------------------------------------------- items

    SelectorItemWidget* SelectorWidget::ItemCreate(const char* itemName, ContainerWidget* container, JSONValue* specification)
    {
        // Warnings name the selector only when it has a name.
        bool named = nameGiven && name;
        if (!specification || !specification->ObjectCheck())
        {
            if (named)
                WarningPrintf("SelectorWidget::ItemCreate -- Item not specified as a JSON object for selector %s.\n", name);
            else
                WarningPrintf("SelectorWidget::ItemCreate -- Item not specified as a JSON object.\n");
            return nullptr;
        }
        if (!itemName)
        {
            if (named)
                WarningPrintf("SelectorWidget::ItemCreate -- Name not specified for item for selector %s.\n", name);
            else
                WarningPrintf("SelectorWidget::ItemCreate -- Name not specified for item.\n");
            return nullptr;
        }
        // The item's own keys replace the template's; the merged copy lives
        // only while the item reads it.
        JSONValue* merged = nullptr;
        if (itemTemplate)
        {
            merged = itemTemplate->Clone(HEAP_DEFAULT);
            merged->Merge(specification->Clone(HEAP_DEFAULT));
        }
        SelectorItemWidget* item = AMBREL_NEW(HEAP_DEFAULT) SelectorItemWidget();
        // The item gets this selector at Init, so an item that starts "On" selects itself while it
        // reads its keys.
        item->Init(itemName, container, merged ? merged : specification, this);
        if (merged)
            delete merged;
        return item;
    }

    SelectorItemWidget* SelectorWidget::ItemAdd(JSONValue* specification)
    {
        ContainerWidget* container = ItemContainerGet();
        if (!container)
            return nullptr;
        bool object = specification && specification->ObjectCheck();
        // The name comes from the item's own specification, never from the template, so an item
        // that lacks "Name" is refused even when the template has one.
        const char* itemName = object ? specification->ObjectGet("Name")->StringGet() : nullptr;
        SelectorItemWidget* item = ItemCreate(itemName, container, specification);
        if (!item)
            return nullptr;
        container->ChildAdd(item);
        ItemsLayout();
        // Only an item that makes the container hold exactly one child is selected automatically,
        // with fromUser false. Adding to a list that already has items keeps the current
        // selection, even when that selection is empty.
        if (container->ChildCountGet() == 1)
            SelectItem(item, false);
        return item;
    }

    void SelectorWidget::ItemsAddLast(JSONValue* specifications)
    {
        bool named = nameGiven && name;
        if (!specifications || !specifications->ArrayCheck())
        {
            if (named)
                WarningPrintf("SelectorWidget::ItemsAddLast -- Items not specified as a JSON array for selector %s.\n", name);
            else
                WarningPrintf("SelectorWidget::ItemsAddLast -- Items not specified as a JSON array.\n");
            return;
        }
        int count = specifications->SizeGet();
        // Each element is added on its own: one that fails is skipped and the rest still follow.
        for (int i = 0; i < count; i++)
            ItemAdd(specifications->ArrayGet(i));
    }

    void SelectorWidget::ItemRemove(SelectorItemWidget* item)
    {
        ContainerWidget* container = ItemContainerGet();
        // An item that is not in this selector's container is ignored.
        if (!item || !container || (container->ChildIndexGet(item) < 0))
            return;
        // The selection is cleared while the item is still a child, so it is turned off and
        // listeners hear of the change first. No other item is selected in its place.
        if (item == selectedItem)
            SelectionClear();
        container->ChildRemove(item);
        ItemsLayout();
        DetailTextUpdate();
    }

    bool SelectorWidget::ItemRemoveByName(const char* itemName)
    {
        ContainerWidget* container = ItemContainerGet();
        if (!container || !itemName)
            return false;
        SelectorItemWidget* item = dynamic_cast<SelectorItemWidget*>(container->ChildGetByName(itemName));
        if (!item)
            return false;
        ItemRemove(item);
        return true;
    }

    void SelectorWidget::ItemForget(SelectorItemWidget* item)
    {
        // Only the pointer is dropped. There is no OnSet, no event and no detail text refresh,
        // since the selector may be going away too.
        if (item && (item == selectedItem))
            selectedItem = nullptr;
    }

    void SelectorWidget::DetailTextUpdate()
    {
        if (!detailTextDocument)
            return;
        // The document is emptied first, so a selection without detail text, or no selection,
        // shows nothing.
        detailTextDocument->TextSet(nullptr);
        const char* detail = selectedItem ? selectedItem->DetailTextGet() : nullptr;
        if (!detail)
            return;
        switch (selectedItem->DetailTextKindGet())
        {
        case SelectorItemWidget::DETAIL_TEXT_KEY:
            detailTextDocument->TextKeySet(detail);
            break;
        case SelectorItemWidget::DETAIL_TEXT_EXPRESSION:
            detailTextDocument->TextExpressionSet(detail);
            break;
        case SelectorItemWidget::DETAIL_TEXT_FILENAME:
            detailTextDocument->TextFilenameSet(detail);
            break;
        // DETAIL_TEXT_LITERAL and any unknown kind are shown as plain text.
        default:
            detailTextDocument->TextSet(detail);
            break;
        }
    }

    // ---------------------------------------------------------------- callbacks

    void SelectorWidget::OnItemClick(bool wasSelected, SelectorItemWidget* item)
    {
        if (itemClickFunction)
            itemClickFunction(wasSelected, item, itemClickData);
    }

    void SelectorWidget::SelectionChangeFunctionSet(SelectionChangeFunction function, void* data)
    {
        // One callback at a time: setting a new one replaces the old function and its data.
        selectionChangeFunction = function;
        selectionChangeData = data;
    }

    void SelectorWidget::SelectionChangeFunctionClear(SelectionChangeFunction function)
    {
        // Clearing happens only when the given function is the one installed, so a caller cannot
        // remove a callback that another caller has set since.
        if (selectionChangeFunction == function)
        {
            selectionChangeFunction = nullptr;
            selectionChangeData = nullptr;
        }
    }

    void SelectorWidget::ItemClickFunctionSet(ItemClickFunction function, void* data)
    {
        itemClickFunction = function;
        itemClickData = data;
    }

    void SelectorWidget::ItemClickFunctionClear(ItemClickFunction function)
    {
        if (itemClickFunction == function)
        {
            itemClickFunction = nullptr;
            itemClickData = nullptr;
        }
    }

    bool SelectorWidget::SelectionChangeFunctionSet(const char* path, SelectionChangeFunction function, void* data)
    {
        // The path forms resolve the widget through the GUI manager and return false when the path
        // does not name a selector.
        SelectorWidget* selector = dynamic_cast<SelectorWidget*>(theGUIManager.WidgetGetByPath(path));
        if (!selector)
            return false;
        selector->SelectionChangeFunctionSet(function, data);
        return true;
    }

    bool SelectorWidget::SelectionChangeFunctionClear(const char* path, SelectionChangeFunction function)
    {
        SelectorWidget* selector = dynamic_cast<SelectorWidget*>(theGUIManager.WidgetGetByPath(path));
        if (!selector)
            return false;
        selector->SelectionChangeFunctionClear(function);
        return true;
    }

    bool SelectorWidget::ItemClickFunctionSet(const char* path, ItemClickFunction function, void* data)
    {
        SelectorWidget* selector = dynamic_cast<SelectorWidget*>(theGUIManager.WidgetGetByPath(path));
        if (!selector)
            return false;
        selector->ItemClickFunctionSet(function, data);
        return true;
    }

    bool SelectorWidget::ItemClickFunctionClear(const char* path, ItemClickFunction function)
    {
        SelectorWidget* selector = dynamic_cast<SelectorWidget*>(theGUIManager.WidgetGetByPath(path));
        if (!selector)
            return false;
        selector->ItemClickFunctionClear(function);
        return true;
    }
}
