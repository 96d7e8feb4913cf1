#pragma once

#include "GUI/PressButtonWidget.h"

// The nub of a JoystickWidget (its parent): dragged by a pointer within the
// disc of its range around its home, and sliding back home at ReturnSpeed
// ranges per second once released.
//
// Specification keys after the press button's: "ReturnSpeed" (default 20).

namespace Ambrel
{
    class JoystickNubWidget : public PressButtonWidget
    {
    public:
        JoystickNubWidget();
        ~JoystickNubWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Update(int t) override;
        const char* TypeNameGet() override;
        void OnDrag() override;
        bool ScriptTableCreateCheck() override;
        bool ScriptEventsCheck() override;

        // Its position when it was made (relative to the joystick).
        virtual Point2F HomeGet();
        // How far it may go from home: the distance from home to the nearest
        // edge of the area its position may take while dragged (at least 0).
        virtual float RangeGet();

        float ReturnSpeedGet() const { return returnSpeed; }
        void ReturnSpeedSet(float speed) { returnSpeed = speed; }

    protected:
        Point2F home;
        float returnSpeed;
    };
}
