/*
 * Supplies ListCommon's node source from the embedded array, so capacity is fixed at N. NodeTake
 * pops the first free node and copy-assigns the value. NodeGive assigns T() and pushes the node
 * back, so each value stays a constructed object. With N elements in, NodeTake returns null and
 * the add fails.
 */
#pragma once

#include "core/Assert.h"
#include "core/ListCommon.h"

// The list of ListCommon over a fixed array of N nodes; no allocator. Free
// nodes are chained from availableHead.next.

namespace Ambrel
{
    template<class T, int N>
    class ListStatic : public ListCommon<T, ListStatic<T, N>>
    {
        typedef ListCommon<T, ListStatic<T, N>> Common;
        friend Common;

    public:
        typedef ListNode<T> Node;
        typedef typename Common::Iterator Iterator;

        ListStatic() { Init(); }

        // Empties the list and chains every node as free.
        void Init()
        {
            Common::Link();
            availableHead.previous = nullptr;
            availableHead.next = nullptr;
            // Chaining from N-1 down leaves nodes[0] first, so additions use the array in index
            // order.
            for (int i = N - 1; i >= 0; i--)
            {
                nodes[i].previous = nullptr;
                nodes[i].next = availableHead.next;
                availableHead.next = &nodes[i];
            }
        }

        void Deinit() { Common::Clear(); }

        int CapacityGet() const { return N; }

    private:
        Node* NodeTake(const T& value)
        {
            AMBREL_ASSERT(availableHead.next);
            Node* node = availableHead.next;
            if (!node)
                return nullptr;
            availableHead.next = node->next;
            node->value = value;
            return node;
        }

        void NodeGive(Node* node)
        {
            // Assigning T() releases what the value held while keeping it a live object for the
            // next assignment.
            node->value = T();
            node->previous = nullptr;
            node->next = availableHead.next;
            availableHead.next = node;
        }

        Node availableHead;
        Node nodes[N];
    };
}
