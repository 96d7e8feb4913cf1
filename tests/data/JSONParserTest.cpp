/*
 * Tests JSONParser: syntax errors and the line they are reported on, including errors at or across
 * the boundary between the parser's reading chunks. It also covers the key length limit, documents
 * of each shape, duplicate keys and their sorting, large numbers, the nesting limit, loading by
 * name through a file manager, and searching the graphics-path prefixes. Parsed wraps
 * JSONParser::Parse for in-memory text, while the Load functions add ".json" to the name. A failed
 * parse is expected to print one warning that starts with the file name and the line.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../data/FileTestFolder.h"
#include "OutputCapture.h"
#include "core/Memory.h"
#include "core/Table.h"
#include "data/FileManagerStdio.h"
#include "data/GraphicsPathManager.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"

using namespace Ambrel;

namespace
{
    JSONValue* Parsed(const std::string& text, const char* fileName = "Test.json")
    {
        return JSONParser::Parse(text.data(), (int)text.size(), fileName, HEAP_DEFAULT, HEAP_TEMP);
    }

    // Text of exactly size bytes: "[" then "1,\n" lines, padded with spaces.
    std::string ArrayPrefix(size_t size, int* newlines)
    {
        // Each "1," line takes 3 bytes. Lines are added while another still fits, and the rest is
        // padded with spaces. For size 1024: "[" plus 341 lines is exactly 1024 bytes with no
        // padding; for 1023: 340 lines and 2 spaces.
        std::string text = "[";
        *newlines = 0;
        while (text.size() + 3 <= size)
        {
            text += "1,\n";
            ++*newlines;
        }
        text.append(size - text.size(), ' ');
        return text;
    }
}

TEST(JSONParserTest, SyntaxErrorsReportTheLineAcrossChunks)
{
    struct Case
    {
        std::string name;
        std::string text;
        int line;
    };
    std::vector<Case> cases;
    cases.push_back({"third line", "{\n\"a\": 1,\n\"b\": ]\n}\n", 3});
    cases.push_back({"third line of 2000 bytes, second chunk",
        "{\n\"pad\": \"" + std::string(1900, 'x') + "\",\n\"bad\": @\n}\n" + std::string(70, ' '), 3});
    {
        std::string text = "{\n";
        for (int i = 0; i < 100; ++i)
        {
            text += "  \"k" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
        }
        text += "  \"x\": [1, 2,, 3]\n}\n";
        cases.push_back({"after many lines", text, 102});
    }
    {
        int newlines = 0;
        std::string text = ArrayPrefix(1024, &newlines) + "x]";
        // From the case name, the "x" is byte 1025, the first byte of the second chunk; it lies on
        // the line after the prefix's 341 newlines.
        cases.push_back({"first byte of the second chunk", text, newlines + 1});
        // 1023 bytes plus a newline fill the first 1024, so the newline ends the first chunk and
        // the error is one line further down.
        text = ArrayPrefix(1023, &newlines) + "\nx]";
        cases.push_back({"after a newline ending the first chunk", text, newlines + 2});
    }
    cases.push_back({"empty", "", 1});
    cases.push_back({"only a comment", "// nothing\n", 2});
    cases.push_back({"truncated", "{\n\"a\": [1, 2,\n", 3});
    cases.push_back({"truncated string across chunks", "[\"" + std::string(1500, 's'), 1});
    cases.push_back({"trailing garbage", "{}\n}", 2});
    cases.push_back({"unclosed comment", "{\n/* open", 2});

    for (const Case& c : cases)
    {
        OutputCapture capture;
        EXPECT_EQ(nullptr, Parsed(c.text)) << c.name;
        std::string expected = "JSONParser error in Test.json, line " + std::to_string(c.line) + "\n  ";
        EXPECT_EQ(1, capture.WarningCountGet()) << c.name;
        EXPECT_EQ(0u, capture.WarningsGet().find(expected)) << c.name << "\n" << capture.WarningsGet();
    }

    // The same from files, and without a file name.
    FileTestFolder folder;
    FileManagerStdio fileManager;
    ASSERT_TRUE(fileManager.Init(folder.Get().c_str()));
    for (const Case& c : cases)
    {
        folder.Write("Case.json", c.text);
        OutputCapture capture;
        // Load adds ".json" to the name, and the warning names the file with that extension.
        EXPECT_EQ(nullptr, JSONParser::Load("Case", &fileManager, HEAP_DEFAULT, HEAP_TEMP)) << c.name;
        std::string expected = "JSONParser error in Case.json, line " + std::to_string(c.line) + "\n  ";
        EXPECT_EQ(0u, capture.WarningsGet().find(expected)) << c.name << "\n" << capture.WarningsGet();
    }
    OutputCapture capture;
    EXPECT_EQ(nullptr, Parsed(cases[0].text, nullptr));
    EXPECT_EQ(0u, capture.WarningsGet().find("JSONParser error on line 3\n  ")) << capture.WarningsGet();
}

TEST(JSONParserTest, OverLongKeysFailTheLoad)
{
    struct Case
    {
        size_t length;
        bool accepted;
    };
    // Keys of up to 255 bytes are accepted; 256 or more fail the whole document with one warning
    // naming the key and its length.
    const Case cases[] = {{1, true}, {255, true}, {256, false}, {1500, false}};
    for (const Case& c : cases)
    {
        OutputCapture capture;
        std::string key(c.length, 'k');
        JSONValue* document = Parsed("{\"first\": 1, \"" + key + "\": [1, {\"x\": 2}]}");
        if (c.accepted)
        {
            ASSERT_NE(nullptr, document) << c.length;
            // The long key's value is still the two-element array, so parsing carried on correctly
            // after the key.
            EXPECT_EQ(2, document->ObjectGet(key.c_str())->SizeGet());
            EXPECT_EQ(0, capture.WarningCountGet());
            delete document;
        }
        else
        {
            EXPECT_EQ(nullptr, document) << c.length;
            std::string expected = "JSON key \"" + key + "\" has a length (" + std::to_string(c.length)
                + ") that is greater than the maximum: 255\n";
            EXPECT_EQ(expected, capture.WarningsGet());
        }
    }
}

TEST(JSONParserTest, DocumentsOfEveryShape)
{
    JSONValue* document = Parsed("[1, 2, 3]");
    ASSERT_NE(nullptr, document);
    ASSERT_TRUE(document->ArrayCheck());
    EXPECT_EQ(3, document->SizeGet());
    EXPECT_EQ(3, document->ArrayGet(2)->IntGet());
    // Arrays end up on the tree's heap with no spare room.
    EXPECT_EQ(3, document->ArrayTableGet()->CapacityGet());
    EXPECT_EQ(allocatorTable[HEAP_DEFAULT], document->ArrayTableGet()->AllocatorGet());
    delete document;

    document = Parsed("{}");
    ASSERT_NE(nullptr, document);
    EXPECT_TRUE(document->ObjectCheck());
    EXPECT_EQ(0, document->SizeGet());
    delete document;

    document = Parsed(" 42 ");
    ASSERT_NE(nullptr, document);
    EXPECT_EQ(42, document->IntGet());
    delete document;

    document = Parsed("\"lone\"");
    ASSERT_NE(nullptr, document);
    EXPECT_STREQ("lone", document->StringGet());
    delete document;

    // Duplicate keys: the last wins; keys iterate in byte order.
    document = Parsed("{\"b\": 1, \"B\": 2, \"a\": 3, \"a\": {\"x\": [[], [1]]}, \"_\": 5}");
    ASSERT_NE(nullptr, document);
    std::vector<std::string> keys;
    for (JSONObjectIterator iterator = document->ObjectIteratorGet(); iterator.ValidCheck(); iterator.Next())
    {
        keys.push_back(iterator.KeyGet());
    }
    EXPECT_EQ((std::vector<std::string>{"B", "_", "a", "b"}), keys);
    EXPECT_EQ(1, document->ObjectGet("a")->ObjectGet("x")->ArrayGet(1)->ArrayGet(0)->IntGet());
    EXPECT_EQ(0, document->ObjectGet("a")->ObjectGet("x")->ArrayGet(0)->SizeGet());
    delete document;

    // Many keys out of order, with duplicates: sorted, the last one wins.
    {
        std::string text = "{";
        std::vector<std::string> expected;
        for (int i = 0; i < 60; ++i)
        {
            // 37 and 50 share no factor, so i from 0 to 49 gives each key once, and i from 50 to
            // 59 repeats the keys of i from 0 to 9.
            int number = (i * 37) % 50;  // 50 distinct keys, ten of them twice
            text += std::string(i ? ", " : "") + "\"Key" + std::to_string(number) + "\": " + std::to_string(i);
        }
        text += "}";
        document = Parsed(text);
        ASSERT_NE(nullptr, document);
        EXPECT_EQ(50, document->SizeGet());
        std::string previous;
        for (JSONObjectIterator iterator = document->ObjectIteratorGet(); iterator.ValidCheck(); iterator.Next())
        {
            EXPECT_LT(previous, std::string(iterator.KeyGet()));
            previous = iterator.KeyGet();
        }
        EXPECT_EQ(50, document->ObjectGet("Key0")->IntGet());   // i = 0 and i = 50
        EXPECT_EQ(51, document->ObjectGet("Key37")->IntGet());  // i = 1 and i = 51
        EXPECT_EQ(49, document->ObjectGet("Key13")->IntGet());  // i = 49 only
        // The object table ends with capacity 50, the number of distinct keys, not the 60 pairs
        // read.
        EXPECT_EQ(50, document->ObjectTableGet()->CapacityGet());
        delete document;
    }

    // Integers beyond 2^53 are held as doubles.
    document = Parsed("[9007199254740993, -1.5e3, 1e-2]");
    ASSERT_NE(nullptr, document);
    // 2^53 + 1 has no exact double, so it becomes the nearest one, 2^53.
    EXPECT_DOUBLE_EQ(9007199254740992.0, document->ArrayGet(0)->DoubleGet());
    EXPECT_DOUBLE_EQ(-1500.0, document->ArrayGet(1)->DoubleGet());
    delete document;

    // Nesting deeper than the limit is refused without exhausting the stack.
    OutputCapture capture;
    // 5000 levels exceed the 1024-level limit, while 1000 levels stay under it and parse.
    EXPECT_EQ(nullptr, Parsed(std::string(5000, '[') + std::string(5000, ']')));
    EXPECT_TRUE(capture.WarningContains("JSONParser -- objects and arrays are nested deeper than 1024 levels\n"));
    JSONValue* deep = Parsed(std::string(1000, '[') + std::string(1000, ']'));
    EXPECT_NE(nullptr, deep);
    delete deep;
}

TEST(JSONParserTest, LoadsDataFilesByName)
{
    FileManagerStdio fileManager;
    ASSERT_TRUE(fileManager.Init(AMBREL_TEST_DATA_DIR "/data"));
    OutputCapture capture;
    JSONValue* document = JSONParser::Load("Sample", &fileManager, HEAP_DEFAULT, HEAP_TEMP);
    ASSERT_NE(nullptr, document);
    EXPECT_STREQ("Sample", document->ObjectGet("WindowTitle")->StringGet());
    Point2F position;
    EXPECT_TRUE(document->Point2FGet(&position, "Position", Point2F(), "Test", "Sample", true));
    EXPECT_EQ(Point2F(10, 20.5f), position);
    Box2F bounds;
    EXPECT_TRUE(document->Box2FGet(&bounds, "Bounds", Box2F(), "Test", "Sample", true));
    EXPECT_TRUE(bounds.ContainsCheck(0, 767.5f));
    EXPECT_FALSE(bounds.ContainsCheck(1024, 0));
    ColorRGBA8 tint;
    EXPECT_TRUE(document->ColorRGBA8Get(&tint, "Tint", ColorRGBA8(), "Test", "Sample", true));
    EXPECT_EQ(ColorRGBA8(255, 128, 0, 255), tint);
    EXPECT_STREQ("Caf\xC3\xA9", document->ObjectGet("Names")->ArrayGet(2)->StringGet());
    EXPECT_EQ(-7, document->ObjectGet("Nested")->ObjectGet("Inner")->ObjectGet("Value")->IntGet());
    EXPECT_TRUE(document->ObjectGet("Nothing")->NullCheck());
    EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
    delete document;

    EXPECT_EQ(nullptr, JSONParser::Load("Missing", &fileManager, HEAP_DEFAULT, HEAP_TEMP));
    // The missing-file warning names the file with ".json" added.
    EXPECT_EQ("JSONParser::Load -- unable to find file: \"Missing.json\"\n", capture.WarningsGet());
    capture.Clear();
    std::string longName(300, 'n');
    EXPECT_EQ(nullptr, JSONParser::Load(longName.c_str(), &fileManager, HEAP_DEFAULT, HEAP_TEMP));
    // An over-long name also fails as a file that cannot be found, and the name appears in the
    // warning.
    EXPECT_TRUE(capture.WarningContains("JSONParser::Load -- unable to find file: \"nnn"));

    // The program's constants document loads the way the entry point loads it.
    FileManagerStdio dataFolder;
    ASSERT_TRUE(dataFolder.Init(AMBREL_SOURCE_DIR "/data"));
    // The name may contain folders: this loads Scripts/Consts.json from the source data folder.
    JSONValue* consts = JSONParser::Load("Scripts/Consts", &dataFolder, HEAP_DEFAULT, HEAP_TEMP);
    ASSERT_NE(nullptr, consts);
    EXPECT_TRUE(consts->ObjectCheck());
    delete consts;
}

TEST(JSONParserTest, GraphicsPathLoadSearchesThePrefixes)
{
    FileTestFolder folder;
    folder.Write("Graphics/Wide/Sprites/Ball.json", "{\"Which\": \"wide\"}");
    folder.Write("Graphics/Common/Sprites/Ball.json", "{\"Which\": \"common\"}");
    folder.Write("Graphics/Common/Fonts/Main.json", "{\"Which\": \"font\"}");
    FileManagerStdio fileManager;
    ASSERT_TRUE(fileManager.Init(folder.Get().c_str()));
    // Wide is searched first, so Sprites/Ball comes from Wide, while Fonts/Main exists only under
    // Common and is found there.
    theGraphicsPathManager.Set(0, "Graphics/Wide");
    theGraphicsPathManager.Set(1, "Graphics/Common");

    char path[261];
    JSONValue* document = JSONParser::GraphicsPathLoad("Sprites/Ball", &fileManager, HEAP_DEFAULT, HEAP_TEMP, path, sizeof(path));
    ASSERT_NE(nullptr, document);
    EXPECT_STREQ("wide", document->ObjectGet("Which")->StringGet());
    EXPECT_STREQ("Graphics/Wide/Sprites/Ball.json", path);
    delete document;
    // This shorter call leaves out the heaps and the found-path buffer.
    document = JSONParser::GraphicsPathLoad("Fonts/Main", &fileManager);
    ASSERT_NE(nullptr, document);
    EXPECT_STREQ("font", document->ObjectGet("Which")->StringGet());
    delete document;

    FileManager* previous = theFileManager;
    // GraphicsPathExistsCheck takes no file manager and uses theFileManager, so it is swapped in
    // here and restored afterwards.
    theFileManager = &fileManager;
    EXPECT_TRUE(JSONParser::GraphicsPathExistsCheck("Fonts/Main", path, sizeof(path)));
    EXPECT_STREQ("Graphics/Common/Fonts/Main.json", path);
    EXPECT_FALSE(JSONParser::GraphicsPathExistsCheck("Fonts/None"));
    theFileManager = previous;

    OutputCapture capture;
    EXPECT_EQ(nullptr, JSONParser::GraphicsPathLoad("Sprites/None", &fileManager));
    EXPECT_EQ("JSONParser::GraphicsPathLoad -- unable to find file: \"Sprites/None.json\"\n", capture.WarningsGet());
    // Reset returns the global prefixes to their default for later tests.
    theGraphicsPathManager.Reset();
}
