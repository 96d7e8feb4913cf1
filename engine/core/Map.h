#pragma once

#include <new>
#include <type_traits>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/MapNodeStore.h"

// An ordered map with unique keys: an AA tree (Andersson) with parent links
// and a pool of spare nodes. compare(a, b) means "a comes before b"; two keys
// are equal when neither comes before the other. Removal relinks nodes rather
// than copying keys, so the nodes of other entries (and iterators on them)
// stay valid. Nodes come from a MapNodeStore, many to an allocation.
//
//   for (Map<K, V>::Iterator it = map.Begin(); it.ValidCheck(); it.Next()) ...
//   map.Remove(it) removes the entry and moves it to the following one.

namespace Ambrel
{
    template<class K, class V>
    struct MapNode
    {
        // The children and the key first: a look-up touches only these, and
        // together they rarely straddle two cache lines.
        MapNode* left;
        MapNode* right;
        K key;
        int level;
        MapNode* parent;
        V value;
    };

    template<class K>
    bool MapLessDefault(K a, K b)
    {
        return a < b;
    }

    template<class K, class V>
    class Map
    {
    public:
        typedef MapNode<K, V> Node;
        typedef bool (*Compare)(K a, K b);

        class Iterator
        {
        public:
            Iterator() : node(nullptr), map(nullptr) {}
            Iterator(Node* node, Map* map) : node(node), map(map) {}

            void Next()
            {
                AMBREL_ASSERT(map);
                AMBREL_ASSERT(node);
                if (!map || !node)
                    return;
                node = map->Successor(node);
            }

            bool ValidCheck() const
            {
                AMBREL_ASSERT(map);
                AMBREL_ASSERT(node);
                if (!map || !node)
                    return false;
                return node != &map->end && node != &map->beforeFirst;
            }

            const K& KeyGet() const
            {
                AMBREL_ASSERT(node);
                return node->key;
            }

            V& ValueGet() const
            {
                AMBREL_ASSERT(node);
                return node->value;
            }

            bool operator==(const Iterator& other) const { return node == other.node; }
            bool operator!=(const Iterator& other) const { return node != other.node; }

            Node* node;
            Map* map;
        };

        static_assert(alignof(Node) <= 16, "map nodes are carved from 16-byte aligned blocks");

        Map() : size(0), poolCapacity(0), availableCount(0), compare(&MapLessDefault<K>), allocator(nullptr), root(&nil), availableHead(nullptr)
        {
            SentinelsReset();
        }

        Map(const Map&) = delete;
        Map& operator=(const Map&) = delete;

        // A null compare means operator<.
        void Init(Compare compare = nullptr, Allocator* allocator = allocatorDefault)
        {
            size = 0;
            poolCapacity = 0;
            availableCount = 0;
            this->compare = compare ? compare : &MapLessDefault<K>;
            this->allocator = allocator;
            store.Init(sizeof(Node), allocator);
            availableHead = nullptr;
            SentinelsReset();
            root = &nil;
        }

        void Deinit()
        {
            Clear();
            PoolCapacitySet(0);
            allocator = nullptr;
        }

        void Clear()
        {
            if (root != &nil)
                SubtreeFree(root);
            root = &nil;
            size = 0;
        }

        int SizeGet() const { return size; }
        bool EmptyCheck() const { return size == 0; }
        int PoolCapacityGet() const { return poolCapacity; }
        int AvailableCountGet() const { return availableCount; }

        Iterator Begin()
        {
            if (root == &nil)
                return Iterator(&end, this);
            Node* node = root;
            while (node->left != &nil)
                node = node->left;
            return Iterator(node, this);
        }

        Iterator End() { return Iterator(&end, this); }

        // The value for the key, inserted with a default value when absent.
        V& Set(const K& key)
        {
            Node* node = nullptr;
            InsertNode(key, V(), node);
            return node ? node->value : nil.value;
        }

        void Set(const K& key, const V& value) { Set(key) = value; }

        V& operator[](const K& key) { return Set(key); }

        // Inserts only when the key is absent; false (nothing changes) when
        // present.
        bool Insert(const K& key, const V& value)
        {
            Node* node = nullptr;
            return InsertNode(key, value, node);
        }

        Iterator Find(const K& key)
        {
            Node* node = FindNode(key);
            return Iterator(node ? node : &end, this);
        }

        bool ContainsCheck(const K& key) { return FindNode(key) != nullptr; }

        // The value for the key, or null.
        V* ValueFind(const K& key)
        {
            Node* node = FindNode(key);
            return node ? &node->value : nullptr;
        }

        bool Remove(const K& key)
        {
            if (root == &nil)
                return false;
            Node* last = nullptr;
            Node* deleted = nullptr;
            Node* removed = nullptr;
            Node* replacement = nullptr;
            root = RemoveRecursive(root, key, last, deleted, removed, replacement);
            if (root != &nil)
                root->parent = nullptr;
            if (!removed)
                return false;
            size--;
            NodeGive(removed);
            return true;
        }

        // Removes the iterator's entry and moves the iterator to the entry
        // after it. False, and nothing changes, at the end or before the first.
        bool Remove(Iterator& iterator)
        {
            Node* node = iterator.node;
            if (!node || iterator.map != this || node == &end || node == &beforeFirst || node == &nil)
                return false;
            Node* next = Successor(node);
            K key = node->key;
            if (!Remove(key))
                return false;
            iterator.node = next;
            return true;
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
                    Node* node = static_cast<Node*>(store.Take(n - i));
                    if (!node)
                        break;
                    node->right = availableHead;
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
                    availableHead = node->right;
                    availableCount--;
                    excess--;
                    store.Give(node);
                }
            }
        }

        // Checks the AA tree rules, the parent links and the order; for tests.
        bool InvariantsCheck() const
        {
            if (nil.level != 0)
                return false;
            if (root == &nil)
                return size == 0;
            if (root->parent != nullptr)
                return false;
            int count = 0;
            if (!SubtreeCheck(root, count))
                return false;
            return count == size;
        }

    private:
        friend class Iterator;

        void SentinelsReset()
        {
            nil.level = 0;
            nil.parent = &nil;
            nil.left = &nil;
            nil.right = &nil;
            beforeFirst.level = 1;
            beforeFirst.parent = nullptr;
            beforeFirst.left = nullptr;
            beforeFirst.right = nullptr;
            end.level = 1;
            end.parent = nullptr;
            end.left = nullptr;
            end.right = nullptr;
        }

        // Comparison through the map's function, or inlined when it is the
        // default operator<.
        struct FunctionLess
        {
            Compare compare;
            bool operator()(const K& a, const K& b) const { return compare(a, b); }
        };
        struct OperatorLess
        {
            bool operator()(const K& a, const K& b) const { return a < b; }
        };

        Node* FindNode(const K& key) const
        {
            if (compare == &MapLessDefault<K>)
                return FindNodeWith(key, OperatorLess());
            return FindNodeWith(key, FunctionLess{compare});
        }

        // One comparison per level: the candidate is the lowest node that
        // does not come before the key. A plain branch per level: when the
        // comparison is a call, the processor runs ahead into the predicted
        // child's call while the current one finishes.
        template<class Less>
        Node* FindNodeWith(const K& key, Less less) const
        {
            Node* node = root;
            Node* candidate = nullptr;
            while (node != &nil)
            {
                if (less(node->key, key))
                {
                    node = node->right;
                }
                else
                {
                    candidate = node;
                    node = node->left;
                }
            }
            if (candidate && !less(key, candidate->key))
                return candidate;
            return nullptr;
        }

        // Plain integer and pointer keys under operator<: no branch on the
        // comparison, which random keys would mispredict at every other
        // level. The compare and two conditional moves are written out
        // (compilers keep an if/else here as a branch); both children are
        // read while the keys are compared, so the next node's address is
        // ready as soon as the flags are.
#if defined(__GNUC__) && defined(__x86_64__)
        Node* FindNodeWith(const K& key, OperatorLess less) const
        {
            static constexpr bool isSigned = std::is_integral<K>::value && std::is_signed<K>::value;
            static constexpr bool isUnsigned = (std::is_integral<K>::value && !std::is_signed<K>::value) || std::is_pointer<K>::value;
            if constexpr ((isSigned || isUnsigned) && (sizeof(K) == 4 || sizeof(K) == 8))
            {
                Node* node = root;
                Node* candidate = nullptr;
                while (node != &nil)
                {
                    Node* next = node->left;
                    // AT&T order: flags of node->key - key.
                    if constexpr (isSigned)
                    {
                        __asm__("cmp %[key], %[nodeKey]\n\t"
                                "cmovge %[node], %[candidate]\n\t"
                                "cmovl %[right], %[next]"
                                : [candidate] "+r"(candidate), [next] "+r"(next)
                                : [key] "r"(key), [nodeKey] "r"(node->key), [node] "r"(node), [right] "rm"(node->right)
                                : "cc");
                    }
                    else
                    {
                        __asm__("cmp %[key], %[nodeKey]\n\t"
                                "cmovae %[node], %[candidate]\n\t"
                                "cmovb %[right], %[next]"
                                : [candidate] "+r"(candidate), [next] "+r"(next)
                                : [key] "r"(key), [nodeKey] "r"(node->key), [node] "r"(node), [right] "rm"(node->right)
                                : "cc");
                    }
                    node = next;
                }
                if (candidate && !less(key, candidate->key))
                    return candidate;
                return nullptr;
            }
            else
            {
                return FindNodeWith<OperatorLess>(key, less);
            }
        }
#endif

        // Where a key belongs: its node when present, else the parent of the
        // empty child it goes into and the side.
        template<class Less>
        Node* PlaceFind(const K& key, Less less, Node*& parent, bool& goLeft) const
        {
            Node* node = root;
            Node* candidate = nullptr;  // lowest node on the path not before the key
            parent = nullptr;
            goLeft = false;
            while (node != &nil)
            {
                parent = node;
                if (less(node->key, key))
                {
                    goLeft = false;
                    node = node->right;
                }
                else
                {
                    candidate = node;
                    goLeft = true;
                    node = node->left;
                }
            }
            if (candidate && !less(key, candidate->key))
                return candidate;
            return nullptr;
        }

        Node* Successor(Node* node)
        {
            if (node == &end)
                return &end;
            if (node == &beforeFirst)
                return Begin().node;
            if (node->right != &nil)
            {
                node = node->right;
                while (node->left != &nil)
                    node = node->left;
                return node;
            }
            Node* parent = node->parent;
            while (parent && node == parent->right)
            {
                node = parent;
                parent = parent->parent;
            }
            return parent ? parent : &end;
        }

        Node* Skew(Node* t)
        {
            if (t == &nil || t->left->level != t->level)
                return t;
            Node* l = t->left;
            t->left = l->right;
            if (t->left != &nil)
                t->left->parent = t;
            l->right = t;
            l->parent = t->parent;
            t->parent = l;
            return l;
        }

        Node* Split(Node* t)
        {
            if (t == &nil || t->right == &nil || t->right->right->level != t->level)
                return t;
            Node* r = t->right;
            t->right = r->left;
            if (t->right != &nil)
                t->right->parent = t;
            r->left = t;
            r->parent = t->parent;
            t->parent = r;
            r->level++;
            return r;
        }

        bool InsertNode(const K& key, const V& value, Node*& result)
        {
            // Find the place first: an existing key changes nothing.
            Node* parent;
            bool goLeft;
            Node* existing = compare == &MapLessDefault<K> ? PlaceFind(key, OperatorLess(), parent, goLeft) :
                                                             PlaceFind(key, FunctionLess{compare}, parent, goLeft);
            if (existing)
            {
                result = existing;
                return false;
            }
            Node* leaf = NodeTake(key, value);
            if (!leaf)
            {
                result = nullptr;
                return false;
            }
            leaf->level = 1;
            leaf->left = &nil;
            leaf->right = &nil;
            leaf->parent = parent;
            if (!parent)
            {
                root = leaf;
            }
            else
            {
                if (goLeft)
                    parent->left = leaf;
                else
                    parent->right = leaf;
                // Back up towards the root: skew then split at each node.
                // Once two nodes in a row are left as they were, nothing
                // above can change any more.
                Node* t = parent;
                int unchanged = 0;
                while (t && unchanged < 2)
                {
                    Node* up = t->parent;
                    bool wasLeft = up && up->left == t;
                    int level = t->level;
                    Node* top = Split(Skew(t));
                    if (!up)
                        root = top;
                    else if (wasLeft)
                        up->left = top;
                    else
                        up->right = top;
                    if (top == t && t->level == level)
                        unchanged++;
                    else
                        unchanged = 0;
                    t = up;
                }
            }
            size++;
            result = leaf;
            return true;
        }

        // Andersson's deletion. last: the last node visited; deleted: the
        // last node at which the descent went right (the one holding the key
        // if it is present). The bottom node is unlinked there and takes the
        // removed node's place when the recursion comes back up to it.
        Node* RemoveRecursive(Node* t, const K& key, Node*& last, Node*& deleted, Node*& removed, Node*& replacement)
        {
            if (t == &nil)
                return t;
            last = t;
            if (compare(key, t->key))
            {
                t->left = RemoveRecursive(t->left, key, last, deleted, removed, replacement);
                if (t->left != &nil)
                    t->left->parent = t;
            }
            else
            {
                deleted = t;
                t->right = RemoveRecursive(t->right, key, last, deleted, removed, replacement);
                if (t->right != &nil)
                    t->right->parent = t;
            }

            if (t == last)
            {
                if (deleted && !compare(deleted->key, key))
                {
                    removed = deleted;
                    if (t != deleted)
                        replacement = t;
                    Node* right = t->right;
                    if (right != &nil)
                        right->parent = t->parent;
                    return right;
                }
                return t;
            }

            if (t == removed && replacement)
            {
                replacement->level = t->level;
                replacement->left = t->left;
                replacement->right = t->right;
                replacement->parent = t->parent;
                if (replacement->left != &nil)
                    replacement->left->parent = replacement;
                if (replacement->right != &nil)
                    replacement->right->parent = replacement;
                t = replacement;
            }

            if (t->left->level < t->level - 1 || t->right->level < t->level - 1)
            {
                t->level--;
                if (t->right->level > t->level)
                    t->right->level = t->level;
                t = Skew(t);
                if (t->right != &nil)
                {
                    t->right = Skew(t->right);
                    t->right->parent = t;
                    if (t->right->right != &nil)
                    {
                        t->right->right = Skew(t->right->right);
                        t->right->right->parent = t->right;
                    }
                }
                t = Split(t);
                if (t->right != &nil)
                {
                    t->right = Split(t->right);
                    t->right->parent = t;
                }
            }
            return t;
        }

        Node* NodeTake(const K& key, const V& value)
        {
            Node* node = availableHead;
            if (node)
            {
                availableHead = node->right;
                availableCount--;
            }
            else
            {
                AMBREL_ASSERT(allocator);
                if (!allocator)
                    return nullptr;
                node = static_cast<Node*>(store.Take());
                if (!node)
                    return nullptr;
            }
            new (static_cast<void*>(&node->key)) K(key);
            new (static_cast<void*>(&node->value)) V(value);
            return node;
        }

        // size has already been lowered for the node given back.
        void NodeGive(Node* node)
        {
            node->key.~K();
            node->value.~V();
            if (size + availableCount >= poolCapacity)
            {
                store.Give(node);
                return;
            }
            node->parent = nullptr;
            node->left = nullptr;
            node->right = availableHead;
            availableHead = node;
            availableCount++;
        }

        // Frees a whole subtree (Clear); children first, each node counted
        // out of size so the pool rule sees the shrinking map.
        void SubtreeFree(Node* t)
        {
            while (t != &nil)
            {
                if (t->left != &nil)
                {
                    SubtreeFree(t->left);
                    t->left = &nil;
                }
                Node* right = t->right;
                size--;
                NodeGive(t);
                t = right;
            }
        }

        bool SubtreeCheck(const Node* t, int& count) const
        {
            if (t == &nil)
                return true;
            count++;
            // A leaf has level 1; left children are one level lower; right
            // children are at most equal, right grandchildren strictly lower.
            if (t->left == &nil && t->right == &nil && t->level != 1)
                return false;
            if (t->left->level != t->level - 1)
                return false;
            if (t->right->level != t->level && t->right->level != t->level - 1)
                return false;
            if (t->right != &nil && t->right->right->level >= t->level)
                return false;
            if (t->level > 1 && (t->left == &nil || t->right == &nil))
                return false;
            if (t->left != &nil && (t->left->parent != t || !compare(t->left->key, t->key)))
                return false;
            if (t->right != &nil && (t->right->parent != t || !compare(t->key, t->right->key)))
                return false;
            return SubtreeCheck(t->left, count) && SubtreeCheck(t->right, count);
        }

        int size;
        int poolCapacity;
        int availableCount;
        Compare compare;
        Allocator* allocator;
        Node* root;
        Node nil;
        Node beforeFirst;
        Node end;
        Node* availableHead;
        MapNodeStore store;
    };
}
