/*
 * A slider that holds a value in a range, with an optional background sprite and an optional
 * thumb, increase button and decrease button, all built from the specification. The parts are
 * added as children; the sprite is owned directly. Every change of the value goes through
 * ValueSetNotify, which sets the value, places the thumb and, on a real change, calls
 * OnValueChange for the script event and the native callback. A mouse press on the slider pages by
 * the large step towards the pointer. Gamepad direction presses on the focused slider step by the
 * small step, in directions derived from the thumb's segment or the buttons' layout. The parts ask
 * GamepadFeedbackGet how to look.
 */
#include "GUI/SliderWidget.h"

#include "GUI/GUIGamepadFocus.h"
#include "GUI/GUIManager.h"
#include "GUI/SliderThumbWidget.h"
#include "GUI/SliderValueChangeButtonWidget.h"
#include "GUI/WidgetChildSprite.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/JSONValue.h"

#include <cmath>

namespace Ambrel
{
    namespace
    {
        float Dot(const Point2F& a, const Point2F& b)
        {
            return a.x * b.x + a.y * b.y;
        }

        Point2F CentreGet(const Box2F& box)
        {
            return Point2F(box.x + box.width * 0.5f, box.y + box.height * 0.5f);
        }
    }

    SliderWidget::SliderWidget()
        : backgroundSprite(nullptr), thumb(nullptr), increaseButton(nullptr), decreaseButton(nullptr), stepSmall(1.0f),
          stepLarge(10.0f), pageDirection(0.0f), valueChangeFunction(nullptr), valueChangeData(nullptr),
          increaseDirection(DIRECTION_RIGHT), decreaseDirection(DIRECTION_LEFT)
    {
    }

    SliderWidget::~SliderWidget()
    {
    }

    void SliderWidget::SliderDefaultsSet()
    {
        value = 0.0f;
        maximum = 100.0f;
        minimum = 0.0f;
        stepMinimum = 1.0f;
        backgroundSprite = nullptr;
        thumb = nullptr;
        increaseButton = nullptr;
        decreaseButton = nullptr;
        stepSmall = 1.0f;
        stepLarge = 10.0f;
        pageDirection = 0.0f;
        valueChangeFunction = nullptr;
        valueChangeData = nullptr;
        increaseDirection = DIRECTION_RIGHT;
        decreaseDirection = DIRECTION_LEFT;
    }

    bool SliderWidget::Init(const char* nameNew, Widget* parentNew)
    {
        ContainerWidget::Init(nameNew, parentNew);
        // Defaults are set after the container's Init, so both Init forms start the slider fields
        // from the same values.
        SliderDefaultsSet();
        return true;
    }

    bool SliderWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        // The container part (common keys and "Children"), then the slider's.
        ContainerWidget::Init(nameNew, parentNew, specification);
        SliderDefaultsSet();
        if (!specification || !specification->ObjectCheck())
            return true;

        // The range and value come first, so the thumb placed below starts at the final value.
        RangeSpecificationRead(specification);

        JSONValue* spriteValue = specification->ObjectGet("BackgroundSprite");
        if (!spriteValue->NullCheck() && KeyTypeCheck(specification, "BackgroundSprite", JSONValue::TYPE_OBJECT))
        {
            backgroundSprite = AMBREL_NEW(HEAP_DEFAULT) WidgetChildSprite();
            // A sprite whose Init fails is discarded, so Draw, Update and PointTestPixel see null.
            if (!backgroundSprite->Init(spriteValue, this))
            {
                backgroundSprite->Deinit();
                delete backgroundSprite;
                backgroundSprite = nullptr;
            }
        }

        const char* buttonKeys[2] = {"IncreaseButton", "DecreaseButton"};
        for (int k = 0; k < 2; k++)
        {
            JSONValue* buttonValue = specification->ObjectGet(buttonKeys[k]);
            if (buttonValue->NullCheck() || !KeyTypeCheck(specification, buttonKeys[k], JSONValue::TYPE_OBJECT))
                continue;
            // Key 0, "IncreaseButton", makes the button that increases. The direction is set
            // before Init, and the button is added whatever Init returns.
            SliderValueChangeButtonWidget* button = AMBREL_NEW(HEAP_DEFAULT) SliderValueChangeButtonWidget();
            button->IncreaseSet(k == 0);
            button->Init(buttonKeys[k], this, buttonValue);
            ChildAdd(button);
            if (k == 0)
                increaseButton = button;
            else
                decreaseButton = button;
        }

        JSONValue* thumbValue = specification->ObjectGet("Thumb");
        if (!thumbValue->NullCheck() && KeyTypeCheck(specification, "Thumb", JSONValue::TYPE_OBJECT))
        {
            thumb = AMBREL_NEW(HEAP_DEFAULT) SliderThumbWidget();
            thumb->Init("Thumb", this, thumbValue);
            ChildAdd(thumb);
            // Placed after its Init, so the thumb starts at the position for the value read above.
            ThumbPlace();
        }

        // The directions come from the parts, so they are computed only once the parts exist.
        DirectionsCompute();

        // Without "Bounds" the track is the background sprite and the parts.
        if (specification->ObjectGet("Bounds")->NullCheck())
        {
            // The box is the children's bounds, widened by the sprite's placed bounds when there
            // is a sprite.
            Box2F box = ChildrenBoundsGet();
            if (backgroundSprite)
                box = box.UnionGet(backgroundSprite->BoundsPlacedGet());
            BoundsSet(box);
        }
        return true;
    }

    void SliderWidget::RangeSpecificationRead(JSONValue* spec)
    {
        const char* typeName = TypeNameGet();
        const char* widgetName = nameGiven ? name : nullptr;
        const int typeNumber = JSONValue::TYPE_NUMBER;
        float number = 0.0f;

        // Steps are distances: a negative one counts as its size.
        const char* const stepKeys[3] = {"StepMinimum", "StepSmall", "StepLarge"};
        // The defaults are kept for a key that is missing, not a number or not read.
        float steps[3] = {1.0f, 1.0f, 10.0f};
        for (int k = 0; k < 3; k++)
        {
            if (!KeyTypeCheck(spec, stepKeys[k], typeNumber) || !spec->NumberGet(&number, stepKeys[k], steps[k]))
                continue;
            // Example: "StepSmall" -5 is warned about and used as 5.
            if (number < 0.0f)
            {
                WarningPrintf("%s::Init -- In Widget \"%s\", %s %f is negative; %f is used\n", typeName, name,
                              stepKeys[k], (double)number, (double)-number);
                number = -number;
            }
            steps[k] = number;
        }

        // In the order StepMinimum, Maximum, Minimum, Value, StepSmall, StepLarge.
        StepMinimumSet(steps[0]);
        if (KeyTypeCheck(spec, "Maximum", typeNumber) && spec->NumberGet(&number, "Maximum", 100.0f))
            MaximumSet(number);
        if (KeyTypeCheck(spec, "Minimum", typeNumber) && spec->NumberGet(&number, "Minimum", 0.0f))
            MinimumSet(number);
        // Example: Minimum 50 with Maximum 20 raise the maximum to 50, and the value is set again
        // so it fits the empty range.
        if (minimum > maximum)
        {
            WarningPrintf("%s::Init -- In Widget \"%s\", Minimum %f is above the Maximum %f; the range is empty\n",
                          typeName, name, (double)minimum, (double)maximum);
            MaximumSet(minimum);
            ValueSet(ValueGet());
        }
        // The number as written is kept, so the multiple check below warns about the given value
        // rather than the one ValueSet stored.
        float valueGiven = value;
        if (KeyTypeCheck(spec, "Value", typeNumber) && spec->NumberGet(&number, "Value", 0.0f))
        {
            // Set without notification: nothing listens yet.
            valueGiven = number;
            ValueSet(number);
        }
        StepSmallSet(steps[1]);
        StepLargeSet(steps[2]);

        // With a zero StepMinimum nothing is checked. Maximum and Value are checked against
        // StepMinimum counted from Minimum.
        if (stepMinimum != 0.0f)
        {
            if (!MultipleCheck(maximum, stepMinimum, minimum))
                MultipleWarn(typeName, widgetName, "Maximum", maximum, stepMinimum, minimum);
            if (!MultipleCheck(valueGiven, stepMinimum, minimum))
                MultipleWarn(typeName, widgetName, "Value", valueGiven, stepMinimum, minimum);
            // The steps are distances, measured from 0.
            if (!MultipleCheck(stepSmall, stepMinimum, 0.0f))
                MultipleWarn(typeName, widgetName, "StepSmall", stepSmall, stepMinimum, 0.0f);
            if (!MultipleCheck(stepLarge, stepMinimum, 0.0f))
                MultipleWarn(typeName, widgetName, "StepLarge", stepLarge, stepMinimum, 0.0f);
        }
    }

    void SliderWidget::DirectionsCompute()
    {
        Point2F low;
        Point2F high;
        if (thumb)
        {
            // The thumb's segment takes precedence. Without a thumb, both buttons are needed, and
            // their bounds centres, offset by their positions, serve as the ends.
            low = thumb->PositionMinimumGet();
            high = thumb->PositionMaximumGet();
        }
        else if (increaseButton && decreaseButton)
        {
            Box2F decreaseBox = decreaseButton->BoundsGet();
            Box2F increaseBox = increaseButton->BoundsGet();
            Point2F decreaseAt = decreaseButton->PositionGet();
            Point2F increaseAt = increaseButton->PositionGet();
            low = CentreGet(decreaseBox);
            low = Point2F(low.x + decreaseAt.x, low.y + decreaseAt.y);
            high = CentreGet(increaseBox);
            high = Point2F(high.x + increaseAt.x, high.y + increaseAt.y);
        }
        else
        {
            // With neither, the directions keep their values, right and left after the defaults.
            return;
        }
        float dx = high.x - low.x;
        float dy = high.y - low.y;
        // The longer axis decides, and a tie goes horizontal. Example: ends (0, 0) and (0, 200)
        // make increase down and decrease up; a zero-length segment gives right and left.
        if (std::fabs(dy) > std::fabs(dx))
        {
            increaseDirection = (dy > 0.0f) ? DIRECTION_DOWN : DIRECTION_UP;
            decreaseDirection = (dy > 0.0f) ? DIRECTION_UP : DIRECTION_DOWN;
        }
        else
        {
            increaseDirection = (dx < 0.0f) ? DIRECTION_LEFT : DIRECTION_RIGHT;
            decreaseDirection = (dx < 0.0f) ? DIRECTION_RIGHT : DIRECTION_LEFT;
        }
    }

    void SliderWidget::Deinit()
    {
        if (backgroundSprite)
        {
            // The sprite is not a child, so it is freed here.
            backgroundSprite->Deinit();
            delete backgroundSprite;
            backgroundSprite = nullptr;
        }
        // The parts are children: the container removes them.
        thumb = nullptr;
        increaseButton = nullptr;
        decreaseButton = nullptr;
        valueChangeFunction = nullptr;
        valueChangeData = nullptr;
        ContainerWidget::Deinit();
    }

    void SliderWidget::Update(int t)
    {
        if (backgroundSprite)
            backgroundSprite->Update(t);
        ContainerWidget::Update(t);
        // A slider about to be destroyed, or one not taking input, ignores the gamepad.
        if (DestroyPendingCheck() || !InputAcceptCheck())
            return;
        if ((increaseDirection < 0) || (increaseDirection >= DIRECTION_COUNT) || (decreaseDirection < 0) ||
            (decreaseDirection >= DIRECTION_COUNT))
            return;
        // When either direction has a neighbour, the slider does not take the gamepad directions.
        if (NeighbourGet(increaseDirection) || NeighbourGet(decreaseDirection))
            return;
        int slots = theGUIManager.GamepadFocusCountGet();
        // Each focus slot whose top widget is this slider steps the value once. Increase wins when
        // both directions fired, and several slots can each step in one frame.
        for (int s = 0; s < slots; s++)
        {
            GUIGamepadFocus* slot = theGUIManager.GamepadFocusSlotGet(s);
            if (!slot || (slot->TopGet() != this))
                continue;
            if (slot->directionFired[increaseDirection])
                ValueSetNotify(value + stepSmall, true);
            else if (slot->directionFired[decreaseDirection])
                ValueSetNotify(value - stepSmall, true);
        }
    }

    int SliderWidget::GamepadFeedbackGet(bool increaseHeld, bool decreaseHeld)
    {
        // Returns -1 without a usable direction, when a neighbour is set or when input is not
        // accepted; these are the same rules under which Update steps the value.
        if ((increaseDirection < 0) || (increaseDirection >= DIRECTION_COUNT) || (decreaseDirection < 0) ||
            (decreaseDirection >= DIRECTION_COUNT))
            return -1;
        if (NeighbourGet(increaseDirection) || NeighbourGet(decreaseDirection) || !InputAcceptCheck())
            return -1;
        int feedback = -1;
        int slots = theGUIManager.GamepadFocusCountGet();
        for (int s = 0; s < slots; s++)
        {
            GUIGamepadFocus* slot = theGUIManager.GamepadFocusSlotGet(s);
            if (!slot || (slot->TopGet() != this))
                continue;
            bool held = (increaseHeld && slot->directionDown[increaseDirection]) ||
                        (decreaseHeld && slot->directionDown[decreaseDirection]);
            // 3 as soon as any focusing slot holds a counted direction, else 1 when some slot
            // focuses the slider, else -1.
            if (held)
                return 3;
            feedback = 1;
        }
        return feedback;
    }

    void SliderWidget::Draw()
    {
        if (!VisibleCheck())
            return;
        if (backgroundSprite)
            backgroundSprite->Draw();
        ContainerWidget::Draw();
    }

    const char* SliderWidget::TypeNameGet()
    {
        return "SliderWidget";
    }

    bool SliderWidget::PointTestPixel(const Point2F& localPoint)
    {
        // Only the background sprite's pixels are hit; without a sprite the test fails.
        return backgroundSprite && backgroundSprite->PixelHitCheck(localPoint);
    }

    void SliderWidget::OnMouseDown()
    {
        ContainerWidget::OnMouseDown();
        if (!VisibleCheck() || !EnabledCheck() || !thumb)
            return;
        // Cleared so that the first Page of this press chooses the direction of the whole hold.
        pageDirection = 0.0f;
        Page();
    }

    void SliderWidget::OnHold(int count)
    {
        ContainerWidget::OnHold(count);
        // The first firing comes in the press frame, which the press has
        // already paged: the repeats start with the second.
        if ((count <= 1) || !VisibleCheck() || !EnabledCheck() || !thumb)
            return;
        Page();
    }

    void SliderWidget::Page()
    {
        // Pages only while a left mouse button presses the slider. The pointer is made relative to
        // the slider, like the thumb's positions.
        GUIMouse* pointer = leftPressingMouse;
        if (!pointer || !thumb)
            return;
        Point2F origin = AbsolutePositionGet();
        Point2F at(pointer->XGet() - origin.x, pointer->YGet() - origin.y);
        Point2F from = thumb->PositionMinimumGet();
        Point2F to = thumb->PositionMaximumGet();
        Point2F axis(to.x - from.x, to.y - from.y);
        Box2F thumbBox = thumb->BoundsGet();
        Point2F thumbCentre = CentreGet(thumbBox);

        // Which side of the thumb's centre the pointer lies on, for the thumb
        // standing at position p.
        Point2F p = thumb->PositionGet();
        Point2F toPointer(at.x - (p.x + thumbCentre.x), at.y - (p.y + thumbCentre.y));
        float dir = (Dot(toPointer, axis) > 0.0f) ? 1.0f : -1.0f;
        if (pageDirection == 0.0f)
            pageDirection = dir;

        float candidate = value + dir * stepLarge;
        // The candidate is limited to the range before the thumb's position for it is computed.
        Point2F q = ThumbPositionGet(ValueLimitedGet(candidate));
        Point2F toPointerAfter(at.x - (q.x + thumbCentre.x), at.y - (q.y + thumbCentre.y));
        float sideAfter = (Dot(toPointerAfter, axis) > 0.0f) ? 1.0f : -1.0f;
        Box2F placed(thumbBox.x + q.x, thumbBox.y + q.y, thumbBox.width, thumbBox.height);
        // Crossing means the stepped thumb would lie beyond the pointer without covering it.
        // Example: a thumb 10 wide at 80 (centre 85) with the pointer at 83 gives dir -1. The
        // candidate 70 puts the centre at 75, and the box 70..80 misses 83, so the step is a
        // crossing. Because pageDirection is +1, the value stays.
        bool crosses = (sideAfter != dir) && !placed.ContainsCheck(at.x, at.y);
        if (crosses)
        {
            // Past the pointer: only onwards, never back within one hold.
            if (dir == pageDirection)
                ValueSetNotify(candidate, true);
            return;
        }
        // A step that does not cross makes its direction the hold's direction.
        pageDirection = dir;
        ValueSetNotify(candidate, true);
    }

    bool SliderWidget::ScriptEventsCheck()
    {
        return true;
    }

    float SliderWidget::StepSmallGet()
    {
        return stepSmall;
    }

    void SliderWidget::StepSmallSet(float step)
    {
        stepSmall = step;
    }

    float SliderWidget::StepLargeGet()
    {
        return stepLarge;
    }

    void SliderWidget::StepLargeSet(float step)
    {
        stepLarge = step;
    }

    void SliderWidget::ValueSetNotify(float v, bool fromUser)
    {
        float old = value;
        ValueSet(v);
        ThumbPlace();
        // The thumb is placed even without a change, so it returns to the value's position after a
        // drag. The event follows only a real change, so a step that ValueSet leaves without
        // effect reports nothing.
        if (value != old)
            OnValueChange(value, old, fromUser);
    }

    void SliderWidget::OnValueChange(float valueNew, float valueOld, bool fromUser)
    {
        if (theGUIManager.ScriptingEnabledCheck())
            EventScriptCall("OnValueChange", "%f,%f,%s", (double)valueNew, (double)valueOld, fromUser ? "true" : "false");
        if (valueChangeFunction)
            valueChangeFunction(valueNew, valueOld, fromUser, this, valueChangeData);
    }

    void SliderWidget::ValueChangeFunctionSet(ValueChangeFunction function, void* data)
    {
        valueChangeFunction = function;
        valueChangeData = data;
    }

    void SliderWidget::ValueChangeFunctionClear(ValueChangeFunction function)
    {
        // Clears only when the given function is the one set, so another caller's callback stays.
        if (valueChangeFunction == function)
        {
            valueChangeFunction = nullptr;
            valueChangeData = nullptr;
        }
    }

    Point2F SliderWidget::ThumbPositionGet(float v)
    {
        if (!thumb)
            return Point2F(0.0f, 0.0f);
        float range = RangeGet();
        // Example: minimum 0, range 100 and ends (0, 0) to (200, 0) put the value 25 at (50, 0). A
        // zero range puts every value at the minimum end.
        float t = (range != 0.0f) ? (v - minimum) / range : 0.0f;
        Point2F from = thumb->PositionMinimumGet();
        Point2F to = thumb->PositionMaximumGet();
        return Point2F(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }

    void SliderWidget::ThumbPlace()
    {
        if (thumb)
            thumb->PositionSet(ThumbPositionGet(value));
    }

    float SliderWidget::ValueLimitedGet(float v)
    {
        // ValueSet applies its limits to v. The field is then restored directly, so neither the
        // thumb nor the listeners notice.
        float kept = value;
        ValueSet(v);
        float limited = value;
        value = kept;
        return limited;
    }
}
