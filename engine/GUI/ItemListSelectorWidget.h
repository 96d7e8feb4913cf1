#pragma once

#include "GUI/SelectorWidget.h"
#include "GUI/TimedTransition2D.h"
#include "GUI/TimedTransitionQuadraticBezier2D.h"

// A vertical or horizontal list of items inside a scroll box, with a cursor
// sprite that glides to the selected item and bobs there, and a scroll that
// brings the selected item to the middle of the view. Items follow one
// another in child order, each one its size plus the spacing after the one
// before it.
//
// Specification keys after the selector's: "ItemSpacing",
// "CursorOffsetFromItem" (Point2F, (0, 0)), "CursorPositionTransitionDuration",
// "CursorBobbingTransitionDuration" (integer ms, 0),
// "CursorBobbingTransitionOffset" (Point2F, the bob's control point),
// "ItemPositioningType" ("Vertical" or "Horizontal"), "ScrollBox" (scroll
// box specification, required), "CursorSprite" (sprite widget
// specification), then "Items".
//
// Paths: the items live in the scroll box's item container, so an item is
// "Layer.Selector.ScrollBox.ItemContainer.Item". The cursor is drawn over
// the items and is hit-tested first: give it "PointTestEnabled": false so
// that it takes no clicks meant for the item under it. The wheel over the
// list scrolls the scroll box, not the selection.

namespace Ambrel
{
    class RadioButtonContainerWidget;
    class ScrollBoxWidget;
    class SpriteWidget;

    class ItemListSelectorWidget : public SelectorWidget
    {
    public:
        enum Positioning
        {
            POSITIONING_HORIZONTAL = 0,
            POSITIONING_VERTICAL = 1
        };

        ItemListSelectorWidget();
        ~ItemListSelectorWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Update(int t) override;
        const char* TypeNameGet() override;
        void SelectItem(SelectorItemWidget* item, bool fromUser) override;
        void SelectionSnap() override;
        void ItemsLayout() override;
        ContainerWidget* ItemContainerGet() override;
        void ChildRemoveBefore(Widget* child) override;

        ScrollBoxWidget* ScrollBoxGet() const { return scrollBox; }
        SpriteWidget* CursorSpriteGet() const { return cursorSprite; }
        int PositioningGet() const { return positioning; }
        const TimedTransition2D& CursorPositionTransitionGet() const { return cursorPositionTransition; }
        const TimedTransitionQuadraticBezier2D& CursorBobbingTransitionGet() const { return cursorBobbingTransition; }

    protected:
        void ListFieldsClear();
        // Forgets the parts inside the scroll box when one of them, or the
        // scroll box, leaves.
        void PartsForget(Widget* leaving);

        ScrollBoxWidget* scrollBox;
        RadioButtonContainerWidget* itemContainer;
        SpriteWidget* cursorSprite;
        int positioning;
        Point2F itemSpacing;
        Point2F cursorOffsetFromItem;
        TimedTransition2D cursorPositionTransition;
        TimedTransitionQuadraticBezier2D cursorBobbingTransition;
        // The content bounds the scroll box's specification gave; the items
        // widen them.
        Box2F contentBoundsGiven;
    };
}
