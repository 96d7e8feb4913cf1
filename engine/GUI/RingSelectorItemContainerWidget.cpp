/*
 * Draws the items of a ring selector sorted back to front by y. When the ring enables reflections,
 * each item is first drawn with the ring's reflection scale and tint applied, then its scale and
 * color are restored and it is drawn normally. It gives no hit on its children, no mouse-over for
 * its subtree and empty children bounds.
 */
#include "GUI/RingSelectorItemContainerWidget.h"

#include "GUI/RingSelectorWidget.h"
#include "GUI/WidgetTransition.h"

namespace Ambrel
{
    namespace
    {
        // The scale a widget keeps without its running transition's factor.
        Point2F StoredScaleGet(Widget* widget)
        {
            // Divides out the running transition's factor: a shown scale of 1.5 with a factor of
            // 1.5 gives 1. A zero factor leaves the axis as shown.
            Point2F shown = widget->ScaleGet();
            WidgetTransition* running = widget->TransitionGet();
            if (!running)
                return shown;
            Point2F factor = running->ScaleFactorGet();
            return Point2F((factor.x != 0.0f) ? shown.x / factor.x : shown.x, (factor.y != 0.0f) ? shown.y / factor.y : shown.y);
        }

        unsigned char ChannelMultiply(unsigned char a, unsigned char b)
        {
            // An 8-bit product with rounding: 255 and 128 give (32640 + 127) / 255 = 128.
            return (unsigned char)(((int)a * (int)b + 127) / 255);
        }
    }

    RingSelectorWidget* RingSelectorItemContainerWidget::RingGet()
    {
        return dynamic_cast<RingSelectorWidget*>(parent);
    }

    void RingSelectorItemContainerWidget::Draw()
    {
        if (!VisibleCheck())
            return;
        Widget::Draw();
        Table<Widget*> local;
        // The snapshot is sorted in place, and it is returned through SnapshotRelease at the end.
        Table<Widget*>* order = SnapshotTake(local);
        // Back to front: the smallest y first. Few items; an insertion sort
        // keeps equal heights in child order.
        for (int i = 1; i < order->SizeGet(); i++)
        {
            Widget* moving = (*order)[i];
            float y = moving->PositionGet().y;
            int j = i - 1;
            while ((j >= 0) && ((*order)[j]->PositionGet().y > y))
            {
                (*order)[j + 1] = (*order)[j];
                j--;
            }
            (*order)[j + 1] = moving;
        }
        RingSelectorWidget* ring = RingGet();
        bool reflection = ring && ring->ItemReflectionVisibleGet();
        for (int i = 0; i < order->SizeGet(); i++)
        {
            Widget* child = (*order)[i];
            // Children pending destruction are skipped in both passes.
            if (child->DestroyPendingCheck())
                continue;
            if (reflection)
            {
                // The reflection is drawn first, underneath the item.
                Point2F scaleKept = StoredScaleGet(child);
                ColorRGBA8 colorKept = child->ColorGet();
                Point2F mirror = ring->ItemReflectionScaleGet();
                ColorRGBA8 tint = ring->ItemReflectionColorGet();
                child->ScaleSet(Point2F(scaleKept.x * mirror.x, scaleKept.y * mirror.y));
                child->ColorSet(ColorRGBA8(ChannelMultiply(colorKept.red, tint.red), ChannelMultiply(colorKept.green, tint.green),
                                           ChannelMultiply(colorKept.blue, tint.blue), ChannelMultiply(colorKept.alpha, tint.alpha)));
                child->DrawBegin();
                child->Draw();
                child->DrawEnd();
                child->ScaleSet(scaleKept);
                child->ColorSet(colorKept);
            }
            child->DrawBegin();
            child->Draw();
            child->DrawEnd();
        }
        SnapshotRelease(order, local);
    }

    const char* RingSelectorItemContainerWidget::TypeNameGet()
    {
        return "RingSelectorItemContainerWidget";
    }

    Widget* RingSelectorItemContainerWidget::PointTest(const Point2F& point)
    {
        // Calls Widget's test directly, skipping any override in between.
        return Widget::PointTest(point);
    }

    bool RingSelectorItemContainerWidget::MouseOverSubtreeCheck(GUIMouse*)
    {
        return false;
    }

    Box2F RingSelectorItemContainerWidget::ChildrenBoundsGet()
    {
        return Box2F(0.0f, 0.0f, 0.0f, 0.0f);
    }
}
