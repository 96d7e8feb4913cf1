#pragma once

#include "GUI/SelectorWidget.h"

// The selected item at a fixed place and up to "ItemCountHorizon"
// neighbours on each side of it along a line, wrapping around the item
// list: the j-th item after the selection stands j steps of
// "ItemNextPositionOffset" after it, the j-th before it j steps before.
// The other items are hidden. With the default horizon of 0 only the
// selected item shows.
//
// Specification keys after the selector's: "ItemSelectedPositionOffset",
// "ItemNextPositionOffset" (Point2F, (0, 0)), "ItemCountHorizon" (number,
// truncated, 0), then "Items".

namespace Ambrel
{
    class RadioButtonContainerWidget;

    class LinearSelectorWidget : public SelectorWidget
    {
    public:
        LinearSelectorWidget();
        ~LinearSelectorWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Update(int t) override;
        const char* TypeNameGet() override;
        void SelectionSnap() override;
        void ItemsLayout() override;
        ContainerWidget* ItemContainerGet() override;
        void ChildRemoveBefore(Widget* child) override;

        int ItemCountHorizonGet() const { return itemCountHorizon; }
        void ItemCountHorizonSet(int count) { itemCountHorizon = count; }
        const Point2F& ItemSelectedPositionOffsetGet() const { return itemSelectedPositionOffset; }
        const Point2F& ItemNextPositionOffsetGet() const { return itemNextPositionOffset; }

    protected:
        void LinearFieldsClear();
        void ItemContainerCreate();

        RadioButtonContainerWidget* itemContainer;
        Point2F itemSelectedPositionOffset;
        Point2F itemNextPositionOffset;
        int itemCountHorizon;
    };
}
