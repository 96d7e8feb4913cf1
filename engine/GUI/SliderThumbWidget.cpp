/*
 * The thumb of a slider, a press button dragged along the segment between two end positions kept
 * relative to the slider. Init reads each end from the specification, either as absolute GUI
 * coordinates that are turned into offsets from the parent or as a plain offset. While dragging,
 * the thumb's position is projected onto the segment and the fraction found there becomes the
 * slider's value through ValueSetNotify. On release the slider places the thumb again for its
 * value. Update copies the slider's gamepad feedback into the button's interaction state so the
 * thumb looks pressed or hovered.
 */
#include "GUI/SliderThumbWidget.h"

#include "GUI/SliderWidget.h"
#include "data/JSONValue.h"

namespace Ambrel
{
    SliderThumbWidget::SliderThumbWidget() : positionMinimum(0.0f, 0.0f), positionMaximum(0.0f, 0.0f)
    {
    }

    SliderThumbWidget::~SliderThumbWidget()
    {
    }

    bool SliderThumbWidget::Init(const char* nameNew, Widget* parentNew)
    {
        PressButtonWidget::Init(nameNew, parentNew);
        // The ends are reset after the base Init, so a specification without these keys leaves
        // both at (0, 0).
        positionMinimum = Point2F(0.0f, 0.0f);
        positionMaximum = Point2F(0.0f, 0.0f);
        CanDragSet(true);
        return true;
    }

    bool SliderThumbWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        PressButtonWidget::Init(nameNew, parentNew, specification);
        positionMinimum = Point2F(0.0f, 0.0f);
        positionMaximum = Point2F(0.0f, 0.0f);
        CanDragSet(true);
        if (!specification || !specification->ObjectCheck())
            return true;
        const char* typeName = TypeNameGet();
        // Absolute points are measured from the parent's absolute position, or from (0, 0) without
        // a parent.
        Point2F origin = parent ? parent->AbsolutePositionGet() : Point2F(0.0f, 0.0f);
        const char* const absoluteKeys[2] = {"PositionMinimum", "PositionMaximum"};
        const char* const offsetKeys[2] = {"PositionMinimumOffset", "PositionMaximumOffset"};
        Point2F* targets[2] = {&positionMinimum, &positionMaximum};
        // For each end the absolute key wins when it is a non-null string. Otherwise the offset
        // key is tried. When neither is present, the end stays at (0, 0).
        for (int k = 0; k < 2; k++)
        {
            Point2F point(0.0f, 0.0f);
            if (KeyTypeCheck(specification, absoluteKeys[k], JSONValue::TYPE_STRING) &&
                !specification->ObjectGet(absoluteKeys[k])->NullCheck())
            {
                // Example: parent at (100, 50) and "PositionMaximum" read as (300, 50) store (200,
                // 0). If the read fails, the end keeps (0, 0) and the offset key is not consulted.
                if (specification->Point2FGet(&point, absoluteKeys[k], Point2F(origin.x, origin.y), typeName, name, false))
                    *targets[k] = Point2F(point.x - origin.x, point.y - origin.y);
            }
            else if (KeyTypeCheck(specification, offsetKeys[k], JSONValue::TYPE_STRING))
            {
                // The result of the read is not checked: point starts at (0, 0) and is stored
                // either way.
                specification->Point2FGet(&point, offsetKeys[k], Point2F(0.0f, 0.0f), typeName, name, false);
                *targets[k] = point;
            }
        }
        return true;
    }

    SliderWidget* SliderThumbWidget::SliderGet()
    {
        // dynamic_cast gives null for a parent that is not a slider; each method that needs the
        // slider then returns early.
        return dynamic_cast<SliderWidget*>(parent);
    }

    void SliderThumbWidget::Update(int t)
    {
        PressButtonWidget::Update(t);
        SliderWidget* slider = SliderGet();
        if (!slider)
            return;
        // Both directions count for the thumb. A held direction forces the pressed look. Mere
        // focus lifts an out state to over but leaves a pressed state alone.
        int feedback = slider->GamepadFeedbackGet(true, true);
        if (feedback == INTERACTION_DOWN_OVER)
            interactionState = INTERACTION_DOWN_OVER;
        else if ((feedback == INTERACTION_UP_OVER) && (interactionState == INTERACTION_UP_OUT))
            interactionState = INTERACTION_UP_OVER;
    }

    const char* SliderThumbWidget::TypeNameGet()
    {
        return "SliderThumbWidget";
    }

    Box2F SliderThumbWidget::DragAreaGet()
    {
        // Example: bounds (0, 0, 20, 20) with ends (0, 0) and (100, 0) give the area (0, 0, 120,
        // 20).
        Box2F box = BoundsGet();
        Box2F atMinimum(box.x + positionMinimum.x, box.y + positionMinimum.y, box.width, box.height);
        Box2F atMaximum(box.x + positionMaximum.x, box.y + positionMaximum.y, box.width, box.height);
        return atMinimum.UnionGet(atMaximum);
    }

    void SliderThumbWidget::OnDrag()
    {
        PressButtonWidget::OnDrag();
        SliderWidget* slider = SliderGet();
        if (!slider)
            return;
        // Project the dragged position onto the segment.
        Point2F axis(positionMaximum.x - positionMinimum.x, positionMaximum.y - positionMinimum.y);
        float length2 = axis.x * axis.x + axis.y * axis.y;
        float t = 1.0f;
        if (length2 != 0.0f)
        {
            Point2F at = position;
            // t is the projection of the position onto the axis over its squared length. Example:
            // ends (0, 0) and (100, 0) with the thumb at (30, 5) give t = 0.3. For a zero-length
            // segment t stays 1, which gives the maximum value.
            t = ((at.x - positionMinimum.x) * axis.x + (at.y - positionMinimum.y) * axis.y) / length2;
        }
        // Example: minimum 0 and range 100 with t = 0.3 ask for the value 30. ValueSetNotify also
        // places the thumb for the value, which the next line overrides.
        slider->ValueSetNotify(t * slider->RangeGet() + slider->MinimumGet(), true);
        // The thumb follows the pointer; the value moves in steps.
        PositionSet(Point2F(positionMinimum.x + axis.x * t, positionMinimum.y + axis.y * t));
    }

    void SliderThumbWidget::OnDragEnd()
    {
        PressButtonWidget::OnDragEnd();
        // Released: the thumb settles where the value puts it.
        SliderWidget* slider = SliderGet();
        if (slider)
            slider->ThumbPlace();
    }
}
