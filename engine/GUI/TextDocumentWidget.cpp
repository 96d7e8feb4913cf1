/*
 * Lays out a tagged text as lines of label and sprite pieces inside the scroll box's clip
 * container, wrapping words to the clip area's width. The text comes from one source at a time: a
 * literal, a key looked up in the text manager, a script expression read back through a temporary
 * script variable, or a file under a per-language path that is read again on an OS focus gain when
 * its modification time changed. Each setter ends in TextProcess, which keeps the old label pieces
 * as spares, runs TextLayout and frees whatever spares were not reused. TextLayout splits the text
 * at line breaks and at Font, TextScale, TextColor and Sprite tags, and gives each plain segment
 * to SegmentLayout, which cuts it into pieces by what fits on the line. Lines are placed as each
 * next line begins, and LinesLayout places the rest, applies vertical alignment, records the
 * content size and gives the piece boxes to the content container's visibility index.
 */
#include "GUI/TextDocumentWidget.h"

#include "GUI/GUIManager.h"
#include "GUI/LabelWidget.h"
#include "GUI/ScrollBoxClipContainerWidget.h"
#include "GUI/SpriteWidget.h"
#include "GUI/TextDocumentWidgetContentContainer.h"
#include "GUI/WidgetChildSprite.h"
#include "core/Allocator.h"
#include "core/DebugOutput.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "core/Unicode.h"
#include "data/FileManager.h"
#include "data/JSONValue.h"
#include "data/Language.h"
#include "data/ScriptManager.h"
#include "data/TextManager.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <typeinfo>

namespace Ambrel
{
    namespace
    {
        // The default text colour: set at construction and in Init, and used as the fallback when
        // the specification's TextColor cannot be read.
        const ColorRGBA8 colorWhite(255, 255, 255, 255);

        // Only space and tab count as blanks; line breaks never reach SegmentLayout, because
        // TextLayout ends each segment at one.
        bool BlankCheck(char c)
        {
            return (c == ' ') || (c == '\t');
        }

        // Byte by byte: tags are short and most candidates differ within
        // the first bytes (the text's terminator differs from every byte of
        // a prefix, so nothing is read past it).
        bool PrefixCheck(const char* p, const char* prefix, size_t prefixLength)
        {
            for (size_t i = 0; i < prefixLength; ++i)
            {
                if (p[i] != prefix[i])
                    return false;
            }
            return true;
        }

        // Copies at most size - 1 bytes of value (length bytes long) into
        // buffer, never ending inside a UTF-8 character. True when all fit.
        bool ValueCopy(char* buffer, int size, const char* value, size_t length)
        {
            // Callers pass the size of a local array, so size - 1 is never negative. Example: size
            // 8 and a 10-byte value give copied 7; if bytes 6 and 7 are one two-byte character,
            // byte 7 is a continuation byte, so the copy steps back to 6 and keeps 6 bytes.
            size_t copied = length < (size_t)(size - 1) ? length : (size_t)(size - 1);
            if (copied < length)
            {
                // Back to the start of a character that the cut would split.
                size_t start = copied;
                // A lead byte or an ASCII byte stops the step back, so the whole split character
                // is left out rather than half of it.
                while ((start > 0) && (((unsigned char)value[start] & 0xC0) == 0x80))
                    --start;
                copied = start;
            }
            memcpy(buffer, value, copied);
            buffer[copied] = 0;
            // On false the buffer still holds the shortened value, and the callers print exactly
            // that in their warning before going on with it.
            return copied == length;
        }

        // TAG_NONE marks a segment that ends at a line break or at the end of the text rather than
        // at a tag.
        enum TagType
        {
            TAG_NONE,
            TAG_FONT,
            TAG_FONT_END,
            TAG_SCALE,
            TAG_SCALE_END,
            TAG_COLOR,
            TAG_COLOR_END,
            TAG_SPRITE
        };

        // One entry per tag kind; length is the byte count of text, so a match consumes exactly
        // the tag's opening, and for an opening tag the value begins right after it.
        struct TagName
        {
            TagType type;
            const char* text;
            size_t length;
            bool opening;  // a value follows up to '>'
        };

        // Each tag type other than TAG_NONE has exactly one entry, so TagMatch picks the entry by
        // type and then checks that one prefix only.
        const TagName tagNames[] = {
            {TAG_FONT, "<Font=", 6, true},          {TAG_FONT_END, "</Font>", 7, false},
            {TAG_SCALE, "<TextScale=", 11, true},   {TAG_SCALE_END, "</TextScale>", 12, false},
            {TAG_COLOR, "<TextColor=", 11, true},   {TAG_COLOR_END, "</TextColor>", 12, false},
            {TAG_SPRITE, "<Sprite=", 8, true},
        };

        // Where a growing prefix of a word longer than the page stops
        // fitting, character by character.
        struct FitWalk
        {
            const char* rest;
            // The right edge (scaled) fits when, taken up to a whole pixel,
            // it is at most the room left: when it is at most the room taken
            // down to a whole pixel.
            float limit;
            Point2F scale;
            // Bytes of the longest prefix that fitted so far, with its unscaled bounds; still 0
            // and an empty box when not even the first character fits.
            int fitBytes;
            Box2F fitBox;
            // Set when the first prefix failed to fit, which is also where the walk stops.
            bool overflow;

            // Returning false ends BoundsWalk at the first prefix whose scaled right edge passes
            // limit, so fitBytes keeps the last one that fitted. With limit 100 and scale 2,
            // bounds x 1 width 49 give 100 and fit; width 50 gives 102 and stops the walk.
            static bool Visit(int byteCount, const Box2F& bounds, void* data)
            {
                FitWalk* walk = (FitWalk*)data;
                if (bounds.x * walk->scale.x + bounds.width * walk->scale.x > walk->limit)
                {
                    walk->overflow = true;
                    return false;
                }
                walk->fitBytes = byteCount;
                walk->fitBox = bounds;
                return true;
            }
        };

        // The value of the last tag of a kind that parsed (when it was short
        // enough to be taken whole), and what it gave.
        template <class Value>
        struct TagValueParsed
        {
            // Zero-filled with length 0, so Check fails until the first Set.
            char text[TextDocumentWidget::TAG_VALUE_SIZE] = {};
            size_t length = 0;
            Value value;

            // Only an exact byte match of a value of the same length counts; an empty cached value
            // never matches.
            bool Check(const char* valueText, size_t valueLength) const
            {
                return (length > 0) && (valueLength == length) && (memcmp(text, valueText, length) == 0);
            }
            void Set(const char* valueText, size_t valueLength, const Value& parsed)
            {
                // Empty values and values that fill the whole buffer (which ValueCopy would have
                // shortened) are not cached, so a cache hit always compared the whole value.
                if ((valueLength == 0) || (valueLength >= sizeof(text)))
                    return;
                memcpy(text, valueText, valueLength);
                length = valueLength;
                value = parsed;
            }
        };

        // Label pieces lie apart in memory and are met one after another:
        // the one a few steps ahead is fetched while this one is worked on.
        const int PIECE_AHEAD = 8;

        // The tag that q (at a '<') starts, if any. Tags differ in their
        // second byte, or after "<Text" and "</Text" in the byte that
        // follows; each byte is read only when the ones before it matched
        // (so never past the terminator).
        const TagName* TagMatch(const char* q)
        {
            TagType type = TAG_NONE;
            // Example: "<TextScale=2|2>" has 'T', then "ext", then 'S' at q[5], so TAG_SCALE,
            // checked against "<TextScale=". "<TextColour=" has 'C' there, so TAG_COLOR, and the
            // prefix check fails at byte 9 ('u' against 'r'), leaving the '<' as text.
            switch (q[1])
            {
            case 'F':
                type = TAG_FONT;
                break;
            case 'S':
                type = TAG_SPRITE;
                break;
            case 'T':
                if ((q[2] == 'e') && (q[3] == 'x') && (q[4] == 't'))
                    type = (q[5] == 'S') ? TAG_SCALE : TAG_COLOR;
                break;
            case '/':
                if (q[2] == 'F')
                    type = TAG_FONT_END;
                else if ((q[2] == 'T') && (q[3] == 'e') && (q[4] == 'x') && (q[5] == 't'))
                    type = (q[6] == 'S') ? TAG_SCALE_END : TAG_COLOR_END;
                break;
            default:
                break;
            }
            // With TAG_NONE no entry matches and the loop falls through to null.
            for (const TagName& candidate : tagNames)
            {
                if (candidate.type == type)
                    return PrefixCheck(q, candidate.text, candidate.length) ? &candidate : nullptr;
            }
            return nullptr;
        }

        // The byte count of the UTF-8 character at p: its first byte plus every continuation byte
        // after it, stopping at the terminator; 1 for an ASCII byte.
        int CharacterLengthGet(const char* p)
        {
            int length = 1;
            while (p[length] && (((unsigned char)p[length] & 0xC0) == 0x80))
                ++length;
            return length;
        }
    }

    // Init sets all of these again before the base class and the specification are handled.
    TextDocumentWidget::TextDocumentWidget()
        : content(nullptr), textAlignment(0), text(nullptr), textKey(nullptr), textExpression(nullptr),
          textFilename(nullptr), textScale(1.0f, 1.0f), textScaleBase(1.0f, 1.0f), textColor(colorWhite), textFileTime(0),
          focusGainRegistration(nullptr)
    {
    }

    TextDocumentWidget::~TextDocumentWidget()
    {
    }

    bool TextDocumentWidget::Init(const char* nameNew, Widget* parentNew)
    {
        // The qualified call always runs this class's own three-argument Init, not an override of
        // it, with no specification.
        return TextDocumentWidget::Init(nameNew, parentNew, nullptr);
    }

    // The order matters: the tables must be ready and content must exist before the specification
    // is read, because its Text keys lead to TextProcess, and TextLayout lays out nothing without
    // content.
    bool TextDocumentWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        content = nullptr;
        textAlignment = TextAlignmentDefaultGet();
        text = textKey = textExpression = textFilename = nullptr;
        textScale = Point2F(1.0f, 1.0f);
        textScaleBase = Point2F(1.0f, 1.0f);
        textColor = colorWhite;
        textFileTime = 0;
        focusGainRegistration = nullptr;
        lines.Init(allocatorTable[HEAP_DEFAULT]);
        pieces.Init(allocatorTable[HEAP_DEFAULT]);
        pieceSpacings.Init(allocatorTable[HEAP_DEFAULT]);
        pieceBoxes.Init(allocatorTable[HEAP_DEFAULT]);
        spareLabels.Init(allocatorTable[HEAP_DEFAULT]);
        if (specification)
            ScrollBoxWidget::Init(nameNew, parentNew, specification);
        else
            ScrollBoxWidget::Init(nameNew, parentNew);
        // Without a clip container no content is made, and every later layout then does nothing.
        if (ClipContainerGet())
        {
            content = AMBREL_NEW(HEAP_DEFAULT) TextDocumentWidgetContentContainer();
            content->Init("Dynamic", ClipContainerGet());
            ClipContainerGet()->ChildAddFirst(content);
        }
        contentSize = Point2F(0.0f, 0.0f);
        if (specification && specification->ObjectCheck())
            DocumentSpecificationRead(specification);
        // The handle is kept so Deinit can unregister; each OS focus gain then runs
        // TextFileReloadCheck.
        if (theEventManager.InitializedCheck())
            focusGainRegistration = theEventManager.Register("OnOSFocusGain", this, &TextDocumentWidget::TextFileReloadCheck, 0);
        return true;
    }

    void TextDocumentWidget::DocumentSpecificationRead(JSONValue* spec)
    {
        const char* typeName = TypeNameGet();
        // An unknown alignment name only warns and keeps the value from TextAlignmentDefaultGet.
        if (KeyTypeCheck(spec, "TextAlignment", JSONValue::TYPE_STRING) && spec->ObjectGet("TextAlignment")->StringCheck())
        {
            const char* alignmentName = spec->ObjectGet("TextAlignment")->StringGet();
            int alignment = LabelWidget::TextAlignmentParse(alignmentName);
            if (alignment < 0)
                WarningPrintf("%s::Init -- Invalid text alignment \"%s\" in widget \"%s\"\n", typeName, alignmentName, name);
            else
                textAlignment = alignment;
        }
        // A present, non-null TextScale sets textScale and puts the base scale back to 1|1; the
        // base still multiplies it at layout.
        if (KeyTypeCheck(spec, "TextScale", JSONValue::TYPE_STRING) && !spec->ObjectGet("TextScale")->NullCheck())
        {
            spec->Point2FGet(&textScale, "TextScale", Point2F(1.0f, 1.0f), typeName, name, false);
            textScaleBase = Point2F(1.0f, 1.0f);
        }
        if (KeyTypeCheck(spec, "TextColor", JSONValue::TYPE_STRING))
            spec->ColorRGBA8Get(&textColor, "TextColor", colorWhite, typeName, name, false);
        // Keys are applied in this order and every setter drops the sources before it, so when
        // several are present the last one wins; each one present lays the document out once.
        const char* const sourceKeys[4] = {"Text", "TextKey", "TextExpression", "TextFilename"};
        for (int k = 0; k < 4; ++k)
        {
            if (!KeyTypeCheck(spec, sourceKeys[k], JSONValue::TYPE_STRING) || !spec->ObjectGet(sourceKeys[k])->StringCheck())
                continue;
            const char* value = spec->ObjectGet(sourceKeys[k])->StringGet();
            switch (k)
            {
            case 0:
                TextSet(value);
                break;
            case 1:
                TextKeySet(value);
                break;
            case 2:
                TextExpressionSet(value);
                break;
            default:
                TextFilenameSet(value);
                break;
            }
        }
    }

    void TextDocumentWidget::Deinit()
    {
        // Pieces are removed and spare labels freed while content and the tables still exist, and
        // the focus registration is dropped before the base class goes, so no later focus gain
        // calls TextFileReloadCheck on this widget.
        ContentClear();
        SpareLabelsFree();
        lines.Deinit();
        pieces.Deinit();
        pieceSpacings.Deinit();
        pieceBoxes.Deinit();
        spareLabels.Deinit();
        StringFree(&text);
        SourcesClear();
        if (focusGainRegistration && theEventManager.InitializedCheck())
            theEventManager.Unregister(focusGainRegistration);
        focusGainRegistration = nullptr;
        content = nullptr;
        ScrollBoxWidget::Deinit();
    }

    const char* TextDocumentWidget::TypeNameGet()
    {
        return "TextDocumentWidget";
    }

    // The number of laid-out lines as text, for example "3"; "0" for a text of only blanks, which
    // lays out no line at all.
    bool TextDocumentWidget::ValueTextGet(char* buffer, int bufferSize)
    {
        if (!buffer || (bufferSize <= 0))
            return false;
        snprintf(buffer, (size_t)bufferSize, "%d", lines.SizeGet());
        return true;
    }

    // ---------------------------------------------------------------- sources

    void TextDocumentWidget::SourcesClear()
    {
        // Only the indirect sources are freed; text stays, which lets TextSet keep its own
        // argument when that argument is the current text.
        StringFree(&textKey);
        StringFree(&textExpression);
        StringFree(&textFilename);
    }

    const char* TextDocumentWidget::TextGet()
    {
        return text;
    }

    void TextDocumentWidget::TextSet(const char* textNew)
    {
        SourcesClear();
        // textNew may be text itself, for example TextGet's result: the copy is then skipped,
        // because freeing text first would leave textNew pointing at freed memory. The layout
        // still runs either way.
        if (textNew != text)
        {
            char* copy = StringDuplicate(textNew, HEAP_DEFAULT);
            StringFree(&text);
            text = copy;
        }
        TextProcess();
    }

    const char* TextDocumentWidget::TextKeyGet()
    {
        return textKey;
    }

    void TextDocumentWidget::TextKeySet(const char* key)
    {
        // The key is copied before the sources are freed, because key may be textKey itself.
        // Without a copy there is no source left and TextProcess leaves the document empty;
        // otherwise OnLanguageChange fetches and lays out the text.
        ContentClear();
        char* copy = StringDuplicate(key, HEAP_DEFAULT);
        SourcesClear();
        StringFree(&text);
        if (!copy)
        {
            TextProcess();
            return;
        }
        textKey = copy;
        OnLanguageChange();
    }

    const char* TextDocumentWidget::TextExpressionGet()
    {
        return textExpression;
    }

    void TextDocumentWidget::TextExpressionSet(const char* expression)
    {
        // As TextKeySet: copy first, then drop every other source and the text, then fetch through
        // OnLanguageChange.
        ContentClear();
        char* copy = StringDuplicate(expression, HEAP_DEFAULT);
        SourcesClear();
        StringFree(&text);
        if (!copy)
        {
            TextProcess();
            return;
        }
        textExpression = copy;
        OnLanguageChange();
    }

    const char* TextDocumentWidget::TextFilenameGet()
    {
        return textFilename;
    }

    void TextDocumentWidget::TextFilenameSet(const char* filename)
    {
        // As TextKeySet, with the file as the source; a load that fails leaves the document empty,
        // since everything was cleared here first.
        ContentClear();
        char* copy = StringDuplicate(filename, HEAP_DEFAULT);
        SourcesClear();
        StringFree(&text);
        if (!copy)
        {
            TextProcess();
            return;
        }
        textFilename = copy;
        OnLanguageChange();
    }

    bool TextDocumentWidget::TextFilePathBuild(char* path, int pathSize)
    {
        if (!textFilename)
            return false;
        const char* language = LanguageNameGet();
        // Example: language "English" and file "Intro" give "Text/English/Intro.txt"; no language
        // gives "Text//Intro.txt". snprintf returns the full length, so false means the path would
        // have been cut.
        int length = snprintf(path, (size_t)pathSize, "Text/%s/%s.txt", language ? language : "", textFilename);
        return (length >= 0) && (length < pathSize);
    }

    void TextDocumentWidget::OnLanguageChange()
    {
        ScrollBoxWidget::OnLanguageChange();
        // Setters keep at most one source set, so at most one branch runs; with a literal text
        // nothing is fetched or laid out here.
        if (TextKeyUseCheck() && textKey)
        {
            const char* localised = theTextManager.TextGet(textKey);
            char* copy = StringDuplicate(localised, HEAP_DEFAULT);
            StringFree(&text);
            text = copy;
            TextProcess();
        }
        else if (TextExpressionUseCheck() && theGUIManager.ScriptingEnabledCheck() && textExpression)
        {
            // The expression becomes the right side of an assignment, so "Player.name" runs
            // LuaVar.TextDocumentWidgetTempString=Player.name; the value is read back as a string
            // and the variable is set to nil afterwards.
            theScripts.Executef("LuaVar.TextDocumentWidgetTempString=%s", textExpression);
            char* copy = StringDuplicate(theScripts.StringGet("LuaVar", "TextDocumentWidgetTempString"), HEAP_DEFAULT);
            StringFree(&text);
            text = copy;
            TextProcess();
            theScripts.KeyNilSet("LuaVar", "TextDocumentWidgetTempString");
        }
        else if (TextFilenameUseCheck() && textFilename)
        {
            char path[TEXT_PATH_SIZE];
            // A path that does not fit or a file that does not load returns before textFileTime is
            // updated, so the next focus gain sees a different time and tries again.
            if (!TextFilePathBuild(path, (int)sizeof(path)) || !theFileManager)
                return;
            // The loaded text is copied to the default heap and the loaded buffer is handed back
            // to the file manager at once.
            char* loaded = theFileManager->TextLoad(path, nullptr, 4, HEAP_TEMP, HEAP_TEMP);
            if (!loaded)
                return;
            char* copy = StringDuplicate(loaded, HEAP_DEFAULT);
            theFileManager->TextFree(loaded);
            StringFree(&text);
            text = copy;
            TextProcess();
            // The time is taken after a successful load, and TextFileReloadCheck compares against
            // it.
            textFileTime = theFileManager->ModificationTimeGet(path);
        }
    }

    void TextDocumentWidget::TextFileReloadCheck()
    {
        if (!TextFilenameUseCheck() || !textFilename || !theFileManager)
            return;
        char path[TEXT_PATH_SIZE];
        if (!TextFilePathBuild(path, (int)sizeof(path)))
            return;
        // Any difference, older or newer, reloads the file; an unchanged time does nothing.
        if (theFileManager->ModificationTimeGet(path) != textFileTime)
            OnLanguageChange();
    }

    void TextDocumentWidget::DocumentAreaSet(const Box2F& area)
    {
        // The widget moves to the area's corner and the clip area takes its size; the layout wraps
        // to that width and aligns vertically within that height.
        PositionSet(Point2F(area.x, area.y));
        if (ClipContainerGet())
            ClipContainerGet()->ClipAreaSet(Box2F(0.0f, 0.0f, area.width, area.height));
        OnLanguageChange();
        // A literal text is not fetched again: wrap it to the new page.
        if (!textKey && !textExpression && !textFilename)
            TextProcess();
    }

    // ---------------------------------------------------------------- look

    int TextDocumentWidget::TextAlignmentGet()
    {
        return textAlignment;
    }

    // Each look setter lays the whole document out again, so setting several looks in a row lays
    // it out once per call.
    void TextDocumentWidget::TextAlignmentSet(int alignment)
    {
        textAlignment = alignment;
        TextProcess();
    }

    Point2F TextDocumentWidget::TextScaleGet()
    {
        return textScale;
    }

    void TextDocumentWidget::TextScaleSet(const Point2F& scaleNew)
    {
        textScale = scaleNew;
        TextProcess();
    }

    Point2F TextDocumentWidget::TextScaleBaseGet()
    {
        return textScaleBase;
    }

    void TextDocumentWidget::TextScaleBaseSet(const Point2F& scaleNew)
    {
        // The base multiplies textScale and each TextScale tag's value: a base of 2|2 with a tag
        // of 1.5|1 gives 3|2.
        textScaleBase = scaleNew;
        TextProcess();
    }

    ColorRGBA8 TextDocumentWidget::TextColorGet()
    {
        return textColor;
    }

    void TextDocumentWidget::TextColorSet(const ColorRGBA8& colorNew)
    {
        textColor = colorNew;
        TextProcess();
    }

    int TextDocumentWidget::TextAlignmentDefaultGet()
    {
        // With no alignment flag set, each line starts at x 0 and the lines get no vertical
        // offset.
        return 0;
    }

    bool TextDocumentWidget::TextKeyUseCheck()
    {
        // All three indirect sources are honoured by this class; OnLanguageChange and
        // TextFileReloadCheck test these first.
        return true;
    }

    bool TextDocumentWidget::TextExpressionUseCheck()
    {
        return true;
    }

    bool TextDocumentWidget::TextFilenameUseCheck()
    {
        return true;
    }

    // ---------------------------------------------------------------- layout

    void TextDocumentWidget::ContentClear(bool keepLabels)
    {
        if (content)
        {
            // Detaching has no effect but leaving the list, so the label
            // pieces go first and the rest are removed last to first, as
            // ChildrenRemoveAll goes.
            if (keepLabels)
                content->LabelsTake(&spareLabels);
            content->ChildrenRemoveAll();
            content->VisibilityIndexBuild();
        }
        // pieces, pieceSpacings and pieceBoxes stay parallel, one entry per piece, so they are
        // always emptied together.
        lines.Clear();
        pieces.Clear();
        pieceSpacings.Clear();
        pieceBoxes.Clear();
        contentSize = Point2F(0.0f, 0.0f);
    }

    void TextDocumentWidget::SpareLabelsFree()
    {
        // They go as removed pieces go: through the GUI manager's destroy
        // queue while there is one (something may still hold them this
        // frame), else at once.
        bool queued = theGUIManager.InitializedCheck();
        // Called after each layout, so only labels that layout did not reuse remain here.
        for (int i = spareLabels.SizeGet() - 1; i >= 0; --i)
        {
            LabelWidget* label = spareLabels[i];
            if (queued)
            {
                theGUIManager.DestroyQueueAdd(label);
                continue;
            }
            // Without the GUI manager each label is marked, deinitialised and deleted only when it
            // reports that it may be; the flag is read before Deinit.
            label->DestroyPendingSet();
            bool deleteIt = label->DeleteOnDestroyCheck();
            label->Deinit();
            if (deleteIt)
                delete label;
        }
        spareLabels.Clear();
    }

    Box2F TextDocumentWidget::TextBoxGet(const Box2F& measured, Font* font, const Point2F& scale)
    {
        // Coordinates are relative to the baseline, with y negative above it. Example: measured x
        // 1 width 20.3 at scale 1.5 gives right ceil(31.95) = 32; ascent 12 and descent 3.2 give
        // top floor(-18) = -18 and bottom ceil(4.8) = 5, so the box is (0, -18, 32, 23).
        float right = std::ceil(measured.x * scale.x + measured.width * scale.x);
        float top = std::floor(-font->AscentGet() * scale.y);
        float bottom = std::ceil(font->DescentGet() * scale.y);
        return Box2F(0.0f, top, right, bottom - top);
    }

    void TextDocumentWidget::LineAdd(LayoutState& state)
    {
        // Every line so far is placed before a new one starts: from here on pieces go only to the
        // new line, so the earlier ones are final.
        LinesPlace(state, lines.SizeGet());
        Line line;
        line.width = 0.0f;
        // This height matters only for a line with no pieces, where LinesPlace uses it as the
        // least advance.
        line.height = state.font->LineSpacingGet() * state.scale.y;
        line.baseline = 0.0f;
        line.pieceFirst = pieces.SizeGet();
        line.pieceCount = 0;
        lines.Add(line);
        state.remaining = state.pageWidth;
        state.lineEmpty = true;
        state.wrapPending = false;
    }

    // Each piece is added to pieces, pieceSpacings and pieceBoxes together and counted in the last
    // line, so a line's pieces are consecutive from pieceFirst.
    void TextDocumentWidget::PieceAdd(LayoutState& state, const char* piece, int length, const Box2F& box)
    {
        LabelWidget* label;
        if (spareLabels.SizeGet() > 0)
        {
            // Every setting a piece has is given again below.
            label = spareLabels.LastGet();
            spareLabels.RemoveLast();
            // The label half the distance ahead was fetched that many steps
            // ago: its text now; the label the whole distance ahead itself.
            int spares = spareLabels.SizeGet();
            // Spares are taken from the end: with 20 left after this one, the text of index 15
            // (taken four pieces from now) and the label at index 11 (eight pieces from now) are
            // fetched. __builtin_prefetch is only a hint and changes no result.
            if (spares > PIECE_AHEAD / 2)
                __builtin_prefetch(spareLabels[spares - 1 - PIECE_AHEAD / 2]->LabelWidget::TextGet());
            if (spares > PIECE_AHEAD)
                spareLabels[spares - 1 - PIECE_AHEAD]->PiecePrefetch();
        }
        else
        {
            // A new label is made only when no spare is left, with content as its parent.
            label = AMBREL_NEW(HEAP_DEFAULT) LabelWidget();
            label->Init(nullptr, content);
        }
        content->PieceAppend(label);
        pieces.Add(label);
        pieceSpacings.Add(state.font->LineSpacingGet() * state.scale.y);
        pieceBoxes.Add(box);
        lines.LastGet().pieceCount++;
        // Spares and new pieces are plain labels: all their settings in one
        // call.
        label->PieceSet(piece, length, box, state.font, state.scale, state.color);
        // The box width is the rounded-up right edge, so what is left on the line shrinks by whole
        // pixels.
        state.remaining -= box.width;
        lines.LastGet().width += box.width;
        state.lineEmpty = false;
    }

    void TextDocumentWidget::SegmentLayout(LayoutState& state, const char* segment, int length)
    {
        int pos = 0;
        // Leading blanks are dropped only on a line begun by wrapping; on the first line and after
        // a line break they stay, so indentation written in the text shows.
        if (state.lineEmpty && !state.lineBegunByBreak)
        {
            while ((pos < length) && BlankCheck(segment[pos]))
                ++pos;
        }
        while (pos < length)
        {
            // Set when the last piece did not fit whole: a new line begins here and its leading
            // blanks are skipped; a segment with only blanks left ends there.
            if (state.wrapPending)
            {
                LineAdd(state);
                while ((pos < length) && BlankCheck(segment[pos]))
                    ++pos;
                if (pos >= length)
                    break;
            }
            const char* rest = segment + pos;
            int restLength = length - pos;
            // One walk over the word ends finds whether the rest fits and
            // the last blank before which it fits (the widths of prefixes
            // only grow, so nothing after the first word end that does not
            // fit can fit). The right edge (scaled) fits when, taken up to a
            // whole pixel, it is at most the room left: when it is at most
            // the room taken down to a whole pixel.
            Font::WordsFit fit;
            state.font->WordsFitGet(rest, restLength, std::floor(state.remaining), state.scale.x, &fit);

            int pieceLength = 0;
            Box2F measured;
            // Everything left fits: the rest becomes one piece and the line stays open, so the
            // next segment or tag carries on along it.
            if (!fit.overflow)
            {
                pieceLength = restLength;
                measured = Box2F(fit.fitLeft, 0.0f, fit.fitWidth, 0.0f);
            }
            else
            {
                state.wrapPending = true;
                // The piece ends at the last blank before which the rest still fitted, and the
                // words after it go to the next line.
                if (fit.blankFound)
                {
                    pieceLength = fit.blankBytes;
                    measured = Box2F(fit.blankLeft, 0.0f, fit.blankWidth, 0.0f);
                }
                else if (state.lineEmpty)
                {
                    // A word longer than the page: split between characters,
                    // at least one character per line so the layout ends.
                    FitWalk walk;
                    walk.rest = rest;
                    walk.limit = std::floor(state.remaining);
                    walk.scale = state.scale;
                    walk.fitBytes = 0;
                    walk.fitBox = Box2F();
                    walk.overflow = false;
                    state.font->BoundsWalk(rest, restLength, true, false, &FitWalk::Visit, &walk);
                    pieceLength = walk.fitBytes;
                    measured = walk.fitBox;
                    // Not even one character fits: one UTF-8 character is taken anyway, limited to
                    // what is left, so each pass moves pos forward and the loop ends.
                    if (pieceLength == 0)
                    {
                        pieceLength = CharacterLengthGet(rest);
                        if (pieceLength > restLength)
                            pieceLength = restLength;
                        measured = state.font->BoundsGet(rest, pieceLength, true);
                    }
                }
                else
                {
                    // The line already holds pieces, so nothing is split here: wrapPending starts
                    // a new line on the next pass and the same text is tried again on an empty
                    // line, where a long word can be split.
                    continue;  // the next line, from the same place
                }
            }
            if (pieceLength > 0)
            {
                // TextBoxGet with the top and bottom worked out once per font
                // and scale.
                if ((state.boxFont != state.font) || (state.boxScale.x != state.scale.x) || (state.boxScale.y != state.scale.y))
                {
                    Box2F sample = TextBoxGet(Box2F(), state.font, state.scale);
                    state.boxFont = state.font;
                    state.boxScale = state.scale;
                    state.boxTop = sample.y;
                    state.boxHeight = sample.height;
                }
                // The same right edge as TextBoxGet: measured x 0.5 width 40.2 at scale 1 gives
                // ceil(40.7) = 41.
                float right = std::ceil(measured.x * state.scale.x + measured.width * state.scale.x);
                PieceAdd(state, rest, pieceLength, Box2F(0.0f, state.boxTop, right, state.boxHeight));
            }
            pos += pieceLength;
        }
    }

    void TextDocumentWidget::SpriteAdd(LayoutState& state, const char* animationName)
    {
        SpriteWidget* sprite = AMBREL_NEW(HEAP_DEFAULT) SpriteWidget();
        sprite->Init(nullptr, content);
        content->ChildAdd(sprite);
        sprite->AnimationSet(nullptr, animationName);
        // Bounds are snapped outward to whole pixels: x -0.5, y -10.2, width 16, height 16 give
        // left -1, top -11, right 16, bottom 6, so the box is (-1, -11, 17, 17). Without a sprite
        // the box is empty.
        Box2F b = sprite->SpriteGet() ? sprite->SpriteGet()->BoundsGet() : Box2F();
        float left = std::floor(b.x);
        float top = std::floor(b.y);
        float right = std::ceil(b.x + b.width);
        float bottom = std::ceil(b.y + b.height);
        Box2F snapped(left, top, right - left, bottom - top);
        sprite->BoundsSet(snapped);
        // A sprite wider than the room left starts a new line unless the line is empty; on an
        // empty line it stays even when wider than the page.
        if ((snapped.width > state.remaining) && !state.lineEmpty)
            LineAdd(state);
        pieces.Add(sprite);
        // A spacing of 0 keeps the sprite out of the line-spacing term in LinesPlace; only its
        // box's height above and below the baseline counts.
        pieceSpacings.Add(0.0f);
        pieceBoxes.Add(snapped);
        lines.LastGet().pieceCount++;
        lines.LastGet().width += snapped.width;
        state.remaining -= snapped.width;
        // A sprite takes room like a word: what follows wraps after it.
        state.lineEmpty = false;
    }

    void TextDocumentWidget::TextProcess()
    {
        // Clearing with keepLabels is what lets PieceAdd reuse the old labels, and SpareLabelsFree
        // must come after TextLayout, since until then the spares are still waiting to be reused.
        ContentClear(true);
        TextLayout();
        SpareLabelsFree();
    }

    void TextDocumentWidget::TextLayout()
    {
        // Each early return leaves the content as TextProcess cleared it, with no lines, and the
        // clip container's bounds as they were.
        if (!content || !ClipContainerGet())
            return;
        Font* defaultFont = FontGet();
        if (!defaultFont)
        {
            WarningPrintf("TextDocumentWidget::TextProcess -- Unable to get default font.\n");
            return;
        }
        // The default scale is textScale times the base: 2|1 with a base of 1|1 stays 2|1.
        Point2F scaleBase = TextScaleBaseGet();
        Point2F defaultScale = TextScaleGet();
        defaultScale.x *= scaleBase.x;
        defaultScale.y *= scaleBase.y;
        ColorRGBA8 defaultColor = TextColorGet();
        if (!text)
            return;
        size_t textLength = strlen(text);
        // An empty text, or one of only spaces and tabs, lays out no line; a text of only line
        // breaks still does.
        if (strspn(text, " \t") == textLength)
            return;
        // textLength + 1 must fit in an int for UTF8Truncate; a text too long for that, or one it
        // rejects, lays out nothing.
        if ((textLength >= 0x7FFFFFFE) || !UTF8Truncate(text, (int)textLength + 1))
            return;

        LayoutState state;
        state.font = defaultFont;
        state.scale = defaultScale;
        state.color = defaultColor;
        state.pageWidth = ClipContainerGet()->ClipAreaGet().width;
        state.remaining = state.pageWidth;
        state.lineEmpty = true;
        state.wrapPending = false;
        state.lineBegunByBreak = true;  // the start counts as a line break
        // A null boxFont makes SegmentLayout work out the box top and height for its first piece.
        state.boxFont = nullptr;
        state.boxScale = Point2F(0.0f, 0.0f);
        state.boxTop = 0.0f;
        state.boxHeight = 0.0f;
        state.linesPlaced = 0;
        state.baseline = 0.0f;
        state.previousBelow = 0.0f;
        state.previousSpacing = 0.0f;
        state.contentWidth = 0.0f;
        bool inFont = false;
        bool inScale = false;
        bool inColor = false;
        // The first line exists before any text, so lines.LastGet always has a line to add pieces
        // to.
        LineAdd(state);

        // Documents repeat the same few scales and colours: the last of each
        // that parsed is not parsed again.
        TagValueParsed<Point2F> scaleParsed;
        TagValueParsed<ColorRGBA8> colorParsed;
        const char* p = text;
        // The first opening tag found with no '>' after it; from there on, later tags skip the
        // search of the rest of the text and are taken as text.
        const char* closeMissingFrom = nullptr;
        for (;;)
        {
            // The segment runs to the end, a line break or a tag.
            const char* q = p;
            TagType tag = TAG_NONE;
            const char* value = nullptr;
            size_t valueLength = 0;
            const char* next = nullptr;
            bool lineBreak = false;
            for (;; ++q)
            {
                // A '<' that starts no active tag is passed over by the loop's ++q and the search
                // goes on, so it stays in the segment as plain text.
                q += strcspn(q, "\n\r<");
                char c = *q;
                if (c == 0)
                {
                    next = q;
                    break;
                }
                if ((c == '\n') || (c == '\r'))
                {
                    lineBreak = true;
                    // "\r\n" counts as one break; a lone '\r' or '\n' counts as one each, so
                    // "\n\r" gives two.
                    next = q + (((c == '\r') && (q[1] == '\n')) ? 2 : 1);
                    break;
                }
                if (c != '<')
                    continue;
                const TagName* candidate = TagMatch(q);
                do  // once; a break leaves the '<' as text
                {
                    if (!candidate)
                        break;
                    // A tag that opens a kind already open, or closes one that is not open, is
                    // left as text; sprites are always taken. So in "<Font=A>x<Font=B>" the second
                    // tag shows as text.
                    bool active = ((candidate->type == TAG_FONT) && !inFont) || ((candidate->type == TAG_FONT_END) && inFont) ||
                                  ((candidate->type == TAG_SCALE) && !inScale) || ((candidate->type == TAG_SCALE_END) && inScale) ||
                                  ((candidate->type == TAG_COLOR) && !inColor) || ((candidate->type == TAG_COLOR_END) && inColor) ||
                                  (candidate->type == TAG_SPRITE);
                    if (!active)
                        break;
                    if (!candidate->opening)
                    {
                        tag = candidate->type;
                        next = q + candidate->length;
                        break;
                    }
                    // Once no '>' follows, none follows any later tag either.
                    const char* close = (closeMissingFrom && (q >= closeMissingFrom)) ? nullptr : strchr(q + candidate->length, '>');
                    if (!close)
                    {
                        if (!closeMissingFrom)
                            closeMissingFrom = q;
                        // Never read past the end: the rest is plain text.
                        char shown[TAG_VALUE_SIZE];
                        // The warning shows the text from the '<', cut to what fits, without
                        // reading past its terminator.
                        ValueCopy(shown, (int)sizeof(shown), q, strlen(q));
                        WarningPrintf("TextDocumentWidget::TextProcess -- Tag without its closing '>': %s\n", shown);
                        break;
                    }
                    tag = candidate->type;
                    value = q + candidate->length;
                    // The value may be empty, as in "<Font=>", which then looks up an empty font
                    // name.
                    valueLength = (size_t)(close - value);
                    next = close + 1;
                    break;
                } while (false);
                if (tag != TAG_NONE)
                    break;
            }

            // Read the tag now (its messages come in text order); it applies
            // to the text after it.
            Font* fontNext = state.font;
            Point2F scaleNext = state.scale;
            ColorRGBA8 colorNext = state.color;
            char spriteName[SPRITE_NAME_SIZE];
            bool spritePending = false;
            switch (tag)
            {
            case TAG_FONT:
            {
                char fontName[FONT_NAME_SIZE];
                if (!ValueCopy(fontName, (int)sizeof(fontName), value, valueLength))
                    WarningPrintf("TextDocumentWidget::TextProcess -- Font name \"%s\" is longer than the maximum (%d)\n", fontName, (int)FONT_NAME_SIZE);
                // A font that is not loaded warns and falls back to the default font, yet the tag
                // still counts as open, so its </Font> is taken as a tag.
                fontNext = theFontManager.Find(fontName, theFileManager);
                if (!fontNext)
                {
                    WarningPrintf("TextDocumentWidget::TextProcess -- Font not loaded: %s\n", fontName);
                    fontNext = defaultFont;
                }
                inFont = true;
                break;
            }
            case TAG_FONT_END:
                fontNext = defaultFont;
                inFont = false;
                break;
            case TAG_SCALE:
            {
                inScale = true;
                // A value equal to the last one parsed reuses its result, already multiplied by
                // the base: two "<TextScale=2|2>" tags with a base of 1|1 are parsed once and both
                // give 2|2.
                if (scaleParsed.Check(value, valueLength))
                {
                    scaleNext = scaleParsed.value;
                    break;
                }
                char scaleText[TAG_VALUE_SIZE];
                if (!ValueCopy(scaleText, (int)sizeof(scaleText), value, valueLength))
                    WarningPrintf("TextDocumentWidget::TextProcess -- TextScale specification \"%s\" is longer than the maximum (%d)\n", scaleText, (int)TAG_VALUE_SIZE);
                Point2F parsed;
                if (parsed.Parse(scaleText))
                {
                    scaleNext = Point2F(parsed.x * scaleBase.x, parsed.y * scaleBase.y);
                    scaleParsed.Set(value, valueLength, scaleNext);
                }
                else
                {
                    WarningPrintf("TextDocumentWidget::TextProcess -- Incorrectly formatted text scale: %s\n   Correct format is x|y.", scaleText);
                    // A scale that does not parse falls back to the default scale, and the tag
                    // still counts as open.
                    scaleNext = defaultScale;
                }
                break;
            }
            case TAG_SCALE_END:
                scaleNext = defaultScale;
                inScale = false;
                break;
            case TAG_COLOR:
            {
                inColor = true;
                if (colorParsed.Check(value, valueLength))
                {
                    colorNext = colorParsed.value;
                    break;
                }
                char colorText[TAG_VALUE_SIZE];
                if (!ValueCopy(colorText, (int)sizeof(colorText), value, valueLength))
                    WarningPrintf("TextDocumentWidget::TextProcess -- TextColor specification \"%s\" is longer than the maximum (%d)\n", colorText, (int)TAG_VALUE_SIZE);
                ColorRGBA8 parsed;
                if (parsed.Parse(colorText))
                {
                    colorNext = parsed;
                    // Colours are cached as parsed; unlike scales they have no base to apply.
                    colorParsed.Set(value, valueLength, parsed);
                }
                else
                {
                    WarningPrintf("TextDocumentWidget::TextProcess -- Incorrectly formatted text color: %s\n   Correct format is red|green|blue|alpha.", colorText);
                    colorNext = defaultColor;
                }
                break;
            }
            case TAG_COLOR_END:
                colorNext = defaultColor;
                inColor = false;
                break;
            case TAG_SPRITE:
                if (!ValueCopy(spriteName, (int)sizeof(spriteName), value, valueLength))
                    WarningPrintf("TextDocumentWidget::TextProcess -- Sprite name \"%s\" is longer than the maximum (%d)\n", spriteName, (int)SPRITE_NAME_SIZE);
                // The sprite is added after the text before the tag is laid out, so it appears in
                // text order.
                spritePending = true;
                break;
            default:
                break;
            }

            // The text from p up to the tag, the line break or the end; it is laid out in the look
            // it had before this tag.
            int segmentLength = (int)(q - p);
            if (segmentLength > 0)
            {
                SegmentLayout(state, p, segmentLength);
            }
            state.font = fontNext;
            state.scale = scaleNext;
            state.color = colorNext;
            // LineAdd clears wrapPending, so a break right after a piece that filled the line
            // starts one new line, not two.
            if (lineBreak)
            {
                LineAdd(state);
                state.lineBegunByBreak = true;
            }
            else if (segmentLength > 0)
            {
                // A tag right after a line break leaves the line begun by it.
                state.lineBegunByBreak = false;
            }
            if (spritePending)
                SpriteAdd(state, spriteName);
            // At the end of the text next equals q, so there is nothing more to read.
            if (*q == 0)
                break;
            p = next;
        }
        LinesLayout(state);
        Box2F clipArea = ClipContainerGet()->ClipAreaGet();
        // The clip container is at least the page wide and exactly as tall as the content: content
        // 300 by 800 on a 400 by 200 page gives bounds of 400 by 800.
        ClipContainerGet()->BoundsSet(Box2F(0.0f, 0.0f, std::fmax(contentSize.x, clipArea.width), contentSize.y));
    }

    void TextDocumentWidget::LinesPlace(LayoutState& state, int lineEnd)
    {
        int flags = TextAlignmentGet();
        // Lines before linesPlaced were placed by an earlier call and are not visited again.
        for (int l = state.linesPlaced; l < lineEnd; ++l)
        {
            // The baseline below the previous line's, from the pieces' boxes
            // as the layout gave them.
            Line& line = lines[l];
            float above = 0.0f;
            float below = 0.0f;
            float spacing = 0.0f;
            for (int k = 0; k < line.pieceCount; ++k)
            {
                // As std::fmax, which keeps the running value when the new
                // one is not a number, without a call per piece.
                const Box2F& b = pieceBoxes[line.pieceFirst + k];
                float pieceAbove = -b.y;
                float pieceBelow = b.y + b.height;
                float pieceSpacing = pieceSpacings[line.pieceFirst + k];
                above = (pieceAbove > above) ? pieceAbove : above;
                below = (pieceBelow > below) ? pieceBelow : below;
                spacing = (pieceSpacing > spacing) ? pieceSpacing : spacing;
            }
            // Example: a line with above 18, below 5, spacing 24 gets baseline 18 as the first
            // line; a second such line advances max(18 + 5, 24) = 24 to 42. A line with above 30
            // and spacing 36 after it advances max(35, min(36, 24)) = 35.
            float advance = std::fmax(above + state.previousBelow, std::fmin(spacing, state.previousSpacing));
            // A line without pieces has above, below and spacing 0, so its advance is the previous
            // below, at least its own height; the line after it then advances by its own above
            // alone.
            if (line.pieceCount == 0)
                advance = std::fmax(advance, line.height);
            state.baseline += advance;
            line.baseline = state.baseline;
            state.previousBelow = below;
            state.previousSpacing = spacing;
            // The pieces along it; each piece's box becomes its box in the
            // content.
            float x = 0.0f;
            // Example: page 300 and line width 120 start at 90 when centred and at 180 when
            // right-aligned; an odd difference leaves half a pixel.
            if (flags & Font::ALIGN_CENTER_HORIZONTAL)
                x = (state.pageWidth - line.width) / 2.0f;
            else if (flags & Font::ALIGN_RIGHT)
                x = state.pageWidth - line.width;
            for (int k = 0; k < line.pieceCount; ++k)
            {
                Box2F& b = pieceBoxes[line.pieceFirst + k];
                // Subtracting the box's left puts each piece's left edge at x: 0 for labels, and a
                // sprite snapped to left -1 is set at x + 1. The box then moves into content
                // coordinates, with its left at x.
                Point2F at(x - b.x, line.baseline);
                pieces[line.pieceFirst + k]->PositionSet(at);
                x += b.width;
                b.x += at.x;
                b.y += at.y;
            }
            // The content width is the right end of the widest line, alignment offset included.
            state.contentWidth = (x > state.contentWidth) ? x : state.contentWidth;
        }
        // linesPlaced only grows, so each line is placed once per layout.
        if (lineEnd > state.linesPlaced)
            state.linesPlaced = lineEnd;
    }

    void TextDocumentWidget::LinesLayout(LayoutState& state)
    {
        LinesPlace(state, lines.SizeGet());
        int flags = TextAlignmentGet();
        float pageHeight = ClipContainerGet() ? ClipContainerGet()->ClipAreaGet().height : 0.0f;
        // The content height runs to the lowest point of the last line: its baseline plus the
        // height below it.
        float height = state.baseline + state.previousBelow;
        if (pageHeight > height)
        {
            float offset = 0.0f;
            // Example: page height 200 and content 150 give offset floor(25) = 25 when centred and
            // 50 when bottom-aligned; content taller than the page is never shifted.
            if (flags & Font::ALIGN_CENTER_VERTICAL)
                offset = std::floor((pageHeight - height) / 2.0f);
            else if (flags & Font::ALIGN_BOTTOM)
                offset = std::floor(pageHeight - height);
            if (offset != 0.0f)
            {
                for (int l = 0; l < lines.SizeGet(); ++l)
                    lines[l].baseline += offset;
                for (int i = 0; i < pieces.SizeGet(); ++i)
                {
                    Point2F at = pieces[i]->PositionGet();
                    pieces[i]->PositionSet(Point2F(at.x, at.y + offset));
                    // The box's top is taken again from the piece's own bounds at its new
                    // position, keeping pieceBoxes in content coordinates.
                    pieceBoxes[i].y = pieces[i]->BoundsGet().y + (at.y + offset);
                }
                height += offset;
            }
        }
        contentSize = Point2F(state.contentWidth, height);
        // The visibility index gets the boxes in the same order as pieces, in content coordinates.
        if (content)
            content->VisibilityIndexBuild(pieceBoxes.DataGet(), pieceBoxes.SizeGet());
    }
}
