/*
 * Tests JSONValue through gtest: the bar-separated text forms for points, boxes and colors, both
 * parsed directly and read through the keyed and indexed getters; number and boolean conversions;
 * lookups that fall back to the shared dummyValue; and editing, cloning and merging of trees built
 * by hand or by JSONParser. Documents come from the Parsed helper and each test deletes its own at
 * the end. Warnings are caught with OutputCapture and compared as whole text. Assertion failures
 * are counted through a temporary handler, so a test can check that a refused call asserted
 * without stopping the run.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OutputCapture.h"
#include "core/Assert.h"
#include "core/Memory.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"

using namespace Ambrel;

namespace
{
    // Failed assertions seen while an AssertionCounter is alive. Its constructor resets this to
    // zero, and tests reset it by hand before a later check.
    int assertionCount = 0;

    // Handler installed by AssertionCounter. It ignores the message, file and line it is given and
    // only counts, so execution carries on past the failed assertion.
    void AssertionCount(const char*, const char*, int)
    {
        ++assertionCount;
    }

    // Counts failed assertions instead of stopping.
    struct AssertionCounter
    {
        // AssertionHandlerSet returns the handler it replaced. Keeping that handler lets the
        // destructor put it back, so later tests run with the usual handler.
        AssertionCounter() : previous(AssertionHandlerSet(AssertionCount)) { assertionCount = 0; }
        ~AssertionCounter() { AssertionHandlerSet(previous); }
        AssertionHandler previous;
    };

    // Parses a whole C string as JSON, taking the length from strlen, with "Test.json" passed as
    // the name. Callers check the result against nullptr before use and delete it when done.
    JSONValue* Parsed(const char* text)
    {
        return JSONParser::Parse(text, (int)strlen(text), "Test.json", HEAP_DEFAULT, HEAP_TEMP);
    }
}

// Each case parses one text into a value preset to 7s, then checks both the success flag and the
// fields. A space is accepted only before the first number, and text after the last number is
// ignored. Every bar needs a number on both sides. The integer forms read hex and leading-zero
// octal, so "0x10|010" gives 16 and 8.
TEST(JSONValueTest, BarSeparatedTextsParseStrictly)
{
    struct Case
    {
        const char* type;
        const char* text;
        bool valid;
        std::vector<double> values;
    };
    // ColorRGBA8 takes only whole numbers from 0 to 255, so 256, -1 and 1.5 all fail. Point2I
    // rejects 99999999999 because it does not fit an int.
    const Case cases[] = {
        {"Point2F", "1.5|-2", true, {1.5, -2}},
        {"Point2F", " 1.5|-2", true, {1.5, -2}},          // space at the very start
        {"Point2F", "1.5|-2px", true, {1.5, -2}},         // trailing letters ignored
        {"Point2F", "1e2|2.5E-1", true, {100, 0.25}},
        {"Point2F", "1.5 |-2", false, {}},
        {"Point2F", "1.5| -2", false, {}},
        {"Point2F", "1.5||2", false, {}},
        {"Point2F", "1.5", false, {}},
        {"Point2F", "1.5|", false, {}},
        {"Point2F", "x|y", false, {}},
        {"Point2F", "", false, {}},
        {"Point2I", "0x10|010", true, {16, 8}},
        {"Point2I", "-3|4", true, {-3, 4}},
        {"Point2I", "99999999999|1", false, {}},
        {"Point3F", "1|2|3", true, {1, 2, 3}},
        {"Point3F", "1|2", false, {}},
        {"Box2F", "0|0|64|32.5", true, {0, 0, 64, 32.5}},
        {"Box2F", "0|0|64", false, {}},
        {"Box3F", "1|2|3|4|5|6", true, {1, 2, 3, 4, 5, 6}},
        {"Box3F", "1|2|3|4|5|", false, {}},
        {"ColorRGBA8", "255|0|0|255", true, {255, 0, 0, 255}},
        {"ColorRGBA8", "0|0|0|0", true, {0, 0, 0, 0}},
        {"ColorRGBA8", "256|0|0|255", false, {}},
        {"ColorRGBA8", "-1|0|0|255", false, {}},
        {"ColorRGBA8", "255|0|0", false, {}},
        {"ColorRGBA8", "1.5|0|0|255", false, {}},
    };
    // The type field picks which class parses the text, and any name not matched earlier is
    // treated as ColorRGBA8. Each branch converts its fields to double in declaration order, so
    // one vector comparison covers every type.
    for (const Case& c : cases)
    {
        std::string type = c.type;
        std::vector<double> got;
        bool valid = false;
        if (type == "Point2F")
        {
            Point2F value(7, 7);
            valid = value.Parse(c.text);
            got = std::vector<double>{value.x, value.y};
        }
        else if (type == "Point2I")
        {
            Point2I value(7, 7);
            valid = value.Parse(c.text);
            got = std::vector<double>{(double)value.x, (double)value.y};
        }
        else if (type == "Point3F")
        {
            Point3F value(7, 7, 7);
            valid = value.Parse(c.text);
            got = std::vector<double>{value.x, value.y, value.z};
        }
        else if (type == "Box2F")
        {
            Box2F value(7, 7, 7, 7);
            valid = value.Parse(c.text);
            got = std::vector<double>{value.x, value.y, value.width, value.height};
        }
        else if (type == "Box3F")
        {
            Box3F value(7, 7, 7, 7, 7, 7);
            valid = value.Parse(c.text);
            got = std::vector<double>{value.x, value.y, value.z, value.width, value.height, value.depth};
        }
        else
        {
            ColorRGBA8 value(7, 7, 7, 7);
            valid = value.Parse(c.text);
            got = std::vector<double>{(double)value.red, (double)value.green, (double)value.blue, (double)value.alpha};
        }
        EXPECT_EQ(c.valid, valid) << c.type << " \"" << c.text << "\"";
        if (c.valid)
        {
            EXPECT_EQ(c.values, got) << c.type << " \"" << c.text << "\"";
        }
        else
        {
            // A failed parse leaves the value alone.
            EXPECT_EQ(std::vector<double>(got.size(), 7.0), got) << c.type << " \"" << c.text << "\"";
        }
    }
}

// The document holds one bad string per type under its own key, plus a List whose items are bad at
// indexes 0, 1, 3 and 4. Each getter must return false and write exactly one Warning. The Warning
// names JSONValue::<Getter> with the key or index. When a caller and file are passed, it names
// those instead, and a keyed message puts the key before "format".
TEST(JSONValueTest, MalformedValuesWarnAndGiveTheDefault)
{
    JSONValue* document = Parsed(
        "{\"P\": \"1.5 |2\", \"P3\": \"1|2\", \"B\": \"1|2|3\", \"B3\": \"1\", \"C\": \"256|0|0|255\","
        " \"Good\": \"3|4\", \"Number\": 5, \"List\": [\"1|x\", \"1|2|3\", \"0|0|1\", \"1|2|3|4|5\", \"300|0|0|0\"]}");
    ASSERT_NE(nullptr, document);
    struct Case
    {
        const char* name;
        std::function<bool()> get;
        const char* warning;
    };
    // Targets are preset to 9 so it shows whether a value was written. The defaults differ from 9
    // for the same reason.
    Point2F point(9, 9);
    Point3F point3(9, 9, 9);
    Box2F box(9, 9, 9, 9);
    Box3F box3(9, 9, 9, 9, 9, 9);
    ColorRGBA8 color(9, 9, 9, 9);
    const Point2F pointDefault(1, 1);
    const ColorRGBA8 colorDefault(1, 2, 3, 4);
    const Case cases[] = {
        {"Point2F key", [&] { return document->Point2FGet(&point, "P", pointDefault); },
         "JSONValue::Point2FGet -- Incorrect format for \"P\".  Correct format is \"x|y\" with no spaces.\n"},
        {"Point2F key caller", [&] { return document->Point2FGet(&point, "P", pointDefault, "Widget::Init", "GUI/Menu"); },
         "Widget::Init -- Incorrect P format for \"GUI/Menu\".  Correct format is \"x|y\" with no spaces.\n"},
        {"Point3F key", [&] { return document->Point3FGet(&point3, "P3", Point3F()); },
         "JSONValue::Point3FGet -- Incorrect format for \"P3\".  Correct format is \"x|y|z\" with no spaces.\n"},
        {"Box2F key", [&] { return document->Box2FGet(&box, "B", Box2F()); },
         "JSONValue::Box2FGet -- Incorrect format at key \"B\".  Correct format is \"x|y|width|height\" with no spaces.\n"},
        {"Box3F key", [&] { return document->Box3FGet(&box3, "B3", Box3F()); },
         "JSONValue::Box3FGet -- Incorrect format at key \"B3\".  Correct format is \"x|y|z|width|height|depth\" with no spaces.\n"},
        {"ColorRGBA8 key", [&] { return document->ColorRGBA8Get(&color, "C", colorDefault); },
         "JSONValue::ColorRGBA8Get -- Incorrect format for item at key \"C\".  Correct format is \"red|green|blue|alpha\" with no spaces and each value between 0 and 255 (inclusive).\n"},
        {"ColorRGBA8 key caller", [&] { return document->ColorRGBA8Get(&color, "C", colorDefault, "Sprite::Init", "Sprites/Ball"); },
         "Sprite::Init -- Incorrect C format for \"Sprites/Ball\".  Correct format is \"red|green|blue|alpha\" with no spaces and each value between 0 and 255 (inclusive).\n"},
        {"Point2F index", [&] { return document->ObjectGet("List")->Point2FGet(&point, 0, pointDefault); },
         "JSONValue::Point2FGet -- Incorrect format at index 0.  Correct format is \"x|y\" with no spaces.\n"},
        {"Point3F index caller", [&] { return document->ObjectGet("List")->Point3FGet(&point3, 0, Point3F(), "Effect::Load", "Fire"); },
         "Effect::Load -- Incorrect format at index 0 for \"Fire\".  Correct format is \"x|y|z\" with no spaces.\n"},
        {"Box2F index", [&] { return document->ObjectGet("List")->Box2FGet(&box, 1, Box2F()); },
         "JSONValue::Box2FGet -- Incorrect format at index 1.  Correct format is \"x|y|width|height\" with no spaces.\n"},
        {"Box3F index", [&] { return document->ObjectGet("List")->Box3FGet(&box3, 3, Box3F()); },
         "JSONValue::Box3FGet -- Incorrect format at index 3.  Correct format is \"x|y|z|width|height|depth\" with no spaces.\n"},
        {"ColorRGBA8 index", [&] { return document->ObjectGet("List")->ColorRGBA8Get(&color, 4, colorDefault); },
         "JSONValue::ColorRGBA8Get -- Incorrect format at index 4.  Correct format is \"red|green|blue|alpha\" with no spaces and each value from 0 to 255.\n"},
    };
    // A fresh OutputCapture per case keeps each Warning count at one and keeps the texts of
    // different cases apart.
    for (const Case& c : cases)
    {
        OutputCapture capture;
        point = Point2F(9, 9);
        color = ColorRGBA8(9, 9, 9, 9);
        EXPECT_FALSE(c.get()) << c.name;
        EXPECT_EQ(1, capture.WarningCountGet()) << c.name;
        EXPECT_EQ(std::string(c.warning), capture.WarningsGet()) << c.name;
    }
    // On a malformed string the getter still writes the default into the target, as these two
    // checks show.
    EXPECT_FALSE(document->Point2FGet(&point, "P", pointDefault));
    EXPECT_EQ(pointDefault, point);
    EXPECT_FALSE(document->ColorRGBA8Get(&color, "C", colorDefault));
    EXPECT_EQ(colorDefault, color);

    // Missing keys and non-strings are quiet unless required.
    OutputCapture capture;
    // A missing key, a number where text is expected, and an index past the List's five items are
    // all quiet failures that write the default. Only the pointer-default form given nullptr
    // writes nothing.
    EXPECT_FALSE(document->Point2FGet(&point, "Missing", Point2F(2, 3)));
    EXPECT_EQ(Point2F(2, 3), point);
    EXPECT_FALSE(document->Point2FGet(&point, "Number", Point2F(4, 5)));
    EXPECT_EQ(Point2F(4, 5), point);
    color = ColorRGBA8(9, 9, 9, 9);
    EXPECT_FALSE(document->ColorRGBA8Get(&color, "Missing", (const ColorRGBA8*)nullptr));
    EXPECT_EQ(ColorRGBA8(9, 9, 9, 9), color);  // a null default leaves it alone
    EXPECT_FALSE(document->ObjectGet("List")->Point2FGet(&point, 99, Point2F(6, 7)));
    EXPECT_EQ(Point2F(6, 7), point);
    // Only a well-formed string returns true; here "3|4" gives Point2F(3, 4).
    EXPECT_TRUE(document->Point2FGet(&point, "Good", Point2F()));
    EXPECT_EQ(Point2F(3, 4), point);
    EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
    delete document;
}

// IntGet truncates toward zero, turning 2.9 into 2 and -2.9 into -2, and 1e300, past the int
// range, gives 2147483647. The untyped BooleanGet treats any nonzero number as true, and IntGet
// reads true as 1. Strings never convert to numbers.
TEST(JSONValueTest, ConversionsAndNumberGetters)
{
    JSONValue* document = Parsed(
        "{\"A\": 2.9, \"B\": -2.9, \"Zero\": 0.0, \"True\": true, \"Text\": \"12\", \"Big\": 1e300,"
        " \"Color\": \"1|2|3|4\", \"Point\": \"0x10|2\"}");
    ASSERT_NE(nullptr, document);
    EXPECT_EQ(2, document->ObjectGet("A")->IntGet());
    EXPECT_EQ(-2, document->ObjectGet("B")->IntGet());
    EXPECT_EQ(-2, document->ObjectGet("B")->Int64Get());
    EXPECT_EQ(2147483647, document->ObjectGet("Big")->IntGet());
    EXPECT_FALSE(document->ObjectGet("Zero")->BooleanGet());
    EXPECT_TRUE(document->ObjectGet("A")->BooleanGet());
    EXPECT_EQ(1, document->ObjectGet("True")->IntGet());
    EXPECT_EQ(0, document->ObjectGet("Text")->IntGet());  // strings are not numbers
    EXPECT_EQ(nullptr, document->ObjectGet("A")->StringGet());
    EXPECT_STREQ("12", document->ObjectGet("Text")->StringGet());
    // The untyped getters return a fixed value on failure: ColorRGBA8Get gives 0,0,0,255 for "12"
    // and Box2FGet gives an empty Box2F. The Check forms only test the shape, so the four-part
    // color text passes Box2FCheck.
    EXPECT_EQ(ColorRGBA8(1, 2, 3, 4), document->ObjectGet("Color")->ColorRGBA8Get());
    EXPECT_EQ(ColorRGBA8(0, 0, 0, 255), document->ObjectGet("Text")->ColorRGBA8Get());
    EXPECT_EQ(Point2I(16, 2), document->ObjectGet("Point")->Point2IGet());
    EXPECT_TRUE(document->ObjectGet("Point")->Point2ICheck());
    EXPECT_TRUE(document->ObjectGet("Color")->Box2FCheck());
    EXPECT_FALSE(document->ObjectGet("Text")->Box2FCheck());
    EXPECT_FALSE(document->ObjectGet("A")->Point2FCheck());
    EXPECT_EQ(Box2F(), document->ObjectGet("Text")->Box2FGet());

    float number = 0;
    double precise = 0;
    bool flag = false;
    // The keyed getters return true and write the stored value only when its JSON type matches.
    // Otherwise they write the default, which is why number ends as 8.0f after the "Text" lookup.
    EXPECT_TRUE(document->NumberGet(&number, "A", 1.0f));
    EXPECT_FLOAT_EQ(2.9f, number);
    EXPECT_TRUE(document->NumberGet(&precise, "B", 1.0));
    EXPECT_DOUBLE_EQ(-2.9, precise);
    EXPECT_FALSE(document->NumberGet(&number, "Text", 8.0f));  // a number as text does not count
    EXPECT_FLOAT_EQ(8.0f, number);
    EXPECT_TRUE(document->BooleanGet(&flag, "True", false));
    EXPECT_TRUE(flag);
    // The keyed BooleanGet needs a JSON boolean, so the number at "Zero" fails and writes the
    // default false. The untyped BooleanGet above did read numbers.
    EXPECT_FALSE(document->BooleanGet(&flag, "Zero", false));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(document->NumberCheck("A"));
    EXPECT_FALSE(document->NumberCheck("Text"));
    EXPECT_TRUE(document->StringCheck("Text"));
    EXPECT_TRUE(document->BooleanCheck("True"));
    EXPECT_FALSE(document->BooleanCheck("Missing"));
    delete document;
}

// Failed lookups return the address of the shared dummyValue instead of null, so a chain like
// missing->ObjectGet("Deeper")->FloatGet() never dereferences null. A missing key on an object is
// quiet. ObjectGet on the dummy itself, which is not an object, raises an assertion that the
// AssertionCounter absorbs.
TEST(JSONValueTest, FailedLookUpsChainToTheDummyValue)
{
    JSONValue* document = Parsed("{\"Items\": [1, null, \"two\"]}");
    ASSERT_NE(nullptr, document);
    AssertionCounter counter;
    JSONValue* missing = document->ObjectGet("Missing");
    EXPECT_EQ(&dummyValue, missing);
    EXPECT_EQ(0, assertionCount);
    EXPECT_EQ(&dummyValue, missing->ObjectGet("Deeper"));  // asserts, stays safe
    EXPECT_GT(assertionCount, 0);
    EXPECT_EQ(0.0f, missing->ObjectGet("Deeper")->FloatGet());

    JSONValue* items = document->ObjectGet("Items");
    EXPECT_EQ(3, items->SizeGet());
    // Items holds three entries, so index 3 is one past the end. The find methods return the first
    // matching index, or -1 when nothing matches.
    EXPECT_EQ(&dummyValue, items->ArrayGet(3));
    EXPECT_TRUE(items->ArrayGet(1)->NullCheck());
    EXPECT_TRUE(items->StringCheck(2));
    EXPECT_EQ(2, items->ArrayStringFind("two"));
    EXPECT_EQ(0, items->ArrayNumberFind(1));
    EXPECT_EQ(-1, items->ArrayNumberFind(2));

    // Mutating the dummy value is refused.
    assertionCount = 0;
    // dummyValue is shared by every failed lookup, so writes to it are refused with an assertion.
    // It stays null, has no keys to iterate, and ObjectValueGetOrAdd on it gives nullptr.
    dummyValue.NumberSet(5);
    dummyValue.ObjectSet();
    EXPECT_TRUE(dummyValue.NullCheck());
    EXPECT_EQ(nullptr, dummyValue.ObjectValueGetOrAdd("Key"));
    EXPECT_GT(assertionCount, 0);
    EXPECT_FALSE(dummyValue.ObjectIteratorGet().ValidCheck());
    delete document;
}

// Builds a tree by hand on the stack. It then checks that Clone is deep, that edits to the
// original leave the clone alone, and that Merge overwrites matching keys and adds new ones.
TEST(JSONValueTest, TreesAreEditedClonedAndMerged)
{
    JSONValue root(HEAP_DEFAULT);
    root.ObjectSet();
    root.ObjectNumberSet("b", 2);
    root.ObjectStringSet("a", "text", 4);
    root.ObjectBooleanSet("c", true);
    root.ObjectNullSet("d");
    // ObjectArrayGetOrAdd returns the array at "list", making it if needed. ArrayObjectGetOrAdd(4)
    // on a two-item array grows it to five, filling indexes 2 and 3 with null.
    JSONValue* list = root.ObjectArrayGetOrAdd("list");
    ASSERT_NE(nullptr, list);
    list->ArrayNumberAdd(1);
    list->ArrayStringAdd("x", 1);
    list->ArrayObjectGetOrAdd(4)->ObjectNumberSet("deep", 3);
    EXPECT_EQ(5, list->SizeGet());
    EXPECT_TRUE(list->ArrayGet(2)->NullCheck());
    EXPECT_EQ(3, list->ArrayGet(4)->ObjectGet("deep")->IntGet());

    std::vector<std::string> keys;
    // Keys come back in sorted order, not insertion order: "b" was set before "a", yet "a" is
    // listed first.
    for (JSONObjectIterator iterator = root.ObjectIteratorGet(); iterator.ValidCheck(); iterator.Next())
    {
        keys.push_back(iterator.KeyGet());
    }
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d", "list"}), keys);

    JSONValue* copy = root.Clone(HEAP_TEMP);
    EXPECT_EQ(HEAP_TEMP, copy->HeapIdGet());
    // Renaming onto a key that already exists is refused, so the value at "z" is kept. Removing a
    // key that is already gone returns false.
    EXPECT_TRUE(root.ObjectKeyRename("a", "z"));
    EXPECT_FALSE(root.ObjectKeyRename("b", "z"));  // would lose "z"
    EXPECT_TRUE(root.ObjectRemove("c"));
    EXPECT_FALSE(root.ObjectRemove("c"));
    // ArraySizeSet(1) drops items 1 to 4, so a single removal leaves the list empty.
    list->ArraySizeSet(1);
    EXPECT_TRUE(list->ArrayRemove(0));
    EXPECT_EQ(0, list->SizeGet());
    // The copy is deep: none of that touched it.
    EXPECT_STREQ("text", copy->ObjectGet("a")->StringGet());
    EXPECT_TRUE(copy->ObjectGet("c")->BooleanGet());
    EXPECT_EQ(5, copy->ObjectGet("list")->SizeGet());
    EXPECT_EQ(3, copy->ObjectGet("list")->ArrayGet(4)->ObjectGet("deep")->IntGet());

    JSONValue* other = Parsed("{\"b\": 20, \"new\": {\"k\": 1}}");
    ASSERT_NE(nullptr, other);
    // copy had five keys. "b" is overwritten with 20 and "new" is added, giving six. other is not
    // deleted here because Merge took it.
    copy->Merge(other);  // takes other
    EXPECT_EQ(20, copy->ObjectGet("b")->IntGet());
    EXPECT_EQ(1, copy->ObjectGet("new")->ObjectGet("k")->IntGet());
    EXPECT_EQ(6, copy->SizeGet());

    // root now holds a clone of copy under "b", so root.b.b is 20. copy can then be deleted
    // without affecting root.
    JSONValue* replacement = copy->Clone(HEAP_DEFAULT);
    EXPECT_TRUE(root.ObjectValueSet("b", replacement));
    EXPECT_EQ(20, root.ObjectGet("b")->ObjectGet("b")->IntGet());
    delete copy;

    JSONValue value;
    // The setters store each value as bar-separated text. 0.1f is not exactly one tenth as a
    // float, so its text shows the stored value, 0.1000000015.
    value.Point2FSet(Point2F(1.5f, -2.0f));
    EXPECT_STREQ("1.5|-2", value.StringGet());
    value.ColorRGBA8Set(ColorRGBA8(255, 0, 10, 255));
    EXPECT_STREQ("255|0|10|255", value.StringGet());
    value.Box2FSet(Box2F(0.1f, 2, 3, 4));
    EXPECT_STREQ("0.1000000015|2|3|4", value.StringGet());
    value.Point2ISet(Point2I(-3, 7));
    EXPECT_STREQ("-3|7", value.StringGet());
    // Passing the value's own string covers a source that points at the very text being replaced.
    value.StringSet(value.StringGet());  // same text: no change
    EXPECT_STREQ("-3|7", value.StringGet());
    value.Clear();
    EXPECT_TRUE(value.NullCheck());
}

TEST(JSONValueTest, ParsedTreesCanBeEdited)
{
    // Parsed values share one block with their key and string; editing must
    // keep every key and string valid and free each exactly once.
    JSONValue* document = Parsed("{\"name\": \"first\", \"size\": 3, \"child\": {\"k\": \"v\"}, \"list\": [\"a\", \"b\"]}");
    ASSERT_NE(nullptr, document);
    // name points into the parsed tree. StringSet first replaces its text with a longer one, then
    // uses the length form, here 5 for "third".
    JSONValue* name = document->ObjectGet("name");
    name->StringSet("second, longer than the first");
    EXPECT_STREQ("second, longer than the first", document->ObjectGet("name")->StringGet());
    name->StringSet("third", 5);
    EXPECT_STREQ("third", name->StringGet());

    JSONValue* replacement = AMBREL_NEW(HEAP_DEFAULT) JSONValue(HEAP_DEFAULT);
    replacement->NumberSet(7);
    EXPECT_TRUE(document->ObjectValueSet("size", replacement));  // the old value held the key
    EXPECT_EQ(7, document->ObjectGet("size")->IntGet());
    EXPECT_TRUE(document->NumberCheck("size"));

    // Renaming, removing and array edits on parsed nodes must each keep the shared key and string
    // storage valid. "list" goes from a,b to a,b,c and then to b,c.
    EXPECT_TRUE(document->ObjectKeyRename("child", "renamed"));
    EXPECT_STREQ("v", document->ObjectGet("renamed")->ObjectGet("k")->StringGet());
    EXPECT_TRUE(document->ObjectRemove("name"));
    document->ObjectGet("list")->ArrayStringAdd("c", 1);
    EXPECT_TRUE(document->ObjectGet("list")->ArrayRemove(0));
    EXPECT_STREQ("b", document->ObjectGet("list")->ArrayGet(0)->StringGet());

    JSONValue* other = Parsed("{\"renamed\": \"plain\", \"extra\": [1]}");
    ASSERT_NE(nullptr, other);
    // Merge replaces the object at "renamed" with the string "plain" and adds "extra". Afterwards
    // other belongs to document.
    document->Merge(other);
    EXPECT_STREQ("plain", document->ObjectGet("renamed")->StringGet());
    EXPECT_EQ(1, document->ObjectGet("extra")->SizeGet());

    std::vector<std::string> keys;
    for (JSONObjectIterator iterator = document->ObjectIteratorGet(); iterator.ValidCheck(); iterator.Next())
    {
        keys.push_back(iterator.KeyGet());
    }
    EXPECT_EQ((std::vector<std::string>{"extra", "list", "renamed", "size"}), keys);
    // Deleting document before reading copy shows that the clone owns its own keys and strings.
    JSONValue* copy = document->Clone(HEAP_DEFAULT);
    delete document;
    EXPECT_STREQ("plain", copy->ObjectGet("renamed")->StringGet());
    delete copy;
}
