/*
 * Supplies ListCommon's node source. NodeTake pops a spare from a chain linked through next, or
 * allocates a node, then constructs the value in it. NodeGive destroys the value, then keeps the
 * node as a spare or frees it, depending on whether elements plus spares already reach
 * poolCapacity. Init must run first to link the sentinels and set the allocator. Deinit returns
 * every node.
 */
#pragma once

#include <new>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/ListCommon.h"

// A doubly linked list between two sentinel nodes (ListCommon), with a pool
// of spare nodes. Without PoolCapacitySet every freed node goes back to the
// allocator; with it, up to poolCapacity nodes (elements plus spares) are
// kept for reuse.

namespace Ambrel
{
    template<class T>
    class List : public ListCommon<T, List<T>>
    {
        typedef ListCommon<T, List<T>> Common;
        friend Common;

    public:
        typedef ListNode<T> Node;
        typedef typename Common::Iterator Iterator;

        // With a null allocator, NodeTake returns null whenever no spare exists, so adding fails
        // until Init.
        List() : poolCapacity(0), availableCount(0), availableHead(nullptr), allocator(nullptr) {}

        void Init(Allocator* allocator = allocatorDefault)
        {
            // Link sets size to 0 and relinks the sentinels without giving back any node, so
            // elements or spares still held are not returned.
            Common::Link();
            poolCapacity = 0;
            availableCount = 0;
            availableHead = nullptr;
            this->allocator = allocator;
        }

        void Deinit()
        {
            Common::Clear();
            // Clear runs first so nodes go back while the allocator is still set. With capacity 0
            // every spare is then freed.
            PoolCapacitySet(0);
            allocator = nullptr;
        }

        int PoolCapacityGet() const { return poolCapacity; }
        int AvailableCountGet() const { return availableCount; }

        void PoolCapacitySet(int n)
        {
            if (n < 0)
                n = 0;
            poolCapacity = n;
            // Example: 3 elements and 1 spare. n = 10 allocates 6 spares. n = 2 frees only the 1
            // spare, since elements are never dropped, so held stays above capacity.
            int held = Common::size + availableCount;
            if (held < n)
            {
                if (!allocator)
                    return;
                for (int i = held; i < n; i++)
                {
                    // A failed allocation stops the loop with fewer spares than asked, while
                    // poolCapacity keeps n.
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
                    // Without an allocator the spare is unlinked but not freed.
                    if (allocator)
                        allocator->Free(node);
                }
            }
        }

    private:
        // The common part counts the node in after NodeTake and out before
        // NodeGive, so the pool rule sees the size without it.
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
            // The node is raw memory whose value was destroyed or never built, so it is
            // copy-constructed in place.
            new (static_cast<void*>(&node->value)) T(value);
            return node;
        }

        void NodeGive(Node* node)
        {
            node->value.~T();
            // Example: poolCapacity 4, size 2 after counting out, 2 spares. 4 >= 4, so the node is
            // freed. With 1 spare it would be kept.
            if (Common::size + availableCount >= poolCapacity)
            {
                if (allocator)
                    allocator->Free(node);
                return;
            }
            // Spares are chained through next only.
            node->previous = nullptr;
            node->next = availableHead;
            availableHead = node;
            availableCount++;
        }

        // The cap on elements plus spares. At 0 no node is ever kept as a spare.
        int poolCapacity;
        int availableCount;
        Node* availableHead;
        Allocator* allocator;
    };
}
