#pragma once

#include "core/List.h"
#include "GUI/HoldTracker.h"

namespace Ambrel
{
    class Widget;

    // One gamepad focus slot: the focus stack (its last entry is the focused
    // widget), select and the four directions this frame and last frame, and
    // the repeat of held directions (after 500 ms, every 100 ms).
    class GUIGamepadFocus
    {
    public:
        GUIGamepadFocus();
        ~GUIGamepadFocus();

        void Init(int indexNew);
        void Deinit();

        // The focused widget, or null.
        Widget* TopGet();
        // Replaces the top entry (nothing on an empty stack).
        bool TopSet(Widget* widget);
        // Takes widget out of the stack and out of pressed.
        void WidgetForget(Widget* widget);

        int index;
        bool selectDown;
        bool selectDownBefore;
        Widget* pressed;
        List<Widget*> focusStack;
        bool directionDown[4];
        bool directionDownBefore[4];
        bool directionFired[4];
        HoldTracker repeat[4];
    };
}
