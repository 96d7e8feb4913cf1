#pragma once

#include "GUI/ContainerWidget.h"

// An on-screen analogue stick: a background sprite and a nub (the child
// "Nub", a JoystickNubWidget) dragged within its range around its home.
// The value is the nub's displacement as a vector in the unit disc, up
// positive, with a dead zone around the home:
//     Point2F v = stick->ValueGet();   // (1, 0) fully right
//
// Specification keys after the container's: "BackgroundSprite" (a child
// sprite object), "Nub" (a press button specification with the nub's keys),
// "DeadZone" (0 to 1, default 0).

namespace Ambrel
{
    class JoystickNubWidget;
    class WidgetChildSprite;

    class JoystickWidget : public ContainerWidget
    {
    public:
        JoystickWidget();
        ~JoystickWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Update(int t) override;
        void Draw() override;
        const char* TypeNameGet() override;
        bool PointTestPixel(const Point2F& localPoint) override;
        bool ValueTextGet(char* buffer, int bufferSize) override;

        virtual Point2F ValueGet();
        // Clamped to [0, 1].
        virtual void DeadZoneSet(float deadZoneNew);
        virtual float DeadZoneGet();

        JoystickNubWidget* NubGet() const { return nub; }
        WidgetChildSprite* BackgroundSpriteGet() const { return backgroundSprite; }

        // The nub removed leaves the joystick at (0, 0).
        void ChildRemoveBefore(Widget* child) override;

    protected:
        void DefaultsSet();

        WidgetChildSprite* backgroundSprite;
        JoystickNubWidget* nub;
        float deadZone;
    };
}
