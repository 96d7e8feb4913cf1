/*
 * A growable array that holds a size, a capacity, raw storage and the allocator that owns that
 * storage. Insert is the only path that grows the storage: Add calls it when full, and Sort uses
 * it to take its copy. CapacitySet is the only other place that swaps buffers, and Reserve calls
 * it. Relocate, CopyConstruct and Destroy use memcpy or skip destruction for trivial types and
 * build or destroy elements one by one otherwise. Init must run before anything grows the table,
 * and Deinit releases the storage.
 */
#pragma once

#include <cstring>
#include <new>
#include <type_traits>

#include "core/Allocator.h"
#include "core/Assert.h"

// A growable array. Takes no memory until the first growth; grows to
// 2 * capacity + 8 until the needed size fits and never shrinks by itself.
// The owner calls Init with an allocator and Deinit at the end; there is no
// destructor that frees, so copying a Table copies the handle (shallow).

namespace Ambrel
{
    template<class T>
    class Table
    {
    public:
        // Without Init the allocator is null, so any growth asserts and does nothing.
        Table() : size(0), capacity(0), data(nullptr), allocator(nullptr) {}

        // Resets the fields without freeing them, so it belongs on a fresh or deinitialized table.
        void Init(Allocator* allocator = allocatorDefault)
        {
            size = 0;
            capacity = 0;
            data = nullptr;
            this->allocator = allocator;
        }

        // Destroys the live elements before freeing; afterwards the table needs Init again before
        // it can grow.
        void Deinit()
        {
            Destroy(data, size);
            if (data && allocator)
                allocator->Free(data);
            size = 0;
            capacity = 0;
            data = nullptr;
            allocator = nullptr;
        }

        // Size 0, storage kept.
        void Clear()
        {
            Destroy(data, size);
            size = 0;
        }

        int SizeGet() const { return size; }
        int CapacityGet() const { return capacity; }
        bool EmptyCheck() const { return size == 0; }
        Allocator* AllocatorGet() const { return allocator; }

        T* DataGet()
        {
            // Asserts on storage, not on size, so it trips on a table that never grew even though
            // an empty result would be harmless.
            AMBREL_ASSERT(data);
            return data;
        }
        const T* DataGet() const
        {
            AMBREL_ASSERT(data);
            return data;
        }

        T& operator[](int index)
        {
            AMBREL_ASSERT(index < size);
            AMBREL_ASSERT(index >= 0);
            return data[index];
        }
        const T& operator[](int index) const
        {
            AMBREL_ASSERT(index < size);
            AMBREL_ASSERT(index >= 0);
            return data[index];
        }

        // The caller must make sure the table is not empty; the assertion checks only that storage
        // exists.
        T& LastGet()
        {
            AMBREL_ASSERT(data);
            return data[size - 1];
        }
        const T& LastGet() const
        {
            AMBREL_ASSERT(data);
            return data[size - 1];
        }

        T* begin() { return data; }
        T* end() { return data + size; }
        const T* begin() const { return data; }
        const T* end() const { return data + size; }

        void Add(const T& value)
        {
            // Fast path: constructs in place in the spare capacity. When full, Insert grows the
            // storage and copies the value before the old buffer is freed, which matters when
            // value refers to an element of this table.
            if (size < capacity)
            {
                new (static_cast<void*>(data + size)) T(value);
                size++;
                return;
            }
            Insert(&value, 1, size);
        }

        // Inserts newValueCount values from an array before insertionIndex
        // (0 <= insertionIndex <= size).
        void Insert(const T* values, int newValueCount, int insertionIndex)
        {
            AMBREL_ASSERT(newValueCount > 0);
            AMBREL_ASSERT(insertionIndex >= 0);
            AMBREL_ASSERT(insertionIndex <= size);
            // Release builds skip a bad call here instead of writing out of range.
            if (newValueCount <= 0 || insertionIndex < 0 || insertionIndex > size || !values)
                return;

            int newSize = size + newValueCount;
            if (newSize > capacity)
            {
                AMBREL_ASSERT(allocator);
                if (!allocator)
                    return;
                // Computed in 64 bits so the doubling can pass the int range without wrapping:
                // capacity 8 with 9 needed gives 2 * 8 + 8 = 24, and capacity 0 gives 8.
                long long newCapacity = capacity;
                while (newCapacity < newSize)
                    newCapacity = 2 * newCapacity + 8;
                // If doubling overshoots the int range, the capacity becomes exactly the needed
                // size.
                if (newCapacity > 0x7fffffff)
                    newCapacity = newSize;
                T* newData = static_cast<T*>(allocator->Allocate(sizeof(T) * (size_t)newCapacity));
                // A failed allocation leaves the table unchanged and drops the new values.
                if (!newData)
                    return;
                // Before, new values, after; the source may lie in the old
                // storage, which is freed only at the end.
                Relocate(newData, data, insertionIndex);
                CopyConstruct(newData + insertionIndex, values, newValueCount);
                Relocate(newData + insertionIndex + newValueCount, data + insertionIndex, size - insertionIndex);
                if (data)
                    allocator->Free(data);
                data = newData;
                capacity = (int)newCapacity;
                size = newSize;
                return;
            }

            // Here the capacity suffices and the elements shift within the current buffer.
            int tailCount = size - insertionIndex;
            if (tailCount == 0)
            {
                // Appending at the end only constructs into the raw slots past size.
                CopyConstruct(data + size, values, newValueCount);
            }
            else if (std::is_trivially_copyable<T>::value)
            {
                // memmove because the old and new tail regions overlap.
                std::memmove(static_cast<void*>(data + insertionIndex + newValueCount), data + insertionIndex, sizeof(T) * tailCount);
                std::memmove(static_cast<void*>(data + insertionIndex), values, sizeof(T) * newValueCount);
            }
            else
            {
                // Move the tail up from the end backwards, then assign the
                // new values into the gap.
                for (int i = size - 1; i >= insertionIndex; i--)
                {
                    // Slots at or past the old size are raw memory and need placement new, while
                    // lower slots hold live objects and are assigned; with size 5 and 2 inserted
                    // at 1, indices 4 and 3 are constructed into 6 and 5, and 2 and 1 are assigned
                    // into 4 and 3.
                    int target = i + newValueCount;
                    if (target >= size)
                        new (static_cast<void*>(data + target)) T(data[i]);
                    else
                        data[target] = data[i];
                }
                for (int i = 0; i < newValueCount; i++)
                {
                    int target = insertionIndex + i;
                    if (target >= size)
                        new (static_cast<void*>(data + target)) T(values[i]);
                    else
                        data[target] = values[i];
                }
            }
            size = newSize;
        }

        // Removes the element at index; the rest keep their order.
        void Remove(int index)
        {
            AMBREL_ASSERT(index < size);
            AMBREL_ASSERT(index >= 0);
            if (index < 0 || index >= size)
                return;
            // For trivial types, one memmove closes the gap and the old last slot needs no
            // destructor.
            if (std::is_trivially_copyable<T>::value)
            {
                std::memmove(static_cast<void*>(data + index), data + index + 1, sizeof(T) * (size - index - 1));
            }
            else
            {
                // Shifts down by assignment, then destroys the last slot, which now duplicates its
                // neighbour.
                for (int i = index; i < size - 1; i++)
                    data[i] = data[i + 1];
                data[size - 1].~T();
            }
            size--;
        }

        T RemoveLast()
        {
            AMBREL_ASSERT(data);
            AMBREL_ASSERT(size > 0);
            if (size <= 0)
                return T();
            // The copy is taken before the destructor runs, so the returned value is intact.
            T value = data[size - 1];
            data[size - 1].~T();
            size--;
            return value;
        }

        // Only grows: a request at or below the current capacity does nothing.
        void Reserve(int n)
        {
            if (capacity < n)
                CapacitySet(n, false);
        }

        // Without truncate the capacity becomes max(n, size); with it the
        // capacity becomes n and excess elements are dropped.
        void CapacitySet(int n, bool truncate)
        {
            AMBREL_ASSERT(allocator);
            if (!allocator)
                return;
            if (n < 0)
                n = 0;
            // With size 10, CapacitySet(4, false) keeps a capacity of 10, and CapacitySet(4, true)
            // keeps elements 0 to 3 and destroys 4 to 9; CapacitySet(0, true) frees the storage
            // and leaves data null.
            int newCapacity = truncate ? n : (n > size ? n : size);
            int keep = size < newCapacity ? size : newCapacity;
            T* newData = nullptr;
            if (newCapacity > 0)
            {
                newData = static_cast<T*>(allocator->Allocate(sizeof(T) * (size_t)newCapacity));
                // A failed allocation leaves the elements and storage as they were.
                if (!newData)
                    return;
            }
            Relocate(newData, data, keep);
            Destroy(data + keep, size - keep);
            if (data)
                allocator->Free(data);
            data = newData;
            capacity = newCapacity;
            size = keep;
        }

        // Stable sort. comparator(a, b) answers whether a comes before b;
        // scratch memory comes from tempAllocator.
        template<class Comparator>
        void Sort(const Comparator& comparator, Allocator* tempAllocator = allocatorTemp)
        {
            AMBREL_ASSERT(tempAllocator);
            if (!tempAllocator || !data || size <= 1)
                return;

            // Sorts pointers into a contiguous copy, so address order in the copy matches the
            // original index order and can break ties.
            Table<T> copy;
            copy.Init(tempAllocator);
            copy.Insert(data, size, 0);
            Table<T*> pointers;
            pointers.Init(tempAllocator);
            pointers.Reserve(size);
            for (int i = 0; i < size; i++)
                pointers.Add(copy.data + i);
            // If either temporary table fell short of size through a failed allocation, the table
            // is left in its original order.
            if (copy.size == size && pointers.size == size)
            {
                QuickSort(pointers.data, 0, size - 1, comparator);
                for (int i = 0; i < size; i++)
                    data[i] = *pointers.data[i];
            }
            pointers.Deinit();
            copy.Deinit();
        }

        // Linear search with ==; the index or -1.
        int Find(const T& value) const
        {
            for (int i = 0; i < size; i++)
            {
                if (data[i] == value)
                    return i;
            }
            return -1;
        }

    private:
        // Lets Sort reach the data of the Table<T*> it uses for the pointers.
        template<class U> friend class Table;

        // For trivially destructible types there is nothing to run, and the loop is skipped.
        static void Destroy(T* first, int count)
        {
            if (!std::is_trivially_destructible<T>::value)
            {
                for (int i = 0; i < count; i++)
                    first[i].~T();
            }
        }

        // memcpy needs the two ranges not to overlap; callers pass raw storage as the target.
        static void CopyConstruct(T* target, const T* source, int count)
        {
            if (count <= 0)
                return;
            if (std::is_trivially_copyable<T>::value)
            {
                std::memcpy(static_cast<void*>(target), source, sizeof(T) * count);
            }
            else
            {
                for (int i = 0; i < count; i++)
                    new (static_cast<void*>(target + i)) T(source[i]);
            }
        }

        // Copies count elements into raw storage and destroys the originals.
        static void Relocate(T* target, T* source, int count)
        {
            if (count <= 0)
                return;
            CopyConstruct(target, source, count);
            Destroy(source, count);
        }

        // A strict order: comparator order first, then pointer address when neither item comes
        // before the other, so no two distinct items tie.
        template<class Comparator>
        static bool Before(const Comparator& comparator, T* a, T* b)
        {
            if (comparator(*a, *b))
                return true;
            if (comparator(*b, *a))
                return false;
            return a < b;
        }

        // Quicksort of the pointer table; ties are broken by address, which
        // makes it stable. The smaller part recurses, the larger one loops,
        // so the stack stays logarithmic.
        template<class Comparator>
        static void QuickSort(T** items, int first, int last, const Comparator& comparator)
        {
            while (first < last)
            {
                // A two-item range is ordered with one comparison and ends the loop.
                if (last - first == 1)
                {
                    if (Before(comparator, items[last], items[first]))
                        Swap(items[first], items[last]);
                    return;
                }
                // Before partitioning, the item at first becomes the later of the first and middle
                // items, or the last item when that one comes before it; that item is the pivot.
                int middle = first + (last - first) / 2;
                if (Before(comparator, items[first], items[middle]))
                    Swap(items[first], items[middle]);
                if (Before(comparator, items[last], items[first]))
                    Swap(items[first], items[last]);
                T* pivot = items[first];

                // Scans inward from both ends: j moves down past items after the pivot, i moves up
                // past items before it, and out-of-place pairs are swapped.
                int i = first;
                int j = last;
                for (;;)
                {
                    // Stops at the latest at first, because the pivot sits there and Before(pivot,
                    // pivot) is false.
                    while (Before(comparator, pivot, items[j]))
                        j--;
                    i++;
                    bool crossed = i >= j;
                    while (!crossed && Before(comparator, items[i], pivot))
                    {
                        i++;
                        crossed = i >= j;
                    }
                    if (crossed)
                    {
                        // Puts the pivot at j, its final place; items before j do not come after
                        // it and items after j do not come before it.
                        Swap(items[first], items[j]);
                        break;
                    }
                    Swap(items[i], items[j]);
                    j--;
                }

                // Recurses into the shorter side and loops on the longer one, which keeps the
                // recursion depth logarithmic.
                if (j - first < last - j)
                {
                    QuickSort(items, first, j - 1, comparator);
                    first = j + 1;
                }
                else
                {
                    QuickSort(items, j + 1, last, comparator);
                    last = j - 1;
                }
            }
        }

        static void Swap(T*& a, T*& b)
        {
            T* t = a;
            a = b;
            b = t;
        }

        // 0 <= size <= capacity.
        int size;
        int capacity;
        // Null whenever capacity is 0: before the first growth, after Deinit and after
        // CapacitySet(0, true).
        T* data;
        // Frees storage with the same allocator that allocated it; null until Init.
        Allocator* allocator;
    };
}
