// The GUI's script interface without a window: the functions published to
// Lua (as a table of calls and their effects), the widgets' script tables
// and their paths, event callbacks (including ones that raise errors), a
// layer's "Scripts.lua", and scripting off.

#include <lua.hpp>

#include <string>

#include "GUITestSupport.h"
#include "GUI/GUIScriptInterface.h"
#include "GUI/LabelWidget.h"
#include "GUI/NumberLabelWidget.h"
#include "GUI/PressButtonWidget.h"
#include "GUI/SliderThumbWidget.h"
#include "GUI/SliderWidget.h"
#include "GUI/TableWidget.h"
#include "GUI/ToggleButtonWidget.h"
#include "data/ScriptManager.h"
#include "support/OutputCapture.h"

using namespace Ambrel;

namespace
{
    // Layer "L": a label, a press button, a number label, a focusable
    // container with a toggle button and an unnamed label, and a radio group.
    const char* const layerL = R"({
        "Children": [
            {"Name": "Title", "Type": "Label", "Text": "Hi", "Bounds": "0|0|100|20"},
            {"Name": "Play", "Type": "PressButton", "Text": "Play", "Position": "0|100", "Bounds": "0|0|100|50"},
            {"Name": "Quit", "Type": "PressButton", "Text": "Quit", "Position": "200|100", "Bounds": "0|0|100|50"},
            {"Name": "Score", "Type": "NumberLabel", "Value": 1},
            {"Name": "Box", "Type": "Container", "CanHaveFocus": true, "Position": "0|300", "Bounds": "0|0|400|100", "Children": [
                {"Name": "Sound", "Type": "ToggleButton", "Bounds": "0|0|50|50"},
                {"Type": "Label", "Text": "unnamed"}
            ]},
            {"Name": "Group", "Type": "RadioButtonContainer", "Children": [
                {"Name": "A", "Type": "RadioButton", "On": true},
                {"Name": "B", "Type": "RadioButton"}
            ]}
        ]
    })";

    // A scripted form of the GUI fixture: each test starts the scripts and the GUI through
    // ScriptedStart, and teardown checks the Lua stack.
    class GUIScriptTest : public GUITest::GUIFixture
    {
    protected:
        // Tears down the GUI first, while the scripts still run, then the scripts, then the shared
        // fixture.
        void TearDown() override
        {
            theGUIManager.Deinit();
            // Tests that never started the scripts skip both the stack check and the script
            // Deinit.
            if (theScripts.InitializedCheck())
            {
                // Nothing is ever left on the Lua stack.
                EXPECT_EQ(0, lua_gettop(theScripts.LuaStateGet()));
                theScripts.Deinit();
            }
            GUIFixture::TearDown();
        }

        void ScriptedStart(bool scripting = true)
        {
            // The scripts come first, and the GUI's third Init argument decides whether its
            // functions and widget tables are published into Lua.
            ASSERT_TRUE(theScripts.Init(HEAP_DEFAULT, &fileManager));
            theGUIManager.Init(false, 5, scripting);
            // Registers the recorder type so that layers here can use "Recorder" too.
            theGUIManager.WidgetCreatorRegister("Recorder", &GUITest::RecorderCreate);
        }

        void LayerLPush()
        {
            // Writes layerL as layer "L" and pushes it with no init callback.
            LayerWrite("L", layerL);
            ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
        }

        // Runs a Lua assertion; the Warning names what failed.
        bool LuaTrue(const std::string& expression)
        {
            OutputCapture capture;
            // Wrapping the expression in assert turns a false or nil result into a Lua error,
            // which Execute reports as a failure, with its message in a Warning.
            bool ok = theScripts.Execute(("assert(" + expression + ")").c_str());
            if (!ok)
                ADD_FAILURE() << expression << ": " << capture.WarningsGet();
            return ok;
        }

        // Text documents lay out with this one (set on the root).
        GUITest::MonoFont font;

        // Reads a global as a string, with "(nil)" standing for a missing one, so that failure
        // messages never stream a null pointer.
        std::string GlobalString(const char* name)
        {
            const char* value = theScripts.StringGet("_G", name);
            return value ? value : "(nil)";
        }
    };

    // Counts native click callbacks; the test resets it before each case.
    int clicks = 0;
    // A native press-button callback, used to show that the C++ side still fires when the Lua
    // handler fails.
    void ClickCount(PressButtonWidget*, void*)
    {
        clicks++;
    }
}

TEST_F(GUIScriptTest, FortyTwoFunctionsArePublishedInOrderThroughTheirProxies)
{
    ScriptedStart();
    // One signature per function, in the same order as FunctionNameGet's indices.
    static const char* const signatures[GUIScriptInterface::FUNCTION_COUNT] = {
        "vsss", "vsss", "vss", "vs", "ss", "vss", "vs", "ss", "vss", "ss", "vss", "ss", "vss", "ns",
        "vsn", "v", "vs", "bs", "vsb", "ns", "vsn", "vs", "vs", "ns", "vsn", "ss", "vss", "ns",
        "vs", "ns", "vsn", "ns", "vsn", "ss", "vss", "ss", "vss", "bs", "vsb", "vs", "bs", "vsb"};
    std::string previous;
    // Names must come in strictly ascending order, and each global must be userdata whose
    // metatable is the proxy table named by __methodproxy followed by its signature.
    for (int i = 0; i < GUIScriptInterface::FUNCTION_COUNT; i++)
    {
        std::string name = GUIScriptInterface::FunctionNameGet(i);
        EXPECT_LT(previous, name);
        previous = name;
        EXPECT_TRUE(LuaTrue("type(" + name + ") == 'userdata' and getmetatable(" + name + ") == __methodproxy" + signatures[i]));
    }
    // One past the last index gives null, which marks the end of the list.
    EXPECT_EQ(nullptr, GUIScriptInterface::FunctionNameGet(GUIScriptInterface::FUNCTION_COUNT));
}

TEST_F(GUIScriptTest, FunctionsReadAndChangeWidgetsByPath)
{
    ScriptedStart();
    LayerLPush();
    // Gives the toggle a click handler that sets Events, so the toggle cases can show that no
    // handler ran while Events is still nil.
    ASSERT_TRUE(theScripts.Execute("GUI.L.Box.Sound.OnClick = function() Events = 'click' end"));
    struct Case
    {
        const char* call;
        const char* effect;
    };
    // Each call, then a Lua expression that must hold afterwards.
    static const Case cases[] = {
        {"GUILabelTextSet('L.Title', 'Hello')", "GUILabelTextGet('L.Title') == 'Hello'"},
        // A button is a label: its caption changes.
        {"GUILabelTextSet('L.Play', 'Start')", "GUILabelTextGet('L.Play') == 'Start'"},
        {"GUILabelTextExpressionSet('L.Title', \"'x' .. 6 * 7\")",
         "GUILabelTextGet('L.Title') == 'x42' and GUILabelTextExpressionGet('L.Title') == \"'x' .. 6 * 7\""},
        {"GUILabelTextSet('L.Title', 'plain')", "GUILabelTextExpressionGet('L.Title') == nil"},
        {"GUINumberLabelValueSet('L.Score', 12.5)", "GUINumberLabelValueGet('L.Score') == 12.5 and GUILabelTextGet('L.Score') == '12.50'"},
        {"GUINumberLabelValueSet('L.Score', -1e300) Huge = GUINumberLabelValueGet('L.Score') GUINumberLabelValueSet('L.Score', 1)",
         "Huge == -math.huge"},
        {"GUINumberLabelTextFormatExpressionSet('L.Score', 'function(v) return v .. \" pts\" end')",
         "GUINumberLabelTextFormatExpressionGet('L.Score') == 'function(v) return v .. \" pts\" end'"},
        {"GUINumberLabelValueSet('L.Score', 3)", "GUILabelTextGet('L.Score') == '3 pts'"},
        // Toggles change without events or callbacks.
        {"GUIToggleButtonOnSet('L.Box.Sound', true)", "GUIToggleButtonOnGet('L.Box.Sound') == true and Events == nil"},
        {"GUIToggleButtonOnSet('L.Box.Sound', nil)", "GUIToggleButtonOnGet('L.Box.Sound') == false"},
        // A radio button turns the rest of its group off.
        {"GUIToggleButtonOnSet('L.Group.B', 1)", "GUIToggleButtonOnGet('L.Group.B') and not GUIToggleButtonOnGet('L.Group.A')"},
        // Disabling a container disables what is in it.
        {"GUIWidgetEnabledSet('L.Box', false)", "not GUIWidgetEnabledCheck('L.Box.Sound') and GUIWidgetEnabledCheck('L.Play')"},
        {"GUIWidgetEnabledSet('L.Box', true)", "GUIWidgetEnabledCheck('L.Box.Sound')"},
        // Paths that name nothing: nothing happens, empty results.
        {"GUILabelTextSet('L.Nothing', 'x')", "GUILabelTextGet('L.Nothing') == nil and GUILabelTextGet(nil) == nil"},
        {"GUINumberLabelValueSet('Nothing.Score', 5)", "GUINumberLabelValueGet('Nothing.Score') == 0"},
        {"GUIWidgetEnabledSet('L.Title.Deeper', false)",
         "GUIWidgetEnabledCheck('L.Title.Deeper') == false and GUIToggleButtonOnGet('') == false"},
        // Values of widgets types this build lacks or of the wrong class.
        {"GUISliderValueSet('L.Nothing', 2)", "GUISliderValueGet('L.Nothing') == 0 and GUITableSelectionGet('L.Nothing') == 0"},
    };
    // Each case runs in a fresh capture: the call must succeed, its effect must hold, and no
    // Warning may appear, not even for paths that name nothing. Worked values: 12.5 reads back as
    // the text '12.50', -1e300 is out of float range and comes back as -math.huge, and once a
    // format expression is set, 3 shows as '3 pts'.
    for (const Case& c : cases)
    {
        OutputCapture capture;
        EXPECT_TRUE(theScripts.Execute(c.call)) << c.call;
        EXPECT_TRUE(LuaTrue(c.effect)) << c.call;
        EXPECT_EQ(0, capture.WarningCountGet()) << c.call << ": " << capture.WarningsGet();
    }
    // Numbers cross as 32-bit floats.
    ASSERT_TRUE(theScripts.Execute("GUINumberLabelValueSet('L.Score', 0.1) Read = GUINumberLabelValueGet('L.Score')"));
    // 0.1 is not exact in a float, so the widget and Lua both see (double)0.1f, about
    // 0.10000000149, and not 0.1.
    EXPECT_EQ((double)0.1f, dynamic_cast<NumberLabelWidget*>(WidgetGet("L.Score"))->ValueGet());
    EXPECT_EQ((double)0.1f, theScripts.NumberGet("_G", "Read"));
}

TEST_F(GUIScriptTest, FunctionsOnListsTablesSlidersBarsDocumentsAndStateContainers)
{
    ScriptedStart();
    LayerWrite("W", R"({"Children": [
        {"Name": "List", "Type": "DropDownList", "Position": "400|100", "OpenButton": {"Bounds": "0|0|150|20"},
         "ScrollBox": {"PositionOffset": "0|20", "ClipContainer": {"ClipArea": "0|0|150|60"}},
         "ItemTemplate": {"Bounds": "0|0|150|20"}},
        {"Name": "Table", "Type": "Table", "Position": "0|400",
         "ScrollBox": {"ClipContainer": {"ClipArea": "0|0|200|100"}, "Columns": {}},
         "RowTemplate": {"Bounds": "0|0|200|20", "RowButton": {"Bounds": "0|0|200|20"},
                         "Cells": {"Children": [{"Name": "Name", "Type": "Label", "Bounds": "0|0|100|20"},
                                                {"Name": "Go", "Type": "PressButton", "PositionOffset": "100|0", "Bounds": "0|0|100|20"}]}}},
        {"Name": "Volume", "Type": "Slider", "Position": "0|200", "Bounds": "0|0|200|20", "Maximum": 100, "Value": 10,
         "Thumb": {"Bounds": "0|0|20|20", "PositionMaximumOffset": "180|0"}},
        {"Name": "Bar", "Type": "ProgressBar", "Position": "0|250", "Bounds": "0|0|200|20", "Maximum": 100},
        {"Name": "Doc", "Type": "TextDocument", "Position": "500|400", "ClipContainer": {"ClipArea": "0|0|200|100"}},
        {"Name": "Door", "Type": "StateContainer", "Children": [{"Name": "Closed", "Type": "Container"}, {"Name": "Open", "Type": "Container"}]}
    ]})");
    // The test font on the root gives the text document something to lay out with.
    theGUIManager.RootGet()->FontSet(&font);
    ASSERT_TRUE(theGUIManager.Push("W", nullptr, nullptr));
    // log(name) returns a handler that appends name(args), passing each argument through tostring
    // so that nil and false stay visible, as in 'selection(hard,nil,false) '.
    ASSERT_TRUE(theScripts.Execute("Events = ''\n"
                                   "local function log(name) return function(...) local t = {} for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end "
                                   "Events = Events .. name .. '(' .. table.concat(t, ',') .. ') ' end end\n"
                                   "GUI.W.List.OnSelection = log('selection')\n"
                                   "GUI.W.Volume.OnValueChange = log('value')\n"
                                   "GUI.W.Table.OnSelectionChange = log('row')\n"));
    struct Case
    {
        const char* call;
        const char* effect;   // holds afterwards
        const char* warning;  // the one Warning, or null for none
    };
    // Worked values: 1000 is clamped to the slider's Maximum of 100; 2.9 selects row 2; none of 0,
    // 4, -1, NaN, 1e30 or 1e300 matches a row of three, so the selection stays 2; and removing row
    // 1 makes the old Row3 into Row2.
    static const Case cases[] = {
        {"GUIDropDownListItemAdd('W.List', 'easy', 'Easy') GUIDropDownListItemExpressionAdd('W.List', 'hard', \"'Ha' .. 'rd'\")",
         "GUIDropDownListSelectionGet('W.List') == nil", nullptr},
        // Selected by code: the user did not choose it.
        {"GUIDropDownListSelectionSet('W.List', 'hard')",
         "GUIDropDownListSelectionGet('W.List') == 'hard' and GUILabelTextGet('W.List.OpenButton') == 'Hard' and "
         "Events == 'selection(hard,nil,false) '",
         nullptr},
        {"GUIDropDownListSelectionSet('W.List', 'medium')", "GUIDropDownListSelectionGet('W.List') == 'hard'",
         "GUIDropDownListSelectionSet -- DropDownList \"W.List\" does not contain the option \"medium\"\n"},
        {"GUIDropDownListItemRemove('W.List', 'medium')", "true",
         "GUIDropDownListItemRemove -- DropDownList \"W.List\" does not contain the option \"medium\"\n"},
        {"GUIDropDownListItemRemove('W.List', 'hard')", "GUIDropDownListSelectionGet('W.List') == nil", nullptr},
        {"GUIDropDownListSelectionSet('W.List', 'easy') GUIDropDownListSelectionClear('W.List')",
         "GUIDropDownListSelectionGet('W.List') == nil", nullptr},
        // Sliders change without "OnValueChange"; the thumb follows.
        {"Events = '' GUISliderValueSet('W.Volume', 50)", "GUISliderValueGet('W.Volume') == 50 and Events == ''", nullptr},
        {"GUISliderValueSet('W.Volume', 1000)", "GUISliderValueGet('W.Volume') == 100", nullptr},
        {"GUIProgressBarValueSet('W.Bar', 150) GUIProgressBarValueSet('W.Bar', 25)", "GUIProgressBarValueGet('W.Bar') == 25 and not GUIProgressBarIndeterminateGet('W.Bar')", nullptr},
        {"GUIProgressBarIndeterminateSet('W.Bar', true)", "GUIProgressBarIndeterminateGet('W.Bar')", nullptr},
        {"GUIStateContainerStateSet('W.Door', 'Open')", "GUIStateContainerStateGet('W.Door') == 'Open'", nullptr},
        {"GUIStateContainerStateSet('W.Door', 'Ajar')", "GUIStateContainerStateGet('W.Door') == 'Open'",
         "GUIStateContainerStateSet -- \"Ajar\" is not a child of \"W.Door\"\n"},
        {"GUIStateContainerStateSet('W.Door', nil)", "GUIStateContainerStateGet('W.Door') == 'Open'",
         "GUIStateContainerStateSet -- state 'name' not provided.\"W.Door\"\n"},
        {"GUITextDocumentTextSet('W.Doc', 'Once upon')", "GUITextDocumentTextGet('W.Doc') == 'Once upon'", nullptr},
        {"GUITextDocumentTextExpressionSet('W.Doc', \"'a time' .. '!'\")",
         "GUITextDocumentTextGet('W.Doc') == 'a time!' and GUITextDocumentTextExpressionGet('W.Doc') == \"'a time' .. '!'\"", nullptr},
        // Tables: 1-based rows, 0 for none; rows that do not exist change nothing.
        {"GUITableRowAdd('W.Table') GUITableRowAdd('W.Table') GUITableRowAdd('W.Table')",
         "GUITableRowCountGet('W.Table') == 3 and GUITableSelectionGet('W.Table') == 0", nullptr},
        {"Events = '' GUITableSelectionSet('W.Table', 2.9)", "GUITableSelectionGet('W.Table') == 2 and Events == 'row(2,0,false) '", nullptr},
        {"GUITableSelectionSet('W.Table', 0) GUITableSelectionSet('W.Table', 4) GUITableSelectionSet('W.Table', -1) "
         "GUITableSelectionSet('W.Table', 0/0) GUITableSelectionSet('W.Table', 1e30) GUITableSelectionSet('W.Table', 1e300)",
         "GUITableSelectionGet('W.Table') == 2", nullptr},
        {"GUILabelTextSet('W.Table.Row3.Name', 'third') GUITableRowRemove('W.Table', 1)",
         "GUITableRowCountGet('W.Table') == 2 and GUILabelTextGet('W.Table.Row2.Name') == 'third'", nullptr},
        {"GUITableRowRemove('W.Table', 0) GUITableRowRemove('W.Table', 3) GUITableRowRemove('W.Table', 0/0)",
         "GUITableRowCountGet('W.Table') == 2", nullptr},
    };
    // A case with a warning must produce exactly that one Warning, and every other case must
    // produce none.
    for (const Case& c : cases)
    {
        OutputCapture capture;
        EXPECT_TRUE(theScripts.Execute(c.call)) << c.call;
        EXPECT_TRUE(LuaTrue(c.effect)) << c.call << " | Events: " << GlobalString("Events");
        EXPECT_EQ(c.warning ? 1 : 0, capture.WarningCountGet()) << c.call << ": " << capture.WarningsGet();
        if (c.warning)
        {
            EXPECT_TRUE(capture.WarningContains(c.warning)) << c.call << ": " << capture.WarningsGet();
        }
    }
    // The last slider set was clamped to 100, and the thumb sits where ThumbPositionGet puts 100.
    SliderWidget* slider = dynamic_cast<SliderWidget*>(WidgetGet("W.Volume"));
    EXPECT_EQ(slider->ThumbPositionGet(100.0f), slider->ThumbGet()->PositionGet());

    // The row through which a script event came, from within the event:
    // the cells' tables skip the rows.
    ASSERT_TRUE(theScripts.Execute("GUI.W.Table.Go.OnClick = function() EventRow = GUITableEventRowIndexGet('W.Table') end"));
    // The table starts at y = 400 with rows 20 high, so y = 430 falls in the second row (30 / 20
    // rounds down to index 1), and x = 150 lands on its Go button, which spans 100 to 200; two
    // rows remain after the removals above.
    Click(150, 400 + 30);
    EXPECT_EQ(2.0, theScripts.NumberGet("_G", "EventRow"));
}

TEST_F(GUIScriptTest, WrongClassIsReportedWithThePathAndGivesTheEmptyResult)
{
    ScriptedStart();
    LayerLPush();
    struct Case
    {
        const char* call;
        const char* message;
    };
    // The call stores its result in R; every result must be the empty one.
    static const Case cases[] = {
        {"R = GUILabelTextGet('L.Box')", "GUILabelTextGet -- Widget is not a Label: \"L.Box\"\n"},
        {"GUILabelTextSet('L.Box', 'x')", "GUILabelTextSet -- Widget is not a Label: \"L.Box\"\n"},
        {"R = GUILabelTextExpressionGet('L.Box')", "GUILabelTextExpressionGet -- Widget is not a Label: \"L.Box\"\n"},
        {"GUILabelTextExpressionSet('L.Box', '1')", "GUILabelTextExpressionSet -- Widget is not a Label: \"L.Box\"\n"},
        {"R = GUINumberLabelValueGet('L.Title')", "GUINumberLabelValueGet -- Widget is not a NumberLabel: \"L.Title\"\n"},
        {"GUINumberLabelValueSet('L.Title', 1)", "GUINumberLabelValueSet -- Widget is not a NumberLabel: \"L.Title\"\n"},
        {"R = GUINumberLabelTextFormatExpressionGet('L.Title')",
         "GUINumberLabelTextFormatExpressionGet -- Widget is not a NumberLabel: \"L.Title\"\n"},
        {"GUINumberLabelTextFormatExpressionSet('L.Title', 'tostring')",
         "GUINumberLabelTextFormatExpressionSet -- Widget is not a NumberLabel: \"L.Title\"\n"},
        {"R = GUIToggleButtonOnGet('L.Play')", "GUIToggleButtonOnGet -- Widget is not a toggle button: \"L.Play\"\n"},
        {"GUIToggleButtonOnSet('L.Play', true)", "GUIToggleButtonOnSet -- Widget is not a toggle button: \"L.Play\"\n"},
        {"GUIDropDownListItemAdd('L.Title', 'a', 'A')", "GUIDropDownListItemAdd -- Widget is not a DropDownList: \"L.Title\"\n"},
        {"GUIDropDownListItemExpressionAdd('L.Title', 'a', '1')",
         "GUIDropDownListItemExpressionAdd -- Widget is not a DropDownList: \"L.Title\"\n"},
        {"GUIDropDownListItemRemove('L.Title', 'a')", "GUIDropDownListItemRemove -- Widget is not a DropDownList: \"L.Title\"\n"},
        {"GUIDropDownListSelectionClear('L.Title')", "GUIDropDownListSelectionClear -- Widget is not a DropDownList: \"L.Title\"\n"},
        {"R = GUIDropDownListSelectionGet('L.Title')", "GUIDropDownListSelectionGet -- Widget is not a DropDownList: \"L.Title\"\n"},
        {"GUIDropDownListSelectionSet('L.Title', 'a')", "GUIDropDownListSelectionSet -- Widget is not a DropDownList: \"L.Title\"\n"},
        {"R = GUIProgressBarIndeterminateGet('L.Title')", "GUIProgressBarIndeterminateGet -- Widget is not a progress bar: \"L.Title\"\n"},
        {"GUIProgressBarIndeterminateSet('L.Title', true)", "GUIProgressBarIndeterminateSet -- Widget is not a progress bar: \"L.Title\"\n"},
        {"R = GUIProgressBarValueGet('L.Title')", "GUIProgressBarValueGet -- Widget is not a progress bar: \"L.Title\"\n"},
        {"GUIProgressBarValueSet('L.Title', 1)", "GUIProgressBarValueSet -- Widget is not a progress bar: \"L.Title\"\n"},
        {"R = GUISliderValueGet('L.Title')", "GUISliderValueGet -- Widget is not a slider: \"L.Title\"\n"},
        {"GUISliderValueSet('L.Title', 1)", "GUISliderValueSet -- Widget is not a slider: \"L.Title\"\n"},
        {"R = GUIStateContainerStateGet('L.Title')", "GUIStateContainerStateGet -- Widget is not a StateContainer: \"L.Title\"\n"},
        {"GUIStateContainerStateSet('L.Title', 'a')", "GUIStateContainerStateSet -- Widget is not a StateContainer: \"L.Title\"\n"},
        {"R = GUITableEventRowIndexGet('L.Title')", "GUITableEventRowIndexGet -- Widget is not a TableWidget: \"L.Title\"\n"},
        {"GUITableRowAdd('L.Title')", "GUITableRowAdd -- Widget is not a TableWidget: \"L.Title\"\n"},
        {"R = GUITableRowCountGet('L.Title')", "GUITableRowCountGet -- Widget is not a TableWidget: \"L.Title\"\n"},
        {"GUITableRowRemove('L.Title', 1)", "GUITableRowRemove -- Widget is not a TableWidget: \"L.Title\"\n"},
        {"R = GUITableSelectionGet('L.Title')", "GUITableSelectionGet -- Widget is not a TableWidget: \"L.Title\"\n"},
        {"GUITableSelectionSet('L.Title', 1)", "GUITableSelectionSet -- Widget is not a TableWidget: \"L.Title\"\n"},
        {"R = GUITextDocumentTextExpressionGet('L.Title')",
         "GUITextDocumentTextExpressionGet -- Widget is not a TextDocument: \"L.Title\"\n"},
        {"GUITextDocumentTextExpressionSet('L.Title', '1')",
         "GUITextDocumentTextExpressionSet -- Widget is not a TextDocument: \"L.Title\"\n"},
        {"R = GUITextDocumentTextGet('L.Title')", "GUITextDocumentTextGet -- Widget is not a TextDocument: \"L.Title\"\n"},
        {"GUITextDocumentTextSet('L.Title', 'x')", "GUITextDocumentTextSet -- Widget is not a TextDocument: \"L.Title\"\n"},
    };
    for (const Case& c : cases)
    {
        // Resets R before each call: a call that assigns nothing leaves 'unset', and the check
        // below accepts that or an empty value.
        ASSERT_TRUE(theScripts.Execute("R = 'unset'"));
        OutputCapture capture;
        EXPECT_TRUE(theScripts.Execute(c.call)) << c.call;
        // Exactly one Warning, naming the function, the class it expected and the path.
        EXPECT_EQ(1, capture.WarningCountGet()) << c.call << ": " << capture.WarningsGet();
        EXPECT_TRUE(capture.WarningContains(c.message)) << c.call << ": " << capture.WarningsGet();
        EXPECT_TRUE(LuaTrue("R == 'unset' or R == nil or R == 0 or R == false")) << c.call;
    }
    // None of the wrong-class calls changed the label's text.
    EXPECT_STREQ("Hi", dynamic_cast<LabelWidget*>(WidgetGet("L.Title"))->TextGet());
}

TEST_F(GUIScriptTest, LayersAndFocusFromLua)
{
    ScriptedStart();
    LayerLPush();
    LayerWrite("M", R"({"DisableLayersBelow": true, "Children": [{"Name": "Ok", "Type": "PressButton"}]})");

    // Pushing from Lua puts M over L.
    ASSERT_TRUE(theScripts.Execute("GUIPush('M')"));
    EXPECT_EQ(2, theGUIManager.LayerCountGet());
    // A covered layer's widgets refuse input.
    EXPECT_TRUE(LuaTrue("not GUIWidgetEnabledCheck('L.Play') and GUIWidgetEnabledCheck('M.Ok')"));
    // Popping M from Lua makes L's widgets enabled again.
    ASSERT_TRUE(theScripts.Execute("GUIPop()"));
    EXPECT_EQ(1, theGUIManager.LayerCountGet());
    EXPECT_TRUE(LuaTrue("GUIWidgetEnabledCheck('L.Play')"));
    // Push and remove in one chunk; the Update then flushes the removed L.
    ASSERT_TRUE(theScripts.Execute("GUIPush('M') GUIRemove('L')"));
    theGUIManager.Update(16);
    EXPECT_EQ(nullptr, WidgetGet("L"));
    EXPECT_NE(nullptr, WidgetGet("M.Ok"));

    // A layer without files: the manager's message, and nothing back to Lua.
    {
        OutputCapture capture;
        // select('#', ...) counts the values returned, so GUIPush gives Lua no value at all, not
        // even false.
        EXPECT_TRUE(LuaTrue("select('#', GUIPush('Missing')) == 0"));
        EXPECT_TRUE(capture.WarningContains("GUIManager::Push -- GUI layer not found: \"Missing\"\n")) << capture.WarningsGet();
        EXPECT_EQ(1, theGUIManager.LayerCountGet());
    }

    // Preloads from Lua are counted like native ones.
    ASSERT_TRUE(theScripts.Execute("GUIPreload('L') GUIPreload('L')"));
    EXPECT_EQ(2, theGUIManager.PreloadCountGet("L"));
    // Pushing a preloaded layer leaves the count as it was.
    ASSERT_TRUE(theScripts.Execute("GUIUndoPreload('L') GUIPush('L')"));
    EXPECT_EQ(1, theGUIManager.PreloadCountGet("L"));
    // The extra undos and the nil names leave the count at 0 and raise no error.
    ASSERT_TRUE(theScripts.Execute("GUIUndoPreload('L') GUIUndoPreload('L') GUIUndoPreload(nil) GUIPreload(nil)"));
    EXPECT_EQ(0, theGUIManager.PreloadCountGet("L"));

    // Focus moves to the focusable ancestor; a path naming nothing clears it.
    ASSERT_TRUE(theScripts.Execute("GUIFocusSet('L.Box.Sound')"));
    // Sound cannot take the focus but Box can, so the focus lands on Box.
    EXPECT_EQ(WidgetGet("L.Box"), theGUIManager.FocusGet());
    ASSERT_TRUE(theScripts.Execute("GUIFocusSet('L.Box.Nothing')"));
    EXPECT_EQ(nullptr, theGUIManager.FocusGet());
}

TEST_F(GUIScriptTest, EveryNamedWidgetHasItsTableAtItsPath)
{
    ScriptedStart();
    LayerLPush();
    // The unnamed label appears under its class name, LabelWidget; each table's path is GUI
    // followed by the widget's path.
    static const char* const paths[] = {"GUI.L", "GUI.L.Title", "GUI.L.Play", "GUI.L.Box", "GUI.L.Box.Sound",
                                        "GUI.L.Box.LabelWidget", "GUI.L.Group.A", "GUI.L.Group.B"};
    for (const char* path : paths)
        EXPECT_TRUE(LuaTrue(std::string("type(") + path + ") == 'table'")) << path;
    EXPECT_STREQ("GUI.L.Box.Sound", WidgetGet("L.Box.Sound")->ScriptPathGet());
    EXPECT_STREQ("GUI.L.Box.LabelWidget", WidgetGet("L.Box.LabelWidget")->ScriptPathGet());
    EXPECT_STREQ("GUI.L", WidgetGet("L")->ScriptPathGet());

    // A second instance of the layer keeps what scripts stored in the tables.
    ASSERT_TRUE(theScripts.Execute("GUI.L.Title.Mark = 7"));
    // A second push of L uses the same tables, so Mark is still there.
    ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
    EXPECT_TRUE(LuaTrue("GUI.L.Title.Mark == 7"));
    // The table of the layer goes with the last instance.
    theGUIManager.Pop();
    // Popping one instance keeps the tables for the other.
    theGUIManager.Update(16);
    EXPECT_TRUE(LuaTrue("GUI.L.Title.Mark == 7"));
    // Popping the last instance removes GUI.L but leaves the GUI table itself.
    theGUIManager.Pop();
    theGUIManager.Update(16);
    EXPECT_TRUE(LuaTrue("GUI.L == nil and type(GUI) == 'table'"));
}

TEST_F(GUIScriptTest, LayerScriptRunsAfterItsWidgetsAndMayUseTheFunctions)
{
    ScriptedStart();
    LayerWrite("L", layerL);
    // When it runs, the script reads GUI.L.Box.Sound and sets the layer's OnInit and Play's
    // OnClick.
    folder.Write("Graphics/GUI/L/Scripts.lua",
                 "Seen = type(GUI.L.Box.Sound)\n"
                 "GUI.L.OnInit = function() Inits = (Inits or 0) + 1 GUILabelTextSet('L.Title', 'from script') end\n"
                 "GUI.L.Play.OnClick = function() GUILabelTextSet('L.Title', 'clicked') end\n");
    ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
    // Seen being 'table' shows that the widget tables existed when the script ran, and the OnInit
    // effects show that the init event came after it.
    EXPECT_EQ("table", GlobalString("Seen"));
    EXPECT_STREQ("from script", dynamic_cast<LabelWidget*>(WidgetGet("L.Title"))->TextGet());
    EXPECT_EQ(1.0, theScripts.NumberGet("_G", "Inits"));
    // (50, 120) lies in Play, whose box runs from 0 to 100 across and 100 to 150 down.
    Click(50, 120);
    EXPECT_STREQ("clicked", dynamic_cast<LabelWidget*>(WidgetGet("L.Title"))->TextGet());

    // A script that does not compile is reported; the layer is still built.
    LayerWrite("Bad", R"({"Children": [{"Name": "P", "Type": "PressButton"}]})");
    // The function definition is left unfinished, so the chunk does not compile.
    folder.Write("Graphics/GUI/Bad/Scripts.lua", "GUI.Bad.P.OnClick = function(\n");
    OutputCapture capture;
    ASSERT_TRUE(theGUIManager.Push("Bad", nullptr, nullptr));
    // The Warning names the script file.
    EXPECT_TRUE(capture.WarningContains("Scripts.lua")) << capture.WarningsGet();
    EXPECT_NE(nullptr, WidgetGet("Bad.P"));
}

TEST_F(GUIScriptTest, CallbacksThatRaiseErrorsAreReportedAndTheGUICarriesOn)
{
    ScriptedStart();
    LayerWrite("L", layerL);
    // Each failing callback, with a text its Warning must contain.
    struct Case
    {
        const char* script;
        const char* reported;
    };
    // Handlers that fail in different ways; error({}) and error() raise no text, so their expected
    // text is empty, which every Warning contains.
    static const Case cases[] = {
        {"GUI.L.Play.OnClick = function() error('boom') end", "boom"},
        {"GUI.L.Play.OnClick = function() local t = nil; return t.field end", "attempt to index"},
        {"GUI.L.Play.OnClick = function() error({}) end", ""},
        {"GUI.L.Play.OnClick = function() error() end", ""},
        {"GUI.L.Play.OnClick = 42", "attempt to call"},
        {"GUI.L.Play.OnClick = function() local function f() return f() + 1 end return f() end", "stack overflow"},
        {"GUI.L.Play.OnClick = function() GUIPop() error('after pop') end", "after pop"},
    };
    for (const Case& c : cases)
    {
        // Each round pushes a fresh L and puts a native click counter on Play alongside the
        // failing Lua handler.
        ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
        clicks = 0;
        dynamic_cast<PressButtonWidget*>(WidgetGet("L.Play"))->ClickFunctionSet(ClickCount, nullptr);
        ASSERT_TRUE(theScripts.Execute(c.script)) << c.script;
        // A working handler on Quit shows that the GUI still dispatches after the failure.
        ASSERT_TRUE(theScripts.Execute("GUI.L.Quit.OnClick = function() Quits = (Quits or 0) + 1 end Quits = 0"));
        OutputCapture capture;
        // Clicks Play, which spans 0 to 100 across and 100 to 150 down.
        Click(50, 120);
        // One Warning per failure, whatever the error value is.
        EXPECT_EQ(1, capture.WarningCountGet()) << c.script << ": " << capture.WarningsGet();
        EXPECT_TRUE(capture.WarningContains(c.reported)) << c.script << ": " << capture.WarningsGet();
        // The native callback still runs, and the rest of the GUI works.
        EXPECT_EQ(1, clicks) << c.script;
        // Skipped when the handler's GUIPop has left Quit unreachable.
        if (WidgetGet("L.Quit"))
        {
            // (250, 120) falls in Quit, which spans x 200 to 300.
            Click(250, 120);
            EXPECT_EQ(1.0, theScripts.NumberGet("_G", "Quits")) << c.script;
        }
        // Empties the stack and flushes, so the next round pushes L onto a bare root.
        while (theGUIManager.LayerCountGet() > 0)
            theGUIManager.Pop();
        theGUIManager.Update(16);
    }

    // Failing layer events: the layer is still placed and removed cleanly.
    folder.Write("Graphics/GUI/L/Scripts.lua",
                 "GUI.L.OnInit = function() error('init failed') end\n"
                 "GUI.L.OnDeinit = function() error('deinit failed') end\n"
                 "GUI.L.OnMouseUp = function() error('up failed') end\n");
    OutputCapture capture;
    ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
    // (900, 700) is clear of every widget in L, so the release reaches the layer's own OnMouseUp.
    Click(900, 700);
    theGUIManager.Pop();
    theGUIManager.Update(16);
    EXPECT_TRUE(capture.WarningContains("init failed")) << capture.WarningsGet();
    EXPECT_TRUE(capture.WarningContains("up failed")) << capture.WarningsGet();
    EXPECT_TRUE(capture.WarningContains("deinit failed")) << capture.WarningsGet();
    // All three failures were reported, and the layer is gone.
    EXPECT_EQ(0, theGUIManager.LayerCountGet());
}

TEST_F(GUIScriptTest, ALayerLeavingWhileItsOwnDeinitPopsIsRemovedOnce)
{
    ScriptedStart();
    LayerWrite("L", layerL);
    LayerWrite("Under", R"({"Children": []})");
    LayerWrite("Other", R"({"Children": []})");
    // While L leaves it is still the top layer: its "OnDeinit" popping must
    // not remove it again (and again); removing another layer works.
    folder.Write("Graphics/GUI/L/Scripts.lua",
                 "GUI.L.OnDeinit = function() Deinits = (Deinits or 0) + 1 GUIPop() GUIRemove('Other') end\n");
    // Under, Other and L are stacked in that order, with L on top.
    ASSERT_TRUE(theGUIManager.Push("Under", nullptr, nullptr));
    ASSERT_TRUE(theGUIManager.Push("Other", nullptr, nullptr));
    ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
    // Clicking Play pops L, which runs L's OnDeinit; that handler pops and removes Other while L
    // is still leaving.
    ASSERT_TRUE(theScripts.Execute("GUI.L.Play.OnClick = function() GUIPop() end"));
    OutputCapture capture;
    Click(50, 120);
    theGUIManager.Update(16);
    EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
    EXPECT_EQ(1.0, theScripts.NumberGet("_G", "Deinits"));
    // L was removed once and Other by name, leaving Under: one layer, Deinits equal to 1, and no
    // Warning.
    ASSERT_EQ(1, theGUIManager.LayerCountGet());
    EXPECT_NE(nullptr, WidgetGet("Under"));
}

TEST_F(GUIScriptTest, ScriptingOffMeansNoTablesNoFunctionsNoEvents)
{
    // The scripts run, but the GUI is started with scripting off.
    ScriptedStart(false);
    LayerWrite("L", layerL);
    folder.Write("Graphics/GUI/L/Scripts.lua", "ScriptRan = true\n");
    // Tables written by hand are not called either.
    ASSERT_TRUE(theScripts.Execute("GUI = {L = {Play = {OnClick = function() Clicked = true end}}}"));
    ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
    Click(50, 120);
    // The layer script never ran, the hand-made handler was not called, and no widget table was
    // added under GUI.L.
    EXPECT_TRUE(LuaTrue("ScriptRan == nil and Clicked == nil and GUI.L.Title == nil"));
    // None of the functions is published.
    for (int i = 0; i < GUIScriptInterface::FUNCTION_COUNT; i++)
        EXPECT_TRUE(LuaTrue(std::string(GUIScriptInterface::FunctionNameGet(i)) + " == nil"));
    EXPECT_EQ(nullptr, WidgetGet("L.Play")->ScriptPathGet());
    // Drops the hand-made table before the part without a GUI.
    ASSERT_TRUE(theScripts.Execute("GUI = nil"));

    // Without any GUI the functions change nothing and give empty results.
    theGUIManager.Deinit();
    ASSERT_TRUE(GUIScriptInterface::FunctionsRegister());
    // With no GUI, the calls give nil and false.
    EXPECT_TRUE(LuaTrue("GUILabelTextGet('L.Title') == nil and GUIWidgetEnabledCheck('L') == false"));
    // These must run without error and change nothing.
    ASSERT_TRUE(theScripts.Execute("GUIPush('L') GUIPop() GUIFocusSet('L.Box') GUIPreload('L')"));
}
