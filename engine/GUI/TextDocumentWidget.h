#pragma once

#include <cstdint>

#include "core/Table.h"
#include "GUI/ScrollBoxWidget.h"

// A scroll box that lays out a multi-line text with word wrap to the width
// of its page (the clip container's clip area) and a small inline markup:
//     Plain <Font=Title>big</Font>, <TextScale=2|2>scaled</TextScale>,
//     <TextColor=255|0|0|255>red</TextColor> and a sprite <Sprite=Coin>.
// Runs do not nest: an opening tag inside its own run, and a closing tag
// outside it, are plain text. Fonts named by the markup must be loaded by
// someone else (they are only looked up); sprites are animations of the
// inherited sprite resource file. Each run of text on a line becomes a
// LabelWidget and each sprite a SpriteWidget, children of the content
// container "Dynamic", which draws only those in view.
//
// The text is a literal ("Text"), a localised text key ("TextKey"), a Lua
// expression ("TextExpression", with GUI scripting on) or a localised text
// file "Text/<language>/<name>.txt" ("TextFilename"), read again when it
// changed on disk and the program gets the focus back. The last of them in
// the specification wins.
//
// Specification keys after the scroll box's: "TextAlignment" (a label
// alignment name; the horizontal part aligns each line in the page, the
// vertical part places a short document in it), "TextScale", "TextColor",
// "Text", "TextKey", "TextExpression", "TextFilename".

namespace Ambrel
{
    class Font;
    class EventRegistration;
    class LabelWidget;
    class TextDocumentWidgetContentContainer;

    class TextDocumentWidget : public ScrollBoxWidget
    {
    public:
        enum
        {
            FONT_NAME_SIZE = 256,
            SPRITE_NAME_SIZE = 256,
            TAG_VALUE_SIZE = 32,
            TEXT_PATH_SIZE = 260
        };

        // One laid-out line: the sum of its pieces' widths, the line spacing
        // of the font in force when it was begun (times the scale), its
        // baseline in the content, and its pieces (children of the content,
        // in order).
        struct Line
        {
            float width;
            float height;
            float baseline;
            int pieceFirst;
            int pieceCount;
        };

        TextDocumentWidget();
        ~TextDocumentWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        const char* TypeNameGet() override;
        void OnLanguageChange() override;
        // The number of laid-out lines.
        bool ValueTextGet(char* buffer, int bufferSize) override;

        virtual const char* TextGet();
        virtual void TextSet(const char* textNew);
        virtual const char* TextKeyGet();
        virtual void TextKeySet(const char* key);
        virtual const char* TextExpressionGet();
        virtual void TextExpressionSet(const char* expression);
        virtual const char* TextFilenameGet();
        virtual void TextFilenameSet(const char* filename);
        // Moves the document to (x, y) and makes its page w x h.
        virtual void DocumentAreaSet(const Box2F& area);
        virtual int TextAlignmentGet();
        virtual void TextAlignmentSet(int alignment);
        virtual Point2F TextScaleGet();
        virtual void TextScaleSet(const Point2F& scaleNew);
        virtual Point2F TextScaleBaseGet();
        virtual void TextScaleBaseSet(const Point2F& scaleNew);
        virtual ColorRGBA8 TextColorGet();
        virtual void TextColorSet(const ColorRGBA8& colorNew);
        virtual int TextAlignmentDefaultGet();
        virtual bool TextKeyUseCheck();
        virtual bool TextExpressionUseCheck();
        virtual bool TextFilenameUseCheck();

        // Lays the text out again.
        void TextProcess();

        TextDocumentWidgetContentContainer* ContentGet() const { return content; }
        Point2F ContentSizeGet() const { return contentSize; }
        int LineCountGet() const { return lines.SizeGet(); }
        const Line& LineGet(int index) const { return lines[index]; }
        Widget* LinePieceGet(int line, int piece) const { return pieces[lines[line].pieceFirst + piece]; }
        int64_t TextFileTimeGet() const { return textFileTime; }

    protected:
        // Where the layout stands: the font, scale and colour in force, the
        // room left on the current line and how that line began.
        struct LayoutState
        {
            Font* font;
            Point2F scale;
            ColorRGBA8 color;
            float remaining;
            float pageWidth;
            bool lineEmpty;
            bool wrapPending;
            bool lineBegunByBreak;
            // Placing the lines, each as soon as it is complete (its pieces
            // are still at hand): the lines placed, the last baseline, what
            // the last line reaches below it and its spacing, the widest
            // line's right edge.
            // The top and height of a piece's box for the font and scale
            // they were worked out for.
            Font* boxFont;
            Point2F boxScale;
            float boxTop;
            float boxHeight;
            int linesPlaced;
            float baseline;
            float previousBelow;
            float previousSpacing;
            float contentWidth;
        };

        // TextProcess after clearing: the layout itself.
        void TextLayout();
        // Removes every piece and line. With keepLabels, the label pieces are
        // taken out of the content whole and kept as spares for the next
        // layout (which gives each of them all of its settings again).
        void ContentClear(bool keepLabels = false);
        // Destroys the spare labels that the layout did not take back.
        void SpareLabelsFree();
        // Places the lines not placed yet one below the other and the pieces
        // along them, then moves them all for the vertical alignment and
        // builds the visibility index.
        void LinesLayout(LayoutState& state);
        // Places the lines up to the last one (complete when a line is
        // added).
        void LinesPlace(LayoutState& state, int lineEnd);
        // "Text/<language>/<file name>.txt"; false when it does not fit.
        bool TextFilePathBuild(char* path, int pathSize);
        // "OnOSFocusGain": the text file changed on disk, read it again.
        void TextFileReloadCheck();
        void SourcesClear();
        void DocumentSpecificationRead(JSONValue* specification);
        // Layout steps of TextProcess.
        void LineAdd(LayoutState& state);
        void SegmentLayout(LayoutState& state, const char* segment, int length);
        void PieceAdd(LayoutState& state, const char* piece, int length, const Box2F& box);
        void SpriteAdd(LayoutState& state, const char* animationName);
        // The box of measured text relative to the baseline: from 0 to the
        // right edge taken up to a whole pixel, from the font's ascent to its
        // descent (both scaled, outward to whole pixels).
        static Box2F TextBoxGet(const Box2F& measured, Font* font, const Point2F& scale);

        TextDocumentWidgetContentContainer* content;
        int textAlignment;
        char* text;
        char* textKey;
        char* textExpression;
        char* textFilename;
        Point2F contentSize;
        Point2F textScale;
        Point2F textScaleBase;
        ColorRGBA8 textColor;
        Table<Line> lines;
        // The pieces of all lines, line after line, and for each its line
        // spacing (of its font at its scale; 0 for a sprite).
        Table<Widget*> pieces;
        Table<float> pieceSpacings;
        // Each piece's bounds as the layout gave them (the line placement
        // reads these instead of thousands of widgets), then its box in the
        // content (bounds moved by its position) for the visibility index.
        Table<Box2F> pieceBoxes;
        // Label pieces of the previous layout, out of the tree, to be used
        // again (last one first).
        Table<LabelWidget*> spareLabels;
        int64_t textFileTime;
        EventRegistration* focusGainRegistration;
    };
}
