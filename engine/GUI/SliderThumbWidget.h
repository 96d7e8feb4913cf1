#pragma once

#include "GUI/PressButtonWidget.h"

// The thumb of a slider: a press button dragged along the segment from its
// position at the slider's minimum to its position at the maximum (both
// relative to the slider). Dragging moves the slider's value in steps while
// the thumb slides smoothly; on release it settles where the value puts it.
//
// Specification keys after the press button's: "PositionMinimum" (absolute
// GUI coordinates) or "PositionMinimumOffset" (relative to the slider), and
// "PositionMaximum" or "PositionMaximumOffset"; the offsets default to (0, 0).

namespace Ambrel
{
    class SliderWidget;

    class SliderThumbWidget : public PressButtonWidget
    {
    public:
        SliderThumbWidget();
        ~SliderThumbWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Update(int t) override;
        const char* TypeNameGet() override;
        void OnDrag() override;
        void OnDragEnd() override;
        // The track: the union of the thumb's bounds at both end positions.
        Box2F DragAreaGet() override;

        Point2F PositionMinimumGet() const { return positionMinimum; }
        void PositionMinimumSet(const Point2F& position) { positionMinimum = position; }
        Point2F PositionMaximumGet() const { return positionMaximum; }
        void PositionMaximumSet(const Point2F& position) { positionMaximum = position; }
        // The slider it belongs to (null when the parent is something else).
        SliderWidget* SliderGet();

    protected:
        Point2F positionMinimum;
        Point2F positionMaximum;
    };
}
