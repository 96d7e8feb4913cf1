#pragma once

#include "GUI/ContainerWidget.h"
#include "GUI/FloatRange.h"

// A container holding a value range, drawn with an optional background
// sprite, an optional thumb dragged along a segment and optional increase
// and decrease buttons. A press on the track (the slider itself) pages the
// value towards the pointer by the large step, repeating while held but
// never turning back during one hold; the buttons and the gamepad
// directions move it by the small step.
//
// Specification keys after the container's: "StepMinimum" [1], "Maximum"
// [100], "Minimum" [0], "Value" [0, set without notification],
// "StepSmall" [1], "StepLarge" [10], "BackgroundSprite" (sprite object),
// "IncreaseButton", "DecreaseButton" (press button specifications) and
// "Thumb" (press button specification with the thumb keys). With a minimum
// step, values given off its grid are reported and snapped.
//
// Game code follows the value with a native callback:
//     static void VolumeChanged(float value, float old, bool fromUser, SliderWidget* slider, void* data);
//     slider->ValueChangeFunctionSet(VolumeChanged, this);

namespace Ambrel
{
    class SliderThumbWidget;
    class SliderValueChangeButtonWidget;
    class WidgetChildSprite;

    class SliderWidget : public ContainerWidget, public FloatRange
    {
    public:
        typedef void (*ValueChangeFunction)(float value, float valueOld, bool fromUser, SliderWidget* slider, void* data);

        SliderWidget();
        ~SliderWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Update(int t) override;
        void Draw() override;
        const char* TypeNameGet() override;
        bool PointTestPixel(const Point2F& localPoint) override;
        void OnMouseDown() override;
        void OnHold(int count) override;
        bool ScriptEventsCheck() override;

        virtual float StepSmallGet();
        virtual void StepSmallSet(float step);
        virtual float StepLargeGet();
        virtual void StepLargeSet(float step);
        // Snaps and clamps v, moves the thumb, and reports a change through
        // OnValueChange.
        virtual void ValueSetNotify(float v, bool fromUser);
        // The script event "OnValueChange" (with scripting on), then the
        // native callback.
        virtual void OnValueChange(float value, float valueOld, bool fromUser);

        void ValueChangeFunctionSet(ValueChangeFunction function, void* data);
        void ValueChangeFunctionClear(ValueChangeFunction function);

        SliderThumbWidget* ThumbGet() const { return thumb; }
        SliderValueChangeButtonWidget* IncreaseButtonGet() const { return increaseButton; }
        SliderValueChangeButtonWidget* DecreaseButtonGet() const { return decreaseButton; }
        WidgetChildSprite* BackgroundSpriteGet() const { return backgroundSprite; }
        int IncreaseDirectionGet() const { return increaseDirection; }
        int DecreaseDirectionGet() const { return decreaseDirection; }
        // +1 or -1 while a press on the track pages, 0 before.
        float PageDirectionGet() const { return pageDirection; }

        // Where the thumb stands for value v (relative to the slider).
        Point2F ThumbPositionGet(float v);
        // Puts the thumb where the current value places it.
        void ThumbPlace();
        // The value that ValueSet (v) would store.
        float ValueLimitedGet(float v);
        // Button and thumb look while a gamepad drives the slider: -1 when
        // no gamepad focus applies, 1 (over) when the slider has it, 3
        // (pressed over) when one of the given directions is held as well.
        int GamepadFeedbackGet(bool increaseHeld, bool decreaseHeld);

    protected:
        void SliderDefaultsSet();
        // Reads the range keys and reports steps and values off the grid.
        void RangeSpecificationRead(JSONValue* specification);
        void DirectionsCompute();
        // One track page towards the pressing pointer.
        void Page();

        WidgetChildSprite* backgroundSprite;
        SliderThumbWidget* thumb;
        SliderValueChangeButtonWidget* increaseButton;
        SliderValueChangeButtonWidget* decreaseButton;
        float stepSmall;
        float stepLarge;
        float pageDirection;
        ValueChangeFunction valueChangeFunction;
        void* valueChangeData;
        int32_t increaseDirection;
        int32_t decreaseDirection;
    };
}
