#pragma once

#include "core/Table.h"
#include "GUI/ContainerWidget.h"

// The laid-out pieces of a text document (one label per run of text on a
// line, one sprite widget per inline sprite), drawn only where they meet the
// visible area. Two indexes, rebuilt after every layout, map the top edge of
// the visible area to the first child that can show and its bottom edge to
// the last, so drawing a long document costs what its visible part costs.
// The pieces themselves are never hit by the pointer.

namespace Ambrel
{
    class LabelWidget;

    class TextDocumentWidgetContentContainer : public ContainerWidget
    {
    public:
        TextDocumentWidgetContentContainer();
        ~TextDocumentWidgetContentContainer() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Draw() override;
        const char* TypeNameGet() override;
        Widget* PointTest(const Point2F& point) override;
        // Searched from the end: a layout is cleared last piece first, so
        // clearing thousands of pieces stays linear.
        int ChildIndexGet(Widget* child) override;

        // Builds both indexes from the children's bounds moved by their
        // positions. Run after the children were placed.
        virtual void VisibilityIndexBuild();
        // The same from the children's boxes as the caller knows them, one
        // per child in order; from the children themselves when count is
        // not the number of children.
        void VisibilityIndexBuild(const Box2F* childBoxes, int count);
        // Adds a piece after the others: ChildAdd without its calls on the
        // way (nothing here watches additions).
        void PieceAppend(Widget* piece)
        {
            children.Add(piece);
            piece->ParentSet(this);
        }
        // Takes the plain label pieces that nothing else holds (no
        // transition, not on their way out) out of the children whole, last
        // first, adding them to spares; the other children keep their order.
        void LabelsTake(Table<LabelWidget*>* spares);

        // The children to draw for area (own space): indexes first to last,
        // both -1 when there is nothing to draw.
        void VisibleRangeGet(const Box2F& area, int* first, int* last);
        int BottomIndexSizeGet() const { return bottomIndex.SizeGet(); }
        int TopIndexSizeGet() const { return topIndex.SizeGet(); }

    protected:
        struct IndexEntry
        {
            float key;
            int index;
        };

        // By the bottom edge (ascending in edge and in child index after
        // pruning): where drawing starts.
        Table<IndexEntry> bottomIndex;
        // By the top edge (likewise): where drawing ends.
        Table<IndexEntry> topIndex;
    };
}
