#include "GUI/TextDocumentWidgetContentContainer.h"
#include "GUI/LabelWidget.h"

#include "core/Allocator.h"
#include "core/Memory.h"

#include <algorithm>
#include <typeinfo>

namespace Ambrel
{
    TextDocumentWidgetContentContainer::TextDocumentWidgetContentContainer()
    {
    }

    TextDocumentWidgetContentContainer::~TextDocumentWidgetContentContainer()
    {
    }

    bool TextDocumentWidgetContentContainer::Init(const char* nameNew, Widget* parentNew)
    {
        ContainerWidget::Init(nameNew, parentNew);
        bottomIndex.Init(allocatorTable[HEAP_DEFAULT]);
        topIndex.Init(allocatorTable[HEAP_DEFAULT]);
        return true;
    }

    bool TextDocumentWidgetContentContainer::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        ContainerWidget::Init(nameNew, parentNew, specification);
        bottomIndex.Init(allocatorTable[HEAP_DEFAULT]);
        topIndex.Init(allocatorTable[HEAP_DEFAULT]);
        return true;
    }

    void TextDocumentWidgetContentContainer::Deinit()
    {
        bottomIndex.Deinit();
        topIndex.Deinit();
        ContainerWidget::Deinit();
    }

    const char* TextDocumentWidgetContentContainer::TypeNameGet()
    {
        return "TextDocumentWidgetContentContainer";
    }

    Widget* TextDocumentWidgetContentContainer::PointTest(const Point2F& point)
    {
        return Widget::PointTest(point);
    }

    int TextDocumentWidgetContentContainer::ChildIndexGet(Widget* child)
    {
        if (!child)
            return -1;
        for (int i = children.SizeGet() - 1; i >= 0; --i)
        {
            if (children[i] == child)
                return i;
        }
        return -1;
    }

    void TextDocumentWidgetContentContainer::LabelsTake(Table<LabelWidget*>* spares)
    {
        // From the back, the others gathered at the back in their order.
        const int ahead = 16;
        int count = children.SizeGet();
        int others = count;
        for (int i = count - 1; i >= 0; --i)
        {
            if (i >= ahead)
                __builtin_prefetch(children[i - ahead]);
            Widget* child = children[i];
            LabelWidget* label = (child && (typeid(*child) == typeid(LabelWidget))) ? static_cast<LabelWidget*>(child) : nullptr;
            if (spares && label && !label->DestroyPendingGet() && !label->TransitionGet())
                spares->Add(label);
            else
                children[--others] = child;
        }
        int kept = count - others;
        for (int i = 0; i < kept; ++i)
            children[i] = children[others + i];
        while (children.SizeGet() > kept)
            children.RemoveLast();
    }

    void TextDocumentWidgetContentContainer::VisibilityIndexBuild()
    {
        VisibilityIndexBuild(nullptr, -1);
    }

    void TextDocumentWidgetContentContainer::VisibilityIndexBuild(const Box2F* childBoxes, int boxCount)
    {
        bottomIndex.Clear();
        topIndex.Clear();
        int count = children.SizeGet();
        if (!childBoxes || (boxCount != count))
            childBoxes = nullptr;
        auto edgesGet = [this, childBoxes](int i, float* top, float* bottom) {
            if (childBoxes)
            {
                *top = childBoxes[i].y;
                *bottom = *top + childBoxes[i].height;
                return;
            }
            Widget* child = children[i];
            *top = child->BoundsGet().y + child->PositionGet().y;
            *bottom = *top + child->BoundsGet().height;
        };
        // By the bottom edge: where drawing starts is the first child whose
        // bottom reaches the area, so only a child whose bottom is not above
        // every earlier child's can be it. Those children, in order, have
        // bottoms in order too: the index is sorted as it is built.
        bottomIndex.Reserve(count);
        float highest = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            float top;
            float bottom;
            edgesGet(i, &top, &bottom);
            if ((i == 0) || (bottom >= highest))
            {
                bottomIndex.Add(IndexEntry{bottom, i});
                highest = bottom;
            }
        }
        // By the top edge: where drawing ends is the last child whose top
        // reaches the area, so only a child whose top is not below any later
        // child's can be it; found from the back, then turned round.
        topIndex.Reserve(count);
        float lowest = 0.0f;
        for (int i = count - 1; i >= 0; --i)
        {
            float top;
            float bottom;
            edgesGet(i, &top, &bottom);
            if ((i == count - 1) || (top <= lowest))
            {
                topIndex.Add(IndexEntry{top, i});
                lowest = top;
            }
        }
        std::reverse(topIndex.begin(), topIndex.end());
    }

    void TextDocumentWidgetContentContainer::VisibleRangeGet(const Box2F& area, int* first, int* last)
    {
        *first = -1;
        *last = -1;
        int count = children.SizeGet();
        if ((count == 0) || bottomIndex.EmptyCheck() || topIndex.EmptyCheck())
            return;
        // The first entry whose bottom is not above the area's top (the last
        // entry when all are).
        const IndexEntry* begin = bottomIndex.begin();
        const IndexEntry* end = bottomIndex.end();
        const IndexEntry* from = std::lower_bound(begin, end, area.y, [](const IndexEntry& e, float y) { return e.key < y; });
        if (from == end)
            --from;
        // The last entry whose top is not below the area's bottom (the first
        // entry when none is).
        float areaBottom = area.y + area.height;
        const IndexEntry* to = std::upper_bound(topIndex.begin(), topIndex.end(), areaBottom,
                                                [](float y, const IndexEntry& e) { return y < e.key; });
        if (to != topIndex.begin())
            --to;
        *first = std::min(std::max(from->index, 0), count - 1);
        *last = std::min(std::max(to->index, 0), count - 1);
    }

    void TextDocumentWidgetContentContainer::Draw()
    {
        if (!VisibleCheck())
            return;
        Widget::Draw();
        int first = -1;
        int last = -1;
        VisibleRangeGet(ClipAreaEffectiveGet(false), &first, &last);
        if ((first < 0) || (last < first))
            return;
        // Only the range is copied (drawing may change the children).
        Table<Widget*> range;
        range.Init(allocatorTable[HEAP_TEMP]);
        range.Insert(children.DataGet() + first, last - first + 1, 0);
        int count = range.SizeGet();
        for (int k = 0; k < count; ++k)
        {
            Widget* child = range[childrenDrawOrderReverse ? (count - 1 - k) : k];
            if (child->DestroyPendingCheck())
                continue;
            child->DrawBegin();
            child->Draw();
            child->DrawEnd();
        }
        range.Deinit();
    }
}
