#pragma once

#include "GUI/Widget.h"

// One line of text drawn with a font inside a text rectangle (the bounds
// unless "TextBounds" is given), aligned, scaled (shrunk to fit unless told
// not to), coloured, and optionally bouncing left and right when it is too
// wide. The text is a literal ("Text"), a localised text key ("TextKey",
// refreshed when the language changes) or a Lua expression
// ("TextExpression", with GUI scripting on).
//
// Specification keys after the widget's: "Text", "TextKey",
// "TextExpression", "TextAlignment" ("TopLeft", "Top", "TopRight", "Left",
// "Center", "Right", "BottomLeft", "Bottom", "BottomRight"), "TextBounds",
// "TextBounceX", "TextBounceXSpeed" (pixels per second),
// "TextBounceXPauseDuration" (ms), "TextScale", "TextScaleDownToFit",
// "TextColor", "TextAscentDescentMaxUse", "TextBoundsDraw", "TextBoundsColor".

namespace Ambrel
{
    class TableRowCellsContainerWidget;

    class LabelWidget : public Widget
    {
    public:
        // Alignment values: bits 0-1 horizontal (0 left, 1 centre, 2 right),
        // bits 2-3 vertical (0 top, 4 middle, 8 bottom).
        enum
        {
            ALIGNMENT_TOP_LEFT = 0,
            ALIGNMENT_TOP = 1,
            ALIGNMENT_TOP_RIGHT = 2,
            ALIGNMENT_LEFT = 4,
            ALIGNMENT_CENTER = 5,
            ALIGNMENT_RIGHT = 6,
            ALIGNMENT_BOTTOM_LEFT = 8,
            ALIGNMENT_BOTTOM = 9,
            ALIGNMENT_BOTTOM_RIGHT = 10
        };

        LabelWidget();
        ~LabelWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Update(int t) override;
        void Draw() override;
        const char* TypeNameGet() override;
        void OnLanguageChange() override;
        void BoundsSet(const Box2F& boundsNew) override;
        using Widget::BoundsSet;

        // Fetches the fields a text layout gives each of its pieces (it meets
        // thousands of labels one after another).
        void PiecePrefetch() const
        {
            __builtin_prefetch(this, 1);
            __builtin_prefetch(&position, 1);
            __builtin_prefetch(&bounds, 1);
            __builtin_prefetch(&transition);
            __builtin_prefetch(&text, 1);
            __builtin_prefetch(&textScale, 1);
        }

        // Everything a text layout gives one of its pieces, at once and
        // without a call per setting: text, bounds, font, scale and colour,
        // left aligned, placed by the font's ascent and descent, never scaled
        // down to fit. What the setters one by one give a plain label.
        // The text is length bytes (no terminator among them).
        void PieceSet(const char* textNew, int length, const Box2F& boundsNew, Font* fontNew, const Point2F& scaleNew, const ColorRGBA8& colorNew);

        virtual const char* TextGet();
        virtual void TextSet(const char* textNew);
        virtual const char* TextKeyGet();
        virtual void TextKeySet(const char* key);
        virtual const char* TextExpressionGet();
        virtual void TextExpressionSet(const char* expression);
        virtual void TextBoundsSet(const Box2F& box);
        virtual Box2F TextBoundsGet();
        // The text rectangle follows the bounds again.
        virtual void TextBoundsUseBounds();
        virtual int TextAlignmentGet();
        virtual void TextAlignmentSet(int alignment);
        virtual bool TextBounceXGet();
        virtual void TextBounceXSet(bool on);
        virtual float TextBounceXSpeedGet();
        virtual void TextBounceXSpeedSet(float speed);
        virtual int TextBounceXPauseDurationGet();
        virtual void TextBounceXPauseDurationSet(int milliseconds);
        virtual Point2F TextScaleGet();
        virtual void TextScaleSet(const Point2F& scaleNew);
        // The scale the text is drawn at (shrunk to fit when asked).
        virtual Point2F TextScaleEffectiveGet();
        virtual bool TextScaleDownToFitGet();
        virtual void TextScaleDownToFitSet(bool on);
        virtual ColorRGBA8 TextColorGet();
        virtual void TextColorSet(const ColorRGBA8& colorNew);
        virtual bool TextAscentDescentMaxUseGet();
        virtual void TextAscentDescentMaxUseSet(bool on);
        virtual bool TextBoundsDrawGet();
        virtual void TextBoundsDrawSet(bool on);
        virtual ColorRGBA8 TextBoundsColorGet();
        virtual void TextBoundsColorSet(const ColorRGBA8& colorNew);
        virtual bool TextKeyUseCheck();
        virtual bool TextExpressionUseCheck();
        virtual void TextBounceRefresh();
        virtual int TextAlignmentDefaultGet();
        // The text to draw.
        virtual const char* TextDisplayGet();
        // The font's alignment flags for the current alignment.
        virtual int TextAlignmentFlagsGet();
        virtual Point2F TextOffsetDisplayGet();
        virtual bool TextBounceActiveCheck();
        // The font's bounds of the display text at scale 1 ((0, 0, 0, 0)
        // without font).
        virtual Box2F TextSizeGet();

        // The alignment value of a name, or -1.
        static int TextAlignmentParse(const char* alignmentName);
        int TextBounceOffsetGet() const { return bounceOffset; }
        // The cells of the table row holding this label (set while it is one
        // of them): told of every change of what it shows, so the table
        // keeps the row's sort keys without reading them again.
        void TableCellsSet(TableRowCellsContainerWidget* cells) { tableCells = cells; }
        TableRowCellsContainerWidget* TableCellsGet() const { return tableCells; }

    protected:
        // Reads the label keys (after the widget's).
        void LabelSpecificationRead(JSONValue* specification);
        // The key or expression changed: fetch the text again.
        void TextRefresh();
        void TextStore(const char* textNew);
        void LabelDefaultsSet();
        // Tells the table row holding this label that its key changed.
        void TableKeyReport();

        bool fontErrorReported;
        bool textBoundsIsBounds;
        bool textBounceX;
        bool bouncing;
        char* text;
        char* textKey;
        char* textExpression;
        int textAlignment;
        float textBounceXSpeed;
        int textBounceXPauseDuration;
        int bounceOverflow;
        int bounceMoveDuration;
        int bounceMoveEnd;
        int bouncePauseEnd;
        int bounceCycle;
        int bounceElapsed;
        int bounceOffset;
        Box2F textBounds;
        Point2F textScale;
        bool textScaleDownToFit;
        ColorRGBA8 textColor;
        bool textAscentDescentMaxUse;
        ColorRGBA8 textBoundsColor;
        bool textBoundsDraw;
        // The missing text key was reported (once per key).
        bool textKeyErrorReported;
        TableRowCellsContainerWidget* tableCells;
    };
}
