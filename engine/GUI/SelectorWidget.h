#pragma once

#include "GUI/ContainerWidget.h"

// A set of named items of which one is selected, and an animated change of
// selection. The concrete kinds (ring, item list, linear) place the items
// in their item container and animate them; this base holds the selection,
// the optional "previous" and "next" buttons, the optional detail text
// document that shows the selected item's detail text, and the item
// template merged into every item's specification (the item's own keys
// win). Items are radio buttons of one group; the first item added to an
// empty selector becomes selected. Code drives a selector like this:
//     selector->SelectionMove(+1, false);          // the next item
//     selector->SelectionSetByName("Sword", false);
//     SelectorWidget::SelectionChangeFunctionSet("Shop.Wares", WareChosen, this);
// The wheel moves the selection by one item a notch (times the mouse
// scroll coefficient); the buttons move it on the press and on every hold
// repeat.
//
// Specification keys after the container's: "WrapAround" (bool, default
// true: moving past the last item comes back to the first), "NextButton"
// and "PreviousButton" (press button specifications), "DetailTextDocument"
// (text document specification), "ItemTemplate" (object). The concrete
// kinds read "Items" (array of item specifications) after their own keys.

namespace Ambrel
{
    class SelectorItemWidget;
    class SelectorSelectionChangeButtonWidget;
    class TextDocumentWidget;

    class SelectorWidget : public ContainerWidget
    {
    public:
        // Told after every change of selection (either item may be null).
        typedef void (*SelectionChangeFunction)(SelectorItemWidget* newItem, SelectorItemWidget* oldItem, bool fromUser,
                                                SelectorWidget* selector, void* data);
        // Told after a click on an item; wasSelected says whether it was the
        // selected one before the click.
        typedef void (*ItemClickFunction)(bool wasSelected, SelectorItemWidget* item, void* data);

        SelectorWidget();
        ~SelectorWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        const char* TypeNameGet() override;
        void OnMouseScroll(int amount) override;
        bool ScrollConsumeCheck() override;
        bool ScriptEventsCheck() override;
        // The selected item's name in quotes ("-" for none).
        bool ValueTextGet(char* buffer, int bufferSize) override;
        // Forgets a part of the selector that is removed by other means.
        void ChildRemoveBefore(Widget* child) override;

        virtual void SelectionClear();
        // Selects item (null: nothing); nothing happens when it is already
        // the selection.
        virtual void SelectItem(SelectorItemWidget* item, bool fromUser);
        // Selects the item of that name; false when there is none.
        virtual bool SelectionSetByName(const char* itemName, bool fromUser);
        virtual SelectorItemWidget* SelectionGet();
        virtual const char* SelectionNameGet();
        // Moves the selection by delta items (wrapping around or stopping
        // at the ends); without a selection the first item is selected.
        virtual void SelectionMove(int delta, bool fromUser);
        // Ends the animation of the selection at once.
        virtual void SelectionSnap() = 0;
        // The script event "OnSelectionChange" (with GUI scripting on), then
        // the native callback.
        virtual void OnSelectionChange(SelectorItemWidget* newItem, SelectorItemWidget* oldItem, bool fromUser);
        // Builds an item from its specification and adds it last; null when
        // it could not be built (reported).
        virtual SelectorItemWidget* ItemAdd(JSONValue* specification);
        virtual void ItemsAddLast(JSONValue* specifications);
        virtual void ItemRemove(SelectorItemWidget* item);
        virtual bool ItemRemoveByName(const char* itemName);
        // A new item (not yet added) initialised from specification merged
        // over the item template; null with a message for a specification
        // that is not an object or has no name.
        virtual SelectorItemWidget* ItemCreate(const char* itemName, ContainerWidget* container, JSONValue* specification);
        // Places the items for the current selection and animation state.
        virtual void ItemsLayout() = 0;
        // Shows the selected item's detail text in the detail text document.
        virtual void DetailTextUpdate();
        virtual ContainerWidget* ItemContainerGet() = 0;

        bool WrapAroundGet() const { return wrapAround; }
        void WrapAroundSet(bool on) { wrapAround = on; }
        JSONValue* ItemTemplateGet() const { return itemTemplate; }
        TextDocumentWidget* DetailTextDocumentGet() const { return detailTextDocument; }
        SelectorSelectionChangeButtonWidget* NextButtonGet() const { return nextButton; }
        SelectorSelectionChangeButtonWidget* PreviousButtonGet() const { return previousButton; }
        int ItemCountGet();
        // The item at index (null when there is none).
        SelectorItemWidget* ItemGet(int index);
        // The index of the selection among the items, -1 without one.
        int SelectionIndexGet();

        void SelectionChangeFunctionSet(SelectionChangeFunction function, void* data);
        void SelectionChangeFunctionClear(SelectionChangeFunction function);
        void ItemClickFunctionSet(ItemClickFunction function, void* data);
        void ItemClickFunctionClear(ItemClickFunction function);
        // Told by an item after its click.
        void OnItemClick(bool wasSelected, SelectorItemWidget* item);
        // Told by an item that leaves the tree: a selection that goes with
        // it is dropped without an event.
        void ItemForget(SelectorItemWidget* item);
        // The same through a GUI path ("Layer.Selector"); false when the path
        // names no selector. Clearing clears only when function is the one set.
        static bool SelectionChangeFunctionSet(const char* path, SelectionChangeFunction function, void* data);
        static bool SelectionChangeFunctionClear(const char* path, SelectionChangeFunction function);
        static bool ItemClickFunctionSet(const char* path, ItemClickFunction function, void* data);
        static bool ItemClickFunctionClear(const char* path, ItemClickFunction function);

    protected:
        void SelectorFieldsClear();
        void SelectorSpecificationRead(JSONValue* specification);
        // Reads "Items" (the concrete kinds call it once their containers exist).
        void ItemsSpecificationRead(JSONValue* specification);

        SelectorItemWidget* selectedItem;
        JSONValue* itemTemplate;
        TextDocumentWidget* detailTextDocument;
        SelectorSelectionChangeButtonWidget* nextButton;
        SelectorSelectionChangeButtonWidget* previousButton;
        bool wrapAround;
        SelectionChangeFunction selectionChangeFunction;
        void* selectionChangeData;
        ItemClickFunction itemClickFunction;
        void* itemClickData;
    };
}
