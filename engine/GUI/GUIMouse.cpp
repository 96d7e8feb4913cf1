/*
 * Answers each GUIMouse query by forwarding to the attached Mouse, with a neutral answer (false,
 * zero or 0.0f) whenever no Mouse is attached, so callers need no null test of their own. Clear
 * touches only the widget links and the timer and leaves the Mouse attached.
 */
#include "GUI/GUIMouse.h"

#include "input/Mouse.h"

namespace Ambrel
{
    bool GUIMouse::PresentCheck() const
    {
        // With no Mouse attached, even a touch point is absent.
        if (!mouse)
            return false;
        if (!touchPoint)
            return true;
        return mouse->TouchCheck() && (mouse->LeftButtonDownCheck() || mouse->LeftButtonReleasedCheck());
    }

    bool GUIMouse::HoveringCheck() const
    {
        return mouse && !mouse->touch && !mouse->touchPending;
    }

    float GUIMouse::XGet() const
    {
        return mouse ? (float)mouse->PositionXGet() : 0.0f;
    }

    float GUIMouse::YGet() const
    {
        return mouse ? (float)mouse->PositionYGet() : 0.0f;
    }

    bool GUIMouse::LeftDownCheck() const
    {
        return mouse && mouse->LeftButtonDownCheck();
    }

    bool GUIMouse::LeftPressedCheck() const
    {
        return mouse && mouse->LeftButtonPressedCheck();
    }

    bool GUIMouse::LeftReleasedCheck() const
    {
        return mouse && mouse->LeftButtonReleasedCheck();
    }

    bool GUIMouse::RightPressedCheck() const
    {
        return mouse && mouse->RightButtonPressedCheck();
    }

    bool GUIMouse::RightReleasedCheck() const
    {
        return mouse && mouse->RightButtonReleasedCheck();
    }

    bool GUIMouse::MovedCheck() const
    {
        // Moved is the negation of StillCheck, so this is true in every frame the Mouse does not
        // report as still.
        return mouse && !mouse->StillCheck();
    }

    int GUIMouse::WheelGet() const
    {
        return mouse ? mouse->WheelGet() : 0;
    }

    void GUIMouse::Clear()
    {
        pressed = nullptr;
        over = nullptr;
        clicked = nullptr;
        rightPressed = nullptr;
        // Zeroing the timer along with clicked means the next click after Clear cannot pair with
        // an earlier one as a double click.
        doubleClickTimer = 0;
    }
}
