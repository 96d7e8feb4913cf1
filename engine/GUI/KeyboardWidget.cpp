/*
 * Runs an on-screen keyboard whose display and key set are found by child name at Init. Each named
 * button is hooked to a static click function that casts its data back to this keyboard. Type,
 * backspace and clear all edit a heap buffer the same way: copy the display's text into it, change
 * it, then set it back on the display. That way text set elsewhere is what gets edited.
 * TextLengthMaxSet sizes the buffer and gives the display the same character limit, so Init calls
 * it after wiring. Letter buttons type their own names, so the case depends on which key-set state
 * is shown.
 */
#include "GUI/KeyboardWidget.h"

#include "GUI/PressButtonWidget.h"
#include "GUI/StateContainerWidget.h"
#include "GUI/TextEntryWidget.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "core/Unicode.h"
#include "data/JSONValue.h"

#include <cstring>

namespace Ambrel
{
    namespace
    {
        bool NameIs(const char* name, const char* wanted)
        {
            // A null name never matches.
            return name && (strcmp(name, wanted) == 0);
        }

        bool LetterCheck(const char* name)
        {
            // True only for a one-byte name holding an ASCII letter.
            return name && name[0] && !name[1] && (((name[0] >= 'A') && (name[0] <= 'Z')) || ((name[0] >= 'a') && (name[0] <= 'z')));
        }
    }

    KeyboardWidget::KeyboardWidget()
        : buffer(nullptr), bufferSize(0), textLengthMax(0), textDisplay(nullptr), keySet(nullptr)
    {
    }

    KeyboardWidget::~KeyboardWidget()
    {
    }

    bool KeyboardWidget::Init(const char* nameNew, Widget* parentNew)
    {
        // A null specification leads to an empty container and a warning.
        return KeyboardWidget::Init(nameNew, parentNew, nullptr);
    }

    bool KeyboardWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        buffer = nullptr;
        bufferSize = 0;
        textLengthMax = 0;
        textDisplay = nullptr;
        keySet = nullptr;
        if (!specification || !specification->ObjectCheck())
        {
            // Still a valid (empty) container.
            ContainerWidget::Init(nameNew, parentNew);
            WarningPrintf("KeyboardWidget::Init -- %s No specifications were given.\n", name ? name : "");
            return true;
        }
        ContainerWidget::Init(nameNew, parentNew, specification);
        // Runs after the base Init, whose children it searches, and before TextLengthMaxSet, so
        // the display it finds gets the limit.
        ChildrenWire(this);
        double length = 64.0;
        if (KeyTypeCheck(specification, "TextLengthMax", JSONValue::TYPE_NUMBER))
            specification->NumberGet(&length, "TextLengthMax", 64.0);
        // Values are cut to the entry widget's limit, and negatives become 0 below. Fractions
        // truncate, so 12.7 becomes 12.
        if (length > (double)TextEntryWidget::TEXT_LENGTH_MAX_LIMIT)
            length = (double)TextEntryWidget::TEXT_LENGTH_MAX_LIMIT;
        TextLengthMaxSet(length > 0.0 ? (int)length : 0);
        if (!textDisplay)
        {
            WarningPrintf("KeyboardWidget::Init -- %s No TextEntryWidget was given.\n", name ? name : "");
            return true;
        }
        // With no focus, only these buttons change the display's text.
        textDisplay->CanHaveFocusSet(false);
        textDisplay->VisibleSet(true);
        const char* textFirst = "";
        if (KeyTypeCheck(specification, "Text", JSONValue::TYPE_STRING) && specification->ObjectGet("Text")->StringCheck())
            textFirst = specification->ObjectGet("Text")->StringGet();
        textDisplay->TextSet(textFirst);
        BufferFromDisplay();
        return true;
    }

    void KeyboardWidget::Deinit()
    {
        if (buffer)
            MemoryFree(buffer);
        buffer = nullptr;
        bufferSize = 0;
        textDisplay = nullptr;
        keySet = nullptr;
        ContainerWidget::Deinit();
    }

    const char* KeyboardWidget::TypeNameGet()
    {
        return "KeyboardWidget";
    }

    void KeyboardWidget::ChildrenWire(Widget* container)
    {
        // Recurses into "KeySet", "Uppercase" and "Lowercase", so buttons in either state get
        // wired. If a name matches more than once, the later match wins.
        int count = container->ChildCountGet();
        for (int i = 0; i < count; ++i)
        {
            Widget* child = container->ChildGet(i);
            if (!child)
                continue;
            const char* childName = child->NameGet();
            if (NameIs(childName, "KeySet"))
            {
                // A "KeySet" that is not a state container is skipped along with all its children.
                StateContainerWidget* states = dynamic_cast<StateContainerWidget*>(child);
                if (states)
                {
                    keySet = states;
                    ChildrenWire(states);
                }
            }
            else if (NameIs(childName, "Uppercase") || NameIs(childName, "Lowercase"))
            {
                ChildrenWire(child);
            }
            else if (NameIs(childName, "TextDisplay"))
            {
                TextEntryWidget* entry = dynamic_cast<TextEntryWidget*>(child);
                if (entry)
                    textDisplay = entry;
            }
            else if (PressButtonWidget* button = dynamic_cast<PressButtonWidget*>(child))
            {
                if (NameIs(childName, "Space"))
                    button->ClickFunctionSet(&SpaceClick, this);
                else if (NameIs(childName, "Backspace"))
                    button->ClickFunctionSet(&BackspaceClick, this);
                else if (NameIs(childName, "Clear"))
                    button->ClickFunctionSet(&ClearClick, this);
                else if (NameIs(childName, "CapsLock"))
                    button->ClickFunctionSet(&CapsLockClick, this);
                else if (LetterCheck(childName))
                    button->ClickFunctionSet(&LetterClick, this);
            }
        }
    }

    void KeyboardWidget::TextLengthMaxSet(int length)
    {
        int lengthNew = length > 0 ? (length < TextEntryWidget::TEXT_LENGTH_MAX_LIMIT ? length : TextEntryWidget::TEXT_LENGTH_MAX_LIMIT) : 0;
        // Room for lengthNew characters of any size, as in the display.
        int sizeNew = 4 * lengthNew + 2;
        char* bufferNew = (char*)MemoryAllocateLogged((size_t)sizeNew, HEAP_DEFAULT, 4, __FILE__, __LINE__);
        // If the allocation fails, the old buffer, size and limit all stay as they were.
        if (!bufferNew)
            return;
        bufferNew[0] = 0;
        if (buffer)
            MemoryFree(buffer);
        buffer = bufferNew;
        bufferSize = sizeNew;
        textLengthMax = lengthNew;
        if (textDisplay)
            textDisplay->TextLengthMaxSet(textLengthMax);
        // The new buffer starts empty, so it is filled again from the display.
        BufferFromDisplay();
    }

    const char* KeyboardWidget::TextGet()
    {
        return textDisplay ? textDisplay->TextGet() : nullptr;
    }

    void KeyboardWidget::BufferFromDisplay()
    {
        if (!buffer)
            return;
        buffer[0] = 0;
        const char* shown = TextGet();
        if (shown)
            StringCopy(buffer, shown, bufferSize);
    }

    void KeyboardWidget::Type(const char* typed)
    {
        if (!buffer || !textDisplay)
            return;
        // The buffer is refreshed first, so text set on the display by code is kept.
        BufferFromDisplay();
        int length = UTF8Length(buffer);
        int added = UTF8Length(typed);
        // Counts UTF-8 characters, not bytes, and a negative count is treated as invalid. Example:
        // with a limit of 64, a 63-character text takes one more letter, but a 64-character text
        // takes none.
        if ((length < 0) || (added < 0) || (length + added > textLengthMax))
            return;
        // The display changes only when the append fits the buffer.
        if (StringAppend(buffer, typed, bufferSize))
            textDisplay->TextSet(buffer);
    }

    void KeyboardWidget::BackspacePress()
    {
        if (!buffer || !textDisplay)
            return;
        // From the display's text, so a text set by code is what shrinks.
        BufferFromDisplay();
        size_t length = strlen(buffer);
        if (length > 0)
        {
            size_t i = length - 1;
            // Steps back over continuation bytes (10xxxxxx) to a lead byte, so a multibyte
            // character is removed whole. Example: bytes 61 C3 A9 step back to index 1, leaving
            // "a".
            while ((i > 0) && (((unsigned char)buffer[i] & 0xC0) == 0x80))
                --i;
            buffer[i] = 0;
        }
        textDisplay->TextSet(buffer);
    }

    void KeyboardWidget::ClearPress()
    {
        if (!buffer || !textDisplay)
            return;
        // No refresh from the display is needed, since the result is empty either way.
        buffer[0] = 0;
        textDisplay->TextSet(buffer);
    }

    void KeyboardWidget::CapsLockPress()
    {
        if (!keySet)
            return;
        const char* current = keySet->StateNameGet();
        // Any state other than "Uppercase", including none, switches to "Uppercase".
        keySet->StateSet(NameIs(current, "Uppercase") ? "Lowercase" : "Uppercase");
    }

    // data is the keyboard given at wiring. The button's one-letter name is the text typed.
    void KeyboardWidget::LetterClick(PressButtonWidget* button, void* data)
    {
        ((KeyboardWidget*)data)->Type(button->NameGet());
    }

    void KeyboardWidget::SpaceClick(PressButtonWidget*, void* data)
    {
        ((KeyboardWidget*)data)->Type(" ");
    }

    void KeyboardWidget::BackspaceClick(PressButtonWidget*, void* data)
    {
        ((KeyboardWidget*)data)->BackspacePress();
    }

    void KeyboardWidget::ClearClick(PressButtonWidget*, void* data)
    {
        ((KeyboardWidget*)data)->ClearPress();
    }

    void KeyboardWidget::CapsLockClick(PressButtonWidget*, void* data)
    {
        ((KeyboardWidget*)data)->CapsLockPress();
    }
}
