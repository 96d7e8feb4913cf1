#pragma once

#include <cstdint>

namespace Ambrel
{
    // An input source for gamepad-style navigation that the application may
    // register with the GUI manager: a select button and four directions,
    // driving the focus slots whose bits are set in its mask (slots 0 to 3).
    class GUIGamepad
    {
    public:
        GUIGamepad();
        virtual ~GUIGamepad();

        virtual void Deinit();
        virtual bool SelectDownCheck() = 0;
        virtual bool UpDownCheck() = 0;
        virtual bool DownDownCheck() = 0;
        virtual bool LeftDownCheck() = 0;
        virtual bool RightDownCheck() = 0;

        // Slots outside 0 to 3 are refused (false, nothing changes).
        bool GamepadFocusIndexSet(int index, bool on);
        bool DrivesCheck(int index) const;
        uint32_t FocusMaskGet() const { return focusMask; }

    protected:
        uint32_t focusMask;
    };
}
