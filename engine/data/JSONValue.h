#pragma once

#include <cstdint>

#include "core/Table.h"
#include "data/Box2F.h"
#include "data/Box3F.h"
#include "data/ColorRGBA8.h"
#include "data/Point2F.h"
#include "data/Point2I.h"
#include "data/Point3F.h"

// One node of a JSON document tree. Every value owns its subtree and takes
// all its memory (children, keys, strings) from its heap. Numbers are doubles.
// Object children are kept in a table sorted by key in byte order (binary
// search for look-ups); a later duplicate key replaces the earlier value.
//
// Look-ups never return null: a missing key, a wrong type or an index out of
// range gives dummyValue, a shared null value, so look-ups can be chained:
//     float speed = document->ObjectGet("Player")->ObjectGet("Speed")->FloatGet();
// Mutating dummyValue is refused (assertion, no change).
//
// The getters by key with a default are the usual way to read data:
//     Point2F position;
//     value->Point2FGet(&position, "Position", Point2F(0, 0), "Widget::Init", fileName, false);
// They return true when the key held a usable value. A malformed value gives a
// Warning (an Error when required), a missing one an Error only when required.
// callerName and fileName choose the message form (both given: caller form).

namespace Ambrel
{
    class JSONValue;

    // One child of an object: the owned key, its first eight bytes as a
    // big-endian number (so most comparisons are one integer compare) and the
    // owned value. An object keeps its children sorted by key in byte order.
    struct JSONObjectEntry
    {
        uint64_t prefix;
        char* key;
        JSONValue* value;
    };

    typedef Table<JSONObjectEntry> JSONObjectTable;
    typedef Table<JSONValue*> JSONArrayTable;

    // Walks the children of an object in key order.
    class JSONObjectIterator
    {
    public:
        JSONObjectIterator() : table(nullptr), index(0) {}
        explicit JSONObjectIterator(const JSONObjectTable* tableNew) : table(tableNew), index(0) {}
        bool ValidCheck() const { return table && index < table->SizeGet(); }
        void Next()
        {
            if (ValidCheck())
            {
                ++index;
            }
        }
        const char* KeyGet() const { return ValidCheck() ? (*table)[index].key : nullptr; }
        JSONValue* ValueGet() const { return ValidCheck() ? (*table)[index].value : nullptr; }

    private:
        const JSONObjectTable* table;  // null for the iterator of a value that is no object
        int index;
    };

    class JSONValue
    {
    public:
        enum ValueType
        {
            TYPE_NULL = 0,
            TYPE_BOOLEAN = 1,
            TYPE_NUMBER = 2,
            TYPE_STRING = 3,
            TYPE_OBJECT = 4,
            TYPE_ARRAY = 5
        };

        explicit JSONValue(int heapId = 0);
        ~JSONValue();

        int TypeGet() const { return _valueType; }
        int HeapIdGet() const { return heapId; }

        // Type queries.
        bool NullCheck() const { return _valueType == TYPE_NULL; }
        bool BooleanCheck() const { return _valueType == TYPE_BOOLEAN; }
        bool NumberCheck() const { return _valueType == TYPE_NUMBER; }
        bool StringCheck() const { return _valueType == TYPE_STRING; }
        bool ObjectCheck() const { return _valueType == TYPE_OBJECT; }
        bool ArrayCheck() const { return _valueType == TYPE_ARRAY; }
        // The key exists in this object and holds that type.
        bool NumberCheck(const char* key) const;
        bool StringCheck(const char* key) const;
        bool BooleanCheck(const char* key) const;
        // The element exists in this array and is a string.
        bool StringCheck(int index) const;

        // Look-ups (dummyValue when there is nothing).
        JSONValue* ObjectGet(const char* key) const;
        JSONValue* ArrayGet(int index) const;
        // Elements of an array, keys of an object, else 0.
        int SizeGet() const;
        JSONObjectIterator ObjectIteratorGet() const;
        // First index holding an equal number / string, or -1.
        int ArrayNumberFind(double number) const;
        int ArrayStringFind(const char* string) const;

        // Conversions of this value.
        bool BooleanGet() const;
        int IntGet() const;
        int64_t Int64Get() const;
        float FloatGet() const;
        double DoubleGet() const;
        const char* StringGet() const;  // null unless a string
        Point2I Point2IGet() const;
        Point2F Point2FGet() const;
        Point3F Point3FGet() const;
        Box2F Box2FGet() const;
        Box3F Box3FGet() const;
        ColorRGBA8 ColorRGBA8Get() const;  // opaque black unless a valid string
        bool Point2ICheck() const;
        bool Point2FCheck() const;
        bool Point3FCheck() const;
        bool Box2FCheck() const;
        bool Box3FCheck() const;
        bool ColorRGBA8Check() const;

        // Getters by key with a default.
        bool Point2FGet(Point2F* out, const char* key, const Point2F& defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false) const;
        bool Point3FGet(Point3F* out, const char* key, const Point3F& defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false) const;
        bool Box2FGet(Box2F* out, const char* key, const Box2F& defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false) const;
        bool Box3FGet(Box3F* out, const char* key, const Box3F& defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false) const;
        // A null default leaves out unchanged when the key gives nothing.
        bool ColorRGBA8Get(ColorRGBA8* out, const char* key, const ColorRGBA8* defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false) const;
        bool ColorRGBA8Get(ColorRGBA8* out, const char* key, const ColorRGBA8& defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false) const;
        // Only numbers (booleans) count; a number written as a string does not.
        bool NumberGet(float* out, const char* key, float defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false) const;
        bool NumberGet(double* out, const char* key, double defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false) const;
        bool BooleanGet(bool* out, const char* key, bool defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false) const;

        // Getters by array index with a default.
        bool Point2FGet(Point2F* out, int index, const Point2F& defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false) const;
        bool Point3FGet(Point3F* out, int index, const Point3F& defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false) const;
        bool Box2FGet(Box2F* out, int index, const Box2F& defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false) const;
        bool Box3FGet(Box3F* out, int index, const Box3F& defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false) const;
        bool ColorRGBA8Get(ColorRGBA8* out, int index, const ColorRGBA8* defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false) const;
        bool ColorRGBA8Get(ColorRGBA8* out, int index, const ColorRGBA8& defaultValue, const char* callerName = nullptr, const char* fileName = nullptr, bool required = false) const;

        // Setters (each frees the previous content).
        void NullSet();
        void BooleanSet(bool value);
        void NumberSet(int value);
        void NumberSet(unsigned int value);
        void NumberSet(float value);
        void NumberSet(double value);
        void NumberSet(int64_t value);
        void StringSet(const char* string);
        void StringSet(const char* string, int length);
        void Point2ISet(const Point2I& value);
        void Point2FSet(const Point2F& value);
        void Point3FSet(const Point3F& value);
        void Box2FSet(const Box2F& value);
        void Box3FSet(const Box3F& value);
        void ColorRGBA8Set(const ColorRGBA8& value);
        void ObjectSet();  // an empty object
        void ArraySet();   // an empty array

        // Tree editing. The GetOrAdd forms return null when this value is not
        // of the right kind (or is dummyValue).
        JSONValue* ObjectValueGetOrAdd(const char* key);
        JSONValue* ObjectObjectGetOrAdd(const char* key);
        JSONValue* ObjectArrayGetOrAdd(const char* key);
        JSONValue* ArrayValueGetOrAdd(int index);
        JSONValue* ArrayObjectGetOrAdd(int index);
        JSONValue* ArrayArrayGetOrAdd(int index);
        // Takes ownership of value (deleting a value that was under key).
        bool ObjectValueSet(const char* key, JSONValue* value);
        bool ObjectRemove(const char* key);
        bool ObjectKeyRename(const char* oldKey, const char* newKey);
        void ArraySizeSet(int size);
        void ArrayReserve(int count);
        // Takes ownership of value (deleting the old element).
        bool ArrayValueSet(int index, JSONValue* value);
        bool ArrayRemove(int index);
        JSONValue* ArrayNullAdd();
        JSONValue* ArrayBooleanAdd(bool value);
        JSONValue* ArrayNumberAdd(double value);
        JSONValue* ArrayStringAdd(const char* string, int length);
        JSONValue* ObjectNullSet(const char* key);
        JSONValue* ObjectBooleanSet(const char* key, bool value);
        JSONValue* ObjectNumberSet(const char* key, double value);
        JSONValue* ObjectStringSet(const char* key, const char* string, int length);
        // A deep copy on the given heap (the caller deletes it).
        JSONValue* Clone(int heapIdNew) const;
        // Moves every child of otherObject into this object (replacing equal
        // keys) and deletes otherObject.
        void Merge(JSONValue* otherObject);
        // Frees the content; the value becomes null.
        void Clear();

        // Used by the parser while it builds a tree.
        JSONObjectTable* ObjectTableGet() { return (_valueType == TYPE_OBJECT) ? objectValue : nullptr; }
        JSONArrayTable* ArrayTableGet() { return (_valueType == TYPE_ARRAY) ? arrayValue : nullptr; }
        // Fills an entry with a copy of the key (on heapIdNew); false when
        // the copy cannot be made.
        static bool ObjectEntryMake(JSONObjectEntry* entry, const char* key, int keyLength, JSONValue* child, int heapIdNew);
        // A new value on heapIdNew made in one block together with a copy of
        // its key (when key is given; *keyOut receives it, owned by the block)
        // and of its string (when string is given: the value is that string).
        // Delete it as usual; entries free such keys with EntryKeyFree.
        static JSONValue* Create(int heapIdNew, const char* key, int keyLength, const char* string, int stringLength, char** keyOut);
        // The prefix of an entry for key.
        static uint64_t KeyPrefixGet(const char* key);
        // Frees an entry's key unless it lives in its value's block.
        static void EntryKeyFree(const JSONObjectEntry& entry);
        // Takes over the children of a new object (the parser's): sorts them
        // by key, lets the last of equal keys win and stores them in a table
        // of exactly their number. scratchAllocator serves the sort.
        void ObjectEntriesAdopt(JSONObjectEntry* entries, int count, Allocator* scratchAllocator);
        // Takes over the elements of a new array, in a table of exactly their
        // number.
        void ArrayElementsAdopt(JSONValue* const* elements, int count);
        // Index of key among the children, or -(insertion index) - 1 when
        // absent (-1 as well for a value that is no object).
        int ObjectIndexFind(const char* key) const;
        // Stores child under a key (copied; null-terminated, keyLength bytes)
        // replacing an existing child.
        void ObjectChildSet(const char* key, int keyLength, JSONValue* child);

    private:
        JSONValue(const JSONValue&);
        JSONValue& operator=(const JSONValue&);

        bool MutableCheck() const;
        bool StringPrintSet(bool printSuccess, const char* text);

        int _valueType;
        // The string lives in this value's own block (made by Create).
        unsigned char stringEmbedded;
        union
        {
            bool booleanValue;
            double numberValue;
            char* stringValue;
            JSONObjectTable* objectValue;
            JSONArrayTable* arrayValue;
        };
        int heapId;
    };

    // The shared null value of failed look-ups.
    extern JSONValue dummyValue;
}
