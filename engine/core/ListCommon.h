#pragma once

#include "core/Assert.h"

// What List and ListStatic share: a doubly linked list between two sentinel
// nodes. Where a node comes from and where it goes is the derived list's
// business (NodeTake builds the value in a node, NodeGive takes a node back
// after it has been unlinked and counted out).
//
// Forward iteration:
//   for (List<T>::Iterator it = list.Begin(); it.ValidCheck(); it.Next()) ...
// Removing the current element while walking forward: list.Remove(it) moves
// the iterator on to the following element (do not call Next then).

namespace Ambrel
{
    template<class T>
    struct ListNode
    {
        ListNode* previous;
        ListNode* next;
        T value;
    };

    template<class T, class Derived>
    class ListCommon
    {
    public:
        typedef ListNode<T> Node;

        class Iterator
        {
        public:
            Iterator() : node(nullptr) {}
            explicit Iterator(Node* node) : node(node) {}

            // False on the sentinels (past either end) and when null.
            bool ValidCheck() const { return node && node->previous && node->next; }
            void Next()
            {
                if (node && node->next)
                    node = node->next;
            }
            void Previous()
            {
                if (node && node->previous)
                    node = node->previous;
            }
            T& ValueGet() { return node->value; }
            T& operator*() { return node->value; }
            T* operator->() { return &node->value; }

            Node* node;
        };

        ListCommon() : size(0) { Link(); }

        ListCommon(const ListCommon&) = delete;
        ListCommon& operator=(const ListCommon&) = delete;

        // Removes every element (nodes go back under the derived list's rule).
        void Clear()
        {
            while (head.next != &tail)
                Remove(head.next);
        }

        int SizeGet() const { return size; }
        bool EmptyCheck() const { return size == 0; }

        // The first element node, or the tail sentinel when empty.
        Node* FirstGet() { return head.next; }
        // The last element node, or the head sentinel when empty.
        Node* LastNodeGet() { return tail.previous; }
        Node* HeadGet() { return &head; }
        Node* TailGet() { return &tail; }

        Iterator Begin() { return Iterator(head.next); }
        Iterator ReverseBegin() { return Iterator(tail.previous); }

        Node* AddFirst(const T& value) { return Add(&head, value, true); }
        Node* AddLast(const T& value) { return Add(&tail, value, false); }

        // Adds a value after / before an element node (or a sentinel).
        Node* InsertAfter(Node* reference, const T& value)
        {
            AMBREL_ASSERT(reference->next);
            if (!reference || !reference->next)
                return nullptr;
            return Add(reference, value, true);
        }

        Node* InsertBefore(Node* reference, const T& value)
        {
            AMBREL_ASSERT(reference->previous);
            if (!reference || !reference->previous)
                return nullptr;
            return Add(reference, value, false);
        }

        void Remove(Node* node)
        {
            AMBREL_ASSERT(node);
            if (!node)
                return;
            AMBREL_ASSERT(node->previous && node->next);
            if (!node->previous || !node->next)
                return;
            node->previous->next = node->next;
            node->next->previous = node->previous;
            size--;
            static_cast<Derived*>(this)->NodeGive(node);
        }

        // Removes the iterator's element and moves the iterator to the next one.
        void Remove(Iterator& iterator)
        {
            AMBREL_ASSERT(iterator.node);
            if (!iterator.node)
                return;
            Node* node = iterator.node;
            iterator.node = node->next;
            Remove(node);
        }

        // Removes the first element equal to value; false when none is.
        bool RemoveValue(const T& value)
        {
            Node* node = Find(value);
            if (!node)
                return false;
            Remove(node);
            return true;
        }

        T& FirstValueGet()
        {
            AMBREL_ASSERT(head.next && head.next->next);
            return head.next->value;
        }

        T& LastGet()
        {
            AMBREL_ASSERT(tail.previous && tail.previous->previous);
            return tail.previous->value;
        }

        T RemoveLast()
        {
            AMBREL_ASSERT(tail.previous && tail.previous->previous);
            if (!tail.previous || !tail.previous->previous)
                return T();
            T value = tail.previous->value;
            Remove(tail.previous);
            return value;
        }

        T RemoveFirst()
        {
            AMBREL_ASSERT(head.next && head.next->next);
            if (!head.next || !head.next->next)
                return T();
            T value = head.next->value;
            Remove(head.next);
            return value;
        }

        Node* Find(const T& value)
        {
            for (Node* node = head.next; node != &tail; node = node->next)
            {
                if (node->value == value)
                    return node;
            }
            return nullptr;
        }

    protected:
        // Empty, with the sentinels linked to each other.
        void Link()
        {
            size = 0;
            head.previous = nullptr;
            head.next = &tail;
            tail.previous = &head;
            tail.next = nullptr;
        }

        int size;

    private:
        Node* Add(Node* reference, const T& value, bool after)
        {
            Node* node = static_cast<Derived*>(this)->NodeTake(value);
            if (!node)
                return nullptr;
            if (after)
            {
                node->previous = reference;
                node->next = reference->next;
                reference->next->previous = node;
                reference->next = node;
            }
            else
            {
                node->next = reference;
                node->previous = reference->previous;
                reference->previous->next = node;
                reference->previous = node;
            }
            size++;
            return node;
        }

        Node head;
        Node tail;
    };
}
