/*
 * Keeps one line of label text from one of three sources, fits it into a text rectangle, animates
 * a sideways bounce when the text is too wide, and draws it. The text setters, PieceSet and
 * TextRefresh all end in TextStore or a direct copy, and each change of the stored text is
 * reported to the owning table row through TableKeyReport. Any change that can alter the measured
 * width or the rectangle calls TextBounceRefresh, which works out the phases of the bounce cycle.
 * Update then advances time through those phases into bounceOffset, and Draw adds that offset to
 * the aligned position. At most one of textKey and textExpression is set, because every text
 * setter frees both before storing its own source.
 */
#include "GUI/LabelWidget.h"

#include "GUI/GUIManager.h"
#include "GUI/TableRowCellsContainerWidget.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "data/JSONValue.h"
#include "data/ScriptManager.h"
#include "data/TextManager.h"
#include "graphics/Font.h"
#include "graphics/Screen.h"

#include <cmath>
#include <cstring>

namespace Ambrel
{
    namespace
    {
        // Default text colour, restored by LabelDefaultsSet and used when "TextColor" fails to
        // read.
        const ColorRGBA8 colorWhite(255, 255, 255, 255);
        // Default outline colour for the text rectangle when TextBoundsDraw is on.
        const ColorRGBA8 textBoundsColorDefault(255, 0, 255, 255);

        // Pairs a specification name with its alignment value; TextAlignmentParse searches these
        // pairs.
        struct AlignmentName
        {
            const char* name;
            int value;
        };

        // Matched exactly and case-sensitively, so "center" or "TOP" is not found and parsing
        // gives -1.
        const AlignmentName alignmentNames[] = {
            {"TopLeft", LabelWidget::ALIGNMENT_TOP_LEFT},       {"Top", LabelWidget::ALIGNMENT_TOP},
            {"TopRight", LabelWidget::ALIGNMENT_TOP_RIGHT},     {"Left", LabelWidget::ALIGNMENT_LEFT},
            {"Center", LabelWidget::ALIGNMENT_CENTER},          {"Right", LabelWidget::ALIGNMENT_RIGHT},
            {"BottomLeft", LabelWidget::ALIGNMENT_BOTTOM_LEFT}, {"Bottom", LabelWidget::ALIGNMENT_BOTTOM},
            {"BottomRight", LabelWidget::ALIGNMENT_BOTTOM_RIGHT},
        };

        // a / 255 * b / 255 * 255, per channel.
        unsigned char ChannelModulate(unsigned char a, unsigned char b)
        {
            // Truncates rather than rounds: a = 128 and b = 128 give 128/255 * 128/255 * 255 ≈
            // 64.25, stored as 64, and a zero on either side always gives 0.
            return (unsigned char)(int)((float)a / 255.0f * (float)b / 255.0f * 255.0f);
        }
    }

    // These starting values match LabelDefaultsSet, which Init runs again, except that there the
    // alignment comes from the virtual TextAlignmentDefaultGet.
    LabelWidget::LabelWidget()
        : fontErrorReported(false), textBoundsIsBounds(true), textBounceX(false), bouncing(false), text(nullptr),
          textKey(nullptr), textExpression(nullptr), textAlignment(ALIGNMENT_TOP_LEFT), textBounceXSpeed(50.0f),
          textBounceXPauseDuration(2000), bounceOverflow(0), bounceMoveDuration(0), bounceMoveEnd(0), bouncePauseEnd(0),
          bounceCycle(0), bounceElapsed(0), bounceOffset(0), textScale(1.0f, 1.0f), textScaleDownToFit(true),
          textColor(colorWhite), textAscentDescentMaxUse(false), textBoundsColor(textBoundsColorDefault),
          textBoundsDraw(false), textKeyErrorReported(false), tableCells(nullptr)
    {
    }

    LabelWidget::~LabelWidget()
    {
    }

    // Returns every label setting to its default and frees all three text strings, so a widget
    // initialised again keeps nothing from before; the row holding it is then told its key
    // changed.
    void LabelWidget::LabelDefaultsSet()
    {
        fontErrorReported = false;
        textBoundsIsBounds = true;
        textBounceX = false;
        bouncing = false;
        StringFree(&text);
        StringFree(&textKey);
        StringFree(&textExpression);
        // Virtual, so a subclass can start with another alignment.
        textAlignment = TextAlignmentDefaultGet();
        textBounceXSpeed = 50.0f;
        textBounceXPauseDuration = 2000;
        bounceOverflow = bounceMoveDuration = bounceMoveEnd = bouncePauseEnd = bounceCycle = bounceElapsed = bounceOffset = 0;
        // A zero box, ignored until textBoundsIsBounds is cleared.
        textBounds = Box2F();
        textScale = Point2F(1.0f, 1.0f);
        textScaleDownToFit = true;
        textColor = colorWhite;
        textAscentDescentMaxUse = false;
        textBoundsColor = textBoundsColorDefault;
        textBoundsDraw = false;
        textKeyErrorReported = false;
        TableKeyReport();
    }

    // Reports only while the label's parent is still that cells container, so a label moved
    // elsewhere with the pointer still set stays silent.
    void LabelWidget::TableKeyReport()
    {
        if (tableCells && (parent == static_cast<Widget*>(tableCells)))
            tableCells->CellKeyChange(this);
    }

    bool LabelWidget::Init(const char* nameNew, Widget* parentNew)
    {
        Widget::Init(nameNew, parentNew);
        LabelDefaultsSet();
        return true;
    }

    // Calls the two-argument Init by qualified name, so no subclass override of it runs here; a
    // null or non-object specification leaves the defaults in place.
    bool LabelWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        LabelWidget::Init(nameNew, parentNew);
        if (specification && specification->ObjectCheck())
        {
            // Widget keys are read before label keys, so the bounds are already set when
            // TextBounceRefresh runs at the end.
            SpecificationRead(specification);
            LabelSpecificationRead(specification);
        }
        return true;
    }

    void LabelWidget::LabelSpecificationRead(JSONValue* spec)
    {
        const char* typeName = TypeNameGet();
        const int typeBoolean = JSONValue::TYPE_BOOLEAN;
        const int typeNumber = JSONValue::TYPE_NUMBER;
        const int typeString = JSONValue::TYPE_STRING;

        // Text, TextKey and TextExpression are read in this order and each setter frees the other
        // sources, so when several are given the expression wins over the key and the key wins
        // over the literal.
        if (KeyTypeCheck(spec, "Text", typeString) && spec->ObjectGet("Text")->StringCheck())
            TextSet(spec->ObjectGet("Text")->StringGet());
        if (KeyTypeCheck(spec, "TextKey", typeString) && spec->ObjectGet("TextKey")->StringCheck())
            TextKeySet(spec->ObjectGet("TextKey")->StringGet());
        if (KeyTypeCheck(spec, "TextExpression", typeString) && spec->ObjectGet("TextExpression")->StringCheck())
            TextExpressionSet(spec->ObjectGet("TextExpression")->StringGet());

        if (KeyTypeCheck(spec, "TextAlignment", typeString) && spec->ObjectGet("TextAlignment")->StringCheck())
        {
            const char* alignmentName = spec->ObjectGet("TextAlignment")->StringGet();
            // An unknown name only warns and keeps the current alignment.
            int alignment = TextAlignmentParse(alignmentName);
            if (alignment < 0)
                WarningPrintf("%s::Init -- Invalid text alignment \"%s\" in widget \"%s\"\n", typeName, alignmentName, name);
            else
                textAlignment = alignment;
        }
        if (KeyTypeCheck(spec, "TextBounds", typeString) && spec->ObjectGet("TextBounds")->StringCheck())
        {
            Box2F box;
            // The rectangle replaces the bounds only when the string parses; otherwise the text
            // keeps following the bounds.
            if (spec->Box2FGet(&box, "TextBounds", Box2F(), typeName, name, false))
            {
                textBounds = box;
                textBoundsIsBounds = false;
            }
        }
        if (KeyTypeCheck(spec, "TextBounceX", typeBoolean))
            spec->BooleanGet(&textBounceX, "TextBounceX", false);
        if (KeyTypeCheck(spec, "TextBounceXSpeed", typeNumber))
            spec->NumberGet(&textBounceXSpeed, "TextBounceXSpeed", 50.0f);
        double pause = 2000.0;
        // Clamped into int range: -5 gives 0 and 3e9 gives 2147483647; a value that fails to read
        // leaves the setting unchanged.
        if (KeyTypeCheck(spec, "TextBounceXPauseDuration", typeNumber) && spec->NumberGet(&pause, "TextBounceXPauseDuration", 2000.0))
            textBounceXPauseDuration = (pause > 0.0) ? (pause < 2147483647.0 ? (int)pause : 2147483647) : 0;
        if (KeyTypeCheck(spec, "TextScale", typeString))
            spec->Point2FGet(&textScale, "TextScale", Point2F(1.0f, 1.0f), typeName, name, false);
        if (KeyTypeCheck(spec, "TextScaleDownToFit", typeBoolean))
            spec->BooleanGet(&textScaleDownToFit, "TextScaleDownToFit", true);
        if (KeyTypeCheck(spec, "TextColor", typeString))
            spec->ColorRGBA8Get(&textColor, "TextColor", colorWhite, typeName, name, false);
        if (KeyTypeCheck(spec, "TextAscentDescentMaxUse", typeBoolean))
            spec->BooleanGet(&textAscentDescentMaxUse, "TextAscentDescentMaxUse", false);
        if (KeyTypeCheck(spec, "TextBoundsDraw", typeBoolean))
            spec->BooleanGet(&textBoundsDraw, "TextBoundsDraw", false);
        if (KeyTypeCheck(spec, "TextBoundsColor", typeString))
            spec->ColorRGBA8Get(&textBoundsColor, "TextBoundsColor", textBoundsColorDefault, typeName, name, false);
        // The bounce settings above may have changed; this returns at once when bouncing is off.
        TextBounceRefresh();
    }

    // The strings are freed before the report, so the table row sees the label with no text.
    void LabelWidget::Deinit()
    {
        StringFree(&text);
        StringFree(&textKey);
        StringFree(&textExpression);
        TableKeyReport();
        Widget::Deinit();
    }

    int LabelWidget::TextAlignmentParse(const char* alignmentName)
    {
        // Null gives -1, the same as an unknown name.
        if (!alignmentName)
            return -1;
        for (const AlignmentName& entry : alignmentNames)
        {
            if (strcmp(entry.name, alignmentName) == 0)
                return entry.value;
        }
        return -1;
    }

    const char* LabelWidget::TypeNameGet()
    {
        return "LabelWidget";
    }

    // ---------------------------------------------------------------- text sources

    void LabelWidget::TextStore(const char* textNew)
    {
        // Equal text is kept as it is, so no copy is made and the table row is not told of a
        // change.
        if (text && textNew && (strcmp(text, textNew) == 0))
            return;
        StringFree(&text);
        text = StringDuplicate(textNew, HEAP_DEFAULT);
        TableKeyReport();
    }

    // Calls Widget::BoundsSet rather than this class's override, so the bounce is worked out at
    // most once, at the end, and only when it is on.
    void LabelWidget::PieceSet(const char* textNew, int length, const Box2F& boundsNew, Font* fontNew, const Point2F& scaleNew, const ColorRGBA8& colorNew)
    {
        // Dropping the key and expression keeps a later language change or refresh from replacing
        // the piece's text; a negative length means the whole terminated textNew.
        if (textKey)
            StringFree(&textKey);
        if (textExpression)
            StringFree(&textExpression);
        // A layout done again mostly gives a piece the text it had. When the
        // first length bytes match, the stored text holds no terminator
        // among them, so its byte at length can be read.
        if (!textNew || (length < 0))
            TextStore(textNew);
        else if (!text || (memcmp(text, textNew, (size_t)length) != 0) || (text[length] != 0))
        {
            StringFree(&text);
            text = StringDuplicateN(textNew, length, HEAP_DEFAULT);
            TableKeyReport();
        }
        Widget::BoundsSet(boundsNew);
        Widget::FontSet(fontNew);
        textScale = scaleNew;
        textColor = colorNew;
        // 0 is ALIGNMENT_TOP_LEFT, set directly instead of the virtual default.
        textAlignment = 0;
        textAscentDescentMaxUse = true;
        // Fitting is off, so the piece is drawn at exactly the scale it was given.
        textScaleDownToFit = false;
        if (textBounceX)
            TextBounceRefresh();
    }

    const char* LabelWidget::TextGet()
    {
        return text;
    }

    void LabelWidget::TextSet(const char* textNew)
    {
        // Setting a literal drops any key or expression, so OnLanguageChange no longer replaces
        // it.
        StringFree(&textKey);
        StringFree(&textExpression);
        TextStore(textNew);
        if (textBounceX)
            TextBounceRefresh();
    }

    const char* LabelWidget::TextKeyGet()
    {
        return textKey;
    }

    void LabelWidget::TextKeySet(const char* key)
    {
        StringFree(&textKey);
        StringFree(&textExpression);
        // Cleared so that a missing new key warns once again.
        textKeyErrorReported = false;
        // A null key clears the text as well as the key.
        if (!key)
        {
            StringFree(&text);
            TableKeyReport();
            return;
        }
        textKey = StringDuplicate(key, HEAP_DEFAULT);
        // TextRefresh fetches the localised text now and works out the bounce again.
        TextRefresh();
    }

    const char* LabelWidget::TextExpressionGet()
    {
        return textExpression;
    }

    void LabelWidget::TextExpressionSet(const char* expression)
    {
        StringFree(&textKey);
        StringFree(&textExpression);
        // A null expression clears the text; otherwise the expression is evaluated at once when
        // scripting is on.
        if (!expression)
        {
            StringFree(&text);
            TableKeyReport();
            return;
        }
        textExpression = StringDuplicate(expression, HEAP_DEFAULT);
        TextRefresh();
    }

    void LabelWidget::TextRefresh()
    {
        // The expression is tried first, then the key; with neither set, or with an expression
        // while scripting is off, the stored text stays as it was and only the bounce is worked
        // out again.
        if (TextExpressionUseCheck() && theGUIManager.ScriptingEnabledCheck() && textExpression)
        {
            // The expression is run as a Lua assignment into a scratch field of the LuaVar table
            // and read back; the field is then set to nil so no value lingers between labels.
            theScripts.Executef("LuaVar.LabelWidgetTempString=%s", textExpression);
            TextStore(theScripts.StringGet("LuaVar", "LabelWidgetTempString"));
            theScripts.KeyNilSet("LuaVar", "LabelWidgetTempString");
        }
        else if (TextKeyUseCheck() && textKey)
        {
            const char* localised = theTextManager.TextGet(textKey);
            // The warning is given once per key; the null result is still stored.
            if (!localised && !textKeyErrorReported)
            {
                WarningPrintf("%s::OnLanguageChange -- In Widget \"%s\", no text for the key \"%s\"\n", TypeNameGet(), name, textKey);
                textKeyErrorReported = true;
            }
            TextStore(localised);
        }
        TextBounceRefresh();
    }

    void LabelWidget::OnLanguageChange()
    {
        Widget::OnLanguageChange();
        // The text is looked up again, now in the new language.
        TextRefresh();
    }

    // ---------------------------------------------------------------- layout

    void LabelWidget::BoundsSet(const Box2F& boundsNew)
    {
        Widget::BoundsSet(boundsNew);
        // A new rectangle can change the overflow, so the bounce is worked out again; this returns
        // at once when bouncing is off.
        TextBounceRefresh();
    }

    void LabelWidget::TextBoundsSet(const Box2F& box)
    {
        textBounds = box;
        // The text now keeps this rectangle through later bounds changes until
        // TextBoundsUseBounds.
        textBoundsIsBounds = false;
        if (textBounceX)
            TextBounceRefresh();
    }

    Box2F LabelWidget::TextBoundsGet()
    {
        return textBoundsIsBounds ? BoundsGet() : textBounds;
    }

    void LabelWidget::TextBoundsUseBounds()
    {
        textBoundsIsBounds = true;
        if (textBounceX)
            TextBounceRefresh();
    }

    int LabelWidget::TextAlignmentGet()
    {
        return textAlignment;
    }

    void LabelWidget::TextAlignmentSet(int alignment)
    {
        textAlignment = alignment;
        if (textBounceX)
            TextBounceRefresh();
    }

    bool LabelWidget::TextBounceXGet()
    {
        return textBounceX;
    }

    void LabelWidget::TextBounceXSet(bool on)
    {
        textBounceX = on;
        if (on)
            TextBounceRefresh();
        else
        {
            // Turning the bounce off stops it at once and puts the text back at its aligned place.
            bouncing = false;
            bounceOffset = 0;
        }
    }

    float LabelWidget::TextBounceXSpeedGet()
    {
        return textBounceXSpeed;
    }

    void LabelWidget::TextBounceXSpeedSet(float speed)
    {
        textBounceXSpeed = speed;
        if (textBounceX)
            TextBounceRefresh();
    }

    int LabelWidget::TextBounceXPauseDurationGet()
    {
        return textBounceXPauseDuration;
    }

    void LabelWidget::TextBounceXPauseDurationSet(int milliseconds)
    {
        textBounceXPauseDuration = milliseconds;
        if (textBounceX)
            TextBounceRefresh();
    }

    Point2F LabelWidget::TextScaleGet()
    {
        return textScale;
    }

    void LabelWidget::TextScaleSet(const Point2F& scaleNew)
    {
        textScale = scaleNew;
        if (textBounceX)
            TextBounceRefresh();
    }

    // Only shrinks, never enlarges, and keeps the x:y ratio of the set scale. Example: rectangle
    // 100×20, text 200×10, scale (2, 1): fit is (0.5, 2), only x is over, so the result is (0.5,
    // 0.5 / 2 × 1) = (0.5, 0.25). When both axes are over, the smaller ratio of fit to scale
    // shrinks both.
    Point2F LabelWidget::TextScaleEffectiveGet()
    {
        Point2F s = TextScaleGet();
        // Without a font, with fitting off or with a zero scale, the set scale is used unchanged.
        if (!FontGet() || !textScaleDownToFit || (s.x == 0.0f) || (s.y == 0.0f))
            return s;
        Box2F rect = TextBoundsGet();
        Box2F size = TextSizeGet();
        // Zero sizes would give a zero or infinite ratio, so the set scale is kept.
        if ((rect.width == 0.0f) || (rect.height == 0.0f) || (size.width == 0.0f) || (size.height == 0.0f))
            return s;
        Point2F fit(rect.width / size.width, rect.height / size.height);
        bool overX = s.x > fit.x;
        bool overY = s.y > fit.y;
        if (overX && overY)
        {
            float k = std::fmin(fit.x / s.x, fit.y / s.y);
            return Point2F(s.x * k, s.y * k);
        }
        if (overX)
            return Point2F(fit.x, fit.x / s.x * s.y);
        if (overY)
            return Point2F(fit.y / s.y * s.x, fit.y);
        return s;
    }

    bool LabelWidget::TextScaleDownToFitGet()
    {
        return textScaleDownToFit;
    }

    void LabelWidget::TextScaleDownToFitSet(bool on)
    {
        textScaleDownToFit = on;
        if (textBounceX)
            TextBounceRefresh();
    }

    ColorRGBA8 LabelWidget::TextColorGet()
    {
        return textColor;
    }

    void LabelWidget::TextColorSet(const ColorRGBA8& colorNew)
    {
        // Colour and the settings below do not change the text width, so they do not work out the
        // bounce again.
        textColor = colorNew;
    }

    bool LabelWidget::TextAscentDescentMaxUseGet()
    {
        return textAscentDescentMaxUse;
    }

    void LabelWidget::TextAscentDescentMaxUseSet(bool on)
    {
        textAscentDescentMaxUse = on;
    }

    bool LabelWidget::TextBoundsDrawGet()
    {
        return textBoundsDraw;
    }

    void LabelWidget::TextBoundsDrawSet(bool on)
    {
        textBoundsDraw = on;
    }

    ColorRGBA8 LabelWidget::TextBoundsColorGet()
    {
        return textBoundsColor;
    }

    void LabelWidget::TextBoundsColorSet(const ColorRGBA8& colorNew)
    {
        textBoundsColor = colorNew;
    }

    bool LabelWidget::TextKeyUseCheck()
    {
        // Virtual hooks read by TextRefresh; here both sources are always allowed.
        return true;
    }

    bool LabelWidget::TextExpressionUseCheck()
    {
        return true;
    }

    int LabelWidget::TextAlignmentDefaultGet()
    {
        return ALIGNMENT_TOP_LEFT;
    }

    const char* LabelWidget::TextDisplayGet()
    {
        // Virtual, so a subclass can show other text than the stored one; measuring and bouncing
        // use this too.
        return text;
    }

    int LabelWidget::TextAlignmentFlagsGet()
    {
        // The values are the font's flags: centre 1, right 2, middle 4, bottom 8.
        return TextAlignmentGet() & (Font::ALIGN_CENTER_HORIZONTAL | Font::ALIGN_RIGHT | Font::ALIGN_CENTER_VERTICAL | Font::ALIGN_BOTTOM);
    }

    Point2F LabelWidget::TextOffsetDisplayGet()
    {
        // No extra offset here; Draw adds it before rounding.
        return Point2F(0.0f, 0.0f);
    }

    bool LabelWidget::TextBounceActiveCheck()
    {
        return textBounceX && bouncing;
    }

    Box2F LabelWidget::TextSizeGet()
    {
        Font* font = FontGet();
        const char* display = TextDisplayGet();
        if (!font || !display)
            return Box2F();
        return font->BoundsGet(display, true);
    }

    // ---------------------------------------------------------------- bounce

    void LabelWidget::TextBounceRefresh()
    {
        if (!textBounceX)
            return;
        Font* font = FontGet();
        const char* display = TextDisplayGet();
        Box2F rect = TextBoundsGet();
        int textWidth = 0;
        if (font && display)
        {
            Point2F s = TextScaleEffectiveGet();
            Box2F box = font->BoundsGet(display, true);
            // Width is measured in whole pixels at the drawn scale: box x 0.3, width 10.4, scale 1
            // give left 0 and right ceil(10.7) = 11, so 11 pixels.
            float left = std::floor(box.x * s.x);
            float right = std::ceil((box.x + box.width) * s.x);
            textWidth = (int)(right - left);
        }
        // Text that fits, or a speed of zero or below, stops the bounce and resets the offset.
        if (((float)textWidth <= rect.width) || (textBounceXSpeed <= 0.0f))
        {
            bouncing = false;
            bounceOffset = 0;
            return;
        }
        bouncing = true;
        // Worked cycle: width 150, rectangle 100, speed 50, pause 2000 give overflow 50, a 1000 ms
        // move, move end 3000, pause end 5000 and a 6000 ms cycle: pause, slide left, pause, slide
        // back.
        bounceOverflow = textWidth - (int)rect.width;
        bounceMoveDuration = (int)((float)bounceOverflow * 1000.0f / textBounceXSpeed);
        bounceMoveEnd = textBounceXPauseDuration + bounceMoveDuration;
        bouncePauseEnd = bounceMoveEnd + textBounceXPauseDuration;
        bounceCycle = bouncePauseEnd + bounceMoveDuration;
        // Every refresh restarts at the first pause, so the text jumps back to its aligned place.
        bounceElapsed = 0;
        bounceOffset = 0;
    }

    void LabelWidget::Update(int t)
    {
        Widget::Update(t);
        if (!textBounceX || !bouncing || (bounceCycle == 0) || (textBounceXSpeed == 0.0f))
            return;
        // Negative t counts as 0 and the elapsed time wraps modulo the cycle. With the cycle
        // above, 2500 ms gives -(50 × 500 / 1000) = -25 on the way left, and 5500 ms gives 50 ×
        // 500 / 1000 − 50 = -25 on the way back.
        bounceElapsed = (bounceElapsed + (t > 0 ? t : 0)) % bounceCycle;
        int pause = textBounceXPauseDuration;
        // The 64-bit products keep overflow times elapsed time from overflowing int; a zero move
        // duration jumps straight to the end position.
        if (bounceElapsed < pause)
            bounceOffset = 0;
        else if (bounceElapsed < bounceMoveEnd)
            bounceOffset = bounceMoveDuration > 0 ? -(int)((long long)bounceOverflow * (bounceElapsed - pause) / bounceMoveDuration) : -bounceOverflow;
        else if (bounceElapsed < bouncePauseEnd)
            bounceOffset = -bounceOverflow;
        else
            bounceOffset = (bounceMoveDuration > 0 ? (int)((long long)bounceOverflow * (bounceElapsed - bouncePauseEnd) / bounceMoveDuration) : 0) - bounceOverflow;
    }

    // ---------------------------------------------------------------- drawing

    void LabelWidget::Draw()
    {
        if (!VisibleCheck())
            return;
        // The base widget is drawn first and the text over it.
        Widget::Draw();
        Box2F clipArea = ClipAreaEffectiveGet(false);
        Box2F rect = TextBoundsGet();
        // The outline is drawn even when there is no text to show.
        if (textBoundsDraw)
            theScreen.RectangleOutlineDraw(rect, textBoundsColor, 1.0f, 0.0f, &clipArea);
        const char* display = TextDisplayGet();
        if (!display || !display[0])
            return;
        // Text is clipped to both the widget's clip area and the text rectangle; nothing is drawn
        // when they do not overlap.
        Box2F clip = BoxIntersectionGet(clipArea, rect);
        if ((clip.width <= 0.0f) || (clip.height <= 0.0f))
            return;
        Font* font = FontGet();
        if (!font)
        {
            if (!fontErrorReported)
                WarningPrintf("LabelWidget::Draw -- font is NULL for widget: %s\n", name ? name : "");
            // The warning is printed once, and the flag stays set until LabelDefaultsSet, even
            // after a font is given.
            fontErrorReported = true;
            return;
        }
        int flags = TextAlignmentFlagsGet();
        // While bouncing, horizontal alignment is dropped so the text starts at the left edge and
        // bounceOffset, between -overflow and 0, slides it across.
        if (TextBounceActiveCheck())
            flags &= ~(Font::ALIGN_CENTER_HORIZONTAL | Font::ALIGN_RIGHT);
        Point2F scaleDrawn = TextScaleEffectiveGet();
        Point2F at = font->AlignedPositionGet(display, rect, flags, TextAscentDescentMaxUseGet(), scaleDrawn);
        if (TextBounceActiveCheck())
            at.x += (float)bounceOffset;
        Point2F offset = TextOffsetDisplayGet();
        // Rounded to the nearest whole pixel: 10.5 becomes 11 and 10.4 becomes 10.
        at.x = std::floor(at.x + offset.x + 0.5f);
        at.y = std::floor(at.y + offset.y + 0.5f);
        ColorRGBA8 a = TextColorGet();
        ColorRGBA8 b = ColorGet();
        // Each channel of the text colour is multiplied by the widget colour, so the widget's
        // alpha fades the text too.
        ColorRGBA8 drawn(ChannelModulate(a.red, b.red), ChannelModulate(a.green, b.green), ChannelModulate(a.blue, b.blue),
                         ChannelModulate(a.alpha, b.alpha));
        font->Draw(display, at, clip, drawn, scaleDrawn, 0.0f, 0.0f);
    }
}
