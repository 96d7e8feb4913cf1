#pragma once

#include "GUI/ContainerWidget.h"
#include "GUI/HoldTracker.h"

// A closed list: the "OpenButton" shows the selected item's text; opening
// shows the "ScrollBox" of item buttons built from the "ItemTemplate",
// stacked from the top. An item is chosen by a release on it, or with the
// arrow and page keys and enter while the list has the focus; a press
// anywhere outside the list closes it without changing the selection.
//
// Specification keys after the container's: "ScrollBox", "OpenButton",
// "ItemTemplate" (all required), "ItemsOverOpenButton" (bool, false: the
// open button is drawn over the items), "Items" (optional items to start
// with: objects with "Name" and "Text" or "TextKey").
//
//     list->ItemAdd("easy", "Difficulty.Easy", DropDownListWidget::TEXT_KEY);
//     list->SelectionChangeFunctionSet(OnDifficulty, this);

namespace Ambrel
{
    class DropDownListItemButtonWidget;
    class DropDownListOpenButtonWidget;
    class JSONValue;
    class ScrollBoxWidget;

    class DropDownListWidget : public ContainerWidget
    {
    public:
        typedef void (*SelectionFunction)(DropDownListWidget* list, DropDownListItemButtonWidget* itemNew,
                                          DropDownListItemButtonWidget* itemOld, bool fromUser, void* data);
        typedef void (*OpenChangeFunction)(DropDownListWidget* list, bool open, void* data);

        // How an item's text is given.
        enum
        {
            TEXT_LITERAL = 0,
            TEXT_KEY = 1,
            TEXT_EXPRESSION = 2
        };

        DropDownListWidget();
        ~DropDownListWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Update(int t) override;
        const char* TypeNameGet() override;
        bool CanHaveFocusDefaultGet() override;
        bool ScriptEventsCheck() override;
        void ChildRemoveBefore(Widget* child) override;
        // "<selected item's name quoted, or ->,<open|closed>,<items>", for
        // example "\"hard\",closed,4".
        bool ValueTextGet(char* buffer, int bufferSize) override;

        virtual bool OpenGet();
        virtual void OpenSet(bool open);
        virtual void SelectionClear();
        virtual void SelectItem(DropDownListItemButtonWidget* item, bool fromUser);
        virtual void SelectionSet(int index, bool fromUser);
        // False when no item has that name.
        virtual bool SelectionSetByName(const char* itemName, bool fromUser);
        virtual ScrollBoxWidget* ScrollBoxGet();
        // The selected item's name, or null.
        virtual const char* SelectionNameGet();
        // The selected item's index, or -1.
        virtual int SelectionIndexGet();
        virtual void HighlightSet(DropDownListItemButtonWidget* item);
        virtual void HighlightClear();
        virtual void OnSelection(DropDownListItemButtonWidget* itemNew, DropDownListItemButtonWidget* itemOld, bool fromUser);
        virtual void OnSelectionChange(DropDownListItemButtonWidget* itemNew, DropDownListItemButtonWidget* itemOld, bool fromUser);
        virtual void OnOpenChange(bool open);
        // text is a literal, a text key or a Lua expression (TEXT_...).
        virtual DropDownListItemButtonWidget* ItemAdd(const char* itemName, const char* text, int kind);
        virtual bool ItemRemove(DropDownListItemButtonWidget* item);
        virtual bool ItemRemoveByName(const char* itemName);
        virtual int ItemCountGet();
        virtual void ItemsClear();
        virtual int PageSizeGet();
        virtual DropDownListItemButtonWidget* ItemCreate(const char* itemName, ContainerWidget* container, const char* text, int kind);
        virtual void ItemsLayout();
        virtual void HighlightMove(int delta);

        DropDownListItemButtonWidget* SelectedItemGet() const { return selectedItem; }
        DropDownListItemButtonWidget* HighlightGet() const { return highlightedItem; }
        DropDownListOpenButtonWidget* OpenButtonGet() const { return openButton; }
        DropDownListItemButtonWidget* ItemGet(int index);
        DropDownListItemButtonWidget* ItemGetByName(const char* itemName);
        int ItemIndexGet(DropDownListItemButtonWidget* item);

        void SelectionFunctionSet(SelectionFunction function, void* data);
        void SelectionChangeFunctionSet(SelectionFunction function, void* data);
        void OpenChangeFunctionSet(OpenChangeFunction function, void* data);

        // An item leaving the list is forgotten as selection and highlight.
        void ItemForget(DropDownListItemButtonWidget* item);

    protected:
        enum
        {
            HOLD_UP = 0,
            HOLD_DOWN = 1,
            HOLD_PAGE_UP = 2,
            HOLD_PAGE_DOWN = 3,
            HOLD_COUNT = 4
        };

        void ListDefaultsSet();
        void KeyboardUpdate(int t);
        void ItemShow(DropDownListItemButtonWidget* item);
        // The script event with the two item names as Lua literals.
        void SelectionEventSend(const char* event, DropDownListItemButtonWidget* itemNew, DropDownListItemButtonWidget* itemOld, bool fromUser);
        ContainerWidget* ItemsContainerGet();

        bool open;
        DropDownListItemButtonWidget* selectedItem;
        DropDownListItemButtonWidget* highlightedItem;
        ScrollBoxWidget* scrollBox;
        DropDownListOpenButtonWidget* openButton;
        JSONValue* itemTemplate;
        SelectionFunction selectionFunction;
        void* selectionData;
        SelectionFunction selectionChangeFunction;
        void* selectionChangeData;
        OpenChangeFunction openChangeFunction;
        void* openChangeData;
        HoldTracker holdTrackers[HOLD_COUNT];
    };
}
