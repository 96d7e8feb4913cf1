#pragma once

#include <cstdint>

namespace Ambrel
{
    class Mouse;
    class Widget;

    // The GUI's record of one pointer: the mouse, or one touch point in touch
    // mode. The widgets are the ones that pointer is acting on.
    struct GUIMouse
    {
        Mouse* mouse;
        Widget* pressed;       // left button went down on it and is not yet released
        Widget* over;          // under the pointer
        Widget* clicked;       // got the last completed click (double-click candidate)
        int32_t doubleClickTimer;
        Widget* rightPressed;  // right button went down on it
        bool touchPoint;       // present only while touching

        // The mouse is always present; a touch point while the finger is
        // down and in the frame it lifts (so the release still arrives).
        bool PresentCheck() const;
        // A pointer that can hover: neither of its touch flags is set.
        bool HoveringCheck() const;
        float XGet() const;
        float YGet() const;
        bool LeftDownCheck() const;
        bool LeftPressedCheck() const;
        bool LeftReleasedCheck() const;
        bool RightPressedCheck() const;
        bool RightReleasedCheck() const;
        bool MovedCheck() const;
        int WheelGet() const;
        // Forgets every widget.
        void Clear();
    };
}
