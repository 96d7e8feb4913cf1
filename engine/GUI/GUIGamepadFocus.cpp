/*
 * Sets up one gamepad focus slot with every button up and each direction's repeat tracker at a 500
 * ms start delay and 100 ms interval. Init gives the slot its index and an empty focus stack.
 * WidgetForget lets the manager drop a widget being destroyed from both the stack and the pressed
 * record.
 */
#include "GUI/GUIGamepadFocus.h"

namespace Ambrel
{
    GUIGamepadFocus::GUIGamepadFocus()
        : index(0), selectDown(false), selectDownBefore(false), pressed(nullptr)
    {
        for (int d = 0; d < 4; d++)
        {
            directionDown[d] = false;
            directionDownBefore[d] = false;
            directionFired[d] = false;
            repeat[d].StartDelaySet(500);
            repeat[d].IntervalSet(100);
        }
    }

    GUIGamepadFocus::~GUIGamepadFocus()
    {
    }

    void GUIGamepadFocus::Init(int indexNew)
    {
        index = indexNew;
        // The stack starts empty, so TopGet returns null and TopSet refuses until an entry is
        // pushed.
        focusStack.Init();
    }

    void GUIGamepadFocus::Deinit()
    {
        focusStack.Deinit();
        pressed = nullptr;
    }

    Widget* GUIGamepadFocus::TopGet()
    {
        return focusStack.EmptyCheck() ? nullptr : focusStack.LastNodeGet()->value;
    }

    bool GUIGamepadFocus::TopSet(Widget* widget)
    {
        if (focusStack.EmptyCheck())
            return false;
        focusStack.LastNodeGet()->value = widget;
        return true;
    }

    void GUIGamepadFocus::WidgetForget(Widget* widget)
    {
        // Loops because one widget can sit in the stack more than once; a focus push copies the
        // top entry.
        while (focusStack.RemoveValue(widget))
        {
        }
        if (pressed == widget)
            pressed = nullptr;
    }
}
