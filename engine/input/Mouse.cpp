/*
 * Holds one pointer's state in two layers. Raw buttons, pending motion and pending wheel fill in
 * between frames. Update turns them into the frame's buttons, movement, wheel and position,
 * clamped to area. Each frame the mouse manager calls FrameStart on active frames, then feeds the
 * pending fields, then calls Update.
 */
#include "input/Mouse.h"

#include <cmath>
#include <cstring>

namespace Ambrel
{
    namespace
    {
        const char* const buttonNames[3] = {"Left", "Right", "Middle"};

        // Example: an area of width 0 at x 0 gives high -1. High is raised to 0, so Clamp(5, 0,
        // -1) yields 0.
        int Clamp(int value, int low, int high)
        {
            // An empty area pins to its origin rather than inverting the range.
            if (high < low)
            {
                high = low;
            }
            return value < low ? low : (value > high ? high : value);
        }
    }

    Mouse::Mouse()
        : buttonsRaw(0), buttons(0), buttonsPrevious(0), wheel(0), connected(false), touch(false), touchPending(false),
          motionLastX(0.0f), motionLastY(0.0f), motionPendingX(0.0f), motionPendingY(0.0f), wheelPending(0.0f)
    {
        area.x = 0;
        area.y = 0;
        area.width = 0;
        area.height = 0;
    }

    void Mouse::Init(const Point2I& startPosition, const Area& newArea, bool newConnected)
    {
        buttonsRaw = 0;
        buttons = 0;
        buttonsPrevious = 0;
        wheel = 0;
        connected = newConnected;
        touch = false;
        touchPending = false;
        area = newArea;
        // The last valid pixel is origin + size - 1. Example: area x 0, width 640 keeps x within
        // 0..639.
        position.x = Clamp(startPosition.x, area.x, area.x + area.width - 1);
        position.y = Clamp(startPosition.y, area.y, area.y + area.height - 1);
        positionPrevious = position;
        movement = Point2I(0, 0);
        AccumulatorsClear();
    }

    const char* Mouse::ButtonNameGet(int button)
    {
        switch (button)
        {
        case BUTTON_LEFT:
            return buttonNames[0];
        case BUTTON_RIGHT:
            return buttonNames[1];
        case BUTTON_MIDDLE:
            return buttonNames[2];
        default:
            return nullptr;
        }
    }

    int Mouse::ButtonGet(const char* name)
    {
        if (name == nullptr)
        {
            return -1;
        }
        for (int index = 0; index < 3; ++index)
        {
            if (strcmp(name, buttonNames[index]) == 0)
            {
                // The index maps to the button bit: "Right" is index 1, giving 2.
                return 1 << index;
            }
        }
        return -1;
    }

    void Mouse::FrameStart()
    {
        positionPrevious = position;
        movement = Point2I(0, 0);
        wheel = 0;
    }

    void Mouse::Update(bool active)
    {
        if (active)
        {
            // Truncation toward zero keeps whole steps and pixels in the snapshot. Example:
            // pending x 3.7 moves 3.
            wheel = (int)wheelPending;
            motionLastX = motionPendingX;
            motionLastY = motionPendingY;
            movement = Point2I((int)motionLastX, (int)motionLastY);
        }
        // Only the fraction survives: whole pixels gathered while inactive
        // are dropped rather than applied in one jump on return.
        motionPendingX = fmodf(motionPendingX, 1.0f);
        motionPendingY = fmodf(motionPendingY, 1.0f);
        wheelPending = fmodf(wheelPending, 1.0f);
        // The touch flag follows the latest feed on every frame, active or not.
        touch = touchPending;
        if (active)
        {
            position.x = Clamp(position.x + movement.x, area.x, area.x + area.width - 1);
            position.y = Clamp(position.y + movement.y, area.y, area.y + area.height - 1);
            buttonsPrevious = buttons;
            // Buttons only change on active frames. Raw bits set while inactive appear on the
            // first active frame.
            buttons = buttonsRaw;
        }
    }

    void Mouse::MotionTargetSet(float targetX, float targetY)
    {
        // Overwrites rather than adds. The last target given before Update decides the frame's
        // movement.
        motionPendingX = targetX - (float)position.x;
        motionPendingY = targetY - (float)position.y;
    }

    void Mouse::ButtonRawSet(int button, bool down)
    {
        if (down)
        {
            buttonsRaw |= button;
        }
        else
        {
            buttonsRaw &= ~button;
        }
    }

    void Mouse::AccumulatorsClear()
    {
        motionLastX = 0.0f;
        motionLastY = 0.0f;
        motionPendingX = 0.0f;
        motionPendingY = 0.0f;
        wheelPending = 0.0f;
    }
}
