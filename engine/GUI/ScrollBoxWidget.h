#pragma once

#include "GUI/ContainerWidget.h"
#include "GUI/TimedTransition2D.h"

// A view onto content larger than itself. The content lives in the clip
// container ("ClipContainer") and is seen through the clip container's clip
// area (the view); the scroll position is the offset of the content, so the
// clip container stands at the view's top-left minus the scroll position.
// It scrolls with the mouse wheel (30 pixels a notch times the mouse scroll
// coefficient), with its optional scrollbars, and on request, at once or
// animated:
//     box->ScrollToShow(rowArea);                      // content coordinates
//     box->ScrollToShowAnimated(rowArea, 300, curve);  // 300 ms along curve
// Paths of the content skip the clip container's name
// ("Layer.ScrollBox.Widget").
//
// Specification keys after the container's: "BackgroundSprite" (sprite
// object), "ClipContainer" (container specification, required),
// "VerticalScrollbar" and "HorizontalScrollbar" (slider specifications).
// Without "Bounds" the box covers the view and its scrollbars.

namespace Ambrel
{
    class Progression;
    class ScrollBoxClipContainerWidget;
    class ScrollbarWidget;
    class WidgetChildSprite;

    class ScrollBoxWidget : public ContainerWidget
    {
    public:
        enum
        {
            WHEEL_NOTCH_PIXELS = 30
        };

        ScrollBoxWidget();
        ~ScrollBoxWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Update(int t) override;
        void Draw() override;
        const char* TypeNameGet() override;
        bool PointTestPixel(const Point2F& localPoint) override;
        void OnMouseScroll(int amount) override;
        bool ScrollConsumeCheck() override;
        // Looks in the content first (the clip container's name is
        // skipped), then among the box's own parts.
        Widget* DescendantGetByPath(const char* path) override;

        // Ranges, values and visibility of the bars from the content and
        // view sizes.
        virtual void ScrollbarsUpdate();
        virtual void ScrollPositionSet(float x, float y);
        virtual Point2F ScrollPositionGet();
        virtual ScrollBoxClipContainerWidget* ClipContainerGet();
        // Scrolls just far enough to show area (content coordinates) over
        // duration milliseconds along progression (null: linear).
        virtual void ScrollToShowAnimated(const Box2F& area, int duration, Progression* progression);
        virtual void ScrollToShow(const Box2F& area);

        ScrollbarWidget* VerticalScrollbarGet() const { return verticalScrollbar; }
        ScrollbarWidget* HorizontalScrollbarGet() const { return horizontalScrollbar; }
        WidgetChildSprite* BackgroundSpriteGet() const { return backgroundSprite; }
        bool ScrollAnimationActiveCheck() const { return scrollAnimating; }
        // The scroll position ScrollToShow (area) would choose; false when
        // the area does not meet the content.
        bool ScrollToShowPositionGet(const Box2F& area, Point2F* position);
        // The scroll range on each axis: [minimum, maximum] of x and y.
        void ScrollRangeGet(Point2F* minimum, Point2F* maximum);
        // Stops an animated scroll where it stands.
        void ScrollAnimationStop() { scrollAnimating = false; }

    protected:
        // A scroll from the user (wheel or bar): ends an animated scroll.
        void ScrollPositionUserSet(float x, float y);
        friend class ScrollbarWidget;

        WidgetChildSprite* backgroundSprite;
        ScrollbarWidget* verticalScrollbar;
        ScrollbarWidget* horizontalScrollbar;
        ScrollBoxClipContainerWidget* clipContainer;
        TimedTransition2D scrollAnimation;
        bool scrollAnimating;
    };
}
