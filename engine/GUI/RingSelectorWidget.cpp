/*
 * Lays out a selector's items on an ellipse and turns the ellipse until the selected item stands
 * at its front. Init reads the ring's look from the specification, then creates the item container
 * and only then reads the items. Each Update lays the container's children out from ringAngle and
 * then eases ringAngle toward TargetAngleGet. SelectionMove shifts ringAngle by a whole turn
 * across the wrap so that this easing takes the short way. The itemContainer pointer is dropped by
 * Deinit and ChildRemoveBefore, and ItemsLayout does nothing while it is null.
 */
#include "GUI/RingSelectorWidget.h"

#include "GUI/RingSelectorItemContainerWidget.h"
#include "GUI/SelectorItemWidget.h"
#include "core/DebugOutput.h"
#include "core/MathTrig.h"
#include "core/Memory.h"
#include "data/JSONValue.h"

#include <cmath>

namespace Ambrel
{
    namespace
    {
        // The fraction of the remaining turn covered per second, as used by Update.
        const float ringRotationSpeedDefault = 0.97f;
        // Closer than this to its target the ring stops turning.
        const float ringSnapDegrees = 0.1f;

        // Blends one 8-bit channel linearly from back (d = 0) to front (d = 1), adds 0.5 so the
        // truncating cast rounds, and clamps to 0..255; for example back 0, front 255, d 0.5 gives
        // 127.5 + 0.5 = 128.
        unsigned char ChannelBlend(unsigned char back, unsigned char front, float d)
        {
            float v = (float)back + ((float)front - (float)back) * d + 0.5f;
            if (v < 0.0f)
                v = 0.0f;
            if (v > 255.0f)
                v = 255.0f;
            return (unsigned char)v;
        }
    }

    // Holds the same defaults that RingFieldsClear sets; the reflection scale (1, -1) flips the
    // reflection vertically.
    RingSelectorWidget::RingSelectorWidget()
        : itemContainer(nullptr), ringAngle(0.0f), ringRotationSpeed(ringRotationSpeedDefault), ringBounds(0.0f, 0.0f, 1.0f, 1.0f),
          itemFrontScale(1.0f, 1.0f), itemBackScale(1.0f, 1.0f), itemFrontColor(255, 255, 255, 255),
          itemBackColor(255, 255, 255, 255), itemReflectionVisible(false), itemReflectionColor(255, 255, 255, 255),
          itemReflectionScale(1.0f, -1.0f)
    {
    }

    RingSelectorWidget::~RingSelectorWidget()
    {
    }

    // Called after the base Init so that every Init starts from the defaults. It also nulls
    // itemContainer, so it must come before ItemContainerCreate.
    void RingSelectorWidget::RingFieldsClear()
    {
        itemContainer = nullptr;
        ringAngle = 0.0f;
        ringRotationSpeed = ringRotationSpeedDefault;
        ringBounds = Box2F(0.0f, 0.0f, 1.0f, 1.0f);
        itemFrontScale = Point2F(1.0f, 1.0f);
        itemBackScale = Point2F(1.0f, 1.0f);
        itemFrontColor = ColorRGBA8(255, 255, 255, 255);
        itemBackColor = ColorRGBA8(255, 255, 255, 255);
        itemReflectionVisible = false;
        itemReflectionColor = ColorRGBA8(255, 255, 255, 255);
        itemReflectionScale = Point2F(1.0f, -1.0f);
    }

    // The container is initialised with this widget as its parent before it is added as a child,
    // and only then is it remembered as the ring's container.
    void RingSelectorWidget::ItemContainerCreate()
    {
        RingSelectorItemContainerWidget* container = AMBREL_NEW(HEAP_DEFAULT) RingSelectorItemContainerWidget();
        container->Init("ItemContainer", this);
        ChildAdd(container);
        itemContainer = container;
    }

    // Base Init, then defaults, then the container: the order the specification Init also keeps.
    bool RingSelectorWidget::Init(const char* nameNew, Widget* parentNew)
    {
        SelectorWidget::Init(nameNew, parentNew);
        RingFieldsClear();
        ItemContainerCreate();
        return true;
    }

    // The ring's fields are read before the container exists; ItemsSpecificationRead runs last,
    // once the container is there to hold the items.
    bool RingSelectorWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        SelectorWidget::Init(nameNew, parentNew, specification);
        RingFieldsClear();
        const char* typeName = TypeNameGet();
        if (specification && specification->ObjectCheck())
        {
            JSONValue* spec = specification;
            // A ring without its ellipse is reported and keeps the unit box.
            if (KeyTypeCheck(spec, "RingBounds", JSONValue::TYPE_STRING))
            {
                // When ObjectGet gives a null value, the warning is printed and ringBounds keeps
                // the unit box set by RingFieldsClear.
                if (spec->ObjectGet("RingBounds")->NullCheck())
                    WarningPrintf("%s -- %s not specified as a string for \"%s\".\n", typeName, "RingBounds", name);
                else
                    spec->Box2FGet(&ringBounds, "RingBounds", Box2F(0.0f, 0.0f, 1.0f, 1.0f), typeName, name, false);
            }
            // Parallel arrays of keys and targets; each read uses the field's current value, the
            // default from RingFieldsClear, as its fallback.
            const char* const scaleKeys[3] = {"ItemFrontScale", "ItemBackScale", "ItemReflectionScale"};
            Point2F* const scales[3] = {&itemFrontScale, &itemBackScale, &itemReflectionScale};
            for (int k = 0; k < 3; k++)
            {
                if (KeyTypeCheck(spec, scaleKeys[k], JSONValue::TYPE_STRING))
                    spec->Point2FGet(scales[k], scaleKeys[k], *scales[k], typeName, name, false);
            }
            const char* const colorKeys[3] = {"ItemFrontColor", "ItemBackColor", "ItemReflectionColor"};
            ColorRGBA8* const colors[3] = {&itemFrontColor, &itemBackColor, &itemReflectionColor};
            for (int k = 0; k < 3; k++)
            {
                if (KeyTypeCheck(spec, colorKeys[k], JSONValue::TYPE_STRING))
                    spec->ColorRGBA8Get(colors[k], colorKeys[k], *colors[k], typeName, name, false);
            }
            if (KeyTypeCheck(spec, "ItemReflectionVisible", JSONValue::TYPE_BOOLEAN))
                spec->BooleanGet(&itemReflectionVisible, "ItemReflectionVisible", false);
            // The value goes through RingRotationSpeedSet; for example 1.5 becomes 1.0 and -2
            // becomes 0.
            if (KeyTypeCheck(spec, "RingRotationSpeed", JSONValue::TYPE_NUMBER))
            {
                double speed = ringRotationSpeedDefault;
                spec->NumberGet(&speed, "RingRotationSpeed", (double)ringRotationSpeedDefault);
                // Clamped before it becomes a float.
                RingRotationSpeedSet((float)((speed < 0.0) ? 0.0 : ((speed > 1.0) ? 1.0 : speed)));
            }
        }
        else
        {
            // A missing or non-object specification gets the same warning as a missing ring, and
            // the ring keeps the unit box.
            WarningPrintf("%s -- %s not specified as a string for \"%s\".\n", typeName, "RingBounds", name);
        }
        ItemContainerCreate();
        ItemsSpecificationRead(specification);
        return true;
    }

    // The pointer is dropped before the base tears down the children, so ChildRemoveBefore no
    // longer matches the container during that teardown.
    void RingSelectorWidget::Deinit()
    {
        itemContainer = nullptr;
        SelectorWidget::Deinit();
    }

    const char* RingSelectorWidget::TypeNameGet()
    {
        return "RingSelectorWidget";
    }

    // When the container goes, the selection is cleared along with the pointer, before the base
    // handles the removal.
    void RingSelectorWidget::ChildRemoveBefore(Widget* child)
    {
        if (child && (child == (Widget*)itemContainer))
        {
            itemContainer = nullptr;
            selectedItem = nullptr;
        }
        SelectorWidget::ChildRemoveBefore(child);
    }

    ContainerWidget* RingSelectorWidget::ItemContainerGet()
    {
        return itemContainer;
    }

    // The negated test also turns NaN into 0, because every comparison with NaN is false.
    void RingSelectorWidget::RingRotationSpeedSet(float speed)
    {
        // Outside [0, 1] the remaining turn would grow or change sign.
        if (!(speed >= 0.0f))
            speed = 0.0f;
        if (speed > 1.0f)
            speed = 1.0f;
        ringRotationSpeed = speed;
    }

    // For example, with 4 items and index 1 this gives -90; ItemsLayout then puts item 1 at 270 -
    // 90 + 90 = 270 degrees, whose sine is -1, which is the front.
    float RingSelectorWidget::TargetAngleGet()
    {
        int count = ItemCountGet();
        int index = SelectionIndexGet();
        if ((count <= 0) || (index < 0))
            return 0.0f;
        return (float)index * (-360.0f / (float)count);
    }

    // Layout uses the angle from before this frame's step. The remaining turn target - ringAngle
    // is scaled by (1 - speed)^(t/1000). With speed 0.97 and t = 1000, 3 % of the turn is left;
    // with t = 500, about 17 %. At speed 1 the power is 0, so the ring snaps at once. At speed 0
    // the ring never moves. When t is 0 or less, the ring does not move.
    void RingSelectorWidget::Update(int t)
    {
        SelectorWidget::Update(t);
        if (DestroyPendingCheck())
            return;
        ItemsLayout();
        if ((SelectionIndexGet() >= 0) && (t > 0))
        {
            float target = TargetAngleGet();
            float step = powf(1.0f - ringRotationSpeed, (float)t / 1000.0f) * (target - ringAngle);
            ringAngle = (fabsf(step) <= ringSnapDegrees) ? target : target - step;
        }
    }

    // Jumps straight to the target with no easing and lays the items out again at once.
    void RingSelectorWidget::SelectionSnap()
    {
        ringAngle = TargetAngleGet();
        ItemsLayout();
    }

    // Example with 5 items: moving from index 4 by +1 wraps to 0. ringAngle is about -288, and
    // fmodf gives -288, so the new angle is -288 + 360 = 72. That is the same place on the ring,
    // and easing from 72 to the target 0 turns 72 degrees instead of 288. A delta of 0 changes
    // nothing.
    void RingSelectorWidget::SelectionMove(int delta, bool fromUser)
    {
        int oldIndex = SelectionIndexGet();
        SelectorWidget::SelectionMove(delta, fromUser);
        int newIndex = SelectionIndexGet();
        if (!wrapAround || (oldIndex < 0) || (newIndex < 0))
            return;
        // Across the wrap the ring turns the short way: start from the same
        // place one turn further on.
        if ((delta < 0) && (oldIndex < newIndex))
            ringAngle = fmodf(ringAngle, 360.0f) - 360.0f;
        else if ((delta >= 1) && (newIndex < oldIndex))
            ringAngle = fmodf(ringAngle, 360.0f) + 360.0f;
    }

    // The centre is moved into the container's space by subtracting the container's position. Item
    // i sits at 270 + ringAngle + i * 360 / count degrees, and 270 is the bottom because y is
    // negated. For example, with 4 items and ringAngle 0, item 0 is at the bottom with d 1, item 1
    // is at 360 on the right with d 0.5, and item 2 is at 450, the top, with d 0. Scale and colour
    // are blended by d between the back and front values.
    void RingSelectorWidget::ItemsLayout()
    {
        if (!itemContainer)
            return;
        int count = itemContainer->ChildCountGet();
        if (count <= 0)
            return;
        Point2F containerAt = itemContainer->PositionGet();
        Point2F centre(ringBounds.x + ringBounds.width / 2.0f - containerAt.x, ringBounds.y + ringBounds.height / 2.0f - containerAt.y);
        Point2F radius(ringBounds.width / 2.0f, ringBounds.height / 2.0f);
        for (int i = 0; i < count; i++)
        {
            Widget* item = itemContainer->ChildGet(i);
            float angle = 270.0f + ringAngle + (float)i * 360.0f / (float)count;
            float sine = SinDeg(angle);
            Point2F direction(CosDeg(angle), -sine);
            // 1 at the front (bottom of the ellipse), 0 at the back.
            float d = (1.0f - sine) / 2.0f;
            item->PositionSet(Point2F(centre.x + direction.x * radius.x, centre.y + direction.y * radius.y));
            item->ScaleSet(Point2F(itemBackScale.x + (itemFrontScale.x - itemBackScale.x) * d,
                                   itemBackScale.y + (itemFrontScale.y - itemBackScale.y) * d));
            item->ColorSet(ColorRGBA8(ChannelBlend(itemBackColor.red, itemFrontColor.red, d),
                                      ChannelBlend(itemBackColor.green, itemFrontColor.green, d),
                                      ChannelBlend(itemBackColor.blue, itemFrontColor.blue, d),
                                      ChannelBlend(itemBackColor.alpha, itemFrontColor.alpha, d)));
        }
    }
}
