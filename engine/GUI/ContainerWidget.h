#pragma once

#include "core/Table.h"
#include "GUI/Widget.h"

// A widget that owns an ordered list of children: built from the
// "Children" array of its specification through the GUI manager's widget
// factory, drawn and updated first to last (the last one on top), hit-tested
// last to first, found by dotted path. Removed children are queued for
// destruction at the frame's safe point.
//
// Specification keys after the widget's: "ChildrenDrawOrderReverse" (bool),
// "Children" (array of objects with "Name", "Type" and the type's keys),
// "Bounds" (without it the bounds are the union of the children's).

namespace Ambrel
{
    class ContainerWidgetComparator;

    class ContainerWidget : public Widget
    {
    public:
        ContainerWidget();
        ~ContainerWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Update(int t) override;
        void Draw() override;
        const char* TypeNameGet() override;
        void OnLanguageChange() override;
        Widget* PointTest(const Point2F& point) override;
        Widget* ChildGet(int index) override;
        int ChildCountGet() override;
        bool ChildRemoveAt(int index) override;
        void PointerRecordsForget() override;
        void OnRemoveBegin() override;
        void OnRemoveEnd() override;
        bool MouseOverSubtreeCheck(GUIMouse* pointer) override;
        bool DescendantCheck(Widget* widget) override;
        void TransitionStart(const char* transitionName) override;
        bool TransitionActiveCheck() override;
        void TransitionFinish() override;
        void TransitionsRecompute() override;

        virtual void ChildInsert(int index, Widget* child);
        virtual void ChildAdd(Widget* child);
        virtual void ChildAddFirst(Widget* child);
        virtual void ChildAddLast(Widget* child);
        virtual bool ChildInsertBefore(Widget* existing, Widget* child);
        virtual bool ChildInsertBeforeByName(const char* existingName, Widget* child);
        virtual bool ChildInsertAfter(Widget* existing, Widget* child);
        virtual bool ChildInsertAfterByName(const char* existingName, Widget* child);
        virtual bool ChildRemoveFirst();
        virtual bool ChildRemoveLast();
        virtual bool ChildRemove(Widget* child);
        virtual bool ChildRemoveByName(const char* childName);
        virtual void ChildrenRemoveAll();
        virtual bool ChildDetach(Widget* child);
        virtual Widget* ChildFirstGet();
        virtual Widget* ChildLastGet();
        virtual Widget* ChildGetByName(const char* childName);
        virtual int ChildIndexGet(Widget* child);
        virtual int ChildIndexGetByName(const char* childName);
        virtual void ChildrenReserve(int count);
        virtual Widget* DescendantGetByPath(const char* path);
        virtual void ChildrenSort(ContainerWidgetComparator* comparator);
        virtual Box2F ChildrenBoundsGet();
        virtual void ChildAddBefore(Widget* child);
        virtual void ChildAddAfter(Widget* child);
        virtual void ChildRemoveBefore(Widget* child);
        virtual void ChildRemoveAfter(Widget* child);

        bool ChildrenDrawOrderReverseGet() const { return childrenDrawOrderReverse; }
        void ChildrenDrawOrderReverseSet(bool on) { childrenDrawOrderReverse = on; }

    protected:
        // Builds the children of a "Children" array.
        void ChildrenBuild(JSONValue* childrenValue);
        // The children as they are now, safe to walk while handlers change
        // the real list: the container's own copy, or local when a walk of
        // the copy is already running. Give it back with SnapshotRelease.
        Table<Widget*>* SnapshotTake(Table<Widget*>& local);
        void SnapshotRelease(Table<Widget*>* snapshot, Table<Widget*>& local);
        // Reports a part a widget of this type needs that its specification
        // lacks: "<type>::Init -- Missing "<part>"", with the widget's name
        // when it was given one.
        void MissingPartReport(const char* part);

        bool childrenDrawOrderReverse;
        Table<Widget*> children;
        Table<Widget*> childrenCopy;
        bool childrenCopyBusy;
        // The name given to Init (not the defaulted one), for messages.
        bool nameGiven;
    };
}
