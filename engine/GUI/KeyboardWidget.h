#pragma once

#include "GUI/ContainerWidget.h"

// An on-screen keyboard: a container of press buttons that types into its
// text entry "TextDisplay" by mouse or touch. Buttons are known by name:
// "A" to "Z" and "a" to "z" type their letter, "Space" a blank,
// "Backspace" removes the last character, "Clear" empties the text and
// "CapsLock" switches the state container "KeySet" between its states
// "Uppercase" and "Lowercase". The display cannot take the focus, so the
// real keyboard does not type into it.
//
// Specification keys after the container's: "TextLengthMax" (64
// characters), "Text" (the display's first text, default "").

namespace Ambrel
{
    class PressButtonWidget;
    class StateContainerWidget;
    class TextEntryWidget;

    class KeyboardWidget : public ContainerWidget
    {
    public:
        KeyboardWidget();
        ~KeyboardWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        const char* TypeNameGet() override;

        // Characters, 0 to the text entry's limit; the display takes the
        // same limit.
        virtual void TextLengthMaxSet(int length);

        int TextLengthMaxGet() const { return textLengthMax; }
        TextEntryWidget* TextDisplayGet() const { return textDisplay; }
        StateContainerWidget* KeySetGet() const { return keySet; }
        // The display's text, or null without a display.
        const char* TextGet();

    protected:
        // Finds the key set and the display and hooks the keys up, walking
        // into "KeySet", "Uppercase" and "Lowercase".
        void ChildrenWire(Widget* container);
        // buffer := the display's text (cut to the limit).
        void BufferFromDisplay();
        // Appends text when the limit allows, then shows the buffer.
        void Type(const char* typed);
        void BackspacePress();
        void ClearPress();
        void CapsLockPress();

        static void LetterClick(PressButtonWidget* button, void* data);
        static void SpaceClick(PressButtonWidget* button, void* data);
        static void BackspaceClick(PressButtonWidget* button, void* data);
        static void ClearClick(PressButtonWidget* button, void* data);
        static void CapsLockClick(PressButtonWidget* button, void* data);

        char* buffer;
        int bufferSize;
        int textLengthMax;
        TextEntryWidget* textDisplay;
        StateContainerWidget* keySet;
    };
}
