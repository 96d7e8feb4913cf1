#pragma once

#include "GUI/SelectorWidget.h"

// A carousel: the items stand on an ellipse (the ring bounds) that turns
// smoothly until the selected item is at the front, the bottom centre of
// the ellipse. Each frame the ring covers the fraction "RingRotationSpeed"
// of the remaining turn per second (0.97: 97 % of what is left after one
// second) and snaps once less than 0.1 degree is left; across the wrap it
// turns the short way. Items scale and tint from their back values (top of
// the ellipse) to their front values (bottom) and may draw a mirrored
// reflection of themselves.
//
// Specification keys after the selector's: "RingBounds" (Box2F, the
// ellipse's rectangle in the selector's space; required: without it the
// ring is reported and keeps the unit box), "ItemFrontScale",
// "ItemBackScale" (Point2F, (1, 1)), "ItemFrontColor", "ItemBackColor"
// (white), "ItemReflectionVisible" (false), "ItemReflectionScale" (1|-1),
// "ItemReflectionColor" (white), "RingRotationSpeed" (0.97, from 0 to 1),
// then "Items".

namespace Ambrel
{
    class RingSelectorItemContainerWidget;

    class RingSelectorWidget : public SelectorWidget
    {
    public:
        RingSelectorWidget();
        ~RingSelectorWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Update(int t) override;
        const char* TypeNameGet() override;
        void SelectionMove(int delta, bool fromUser) override;
        void SelectionSnap() override;
        void ItemsLayout() override;
        ContainerWidget* ItemContainerGet() override;
        void ChildRemoveBefore(Widget* child) override;

        // The angle that brings the selection to the front (0 without one).
        float TargetAngleGet();
        float RingAngleGet() const { return ringAngle; }
        void RingAngleSet(float angle) { ringAngle = angle; }
        float RingRotationSpeedGet() const { return ringRotationSpeed; }
        // Clamped to [0, 1].
        void RingRotationSpeedSet(float speed);
        const Box2F& RingBoundsGet() const { return ringBounds; }
        void RingBoundsSet(const Box2F& bounds) { ringBounds = bounds; }
        bool ItemReflectionVisibleGet() const { return itemReflectionVisible; }
        void ItemReflectionVisibleSet(bool on) { itemReflectionVisible = on; }
        const Point2F& ItemReflectionScaleGet() const { return itemReflectionScale; }
        const ColorRGBA8& ItemReflectionColorGet() const { return itemReflectionColor; }

    protected:
        void RingFieldsClear();
        void ItemContainerCreate();

        RingSelectorItemContainerWidget* itemContainer;
        float ringAngle;
        float ringRotationSpeed;
        Box2F ringBounds;
        Point2F itemFrontScale;
        Point2F itemBackScale;
        ColorRGBA8 itemFrontColor;
        ColorRGBA8 itemBackColor;
        bool itemReflectionVisible;
        ColorRGBA8 itemReflectionColor;
        Point2F itemReflectionScale;
    };
}
