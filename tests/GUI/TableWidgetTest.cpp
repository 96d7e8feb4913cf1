// Tables without a window: rows from the template, paging, keyboard,
// selection and its events, sorting by column titles, row paths, the rows
// visited per frame, the Lua events with GUI scripting on, and damaged
// layer files.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "GUITestSupport.h"
#include "GUI/ContainerWidgetComparator.h"
#include "GUI/DropDownListWidget.h"
#include "GUI/IncrementalNumberLabelWidget.h"
#include "GUI/LabelComparator.h"
#include "GUI/NumberLabelComparator.h"
#include "GUI/LabelWidget.h"
#include "GUI/NumberLabelWidget.h"
#include "GUI/ScrollBoxWidget.h"
#include "GUI/StateContainerWidget.h"
#include "GUI/TableClipContainerWidget.h"
#include "GUI/TableColumnTitleButtonWidget.h"
#include "GUI/TableRowButtonWidget.h"
#include "GUI/TableRowCellsContainerWidget.h"
#include "GUI/TableRowWidget.h"
#include "GUI/TableScrollBoxWidget.h"
#include "GUI/TableWidget.h"
#include "GUI/TextEntryWidget.h"
#include "data/ScriptManager.h"
#include "input/KeyboardManager.h"
#include "platform/PlatformMessagePump.h"
#include "support/OutputCapture.h"

using namespace Ambrel;

namespace
{
    // A table at (100, 100): column titles 20 high, a view of 200 x 100 below
    // them, rows of 200 x 20 with a Name label and a Score number label (and
    // moreCells after them).
    std::string TableLayer(const std::string& extra = "", const std::string& moreCells = "")
    {
        std::string column = R"({"Name": "%s", "Type": "StateContainer", "PositionOffset": "%d|0", "Children": [
            {"Name": "Unsorted", "Type": "Container", "Children": [{"Name": "Title", "Type": "TableColumnTitleButton", "Bounds": "0|0|100|20"}]},
            {"Name": "Ascending", "Type": "Container", "Children": [{"Name": "Title", "Type": "TableColumnTitleButton", "Bounds": "0|0|100|20"}]},
            {"Name": "Descending", "Type": "Container", "Children": [{"Name": "Title", "Type": "TableColumnTitleButton", "Bounds": "0|0|100|20"}]}]})";
        auto columnMake = [&](const char* name, int x) {
            char buffer[1024];
            snprintf(buffer, sizeof(buffer), column.c_str(), name, x);
            return std::string(buffer);
        };
        return R"({"Children": [{"Name": "Table", "Type": "Table", "Position": "100|100", )" + extra + R"(
            "ScrollBox": {"ClipContainer": {"ClipArea": "0|20|200|100"},
                          "Columns": {"Children": [)" + columnMake("NameColumn", 0) + "," + columnMake("ScoreColumn", 100) + R"(]}},
            "RowTemplate": {"Bounds": "0|0|200|20", "RowButton": {"Bounds": "0|0|200|20"},
                            "Cells": {"Children": [{"Name": "Name", "Type": "Label", "Bounds": "0|0|100|20"},
                                                   {"Name": "Score", "Type": "NumberLabel", "PositionOffset": "100|0", "Bounds": "0|0|100|20"})" +
               moreCells + R"(]}}}]})";
    }

    struct Change
    {
        int rowNew;
        int rowOld;
        bool fromUser;
    };
    std::vector<Change> changes;
    int enterPresses = 0;
    std::vector<int> doubleClicks;

    void ChangeLog(TableWidget* table, TableRowWidget* rowNew, TableRowWidget* rowOld, bool fromUser, void*)
    {
        changes.push_back({rowNew ? table->RowIndexGet(rowNew) : -1, rowOld ? table->RowIndexGet(rowOld) : -1, fromUser});
    }
    void EnterCount(TableWidget*, void*) { enterPresses++; }
    void DoubleClickLog(TableWidget* table, TableRowWidget* row, void*) { doubleClicks.push_back(table->RowIndexGet(row)); }

    class TableWidgetTest : public GUITest::GUIFixture
    {
    protected:
        void SetUp() override
        {
            GUIFixture::SetUp();
            changes.clear();
            enterPresses = 0;
            doubleClicks.clear();
            PlatformMessagePumpReset();
            theKeyboardManager.Init();
        }

        void TearDown() override
        {
            PlatformMessagePumpReset();
            theKeyboardManager.Init();
            if (scriptsStarted)
            {
                theGUIManager.Deinit();
                theScripts.Deinit();
            }
            GUIFixture::TearDown();
        }

        // Pushes the layer and returns its table with count rows named
        // "Name<i>" scoring scores[i] (or i).
        TableWidget* TableBuild(int count, const std::vector<double>& scores = {}, const std::string& extra = "", bool scripting = false)
        {
            LayerWrite("L", TableLayer(extra, moreCells));
            if (scripting)
            {
                EXPECT_TRUE(theScripts.Init(HEAP_DEFAULT, theFileManager));
                scriptsStarted = true;
            }
            theGUIManager.Init(false, 5, scripting);
            theGUIManager.WidgetCreatorRegister("Recorder", &GUITest::RecorderCreate);
            EXPECT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
            TableWidget* table = dynamic_cast<TableWidget*>(WidgetGet("L.Table"));
            for (int i = 0; table && (i < count); i++)
            {
                TableRowWidget* row = table->RowAdd();
                std::string name = "Name" + std::to_string(i);
                static_cast<LabelWidget*>(row->CellGet(0))->TextSet(name.c_str());
                static_cast<NumberLabelWidget*>(row->CellGet(1))->ValueSet(i < (int)scores.size() ? scores[i] : i);
            }
            if (table)
            {
                table->SelectionChangeFunctionSet(ChangeLog, nullptr);
                table->EnterPressFunctionSet(EnterCount, nullptr);
                table->RowDoubleClickFunctionSet(DoubleClickLog, nullptr);
            }
            Frame(0, 0, false);
            return table;
        }

        // One frame with these keys down (the others up).
        void KeysFrame(std::initializer_list<int> down, int t = 16)
        {
            static const int watched[] = {13, 33, 34, 38, 40, 164, 165};
            for (int code : watched)
            {
                bool isDown = false;
                for (int d : down)
                    isDown = isDown || (d == code);
                PlatformMessagePost(nullptr, isDown ? WM_KEYDOWN : WM_KEYUP, (uintptr_t)code, 0);
            }
            WindowMessage message;
            while (PlatformMessagePeek(&message, PM_REMOVE))
            {
            }
            theKeyboardManager.Update(true);
            Frame(0, 0, false, false, t);
        }

        std::string Names(TableWidget* table)
        {
            std::string names;
            for (int i = 0; i < table->RowCountGet(); i++)
            {
                const char* text = static_cast<LabelWidget*>(table->CellGet(i, 1 - 1))->TextGet();
                names += std::string(names.empty() ? "" : " ") + (text ? text : "-");
            }
            return names;
        }

        std::string States(TableWidget* table)
        {
            ContainerWidget* columns = table->ScrollBoxGet()->ColumnsGet();
            std::string states;
            for (int i = 0; i < columns->ChildCountGet(); i++)
            {
                const char* state = static_cast<StateContainerWidget*>(columns->ChildGet(i))->StateNameGet();
                states += std::string(states.empty() ? "" : " ") + (state ? state : "-");
            }
            return states;
        }

        bool scriptsStarted = false;
        // Cells the row template has after Name and Score.
        std::string moreCells;
    };

    // Comparators of classes of their own: the table reads their keys from
    // the cells at every sort.
    struct NumberOrder : NumberLabelComparator
    {
        using NumberLabelComparator::NumberLabelComparator;
    };
    struct TextOrder : LabelComparator
    {
        using LabelComparator::LabelComparator;
    };

    // Orders rows by where they lie in memory: a reordering the table does
    // not make itself.
    struct AddressComparator : ContainerWidgetComparator
    {
        bool Compare(Widget* a, Widget* b) override { return a < b; }
    };
}

TEST_F(TableWidgetTest, TenRowsOfTwentyInAHundredPageByFourAndTheKeysMoveTheSelection)
{
    TableWidget* table = TableBuild(10);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(10, table->RowCountGet());
    EXPECT_EQ(4, table->PageSizeGet());
    // Rows are stacked from the top; the content is as tall as the rows.
    EXPECT_EQ(60.0f, table->RowGet(3)->PositionGet().y);
    EXPECT_EQ(200.0f, table->RowsContainerGet()->BoundsGet().height);

    // A press on the third row selects it and gives the table the focus.
    Click(150, 100 + 20 + 2 * 20 + 5);
    EXPECT_EQ(2, table->SelectionGet());
    EXPECT_TRUE(table->FocusCheck());
    EXPECT_TRUE(table->RowGet(2)->RowButtonGet()->OnCheck());
    ASSERT_EQ(1u, changes.size());
    EXPECT_EQ(2, changes[0].rowNew);
    EXPECT_EQ(-1, changes[0].rowOld);
    EXPECT_TRUE(changes[0].fromUser);

    KeysFrame({40});
    EXPECT_EQ(3, table->SelectionGet());
    EXPECT_FALSE(table->RowGet(2)->RowButtonGet()->OnCheck());
    KeysFrame({});
    KeysFrame({34});
    EXPECT_EQ(7, table->SelectionGet());
    // The selected row is scrolled into the view: row 7 ends at 160.
    EXPECT_EQ(60.0f, table->ScrollBoxGet()->ScrollPositionGet().y);
    KeysFrame({});
    KeysFrame({34});
    EXPECT_EQ(9, table->SelectionGet());
    KeysFrame({});
    // Up has priority over down when both are held.
    KeysFrame({40, 38});
    EXPECT_EQ(8, table->SelectionGet());
    KeysFrame({});
    KeysFrame({33});
    KeysFrame({});
    KeysFrame({33});
    KeysFrame({});
    EXPECT_EQ(0, table->SelectionGet());
    KeysFrame({38});
    KeysFrame({});
    EXPECT_EQ(0, table->SelectionGet());

    // Held down: a step on the press, the next after the hold delay.
    changes.clear();
    KeysFrame({40}, 16);
    KeysFrame({40}, 400);
    EXPECT_EQ(1, table->SelectionGet());
    KeysFrame({40}, 200);
    EXPECT_EQ(2, table->SelectionGet());
    KeysFrame({});
    for (const Change& change : changes)
        EXPECT_TRUE(change.fromUser);

    // Enter: one press however long it is held; not with Alt.
    KeysFrame({13});
    KeysFrame({13}, 600);
    KeysFrame({13}, 100);
    KeysFrame({});
    EXPECT_EQ(1, enterPresses);
    KeysFrame({13, 164});
    KeysFrame({});
    EXPECT_EQ(1, enterPresses);
    EXPECT_EQ(2, table->SelectionGet());

    // No keys without the focus.
    theGUIManager.FocusSet(nullptr);
    KeysFrame({40});
    KeysFrame({});
    EXPECT_EQ(2, table->SelectionGet());
}

TEST_F(TableWidgetTest, ShiftDownOnEnterMovesOnEveryFiringAndWraps)
{
    TableWidget* table = TableBuild(3, {}, R"("ShiftDownOnEnter": true,)");
    ASSERT_NE(nullptr, table);
    EXPECT_TRUE(table->ShiftDownOnEnterGet());
    table->SelectionSet(1, false);
    theGUIManager.FocusSet(table);
    KeysFrame({13});
    EXPECT_EQ(2, table->SelectionGet());
    KeysFrame({});
    KeysFrame({13});
    EXPECT_EQ(0, table->SelectionGet());
    KeysFrame({});
    EXPECT_EQ(2, enterPresses);
}

TEST_F(TableWidgetTest, SelectionEventsAndRemovingTheSelectedRow)
{
    TableWidget* table = TableBuild(5);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(-1, table->SelectionGet());

    table->SelectionSet(3, false);
    table->SelectionSet(3, false);
    table->SelectionSet(7, false);
    table->SelectionSet(-1, false);
    ASSERT_EQ(1u, changes.size());
    EXPECT_EQ(3, changes[0].rowNew);
    EXPECT_FALSE(changes[0].fromUser);

    // Removing the selected row clears the selection first.
    changes.clear();
    EXPECT_TRUE(table->RowRemove(3));
    ASSERT_EQ(1u, changes.size());
    EXPECT_EQ(-1, changes[0].rowNew);
    EXPECT_EQ(3, changes[0].rowOld);
    EXPECT_EQ(-1, table->SelectionGet());
    EXPECT_EQ(4, table->RowCountGet());
    EXPECT_EQ(60.0f, table->RowGet(3)->PositionGet().y);
    EXPECT_FALSE(table->RowRemove(4));

    // Removing another row keeps the selection (its index moves).
    table->SelectionSet(3, true);
    changes.clear();
    EXPECT_TRUE(table->RowRemove(0));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(2, table->SelectionGet());

    // The row is destroyed at the end of the frame; nothing refers to it.
    Frame(0, 0, false);
    EXPECT_TRUE(theGUIManager.DestroyQueueEmptyCheck());

    // A double click on a row.
    Click(150, 125);
    Click(150, 125);
    ASSERT_EQ(1u, doubleClicks.size());
    EXPECT_EQ(0, doubleClicks[0]);
}

TEST_F(TableWidgetTest, TitlesSortAscendingThenDescendingAndTheOtherColumnGoesBackToUnsorted)
{
    // Scores with a tie (rows 1 and 3) to show the sort is stable.
    TableWidget* table = TableBuild(5, {30, 10, 50, 10, 20});
    ASSERT_NE(nullptr, table);
    EXPECT_EQ("Unsorted Unsorted", States(table));

    Click(250, 105);
    EXPECT_EQ("Unsorted Ascending", States(table));
    EXPECT_EQ("Name1 Name3 Name4 Name0 Name2", Names(table));
    EXPECT_EQ(1, table->SortColumnGet());
    EXPECT_EQ(40.0f, table->RowGet(2)->PositionGet().y);

    Click(250, 105);
    EXPECT_EQ("Unsorted Descending", States(table));
    EXPECT_EQ("Name2 Name0 Name4 Name1 Name3", Names(table));

    // The name column: text byte order; a row without text sorts last.
    static_cast<LabelWidget*>(table->CellGet(0, 0))->TextSet(nullptr);
    static_cast<LabelWidget*>(table->CellGet(1, 0))->TextSet("Zed");
    static_cast<LabelWidget*>(table->CellGet(2, 0))->TextSet("alpha");
    Click(150, 105);
    EXPECT_EQ("Ascending Unsorted", States(table));
    EXPECT_EQ("Name1 Name3 Zed alpha -", Names(table));
    Click(150, 105);
    EXPECT_EQ("Descending Unsorted", States(table));
    EXPECT_EQ("alpha Zed Name3 Name1 -", Names(table));

    // The selection follows its row.
    table->SelectionSet(0, false);
    table->RowsSort(0, true);
    EXPECT_EQ(3, table->SelectionGet());
    // The layer viewer's value: selection from 1, rows, sorted column, direction.
    char value[64];
    ASSERT_TRUE(table->ValueTextGet(value, (int)sizeof(value)));
    EXPECT_STREQ("4,5,0,up", value);
}

TEST_F(TableWidgetTest, NumberSortsOrderSignsZerosAndInfinitiesAndSeeEveryLaterChange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TableWidget* table = TableBuild(6, {3.0, -0.0, 0.0, -inf, nan, 2.5e300});
    ASSERT_NE(nullptr, table);
    // The zeros are equal (kept in order both ways); NaN sorts last.
    table->RowsSort(1, true);
    EXPECT_EQ("Name3 Name1 Name2 Name0 Name5 Name4", Names(table));
    table->RowsSort(1, false);
    EXPECT_EQ("Name5 Name0 Name1 Name2 Name3 Name4", Names(table));

    // Keys read by one sort must not outlive a change: a value set, rows
    // moved by another column, removed and added, a cell removed.
    table->RowsSort(0, true);
    static_cast<NumberLabelWidget*>(table->CellGet(0, 1))->ValueSet(-1e9);
    table->RowsSort(1, true);
    EXPECT_EQ("Name3 Name0 Name1 Name2 Name5 Name4", Names(table));
    table->RowsSort(0, false);
    table->RowsSort(1, true);
    EXPECT_EQ("Name3 Name0 Name2 Name1 Name5 Name4", Names(table));
    ASSERT_TRUE(table->RowRemove(1));
    TableRowWidget* row = table->RowAdd();
    static_cast<LabelWidget*>(row->CellGet(0))->TextSet("New");
    static_cast<NumberLabelWidget*>(row->CellGet(1))->ValueSet(1.0);
    table->RowsSort(1, true);
    EXPECT_EQ("Name3 Name2 Name1 New Name5 Name4", Names(table));
    // A row without the cell sorts last, in its place among those without.
    ASSERT_TRUE(table->RowGet(2)->CellsGet()->ChildRemove(table->CellGet(2, 1)));
    table->RowsSort(1, true);
    EXPECT_EQ("Name3 Name2 New Name5 Name1 Name4", Names(table));
    table->RowsSort(1, false);
    EXPECT_EQ("Name5 New Name2 Name3 Name1 Name4", Names(table));
}

TEST_F(TableWidgetTest, SortsMatchAStableSortOfWhatTheCellsHoldAfterEveryKindOfChange)
{
    // The table keeps its rows' keys between sorts. Every sort must still
    // order the rows as a stable sort of what the cells hold at that moment:
    // after values and texts set (to a value showing the same text, to no
    // text, to texts alike in their first bytes), cells changed while their
    // row was out of the table, rows removed and added, rows reordered
    // behind the table's back, cells removed, and cells whose text changes
    // without the table being told (a text entry, a counting number); and
    // sorts by comparators of classes of their own, which read every key.
    moreCells = R"(, {"Name": "Note", "Type": "TextEntry", "PositionOffset": "200|0", "Bounds": "0|0|50|20"},
                    {"Name": "Count", "Type": "IncrementalNumberLabel", "PositionOffset": "250|0", "Bounds": "0|0|50|20"})";
    const int rowCount = 60;
    TableWidget* table = TableBuild(rowCount);
    ASSERT_NE(nullptr, table);
    ContainerWidget* rows = table->RowsContainerGet();
    const double inf = std::numeric_limits<double>::infinity();
    const double numbers[] = {-1.0, 0.0, -0.0, 1.0, 1.001, 1.004, 2.0, std::nan(""), inf, -inf};
    unsigned int seed = 2024;
    auto random = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (unsigned int)n);
    };
    // "Player " and up to twelve of a and b, an empty text, or none.
    auto textMake = [&random]() -> std::string {
        int length = random(14) - 1;
        if (length < 0)
            return "";
        std::string text = "Player ";
        for (int i = 0; i < length; i++)
            text += random(2) ? 'a' : 'b';
        return text;
    };
    auto cellsChange = [&](TableRowWidget* row) {
        for (int c = 0; c < 4; c++)
        {
            Widget* cell = row->CellGet(c);
            TextEntryWidget* entry = dynamic_cast<TextEntryWidget*>(cell);
            IncrementalNumberLabelWidget* counting = dynamic_cast<IncrementalNumberLabelWidget*>(cell);
            NumberLabelWidget* number = dynamic_cast<NumberLabelWidget*>(cell);
            LabelWidget* label = dynamic_cast<LabelWidget*>(cell);
            if (entry)
            {
                // A new buffer for the text, the old one freed.
                entry->TextLengthMaxSet(8 + random(40));
                entry->TextSet(textMake().c_str());
            }
            else if (counting)
            {
                counting->ValueSet(numbers[random(10)]);
            }
            else if (number)
            {
                number->ValueSet(numbers[random(10)]);
            }
            else if (label && random(4))
            {
                std::string text = textMake();
                label->TextSet(random(8) ? text.c_str() : nullptr);
            }
            else if (label)
            {
                // As a text layout sets its pieces: the first bytes of a text.
                std::string text = textMake() + "xyz";
                label->PieceSet(text.c_str(), (int)text.size() - 3, label->BoundsGet(), label->FontGet(), Point2F(1.0f, 1.0f),
                                ColorRGBA8(255, 255, 255, 255));
            }
        }
    };
    for (int i = 0; i < rowCount; i++)
        cellsChange(table->RowGet(i));
    // Where each row was placed: stacked by the last layout, or moved since
    // (the table places rows only when first needed, which must not show).
    std::map<Widget*, float> placeOf;
    auto stackedPlaces = [&]() {
        float y = 0.0f;
        for (int i = 0; i < table->RowCountGet(); i++)
        {
            placeOf[table->RowGet(i)] = y;
            y += table->RowGet(i)->BoundsGet().height;
        }
    };
    stackedPlaces();
    int cellsRemoved = 0;
    int sorts = 0;
    int pendingSteps = 0;
    TableRowWidget* tallRow = nullptr;
    for (int step = 0; step < 1500; step++)
    {
        pendingSteps += table->PlacePendingCheck() ? 1 : 0;
        int count = table->RowCountGet();
        TableRowWidget* row = table->RowGet(random(count));
        int action = random(10);
        if (action <= 2)
        {
            cellsChange(row);
        }
        else if ((action == 3) && random(2))
        {
            // Changed while out of the table, put back anywhere.
            ASSERT_TRUE(rows->ChildDetach(row));
            cellsChange(row);
            rows->ChildInsert(random(count), row);
        }
        else if (action == 3)
        {
            // A new row put anywhere (placed where the template puts it).
            TableRowWidget* added = table->RowCreate();
            ASSERT_NE(nullptr, added);
            rows->ChildInsert(random(count), added);
            cellsChange(added);
            placeOf[added] = added->PositionGet().y;
        }
        else if (action == 4)
        {
            ASSERT_TRUE(table->RowRemoveRow(row));
            cellsChange(table->RowAdd());
            stackedPlaces();
        }
        else if ((action == 5) && random(2))
        {
            AddressComparator byAddress;
            rows->ChildrenSort(&byAddress);
        }
        else if (action == 5)
        {
            Frame(150, 100 + 20 + 10 + random(90), random(2) != 0);
        }
        else if ((action == 6) && random(2))
        {
            // Resized or moved by other code than the table's layout: a row
            // at the edges of the view.
            int first = 0;
            int last = 0;
            static_cast<TableClipContainerWidget*>(rows)->VisibleRangeGet(&first, &last);
            row = table->RowGet(std::min(std::max(random(2) ? first - random(2) : last + random(2), 0), count - 1));
            if (random(2))
            {
                // One row at a time is taller (the others all alike).
                if (tallRow && (table->RowIndexGet(tallRow) >= 0))
                    row = tallRow;
                tallRow = row == tallRow ? nullptr : row;
                row->BoundsSet(Box2F(0.0f, 0.0f, 200.0f, tallRow ? 35.0f : 20.0f));
            }
            else
            {
                placeOf[row] += (float)(random(61) - 30);
                row->PositionSet(Point2F(0.0f, placeOf[row]));
            }
        }
        else if ((action == 6) && (cellsRemoved < 4) && (row != table->RowGet(0)))
        {
            cellsRemoved++;
            ContainerWidget* cells = row->CellsGet();
            ASSERT_TRUE(cells->ChildRemove(cells->ChildGet(random(cells->ChildCountGet()))));
        }
        else
        {
            // What the sort must give, from the cells as they are now.
            int column = random(4);
            bool ascending = random(2) != 0;
            bool byNumber = dynamic_cast<NumberLabelWidget*>(table->CellGet(0, column)) != nullptr;
            bool byText = !byNumber && dynamic_cast<LabelWidget*>(table->CellGet(0, column));
            struct Keyed
            {
                Widget* row;
                bool valid;
                double number;
                const char* text;
            };
            std::vector<Keyed> expected;
            for (int i = 0; i < count; i++)
            {
                Widget* cell = table->CellGet(i, column);
                NumberLabelWidget* number = dynamic_cast<NumberLabelWidget*>(cell);
                LabelWidget* label = dynamic_cast<LabelWidget*>(cell);
                Keyed keyed = {table->RowGet(i), false, 0.0, nullptr};
                if (byNumber && number && !std::isnan(number->ValueGet()))
                    keyed = {table->RowGet(i), true, number->ValueGet(), nullptr};
                if (byText && label && label->TextGet())
                    keyed = {table->RowGet(i), true, 0.0, label->TextGet()};
                expected.push_back(keyed);
            }
            if (byNumber || byText)
                std::stable_sort(expected.begin(), expected.end(), [&](const Keyed& a, const Keyed& b) {
                    if (!a.valid || !b.valid)
                        return a.valid && !b.valid;
                    if (byNumber)
                        return ascending ? a.number < b.number : b.number < a.number;
                    return ascending ? strcmp(a.text, b.text) < 0 : strcmp(b.text, a.text) < 0;
                });
            if (random(2))
                table->SelectionSet(random(count), false);
            TableRowWidget* selected = table->SelectedRowGet();
            if ((byNumber || byText) && (random(4) == 0))
            {
                NumberOrder numberOrder(column, ascending);
                TextOrder textOrder(column, ascending);
                table->ChildrenSort(byNumber ? static_cast<ContainerWidgetComparator*>(&numberOrder) : &textOrder);
            }
            else
            {
                table->RowsSort(column, ascending);
            }
            sorts++;
            ASSERT_EQ(count, table->RowCountGet());
            for (int i = 0; i < count; i++)
                ASSERT_EQ(expected[(size_t)i].row, table->RowGet(i)) << "step " << step << ", column " << column << (ascending ? " up" : " down")
                                                                     << ", place " << i;
            stackedPlaces();
            EXPECT_EQ(selected, table->SelectedRowGet());
            EXPECT_EQ(table->RowIndexGet(selected), table->SelectionGet());
        }
        // Now and then every row's place, or one row's, or none.
        int checks = random(4);
        bool all = checks == 0;
        for (int i = all ? 0 : random(table->RowCountGet()); (checks < 2) && (i < table->RowCountGet()); i++)
        {
            ASSERT_EQ(placeOf[table->RowGet(i)], table->RowGet(i)->PositionGet().y) << "step " << step << ", row " << i;
            if (!all)
                break;
        }
        if (!all)
            continue;
        // The rows found in the view are those that start above its bottom
        // and reach (or a row above them reaches) below its top, as they
        // lie now.
        TableClipContainerWidget* clip = static_cast<TableClipContainerWidget*>(rows);
        int first = 0;
        int last = 0;
        if (clip->VisibleRangeGet(&first, &last))
        {
            Box2F view = clip->ClipAreaEffectiveGet(false);
            float bottomMax = -std::numeric_limits<float>::infinity();
            for (int i = 0; i < table->RowCountGet(); i++)
            {
                Widget* shown = table->RowGet(i);
                float top = shown->PositionGet().y + shown->BoundsGet().y;
                bottomMax = std::max(bottomMax, top + shown->BoundsGet().height);
                bool meets = (bottomMax > view.y) && (top < view.y + view.height);
                ASSERT_EQ(meets, (i >= first) && (i <= last)) << "step " << step << ", row " << i;
            }
        }
    }
    EXPECT_GT(sorts, 400);
    // The places waited through many of the changes.
    EXPECT_GT(pendingSteps, 40);

    // A row moved while the places wait keeps where it was moved to when
    // the others are placed.
    if (tallRow && (table->RowIndexGet(tallRow) >= 0))
        tallRow->BoundsSet(Box2F(0.0f, 0.0f, 200.0f, 20.0f));
    table->RowsSort(1, true);
    // A frame places only the rows in the view.
    Frame(150, 125, false);
    ASSERT_TRUE(table->PlacePendingCheck());
    int last = table->RowCountGet() - 1;
    table->RowGet(last)->PositionSet(Point2F(0.0f, -50.0f));
    EXPECT_EQ(0.0f, table->RowGet(0)->PositionGet().y);
    EXPECT_EQ(-50.0f, table->RowGet(last)->PositionGet().y);
    EXPECT_EQ(20.0f * (float)(last - 1), table->RowGet(last - 1)->PositionGet().y);
}

TEST_F(TableWidgetTest, RowPathsReachCellsAndOtherFormsAreReported)
{
    TableWidget* table = TableBuild(5);
    ASSERT_NE(nullptr, table);
    OutputCapture capture;
    EXPECT_EQ(table->CellGet(2, 1), WidgetGet("L.Table.Row3.Score"));
    EXPECT_EQ(table->RowGet(0), WidgetGet("L.Table.Row1"));
    EXPECT_EQ("", capture.WarningsGet());
    EXPECT_EQ(nullptr, WidgetGet("L.Table.Third.Score"));
    EXPECT_TRUE(capture.WarningContains(
        "TableWidget::DescendantGetByPath -- Incorrect path for row of TableWidget \"Third\": Table\nThe correct pattern is \"RowX\".\n"))
        << capture.WarningsGet();
    const char* quiet[] = {"L.Table.Row0.Score", "L.Table.Row6.Score", "L.Table.Row3.Nope", "L.Table.Row99999999999999999999.Score"};
    for (const char* path : quiet)
        EXPECT_EQ(nullptr, WidgetGet(path)) << path;
    for (const char* path : {"L.Table.Row", "L.Table.Row3x.Score", "L.Table.Row-1", "L.Table.row3"})
        EXPECT_EQ(nullptr, WidgetGet(path)) << path;
}

TEST_F(TableWidgetTest, OnlyTheRowsInTheViewAreVisitedAndHitTested)
{
    TableWidget* table = TableBuild(1000);
    ASSERT_NE(nullptr, table);
    TableClipContainerWidget* rows = dynamic_cast<TableClipContainerWidget*>(table->RowsContainerGet());
    ASSERT_NE(nullptr, rows);
    int first = -1;
    int last = -1;
    ASSERT_TRUE(rows->VisibleRangeGet(&first, &last));
    EXPECT_EQ(0, first);
    EXPECT_EQ(4, last);

    // Scrolled to show row 500 (the rows 496 to 500 are in view).
    table->SelectionSet(500, false);
    ASSERT_TRUE(rows->VisibleRangeGet(&first, &last));
    EXPECT_EQ(496, first);
    EXPECT_EQ(500, last);
    Click(150, 100 + 20 + 5);
    EXPECT_EQ(496, table->SelectionGet());
    // Half a row scrolled: six rows meet the view.
    table->ScrollBoxGet()->ScrollPositionSet(0.0f, 10.0f);
    ASSERT_TRUE(rows->VisibleRangeGet(&first, &last));
    EXPECT_EQ(0, first);
    EXPECT_EQ(5, last);
    Click(150, 100 + 20 + 5);
    EXPECT_EQ(0, table->SelectionGet());

    // While a transition runs every row is visited.
    theGUIManager.TransitionCountAdd(1);
    EXPECT_FALSE(rows->VisibleRangeGet(&first, &last));
    theGUIManager.TransitionCountAdd(-1);
}

TEST_F(TableWidgetTest, ScriptEventsCarryRowIndicesAndCellsShareTheTablesLuaTable)
{
    TableWidget* table = TableBuild(4, {}, "", true);
    ASSERT_NE(nullptr, table);
    ASSERT_TRUE(theScripts.Execute("Events = ''\n"
                                   "GUI.L.Table.OnSelectionChange = function(n, o, u) Events = Events .. n .. ',' .. o .. ',' .. tostring(u) .. ' ' end\n"
                                   "GUI.L.Table.OnRowDoubleClick = function(r) Events = Events .. 'double' .. r .. ' ' end\n"
                                   "GUI.L.Table.OnEnterPress = function() Events = Events .. 'enter ' end\n"));
    // The cells' table is the table's own: GUI.L.Table.Score.
    EXPECT_FALSE(theScripts.ExpressionNilCheckf("GUI.L.Table.Score"));
    EXPECT_TRUE(theScripts.ExpressionNilCheckf("GUI.L.Table.ScrollBox.Row"));
    Click(150, 100 + 20 + 2 * 20 + 5);
    Click(150, 100 + 20 + 2 * 20 + 5);
    table->RowRemove(2);
    EXPECT_STREQ("3,0,true double3 0,3,false ", theScripts.StringGet("_G", "Events"));

    // A cell's script event marks the way it came: the table reads the row.
    EXPECT_EQ(-1, table->EventRowIndexGet());
    table->CellGet(1, 1)->EventChildSet(nullptr);
    EXPECT_EQ(1, table->EventRowIndexGet());
}

TEST_F(TableWidgetTest, DamagedLayerFilesAreReportedAndNeverCrash)
{
    const std::string view = R"("ClipContainer": {"ClipArea": "0|0|200|100"})";
    const std::string columns = R"("Columns": {})";
    const std::string cells = R"("Cells": {"Children": [{"Name": "A", "Type": "Label", "Bounds": "0|0|100|20"}, {"Name": "B", "Type": "NumberLabel", "Bounds": "0|0|100|20"}]})";
    const std::string title = R"({"Name": "Title", "Type": "TableColumnTitleButton", "Bounds": "0|0|100|20"})";
    struct Case
    {
        const char* name;
        std::string widget;   // the one child of the layer, named W
        const char* warning;  // expected among the warnings
    };
    const Case cases[] = {
        {"NoScrollBox", R"("Type": "Table", "RowTemplate": {)" + cells + "}", "TableWidget::Init -- Missing \"ScrollBox\" for widget \"W\"\n"},
        {"ScrollBoxNumber", R"("Type": "Table", "ScrollBox": 3, "RowTemplate": {)" + cells + "}", "TableWidget::Init -- Missing \"ScrollBox\" for widget \"W\"\n"},
        {"NoRowTemplate", R"("Type": "Table", "ScrollBox": {)" + view + "," + columns + "}", "TableWidget::Init -- Missing \"RowTemplate\" for widget \"W\"\n"},
        {"NoColumns", R"("Type": "Table", "ScrollBox": {)" + view + R"(}, "RowTemplate": {)" + cells + "}",
         "TableScrollBoxWidget::Init -- Missing \"Columns\" for widget \"ScrollBox\"\n"},
        {"NoClipContainer", R"("Type": "Table", "ScrollBox": {)" + columns + R"(}, "RowTemplate": {)" + cells + "}", "Missing \"ClipContainer\""},
        {"NoCells", R"("Type": "Table", "ScrollBox": {)" + view + "," + columns + R"(}, "RowTemplate": {"Bounds": "0|0|200|20", "RowButton": {}})",
         "TableRowWidget::Init -- Missing \"Cells\" container for widget \"Row\"\n"},
        {"HugeRows", R"("Type": "Table", "ScrollBox": {)" + view + "," + columns + R"(}, "RowTemplate": {"Bounds": "0|0|200|1e30", )" + cells + "}", ""},
        {"FlatRows", R"("Type": "Table", "ScrollBox": {)" + view + "," + columns + R"(}, "RowTemplate": {"Bounds": "0|0|200|0", )" + cells + "}", ""},
        {"NegativeRows", R"("Type": "Table", "ScrollBox": {)" + view + "," + columns + R"(}, "RowTemplate": {"Bounds": "0|0|-5|-20", )" + cells + "}", ""},
        {"TitleAlone", R"("Type": "Container", "Children": [)" + title + "]",
         "TableColumnTitleButtonWidget::AncestorsCache -- Can't find corresonding column for \"Title\""},
        {"TitleWithoutTable", R"("Type": "StateContainer", "Children": [{"Name": "Unsorted", "Type": "Container", "Children": [)" + title + "]}]",
         "TableColumnTitleButtonWidget::AncestorsCache -- Can't find corresonding TableWidget for \"Title\""},
        {"ListEmpty", R"("Type": "DropDownList")", "DropDownListWidget::Init -- Missing \"ScrollBox\" for widget \"W\"\n"},
        {"ListNoButton", R"("Type": "DropDownList", "ScrollBox": {)" + view + R"(}, "ItemTemplate": {})",
         "DropDownListWidget::Init -- Missing \"OpenButton\" for widget \"W\"\n"},
        {"ListNoTemplate", R"("Type": "DropDownList", "ScrollBox": {)" + view + R"(}, "OpenButton": {"Bounds": "0|0|100|20"})",
         "DropDownListWidget::Init -- Missing \"ItemTemplate\" for widget \"W\"\n"},
        {"ListNoScrollBox", R"("Type": "DropDownList", "OpenButton": {"Bounds": "0|0|100|20"}, "ItemTemplate": {"Bounds": "0|0|100|20"})",
         "DropDownListWidget::Init -- Missing \"ScrollBox\" for widget \"W\"\n"},
        {"ListFlatItems", R"("Type": "DropDownList", "ScrollBox": {)" + view + R"(}, "OpenButton": {"Bounds": "0|0|100|20"}, "ItemTemplate": {"Bounds": "0|0|0|0"})", ""},
    };
    GUIStart();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OutputCapture capture;
        LayerWrite(c.name, "{\"Children\": [{\"Name\": \"W\", \"Position\": \"10|10\", " + c.widget + "}]}");
        ASSERT_TRUE(theGUIManager.Push(c.name, nullptr, nullptr));
        std::string path = std::string(c.name) + ".W";
        Widget* widget = WidgetGet(path.c_str());
        ASSERT_NE(nullptr, widget);
        if (TableWidget* table = dynamic_cast<TableWidget*>(widget))
        {
            for (int i = 0; i < 3; i++)
                table->RowAdd();
            table->SelectionSet(1, true);
            table->SelectionMove(5, false, true);
            table->SelectionMove(-7, true, true);
            table->PageSizeGet();
            for (int column = -1; column < 3; column++)
                table->SortByColumn(column);
            table->CellGet(1, 1);
            WidgetGet((path + ".Row2.B").c_str());
            theGUIManager.FocusSet(table);
            KeysFrame({34});
            KeysFrame({13});
            KeysFrame({});
            table->RowRemove(0);
            table->SelectionClear();
        }
        if (DropDownListWidget* list = dynamic_cast<DropDownListWidget*>(widget))
        {
            list->ItemAdd("a", "A", DropDownListWidget::TEXT_LITERAL);
            list->ItemAdd("b", "B", DropDownListWidget::TEXT_KEY);
            list->OpenSet(true);
            list->HighlightMove(3);
            list->SelectionSet(1, true);
            list->PageSizeGet();
            theGUIManager.FocusSet(list);
            KeysFrame({34});
            KeysFrame({13});
            KeysFrame({});
            list->ItemsClear();
        }
        for (int y = 5; y < 200; y += 15)
            Click(60, y);
        if (c.warning[0])
        {
            EXPECT_TRUE(capture.WarningContains(c.warning)) << capture.WarningsGet();
        }
        theGUIManager.Pop();
        Frame(0, 0, false);
        EXPECT_EQ(0, theGUIManager.LayerCountGet());
    }
}

TEST_F(TableWidgetTest, TwentyThousandRowsAddSortPageAndFindTheirCells)
{
    const int count = 20000;
    std::vector<double> scores;
    for (int i = 0; i < count; i++)
        scores.push_back((double)((i * 7919) % count));
    TableWidget* table = TableBuild(count, scores);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(count, table->RowCountGet());
    EXPECT_EQ(20.0f * (count - 1), table->RowGet(count - 1)->PositionGet().y);
    table->RowsSort(1, true);
    for (int i = 0; i < count; i += 997)
        EXPECT_EQ((double)i, static_cast<NumberLabelWidget*>(table->CellGet(i, 1))->ValueGet());
    EXPECT_EQ(table->CellGet(count - 1, 1), WidgetGet("L.Table.Row20000.Score"));
    theGUIManager.FocusSet(table);
    table->SelectionSet(count - 2, false);
    KeysFrame({34});
    KeysFrame({});
    EXPECT_EQ(count - 1, table->SelectionGet());
    EXPECT_EQ(20.0f * count - 100.0f, table->ScrollBoxGet()->ScrollPositionGet().y);
}
