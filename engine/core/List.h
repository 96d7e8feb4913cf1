#pragma once

#include <new>

#include "core/Allocator.h"
#include "core/Assert.h"

// A doubly linked list between two sentinel nodes, with a pool of spare nodes.
// Without PoolCapacitySet every freed node goes back to the allocator; with
// it, up to poolCapacity nodes (elements plus spares) are kept for reuse.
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

    template<class T>
    class List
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

        List() : size(0), poolCapacity(0), availableCount(0), availableHead(nullptr), allocator(nullptr)
        {
            Link();
        }

        List(const List&) = delete;
        List& operator=(const List&) = delete;

        void Init(Allocator* allocator = allocatorDefault)
        {
            size = 0;
            poolCapacity = 0;
            availableCount = 0;
            availableHead = nullptr;
            this->allocator = allocator;
            Link();
        }

        void Deinit()
        {
            Clear();
            PoolCapacitySet(0);
            allocator = nullptr;
        }

        // Removes every element (nodes go to the pool under its rule).
        void Clear()
        {
            while (head.next != &tail)
                Remove(head.next);
        }

        int SizeGet() const { return size; }
        bool EmptyCheck() const { return size == 0; }
        int PoolCapacityGet() const { return poolCapacity; }
        int AvailableCountGet() const { return availableCount; }

        // The first element node, or the tail sentinel when empty.
        Node* FirstGet() { return head.next; }
        // The last element node, or the head sentinel when empty.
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

        // Adds a value after / before an element node (or a sentinel).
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
            size--;
            NodeGive(node);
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

        void PoolCapacitySet(int n)
        {
            if (n < 0)
                n = 0;
            poolCapacity = n;
            int held = size + availableCount;
            if (held < n)
            {
                if (!allocator)
                    return;
                for (int i = held; i < n; i++)
                {
                    Node* node = static_cast<Node*>(allocator->Allocate(sizeof(Node)));
                    if (!node)
                        break;
                    node->next = availableHead;
                    availableHead = node;
                    availableCount++;
                }
            }
            else
            {
                int excess = held - n;
                while (excess > 0 && availableHead)
                {
                    Node* node = availableHead;
                    availableHead = node->next;
                    availableCount--;
                    excess--;
                    if (allocator)
                        allocator->Free(node);
                }
            }
        }

    private:
        void Link()
        {
            head.previous = nullptr;
            head.next = &tail;
            tail.previous = &head;
            tail.next = nullptr;
        }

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
            Node* node = availableHead;
            if (node)
            {
                availableHead = node->next;
                availableCount--;
            }
            else
            {
                AMBREL_ASSERT(allocator);
                if (!allocator)
                    return nullptr;
                node = static_cast<Node*>(allocator->Allocate(sizeof(Node)));
                if (!node)
                    return nullptr;
            }
            new (static_cast<void*>(&node->value)) T(value);
            size++;
            return node;
        }

        void NodeGive(Node* node)
        {
            node->value.~T();
            if (size + availableCount >= poolCapacity)
            {
                if (allocator)
                    allocator->Free(node);
                return;
            }
            node->previous = nullptr;
            node->next = availableHead;
            availableHead = node;
            availableCount++;
        }

        int size;
        int poolCapacity;
        int availableCount;
        Node* availableHead;
        Node head;
        Node tail;
        Allocator* allocator;
    };
}
