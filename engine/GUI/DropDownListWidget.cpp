/*
 * Builds and runs a drop-down list from two parts: an open button that shows the selected item's
 * text, and a scroll box whose clip container holds item buttons made from a cloned item template.
 * OpenSet shows and enables the scroll box, turns the button on and scrolls the selection into
 * view. Update closes the list on a press outside it or when input is refused, and KeyboardUpdate
 * moves the highlight with hold-repeat and picks it with Enter. SelectItem copies the item's text
 * to the button and fires the selection-change event and then the selection event, to scripts and
 * callbacks. Items report their removal through ItemForget, which clears the selected and
 * highlighted pointers.
 */
#include "GUI/DropDownListWidget.h"

#include "GUI/DropDownListItemButtonWidget.h"
#include "GUI/DropDownListOpenButtonWidget.h"
#include "GUI/GUIManager.h"
#include "GUI/GUIMouse.h"
#include "GUI/ScrollBoxClipContainerWidget.h"
#include "GUI/ScrollBoxWidget.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "data/JSONValue.h"
#include "data/ScriptManager.h"
#include "input/KeyboardManager.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace Ambrel
{
    namespace
    {
        const int keyEnter = 13;
        const int keyPageUp = 33;
        const int keyPageDown = 34;
        const int keyUp = 38;
        const int keyDown = 40;
        const int keyLeftAlt = 164;
        const int keyRightAlt = 165;
    }

    DropDownListWidget::DropDownListWidget()
        : open(false), selectedItem(nullptr), highlightedItem(nullptr), scrollBox(nullptr), openButton(nullptr),
          itemTemplate(nullptr), selectionFunction(nullptr), selectionData(nullptr), selectionChangeFunction(nullptr),
          selectionChangeData(nullptr), openChangeFunction(nullptr), openChangeData(nullptr)
    {
    }

    DropDownListWidget::~DropDownListWidget()
    {
    }

    // Only drops pointers and rebuilds the hold trackers, taking their timing from
    // HoldStartDelayGet and HoldIntervalDurationGet.
    void DropDownListWidget::ListDefaultsSet()
    {
        open = false;
        selectedItem = nullptr;
        highlightedItem = nullptr;
        scrollBox = nullptr;
        openButton = nullptr;
        itemTemplate = nullptr;
        selectionFunction = nullptr;
        selectionData = nullptr;
        selectionChangeFunction = nullptr;
        selectionChangeData = nullptr;
        openChangeFunction = nullptr;
        openChangeData = nullptr;
        for (HoldTracker& tracker : holdTrackers)
        {
            tracker = HoldTracker(HoldStartDelayGet(), HoldIntervalDurationGet());
        }
    }

    bool DropDownListWidget::Init(const char* nameNew, Widget* parentNew)
    {
        ContainerWidget::Init(nameNew, parentNew);
        ListDefaultsSet();
        return true;
    }

    bool DropDownListWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        // Runs before the base Init, so any override it reaches sees clean fields, and again after
        // it, so the list starts from defaults.
        ListDefaultsSet();
        ContainerWidget::Init(nameNew, parentNew, specification);
        ListDefaultsSet();
        if (!specification || !specification->ObjectCheck())
            specification = nullptr;
        // Makes room for the scroll box and the open button on top of the children built from
        // "Children".
        ChildrenReserve(ChildCountGet() + 2);

        JSONValue* scrollBoxSpecification = specification ? specification->ObjectGet("ScrollBox") : nullptr;
        if (!scrollBoxSpecification || !scrollBoxSpecification->ObjectCheck())
        {
            // A missing part is reported and left null; the methods below test scrollBox and
            // openButton before they use them.
            MissingPartReport("ScrollBox");
        }
        else
        {
            scrollBox = AMBREL_NEW(HEAP_DEFAULT) ScrollBoxWidget();
            scrollBox->Init("ScrollBox", this, scrollBoxSpecification);
        }
        JSONValue* buttonSpecification = specification ? specification->ObjectGet("OpenButton") : nullptr;
        if (!buttonSpecification || !buttonSpecification->ObjectCheck())
        {
            MissingPartReport("OpenButton");
        }
        else
        {
            openButton = AMBREL_NEW(HEAP_DEFAULT) DropDownListOpenButtonWidget();
            openButton->ListSet(this);
            openButton->Init("OpenButton", this, buttonSpecification);
            // The button starts blank until a selection copies an item's text into it.
            openButton->TextSet("");
        }
        JSONValue* templateSpecification = specification ? specification->ObjectGet("ItemTemplate") : nullptr;
        if (!templateSpecification || !templateSpecification->ObjectCheck())
            MissingPartReport("ItemTemplate");
        else
            itemTemplate = templateSpecification->Clone(HEAP_DEFAULT);

        bool itemsOver = false;
        if (specification && KeyTypeCheck(specification, "ItemsOverOpenButton", JSONValue::TYPE_BOOLEAN))
            specification->BooleanGet(&itemsOver, "ItemsOverOpenButton", false);
        // Children draw first to last, so adding the button after the scroll box puts the button
        // on top; with "ItemsOverOpenButton" the items cover the button instead.
        if (itemsOver)
        {
            ChildAdd(openButton);
            ChildAdd(scrollBox);
        }
        else
        {
            ChildAdd(scrollBox);
            ChildAdd(openButton);
        }
        for (HoldTracker& tracker : holdTrackers)
        {
            tracker = HoldTracker(HoldStartDelayGet(), HoldIntervalDurationGet());
        }
        // Items given by the layer file.
        if (specification && KeyTypeCheck(specification, "Items", JSONValue::TYPE_ARRAY))
        {
            // Each entry with a "Name" becomes an item. "TextKey" wins over "Text", and an entry
            // with neither gets empty literal text.
            JSONValue* itemsValue = specification->ObjectGet("Items");
            for (int i = 0; i < itemsValue->SizeGet(); i++)
            {
                JSONValue* item = itemsValue->ArrayGet(i);
                const char* itemName = item->ObjectGet("Name")->StringGet();
                const char* key = item->ObjectGet("TextKey")->StringGet();
                const char* text = item->ObjectGet("Text")->StringGet();
                if (itemName)
                    ItemAdd(itemName, key ? key : (text ? text : ""), key ? TEXT_KEY : TEXT_LITERAL);
            }
        }
        // Set to open first so that OpenSet(false) is not a no-op: it hides and disables the
        // scroll box and turns the button off. The open-change callback it would fire is still
        // null at this point.
        open = true;
        OpenSet(false);
        return true;
    }

    void DropDownListWidget::Deinit()
    {
        // Cleared before the base Deinit removes the children, so teardown cannot reach a
        // selection or open callback.
        selectedItem = nullptr;
        highlightedItem = nullptr;
        selectionFunction = nullptr;
        selectionChangeFunction = nullptr;
        openChangeFunction = nullptr;
        ContainerWidget::Deinit();
        scrollBox = nullptr;
        openButton = nullptr;
        // The children, scroll box and button among them, are left to the base Deinit; only the
        // template clone is deleted here.
        delete itemTemplate;
        itemTemplate = nullptr;
    }

    const char* DropDownListWidget::TypeNameGet()
    {
        return "DropDownListWidget";
    }

    bool DropDownListWidget::CanHaveFocusDefaultGet()
    {
        return true;
    }

    bool DropDownListWidget::ScriptEventsCheck()
    {
        return true;
    }

    void DropDownListWidget::ChildRemoveBefore(Widget* child)
    {
        // Losing the scroll box loses its clip container and every item in it, so the selection
        // and the highlight are dropped with it.
        if (child && (child == scrollBox))
        {
            scrollBox = nullptr;
            selectedItem = nullptr;
            highlightedItem = nullptr;
        }
        if (child && (child == openButton))
            openButton = nullptr;
        ContainerWidget::ChildRemoveBefore(child);
    }

    bool DropDownListWidget::ValueTextGet(char* buffer, int bufferSize)
    {
        if (!buffer || (bufferSize <= 0))
            return false;
        // Formats the quoted selection name, "open" or "closed", and the item count; for item A
        // selected in a closed list of three, that is quoted A, then closed,3. snprintf cuts the
        // result to fit bufferSize.
        char quoted[128];
        ValueTextQuote(SelectionNameGet(), quoted, (int)sizeof(quoted));
        snprintf(buffer, (size_t)bufferSize, "%s,%s,%d", quoted, open ? "open" : "closed", ItemCountGet());
        return true;
    }

    ContainerWidget* DropDownListWidget::ItemsContainerGet()
    {
        // Items live in the scroll box's clip container, not in this widget, so every item method
        // goes through here and sees no items when there is no scroll box.
        return scrollBox ? scrollBox->ClipContainerGet() : nullptr;
    }

    ScrollBoxWidget* DropDownListWidget::ScrollBoxGet()
    {
        return scrollBox;
    }

    // ---------------------------------------------------------------- update

    void DropDownListWidget::Update(int t)
    {
        // Children update first, so an item's Update may already have moved the highlight before
        // the keys are read.
        ContainerWidget::Update(t);
        if (!open)
        {
            // Keys are still processed while the list is closed, so each hold tracker is told its
            // key is up.
            KeyboardUpdate(t);
            return;
        }
        if (!InputAcceptCheck())
        {
            OpenSet(false);
            KeyboardUpdate(t);
            return;
        }
        // A press anywhere but on the list closes it.
        for (int i = 0; open && (i < theGUIManager.MouseCountGet()); i++)
        {
            GUIMouse* pointer = theGUIManager.MouseGet(i);
            if (!pointer || !pointer->PresentCheck() || !pointer->LeftPressedCheck())
                continue;
            if ((pointer->over != this) && !DescendantCheck(pointer->over))
                OpenSet(false);
        }
        KeyboardUpdate(t);
    }

    void DropDownListWidget::KeyboardUpdate(int t)
    {
        const KeyboardManager& keys = theKeyboardManager;
        // Moves and Enter act only on an open, focused list that has a scroll box and is not
        // pending destruction.
        bool active = open && scrollBox && !DestroyPendingCheck() && FocusCheck() && InputAcceptCheck();
        static const int moveKeys[HOLD_COUNT] = {keyUp, keyDown, keyPageUp, keyPageDown};
        int held = -1;
        // Only the first held key counts, in the order up, down, page up, page down, so two keys
        // held together move the highlight one way.
        for (int i = 0; active && (i < HOLD_COUNT) && (held < 0); i++)
        {
            if (keys.KeyDownCheck(moveKeys[i]))
                held = i;
        }
        // Each tracker updates every frame, and those of keys that are not held get false, so a
        // released key stops repeating; a true result is taken as one step.
        for (int i = 0; i < HOLD_COUNT; i++)
        {
            if (!holdTrackers[i].Update(t, held == i))
                continue;
            static const int signs[HOLD_COUNT] = {-1, 1, -1, 1};
            // Arrow keys move one item and page keys move a page: with a page size of 4, page down
            // moves 4 items. A page size of 0 moves nothing, but it still highlights the first
            // item when none is highlighted.
            int delta = (i < HOLD_PAGE_UP) ? signs[i] : signs[i] * PageSizeGet();
            HighlightMove(delta);
        }
        bool alt = keys.KeyDownCheck(keyLeftAlt) || keys.KeyDownCheck(keyRightAlt);
        if (active && keys.KeyPressedCheck(keyEnter) && !alt)
        {
            // The item is taken before the list closes and selected after it, the same order as a
            // mouse release on an item.
            DropDownListItemButtonWidget* item = highlightedItem;
            OpenSet(false);
            if (item)
                SelectItem(item, true);
        }
    }

    // ---------------------------------------------------------------- opening

    bool DropDownListWidget::OpenGet()
    {
        return open;
    }

    void DropDownListWidget::OpenSet(bool openNew)
    {
        // Setting the current state does nothing, so the open-change callback never fires twice
        // for one state.
        if (openNew == open)
            return;
        open = openNew;
        if (scrollBox)
        {
            scrollBox->VisibleSet(open);
            scrollBox->EnabledSet(open);
        }
        if (openButton)
            openButton->OnSet(open);
        // Opening scrolls the selected item into view; the highlight stays where it was.
        if (open && selectedItem)
            ItemShow(selectedItem);
        OnOpenChange(open);
    }

    void DropDownListWidget::OnOpenChange(bool openNew)
    {
        if (openChangeFunction)
            openChangeFunction(this, openNew, openChangeData);
    }

    void DropDownListWidget::ItemShow(DropDownListItemButtonWidget* item)
    {
        if (!item || !scrollBox)
            return;
        // Adds the item's position to its bounds, giving the item's area in the clip container's
        // coordinates.
        Box2F area = item->BoundsGet();
        Point2F at = item->PositionGet();
        area.x += at.x;
        area.y += at.y;
        scrollBox->ScrollToShow(area);
    }

    // ---------------------------------------------------------------- selection

    void DropDownListWidget::SelectionClear()
    {
        SelectItem(nullptr, false);
    }

    void DropDownListWidget::SelectItem(DropDownListItemButtonWidget* item, bool fromUser)
    {
        // An item of another list, one pending destruction, or one no longer in the container is
        // ignored. Null is allowed and clears the selection.
        if (item && ((item->ListGet() != this) || item->DestroyPendingCheck() || (ItemIndexGet(item) < 0)))
            return;
        DropDownListItemButtonWidget* old = selectedItem;
        // Picking the current item again skips the text copy and the change event, but OnSelection
        // still fires, so a repeated pick is still reported.
        if (item != selectedItem)
        {
            selectedItem = item;
            if (openButton)
            {
                // The button takes the item's text in the form it was given: expression first,
                // then key, then literal text, and empty when nothing is selected.
                if (item && item->TextExpressionGet())
                    openButton->TextExpressionSet(item->TextExpressionGet());
                else if (item && item->TextKeyGet())
                    openButton->TextKeySet(item->TextKeyGet());
                else
                    openButton->TextSet((item && item->TextGet()) ? item->TextGet() : "");
            }
            // The change event fires before the plain selection event.
            OnSelectionChange(item, old, fromUser);
        }
        OnSelection(item, old, fromUser);
    }

    void DropDownListWidget::SelectionSet(int index, bool fromUser)
    {
        DropDownListItemButtonWidget* item = ItemGet(index);
        if (item)
            SelectItem(item, fromUser);
    }

    bool DropDownListWidget::SelectionSetByName(const char* itemName, bool fromUser)
    {
        DropDownListItemButtonWidget* item = ItemGetByName(itemName);
        if (!item)
            return false;
        SelectItem(item, fromUser);
        return true;
    }

    const char* DropDownListWidget::SelectionNameGet()
    {
        return selectedItem ? selectedItem->NameGet() : nullptr;
    }

    int DropDownListWidget::SelectionIndexGet()
    {
        return selectedItem ? ItemIndexGet(selectedItem) : -1;
    }

    void DropDownListWidget::SelectionEventSend(const char* event, DropDownListItemButtonWidget* itemNew,
                                                DropDownListItemButtonWidget* itemOld, bool fromUser)
    {
        // Names reach the script quoted, or as nil when there is no item; both temporary strings
        // are freed after the call.
        if (!theGUIManager.ScriptingEnabledCheck())
            return;
        char* nameNew = ScriptManager::QuotedStringCreate(itemNew ? itemNew->NameGet() : nullptr, HEAP_TEMP);
        char* nameOld = ScriptManager::QuotedStringCreate(itemOld ? itemOld->NameGet() : nullptr, HEAP_TEMP);
        EventScriptCall(event, "%s,%s,%s", nameNew ? nameNew : "nil", nameOld ? nameOld : "nil", fromUser ? "true" : "false");
        StringFree(&nameNew);
        StringFree(&nameOld);
    }

    void DropDownListWidget::OnSelection(DropDownListItemButtonWidget* itemNew, DropDownListItemButtonWidget* itemOld, bool fromUser)
    {
        SelectionEventSend("OnSelection", itemNew, itemOld, fromUser);
        if (selectionFunction)
            selectionFunction(this, itemNew, itemOld, fromUser, selectionData);
    }

    void DropDownListWidget::OnSelectionChange(DropDownListItemButtonWidget* itemNew, DropDownListItemButtonWidget* itemOld, bool fromUser)
    {
        SelectionEventSend("OnSelectionChange", itemNew, itemOld, fromUser);
        if (selectionChangeFunction)
            selectionChangeFunction(this, itemNew, itemOld, fromUser, selectionChangeData);
    }

    // ---------------------------------------------------------------- highlight

    void DropDownListWidget::HighlightSet(DropDownListItemButtonWidget* item)
    {
        // Unlike SelectItem, there is no index check; only items of other lists and items pending
        // destruction are refused.
        if (item && ((item->ListGet() != this) || item->DestroyPendingCheck()))
            return;
        // At most one item is on at a time: the old one turns off before the new one turns on and
        // is scrolled into view.
        if (highlightedItem && (highlightedItem != item))
            highlightedItem->OnSet(false);
        highlightedItem = item;
        if (item)
        {
            item->OnSet(true);
            ItemShow(item);
        }
    }

    void DropDownListWidget::HighlightClear()
    {
        if (highlightedItem)
            highlightedItem->OnSet(false);
        highlightedItem = nullptr;
    }

    void DropDownListWidget::HighlightMove(int delta)
    {
        int count = ItemCountGet();
        if (count <= 0)
            return;
        // With nothing highlighted, any move goes to the first item. Otherwise the sum is taken in
        // long long and clamped: from item 1 of 5, page up by 4 lands on 0 and page down by 4
        // lands on 4.
        long long index = 0;
        if (highlightedItem)
        {
            index = (long long)ItemIndexGet(highlightedItem) + delta;
            index = index < 0 ? 0 : (index >= count ? count - 1 : index);
        }
        HighlightSet(ItemGet((int)index));
    }

    // ---------------------------------------------------------------- items

    DropDownListItemButtonWidget* DropDownListWidget::ItemCreate(const char* itemName, ContainerWidget* container, const char* text, int kind)
    {
        if (!itemTemplate || !container)
            return nullptr;
        DropDownListItemButtonWidget* item = AMBREL_NEW(HEAP_DEFAULT) DropDownListItemButtonWidget();
        item->ListSet(this);
        // The item is parented to the container for Init but not added to it; ItemAdd does that.
        item->Init(itemName, container, itemTemplate);
        // TEXT_KEY and TEXT_EXPRESSION pick how the text is used; any other kind is taken as
        // literal text.
        if (kind == TEXT_KEY)
            item->TextKeySet(text);
        else if (kind == TEXT_EXPRESSION)
            item->TextExpressionSet(text);
        else
            item->TextSet(text);
        return item;
    }

    DropDownListItemButtonWidget* DropDownListWidget::ItemAdd(const char* itemName, const char* text, int kind)
    {
        ContainerWidget* container = ItemsContainerGet();
        DropDownListItemButtonWidget* item = ItemCreate(itemName, container, text, kind);
        if (!item)
            return nullptr;
        container->ChildAdd(item);
        // Each add lays all the items out again.
        ItemsLayout();
        return item;
    }

    bool DropDownListWidget::ItemRemove(DropDownListItemButtonWidget* item)
    {
        ContainerWidget* container = ItemsContainerGet();
        if (!item || !container || (container->ChildIndexGet(item) < 0))
            return false;
        // Clearing the selection first reports a change to none, not from the user, with the
        // removed item as the old one.
        if (item == selectedItem)
            SelectionClear();
        if (item == highlightedItem)
            HighlightClear();
        container->ChildRemove(item);
        ItemsLayout();
        return true;
    }

    bool DropDownListWidget::ItemRemoveByName(const char* itemName)
    {
        return ItemRemove(ItemGetByName(itemName));
    }

    int DropDownListWidget::ItemCountGet()
    {
        ContainerWidget* container = ItemsContainerGet();
        return container ? container->ChildCountGet() : 0;
    }

    void DropDownListWidget::ItemsClear()
    {
        // Walks from the end so that removals do not shift the indices still to visit. A child
        // that is not an item is removed straight from the container.
        for (int i = ItemCountGet() - 1; i >= 0; i--)
        {
            if (!ItemRemove(ItemGet(i)))
                ItemsContainerGet()->ChildRemoveAt(i);
        }
    }

    DropDownListItemButtonWidget* DropDownListWidget::ItemGet(int index)
    {
        ContainerWidget* container = ItemsContainerGet();
        // Children that are not item buttons come back as null.
        return container ? dynamic_cast<DropDownListItemButtonWidget*>(container->ChildGet(index)) : nullptr;
    }

    DropDownListItemButtonWidget* DropDownListWidget::ItemGetByName(const char* itemName)
    {
        ContainerWidget* container = ItemsContainerGet();
        return (container && itemName) ? dynamic_cast<DropDownListItemButtonWidget*>(container->ChildGetByName(itemName)) : nullptr;
    }

    int DropDownListWidget::ItemIndexGet(DropDownListItemButtonWidget* item)
    {
        ContainerWidget* container = ItemsContainerGet();
        return (container && item) ? container->ChildIndexGet(item) : -1;
    }

    void DropDownListWidget::ItemsLayout()
    {
        ContainerWidget* container = ItemsContainerGet();
        if (!container)
            return;
        int count = container->ChildCountGet();
        // Stacks the items from the top with no gaps: heights 20, 20 and 30 put them at 0, 20 and
        // 50 and make the container 70 high and as wide as the first item. An empty list gets
        // width 1 and height 0.
        float y = 0.0f;
        for (int i = 0; i < count; i++)
        {
            Widget* item = container->ChildGet(i);
            item->PositionSet(Point2F(0.0f, y));
            y += item->BoundsGet().height;
        }
        float width = count > 0 ? container->ChildGet(0)->BoundsGet().width : 1.0f;
        container->BoundsSet(Box2F(0.0f, 0.0f, width, y));
    }

    int DropDownListWidget::PageSizeGet()
    {
        ContainerWidget* container = ItemsContainerGet();
        // No items, no clip area, or a view that is not positive gives 0.
        if (!container || (container->ChildCountGet() == 0) || !container->ClipAreaCheck())
            return 0;
        float view = container->ClipAreaGet().height;
        // Assumes every item has the first one's height, floored to whole units; a height under 1
        // makes the page 1.
        float itemHeight = std::floor(container->ChildGet(0)->BoundsGet().height);
        if (!(view > 0.0f))
            return 0;
        if (!(itemHeight >= 1.0f))
            return 1;
        // One item fewer than fit, so a page move keeps one item of the old view: a view of 100
        // with items 20 high gives 5 - 1 = 4. The quotient is capped at INT_MAX / 2 before the int
        // cast, and the result is at least 1.
        double quotient = std::floor((double)view / (double)itemHeight);
        if (quotient > (double)(INT_MAX / 2))
            quotient = (double)(INT_MAX / 2);
        int size = (int)quotient - 1;
        return size < 1 ? 1 : size;
    }

    void DropDownListWidget::ItemForget(DropDownListItemButtonWidget* item)
    {
        // Only drops the pointers, without events and without turning the item off, since the item
        // is already on its way out.
        if (!item)
            return;
        if (item == selectedItem)
            selectedItem = nullptr;
        if (item == highlightedItem)
            highlightedItem = nullptr;
    }

    void DropDownListWidget::SelectionFunctionSet(SelectionFunction function, void* data)
    {
        // One callback of each kind, replacing any earlier one; data is handed back unchanged on
        // every call.
        selectionFunction = function;
        selectionData = data;
    }

    void DropDownListWidget::SelectionChangeFunctionSet(SelectionFunction function, void* data)
    {
        selectionChangeFunction = function;
        selectionChangeData = data;
    }

    void DropDownListWidget::OpenChangeFunctionSet(OpenChangeFunction function, void* data)
    {
        openChangeFunction = function;
        openChangeData = data;
    }
}
