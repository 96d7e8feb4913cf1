/*
 * Keeps an ordered list of child widgets, builds it from a "Children" array through the GUI
 * manager's widget creators, and passes frames, language changes, transitions and removal notices
 * down to each child. Update, Draw and OnLanguageChange walk a snapshot of the list, so a child
 * may add or remove siblings during its call. That snapshot is the reusable childrenCopy, or a
 * temporary table when childrenCopy is already in use by an outer pass. ChildRemove either hands a
 * child to the GUI manager's destroy queue or destroys it at once. The empty add and remove hooks
 * at the end bracket every insertion and removal.
 */
#include "GUI/ContainerWidget.h"

#include "GUI/ContainerWidgetComparator.h"
#include "GUI/GUIManager.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/JSONValue.h"

#include <cmath>
#include <cstring>

namespace Ambrel
{
    namespace
    {
        // Lets Table::Sort call the comparator as a function object.
        struct ComparatorAdapter
        {
            ContainerWidgetComparator* comparator;
            bool operator()(Widget* a, Widget* b) const { return comparator->Compare(a, b); }
        };
    }

    ContainerWidget::ContainerWidget() : childrenDrawOrderReverse(false), childrenCopyBusy(false), nameGiven(false)
    {
    }

    ContainerWidget::~ContainerWidget()
    {
    }

    bool ContainerWidget::Init(const char* nameNew, Widget* parentNew)
    {
        Widget::Init(nameNew, parentNew);
        // Only decides which form of warning names this widget.
        nameGiven = (nameNew != nullptr) && (nameNew[0] != 0);
        childrenDrawOrderReverse = false;
        children.Init(allocatorTable[HEAP_DEFAULT]);
        childrenCopy.Init(allocatorTable[HEAP_DEFAULT]);
        childrenCopyBusy = false;
        return true;
    }

    bool ContainerWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        // The widget part reads the common keys; the container's own follow.
        ContainerWidget::Init(nameNew, parentNew);
        // A missing or non-object specification keeps the defaults and skips even the common
        // widget keys.
        if (!specification || !specification->ObjectCheck())
            return true;
        SpecificationRead(specification);
        if (KeyTypeCheck(specification, "ChildrenDrawOrderReverse", JSONValue::TYPE_BOOLEAN))
            specification->BooleanGet(&childrenDrawOrderReverse, "ChildrenDrawOrderReverse", false);
        JSONValue* childrenValue = specification->ObjectGet("Children");
        if (!childrenValue->NullCheck() && KeyTypeCheck(specification, "Children", JSONValue::TYPE_ARRAY))
            ChildrenBuild(childrenValue);
        // Only when "Bounds" is absent. Each child's bounds are shifted by its position, so a
        // child with bounds (0,0,20,10) at (5,5) counts as (5,5,20,10).
        bool boundsGiven = !specification->ObjectGet("Bounds")->NullCheck();
        if (!boundsGiven && (children.SizeGet() > 0))
        {
            Box2F box;
            for (int i = 0; i < children.SizeGet(); i++)
            {
                Widget* child = children[i];
                Box2F childBox = child->BoundsGet();
                Point2F at = child->PositionGet();
                childBox.x += at.x;
                childBox.y += at.y;
                box = box.UnionGet(childBox);
            }
            BoundsSet(box);
        }
        return true;
    }

    void ContainerWidget::ChildrenBuild(JSONValue* childrenValue)
    {
        const char* typeName = TypeNameGet();
        int count = childrenValue->SizeGet();
        ChildrenReserve(count);
        for (int i = 0; i < count; i++)
        {
            JSONValue* element = childrenValue->ArrayGet(i);
            const char* childName = element->ObjectGet("Name")->StringGet();
            const char* childType = element->ObjectGet("Type")->StringGet();
            // A child without a type is skipped. The warning names the child, and this container
            // too when it has a name of its own.
            if (!childType)
            {
                if (!childName)
                    WarningPrintf("%s -- Missing type for widget\n", typeName);
                else if (!nameGiven)
                    WarningPrintf("%s -- Missing type for widget \"%s\"\n", typeName, childName);
                else
                    WarningPrintf("%s -- Missing type for widget \"%s\" in: %s\n", typeName, childName, NameGet());
                continue;
            }
            WidgetCreator creator = theGUIManager.WidgetCreatorGet(childType);
            if (!creator)
            {
                WarningPrintf("%s -- Unrecognized widget type name: \"%s\"\n", typeName, childType);
                continue;
            }
            Widget* child = creator();
            if (!child)
            {
                WarningPrintf("%s -- Failed to create widget of type: \"%s\"\n", typeName, childType);
                continue;
            }
            // The child is initialised with this as its parent before it is added, so its own
            // children are built before ChildAdd runs the add hooks.
            child->Init(childName, this, element);
            ChildAdd(child);
        }
    }

    void ContainerWidget::Deinit()
    {
        // The children are removed while the tables still exist, and only then are the tables
        // released.
        ChildrenRemoveAll();
        children.Deinit();
        childrenCopy.Deinit();
        Widget::Deinit();
    }

    // A nested pass finds childrenCopy busy: for example, a child's Update that draws or updates
    // this container again. It then gets the caller's local table, so the outer pass's copy is not
    // overwritten.
    Table<Widget*>* ContainerWidget::SnapshotTake(Table<Widget*>& local)
    {
        Table<Widget*>* snapshot = &childrenCopy;
        if (childrenCopyBusy)
        {
            local.Init(allocatorTable[HEAP_TEMP]);
            snapshot = &local;
        }
        else
        {
            childrenCopyBusy = true;
        }
        snapshot->Clear();
        if (children.SizeGet() > 0)
            snapshot->Insert(children.DataGet(), children.SizeGet(), 0);
        return snapshot;
    }

    void ContainerWidget::SnapshotRelease(Table<Widget*>* snapshot, Table<Widget*>& local)
    {
        // Only the pass that took childrenCopy frees it. A local table is initialised in
        // SnapshotTake only when used, and released only then.
        if (snapshot == &childrenCopy)
        {
            childrenCopyBusy = false;
            childrenCopy.Clear();
        }
        else
        {
            local.Deinit();
        }
    }

    void ContainerWidget::Update(int t)
    {
        Widget::Update(t);
        Table<Widget*> local;
        Table<Widget*>* snapshot = SnapshotTake(local);
        for (int i = 0; i < snapshot->SizeGet(); i++)
        {
            Widget* child = (*snapshot)[i];
            // A child removed earlier in this pass stays in the snapshot, so children pending
            // destruction are skipped.
            if (!child->DestroyPendingCheck())
                child->Update(t);
        }
        SnapshotRelease(snapshot, local);
    }

    void ContainerWidget::Draw()
    {
        if (!VisibleCheck())
            return;
        Widget::Draw();
        Table<Widget*> local;
        Table<Widget*>* snapshot = SnapshotTake(local);
        int count = snapshot->SizeGet();
        for (int k = 0; k < count; k++)
        {
            // With childrenDrawOrderReverse the last child is drawn first, and so ends up
            // underneath.
            Widget* child = (*snapshot)[childrenDrawOrderReverse ? (count - 1 - k) : k];
            if (child->DestroyPendingCheck())
                continue;
            child->DrawBegin();
            child->Draw();
            child->DrawEnd();
        }
        SnapshotRelease(snapshot, local);
    }

    const char* ContainerWidget::TypeNameGet()
    {
        return "ContainerWidget";
    }

    void ContainerWidget::OnLanguageChange()
    {
        Widget::OnLanguageChange();
        Table<Widget*> local;
        Table<Widget*>* snapshot = SnapshotTake(local);
        for (int i = 0; i < snapshot->SizeGet(); i++)
        {
            Widget* child = (*snapshot)[i];
            if (!child->DestroyPendingCheck())
                child->OnLanguageChange();
        }
        SnapshotRelease(snapshot, local);
    }

    // Moves the point into this widget's space by taking off its position, undoing its rotation
    // and dividing by its scale. For example, at 90 degrees the local point (0,10) becomes (10,0).
    // A zero scale component is left undivided.
    Widget* ContainerWidget::PointTest(const Point2F& point)
    {
        if (!VisibleCheck() || !PointTestEnabledCheck())
            return nullptr;
        Point2F at = PositionGet();
        Point2F local(point.x - at.x, point.y - at.y);
        float angle = RotationGet();
        if (angle != 0.0f)
        {
            float radians = -angle * 3.14159265358979f / 180.0f;
            float c = std::cos(radians);
            float s = std::sin(radians);
            local = Point2F(local.x * c - local.y * s, local.x * s + local.y * c);
        }
        Point2F factor = ScaleGet();
        if (factor.x != 0.0f)
            local.x /= factor.x;
        if (factor.y != 0.0f)
            local.y /= factor.y;
        // The topmost drawn child first.
        int count = children.SizeGet();
        // The children are tested in the reverse of drawing order, so the child drawn last, which
        // is on top, gets the hit.
        for (int k = 0; k < count; k++)
        {
            Widget* child = children[childrenDrawOrderReverse ? k : (count - 1 - k)];
            if (child->DestroyPendingGet())
                continue;
            Widget* hit = child->PointTest(local);
            if (hit)
                return hit;
        }
        // With no child hit, the widget's own test gets the point in the parent's space, as this
        // method received it.
        return Widget::PointTest(point);
    }

    Widget* ContainerWidget::ChildGet(int index)
    {
        if ((index < 0) || (index >= children.SizeGet()))
            return nullptr;
        return children[index];
    }

    int ContainerWidget::ChildCountGet()
    {
        return children.SizeGet();
    }

    bool ContainerWidget::ChildRemoveAt(int index)
    {
        // An out-of-range index gives null, which ChildRemove turns into false.
        return ChildRemove(ChildGet(index));
    }

    void ContainerWidget::PointerRecordsForget()
    {
        Widget::PointerRecordsForget();
        for (int i = 0; i < children.SizeGet(); i++)
            children[i]->PointerRecordsForget();
    }

    void ContainerWidget::OnRemoveBegin()
    {
        Widget::OnRemoveBegin();
        for (int i = 0; i < children.SizeGet(); i++)
            children[i]->OnRemoveBegin();
    }

    void ContainerWidget::OnRemoveEnd()
    {
        Widget::OnRemoveEnd();
        for (int i = 0; i < children.SizeGet(); i++)
            children[i]->OnRemoveEnd();
    }

    bool ContainerWidget::MouseOverSubtreeCheck(GUIMouse* pointer)
    {
        // True only when the pointer is over a descendant; the container itself does not count.
        return pointer && pointer->over && DescendantCheck(pointer->over);
    }

    bool ContainerWidget::DescendantCheck(Widget* widget)
    {
        // Searches depth first through every level below this container.
        if (!widget)
            return false;
        for (int i = 0; i < children.SizeGet(); i++)
        {
            if ((children[i] == widget) || children[i]->DescendantCheck(widget))
                return true;
        }
        return false;
    }

    void ContainerWidget::TransitionStart(const char* transitionName)
    {
        Widget::TransitionStart(transitionName);
        for (int i = 0; i < children.SizeGet(); i++)
            children[i]->TransitionStart(transitionName);
    }

    bool ContainerWidget::TransitionActiveCheck()
    {
        if (Widget::TransitionActiveCheck())
            return true;
        for (int i = 0; i < children.SizeGet(); i++)
        {
            if (children[i]->TransitionActiveCheck())
                return true;
        }
        return false;
    }

    void ContainerWidget::TransitionFinish()
    {
        Widget::TransitionFinish();
        for (int i = 0; i < children.SizeGet(); i++)
            children[i]->TransitionFinish();
    }

    void ContainerWidget::TransitionsRecompute()
    {
        Widget::TransitionsRecompute();
        for (int i = 0; i < children.SizeGet(); i++)
            children[i]->TransitionsRecompute();
    }

    // ---------------------------------------------------------------- children

    void ContainerWidget::ChildInsert(int index, Widget* child)
    {
        // The index may equal the size, which appends. The hooks run before the insertion and
        // after the parent is set.
        if (!child || (index < 0) || (index > children.SizeGet()))
            return;
        ChildAddBefore(child);
        children.Insert(&child, 1, index);
        child->ParentSet(this);
        ChildAddAfter(child);
    }

    void ContainerWidget::MissingPartReport(const char* part)
    {
        if (nameGiven)
            WarningPrintf("%s::Init -- Missing \"%s\" for widget \"%s\"\n", TypeNameGet(), part, NameGet());
        else
            WarningPrintf("%s::Init -- Missing \"%s\"\n", TypeNameGet(), part);
    }

    void ContainerWidget::ChildAdd(Widget* child)
    {
        ChildAddLast(child);
    }

    void ContainerWidget::ChildAddFirst(Widget* child)
    {
        ChildInsert(0, child);
    }

    void ContainerWidget::ChildAddLast(Widget* child)
    {
        ChildInsert(children.SizeGet(), child);
    }

    bool ContainerWidget::ChildInsertBefore(Widget* existing, Widget* child)
    {
        // A null or foreign existing widget gives -1, so nothing is inserted and the result is
        // false.
        int index = ChildIndexGet(existing);
        if (index < 0)
            return false;
        ChildInsert(index, child);
        return true;
    }

    bool ContainerWidget::ChildInsertBeforeByName(const char* existingName, Widget* child)
    {
        return ChildInsertBefore(ChildGetByName(existingName), child);
    }

    bool ContainerWidget::ChildInsertAfter(Widget* existing, Widget* child)
    {
        int index = ChildIndexGet(existing);
        if (index < 0)
            return false;
        ChildInsert(index + 1, child);
        return true;
    }

    bool ContainerWidget::ChildInsertAfterByName(const char* existingName, Widget* child)
    {
        return ChildInsertAfter(ChildGetByName(existingName), child);
    }

    bool ContainerWidget::ChildRemoveFirst()
    {
        return ChildRemove(ChildFirstGet());
    }

    bool ContainerWidget::ChildRemoveLast()
    {
        return ChildRemove(ChildLastGet());
    }

    bool ContainerWidget::ChildRemove(Widget* child)
    {
        int index = ChildIndexGet(child);
        // Refuses widgets that are not children here, and widgets already being removed.
        if ((index < 0) || child->RemovingCheck())
            return false;
        // Handlers and scripts that run during the removal (a layer's
        // "OnDeinit" that pops the top layer, which is still this one) must
        // not start it again.
        child->RemovingSet(true);
        // Its own children first, last to first.
        for (int i = child->ChildCountGet() - 1; i >= 0; i--)
            child->ChildRemoveAt(i);
        ChildRemoveBefore(child);
        child->OnRemoveBegin();
        // With a live GUI manager the child only goes on the destroy queue here and stays
        // allocated; otherwise it is marked pending and destroyed below.
        bool queued = theGUIManager.InitializedCheck();
        if (queued)
        {
            theGUIManager.DestroyQueueAdd(child);
        }
        else
        {
            child->DestroyPendingSet();
        }
        // The index is looked up again, because the removal handlers above may have moved or
        // removed the child already.
        index = ChildIndexGet(child);
        if (index >= 0)
            children.Remove(index);
        child->OnRemoveEnd();
        ChildRemoveAfter(child);
        child->RemovingSet(false);
        if (!queued)
        {
            // No GUI manager holds pointers or runs a frame: nothing can
            // still refer to it, so it goes at once.
            child->Deinit();
            // The child is deleted only when it asks to be; otherwise it is only deinitialised.
            if (child->DeleteOnDestroyCheck())
                delete child;
        }
        return true;
    }

    bool ContainerWidget::ChildRemoveByName(const char* childName)
    {
        return ChildRemove(ChildGetByName(childName));
    }

    void ContainerWidget::ChildrenRemoveAll()
    {
        while (children.SizeGet() > 0)
        {
            // When ChildRemove refuses a child already being removed, its entry is dropped
            // directly so the loop still ends.
            if (!ChildRemove(children.LastGet()))
                children.RemoveLast();
        }
    }

    // Takes the child out of the list only: no hooks, no parent change and no destruction.
    bool ContainerWidget::ChildDetach(Widget* child)
    {
        int index = ChildIndexGet(child);
        if (index < 0)
            return false;
        children.Remove(index);
        return true;
    }

    Widget* ContainerWidget::ChildFirstGet()
    {
        return children.SizeGet() > 0 ? children[0] : nullptr;
    }

    Widget* ContainerWidget::ChildLastGet()
    {
        return children.SizeGet() > 0 ? children.LastGet() : nullptr;
    }

    Widget* ContainerWidget::ChildGetByName(const char* childName)
    {
        int index = ChildIndexGetByName(childName);
        return index >= 0 ? children[index] : nullptr;
    }

    int ContainerWidget::ChildIndexGet(Widget* child)
    {
        if (!child)
            return -1;
        return children.Find(child);
    }

    int ContainerWidget::ChildIndexGetByName(const char* childName)
    {
        if (!childName)
            return -1;
        for (int i = 0; i < children.SizeGet(); i++)
        {
            const char* n = children[i]->NameGet();
            if (n && (strcmp(n, childName) == 0))
                return i;
        }
        return -1;
    }

    void ContainerWidget::ChildrenReserve(int count)
    {
        if (count > 0)
            children.Reserve(count);
    }

    // Path "Document.Doc" matches a child named "Document" up to the dot and goes on with "Doc"
    // inside it. A name "Doc" against the path "Document" stops at k = 3 and is skipped.
    Widget* ContainerWidget::DescendantGetByPath(const char* path)
    {
        if (!path)
            return nullptr;
        // Scripts look widgets up by path on every call: each name is
        // compared in place with the first part of the path (up to its first
        // "."), stopping at the first difference.
        for (int i = 0; i < children.SizeGet(); i++)
        {
            Widget* child = children[i];
            const char* n = child->NameOwnGet();
            if (!n)
                continue;
            size_t k = 0;
            while ((n[k] != 0) && (n[k] == path[k]) && (path[k] != '.'))
                k++;
            if ((n[k] != 0) || ((path[k] != 0) && (path[k] != '.')))
                continue;
            if (path[k] == 0)
                return child;
            ContainerWidget* container = dynamic_cast<ContainerWidget*>(child);
            // Only the first child whose name matches is followed: a later child of the same name
            // is never searched, and a match that is not a container gives null.
            return container ? container->DescendantGetByPath(path + k + 1) : nullptr;
        }
        return nullptr;
    }

    // A null comparator leaves the order unchanged. Sorting changes the drawing and hit order too.
    void ContainerWidget::ChildrenSort(ContainerWidgetComparator* comparator)
    {
        if (!comparator)
            return;
        ComparatorAdapter adapter = {comparator};
        children.Sort(adapter);
    }

    Box2F ContainerWidget::ChildrenBoundsGet()
    {
        Box2F box;
        for (int i = 0; i < children.SizeGet(); i++)
        {
            Widget* child = children[i];
            Box2F childBox = child->BoundsGet();
            ContainerWidget* container = dynamic_cast<ContainerWidget*>(child);
            // A container child's own children are in its local space, so they are merged before
            // the shift by its position. Rotation and scale are not applied.
            if (container)
                childBox = childBox.UnionGet(container->ChildrenBoundsGet());
            Point2F at = child->PositionGet();
            childBox.x += at.x;
            childBox.y += at.y;
            box = box.UnionGet(childBox);
        }
        return box;
    }

    // These four hooks do nothing here. ChildInsert and ChildRemove call them around each
    // insertion and removal.
    void ContainerWidget::ChildAddBefore(Widget* child)
    {
        (void)child;
    }

    void ContainerWidget::ChildAddAfter(Widget* child)
    {
        (void)child;
    }

    void ContainerWidget::ChildRemoveBefore(Widget* child)
    {
        (void)child;
    }

    void ContainerWidget::ChildRemoveAfter(Widget* child)
    {
        (void)child;
    }
}
