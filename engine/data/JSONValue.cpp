/*
 * Holds one JSON value of any type (null, boolean, number, string, object or array) and the tree
 * it heads, with lookups, typed getters that report errors and fall back to defaults, and in-place
 * edits. Objects keep their entries sorted by key byte order, each entry caching an eight-byte
 * prefix of its key, so a lookup is a binary search that mostly compares integers. The parser
 * hands over whole batches through ObjectEntriesAdopt and ArrayElementsAdopt, which sort, drop
 * duplicate keys and append. Each value owns its children, its string and its separately copied
 * keys. A value made by Create carries its key and string inside its own memory block, and
 * KeyEmbeddedCheck marks such keys so they are never freed on their own.
 */
#include "data/JSONValue.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/StringUtility.h"

namespace Ambrel
{
    // Shared null value that ObjectGet and ArrayGet return for a missing key or index, so a caller
    // always gets something to query. MutableCheck stops every setter from changing it.
    JSONValue dummyValue;

    namespace
    {
        // Room for the text form of a point, box or colour before StringSet copies it.
        const int PRINT_BUFFER_SIZE = 256;
        // Longest report message; vsnprintf cuts longer ones short.
        const int MESSAGE_BUFFER_SIZE = 2048;

        // The first eight bytes of a key as a big-endian number, zero-padded
        // after the terminator: comparing prefixes compares in byte order.
        uint64_t KeyPrefix(const char* key)
        {
            uint64_t prefix = 0;
            int i = 0;
            // Example: "ab" gives 0x6162 after the loop, and the shift moves it left by 48 bits to
            // 0x6162000000000000, which sorts before "abc" at 0x6162630000000000.
            for (; i < 8 && key[i]; ++i)
            {
                prefix = (prefix << 8) | (unsigned char)key[i];
            }
            // An empty key returns 0 directly, because shifting a 64-bit value by 64 bits is
            // undefined in C++.
            return (i == 0) ? 0 : (prefix << (8 * (8 - i)));
        }

        // Byte order of two keys given with their prefixes.
        int KeyCompare(uint64_t prefixA, const char* keyA, uint64_t prefixB, const char* keyB)
        {
            if (prefixA != prefixB)
            {
                return (prefixA < prefixB) ? -1 : 1;
            }
            // With equal prefixes, a zero last byte means both keys are under eight bytes long and
            // identical. Otherwise both have at least eight bytes, and strcmp settles the rest
            // from byte eight on.
            if ((prefixA & 0xFF) == 0)
            {
                return 0;  // both ended within their first eight bytes
            }
            return strcmp(keyA + 8, keyB + 8);
        }

        // Orders entries by key alone; the values play no part in the order.
        int EntryCompare(const JSONObjectEntry& a, const JSONObjectEntry& b)
        {
            return KeyCompare(a.prefix, a.key, b.prefix, b.key);
        }

        // Stable sort of the entries (equal keys keep their file order).
        void EntriesSort(JSONObjectEntry* entries, int count, Allocator* scratchAllocator)
        {
            // Up to twelve entries use insertion sort, which needs no scratch memory. An entry
            // moves only past strictly greater keys, so equal keys keep their order.
            if (count <= 12)
            {
                for (int i = 1; i < count; ++i)
                {
                    JSONObjectEntry entry = entries[i];
                    int j = i;
                    while (j > 0 && EntryCompare(entry, entries[j - 1]) < 0)
                    {
                        entries[j] = entries[j - 1];
                        --j;
                    }
                    entries[j] = entry;
                }
                return;
            }
            // Longer runs use a bottom-up merge sort that needs one scratch array of count entries
            // from scratchAllocator.
            JSONObjectEntry* scratch = (JSONObjectEntry*)scratchAllocator->Allocate(sizeof(JSONObjectEntry) * (size_t)count);
            if (!scratch)
            {
                return;
            }
            JSONObjectEntry* source = entries;
            JSONObjectEntry* destination = scratch;
            // Each pass merges neighbouring sorted runs of width entries into runs of twice that
            // width, from source into destination, then swaps the two arrays. For 13 entries the
            // widths are 1, 2, 4 and 8, so there are four passes.
            for (int width = 1; width < count; width *= 2)
            {
                for (int start = 0; start < count; start += 2 * width)
                {
                    // The last run of a pass may be short or empty, so middle and end are clamped
                    // to count.
                    int middle = (start + width < count) ? start + width : count;
                    int end = (start + 2 * width < count) ? start + 2 * width : count;
                    int left = start;
                    int right = middle;
                    int out = start;
                    while (left < middle && right < end)
                    {
                        // The right entry is taken only when it is strictly smaller, so on a tie
                        // the earlier entry comes first. This is what keeps the sort stable.
                        destination[out++] = (EntryCompare(source[right], source[left]) < 0) ? source[right++] : source[left++];
                    }
                    while (left < middle)
                    {
                        destination[out++] = source[left++];
                    }
                    while (right < end)
                    {
                        destination[out++] = source[right++];
                    }
                }
                JSONObjectEntry* swap = source;
                source = destination;
                destination = swap;
            }
            // After an even number of passes the result already sits in entries. After an odd
            // number it sits in scratch and is copied back. With 13 entries, the four passes leave
            // it in entries.
            if (source != entries)
            {
                memcpy((void*)entries, source, sizeof(JSONObjectEntry) * (size_t)count);
            }
            scratchAllocator->Free(scratch);
        }

        // Any heap index outside 0 to HEAP_COUNT - 1 falls back to HEAP_DEFAULT, so a stored
        // heapId is always a valid index into allocatorTable.
        int HeapIdValidate(int heapId)
        {
            return (heapId >= 0 && heapId < HEAP_COUNT) ? heapId : HEAP_DEFAULT;
        }

        // Copies exactly length bytes and adds a terminator, on the given heap with four-byte
        // alignment. Returns null when the allocation fails. StringSet uses it for string text as
        // well as keys.
        char* KeyCopy(const char* key, int length, int heapId)
        {
            char* copy = (char*)MemoryAllocateLogged((size_t)length + 1, heapId, 4, "JSONValue", __LINE__);
            if (copy)
            {
                memcpy(copy, key, (size_t)length);
                copy[length] = 0;
            }
            return copy;
        }

        // Frees a key that KeyCopy allocated. It must not be called for a key embedded by Create,
        // which EntryKeyFree checks.
        void KeyFree(const char* key)
        {
            MemoryFree(const_cast<char*>(key));
        }

        // A key made by JSONValue::Create sits right after its value.
        bool KeyEmbeddedCheck(const JSONObjectEntry& entry)
        {
            // Compares addresses only; the value itself is not read.
            return entry.value && entry.key == (const char*)(entry.value + 1);
        }

        // A Warning, or an Error (which ends the program) for required data.
        void Report(bool required, const char* format, ...) __attribute__((format(printf, 2, 3)));
        // The message is formatted once into a stack buffer and then passed through "%s", so
        // percent signs in keys or file names are not read as format directives.
        void Report(bool required, const char* format, ...)
        {
            char message[MESSAGE_BUFFER_SIZE];
            va_list arguments;
            va_start(arguments, format);
            vsnprintf(message, sizeof(message), format, arguments);
            va_end(arguments);
            if (required)
            {
                ErrorPrintf("%s", message);
            }
            else
            {
                WarningPrintf("%s", message);
            }
        }

        // A required number or boolean that is missing or of another type:
        // with a caller and a file the message names them, else only the key.
        void ScalarMissingReport(const char* callerName, const char* fileName, const char* key, const char* callerFormat, const char* plainFormat)
        {
            // The caller form takes three arguments in the order caller, key, file; the plain form
            // takes only the key. A null key prints as empty text.
            if (callerName && fileName)
            {
                Report(true, callerFormat, callerName, key ? key : "", fileName);
            }
            else
            {
                Report(true, plainFormat, key ? key : "");
            }
        }

        // The messages of one getter with a default.
        struct GetterTexts
        {
            const char* keyFormatTail;     // caller form, by key: the "Correct format is" ending
            const char* keyIncorrect;      // by key, without caller ("%s" key)
            const char* keyMissing;        // by key, without caller ("%s" key)
            const char* indexFormatTail;   // caller form, by index
            const char* indexIncorrect;    // by index, without caller ("%d" index)
            const char* indexCallerMissing;// by index, caller form (caller, index, file)
            const char* indexMissing;      // by index, without caller ("%d" index)
        };

        // Each table fills the seven fields in declaration order. indexCallerMissing must take a
        // string, an int and a string, because IndexGetterRun passes caller, index and file in
        // that order.
        const GetterTexts point2FTexts = {
            "\"x|y\" with no spaces.",
            "JSONValue::Point2FGet -- Incorrect format for \"%s\".  Correct format is \"x|y\" with no spaces.\n",
            "JSONValue::Point2FGet -- Required item at key \"%s\" not specified as a string\n",
            "\"x|y\" with no spaces.",
            "JSONValue::Point2FGet -- Incorrect format at index %d.  Correct format is \"x|y\" with no spaces.\n",
            "%s -- %d not specified as a string for \"%s\".\n",
            "JSONValue::Point2FGet -- Required item at index %d not specified as a string\n"};

        const GetterTexts point3FTexts = {
            "\"x|y|z\" with no spaces.",
            "JSONValue::Point3FGet -- Incorrect format for \"%s\".  Correct format is \"x|y|z\" with no spaces.\n",
            "JSONValue::Point3FGet -- Required item at key \"%s\" not specified as a string\n",
            "\"x|y|z\" with no spaces.",
            "JSONValue::Point3FGet -- Incorrect format at index %d.  Correct format is \"x|y|z\" with no spaces.\n",
            "%s -- %d not specified as a string for \"%s\".\n",
            "JSONValue::Point3FGet -- Required item at index %d not specified as a string\n"};

        const GetterTexts box2FTexts = {
            "\"x|y|width|height\" with no spaces.",
            "JSONValue::Box2FGet -- Incorrect format at key \"%s\".  Correct format is \"x|y|width|height\" with no spaces.\n",
            "JSONValue::Box2FGet -- Required item at key \"%s\" not specified as a string.\n",
            "\"x|y|width|height\" with no spaces.",
            "JSONValue::Box2FGet -- Incorrect format at index %d.  Correct format is \"x|y|width|height\" with no spaces.\n",
            "%s -- index %d not specified as a string for \"%s\".\n",
            "JSONValue::Box2FGet required item at index %d not specified as a string\n"};

        const GetterTexts box3FTexts = {
            "\"x|y|z|width|height|depth\" with no spaces.",
            "JSONValue::Box3FGet -- Incorrect format at key \"%s\".  Correct format is \"x|y|z|width|height|depth\" with no spaces.\n",
            "JSONValue::Box3FGet -- Required item at key \"%s\" not specified as a string.\n",
            "\"x|y|z|width|height|depth\" with no spaces.",
            "JSONValue::Box3FGet -- Incorrect format at index %d.  Correct format is \"x|y|z|width|height|depth\" with no spaces.\n",
            "%s -- index %d not specified as a string for \"%s\".\n",
            "JSONValue::Box3FGet required item at index %d not specified as a string\n"};

        const GetterTexts colorRGBA8Texts = {
            "\"red|green|blue|alpha\" with no spaces and each value between 0 and 255 (inclusive).",
            "JSONValue::ColorRGBA8Get -- Incorrect format for item at key \"%s\".  Correct format is \"red|green|blue|alpha\" with no spaces and each value between 0 and 255 (inclusive).\n",
            "JSONValue::ColorRGBA8Get -- Required item at key \"%s\" not specified as a string\n",
            "\"red|green|blue|alpha\" with no spaces and each value from 0 to 255.",
            "JSONValue::ColorRGBA8Get -- Incorrect format at index %d.  Correct format is \"red|green|blue|alpha\" with no spaces and each value from 0 to 255.\n",
            "%s -- index %d not specified as a string for \"%s\".\n",
            "JSONValue::ColorRGBA8Get -- index %d not specified as a string.\n"};

        // The child under key, or null; no assertion for non-objects.
        JSONValue* ChildFind(const JSONValue* object, const char* key)
        {
            // A null key or a value that is not an object gives null instead of asserting, so the
            // Check and Get families can be called on any value.
            if (!key || !object->ObjectCheck())
            {
                return nullptr;
            }
            int index = object->ObjectIndexFind(key);
            // ObjectIndexFind returns a negative number when the key is absent, so only a hit
            // reads the table.
            return (index >= 0) ? (*const_cast<JSONValue*>(object)->ObjectTableGet())[index].value : nullptr;
        }

        JSONValue* ElementFind(const JSONValue* array, int index)
        {
            // Negative indexes, indexes past the end and non-arrays give null. A slot that itself
            // holds null, as Clone can produce, also reads as missing.
            if (index < 0 || !array->ArrayCheck())
            {
                return nullptr;
            }
            JSONArrayTable* table = const_cast<JSONValue*>(array)->ArrayTableGet();
            return (index < table->SizeGet()) ? (*table)[index] : nullptr;
        }

        template <typename T>
        bool KeyGetterRun(const JSONValue* object, T* out, const char* key, const T* defaultValue, const char* callerName, const char* fileName, bool required, const GetterTexts& texts)
        {
            // keyText takes the place of a null key in messages.
            const char* keyText = key ? key : "";
            // Messages use the caller form only when both a caller name and a file name are given.
            bool callerForm = callerName && fileName;
            JSONValue* child = ChildFind(object, key);
            // Only string children are parsed through T::Parse. A number or any other type counts
            // as missing.
            if (child && child->StringCheck())
            {
                T parsed;
                if (parsed.Parse(child->StringGet()))
                {
                    if (out)
                    {
                        *out = parsed;
                    }
                    return true;
                }
                // A string that does not parse is always reported: as an Error when required, as a
                // Warning otherwise.
                if (callerForm)
                {
                    Report(required, "%s -- Incorrect %s format for \"%s\".  Correct format is %s\n", callerName, keyText, fileName, texts.keyFormatTail);
                }
                else
                {
                    Report(required, texts.keyIncorrect, keyText);
                }
            }
            else if (required)
            {
                // A missing or non-string child is reported only when required. An optional one
                // falls back to the default without a message.
                if (callerForm)
                {
                    Report(true, "%s -- %s not specified as a string for \"%s\".\n", callerName, keyText, fileName);
                }
                else
                {
                    Report(true, texts.keyMissing, keyText);
                }
            }
            // On any failure the default is written when one is given. With a null defaultValue
            // (one ColorRGBA8Get overload), out keeps its old contents.
            if (out && defaultValue)
            {
                *out = *defaultValue;
            }
            return false;
        }

        template <typename T>
        bool IndexGetterRun(const JSONValue* array, T* out, int index, const T* defaultValue, const char* callerName, const char* fileName, bool required, const GetterTexts& texts)
        {
            // Takes the same steps as KeyGetterRun, finding an array element by index instead of
            // an object child by key. The same cases report, and the default is written the same
            // way.
            bool callerForm = callerName && fileName;
            JSONValue* child = ElementFind(array, index);
            if (child && child->StringCheck())
            {
                T parsed;
                if (parsed.Parse(child->StringGet()))
                {
                    if (out)
                    {
                        *out = parsed;
                    }
                    return true;
                }
                if (callerForm)
                {
                    Report(required, "%s -- Incorrect format at index %d for \"%s\".  Correct format is %s\n", callerName, index, fileName, texts.indexFormatTail);
                }
                else
                {
                    Report(required, texts.indexIncorrect, index);
                }
            }
            else if (required)
            {
                if (callerForm)
                {
                    // indexCallerMissing takes caller, index and file, in that order.
                    Report(true, texts.indexCallerMissing, callerName, index, fileName);
                }
                else
                {
                    Report(true, texts.indexMissing, index);
                }
            }
            if (out && defaultValue)
            {
                *out = *defaultValue;
            }
            return false;
        }

        template <typename T>
        T ValueParse(const JSONValue* value, const T& fallback)
        {
            // Returns fallback when the value is not a string or when its text does not parse.
            T result;
            if (value->StringCheck() && result.Parse(value->StringGet()))
            {
                return result;
            }
            return fallback;
        }

        template <typename T>
        bool ValueParseCheck(const JSONValue* value)
        {
            // Parses into a throwaway value only to learn whether the text is valid.
            T result;
            return value->StringCheck() && result.Parse(value->StringGet());
        }
    }

    // A new value is null and owns nothing. heapId, validated here, is where its later strings,
    // tables and children are allocated.
    JSONValue::JSONValue(int heapIdNew)
        : _valueType(TYPE_NULL), stringEmbedded(0), numberValue(0.0), heapId(HeapIdValidate(heapIdNew))
    {
    }

    // Makes a value, its key copy and its string copy in one allocation, laid out as value, then
    // key, then string, each text with its terminator. Example: key "id" (keyLength 2) and string
    // "abc" (stringLength 3) take sizeof(JSONValue) + 3 + 4 bytes. A null key or a negative
    // keyLength gives no key. A null string or a negative stringLength leaves the value null.
    // Returns null when the allocation fails.
    JSONValue* JSONValue::Create(int heapIdNew, const char* key, int keyLength, const char* string, int stringLength, char** keyOut)
    {
        heapIdNew = HeapIdValidate(heapIdNew);
        size_t keyBytes = (key && keyLength >= 0) ? (size_t)keyLength + 1 : 0;
        size_t stringBytes = (string && stringLength >= 0) ? (size_t)stringLength + 1 : 0;
        unsigned char* block = (unsigned char*)MemoryAllocateLogged(sizeof(JSONValue) + keyBytes + stringBytes, heapIdNew, (int)alignof(JSONValue), "JSONValue", __LINE__);
        if (!block)
        {
            return nullptr;
        }
        // Placement new builds the value at the start of the block, so the value's memory is the
        // block's memory.
        JSONValue* value = new (block) JSONValue(heapIdNew);
        char* text = (char*)(block + sizeof(JSONValue));
        if (keyBytes)
        {
            // The key first: its place right after the value identifies it.
            memcpy(text, key, keyBytes - 1);
            text[keyBytes - 1] = 0;
            // keyOut receives the embedded key, so a caller can store it in an object entry
            // without copying it again.
            if (keyOut)
            {
                *keyOut = text;
            }
            text += keyBytes;
        }
        if (stringBytes)
        {
            memcpy(text, string, stringBytes - 1);
            text[stringBytes - 1] = 0;
            value->_valueType = TYPE_STRING;
            value->stringValue = text;
            // Marks the string as part of the block, so Clear does not free it separately.
            value->stringEmbedded = 1;
        }
        return value;
    }

    uint64_t JSONValue::KeyPrefixGet(const char* key)
    {
        // A null key gets prefix 0, the same as the empty key.
        return key ? KeyPrefix(key) : 0;
    }

    void JSONValue::EntryKeyFree(const JSONObjectEntry& entry)
    {
        // An embedded key is released together with its value's block, so only separately copied
        // keys are freed here.
        if (!KeyEmbeddedCheck(entry))
        {
            KeyFree(entry.key);
        }
    }

    JSONValue::~JSONValue()
    {
        // dummyValue is always null; nothing to free for it.
        if (this != &dummyValue)
        {
            Clear();
        }
    }

    bool JSONValue::MutableCheck() const
    {
        // In builds where the assertion does not stop the program, callers still see false and
        // leave dummyValue unchanged.
        AMBREL_ASSERT(this != &dummyValue);
        return this != &dummyValue;
    }

    void JSONValue::Clear()
    {
        if (!MutableCheck())
        {
            return;
        }
        // Frees whatever the current type owns, then resets the value to null. On a value that is
        // already null it only resets the fields.
        switch (_valueType)
        {
        case TYPE_STRING:
            // Strings made by Create live inside the value's own block and must not be freed
            // separately.
            if (!stringEmbedded)
            {
                MemoryFree(stringValue);
            }
            stringEmbedded = 0;
            break;
        case TYPE_OBJECT:
            if (objectValue)
            {
                int count = objectValue->SizeGet();
                for (int i = 0; i < count; ++i)
                {
                    // Each key is freed while its value still exists. An embedded key goes away
                    // with the value's block on the next line.
                    EntryKeyFree((*objectValue)[i]);
                    delete (*objectValue)[i].value;
                }
                // Every child has already been deleted at this point, so the table is only
                // deinitialised and then deleted.
                objectValue->Deinit();
                delete objectValue;
            }
            break;
        case TYPE_ARRAY:
            if (arrayValue)
            {
                int count = arrayValue->SizeGet();
                for (int i = 0; i < count; ++i)
                {
                    delete (*arrayValue)[i];
                }
                arrayValue->Deinit();
                delete arrayValue;
            }
            break;
        default:
            break;
        }
        _valueType = TYPE_NULL;
        numberValue = 0.0;
    }

    // Type queries by key and index.

    bool JSONValue::NumberCheck(const char* key) const
    {
        // Each of these checks is false when this is not an object (or not an array, for the index
        // form), when the key or index is missing, or when the child has another type. None of
        // them asserts.
        JSONValue* child = ChildFind(this, key);
        return child && child->NumberCheck();
    }

    bool JSONValue::StringCheck(const char* key) const
    {
        JSONValue* child = ChildFind(this, key);
        return child && child->StringCheck();
    }

    bool JSONValue::BooleanCheck(const char* key) const
    {
        JSONValue* child = ChildFind(this, key);
        return child && child->BooleanCheck();
    }

    bool JSONValue::StringCheck(int index) const
    {
        JSONValue* child = ElementFind(this, index);
        return child && child->StringCheck();
    }

    // Look-ups.

    JSONValue* JSONValue::ObjectGet(const char* key) const
    {
        AMBREL_ASSERT(_valueType == TYPE_OBJECT);
        AMBREL_ASSERT(objectValue);
        AMBREL_ASSERT(key);
        JSONValue* child = ChildFind(this, key);
        // Never returns null: a missing key yields dummyValue, which reads as null and refuses
        // changes, so the result can be queried without a null test.
        return child ? child : &dummyValue;
    }

    JSONValue* JSONValue::ArrayGet(int index) const
    {
        AMBREL_ASSERT(_valueType == TYPE_ARRAY);
        AMBREL_ASSERT(arrayValue);
        AMBREL_ASSERT(index >= 0);
        JSONValue* child = ElementFind(this, index);
        // An index past the end also yields dummyValue.
        return child ? child : &dummyValue;
    }

    int JSONValue::SizeGet() const
    {
        // The element or entry count. Scalars, null and a container whose table is missing all
        // give 0.
        if (_valueType == TYPE_ARRAY && arrayValue)
        {
            return arrayValue->SizeGet();
        }
        if (_valueType == TYPE_OBJECT && objectValue)
        {
            return objectValue->SizeGet();
        }
        return 0;
    }

    JSONObjectIterator JSONValue::ObjectIteratorGet() const
    {
        AMBREL_ASSERT(this != &dummyValue);
        AMBREL_ASSERT(_valueType == TYPE_OBJECT);
        AMBREL_ASSERT(objectValue);
        // The test repeats the assertions, so builds without assertions get an empty iterator
        // instead of reading a missing table.
        if (this == &dummyValue || _valueType != TYPE_OBJECT || !objectValue)
        {
            return JSONObjectIterator();
        }
        return JSONObjectIterator(objectValue);
    }

    int JSONValue::ArrayNumberFind(double number) const
    {
        // A non-array searches nothing and returns -1.
        int count = (_valueType == TYPE_ARRAY) ? SizeGet() : 0;
        for (int i = 0; i < count; ++i)
        {
            JSONValue* element = (*arrayValue)[i];
            // Matching uses exact equality, so a NaN, whether in the array or passed as number, is
            // never found. The first match wins.
            if (element && element->NumberCheck() && element->numberValue == number)
            {
                return i;
            }
        }
        return -1;
    }

    int JSONValue::ArrayStringFind(const char* string) const
    {
        if (!string)
        {
            return -1;
        }
        int count = (_valueType == TYPE_ARRAY) ? SizeGet() : 0;
        for (int i = 0; i < count; ++i)
        {
            JSONValue* element = (*arrayValue)[i];
            // Compares bytes with strcmp. The first match wins, as in ArrayNumberFind.
            if (element && element->StringCheck() && strcmp(element->stringValue, string) == 0)
            {
                return i;
            }
        }
        return -1;
    }

    // Conversions.

    bool JSONValue::BooleanGet() const
    {
        // A boolean reads as itself, and a number reads as true when it is not zero (NaN
        // included). Strings, objects, arrays and null read as false.
        if (_valueType == TYPE_BOOLEAN)
        {
            return booleanValue;
        }
        if (_valueType == TYPE_NUMBER)
        {
            return numberValue != 0.0;
        }
        return false;
    }

    double JSONValue::DoubleGet() const
    {
        // Numbers read as themselves, true as 1.0 and false as 0.0. Anything else reads as 0.0.
        if (_valueType == TYPE_NUMBER)
        {
            return numberValue;
        }
        if (_valueType == TYPE_BOOLEAN)
        {
            return booleanValue ? 1.0 : 0.0;
        }
        return 0.0;
    }

    int JSONValue::IntGet() const
    {
        double value = DoubleGet();
        // Truncation toward zero, held within the range of int.
        if (std::isnan(value))
        {
            return 0;
        }
        // Converting a double outside the range of int is undefined in C++, so the limits are
        // tested first. Example: 3e9 gives 2147483647, and -3.7 gives -3.
        if (value >= 2147483647.0)
        {
            return 2147483647;
        }
        if (value <= -2147483648.0)
        {
            return (int)(-2147483647 - 1);
        }
        return (int)value;
    }

    int64_t JSONValue::Int64Get() const
    {
        double value = DoubleGet();
        if (std::isnan(value))
        {
            return 0;
        }
        // 9223372036854775807.0 rounds to 2 to the 63rd as a double, so this test catches exactly
        // the values too large for int64_t. NaN was already sent to 0 above for the same reason.
        if (value >= 9223372036854775807.0)
        {
            return INT64_MAX;
        }
        // -2 to the 63rd is exact as a double and fits in int64_t, so clamping it gives the same
        // result a cast would.
        if (value <= -9223372036854775808.0)
        {
            return INT64_MIN;
        }
        return (int64_t)value;
    }

    float JSONValue::FloatGet() const
    {
        // Narrowed from DoubleGet, so digits beyond float precision are lost.
        return (float)DoubleGet();
    }

    const char* JSONValue::StringGet() const
    {
        // Null for any non-string, so a caller can test the result instead of the type.
        return (_valueType == TYPE_STRING) ? stringValue : nullptr;
    }

    // These parse string values. A non-string, or text that does not parse, gives the type's
    // default object, or 0, 0, 0 with alpha 255 for the colour.
    Point2I JSONValue::Point2IGet() const { return ValueParse(this, Point2I()); }
    Point2F JSONValue::Point2FGet() const { return ValueParse(this, Point2F()); }
    Point3F JSONValue::Point3FGet() const { return ValueParse(this, Point3F()); }
    Box2F JSONValue::Box2FGet() const { return ValueParse(this, Box2F()); }
    Box3F JSONValue::Box3FGet() const { return ValueParse(this, Box3F()); }
    ColorRGBA8 JSONValue::ColorRGBA8Get() const { return ValueParse(this, ColorRGBA8(0, 0, 0, 255)); }
    // True only for a string whose text parses as that type.
    bool JSONValue::Point2ICheck() const { return ValueParseCheck<Point2I>(this); }
    bool JSONValue::Point2FCheck() const { return ValueParseCheck<Point2F>(this); }
    bool JSONValue::Point3FCheck() const { return ValueParseCheck<Point3F>(this); }
    bool JSONValue::Box2FCheck() const { return ValueParseCheck<Box2F>(this); }
    bool JSONValue::Box3FCheck() const { return ValueParseCheck<Box3F>(this); }
    bool JSONValue::ColorRGBA8Check() const { return ValueParseCheck<ColorRGBA8>(this); }

    // Getters by key.

    bool JSONValue::Point2FGet(Point2F* out, const char* key, const Point2F& defaultValue, const char* callerName, const char* fileName, bool required) const
    {
        // Reads the child under key. KeyGetterRun decides what is reported and when the default is
        // written.
        return KeyGetterRun(this, out, key, &defaultValue, callerName, fileName, required, point2FTexts);
    }

    bool JSONValue::Point3FGet(Point3F* out, const char* key, const Point3F& defaultValue, const char* callerName, const char* fileName, bool required) const
    {
        return KeyGetterRun(this, out, key, &defaultValue, callerName, fileName, required, point3FTexts);
    }

    bool JSONValue::Box2FGet(Box2F* out, const char* key, const Box2F& defaultValue, const char* callerName, const char* fileName, bool required) const
    {
        return KeyGetterRun(this, out, key, &defaultValue, callerName, fileName, required, box2FTexts);
    }

    bool JSONValue::Box3FGet(Box3F* out, const char* key, const Box3F& defaultValue, const char* callerName, const char* fileName, bool required) const
    {
        return KeyGetterRun(this, out, key, &defaultValue, callerName, fileName, required, box3FTexts);
    }

    // This overload takes the default by pointer. When it is null and the read fails, out keeps
    // its old contents.
    bool JSONValue::ColorRGBA8Get(ColorRGBA8* out, const char* key, const ColorRGBA8* defaultValue, const char* callerName, const char* fileName, bool required) const
    {
        return KeyGetterRun(this, out, key, defaultValue, callerName, fileName, required, colorRGBA8Texts);
    }

    bool JSONValue::ColorRGBA8Get(ColorRGBA8* out, const char* key, const ColorRGBA8& defaultValue, const char* callerName, const char* fileName, bool required) const
    {
        return KeyGetterRun(this, out, key, &defaultValue, callerName, fileName, required, colorRGBA8Texts);
    }

    bool JSONValue::NumberGet(double* out, const char* key, double defaultValue, const char* callerName, const char* fileName, bool required) const
    {
        // Only a number child is accepted. A boolean, or a string that holds digits, is treated as
        // missing.
        JSONValue* child = ChildFind(this, key);
        if (child && child->NumberCheck())
        {
            if (out)
            {
                *out = child->numberValue;
            }
            return true;
        }
        // Reported only when required, and then always as an Error.
        if (required)
        {
            ScalarMissingReport(callerName, fileName, key, "%s -- %s not specified as a number for \"%s\".\n",
                                "JSONValue::NumberGet -- Item at key \"%s\" not specified as a number.\n");
        }
        if (out)
        {
            *out = defaultValue;
        }
        return false;
    }

    bool JSONValue::NumberGet(float* out, const char* key, float defaultValue, const char* callerName, const char* fileName, bool required) const
    {
        double value = 0.0;
        // Reads through the double version and narrows the result. On failure out gets
        // defaultValue as it was passed.
        bool result = NumberGet(&value, key, (double)defaultValue, callerName, fileName, required);
        if (out)
        {
            *out = result ? (float)value : defaultValue;
        }
        return result;
    }

    bool JSONValue::BooleanGet(bool* out, const char* key, bool defaultValue, const char* callerName, const char* fileName, bool required) const
    {
        JSONValue* child = ChildFind(this, key);
        // Only a boolean child counts here. A number such as 1 is treated as missing, although
        // BooleanGet() with no arguments does convert numbers.
        if (child && child->BooleanCheck())
        {
            if (out)
            {
                *out = child->booleanValue;
            }
            return true;
        }
        if (required)
        {
            ScalarMissingReport(callerName, fileName, key, "%s -- %s not specified as a boolean for \"%s\".\n",
                                "JSONValue::BooleanGet -- Item at key \"%s\" not specified as a boolean.\n");
        }
        if (out)
        {
            *out = defaultValue;
        }
        return false;
    }

    // Getters by index.

    bool JSONValue::Point2FGet(Point2F* out, int index, const Point2F& defaultValue, const char* callerName, const char* fileName, bool required) const
    {
        // Reads the element at index. IndexGetterRun decides what is reported and when the default
        // is written.
        return IndexGetterRun(this, out, index, &defaultValue, callerName, fileName, required, point2FTexts);
    }

    bool JSONValue::Point3FGet(Point3F* out, int index, const Point3F& defaultValue, const char* callerName, const char* fileName, bool required) const
    {
        return IndexGetterRun(this, out, index, &defaultValue, callerName, fileName, required, point3FTexts);
    }

    bool JSONValue::Box2FGet(Box2F* out, int index, const Box2F& defaultValue, const char* callerName, const char* fileName, bool required) const
    {
        return IndexGetterRun(this, out, index, &defaultValue, callerName, fileName, required, box2FTexts);
    }

    bool JSONValue::Box3FGet(Box3F* out, int index, const Box3F& defaultValue, const char* callerName, const char* fileName, bool required) const
    {
        return IndexGetterRun(this, out, index, &defaultValue, callerName, fileName, required, box3FTexts);
    }

    bool JSONValue::ColorRGBA8Get(ColorRGBA8* out, int index, const ColorRGBA8* defaultValue, const char* callerName, const char* fileName, bool required) const
    {
        return IndexGetterRun(this, out, index, defaultValue, callerName, fileName, required, colorRGBA8Texts);
    }

    bool JSONValue::ColorRGBA8Get(ColorRGBA8* out, int index, const ColorRGBA8& defaultValue, const char* callerName, const char* fileName, bool required) const
    {
        return IndexGetterRun(this, out, index, &defaultValue, callerName, fileName, required, colorRGBA8Texts);
    }

    // Setters.

    void JSONValue::NullSet()
    {
        // Clear already refuses dummyValue, so no separate check is needed here.
        Clear();
    }

    void JSONValue::BooleanSet(bool value)
    {
        if (!MutableCheck())
        {
            return;
        }
        // Clear runs first, so any string, table or children owned before are freed before the
        // type changes.
        Clear();
        _valueType = TYPE_BOOLEAN;
        booleanValue = value;
    }

    void JSONValue::NumberSet(double value)
    {
        if (!MutableCheck())
        {
            return;
        }
        Clear();
        _valueType = TYPE_NUMBER;
        numberValue = value;
    }

    // Every number is stored as a double, so int64_t values beyond 2 to the 53rd lose their low
    // bits.
    void JSONValue::NumberSet(int value) { NumberSet((double)value); }
    void JSONValue::NumberSet(unsigned int value) { NumberSet((double)value); }
    void JSONValue::NumberSet(float value) { NumberSet((double)value); }
    void JSONValue::NumberSet(int64_t value) { NumberSet((double)value); }

    void JSONValue::StringSet(const char* string)
    {
        if (!MutableCheck())
        {
            return;
        }
        // Setting the text a string already holds does nothing. This avoids a copy and keeps the
        // address in stringValue.
        if (_valueType == TYPE_STRING && string && strcmp(stringValue, string) == 0)
        {
            return;
        }
        // A null string goes on with length 0 and ends in Clear, which makes the value null.
        StringSet(string, string ? (int)strlen(string) : 0);
    }

    void JSONValue::StringSet(const char* string, int length)
    {
        if (!MutableCheck())
        {
            return;
        }
        // A null string or a negative length makes the value null, not an empty string.
        if (!string || length < 0)
        {
            Clear();
            return;
        }
        // Copy first: the text may be part of the old content.
        char* copy = KeyCopy(string, length, heapId);
        Clear();
        // If the copy failed, the value has still been cleared and ends up null.
        if (copy)
        {
            _valueType = TYPE_STRING;
            stringValue = copy;
        }
    }

    bool JSONValue::StringPrintSet(bool printSuccess, const char* text)
    {
        // A print that did not fit leaves the old value in place and returns false.
        AMBREL_ASSERT(printSuccess);
        if (printSuccess)
        {
            StringSet(text);
        }
        return printSuccess;
    }

    void JSONValue::Point2ISet(const Point2I& value)
    {
        char text[PRINT_BUFFER_SIZE];
        // Stored as text in the same form the matching getter parses, so a Set followed by a Get
        // returns the value.
        StringPrintSet(value.Print(text, sizeof(text)), text);
    }

    void JSONValue::Point2FSet(const Point2F& value)
    {
        char text[PRINT_BUFFER_SIZE];
        StringPrintSet(value.Print(text, sizeof(text)), text);
    }

    void JSONValue::Point3FSet(const Point3F& value)
    {
        char text[PRINT_BUFFER_SIZE];
        StringPrintSet(value.Print(text, sizeof(text)), text);
    }

    void JSONValue::Box2FSet(const Box2F& value)
    {
        char text[PRINT_BUFFER_SIZE];
        StringPrintSet(value.Print(text, sizeof(text)), text);
    }

    void JSONValue::Box3FSet(const Box3F& value)
    {
        char text[PRINT_BUFFER_SIZE];
        StringPrintSet(value.Print(text, sizeof(text)), text);
    }

    void JSONValue::ColorRGBA8Set(const ColorRGBA8& value)
    {
        char text[PRINT_BUFFER_SIZE];
        StringPrintSet(value.Print(text, sizeof(text)), text);
    }

    void JSONValue::ObjectSet()
    {
        if (!MutableCheck())
        {
            return;
        }
        Clear();
        // The table, and later its growth, use the value's own heap.
        JSONObjectTable* table = AMBREL_NEW(heapId) JSONObjectTable();
        table->Init(allocatorTable[heapId]);
        _valueType = TYPE_OBJECT;
        objectValue = table;
    }

    int JSONValue::ObjectIndexFind(const char* key) const
    {
        // Non-objects and null keys give -1, which also decodes as insertion point 0, so callers
        // check the type first.
        if (_valueType != TYPE_OBJECT || !objectValue || !key)
        {
            return -1;
        }
        // The search key's prefix is computed once, so most steps compare integers only.
        uint64_t prefix = KeyPrefix(key);
        int low = 0;
        int high = objectValue->SizeGet() - 1;
        while (low <= high)
        {
            int middle = (low + high) >> 1;
            const JSONObjectEntry& entry = (*objectValue)[middle];
            // The entry is compared against the search key, so a negative result means the entry
            // sorts first and the search moves right.
            int comparison = KeyCompare(entry.prefix, entry.key, prefix, key);
            if (comparison < 0)
            {
                low = middle + 1;
            }
            else if (comparison > 0)
            {
                high = middle - 1;
            }
            else
            {
                return middle;
            }
        }
        // A miss returns -(insertion point) - 1, which is always negative. Example: entries "a"
        // and "c", searching for "b". Middle 0 sorts first, so low becomes 1. Middle 1 sorts
        // after, so high becomes 0. The loop ends and returns -2, so the key belongs at index 1.
        return -low - 1;
    }

    bool JSONValue::ObjectEntryMake(JSONObjectEntry* entry, const char* key, int keyLength, JSONValue* child, int heapIdNew)
    {
        // The key is always copied separately, never embedded. The method returns false, with
        // nothing allocated, when the copy fails.
        entry->key = KeyCopy(key, keyLength, HeapIdValidate(heapIdNew));
        if (!entry->key)
        {
            return false;
        }
        entry->prefix = KeyPrefix(entry->key);
        entry->value = child;
        return true;
    }

    // Appends a batch of entries and takes over their keys and values. The entries array itself
    // stays the caller's.
    void JSONValue::ObjectEntriesAdopt(JSONObjectEntry* entries, int count, Allocator* scratchAllocator)
    {
        if (_valueType != TYPE_OBJECT || !objectValue || !entries || count <= 0)
        {
            return;
        }
        // The check is strict: equal neighbours count as unsorted, so duplicate keys always pass
        // through the sort and the merge below.
        bool sorted = true;
        for (int i = 1; i < count && sorted; ++i)
        {
            sorted = EntryCompare(entries[i - 1], entries[i]) < 0;
        }
        if (!sorted)
        {
            // Without a scratch allocator, the value's own heap supplies the merge-sort buffer.
            EntriesSort(entries, count, scratchAllocator ? scratchAllocator : allocatorTable[heapId]);
            // Equal keys are neighbours now, in file order: the last wins.
            int kept = 0;
            for (int i = 0; i < count; ++i)
            {
                // Example: [b first, a, b second] sorts stably to [a, b first, b second]. a is
                // kept, then b second replaces b first, whose key and value are freed, leaving two
                // entries.
                if (kept > 0 && EntryCompare(entries[kept - 1], entries[i]) == 0)
                {
                    EntryKeyFree(entries[kept - 1]);
                    delete entries[kept - 1].value;
                    entries[kept - 1] = entries[i];
                }
                else
                {
                    entries[kept++] = entries[i];
                }
            }
            count = kept;
        }
        // Capacity is set to the final size before one insert at the current end.
        objectValue->CapacitySet(objectValue->SizeGet() + count, false);
        objectValue->Insert(entries, count, objectValue->SizeGet());
    }

    void JSONValue::ArrayElementsAdopt(JSONValue* const* elements, int count)
    {
        if (_valueType != TYPE_ARRAY || !arrayValue || !elements || count <= 0)
        {
            return;
        }
        // Elements keep their order and their ownership passes to this array. No duplicate check
        // applies to arrays.
        arrayValue->CapacitySet(arrayValue->SizeGet() + count, false);
        arrayValue->Insert(elements, count, arrayValue->SizeGet());
    }

    void JSONValue::ArraySet()
    {
        if (!MutableCheck())
        {
            return;
        }
        Clear();
        JSONArrayTable* table = AMBREL_NEW(heapId) JSONArrayTable();
        table->Init(allocatorTable[heapId]);
        _valueType = TYPE_ARRAY;
        arrayValue = table;
    }

    // Tree editing.

    void JSONValue::ObjectChildSet(const char* key, int keyLength, JSONValue* child)
    {
        // Takes ownership of child in every case. It is deleted whenever it cannot be stored,
        // including when this is not an object.
        if (_valueType != TYPE_OBJECT || !key)
        {
            delete child;
            return;
        }
        int index = ObjectIndexFind(key);
        if (index >= 0)
        {
            // An existing key keeps its stored copy; the new value wins.
            JSONObjectEntry& existing = (*objectValue)[index];
            // Storing the same child again changes nothing.
            if (existing.value != child)
            {
                if (KeyEmbeddedCheck(existing))
                {
                    // The key goes with the old value's block: keep a copy.
                    char* copy = KeyCopy(existing.key, (int)strlen(existing.key), heapId);
                    if (!copy)
                    {
                        delete child;
                        return;
                    }
                    // The copy replaces the embedded key before the old value and its block are
                    // deleted.
                    existing.key = copy;
                }
                delete existing.value;
            }
            existing.value = child;
            return;
        }
        // A new key is inserted at the point ObjectIndexFind encoded, which keeps the entries
        // sorted.
        JSONObjectEntry entry;
        entry.key = KeyCopy(key, keyLength, heapId);
        if (!entry.key)
        {
            delete child;
            return;
        }
        entry.prefix = KeyPrefix(entry.key);
        entry.value = child;
        objectValue->Insert(&entry, 1, -index - 1);
    }

    JSONValue* JSONValue::ObjectValueGetOrAdd(const char* key)
    {
        if (!MutableCheck() || _valueType != TYPE_OBJECT || !key)
        {
            return nullptr;
        }
        // An existing child is returned as it is, whatever its type.
        JSONValue* child = ChildFind(this, key);
        if (child)
        {
            return child;
        }
        child = AMBREL_NEW(heapId) JSONValue(heapId);
        ObjectChildSet(key, (int)strlen(key), child);
        // Looked up again instead of returning child, because ObjectChildSet deletes child when it
        // cannot store it; in that case the result is null.
        return ChildFind(this, key);
    }

    JSONValue* JSONValue::ObjectObjectGetOrAdd(const char* key)
    {
        JSONValue* child = ObjectValueGetOrAdd(key);
        // A child of another type is turned into an empty object, and its old content is freed.
        if (child && !child->ObjectCheck())
        {
            child->ObjectSet();
        }
        return child;
    }

    JSONValue* JSONValue::ObjectArrayGetOrAdd(const char* key)
    {
        JSONValue* child = ObjectValueGetOrAdd(key);
        if (child && !child->ArrayCheck())
        {
            child->ArraySet();
        }
        return child;
    }

    JSONValue* JSONValue::ArrayValueGetOrAdd(int index)
    {
        if (!MutableCheck() || _valueType != TYPE_ARRAY || index < 0)
        {
            return nullptr;
        }
        // Growing fills every new slot with a null value.
        if (index >= arrayValue->SizeGet())
        {
            ArraySizeSet(index + 1);
        }
        JSONValue*& element = (*arrayValue)[index];
        // A null slot, such as a copied null element, gets a new null value.
        if (!element)
        {
            element = AMBREL_NEW(heapId) JSONValue(heapId);
        }
        return element;
    }

    JSONValue* JSONValue::ArrayObjectGetOrAdd(int index)
    {
        JSONValue* element = ArrayValueGetOrAdd(index);
        if (element && !element->ObjectCheck())
        {
            element->ObjectSet();
        }
        return element;
    }

    JSONValue* JSONValue::ArrayArrayGetOrAdd(int index)
    {
        JSONValue* element = ArrayValueGetOrAdd(index);
        if (element && !element->ArrayCheck())
        {
            element->ArraySet();
        }
        return element;
    }

    bool JSONValue::ObjectValueSet(const char* key, JSONValue* value)
    {
        // Storing this or dummyValue as a child is refused and returns false without taking
        // ownership of value. Otherwise value is owned here and any value already under the key is
        // deleted.
        if (!MutableCheck() || _valueType != TYPE_OBJECT || !key || !value || value == this || value == &dummyValue)
        {
            return false;
        }
        ObjectChildSet(key, (int)strlen(key), value);
        return true;
    }

    bool JSONValue::ObjectRemove(const char* key)
    {
        if (!MutableCheck() || _valueType != TYPE_OBJECT || !key)
        {
            return false;
        }
        int index = ObjectIndexFind(key);
        if (index < 0)
        {
            return false;
        }
        // The entry is copied out before Remove shifts the table, so its key and value can still
        // be freed afterwards.
        JSONObjectEntry entry = (*objectValue)[index];
        objectValue->Remove(index);
        EntryKeyFree(entry);
        delete entry.value;
        return true;
    }

    bool JSONValue::ObjectKeyRename(const char* oldKey, const char* newKey)
    {
        if (!MutableCheck() || _valueType != TYPE_OBJECT || !oldKey || !newKey)
        {
            return false;
        }
        // Renaming a key to itself changes nothing and only reports whether the key exists.
        if (strcmp(oldKey, newKey) == 0)
        {
            return ChildFind(this, oldKey) != nullptr;
        }
        // Renaming onto an existing key would lose that value: refused.
        if (ChildFind(this, newKey))
        {
            return false;
        }
        int index = ObjectIndexFind(oldKey);
        if (index < 0)
        {
            return false;
        }
        JSONObjectEntry entry;
        // The new key is copied before anything changes, so a failed allocation leaves the object
        // as it was.
        entry.key = KeyCopy(newKey, (int)strlen(newKey), heapId);
        if (!entry.key)
        {
            return false;
        }
        entry.prefix = KeyPrefix(entry.key);
        // The value moves to the new entry; only the old key is freed.
        entry.value = (*objectValue)[index].value;
        EntryKeyFree((*objectValue)[index]);
        objectValue->Remove(index);
        // newKey is absent, as tested above, so ObjectIndexFind returns an encoded insertion point
        // that already accounts for the entry just removed.
        objectValue->Insert(&entry, 1, -ObjectIndexFind(newKey) - 1);
        return true;
    }

    void JSONValue::ArraySizeSet(int size)
    {
        if (!MutableCheck() || _valueType != TYPE_ARRAY || size < 0)
        {
            return;
        }
        int count = arrayValue->SizeGet();
        if (size < count)
        {
            // Shrinking deletes the elements past size, working backwards from the last.
            for (int i = count - 1; i >= size; --i)
            {
                delete (*arrayValue)[i];
                arrayValue->Remove(i);
            }
            return;
        }
        // Growing reserves room once, then appends null values.
        arrayValue->Reserve(size);
        for (int i = count; i < size; ++i)
        {
            arrayValue->Add(AMBREL_NEW(heapId) JSONValue(heapId));
        }
    }

    void JSONValue::ArrayReserve(int count)
    {
        if (!MutableCheck() || _valueType != TYPE_ARRAY || count <= 0)
        {
            return;
        }
        // Only reserves room; the size and the elements stay as they are.
        arrayValue->Reserve(count);
    }

    bool JSONValue::ArrayValueSet(int index, JSONValue* value)
    {
        // value may be null, which leaves an empty slot. The old element at index is deleted
        // unless it is value itself.
        if (!MutableCheck() || _valueType != TYPE_ARRAY || index < 0 || value == this || value == &dummyValue)
        {
            return false;
        }
        if (index >= arrayValue->SizeGet())
        {
            ArraySizeSet(index + 1);
        }
        JSONValue*& element = (*arrayValue)[index];
        if (element != value)
        {
            delete element;
            element = value;
        }
        return true;
    }

    bool JSONValue::ArrayRemove(int index)
    {
        if (!MutableCheck() || _valueType != TYPE_ARRAY || index < 0 || index >= arrayValue->SizeGet())
        {
            return false;
        }
        // Later elements each move down one place.
        delete (*arrayValue)[index];
        arrayValue->Remove(index);
        return true;
    }

    JSONValue* JSONValue::ArrayNullAdd()
    {
        if (!MutableCheck() || _valueType != TYPE_ARRAY)
        {
            return nullptr;
        }
        // Each added element starts as a null value on this array's heap, which the typed adders
        // below then set.
        JSONValue* element = AMBREL_NEW(heapId) JSONValue(heapId);
        arrayValue->Add(element);
        return element;
    }

    JSONValue* JSONValue::ArrayBooleanAdd(bool value)
    {
        JSONValue* element = ArrayNullAdd();
        if (element)
        {
            element->BooleanSet(value);
        }
        return element;
    }

    JSONValue* JSONValue::ArrayNumberAdd(double value)
    {
        JSONValue* element = ArrayNullAdd();
        if (element)
        {
            element->NumberSet(value);
        }
        return element;
    }

    JSONValue* JSONValue::ArrayStringAdd(const char* string, int length)
    {
        JSONValue* element = ArrayNullAdd();
        if (element)
        {
            element->StringSet(string, length);
        }
        return element;
    }

    JSONValue* JSONValue::ObjectNullSet(const char* key)
    {
        // An existing child under key is reused, and the setter frees its old content.
        JSONValue* child = ObjectValueGetOrAdd(key);
        if (child)
        {
            child->NullSet();
        }
        return child;
    }

    JSONValue* JSONValue::ObjectBooleanSet(const char* key, bool value)
    {
        JSONValue* child = ObjectValueGetOrAdd(key);
        if (child)
        {
            child->BooleanSet(value);
        }
        return child;
    }

    JSONValue* JSONValue::ObjectNumberSet(const char* key, double value)
    {
        JSONValue* child = ObjectValueGetOrAdd(key);
        if (child)
        {
            child->NumberSet(value);
        }
        return child;
    }

    JSONValue* JSONValue::ObjectStringSet(const char* key, const char* string, int length)
    {
        JSONValue* child = ObjectValueGetOrAdd(key);
        if (child)
        {
            child->StringSet(string, length);
        }
        return child;
    }

    // Makes a deep copy on heapIdNew, which need not be this value's heap. Keys are copied
    // separately and never embedded.
    JSONValue* JSONValue::Clone(int heapIdNew) const
    {
        heapIdNew = HeapIdValidate(heapIdNew);
        JSONValue* copy = AMBREL_NEW(heapIdNew) JSONValue(heapIdNew);
        switch (_valueType)
        {
        case TYPE_BOOLEAN:
            copy->BooleanSet(booleanValue);
            break;
        case TYPE_NUMBER:
            copy->NumberSet(numberValue);
            break;
        case TYPE_STRING:
            copy->StringSet(stringValue, (int)strlen(stringValue));
            break;
        case TYPE_OBJECT:
        {
            copy->ObjectSet();
            int count = objectValue->SizeGet();
            copy->objectValue->Reserve(count);
            for (int i = 0; i < count; ++i)
            {
                // Already in key order: appending keeps the copy sorted.
                const JSONObjectEntry& entry = (*objectValue)[i];
                JSONObjectEntry copied;
                JSONValue* child = entry.value->Clone(heapIdNew);
                // An entry whose key copy fails is left out, and its cloned value is deleted.
                if (ObjectEntryMake(&copied, entry.key, (int)strlen(entry.key), child, heapIdNew))
                {
                    copy->objectValue->Add(copied);
                }
                else
                {
                    delete child;
                }
            }
            break;
        }
        case TYPE_ARRAY:
        {
            copy->ArraySet();
            int count = arrayValue->SizeGet();
            copy->arrayValue->Reserve(count);
            for (int i = 0; i < count; ++i)
            {
                JSONValue* element = (*arrayValue)[i];
                // Null slots stay null in the copy.
                copy->arrayValue->Add(element ? element->Clone(heapIdNew) : nullptr);
            }
            break;
        }
        default:
            break;
        }
        return copy;
    }

    void JSONValue::Merge(JSONValue* otherObject)
    {
        AMBREL_ASSERT(otherObject);
        AMBREL_ASSERT(this != &dummyValue);
        AMBREL_ASSERT(otherObject != &dummyValue);
        // Null, dummyValue and this are not deleted. Any other value passed in is consumed.
        if (!otherObject || otherObject == &dummyValue || otherObject == this)
        {
            return;
        }
        // Only object into object moves entries. Any other combination simply deletes otherObject
        // below.
        if (this != &dummyValue && _valueType == TYPE_OBJECT && otherObject->_valueType == TYPE_OBJECT)
        {
            JSONObjectTable* otherTable = otherObject->objectValue;
            int count = otherTable->SizeGet();
            for (int i = 0; i < count; ++i)
            {
                JSONObjectEntry& entry = (*otherTable)[i];
                // ObjectChildSet copies the key and takes the value. Where this already has the
                // key, it gets the other object's value, so the other side wins.
                ObjectChildSet(entry.key, (int)strlen(entry.key), entry.value);
                // The other object's copy of the key is then freed, unless it is embedded in the
                // moved value's block.
                EntryKeyFree(entry);
            }
            // The children now belong here: forget them before deleting.
            otherTable->Deinit();
            delete otherTable;
            // Marked null so that deleting it below does not run Clear on a table that is already
            // gone.
            otherObject->_valueType = TYPE_NULL;
            otherObject->numberValue = 0.0;
        }
        // The other object was handed over either way.
        delete otherObject;
    }
}
