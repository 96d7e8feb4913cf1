/*
 * Shows a modal SDL message box. In automation mode, or when SDL cannot show one, it instead
 * writes the caption and text as one line to the Output debug channel. A null caption or text is
 * treated as empty, and both paths return true.
 */
#include "platform/PlatformMessageBox.h"

#include "core/DebugOutput.h"
#include "platform/PlatformEnvironment.h"

#include <SDL.h>
#include <cstring>

namespace Ambrel
{
    namespace
    {
        void MessageBoxPrint(const char* caption, const char* text)
        {
            // Written unformatted: the text may be a whole 2047-byte message.
            char line[2048 + 512];
            // The caps (256 caption bytes, 2048 text bytes) plus the 15 fixed bytes, a line feed
            // and a terminator total 2321, within the 2560-byte line.
            size_t captionLength = strnlen(caption, 256);
            size_t textLength = strnlen(text, 2048);
            size_t length = 0;
            memcpy(line + length, "MessageBox (", 12);
            length += 12;
            memcpy(line + length, caption, captionLength);
            length += captionLength;
            memcpy(line + length, "): ", 3);
            length += 3;
            memcpy(line + length, text, textLength);
            length += textLength;
            // length is at least 15 here, so this only adds a line feed when the text does not end
            // with one.
            if (length == 0 || line[length - 1] != '\n')
            {
                line[length++] = '\n';
            }
            line[length] = 0;
            DebugOutputWrite(DEBUG_CHANNEL_OUTPUT, line);
        }
    }

    bool PlatformMessageBoxShow(const char* caption, const char* text, PlatformMessageBoxIcon icon)
    {
        if (caption == nullptr)
        {
            caption = "";
        }
        if (text == nullptr)
        {
            text = "";
        }
        // Automation skips SDL entirely so no run waits on a click.
        if (!PlatformAutomationCheck())
        {
            Uint32 flags = icon == PLATFORM_MESSAGE_BOX_ICON_ERROR ? SDL_MESSAGEBOX_ERROR :
                icon == PLATFORM_MESSAGE_BOX_ICON_WARNING ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
            // A nonzero result, meaning the box could not be shown, falls through to the printed
            // form.
            if (SDL_ShowSimpleMessageBox(flags, caption, text, nullptr) == 0)
            {
                return true;
            }
        }
        MessageBoxPrint(caption, text);
        return true;
    }
}
