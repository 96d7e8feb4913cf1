#pragma once

#include "core/Assert.h"
#include "core/List.h"

// The list of List.h over a fixed array of N nodes; no allocator. Free nodes
// are chained from availableHead.next.

namespace Ambrel
{
    template<class T, int N>
    class ListStatic
    {
    public:
        typedef ListNode<T> Node;
        typedef typename List<T>::Iterator Iterator;

        ListStatic() { Init(); }

        ListStatic(const ListStatic&) = delete;
        ListStatic& operator=(const ListStatic&) = delete;

        // Empties the list and chains every node as free.
        void Init()
        {
            size = 0;
            head.previous = nullptr;
            head.next = &tail;
            tail.previous = &head;
            tail.next = nullptr;
            availableHead.previous = nullptr;
            availableHead.next = nullptr;
            for (int i = N - 1; i >= 0; i--)
            {
                nodes[i].previous = nullptr;
                nodes[i].next = availableHead.next;
                availableHead.next = &nodes[i];
            }
        }

        void Deinit() { Clear(); }

        void Clear()
        {
            while (head.next != &tail)
                Remove(head.next);
        }

        int SizeGet() const { return size; }
        int CapacityGet() const { return N; }
        bool EmptyCheck() const { return size == 0; }

        Node* FirstGet() { return head.next; }
        Node* LastNodeGet() { return tail.previous; }
        Node* HeadGet() { return &head; }
        Node* TailGet() { return &tail; }
        Iterator Begin() { return Iterator(head.next); }
        Iterator ReverseBegin() { return Iterator(tail.previous); }

        Node* AddFirst(const T& value)
        {
            Node* node = NodeTake(value);
            if (node)
                LinkAfter(&head, node);
            return node;
        }

        Node* AddLast(const T& value)
        {
            Node* node = NodeTake(value);
            if (node)
                LinkBefore(&tail, node);
            return node;
        }

        Node* InsertAfter(Node* reference, const T& value)
        {
            AMBREL_ASSERT(reference->next);
            if (!reference || !reference->next)
                return nullptr;
            Node* node = NodeTake(value);
            if (node)
                LinkAfter(reference, node);
            return node;
        }

        Node* InsertBefore(Node* reference, const T& value)
        {
            AMBREL_ASSERT(reference->previous);
            if (!reference || !reference->previous)
                return nullptr;
            Node* node = NodeTake(value);
            if (node)
                LinkBefore(reference, node);
            return node;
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
            node->value = T();
            node->previous = nullptr;
            node->next = availableHead.next;
            availableHead.next = node;
            size--;
        }

        void Remove(Iterator& iterator)
        {
            AMBREL_ASSERT(iterator.node);
            if (!iterator.node)
                return;
            Node* node = iterator.node;
            iterator.node = node->next;
            Remove(node);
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

        Node* Find(const T& value)
        {
            for (Node* node = head.next; node != &tail; node = node->next)
            {
                if (node->value == value)
                    return node;
            }
            return nullptr;
        }

    private:
        static void LinkAfter(Node* reference, Node* node)
        {
            node->previous = reference;
            node->next = reference->next;
            reference->next->previous = node;
            reference->next = node;
        }

        static void LinkBefore(Node* reference, Node* node)
        {
            node->next = reference;
            node->previous = reference->previous;
            reference->previous->next = node;
            reference->previous = node;
        }

        Node* NodeTake(const T& value)
        {
            AMBREL_ASSERT(availableHead.next);
            Node* node = availableHead.next;
            if (!node)
                return nullptr;
            availableHead.next = node->next;
            node->value = value;
            size++;
            return node;
        }

        int size;
        Node head;
        Node tail;
        Node availableHead;
        Node nodes[N];
    };
}
