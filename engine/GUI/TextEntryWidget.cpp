/*
 * A label that edits its own text. TextLengthMaxSet allocates the edit buffer and the display and
 * measure buffers together, each big enough for the character limit at up to four UTF-8 bytes a
 * character. While the widget is focused, Update takes each character typed this frame from the
 * keyboard manager: it applies Backspace, stops at Enter, drops characters that fail the
 * allowed-character rules and appends the rest up to the limit. DisplayTextUpdate then rebuilds
 * the text that is drawn, masked in password mode and with a blinking cursor while focused. While
 * focused, the alignment and offset overrides keep the typed end in view. Both Init overloads
 * reset the entry fields first and end in TextLengthMaxSet, so the buffers exist before any
 * typing.
 */
#include "GUI/TextEntryWidget.h"

#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "core/Unicode.h"
#include "data/JSONValue.h"
#include "graphics/Font.h"
#include "input/KeyboardManager.h"

#include <cstring>

namespace Ambrel
{
    namespace
    {
        // Appended to the drawn text during the shown half of each blink period, and always to the
        // measured text while focused.
        const char* const cursorText = "|";
        // Masking writes only the first byte of this string, once per character of the text.
        const char* const passwordCharacter = "*";

        // Cuts valid UTF-8 text after its first maximum characters.
        void CharactersCut(char* text, int maximum)
        {
            int count = 0;
            for (unsigned char* p = (unsigned char*)text; *p; ++p)
            {
                // Continuation bytes (10xxxxxx) belong to the character already counted, so a cut
                // never lands inside a character.
                if ((*p & 0xC0) == 0x80)
                    continue;
                // Reached at the lead byte of character maximum + 1. With maximum 2 and "aéb": a
                // counts 1, é counts 2, its continuation byte is skipped, and b is cut, leaving
                // "aé". With maximum 0 the text becomes empty; shorter text is left whole.
                if (count == maximum)
                {
                    *p = 0;
                    return;
                }
                ++count;
            }
        }

        // Removes the last UTF-8 character (nothing when empty).
        void LastCharacterRemove(char* text)
        {
            size_t length = strlen(text);
            if (length == 0)
                return;
            size_t i = length - 1;
            // Steps back over continuation bytes to the lead byte. For "aé" (61 C3 A9), i starts
            // at 2, moves to 1 and cuts there, leaving "a". The loop stops at 0, so text made only
            // of continuation bytes ends up empty.
            while ((i > 0) && (((unsigned char)text[i] & 0xC0) == 0x80))
                --i;
            text[i] = 0;
        }

        // Returns an empty string, or null when the allocation fails; TextLengthMaxSet checks for
        // that.
        char* BufferAllocate(int size)
        {
            char* buffer = (char*)MemoryAllocateLogged((size_t)size, HEAP_DEFAULT, 4, __FILE__, __LINE__);
            if (buffer)
                buffer[0] = 0;
            return buffer;
        }

        // Nulls the pointer, so freeing twice or freeing a null buffer is harmless.
        void BufferFree(char** buffer)
        {
            if (*buffer)
                MemoryFree(*buffer);
            *buffer = nullptr;
        }
    }

    // bufferSize stays 0, meaning there are no entry buffers, until TextLengthMaxSet allocates
    // them.
    TextEntryWidget::TextEntryWidget()
        : editing(false), textLengthMax(64), bufferSize(0), cursorTime(0), wasFocused(false), password(false),
          allCharactersAllowed(false), charactersAllowed(nullptr), displayText(nullptr), measureText(nullptr),
          enterPress{nullptr, nullptr}, focusGain{nullptr, nullptr}, focusLose{nullptr, nullptr},
          offsetFontErrorReported(false)
    {
    }

    TextEntryWidget::~TextEntryWidget()
    {
    }

    // Restores the constructor's values and frees the owned buffers, so a reused widget starts
    // from scratch. The label's text pointer is not touched here.
    void TextEntryWidget::EntryFieldsClear()
    {
        editing = false;
        textLengthMax = 64;
        bufferSize = 0;
        cursorTime = 0;
        wasFocused = false;
        password = false;
        allCharactersAllowed = false;
        StringFree(&charactersAllowed);
        BufferFree(&displayText);
        BufferFree(&measureText);
        enterPress = focusGain = focusLose = Callback{nullptr, nullptr};
        offsetFontErrorReported = false;
    }

    // The label is set up first, so TextLengthMaxSet(64) can move any text it holds into a new
    // buffer of 4 * 64 + 2 = 258 bytes.
    bool TextEntryWidget::Init(const char* nameNew, Widget* parentNew)
    {
        EntryFieldsClear();
        LabelWidget::Init(nameNew, parentNew);
        editing = true;
        TextLengthMaxSet(64);
        return true;
    }

    bool TextEntryWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        EntryFieldsClear();
        LabelWidget::Init(nameNew, parentNew, specification);
        editing = true;
        // Defaults to 64. Values above TEXT_LENGTH_MAX_LIMIT are clamped, values of 0 or less
        // become 0, and fractions are truncated (10.7 gives 10).
        double length = 64.0;
        if (specification && specification->ObjectCheck())
        {
            // Read after the label's own keys have been applied.
            EntrySpecificationRead(specification);
            if (KeyTypeCheck(specification, "TextLengthMax", JSONValue::TYPE_NUMBER))
                specification->NumberGet(&length, "TextLengthMax", 64.0);
        }
        if (length > (double)TEXT_LENGTH_MAX_LIMIT)
            length = (double)TEXT_LENGTH_MAX_LIMIT;
        TextLengthMaxSet(length > 0.0 ? (int)length : 0);
        return true;
    }

    // A key is used only when it has the right JSON type. CharactersAllowed is read last, so when
    // both keys are given, the explicit set wins and all-characters mode is switched off.
    void TextEntryWidget::EntrySpecificationRead(JSONValue* spec)
    {
        if (KeyTypeCheck(spec, "Password", JSONValue::TYPE_BOOLEAN))
            spec->BooleanGet(&password, "Password", false);
        bool all = false;
        if (KeyTypeCheck(spec, "AllCharactersAllowed", JSONValue::TYPE_BOOLEAN) && spec->BooleanGet(&all, "AllCharactersAllowed", false))
            AllCharactersAllowedSet(all);
        if (KeyTypeCheck(spec, "CharactersAllowed", JSONValue::TYPE_STRING) && spec->ObjectGet("CharactersAllowed")->StringCheck())
            CharactersAllowedSet(spec->ObjectGet("CharactersAllowed")->StringGet());
    }

    // The entry buffers and the allowed set are freed before the label's own teardown runs.
    void TextEntryWidget::Deinit()
    {
        BufferFree(&displayText);
        BufferFree(&measureText);
        StringFree(&charactersAllowed);
        bufferSize = 0;
        editing = false;
        LabelWidget::Deinit();
    }

    const char* TextEntryWidget::TypeNameGet()
    {
        return "TextEntryWidget";
    }

    // ---------------------------------------------------------------- text

    void TextEntryWidget::TextSet(const char* textNew)
    {
        // With an edit buffer, the new text is copied into that buffer rather than replacing the
        // pointer.
        if (EditBufferCheck())
        {
            // A null source empties the text; it is still cut and redrawn below.
            if (!textNew)
                text[0] = 0;
            else if (textNew != text)
            {
                // A source inside the buffer itself is copied out first.
                char* own = nullptr;
                // When textNew is text itself, the copy is skipped, but the character limit is
                // still applied.
                if ((textNew > text) && (textNew < text + bufferSize))
                    own = StringDuplicate(textNew, HEAP_DEFAULT);
                StringCopy(text, own ? own : textNew, bufferSize - 1);
                StringFree(&own);
            }
            // The limit counts characters, whatever their size.
            CharactersCut(text, textLengthMax);
        }
        else
        {
            // Without an edit buffer, the label's own text handling is used.
            LabelWidget::TextSet(textNew);
        }
        // Passing 0 rebuilds the drawn text without advancing the blink clock.
        DisplayTextUpdate(0);
    }

    // Entry text is only ever literal: keys and expressions read as absent, their setters ignore
    // input, and both use checks report false.
    const char* TextEntryWidget::TextKeyGet()
    {
        return nullptr;
    }

    void TextEntryWidget::TextKeySet(const char*)
    {
    }

    const char* TextEntryWidget::TextExpressionGet()
    {
        return nullptr;
    }

    void TextEntryWidget::TextExpressionSet(const char*)
    {
    }

    bool TextEntryWidget::TextKeyUseCheck()
    {
        return false;
    }

    bool TextEntryWidget::TextExpressionUseCheck()
    {
        return false;
    }

    int TextEntryWidget::TextLengthMaxGet()
    {
        return textLengthMax;
    }

    void TextEntryWidget::TextLengthMaxSet(int length)
    {
        // Clamped to 0..TEXT_LENGTH_MAX_LIMIT.
        int lengthNew = length > 0 ? (length < TEXT_LENGTH_MAX_LIMIT ? length : TEXT_LENGTH_MAX_LIMIT) : 0;
        // Four bytes per UTF-8 character, plus one byte for the cursor and one for the terminator.
        int sizeNew = 4 * lengthNew + 2;
        char* buffer = BufferAllocate(sizeNew);
        char* display = BufferAllocate(sizeNew);
        char* measure = BufferAllocate(sizeNew);
        // All or nothing: if any allocation fails, the old buffers, limit and text stay as they
        // were.
        if (!buffer || !display || !measure)
        {
            BufferFree(&buffer);
            BufferFree(&display);
            BufferFree(&measure);
            return;
        }
        BufferFree(&displayText);
        BufferFree(&measureText);
        displayText = display;
        measureText = measure;
        textLengthMax = lengthNew;
        bufferSize = sizeNew;
        // text already points at the new buffer, so TextSet copies the old text into it and cuts
        // it to the new limit before the old buffer is freed.
        char* old = text;
        text = buffer;
        if (old)
        {
            TextSet(old);
            MemoryFree(old);
        }
        DisplayTextUpdate(0);
    }

    // The drawn text is rebuilt at once, so the mask appears or disappears without waiting for the
    // next Update.
    void TextEntryWidget::PasswordSet(bool on)
    {
        password = on;
        DisplayTextUpdate(0);
    }

    bool TextEntryWidget::PasswordGet()
    {
        return password;
    }

    void TextEntryWidget::AllCharactersAllowedSet(bool on)
    {
        // Any explicit set is dropped, because CharacterAllowedCheck consults the set before this
        // flag.
        allCharactersAllowed = on;
        StringFree(&charactersAllowed);
    }

    bool TextEntryWidget::AllCharactersAllowedGet()
    {
        return allCharactersAllowed;
    }

    void TextEntryWidget::CharactersAllowedSet(const char* characters)
    {
        // An explicit set replaces all-characters mode.
        allCharactersAllowed = false;
        StringFree(&charactersAllowed);
        charactersAllowed = StringDuplicate(characters, HEAP_DEFAULT);
    }

    // Three modes, checked in this order: an explicit set, all printable characters, or by default
    // ASCII letters, digits and space. Empty or null input is rejected.
    bool TextEntryWidget::CharacterAllowedCheck(const char* character)
    {
        if (!character || !character[0])
            return false;
        if (!charactersAllowed)
        {
            if (allCharactersAllowed)
            {
                // Every printable character: the control characters that keys
                // such as Escape and Tab type, and anything that is no whole
                // character, stay out of the text.
                unsigned int code = 0;
                if (UTF8CharacterToUnicode(&code, character) <= 0)
                    return false;
                // Excludes C0 controls, DEL, the C1 range 0x80–0x9F and surrogate code points.
                return (code >= 0x20) && (code != 0x7F) && !((code >= 0x80) && (code < 0xA0)) &&
                       !((code >= 0xD800) && (code <= 0xDFFF));
            }
            // The default mode looks at the first byte only, so every multi-byte character is
            // rejected.
            char c = character[0];
            return (c == ' ') || ((c >= '0') && (c <= '9')) || ((c >= 'A') && (c <= 'Z')) || ((c >= 'a') && (c <= 'z'));
        }
        unsigned int code = 0;
        if (UTF8CharacterToUnicode(&code, character) <= 0)
            return false;
        // Compares code points one set character at a time; a malformed byte in the set ends the
        // walk and rejects the character.
        const char* p = charactersAllowed;
        while (*p)
        {
            unsigned int allowed = 0;
            int length = UTF8CharacterToUnicode(&allowed, p);
            if (length <= 0)
                return false;
            if (allowed == code)
                return true;
            p += length;
        }
        return false;
    }

    // ---------------------------------------------------------------- typing

    void TextEntryWidget::Update(int t)
    {
        LabelWidget::Update(t);
        bool enter = false;
        // Typing is read only while the widget is focused, has an edit buffer and accepts input.
        if (FocusCheck() && EditBufferCheck() && InputAcceptCheck())
        {
            int count = theKeyboardManager.CharacterCountGet();
            for (int i = 0; i < count; ++i)
            {
                const char* character = theKeyboardManager.CharacterGet(i);
                if (!character)
                    continue;
                // Backspace on empty text does nothing.
                if (strcmp(character, "\b") == 0)
                {
                    LastCharacterRemove(text);
                    continue;
                }
                // Enter drops the rest of this frame's characters; OnEnterPress runs only after
                // the drawn text has been updated.
                if ((character[0] == '\n') || (character[0] == '\r'))
                {
                    enter = true;
                    break;
                }
                if (!CharacterAllowedCheck(character))
                    continue;
                int length = UTF8Length(text);
                // Stops the rest of the frame when the buffer would overflow, the length cannot be
                // measured, or the limit is reached. With a limit of 3 and "abc", length is 3 and
                // 3 < 4, so it stops.
                if ((bufferSize < (int)(strlen(character) + strlen(text) + 2)) || (length < 0) || (textLengthMax < length + 1) ||
                    !StringAppend(text, character, bufferSize - 1))
                    break;
            }
        }
        DisplayTextUpdate(t);
        if (enter)
            OnEnterPress();
    }

    void TextEntryWidget::DisplayTextUpdate(int t)
    {
        // The blink clock advances only when real time is passed in.
        if (t > 0)
            cursorTime += t;
        // Only the parity of cursorTime / 250 matters.
        if (cursorTime >= 1000000000)
            cursorTime %= 2 * CURSOR_BLINK_TIME;
        bool focused = FocusCheck();
        // Gaining focus restarts the blink, and the first period is the hidden half.
        if (focused && !wasFocused)
            cursorTime = 0;
        // Bouncing resumes once focus is lost, so it is refreshed.
        if (wasFocused && !focused && TextBounceXGet())
            TextBounceRefresh();
        if ((bufferSize > 0) && displayText)
        {
            displayText[0] = 0;
            const char* shown = text ? text : "";
            if (password)
            {
                int n = UTF8Length(shown);
                // When the mask and cursor would not fit, the drawn text stays empty.
                if ((n >= 0) && (n * (int)strlen(passwordCharacter) + (int)strlen(cursorText) < bufferSize))
                {
                    char* p = displayText;
                    for (int i = 0; i < n; ++i)
                        *p++ = passwordCharacter[0];
                    *p = 0;
                }
            }
            else
            {
                StringCopy(displayText, shown, bufferSize);
            }
            // The cursor shows during odd-numbered blink periods.
            if (focused && (((cursorTime / CURSOR_BLINK_TIME) % 2) == 1))
                StringAppend(displayText, cursorText, bufferSize);
        }
        wasFocused = focused;
    }

    void TextEntryWidget::OnEnterPress()
    {
        // The script event runs before the native callback; OnFocusGain and OnFocusLose use the
        // same order.
        EventScriptCall("OnEnterPress", "");
        if (enterPress.function)
            enterPress.function(this, enterPress.data);
    }

    void TextEntryWidget::OnFocusGain()
    {
        Widget::OnFocusGain();
        EventScriptCall("OnFocusGain", "");
        if (focusGain.function)
            focusGain.function(this, focusGain.data);
    }

    void TextEntryWidget::OnFocusLose()
    {
        Widget::OnFocusLose();
        EventScriptCall("OnFocusLose", "");
        if (focusLose.function)
            focusLose.function(this, focusLose.data);
    }

    // ---------------------------------------------------------------- display

    const char* TextEntryWidget::TextDisplayGet()
    {
        return displayText;
    }

    int TextEntryWidget::TextAlignmentFlagsGet()
    {
        int flags = LabelWidget::TextAlignmentFlagsGet();
        // While typing, the text starts at the left; TextOffsetDisplayGet shifts it when it
        // overflows.
        if (FocusCheck())
            flags &= ~(Font::ALIGN_CENTER_HORIZONTAL | Font::ALIGN_RIGHT);
        return flags;
    }

    bool TextEntryWidget::TextBounceActiveCheck()
    {
        // The text does not bounce while it is being edited.
        return FocusCheck() ? false : LabelWidget::TextBounceActiveCheck();
    }

    // The measured text always includes the cursor, so the measured width does not change as the
    // cursor blinks.
    bool TextEntryWidget::MeasureTextBuild()
    {
        if (!measureText || (bufferSize <= 0))
            return false;
        measureText[0] = 0;
        return StringCopy(measureText, text ? text : "", bufferSize) && StringAppend(measureText, cursorText, bufferSize);
    }

    Box2F TextEntryWidget::TextSizeGet()
    {
        Font* font = FontGet();
        if (FocusCheck() && (bufferSize > 0) && TextScaleDownToFitGet() && font && MeasureTextBuild())
            return font->BoundsGet(measureText, false);
        return LabelWidget::TextSizeGet();
    }

    Point2F TextEntryWidget::TextOffsetDisplayGet()
    {
        Point2F offset = LabelWidget::TextOffsetDisplayGet();
        if (!FocusCheck() || (bufferSize <= 0))
            return offset;
        Font* font = FontGet();
        if (!font)
        {
            // Warns once, until EntryFieldsClear resets the flag.
            if (!offsetFontErrorReported)
                WarningPrintf("TextEntryWidget::TextOffsetDisplayGet -- font is NULL for widget: %s\n", name ? name : "");
            offsetFontErrorReported = true;
            return offset;
        }
        if (!MeasureTextBuild())
            return offset;
        Box2F rect = TextBoundsGet();
        int flags = TextAlignmentGet();
        // When scaling down to fit, the position comes from the font's alignment in the rect moved
        // to x = 0.
        if (TextScaleDownToFitGet())
        {
            Box2F rectAtZero(0.0f, rect.y, rect.width, rect.height);
            offset.x += font->AlignedPositionGet(measureText, rectAtZero, flags, TextAscentDescentMaxUseGet(), TextScaleEffectiveGet()).x;
            return offset;
        }
        float w = font->BoundsGet(measureText, false).width * TextScaleGet().x;
        // Overflowing text is aligned right so the typed end stays visible. With a rect width of
        // 100 and text 130 wide, the offset moves by 100 - 130 = -30.
        if (w > rect.width)
            flags = (flags & ~(Font::ALIGN_CENTER_HORIZONTAL | Font::ALIGN_RIGHT)) | Font::ALIGN_RIGHT;
        if (flags & Font::ALIGN_RIGHT)
            offset.x += rect.width - w;
        else if (flags & Font::ALIGN_CENTER_HORIZONTAL)
            offset.x += (rect.width - w) / 2.0f;
        return offset;
    }

    // ---------------------------------------------------------------- defaults

    bool TextEntryWidget::CanHaveFocusDefaultGet()
    {
        // A text entry takes focus and sends script events by default, and its mouse-over, press,
        // invalid-press and click sounds are on by default.
        return true;
    }

    bool TextEntryWidget::ScriptEventsCheck()
    {
        return true;
    }

    bool TextEntryWidget::MouseOverSoundEnabledDefaultGet()
    {
        return true;
    }

    bool TextEntryWidget::PressSoundEnabledDefaultGet()
    {
        return true;
    }

    bool TextEntryWidget::InvalidPressSoundEnabledDefaultGet()
    {
        return true;
    }

    bool TextEntryWidget::ClickSoundEnabledDefaultGet()
    {
        return true;
    }

    // ---------------------------------------------------------------- callbacks

    void TextEntryWidget::EnterPressFunctionSet(Function function, void* data)
    {
        // There is one slot per event; setting it replaces any earlier callback and its data.
        enterPress = Callback{function, data};
    }

    void TextEntryWidget::EnterPressFunctionClear(Function function)
    {
        // Cleared only when the same function is registered, so one caller cannot remove another's
        // callback; the data is not compared.
        if (enterPress.function == function)
            enterPress = Callback{nullptr, nullptr};
    }

    void TextEntryWidget::FocusGainFunctionSet(Function function, void* data)
    {
        focusGain = Callback{function, data};
    }

    void TextEntryWidget::FocusGainFunctionClear(Function function)
    {
        if (focusGain.function == function)
            focusGain = Callback{nullptr, nullptr};
    }

    void TextEntryWidget::FocusLoseFunctionSet(Function function, void* data)
    {
        focusLose = Callback{function, data};
    }

    void TextEntryWidget::FocusLoseFunctionClear(Function function)
    {
        if (focusLose.function == function)
            focusLose = Callback{nullptr, nullptr};
    }
}
