/*
 * A fixed-capacity array of N elements held inline, where size marks how many are in use. Add goes
 * through Insert, which copies values that come from this table to a local array before Place
 * shifts the elements. Removal resets vacated slots to T(), so T must be default-constructible and
 * assignable.
 */
#pragma once

#include "core/Assert.h"

// An array with a fixed capacity and no heap use. Operations that would go
// past the capacity do nothing (after the assertion).

namespace Ambrel
{
    template<class T, int N>
    class TableStatic
    {
    public:
        static const int capacity = N;

        TableStatic() : size(0) {}

        int SizeGet() const { return size; }
        int CapacityGet() const { return capacity; }
        bool EmptyCheck() const { return size == 0; }
        void Clear() { size = 0; }
        T* DataGet() { return data; }
        const T* DataGet() const { return data; }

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

        T& LastGet()
        {
            AMBREL_ASSERT(size);
            // On an empty table this returns slot 0 instead of indexing out of range.
            return data[size > 0 ? size - 1 : 0];
        }
        const T& LastGet() const
        {
            AMBREL_ASSERT(size);
            return data[size > 0 ? size - 1 : 0];
        }

        T* begin() { return data; }
        T* end() { return data + size; }
        const T* begin() const { return data; }
        const T* end() const { return data + size; }

        void Add(const T& value) { Insert(&value, 1, size); }

        void Insert(const T* values, int newValueCount, int insertionIndex)
        {
            AMBREL_ASSERT(newValueCount > 0);
            AMBREL_ASSERT(insertionIndex >= 0);
            AMBREL_ASSERT(insertionIndex <= size);
            if (newValueCount <= 0 || insertionIndex < 0 || insertionIndex > size || !values)
                return;
            int newSize = size + newValueCount;
            AMBREL_ASSERT(newSize <= capacity);
            if (newSize > capacity)
                return;
            // The values may come from this table: copy them out first when
            // they overlap the region that moves.
            if (values >= data && values < data + capacity)
            {
                // Holds N default-constructed temporaries; newValueCount fits because the new size
                // is at most N.
                T copies[N];
                for (int i = 0; i < newValueCount; i++)
                    copies[i] = values[i];
                Place(copies, newValueCount, insertionIndex);
            }
            else
            {
                Place(values, newValueCount, insertionIndex);
            }
            size = newSize;
        }

        void Remove(int index)
        {
            AMBREL_ASSERT(index < size);
            AMBREL_ASSERT(index >= 0);
            if (index < 0 || index >= size)
                return;
            for (int i = index; i < size - 1; i++)
                data[i] = data[i + 1];
            // Resets the vacated slot so it does not keep the removed value.
            data[size - 1] = T();
            size--;
        }

        T RemoveLast()
        {
            AMBREL_ASSERT(size);
            if (size <= 0)
                return T();
            T value = data[size - 1];
            data[size - 1] = T();
            size--;
            return value;
        }

        // Clamps to the range 0 to N. Growing the size exposes whatever the slots already hold:
        // T() after Remove, or old values after Clear, which only resets size.
        void SizeSet(int newCount)
        {
            AMBREL_ASSERT(newCount <= capacity);
            if (newCount > capacity)
                newCount = capacity;
            if (newCount < 0)
                newCount = 0;
            size = newCount;
        }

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
        // Shifts backwards so that no element is overwritten before it has moved: with size 3 and
        // one value inserted at 0, the copies are 2 to 3, 1 to 2 and 0 to 1.
        void Place(const T* values, int newValueCount, int insertionIndex)
        {
            for (int i = size - 1; i >= insertionIndex; i--)
                data[i + newValueCount] = data[i];
            for (int i = 0; i < newValueCount; i++)
                data[insertionIndex + i] = values[i];
        }

        int size;
        T data[N];
    };
}
