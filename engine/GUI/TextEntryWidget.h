#pragma once

#include "GUI/LabelWidget.h"

// A label the user types into while it has the focus: the characters typed
// during the last frame are appended (backspace removes the last character,
// Enter or Return ends the frame's typing and sends "OnEnterPress"), with a
// cursor "|" that blinks 250 ms on and 250 ms off (off for the first 250 ms
// after the focus arrives). The text holds at most TextLengthMax characters
// in a fixed edit buffer of 4 x TextLengthMax + 2 bytes, always whole UTF-8
// characters. Without a filter only blanks, digits and ASCII letters are
// accepted; "AllCharactersAllowed" takes every printable character,
// "CharactersAllowed" exactly the characters of its string. With
// "Password" the text is drawn as one "*" per character. While focused the
// text is drawn from the left, right-aligned when it is wider than its
// rectangle, so the cursor stays in sight.
//
// Specification keys after the label's: "Password", "AllCharactersAllowed",
// "CharactersAllowed", "TextLengthMax" (64). "TextKey" and
// "TextExpression" are ignored.
//
// Native callbacks, each a function with a data pointer:
//     static void NameEntered(TextEntryWidget* entry, void* data) { ... }
//     entry->EnterPressFunctionSet(NameEntered, this);

namespace Ambrel
{
    class TextEntryWidget : public LabelWidget
    {
    public:
        typedef void (*Function)(TextEntryWidget* entry, void* data);

        enum
        {
            // Longest TextLengthMax taken: keeps the buffers small and their
            // sizes far from overflowing.
            TEXT_LENGTH_MAX_LIMIT = 4096,
            CURSOR_BLINK_TIME = 250
        };

        TextEntryWidget();
        ~TextEntryWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Update(int t) override;
        const char* TypeNameGet() override;
        void OnFocusGain() override;
        void OnFocusLose() override;
        bool CanHaveFocusDefaultGet() override;
        bool ScriptEventsCheck() override;
        bool MouseOverSoundEnabledDefaultGet() override;
        bool PressSoundEnabledDefaultGet() override;
        bool InvalidPressSoundEnabledDefaultGet() override;
        bool ClickSoundEnabledDefaultGet() override;

        void TextSet(const char* textNew) override;
        const char* TextKeyGet() override;
        void TextKeySet(const char* key) override;
        const char* TextExpressionGet() override;
        void TextExpressionSet(const char* expression) override;
        bool TextKeyUseCheck() override;
        bool TextExpressionUseCheck() override;
        const char* TextDisplayGet() override;
        int TextAlignmentFlagsGet() override;
        Point2F TextOffsetDisplayGet() override;
        bool TextBounceActiveCheck() override;
        Box2F TextSizeGet() override;

        virtual int TextLengthMaxGet();
        // Characters, 0 to TEXT_LENGTH_MAX_LIMIT; the text is kept, cut to fit.
        virtual void TextLengthMaxSet(int length);
        virtual void PasswordSet(bool on);
        virtual bool PasswordGet();
        virtual void AllCharactersAllowedSet(bool on);
        virtual bool AllCharactersAllowedGet();
        // Only the characters of the string are accepted from now on.
        virtual void CharactersAllowedSet(const char* characters);
        virtual void OnEnterPress();
        // Rebuilds the drawn text (stars for a password, the blinking
        // cursor while focused) t ms later.
        virtual void DisplayTextUpdate(int t);
        // Whether one typed UTF-8 character may be appended.
        virtual bool CharacterAllowedCheck(const char* character);

        void EnterPressFunctionSet(Function function, void* data);
        void EnterPressFunctionClear(Function function);
        void FocusGainFunctionSet(Function function, void* data);
        void FocusGainFunctionClear(Function function);
        void FocusLoseFunctionSet(Function function, void* data);
        void FocusLoseFunctionClear(Function function);

        int BufferSizeGet() const { return bufferSize; }
        const char* CharactersAllowedGet() const { return charactersAllowed; }

    protected:
        struct Callback
        {
            Function function;
            void* data;
        };

        void EntryFieldsClear();
        void EntrySpecificationRead(JSONValue* specification);
        // The edit buffer is in place (the label's text is it).
        bool EditBufferCheck() const { return editing && text && (bufferSize > 0); }
        // Copies text and "|" into measureText; false when it has no room.
        bool MeasureTextBuild();

        bool editing;
        int textLengthMax;
        int bufferSize;
        int cursorTime;
        bool wasFocused;
        bool password;
        bool allCharactersAllowed;
        char* charactersAllowed;
        char* displayText;
        char* measureText;
        Callback enterPress;
        Callback focusGain;
        Callback focusLose;
        bool offsetFontErrorReported;
    };
}
