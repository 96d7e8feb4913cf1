#pragma once

// Modal message boxes with an OK button. With AMBREL_AUTOMATION=1, or when no
// display can show one, the box is written to the Output channel as
// "MessageBox (<caption>): <text>" and counts as confirmed at once.

namespace Ambrel
{
    enum PlatformMessageBoxIcon
    {
        PLATFORM_MESSAGE_BOX_ICON_INFORMATION = 0,
        PLATFORM_MESSAGE_BOX_ICON_WARNING = 1,
        PLATFORM_MESSAGE_BOX_ICON_ERROR = 2
    };

    // Returns when the user pressed OK (always true: OK is the only button).
    bool PlatformMessageBoxShow(const char* caption, const char* text, PlatformMessageBoxIcon icon);
}
