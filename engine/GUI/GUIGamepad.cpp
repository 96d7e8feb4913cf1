/*
 * Holds the bit mask of gamepad focus slots 0 to 3 that one input source drives; subclasses supply
 * the button reads.
 */
#include "GUI/GUIGamepad.h"

namespace Ambrel
{
    GUIGamepad::GUIGamepad() : focusMask(0)
    {
    }

    GUIGamepad::~GUIGamepad()
    {
    }

    void GUIGamepad::Deinit()
    {
    }

    bool GUIGamepad::GamepadFocusIndexSet(int index, bool on)
    {
        if ((index < 0) || (index > 3))
            return false;
        if (on)
            focusMask |= (1u << index);
        else
            focusMask &= ~(1u << index);
        return true;
    }

    bool GUIGamepad::DrivesCheck(int index) const
    {
        // Slots outside 0 to 3 are never driven, whatever bits the mask holds.
        return (index >= 0) && (index <= 3) && ((focusMask & (1u << index)) != 0);
    }
}
