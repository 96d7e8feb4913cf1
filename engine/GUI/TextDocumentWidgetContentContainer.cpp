#include "GUI/TextDocumentWidgetContentContainer.h"
#include "GUI/LabelWidget.h"

#include "core/Allocator.h"
#include "core/Memory.h"

#include <algorithm>
#include <typeinfo>

namespace Ambrel
{
    namespace
    {
        struct KeyLess
        {
            template <class Entry>
            bool operator()(const Entry& a, const Entry& b) const
            {
                return (a.key < b.key) || ((a.key == b.key) && (a.index < b.index));
            }
        };

        // Pieces come line by line, so the entries are out of order only
        // within a line: insertion sort puts them in order in about one
        // pass. When that turns out costly, the general sort finishes (the
        // order is total, so both give the same result).
        template <class Entry>
        void NearlySortedSort(Entry* first, Entry* last)
        {
            if (last - first < 2)
            {
                return;
            }
            long budget = 8 * (long)(last - first) + 64;
            for (Entry* i = first + 1; i < last; ++i)
            {
                Entry value = *i;
                Entry* j = i;
                while ((j > first) && KeyLess()(value, *(j - 1)))
                {
                    *j = *(j - 1);
                    --j;
                    if (--budget < 0)
                    {
                        *j = value;
                        std::sort(first, last, KeyLess());
                        return;
                    }
                }
                *j = value;
            }
        }
    }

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
        bottomIndex.Reserve(count);
        topIndex.Reserve(count);
        for (int i = 0; i < count; ++i)
        {
            float top;
            float height;
            if (childBoxes)
            {
                top = childBoxes[i].y;
                height = childBoxes[i].height;
            }
            else
            {
                Widget* child = children[i];
                top = child->BoundsGet().y + child->PositionGet().y;
                height = child->BoundsGet().height;
            }
            float bottom = top + height;
            bottomIndex.Add(IndexEntry{bottom, i});
            topIndex.Add(IndexEntry{top, i});
        }
        NearlySortedSort(bottomIndex.begin(), bottomIndex.end());
        NearlySortedSort(topIndex.begin(), topIndex.end());

        // From the back: keep an entry only when its index is not above the
        // index of the entry kept after it.
        int size = bottomIndex.SizeGet();
        if (size > 1)
        {
            int kept = size - 1;  // bottomIndex[kept..size) holds the kept entries
            for (int i = size - 2; i >= 0; --i)
            {
                if (bottomIndex[i].index <= bottomIndex[kept].index)
                    bottomIndex[--kept] = bottomIndex[i];
            }
            for (int i = 0; kept + i < size; ++i)
                bottomIndex[i] = bottomIndex[kept + i];
            while (bottomIndex.SizeGet() > size - kept)
                bottomIndex.RemoveLast();
        }
        // From the front: keep an entry only when its index is not below the
        // largest index kept so far.
        size = topIndex.SizeGet();
        if (size > 1)
        {
            int kept = 1;
            for (int i = 1; i < size; ++i)
            {
                if (topIndex[i].index >= topIndex[kept - 1].index)
                    topIndex[kept++] = topIndex[i];
            }
            while (topIndex.SizeGet() > kept)
                topIndex.RemoveLast();
        }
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
