/*
 * Makes a draggable press button that serves as a joystick's nub, with its home taken from its
 * position at Init. While a pointer drags it, OnDrag first puts it under the pointer and then
 * places it again from the parent joystick's ValueGet, so its offset always matches the clamped,
 * dead-zoned value the joystick reports. Once released, Update moves it in a straight line toward
 * home, with a step set by range, returnSpeed and elapsed time, and never lets it pass home.
 * RangeGet serves both methods.
 */
#include "GUI/JoystickNubWidget.h"

#include "GUI/GUIMouse.h"
#include "GUI/JoystickWidget.h"
#include "data/JSONValue.h"

#include <cmath>

namespace Ambrel
{
    JoystickNubWidget::JoystickNubWidget() : home(0.0f, 0.0f), returnSpeed(20.0f)
    {
    }

    JoystickNubWidget::~JoystickNubWidget()
    {
    }

    bool JoystickNubWidget::Init(const char* nameNew, Widget* parentNew)
    {
        PressButtonWidget::Init(nameNew, parentNew);
        CanDragSet(true);
        // Home is read after the base Init, so it is the position the base Init left.
        home = PositionGet();
        returnSpeed = 20.0f;
        return true;
    }

    bool JoystickNubWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        PressButtonWidget::Init(nameNew, parentNew, specification);
        CanDragSet(true);
        home = PositionGet();
        returnSpeed = 20.0f;
        if (specification && specification->ObjectCheck())
            specification->NumberGet(&returnSpeed, "ReturnSpeed", 20.0f, TypeNameGet(), name);
        return true;
    }

    const char* JoystickNubWidget::TypeNameGet()
    {
        return "JoystickNubWidget";
    }

    bool JoystickNubWidget::ScriptTableCreateCheck()
    {
        return false;
    }

    bool JoystickNubWidget::ScriptEventsCheck()
    {
        return false;
    }

    Point2F JoystickNubWidget::HomeGet()
    {
        return home;
    }

    float JoystickNubWidget::RangeGet()
    {
        Box2F a = DragAreaGet();
        Box2F b = DragBufferAreaGet();
        // Each field of the drag area has the matching buffer field taken off it.
        Box2F allowed(a.x - b.x, a.y - b.y, a.width - b.width, a.height - b.height);
        // Worked example: home (50,50) in allowed (0,0,100,80) gives min(50, 50, 50, 30) = 30.
        float range = home.x - allowed.x;
        range = std::fmin(range, allowed.x + allowed.width - home.x);
        range = std::fmin(range, home.y - allowed.y);
        range = std::fmin(range, allowed.y + allowed.height - home.y);
        return (range > 0.0f) ? range : 0.0f;
    }

    void JoystickNubWidget::OnDrag()
    {
        PressButtonWidget::OnDrag();
        JoystickWidget* stick = dynamic_cast<JoystickWidget*>(parent);
        GUIMouse* pointer = leftPressingMouse;
        if (!stick || !pointer || !pointer->PresentCheck())
            return;
        // At the pointer, then back into the disc (and the dead zone) that
        // the joystick's value describes.
        PositionAbsoluteSet(Point2F(pointer->XGet() - dragOffset.x, pointer->YGet() - dragOffset.y));
        // ValueGet reads the position just set, so the absolute placement has to happen first.
        Point2F v = stick->ValueGet();
        float range = RangeGet();
        // Screen y grows downward while the value's y is up-positive, so y is subtracted. Example:
        // range 30 and value (0.6, 0) give x = home.x + 18.
        PositionSet(Point2F(home.x + v.x * range, home.y - v.y * range));
    }

    void JoystickNubWidget::Update(int t)
    {
        PressButtonWidget::Update(t);
        if (dragging || (position == home))
            return;
        float range = RangeGet();
        Point2F toHome(home.x - position.x, home.y - position.y);
        float distance = std::sqrt(toHome.x * toHome.x + toHome.y * toHome.y);
        // t is in milliseconds, so returnSpeed counts ranges per second. Example: range 30, speed
        // 20 and t 16 give a step of 9.6.
        float step = range * returnSpeed * (float)t / 1000.0f;
        // A speed of 0 keeps it where it was let go (a negative one too,
        // rather than pushing it away).
        if (returnSpeed <= 0.0f)
            return;
        // Without a range it could never come back: it jumps home.
        if ((distance == 0.0f) || (range <= 0.0f))
        {
            PositionSet(home);
            return;
        }
        Point2F next(position.x + toHome.x / distance * step, position.y + toHome.y / distance * step);
        // Never past home on either axis.
        if ((toHome.x >= 0.0f) ? (next.x > home.x) : (next.x < home.x))
            next.x = home.x;
        if ((toHome.y >= 0.0f) ? (next.y > home.y) : (next.y < home.y))
            next.y = home.y;
        PositionSet(next);
    }
}
