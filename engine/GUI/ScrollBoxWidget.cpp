/*
 * A scroll box built from an optional background sprite, a content container seen through its clip
 * area, and optional vertical and horizontal scrollbars. The scroll position is not stored: it is
 * the clip area's origin minus the content's position. ScrollPositionSet moves the content and
 * then calls ScrollbarsUpdate, which sets each bar's range, value, thumb and visibility from that
 * position. Update drives animated scrolling. The part pointers are cleared through PartForget
 * whenever one of those children is detached or removed.
 */
#include "GUI/ScrollBoxWidget.h"

#include "GUI/ScrollBoxClipContainerWidget.h"
#include "GUI/ScrollbarWidget.h"
#include "GUI/WidgetChildSprite.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/JSONValue.h"

#include <cstdio>

namespace Ambrel
{
    namespace
    {
        float Clamp(float v, float low, float high)
        {
            // An empty range (high below low) gives its low end.
            if (v > high)
                v = high;
            if (v < low)
                v = low;
            return v;
        }

        // One axis of ScrollToShow: the new start of a view of size
        // viewSize now starting at viewStart, to show [areaStart, areaEnd).
        float ShowAxis(float viewStart, float viewSize, float areaStart, float areaEnd)
        {
            float viewEnd = viewStart + viewSize;
            float areaSize = areaEnd - areaStart;
            // Example: a view at 0 of size 100 and an area from 150 to 180. The area is smaller
            // than the view and ends past it, so the view starts at 80 and spans 80..180. When the
            // two sizes are equal, the view starts at areaStart.
            if (areaSize < viewSize)
            {
                // The area goes inside the view.
                if (areaEnd > viewEnd)
                    return areaEnd - viewSize;
                if (areaStart < viewStart)
                    return areaStart;
                return viewStart;
            }
            if (areaSize > viewSize)
            {
                // The view goes inside the area.
                if (viewEnd > areaEnd)
                    return areaEnd - viewSize;
                if (viewStart < areaStart)
                    return areaStart;
                return viewStart;
            }
            return areaStart;
        }
    }

    ScrollBoxWidget::ScrollBoxWidget()
        : backgroundSprite(nullptr), verticalScrollbar(nullptr), horizontalScrollbar(nullptr), clipContainer(nullptr),
          scrollAnimating(false)
    {
    }

    ScrollBoxWidget::~ScrollBoxWidget()
    {
    }

    // Without a specification the box has no background, content or bars.
    bool ScrollBoxWidget::Init(const char* nameNew, Widget* parentNew)
    {
        ContainerWidget::Init(nameNew, parentNew);
        backgroundSprite = nullptr;
        verticalScrollbar = nullptr;
        horizontalScrollbar = nullptr;
        clipContainer = nullptr;
        scrollAnimating = false;
        return true;
    }

    bool ScrollBoxWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        ContainerWidget::Init(nameNew, parentNew, specification);
        backgroundSprite = nullptr;
        verticalScrollbar = nullptr;
        horizontalScrollbar = nullptr;
        clipContainer = nullptr;
        scrollAnimating = false;
        // A missing or non-object specification counts as a missing content part, and the box
        // stays empty.
        if (!specification || !specification->ObjectCheck())
        {
            MissingPartReport("ClipContainer");
            return true;
        }

        JSONValue* spriteValue = specification->ObjectGet("BackgroundSprite");
        if (!spriteValue->NullCheck() && KeyTypeCheck(specification, "BackgroundSprite", JSONValue::TYPE_OBJECT))
        {
            backgroundSprite = AMBREL_NEW(HEAP_DEFAULT) WidgetChildSprite();
            // A background whose Init fails is freed, and the box goes on without one.
            if (!backgroundSprite->Init(spriteValue, this))
            {
                backgroundSprite->Deinit();
                delete backgroundSprite;
                backgroundSprite = nullptr;
            }
        }

        // Room for the content and the two bars.
        ChildrenReserve(children.SizeGet() + 3);
        JSONValue* clipValue = specification->ObjectGet("ClipContainer");
        if (!clipValue->NullCheck() && KeyTypeCheck(specification, "ClipContainer", JSONValue::TYPE_OBJECT))
        {
            ScrollBoxClipContainerWidget* content = AMBREL_NEW(HEAP_DEFAULT) ScrollBoxClipContainerWidget();
            content->Init("ClipContainer", this, clipValue);
            ChildAdd(content);
            clipContainer = content;
        }
        else
        {
            MissingPartReport("ClipContainer");
        }

        const char* const barKeys[2] = {"VerticalScrollbar", "HorizontalScrollbar"};
        for (int k = 0; k < 2; k++)
        {
            JSONValue* barValue = specification->ObjectGet(barKeys[k]);
            if (barValue->NullCheck() || !KeyTypeCheck(specification, barKeys[k], JSONValue::TYPE_OBJECT))
                continue;
            ScrollbarWidget* bar = AMBREL_NEW(HEAP_DEFAULT) ScrollbarWidget();
            // The last argument is true only for the vertical bar; each bar takes its key as its
            // name.
            bar->Init(barKeys[k], this, barValue, k == 0);
            ChildAdd(bar);
            if (k == 0)
                verticalScrollbar = bar;
            else
                horizontalScrollbar = bar;
        }

        // The content starts with its top-left in the view's top-left.
        if (clipContainer)
        {
            Box2F content = clipContainer->BoundsGet();
            // Scrolling to the content's own origin puts that origin in the view's corner. For
            // example, content starting at x -20 gives scroll -20, so the content is placed at
            // view.x + 20.
            ScrollPositionSet(content.x, content.y);
        }
        ScrollbarsUpdate();
        scrollAnimating = false;

        // Without "Bounds" the box covers its view and its scrollbars.
        if (specification->ObjectGet("Bounds")->NullCheck())
        {
            // Union of the clip area, each bar's bounds moved by its position into this box's
            // space, and the background's placed bounds.
            Box2F box;
            if (clipContainer)
                box = clipContainer->ClipAreaGet();
            ScrollbarWidget* bars[2] = {verticalScrollbar, horizontalScrollbar};
            for (int k = 0; k < 2; k++)
            {
                if (!bars[k])
                    continue;
                Box2F barBox = bars[k]->BoundsGet();
                Point2F at = bars[k]->PositionGet();
                box = box.UnionGet(Box2F(barBox.x + at.x, barBox.y + at.y, barBox.width, barBox.height));
            }
            if (backgroundSprite)
                box = box.UnionGet(backgroundSprite->BoundsPlacedGet());
            BoundsSet(box);
        }
        return true;
    }

    void ScrollBoxWidget::Deinit()
    {
        // The background is not a child, so it is torn down and freed here.
        if (backgroundSprite)
        {
            backgroundSprite->Deinit();
            delete backgroundSprite;
            backgroundSprite = nullptr;
        }
        // The parts are children: the container removes them. Forget them
        // first so that their removal updates nothing here.
        clipContainer = nullptr;
        verticalScrollbar = nullptr;
        horizontalScrollbar = nullptr;
        scrollAnimating = false;
        ContainerWidget::Deinit();
    }

    void ScrollBoxWidget::Update(int t)
    {
        if (backgroundSprite)
            backgroundSprite->Update(t);
        ContainerWidget::Update(t);
        if (scrollAnimating && !DestroyPendingCheck())
        {
            // A negative t counts as 0. Finished is read before the position is applied, so the
            // last value is still shown.
            scrollAnimation.Update((uint32_t)(t > 0 ? t : 0));
            Point2F at = scrollAnimation.ValueGet();
            bool finished = scrollAnimation.FinishedCheck();
            ScrollPositionSet(at.x, at.y);
            if (finished)
                scrollAnimating = false;
        }
    }

    void ScrollBoxWidget::Draw()
    {
        if (!VisibleCheck())
            return;
        // The background is drawn first, behind the children.
        if (backgroundSprite)
            backgroundSprite->Draw();
        ContainerWidget::Draw();
    }

    const char* ScrollBoxWidget::TypeNameGet()
    {
        return "ScrollBoxWidget";
    }

    bool ScrollBoxWidget::PointTestPixel(const Point2F& localPoint)
    {
        // Pixel hits come only from the background; a box without one is never hit this way.
        return backgroundSprite && backgroundSprite->PixelHitCheck(localPoint);
    }

    bool ScrollBoxWidget::ScrollConsumeCheck()
    {
        // Wheel events always stop at the scroll box.
        return true;
    }

    void ScrollBoxWidget::OnMouseScroll(int amount)
    {
        if (!clipContainer)
            return;
        Point2F low;
        Point2F high;
        ScrollRangeGet(&low, &high);
        Point2F scroll = ScrollPositionGet();
        // A positive amount lowers y, which scrolls toward the top. Only y is clamped into the
        // range; x is kept. The user setter also stops any animation.
        float y = scroll.y - (float)amount * (float)WHEEL_NOTCH_PIXELS * MouseScrollCoefficientGet();
        ScrollPositionUserSet(scroll.x, Clamp(y, low.y, high.y));
    }

    Widget* ScrollBoxWidget::DescendantGetByPath(const char* path)
    {
        // The content is searched first, so content paths need not name the clip container; the
        // box's own children are searched after it.
        if (clipContainer)
        {
            Widget* found = clipContainer->DescendantGetByPath(path);
            if (found)
                return found;
        }
        return ContainerWidget::DescendantGetByPath(path);
    }

    // Each pointer is compared on its own. Losing the content stops the animation, and the bars
    // are refreshed once if any part was forgotten.
    void ScrollBoxWidget::PartForget(Widget* child)
    {
        bool forgotten = false;
        if (child == clipContainer)
        {
            clipContainer = nullptr;
            scrollAnimating = false;
            forgotten = true;
        }
        if (child == verticalScrollbar)
        {
            verticalScrollbar = nullptr;
            forgotten = true;
        }
        if (child == horizontalScrollbar)
        {
            horizontalScrollbar = nullptr;
            forgotten = true;
        }
        if (forgotten)
            ScrollbarsUpdate();
    }

    bool ScrollBoxWidget::ChildDetach(Widget* child)
    {
        bool detached = ContainerWidget::ChildDetach(child);
        // Parts are forgotten only when the base really detached the child.
        if (detached)
            PartForget(child);
        return detached;
    }

    void ScrollBoxWidget::ChildRemoveBefore(Widget* child)
    {
        ContainerWidget::ChildRemoveBefore(child);
        PartForget(child);
    }

    bool ScrollBoxWidget::ValueTextGet(char* buffer, int bufferSize)
    {
        Point2F scroll = ScrollPositionGet();
        // For example, "0.00,120.50"; snprintf cuts the text to bufferSize.
        snprintf(buffer, (size_t)bufferSize, "%.2f,%.2f", (double)scroll.x, (double)scroll.y);
        return true;
    }

    // The minimum is the content's start when that is negative, else 0. The maximum is the
    // content's end minus the view size, never below 0. For example, 300 × 800 content at the
    // origin in a 300 × 200 view gives a maximum of (0, 600).
    void ScrollBoxWidget::ScrollRangeGet(Point2F* minimum, Point2F* maximum)
    {
        Box2F content = clipContainer ? clipContainer->BoundsGet() : Box2F();
        Box2F view = clipContainer ? clipContainer->ClipAreaGet() : Box2F();
        float xHigh = content.x + content.width - view.width;
        float yHigh = content.y + content.height - view.height;
        *minimum = Point2F(content.x < 0.0f ? content.x : 0.0f, content.y < 0.0f ? content.y : 0.0f);
        *maximum = Point2F(xHigh > 0.0f ? xHigh : 0.0f, yHigh > 0.0f ? yHigh : 0.0f);
    }

    void ScrollBoxWidget::ScrollbarsUpdate()
    {
        ScrollbarWidget* bars[2] = {verticalScrollbar, horizontalScrollbar};
        // Without content both bars are hidden and disabled.
        if (!clipContainer)
        {
            for (int k = 0; k < 2; k++)
            {
                if (bars[k])
                {
                    bars[k]->VisibleSet(false);
                    bars[k]->EnabledSet(false);
                }
            }
            return;
        }
        Box2F content = clipContainer->BoundsGet();
        Box2F view = clipContainer->ClipAreaGet();
        Point2F low;
        Point2F high;
        ScrollRangeGet(&low, &high);
        Point2F scroll = ScrollPositionGet();
        for (int k = 0; k < 2; k++)
        {
            ScrollbarWidget* bar = bars[k];
            if (!bar)
                continue;
            bool vertical = (k == 0);
            bar->MinimumSet(vertical ? low.y : low.x);
            bar->MaximumSet(vertical ? high.y : high.x);
            // Follows the box without telling it back.
            bar->FloatRange::ValueSet(vertical ? scroll.y : scroll.x);
            bar->ThumbPlace();
            // A bar is shown and enabled only when the content is longer than the view on its
            // axis.
            bool needed = vertical ? (view.height < content.height) : (view.width < content.width);
            bar->VisibleSet(needed);
            bar->EnabledSet(needed);
        }
    }

    // No range check is made here; OnMouseScroll and ScrollToShowPositionGet clamp before calling.
    // For example, view.x 10 and scroll 50 put the content at x -40.
    void ScrollBoxWidget::ScrollPositionSet(float x, float y)
    {
        if (!clipContainer)
            return;
        Box2F view = clipContainer->ClipAreaGet();
        clipContainer->PositionSet(Point2F(view.x - x, view.y - y));
        ScrollbarsUpdate();
    }

    void ScrollBoxWidget::ScrollPositionUserSet(float x, float y)
    {
        scrollAnimating = false;
        ScrollPositionSet(x, y);
    }

    // The inverse of ScrollPositionSet; without content it gives (0, 0).
    Point2F ScrollBoxWidget::ScrollPositionGet()
    {
        if (!clipContainer)
            return Point2F(0.0f, 0.0f);
        Box2F view = clipContainer->ClipAreaGet();
        Point2F at = clipContainer->PositionGet();
        return Point2F(view.x - at.x, view.y - at.y);
    }

    ScrollBoxClipContainerWidget* ScrollBoxWidget::ClipContainerGet()
    {
        return clipContainer;
    }

    // The area is taken in the content's space and cut to the content; if nothing is left, it
    // returns false and nothing scrolls. The result is clamped so the view stays inside the
    // content. When the content is smaller than the view, the range is empty and Clamp gives the
    // content's start.
    bool ScrollBoxWidget::ScrollToShowPositionGet(const Box2F& area, Point2F* position)
    {
        if (!clipContainer)
            return false;
        Box2F content = clipContainer->BoundsGet();
        Box2F shown = BoxIntersectionGet(area, content);
        if ((shown.width <= 0.0f) || (shown.height <= 0.0f))
            return false;
        Box2F view = clipContainer->ClipAreaGet();
        Point2F scroll = ScrollPositionGet();
        float x = ShowAxis(scroll.x, view.width, shown.x, shown.x + shown.width);
        float y = ShowAxis(scroll.y, view.height, shown.y, shown.y + shown.height);
        x = Clamp(x, content.x, content.x + content.width - view.width);
        y = Clamp(y, content.y, content.y + content.height - view.height);
        *position = Point2F(x, y);
        return true;
    }

    void ScrollBoxWidget::ScrollToShow(const Box2F& area)
    {
        Point2F target;
        if (!ScrollToShowPositionGet(area, &target))
            return;
        // A direct jump also cancels any running animation.
        scrollAnimating = false;
        ScrollPositionSet(target.x, target.y);
    }

    void ScrollBoxWidget::ScrollToShowAnimated(const Box2F& area, int duration, Progression* progression)
    {
        Point2F target;
        if (!ScrollToShowPositionGet(area, &target))
            return;
        // Animates from the current position to the target, with a negative duration counting as
        // 0; Update applies each step.
        scrollAnimation.Set(0, (uint32_t)(duration > 0 ? duration : 0), progression, ScrollPositionGet(), target);
        scrollAnimating = true;
    }
}
