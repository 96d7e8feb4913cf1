// The JSON editor without a window: the cells each member gets by its
// schema, defaults written into the document, edits written back with the
// change callback, walking into nested objects and arrays and back out (with
// the scroll position), sorting by key, and schemas that contradict the
// document.

#include <string>
#include <vector>

#include "GUITestSupport.h"
#include "GUI/DropDownListItemButtonWidget.h"
#include "GUI/DropDownListWidget.h"
#include "GUI/JSONEditorWidget.h"
#include "GUI/LabelWidget.h"
#include "GUI/PressButtonWidget.h"
#include "GUI/TableRowWidget.h"
#include "GUI/TableScrollBoxWidget.h"
#include "GUI/TextEntryWidget.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "input/KeyboardManager.h"
#include "support/OutputCapture.h"

using namespace Ambrel;

namespace
{
    // Editors at (100, 100): column titles 20 high, then a view of 300 x 100
    // with rows of 20 (key 0..100, value from 100), the back button at
    // (410, 100). "Bare" has no item templates at all.
    const char* const LAYER = R"({"Children": [
        {"Name": "Editor", "Type": "JSONEditor", "Position": "100|100",
         "ScrollBox": {"ClipContainer": {"ClipArea": "0|20|300|100"},
                       "Columns": {"Children": [
            {"Name": "KeyColumn", "Type": "StateContainer", "Children": [
                {"Name": "Unsorted", "Type": "Container"}, {"Name": "Ascending", "Type": "Container"},
                {"Name": "Descending", "Type": "Container"}]}]}},
         "RowTemplate": {"Bounds": "0|0|300|20", "RowButton": {"Bounds": "0|0|300|20"}, "Cells": {}},
         "ItemKeyReadOnlyTemplate": {"Bounds": "0|0|100|20"},
         "ItemStringTemplate": {"PositionOffset": "100|0", "Bounds": "0|0|200|20", "AllCharactersAllowed": true},
         "ItemStringReadOnlyTemplate": {"PositionOffset": "100|0", "Bounds": "0|0|200|20"},
         "ItemEditButtonTemplate": {"PositionOffset": "100|0", "Bounds": "0|0|60|20", "Text": "Edit"},
         "ItemEnumerationTemplate": {"PositionOffset": "100|0", "OpenButton": {"Bounds": "0|0|200|20"},
                                     "ScrollBox": {"PositionOffset": "0|20", "ClipContainer": {"ClipArea": "0|0|200|60"}},
                                     "ItemTemplate": {"Bounds": "0|0|200|20"}},
         "BackButton": {"PositionOffset": "310|0", "Bounds": "0|0|50|20"}},
        {"Name": "Bare", "Type": "JSONEditor", "Position": "600|100",
         "ScrollBox": {"ClipContainer": {"ClipArea": "0|0|300|100"}, "Columns": {}},
         "RowTemplate": {"Bounds": "0|0|300|20", "Cells": {}}}]})";

    const char* const SCHEMA = R"({"Types": {
        "Level": {"Type": "Object", "Children": [
            {"Name": "Title", "Type": "String"},
            {"Name": "Speed", "Type": "Number", "Default": 3},
            {"Name": "Mode", "Type": "String", "Values": ["Easy", "Hard"]},
            {"Name": "Size", "Type": "Number", "Values": ["Small", "Big"], "Default": "Big"},
            {"Name": "Locked", "Type": "Boolean", "ReadOnly": true},
            {"Name": "Music", "Type": "Boolean", "Default": true},
            {"Name": "Seed", "Type": "Number", "ReadOnly": true},
            {"Name": "Shape", "Type": "ShapeIndex"},
            {"Name": "Enemies", "Type": "EnemyList"},
            {"Name": "Player", "Type": "Player"}]},
        "ShapeIndex": {"Type": "Number", "Values": ["Round", "Square"], "ReadOnly": true},
        "EnemyList": {"Type": "Array", "Children": {"Type": "Enemy"}},
        "Enemy": {"Type": "Object", "PrimaryKey": "Name", "Children": [
            {"Name": "Name", "Type": "String"}, {"Name": "HP", "Type": "Number"}]},
        "Player": {"Type": "Object", "Children": [{"Name": "Lives", "Type": "Number", "Default": 5}]}}})";

    const char* const DOCUMENT = R"({"Title": "Caves", "Mode": "Hard", "Locked": false, "Seed": 0.25, "Shape": 1,
        "Enemies": [{"Name": "Bat", "HP": 2}, {"Name": "Rat", "HP": 1}, {"Name": "Owl", "HP": 3},
                    {"Name": "Eel", "HP": 4}, {"Name": "Ant", "HP": 1}, {"Name": "Elk", "HP": 6},
                    {"Name": "Yak", "HP": 5}, {"HP": 9}]})";

    std::vector<int> changedRows;

    void ChangeLog(JSONEditorWidget*, int row, void*) { changedRows.push_back(row); }

    class JSONEditorWidgetTest : public GUITest::GUIFixture
    {
    protected:
        void SetUp() override
        {
            GUIFixture::SetUp();
            theKeyboardManager.Init();
            changedRows.clear();
        }

        void TearDown() override
        {
            theGUIManager.Deinit();
            delete document;
            delete schema;
            theKeyboardManager.Init();
            GUIFixture::TearDown();
        }

        static JSONValue* Parse(const std::string& text)
        {
            return JSONParser::Parse(text.c_str(), (int)text.size(), "test.json", HEAP_DEFAULT, HEAP_DEFAULT);
        }

        // The layer with the editor showing the document as a "Level".
        JSONEditorWidget* Build(const char* schemaText = SCHEMA, const char* documentText = DOCUMENT, const char* type = "Level",
                                const char* editorName = "Editor")
        {
            LayerWrite("L", LAYER);
            GUIStart();
            EXPECT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
            schema = Parse(schemaText);
            document = Parse(documentText);
            JSONEditorWidget* editor = dynamic_cast<JSONEditorWidget*>(WidgetGet((std::string("L.") + editorName).c_str()));
            EXPECT_NE(nullptr, editor);
            if (!editor)
                return nullptr;
            editor->SchemaSet(schema);
            dataSetResult = editor->DataSet(document, type);
            editor->DataChangeFunctionSet(ChangeLog, nullptr);
            Frame(0, 0, false);
            return editor;
        }

        static std::string TypeOf(Widget* widget) { return widget ? widget->TypeNameGet() : "-"; }

        // What a value cell shows.
        static std::string Shown(Widget* cell)
        {
            if (DropDownListWidget* list = dynamic_cast<DropDownListWidget*>(cell))
                return list->SelectionNameGet() ? list->SelectionNameGet() : "-";
            if (LabelWidget* label = dynamic_cast<LabelWidget*>(cell))
                return label->TextGet() ? label->TextGet() : "-";
            return "-";
        }

        static std::string Keys(JSONEditorWidget* editor)
        {
            std::string keys;
            for (int i = 0; i < editor->RowCountGet(); i++)
            {
                LabelWidget* key = dynamic_cast<LabelWidget*>(editor->CellGet(i, 0));
                keys += std::string(keys.empty() ? "" : " ") + (key && key->TextGet() ? key->TextGet() : "-");
            }
            return keys;
        }

        static int RowOf(JSONEditorWidget* editor, const char* keyName)
        {
            for (int i = 0; i < editor->RowCountGet(); i++)
            {
                Widget* key = editor->CellGet(i, 0);
                if (key && key->NameGet() && (std::string(key->NameGet()) == keyName))
                    return i;
            }
            return -1;
        }

        JSONValue* schema = nullptr;
        JSONValue* document = nullptr;
        bool dataSetResult = false;
    };
}

TEST_F(JSONEditorWidgetTest, EachMemberGetsTheCellsOfItsTypeAndMissingValuesTheirDefaults)
{
    JSONEditorWidget* editor = Build();
    ASSERT_NE(nullptr, editor);
    EXPECT_TRUE(dataSetResult);
    EXPECT_STREQ("JSONEditorWidget", editor->TypeNameGet());
    EXPECT_EQ(1, editor->LevelCountGet());
    EXPECT_EQ(document, editor->DataGet());
    EXPECT_STREQ("Level", editor->DataTypeGet());
    ASSERT_EQ(10, editor->RowCountGet());

    struct Case
    {
        const char* key;
        const char* valueType;
        const char* shown;
    };
    const Case cases[] = {
        {"Title", "TextEntryWidget", "Caves"},
        {"Speed", "TextEntryWidget", "3"},           // missing: "Default" 3
        {"Mode", "DropDownListWidget", "Hard"},      // string values: items named by value
        {"Size", "DropDownListWidget", "1"},         // number values: items by index; a string default finds its index
        {"Locked", "LabelWidget", "false"},          // read-only boolean: a label, not a list
        {"Music", "DropDownListWidget", "true"},     // boolean: "false"/"true", missing: default
        {"Seed", "LabelWidget", "0.25"},             // read-only number, not whole
        {"Shape", "LabelWidget", "Square"},          // read-only by its type definition: the value it indexes
        {"Enemies", "PressButtonWidget", "-"},
        {"Player", "PressButtonWidget", "-"},
    };
    for (int i = 0; i < (int)(sizeof(cases) / sizeof(cases[0])); i++)
    {
        const Case& test = cases[i];
        SCOPED_TRACE(test.key);
        Widget* key = editor->CellGet(i, 0);
        ASSERT_NE(nullptr, key);
        EXPECT_STREQ("PressButtonWidget", key->TypeNameGet());
        EXPECT_STREQ(test.key, key->NameGet());
        EXPECT_STREQ(test.key, static_cast<LabelWidget*>(key)->TextGet());
        Widget* value = editor->CellGet(i, 1);
        EXPECT_EQ(test.valueType, TypeOf(value));
        if (std::string(test.shown) != "-")
        {
            EXPECT_EQ(test.shown, Shown(value));
        }
        EXPECT_STREQ("Value", value ? value->NameGet() : nullptr);
    }
    // The cells are reached by path like any table's.
    EXPECT_EQ(editor->CellGet(1, 1), WidgetGet("L.Editor.Row2.Value"));

    // Numbers and strings without data are written into the document as
    // they are shown; enumerations and booleans are not.
    EXPECT_TRUE(document->ObjectGet("Speed")->NumberCheck());
    EXPECT_EQ(3.0, document->ObjectGet("Speed")->DoubleGet());
    EXPECT_TRUE(document->ObjectGet("Music")->NullCheck());
    EXPECT_TRUE(document->ObjectGet("Size")->NullCheck());
    EXPECT_TRUE(document->ObjectGet("Player")->NullCheck());
    EXPECT_TRUE(changedRows.empty());
}

TEST_F(JSONEditorWidgetTest, EditsWriteTheDocumentAndCallTheCallbackWithTheRow)
{
    JSONEditorWidget* editor = Build();
    ASSERT_NE(nullptr, editor);

    // Text entries write when they lose the focus.
    TextEntryWidget* title = dynamic_cast<TextEntryWidget*>(editor->CellGet(0, 1));
    ASSERT_NE(nullptr, title);
    // A click on an entry gives it the focus (the row button below does not
    // take it), which selects the row.
    Click(250, 130);
    EXPECT_EQ(title, theGUIManager.FocusGet());
    EXPECT_EQ(0, editor->SelectionGet());
    title->TextSet("Deep caves");
    theGUIManager.FocusSet(nullptr);
    EXPECT_STREQ("Deep caves", document->ObjectGet("Title")->StringGet());
    EXPECT_EQ(std::vector<int>{0}, changedRows);

    // A text longer than the template's limit (64 characters) is held
    // whole, so leaving the entry does not cut it.
    const std::string longTitle(150, 'x');
    document->ObjectStringSet("Title", longTitle.c_str(), (int)longTitle.size());
    editor->DataRefresh();
    title = dynamic_cast<TextEntryWidget*>(editor->CellGet(0, 1));
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(longTitle, title->TextGet());
    theGUIManager.FocusSet(title);
    theGUIManager.FocusSet(nullptr);
    EXPECT_EQ(longTitle, document->ObjectGet("Title")->StringGet());
    changedRows.clear();

    struct NumberCase
    {
        const char* typed;
        double written;
        const char* shown;
        bool changed;
    };
    const NumberCase numbers[] = {
        {"2.5", 2.5, "2.5", true},
        {"-40", -40.0, "-40", true},
        {"1e3", 1000.0, "1000", true},
        {"7 apples", 7.0, "7", true},  // one number read
        {"apples", 7.0, "7", false},   // none: the document keeps its value, the entry shows it again
        {"nan", 7.0, "7", false},      // no JSON number
        {"inf", 7.0, "7", false},
        {"0.1", 0.1, "0.10000000000000000555", true},
    };
    TextEntryWidget* speed = dynamic_cast<TextEntryWidget*>(editor->CellGet(1, 1));
    ASSERT_NE(nullptr, speed);
    for (const NumberCase& test : numbers)
    {
        SCOPED_TRACE(test.typed);
        changedRows.clear();
        theGUIManager.FocusSet(speed);
        speed->TextSet(test.typed);
        // Enter leaves the entry, which writes it.
        speed->OnEnterPress();
        EXPECT_EQ(nullptr, theGUIManager.FocusGet());
        EXPECT_EQ(test.written, document->ObjectGet("Speed")->DoubleGet());
        EXPECT_STREQ(test.shown, speed->TextGet());
        EXPECT_EQ(test.changed ? std::vector<int>{1} : std::vector<int>{}, changedRows);
    }

    // Lists write what the user chooses: the string, the index, the boolean.
    struct ListCase
    {
        const char* key;
        const char* item;
        const char* json;
    };
    const ListCase lists[] = {
        {"Mode", "Easy", "\"Easy\""},
        {"Size", "0", "0"},
        {"Music", "false", "false"},
        {"Music", "true", "true"},
    };
    for (const ListCase& test : lists)
    {
        SCOPED_TRACE(std::string(test.key) + "=" + test.item);
        changedRows.clear();
        int row = RowOf(editor, test.key);
        DropDownListWidget* list = dynamic_cast<DropDownListWidget*>(editor->CellGet(row, 1));
        ASSERT_NE(nullptr, list);
        list->OpenSet(true);
        EXPECT_EQ(row, editor->SelectionGet());  // opening selects the row
        list->SelectItem(list->ItemGetByName(test.item), true);
        list->OpenSet(false);
        JSONValue* written = document->ObjectGet(test.key);
        std::string json = written->StringCheck() ? "\"" + std::string(written->StringGet()) + "\""
                           : written->BooleanCheck() ? (written->BooleanGet() ? "true" : "false")
                           : written->NumberCheck() ? std::to_string(written->IntGet()) : "null";
        EXPECT_EQ(test.json, json);
        EXPECT_EQ(std::vector<int>{row}, changedRows);
    }
    // A selection made by code writes nothing.
    changedRows.clear();
    dynamic_cast<DropDownListWidget*>(editor->CellGet(RowOf(editor, "Mode"), 1))->SelectionSetByName("Hard", false);
    EXPECT_STREQ("Easy", document->ObjectGet("Mode")->StringGet());
    EXPECT_TRUE(changedRows.empty());

    // A press on a key selects its row (the view shows rows 2 to 6 after
    // the last list's row was shown).
    editor->ScrollBoxGet()->ScrollPositionSet(0.0f, 0.0f);
    Click(150, 120 + 3 * 20 + 10);
    EXPECT_EQ(3, editor->SelectionGet());
}

TEST_F(JSONEditorWidgetTest, WalkingIntoObjectsAndArraysAndBackKeepsTheScrollPosition)
{
    JSONEditorWidget* editor = Build();
    ASSERT_NE(nullptr, editor);
    TableScrollBoxWidget* box = editor->ScrollBoxGet();

    // The back button at the top level does nothing.
    Click(420, 110);
    EXPECT_EQ(1, editor->LevelCountGet());
    EXPECT_FALSE(editor->DataPop());
    EXPECT_EQ(10, editor->RowCountGet());

    // Scrolled down, the edit button of "Enemies" (row 8) walks in.
    box->ScrollPositionSet(0.0f, 100.0f);
    Frame(0, 0, false);
    Click(220, 120 + 8 * 20 - 100 + 10);
    ASSERT_EQ(2, editor->LevelCountGet());
    EXPECT_EQ(document->ObjectGet("Enemies"), editor->DataGet());
    EXPECT_STREQ("EnemyList", editor->DataTypeGet());
    EXPECT_EQ(0.0f, box->ScrollPositionGet().y);
    // Elements are named by index and show their primary key when they
    // have one.
    EXPECT_EQ("Bat Rat Owl Eel Ant Elk Yak 7", Keys(editor));
    EXPECT_STREQ("5", editor->CellGet(5, 0)->NameGet());

    // Into element 6 from further down, and out again.
    box->ScrollPositionSet(0.0f, 60.0f);
    EXPECT_TRUE(editor->DataPush(6));
    EXPECT_EQ(3, editor->LevelCountGet());
    EXPECT_EQ("Name HP", Keys(editor));
    EXPECT_STREQ("Yak", Shown(editor->CellGet(0, 1)).c_str());
    Click(420, 110);
    EXPECT_EQ(2, editor->LevelCountGet());
    EXPECT_EQ(60.0f, box->ScrollPositionGet().y);
    EXPECT_TRUE(editor->DataPop());
    EXPECT_EQ(1, editor->LevelCountGet());
    EXPECT_EQ(100.0f, box->ScrollPositionGet().y);
    EXPECT_EQ(10, editor->RowCountGet());

    // A missing member is created as an empty object before it is shown,
    // and its members' defaults go into it.
    EXPECT_TRUE(editor->DataPush("Player"));
    JSONValue* player = document->ObjectGet("Player");
    ASSERT_TRUE(player->ObjectCheck());
    EXPECT_EQ(player, editor->DataGet());
    EXPECT_EQ(5.0, player->ObjectGet("Lives")->DoubleGet());
    EXPECT_EQ("5", Shown(editor->CellGet(0, 1)));

    // An edit in an element writes that element, whatever row it is on.
    editor->DataPop();
    editor->DataPush("Enemies");
    editor->RowsSort(0, true);
    EXPECT_EQ("7 Ant Bat Eel Elk Owl Rat Yak", Keys(editor));
    EXPECT_TRUE(editor->DataPush(0));  // the element, not the row
    EXPECT_EQ("Bat", Shown(editor->CellGet(0, 1)));
    TextEntryWidget* hp = dynamic_cast<TextEntryWidget*>(editor->CellGet(1, 1));
    ASSERT_NE(nullptr, hp);
    theGUIManager.FocusSet(hp);
    hp->TextSet("12");
    // Leaving the level writes the edit still in the entry.
    EXPECT_TRUE(editor->DataPop());
    EXPECT_EQ(12.0, document->ObjectGet("Enemies")->ArrayGet(0)->ObjectGet("HP")->DoubleGet());
    EXPECT_EQ(std::vector<int>{1}, changedRows);

    // Rows pushed by index into a null element, or past the end: refused.
    EXPECT_FALSE(editor->DataPush(8));
    EXPECT_FALSE(editor->DataPush(-1));
    EXPECT_FALSE(editor->DataPush("Player"));  // not an object level
    EXPECT_EQ(2, editor->LevelCountGet());
    EXPECT_EQ(8, editor->RowCountGet());
}

TEST_F(JSONEditorWidgetTest, OnlyTheKeyColumnSortsAndRefreshShowsTheDocumentAgain)
{
    JSONEditorWidget* editor = Build();
    ASSERT_NE(nullptr, editor);
    const std::string order = "Title Speed Mode Size Locked Music Seed Shape Enemies Player";
    editor->RowsSort(1, true);
    EXPECT_EQ(order, Keys(editor));
    editor->RowsSort(0, false);
    EXPECT_EQ("Title Speed Size Shape Seed Player Music Mode Locked Enemies", Keys(editor));

    // A change made by the owner shows after a refresh (rows in schema
    // order again), the scroll position kept.
    document->ObjectStringSet("Title", "Lava", 4);
    editor->ScrollBoxGet()->ScrollPositionSet(0.0f, 40.0f);
    editor->DataRefresh();
    EXPECT_EQ(order, Keys(editor));
    EXPECT_EQ("Lava", Shown(editor->CellGet(0, 1)));
    EXPECT_EQ(40.0f, editor->ScrollBoxGet()->ScrollPositionGet().y);

    // A new schema empties the editor.
    editor->SchemaSet(nullptr);
    EXPECT_EQ(0, editor->RowCountGet());
    EXPECT_EQ(0, editor->LevelCountGet());
    EXPECT_FALSE(editor->DataSet(document, "Level"));
}

TEST_F(JSONEditorWidgetTest, SchemasThatContradictTheDocumentWarnAndShowWhatTheyCan)
{
    struct Case
    {
        const char* name;
        const char* schema;
        const char* document;
        const char* type;
        const char* editor;
        bool set;    // what DataSet returns
        int rows;    // rows shown after DataSet
        const char* push;  // a member to walk into ("#<n>" an element), or null
        const char* warning;
    };
    const Case cases[] = {
        {"unknown type", R"({"Types": {}})", "{}", "Nope", "Editor", false, 0, nullptr,
         "JSONEditorWidget::DataSetHelper -- type not defined in schema: Nope\n"},
        {"type without Type", R"({"Types": {"T": {"Children": []}}})", "{}", "T", "Editor", false, 0, nullptr,
         "JSONEditorWidget::DataSetHelper -- \"Type\" not defined in schema for T\n"},
        {"object declared an array", R"({"Types": {"T": {"Type": "Array", "Children": {"Type": "Number"}}}})", "{}", "T", "Editor",
         false, 0, nullptr, "JSONEditorWidget::DataSetHelper -- Declared \"Type\" for T does not match JSONValue type.\n"},
        {"array declared an object", R"({"Types": {"T": {"Type": "Object", "Children": []}}})", "[1]", "T", "Editor", false, 0,
         nullptr, "JSONEditorWidget::DataSetHelper -- Declared \"Type\" for T does not match JSONValue type.\n"},
        {"object without children", R"({"Types": {"T": {"Type": "Object", "Children": {}}}})", "{}", "T", "Editor", false, 0,
         nullptr, "JSONEditorWidget::DataSetHelper -- Children array not defined for T.\n"},
        {"array without children", R"({"Types": {"T": {"Type": "Array", "Children": []}}})", "[1]", "T", "Editor", false, 0,
         nullptr, "JSONEditorWidget::DataSetHelper -- Children object not defined for T.\n"},
        {"member without type", R"({"Types": {"T": {"Type": "Object", "Children": [{"Name": "a"}, {"Name": "b", "Type": "Number"}]}}})",
         "{}", "T", "Editor", true, 2, nullptr, "JSONEditorWidget::ItemWidgetsAdd -- item type not specified.\n"},
        {"member of an unknown type", R"({"Types": {"T": {"Type": "Object", "Children": [{"Name": "a", "Type": "Zork"}]}}})", "{}",
         "T", "Editor", true, 1, nullptr, "JSONEditorWidget::ItemWidgetsAdd -- unrecognized type: Zork\n"},
        {"member type without base", R"({"Types": {"T": {"Type": "Object", "Children": [{"Name": "a", "Type": "U"}]}, "U": {}}})",
         "{}", "T", "Editor", true, 1, nullptr, "JSONEditorWidget::ItemWidgetsAdd -- base type not specified.\n"},
        {"no key template", R"({"Types": {"T": {"Type": "Object", "Children": [{"Name": "a", "Type": "Number"}]}}})", "{}", "T",
         "Bare", true, 1, nullptr, "JSONEditorWidget::ItemWidgetsAdd -- ItemKeyReadOnlyTemplate not specified.\n"},
        {"push: member without type", R"({"Types": {"T": {"Type": "Object", "Children": [{"Name": "a"}]}}})", "{}", "T", "Editor",
         true, 1, "a", "JSONEditorWidget::DataPush -- \"Type\" not defined in schema for a\n"},
        {"push: missing member of a type without Type",
         R"({"Types": {"T": {"Type": "Object", "Children": [{"Name": "a", "Type": "U"}]}, "U": {}}})", "{}", "T", "Editor", true, 1,
         "a", "JSONEditorWidget::DataPush -- \"Type\" not defined in schema for U\n"},
        {"push: missing member of a base type",
         R"({"Types": {"T": {"Type": "Object", "Children": [{"Name": "a", "Type": "N"}]}, "N": {"Type": "Boolean"}}})", "{}", "T",
         "Editor", true, 1, "a", "JSONEditorWidget::DataPush -- Child must be either an object or an array.\n"},
        {"push: element type without Type", R"({"Types": {"T": {"Type": "Array", "Children": {}}}})", "[{}]", "T", "Editor", true,
         1, "#0", "JSONEditorWidget::DataPush -- \"Type\" not defined in schema for children of T\n"},
        {"push: member holds a number", R"({"Types": {"T": {"Type": "Object", "Children": [{"Name": "a", "Type": "O"}]},
            "O": {"Type": "Object", "Children": []}}})", R"({"a": 5})", "T", "Editor", true, 1, "a",
         "JSONEditorWidget::DataSetHelper -- Declared \"Type\" for O does not match JSONValue type.\n"},
        {"push: element of an undefined type", R"({"Types": {"T": {"Type": "Array", "Children": {"Type": "Gone"}}}})", "[{}]", "T",
         "Editor", true, 1, "#0", "JSONEditorWidget::DataSetHelper -- type not defined in schema: Gone\n"},
        {"push: object declared an array", R"({"Types": {"T": {"Type": "Object", "Children": [{"Name": "a", "Type": "A"}]},
            "A": {"Type": "Array", "Children": {"Type": "Number"}}}})", R"({"a": {}})", "T", "Editor", true, 1, "a",
         "JSONEditorWidget::DataSetHelper -- Declared \"Type\" for A does not match JSONValue type.\n"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        OutputCapture capture;
        JSONEditorWidget* editor = Build(test.schema, test.document, test.type, test.editor);
        ASSERT_NE(nullptr, editor);
        EXPECT_EQ(test.set, dataSetResult);
        EXPECT_EQ(test.rows, editor->RowCountGet());
        EXPECT_EQ(test.set ? 1 : 0, editor->LevelCountGet());
        if (test.push)
        {
            bool pushed = (test.push[0] == '#') ? editor->DataPush(atoi(test.push + 1)) : editor->DataPush(test.push);
            EXPECT_FALSE(pushed);
            // The level that was shown stays.
            EXPECT_EQ(1, editor->LevelCountGet());
            EXPECT_EQ(test.rows, editor->RowCountGet());
        }
        EXPECT_TRUE(capture.WarningContains(test.warning)) << capture.WarningsGet();
        Frame(0, 0, false);
        theGUIManager.Deinit();
        delete document;
        delete schema;
        document = nullptr;
        schema = nullptr;
    }
}
