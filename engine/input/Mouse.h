#pragma once

#include "data/Point2I.h"

// One pointer: the combined mouse that every device and the system cursor
// feed, or one of the device mice. Messages and device events accumulate
// into the pending fields; the mouse manager turns them into this frame's
// snapshot once per frame, so every query sees the same state all frame.

namespace Ambrel
{
    class Mouse
    {
    public:
        // Button bits.
        enum
        {
            BUTTON_LEFT = 1,
            BUTTON_RIGHT = 2,
            BUTTON_MIDDLE = 4
        };

        // A rectangle of input-area coordinates.
        struct Area
        {
            int x;
            int y;
            int width;
            int height;
        };

        Mouse();

        // Starts at position, clamped to area; pending input cleared.
        void Init(const Point2I& startPosition, const Area& newArea, bool newConnected);

        bool ButtonDownCheck(int button) const { return (buttons & button) != 0; }
        bool ButtonPressedCheck(int button) const { return ((buttons & button) != 0) && ((buttonsPrevious & button) == 0); }
        bool ButtonReleasedCheck(int button) const { return ((buttons & button) == 0) && ((buttonsPrevious & button) != 0); }
        bool LeftButtonDownCheck() const { return ButtonDownCheck(BUTTON_LEFT); }
        bool LeftButtonPressedCheck() const { return ButtonPressedCheck(BUTTON_LEFT); }
        bool LeftButtonReleasedCheck() const { return ButtonReleasedCheck(BUTTON_LEFT); }
        bool RightButtonDownCheck() const { return ButtonDownCheck(BUTTON_RIGHT); }
        bool RightButtonPressedCheck() const { return ButtonPressedCheck(BUTTON_RIGHT); }
        bool RightButtonReleasedCheck() const { return ButtonReleasedCheck(BUTTON_RIGHT); }
        bool MiddleButtonDownCheck() const { return ButtonDownCheck(BUTTON_MIDDLE); }
        bool MiddleButtonPressedCheck() const { return ButtonPressedCheck(BUTTON_MIDDLE); }
        bool MiddleButtonReleasedCheck() const { return ButtonReleasedCheck(BUTTON_MIDDLE); }

        Point2I PositionGet() const { return position; }
        int PositionXGet() const { return position.x; }
        int PositionYGet() const { return position.y; }
        Point2I MovementGet() const { return movement; }
        int WheelGet() const { return wheel; }
        bool StillCheck() const { return (movement.x == 0) && (movement.y == 0); }
        bool ConnectedCheck() const { return connected; }
        bool TouchCheck() const { return touch; }
        const Area& AreaGet() const { return area; }

        // "Left", "Right" or "Middle" for the bits 1, 2 and 4; null otherwise.
        static const char* ButtonNameGet(int button);
        // 1, 2 or 4 for those names (exact comparison); -1 otherwise.
        static int ButtonGet(const char* name);

        // Mouse manager use --------------------------------------------------

        // Start of an active frame: the previous position is kept, movement
        // and wheel start from 0.
        void FrameStart();
        // Folds the pending input into this frame's snapshot (every frame;
        // see MouseManager::Update).
        void Update(bool active);
        // Pending motion that takes the mouse to target (area coordinates).
        void MotionTargetSet(float targetX, float targetY);
        void ButtonRawSet(int button, bool down);
        // Drops the motion and wheel gathered so far.
        void AccumulatorsClear();

        int buttonsRaw;
        int buttons;
        int buttonsPrevious;
        int wheel;
        bool connected;
        bool touch;
        bool touchPending;
        Point2I position;
        Point2I positionPrevious;
        Point2I movement;
        Area area;
        float motionLastX;
        float motionLastY;
        float motionPendingX;
        float motionPendingY;
        float wheelPending;
    };
}
