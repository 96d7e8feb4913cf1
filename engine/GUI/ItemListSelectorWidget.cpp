/*
 * Lays out a selector's items in a row or a column inside a scroll box and moves a cursor sprite
 * to the selected item. Init builds the scroll box from the specification, then an item container
 * and an optional cursor in its clip container, then reads the items. Each Update advances the
 * cursor's glide and its looping bob and lays everything out again. SelectItem aims the glide from
 * the old item to the new one and starts an animated scroll of the same duration.
 * ChildRemoveBefore drops the inner pointers when the scroll box leaves, because those widgets
 * live inside it.
 */
#include "GUI/ItemListSelectorWidget.h"

#include "GUI/RadioButtonContainerWidget.h"
#include "GUI/ScrollBoxClipContainerWidget.h"
#include "GUI/ScrollBoxWidget.h"
#include "GUI/SelectorItemWidget.h"
#include "GUI/SpriteWidget.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/ProgressionManager.h"
#include "data/JSONValue.h"

#include <cstring>

namespace Ambrel
{
    namespace
    {
        // A whole number of milliseconds, never below 0.
        uint32_t DurationGet(JSONValue* spec, const char* key, bool keyTypeOk)
        {
            // A missing key, a wrong type or an unreadable number all give 0, which makes the
            // transition instant.
            double number = 0.0;
            if (!keyTypeOk || !spec->NumberGet(&number, key, 0.0))
                return 0;
            // Written as a negated comparison so that NaN fails it as well, giving 0 for NaN, 0
            // and negatives alike.
            if (!(number > 0.0))
                return 0;
            // Kept within an int: the scroll takes the same duration.
            return (number < 2147483647.0) ? (uint32_t)number : 2147483647u;
        }
    }

    ItemListSelectorWidget::ItemListSelectorWidget()
        : scrollBox(nullptr), itemContainer(nullptr), cursorSprite(nullptr), positioning(POSITIONING_VERTICAL)
    {
    }

    ItemListSelectorWidget::~ItemListSelectorWidget()
    {
    }

    // Both Inits call this after the base Init, so a re-initialised widget starts with no parts
    // and vertical layout.
    void ItemListSelectorWidget::ListFieldsClear()
    {
        scrollBox = nullptr;
        itemContainer = nullptr;
        cursorSprite = nullptr;
        positioning = POSITIONING_VERTICAL;
        itemSpacing = Point2F(0.0f, 0.0f);
        cursorOffsetFromItem = Point2F(0.0f, 0.0f);
        contentBoundsGiven = Box2F();
    }

    bool ItemListSelectorWidget::Init(const char* nameNew, Widget* parentNew)
    {
        SelectorWidget::Init(nameNew, parentNew);
        ListFieldsClear();
        // Zero durations: the cursor jumps and does not bob until a specification gives durations.
        Progression* smooth = theProgressionManager.Get("Smooth");
        cursorPositionTransition.Set(0, 0, smooth, Point2F(0.0f, 0.0f), Point2F(0.0f, 0.0f));
        cursorBobbingTransition.Set(0, 0, smooth, Point2F(0.0f, 0.0f), Point2F(0.0f, 0.0f), Point2F(0.0f, 0.0f));
        return true;
    }

    bool ItemListSelectorWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        SelectorWidget::Init(nameNew, parentNew, specification);
        ListFieldsClear();
        const char* typeName = TypeNameGet();
        uint32_t positionDuration = 0;
        uint32_t bobbingDuration = 0;
        Point2F bobbingOffset(0.0f, 0.0f);
        // A specification that is not an object is treated as absent. Every key keeps its default,
        // and no scroll box is built.
        JSONValue* spec = (specification && specification->ObjectCheck()) ? specification : nullptr;
        if (spec)
        {
            if (KeyTypeCheck(spec, "ItemSpacing", JSONValue::TYPE_STRING))
                spec->Point2FGet(&itemSpacing, "ItemSpacing", Point2F(0.0f, 0.0f), typeName, name, false);
            if (KeyTypeCheck(spec, "CursorOffsetFromItem", JSONValue::TYPE_STRING))
                spec->Point2FGet(&cursorOffsetFromItem, "CursorOffsetFromItem", Point2F(0.0f, 0.0f), typeName, name, false);
            positionDuration = DurationGet(spec, "CursorPositionTransitionDuration",
                                           KeyTypeCheck(spec, "CursorPositionTransitionDuration", JSONValue::TYPE_NUMBER));
            bobbingDuration = DurationGet(spec, "CursorBobbingTransitionDuration",
                                          KeyTypeCheck(spec, "CursorBobbingTransitionDuration", JSONValue::TYPE_NUMBER));
            if (KeyTypeCheck(spec, "CursorBobbingTransitionOffset", JSONValue::TYPE_STRING))
                spec->Point2FGet(&bobbingOffset, "CursorBobbingTransitionOffset", Point2F(0.0f, 0.0f), typeName, name, false);
            // Any text other than the two names leaves the positioning vertical.
            if (KeyTypeCheck(spec, "ItemPositioningType", JSONValue::TYPE_STRING))
            {
                const char* type = spec->ObjectGet("ItemPositioningType")->StringGet();
                if (type && (strcmp(type, "Horizontal") == 0))
                    positioning = POSITIONING_HORIZONTAL;
                else if (type && (strcmp(type, "Vertical") == 0))
                    positioning = POSITIONING_VERTICAL;
            }
        }

        // The list lives in the scroll box's content: the items, then the
        // cursor over them.
        JSONValue* boxValue = spec ? spec->ObjectGet("ScrollBox") : nullptr;
        // Without a scroll box there is no clip container. The item container and cursor are then
        // never made, and ItemsLayout and ItemContainerGet have nothing to work on.
        if (boxValue && !boxValue->NullCheck() && KeyTypeCheck(spec, "ScrollBox", JSONValue::TYPE_OBJECT))
        {
            scrollBox = AMBREL_NEW(HEAP_DEFAULT) ScrollBoxWidget();
            scrollBox->Init("ScrollBox", this, boxValue);
            ChildAdd(scrollBox);
        }
        else
        {
            WarningPrintf("ItemListSelectorWidget::Init -- Missing ScrollBox definition.");
        }
        ScrollBoxClipContainerWidget* clip = scrollBox ? scrollBox->ClipContainerGet() : nullptr;
        if (clip)
        {
            // Recorded before any item exists, so ItemsLayout can widen the content to cover the
            // items without ever shrinking it below this.
            contentBoundsGiven = clip->BoundsGet();
            itemContainer = AMBREL_NEW(HEAP_DEFAULT) RadioButtonContainerWidget();
            itemContainer->Init("ItemContainer", clip);
            clip->ChildAdd(itemContainer);
            // spec is not null here, because a clip exists only when the scroll box was built from
            // spec.
            JSONValue* cursorValue = spec->ObjectGet("CursorSprite");
            if (!cursorValue->NullCheck() && KeyTypeCheck(spec, "CursorSprite", JSONValue::TYPE_OBJECT))
            {
                cursorSprite = AMBREL_NEW(HEAP_DEFAULT) SpriteWidget();
                cursorSprite->Init("CursorSprite", clip, cursorValue);
                clip->ChildAdd(cursorSprite);
            }
        }

        Progression* smooth = theProgressionManager.Get("Smooth");
        // The glide starts at (0, 0) and SelectItem sets its end points. The bob is a curve from
        // (0, 0) through bobbingOffset back to (0, 0), so each loop ends where it began.
        cursorPositionTransition.Set(0, positionDuration, smooth, Point2F(0.0f, 0.0f), Point2F(0.0f, 0.0f));
        cursorBobbingTransition.Set(0, bobbingDuration, smooth, Point2F(0.0f, 0.0f), bobbingOffset, Point2F(0.0f, 0.0f));

        // Read after the item container exists, since the items are placed into ItemContainerGet's
        // container.
        ItemsSpecificationRead(specification);
        // The cursor points at the selection; without one it hides.
        if (cursorSprite && !selectedItem)
            cursorSprite->VisibleSet(false);
        ItemsLayout();
        return true;
    }

    void ItemListSelectorWidget::Deinit()
    {
        scrollBox = nullptr;
        itemContainer = nullptr;
        cursorSprite = nullptr;
        SelectorWidget::Deinit();
    }

    const char* ItemListSelectorWidget::TypeNameGet()
    {
        return "ItemListSelectorWidget";
    }

    void ItemListSelectorWidget::ChildRemoveBefore(Widget* child)
    {
        // The item container and the cursor are inside the scroll box, and the selected item is
        // inside the container. All of them leave with it, so no pointer into that subtree is
        // kept.
        if (child && (child == (Widget*)scrollBox))
        {
            scrollBox = nullptr;
            itemContainer = nullptr;
            cursorSprite = nullptr;
            selectedItem = nullptr;
        }
        SelectorWidget::ChildRemoveBefore(child);
    }

    ContainerWidget* ItemListSelectorWidget::ItemContainerGet()
    {
        return itemContainer;
    }

    void ItemListSelectorWidget::Update(int t)
    {
        SelectorWidget::Update(t);
        // A negative frame time is treated as 0 so that the transitions never run backwards.
        uint32_t elapsed = (uint32_t)((t > 0) ? t : 0);
        cursorPositionTransition.Update(elapsed);
        cursorBobbingTransition.Update(elapsed);
        // The bob loops.
        if (cursorBobbingTransition.FinishedCheck())
            cursorBobbingTransition.Restart();
        // Laid out every frame, so the cursor follows the running transitions and the content
        // follows items that change size.
        ItemsLayout();
    }

    void ItemListSelectorWidget::SelectItem(SelectorItemWidget* item, bool fromUser)
    {
        // Read before the base call replaces selectedItem; it is the glide's starting item.
        SelectorItemWidget* old = selectedItem;
        SelectorWidget::SelectItem(item, fromUser);
        if (!item)
        {
            if (cursorSprite)
                cursorSprite->VisibleSet(false);
            return;
        }
        if (cursorSprite)
            cursorSprite->VisibleSet(true);
        // Item positions are in the item container's space; adding the container's position puts
        // them in the clip's space, where the cursor lives.
        Point2F containerAt = itemContainer ? itemContainer->PositionGet() : Point2F(0.0f, 0.0f);
        Point2F to = item->PositionGet();
        // With no previous selection, from equals to, so the first selection puts the cursor
        // straight on the item.
        Point2F from = old ? old->PositionGet() : to;
        to = Point2F(to.x + containerAt.x, to.y + containerAt.y);
        from = Point2F(from.x + containerAt.x, from.y + containerAt.y);
        cursorPositionTransition.EndPointsSet(from, to);
        cursorPositionTransition.Restart();

        // The item to the middle of the view, as far as the content allows.
        ScrollBoxClipContainerWidget* clip = scrollBox ? scrollBox->ClipContainerGet() : nullptr;
        if (!clip)
            return;
        // Example: a view 200 high and an item at y 300 that is 40 high give centre 320 and area y
        // 220 to 420. Intersecting with the content keeps the area within what can be scrolled to.
        Box2F view = clip->ClipAreaGet();
        Box2F itemBounds = item->BoundsGet();
        float centreX = to.x + itemBounds.width / 2.0f;
        float centreY = to.y + itemBounds.height / 2.0f;
        Box2F area(centreX - view.width / 2.0f, centreY - view.height / 2.0f, view.width, view.height);
        area = BoxIntersectionGet(area, clip->BoundsGet());
        // The scroll takes as long as the cursor's glide, so both arrive together.
        scrollBox->ScrollToShowAnimated(area, (int)(cursorPositionTransition.EndGet() - cursorPositionTransition.StartGet()),
                                        theProgressionManager.Get("Smooth"));
    }

    void ItemListSelectorWidget::SelectionSnap()
    {
        // Finish puts the glide at its end, and the layout moves the cursor there in the same
        // call.
        cursorPositionTransition.Finish();
        ItemsLayout();
    }

    void ItemListSelectorWidget::ItemsLayout()
    {
        if (!itemContainer)
            return;
        // Vertical example: spacing (0, 10) and items 40 high are placed at y 0, 50 and 100;
        // horizontal uses widths and adds spacing.y to each step.
        int count = itemContainer->ChildCountGet();
        Point2F at(0.0f, 0.0f);
        Box2F extent;
        for (int i = 0; i < count; i++)
        {
            Widget* item = itemContainer->ChildGet(i);
            Box2F box = item->BoundsGet();
            item->PositionSet(at);
            // The box's own x and y offsets are included, so an item drawn off its origin still
            // falls inside the extent.
            extent = extent.UnionGet(Box2F(at.x + box.x, at.y + box.y, box.width, box.height));
            // The next one follows this one.
            if (positioning == POSITIONING_HORIZONTAL)
                at = Point2F(at.x + box.width + itemSpacing.x, at.y + itemSpacing.y);
            else
                at = Point2F(at.x + itemSpacing.x, at.y + box.height + itemSpacing.y);
        }

        // The content covers the items, so that the box can scroll to each.
        ScrollBoxClipContainerWidget* clip = scrollBox ? scrollBox->ClipContainerGet() : nullptr;
        if (clip)
        {
            Point2F containerAt = itemContainer->PositionGet();
            extent.x += containerAt.x;
            extent.y += containerAt.y;
            // The union never makes the content smaller than the scroll box's own specification
            // gave.
            Box2F content = contentBoundsGiven.UnionGet(extent);
            // Only set on change, so a steady layout does not reset the bounds every frame.
            if (content != clip->BoundsGet())
                clip->BoundsSet(content);
        }

        if (cursorSprite && selectedItem)
        {
            Point2F glide = cursorPositionTransition.ValueGet();
            Point2F bob = cursorBobbingTransition.ValueGet();
            // The cursor sits at the glide's current point plus the fixed offset plus the bob's
            // current point.
            cursorSprite->PositionSet(Point2F(glide.x + cursorOffsetFromItem.x + bob.x, glide.y + cursorOffsetFromItem.y + bob.y));
        }
    }
}
