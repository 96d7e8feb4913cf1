#include "GUI/TableWidget.h"

#include "GUI/ContainerWidgetComparator.h"
#include "GUI/GUIManager.h"
#include "GUI/LabelComparator.h"
#include "GUI/LabelWidget.h"
#include "GUI/NumberLabelComparator.h"
#include "GUI/NumberLabelWidget.h"
#include "GUI/StateContainerWidget.h"
#include "GUI/TableClipContainerWidget.h"
#include "GUI/TableRowButtonWidget.h"
#include "GUI/TableRowCellsContainerWidget.h"
#include "GUI/TableRowWidget.h"
#include "GUI/TableScrollBoxWidget.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/Table.h"
#include "data/JSONValue.h"
#include "input/KeyboardManager.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <typeinfo>

namespace Ambrel
{
    TableWidget::TableWidget()
        : sortAscending(false), sortColumn(-1), selectedRow(nullptr), scrollBox(nullptr), rowTemplate(nullptr),
          enterPressFunction(nullptr), enterPressData(nullptr), selectionChangeFunction(nullptr), selectionChangeData(nullptr),
          rowDoubleClickFunction(nullptr), rowDoubleClickData(nullptr), shiftDownOnEnter(false), layoutCount(0),
          layoutHeight(0.0f), rowAdding(false), keyCacheColumn(-1), keyCacheValueCount(0), keyCacheCellsCount(0)
    {
        keyCache.Init(allocatorDefault);
    }

    TableWidget::~TableWidget()
    {
        keyCache.Deinit();
    }

    void TableWidget::KeyCacheClear()
    {
        keyCache.Deinit();
        keyCache.Init(allocatorDefault);
        keyCacheColumn = -1;
    }

    bool TableWidget::KeyCacheCheck(ContainerWidget* rows, int count, int column)
    {
        if ((column < 0) || (column != keyCacheColumn) || (keyCache.SizeGet() != count) ||
            (keyCacheValueCount != NumberLabelWidget::ValueChangeCountGet()) ||
            (keyCacheCellsCount != TableRowCellsContainerWidget::CellsChangeCountGet()))
            return false;
        for (int i = 0; i < count; i++)
        {
            if (rows->ChildGet(i) != keyCache[i].row)
                return false;
        }
        return true;
    }

    void TableWidget::TableDefaultsSet()
    {
        sortAscending = false;
        sortColumn = -1;
        selectedRow = nullptr;
        scrollBox = nullptr;
        rowTemplate = nullptr;
        enterPressFunction = nullptr;
        enterPressData = nullptr;
        selectionChangeFunction = nullptr;
        selectionChangeData = nullptr;
        rowDoubleClickFunction = nullptr;
        rowDoubleClickData = nullptr;
        shiftDownOnEnter = false;
        layoutCount = 0;
        layoutHeight = 0.0f;
        rowAdding = false;
        KeyCacheClear();
        for (HoldTracker& tracker : holdTrackers)
        {
            tracker = HoldTracker(HoldStartDelayGet(), HoldIntervalDurationGet());
        }
    }

    bool TableWidget::Init(const char* nameNew, Widget* parentNew)
    {
        ContainerWidget::Init(nameNew, parentNew);
        TableDefaultsSet();
        return true;
    }

    void TableWidget::MissingReport(const char* part)
    {
        if (nameGiven)
            WarningPrintf("%s::Init -- Missing \"%s\" for widget \"%s\"\n", TypeNameGet(), part, NameGet());
        else
            WarningPrintf("%s::Init -- Missing \"%s\"\n", TypeNameGet(), part);
    }

    bool TableWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        TableDefaultsSet();
        ContainerWidget::Init(nameNew, parentNew, specification);
        TableDefaultsSet();
        if (!specification || !specification->ObjectCheck())
            specification = nullptr;
        ChildrenReserve(ChildCountGet() + 2);

        JSONValue* scrollBoxSpecification = specification ? specification->ObjectGet("ScrollBox") : nullptr;
        if (!scrollBoxSpecification || !scrollBoxSpecification->ObjectCheck())
        {
            MissingReport("ScrollBox");
        }
        else
        {
            scrollBox = AMBREL_NEW(HEAP_DEFAULT) TableScrollBoxWidget();
            scrollBox->TableSet(this);
            scrollBox->Init("ScrollBox", this, scrollBoxSpecification);
            ChildAdd(scrollBox);
            if (specification->ObjectGet("Bounds")->NullCheck())
            {
                Box2F box = scrollBox->BoundsGet();
                Point2F at = scrollBox->PositionGet();
                box.x += at.x;
                box.y += at.y;
                BoundsSet(ChildCountGet() > 1 ? BoundsGet().UnionGet(box) : box);
            }
        }

        JSONValue* templateSpecification = specification ? specification->ObjectGet("RowTemplate") : nullptr;
        if (!templateSpecification || !templateSpecification->ObjectCheck())
            MissingReport("RowTemplate");
        else
            rowTemplate = templateSpecification->Clone(HEAP_DEFAULT);

        // A first row checks the template (and, with GUI scripting on, makes
        // the cells' Lua tables) before any row is asked for.
        if (RowAdd())
            RowRemove(0);

        // Rows given by the layer file: one array of cell values per row.
        if (specification && KeyTypeCheck(specification, "Rows", JSONValue::TYPE_ARRAY))
        {
            JSONValue* rowsValue = specification->ObjectGet("Rows");
            for (int i = 0; i < rowsValue->SizeGet(); i++)
            {
                JSONValue* cellsValue = rowsValue->ArrayGet(i);
                TableRowWidget* row = cellsValue->ArrayCheck() ? RowAdd() : nullptr;
                for (int column = 0; row && (column < cellsValue->SizeGet()); column++)
                {
                    JSONValue* value = cellsValue->ArrayGet(column);
                    Widget* cell = row->CellGet(column);
                    NumberLabelWidget* number = dynamic_cast<NumberLabelWidget*>(cell);
                    LabelWidget* label = dynamic_cast<LabelWidget*>(cell);
                    if (number && value->NumberCheck())
                        number->ValueSet(value->DoubleGet());
                    else if (label && !number && value->StringCheck())
                        label->TextSet(value->StringGet());
                }
            }
        }
        if (specification && KeyTypeCheck(specification, "ShiftDownOnEnter", JSONValue::TYPE_BOOLEAN))
            specification->BooleanGet(&shiftDownOnEnter, "ShiftDownOnEnter", false);
        for (HoldTracker& tracker : holdTrackers)
        {
            tracker = HoldTracker(HoldStartDelayGet(), HoldIntervalDurationGet());
        }
        return true;
    }

    void TableWidget::Deinit()
    {
        // Leaving rows do not count as a change of selection.
        selectedRow = nullptr;
        enterPressFunction = nullptr;
        selectionChangeFunction = nullptr;
        rowDoubleClickFunction = nullptr;
        ContainerWidget::Deinit();
        KeyCacheClear();
        scrollBox = nullptr;
        delete rowTemplate;
        rowTemplate = nullptr;
    }

    const char* TableWidget::TypeNameGet()
    {
        return "TableWidget";
    }

    bool TableWidget::CanHaveFocusDefaultGet()
    {
        return true;
    }

    bool TableWidget::ScriptEventsCheck()
    {
        return true;
    }

    void TableWidget::ChildRemoveBefore(Widget* child)
    {
        if (child && (child == scrollBox))
        {
            selectedRow = nullptr;
            scrollBox = nullptr;
        }
        ContainerWidget::ChildRemoveBefore(child);
    }

    bool TableWidget::ValueTextGet(char* buffer, int bufferSize)
    {
        if (!buffer || (bufferSize <= 0))
            return false;
        snprintf(buffer, (size_t)bufferSize, "%d,%d,%d,%s", SelectionGet() + 1, RowCountGet(), sortColumn,
                 sortColumn < 0 ? "-" : (sortAscending ? "up" : "down"));
        return true;
    }

    ContainerWidget* TableWidget::RowsContainerGet()
    {
        return scrollBox ? scrollBox->ClipContainerGet() : nullptr;
    }

    // ---------------------------------------------------------------- update

    void TableWidget::Update(int t)
    {
        ContainerWidget::Update(t);
        KeyboardUpdate(t);
    }

    void TableWidget::KeyboardUpdate(int t)
    {
        const KeyboardManager& keys = theKeyboardManager;
        bool active = scrollBox && !DestroyPendingCheck() && FocusCheck() && InputAcceptCheck();
        // The first key held of up, down, page up, page down.
        static const int moveKeys[HOLD_ENTER] = {KEY_UP, KEY_DOWN, KEY_PAGE_UP, KEY_PAGE_DOWN};
        int held = -1;
        for (int i = 0; active && (i < HOLD_ENTER) && (held < 0); i++)
        {
            if (keys.KeyDownCheck(moveKeys[i]))
                held = i;
        }
        for (int i = 0; i < HOLD_ENTER; i++)
        {
            if (!holdTrackers[i].Update(t, held == i))
                continue;
            int page = PageSizeGet();
            static const int signs[HOLD_ENTER] = {-1, 1, -1, 1};
            int delta = (i < HOLD_PAGE_UP) ? signs[i] : signs[i] * page;
            SelectionMove(delta, false, true);
        }
        bool alt = keys.KeyDownCheck(KEY_LEFT_ALT) || keys.KeyDownCheck(KEY_RIGHT_ALT);
        bool enter = active && keys.KeyDownCheck(KEY_ENTER) && !alt;
        if (holdTrackers[HOLD_ENTER].Update(t, enter))
        {
            if (holdTrackers[HOLD_ENTER].CountGet() == 1)
                OnEnterPress();
            if (shiftDownOnEnter)
                SelectionMove(1, true, true);
        }
    }

    // ---------------------------------------------------------------- selection

    void TableWidget::SelectionClear()
    {
        SelectionSetRow(nullptr, false);
    }

    void TableWidget::SelectionSetRow(TableRowWidget* row, bool fromUser)
    {
        // Only a live row of this table can be selected.
        if (row && ((row->TableGet() != this) || row->DestroyPendingCheck() || (RowIndexGet(row) < 0)))
            return;
        if (row != selectedRow)
        {
            TableRowWidget* old = selectedRow;
            if (old && old->RowButtonGet())
                old->RowButtonGet()->OnSet(false);
            if (row && row->RowButtonGet())
                row->RowButtonGet()->OnSet(true);
            selectedRow = row;
            OnSelectionChange(row, old, fromUser);
        }
        else if (row && row->RowButtonGet())
        {
            row->RowButtonGet()->OnSet(true);
        }
        if (row && scrollBox && !row->DestroyPendingCheck())
        {
            Box2F area = row->BoundsGet();
            Point2F at = row->PositionGet();
            area.x += at.x;
            area.y += at.y;
            scrollBox->ScrollToShow(area);
        }
    }

    void TableWidget::SelectionSet(int index, bool fromUser)
    {
        TableRowWidget* row = RowGet(index);
        if (row)
            SelectionSetRow(row, fromUser);
    }

    TableScrollBoxWidget* TableWidget::ScrollBoxGet()
    {
        return scrollBox;
    }

    int TableWidget::SelectionGet()
    {
        return selectedRow ? RowIndexGet(selectedRow) : -1;
    }

    Widget* TableWidget::CellGet(int row, int column)
    {
        TableRowWidget* found = RowGet(row);
        return found ? found->CellGet(column) : nullptr;
    }

    void TableWidget::OnSelectionChange(TableRowWidget* rowNew, TableRowWidget* rowOld, bool fromUser)
    {
        if (theGUIManager.ScriptingEnabledCheck())
        {
            int indexNew = rowNew ? RowIndexGet(rowNew) + 1 : 0;
            int indexOld = rowOld ? RowIndexGet(rowOld) + 1 : 0;
            EventScriptCall("OnSelectionChange", "%d,%d,%s", indexNew, indexOld, fromUser ? "true" : "false");
        }
        if (selectionChangeFunction)
            selectionChangeFunction(this, rowNew, rowOld, fromUser, selectionChangeData);
    }

    void TableWidget::OnEnterPress()
    {
        EventScriptCall("OnEnterPress", "");
        if (enterPressFunction)
            enterPressFunction(this, enterPressData);
    }

    void TableWidget::SelectionMove(int delta, bool wrap, bool fromUser)
    {
        int count = RowCountGet();
        if (count <= 0)
            return;
        if (!selectedRow)
        {
            SelectionSet(0, fromUser);
            return;
        }
        long long index = (long long)RowIndexGet(selectedRow) + delta;
        if (wrap)
            index = ((index % count) + count) % count;
        else
            index = index < 0 ? 0 : (index >= count ? count - 1 : index);
        SelectionSet((int)index, fromUser);
    }

    int TableWidget::PageSizeGet()
    {
        ContainerWidget* rows = RowsContainerGet();
        if (!rows || (rows->ChildCountGet() == 0) || !rows->ClipAreaCheck())
            return 0;
        float view = rows->ClipAreaGet().height;
        float rowHeight = std::floor(rows->ChildGet(0)->BoundsGet().height);
        if (!(view > 0.0f))
            return 0;
        // A flat or absurd row still pages by one.
        if (!(rowHeight >= 1.0f))
            return 1;
        double quotient = std::floor((double)view / (double)rowHeight);
        if (quotient > (double)(INT_MAX / 2))
            quotient = (double)(INT_MAX / 2);
        int size = (int)quotient - 1;
        return size < 1 ? 1 : size;
    }

    bool TableWidget::ShiftDownOnEnterGet()
    {
        return shiftDownOnEnter;
    }

    void TableWidget::ShiftDownOnEnterSet(bool on)
    {
        shiftDownOnEnter = on;
    }

    void TableWidget::OnRowDoubleClick(TableRowWidget* row)
    {
        if (theGUIManager.ScriptingEnabledCheck())
            EventScriptCall("OnRowDoubleClick", "%d", RowIndexGet(row) + 1);
        if (rowDoubleClickFunction)
            rowDoubleClickFunction(this, row, rowDoubleClickData);
    }

    // ---------------------------------------------------------------- rows

    TableRowWidget* TableWidget::RowCreate()
    {
        ContainerWidget* rows = RowsContainerGet();
        if (!rowTemplate || !rows)
            return nullptr;
        TableRowWidget* row = AMBREL_NEW(HEAP_DEFAULT) TableRowWidget();
        row->TableSet(this);
        row->Init("Row", rows, rowTemplate);
        return row;
    }

    TableRowWidget* TableWidget::RowAdd()
    {
        TableRowWidget* row = RowCreate();
        ContainerWidget* rows = RowsContainerGet();
        if (!row || !rows)
            return nullptr;
        rowAdding = true;
        rows->ChildAdd(row);
        rowAdding = false;
        int count = rows->ChildCountGet();
        if ((count > 0) && (rows->ChildGet(count - 1) == row) && (layoutCount == count - 1))
            RowsLayoutFrom(count - 1);
        else
            RowsLayout();
        return row;
    }

    bool TableWidget::RowRemoveRow(TableRowWidget* row)
    {
        ContainerWidget* rows = RowsContainerGet();
        if (!row || !rows || (rows->ChildIndexGet(row) < 0))
            return false;
        if (row == selectedRow)
            SelectionClear();
        rows->ChildRemove(row);
        RowsLayout();
        return true;
    }

    bool TableWidget::RowRemove(int index)
    {
        return RowRemoveRow(RowGet(index));
    }

    TableRowWidget* TableWidget::RowGet(int index)
    {
        ContainerWidget* rows = RowsContainerGet();
        return rows ? dynamic_cast<TableRowWidget*>(rows->ChildGet(index)) : nullptr;
    }

    int TableWidget::RowIndexGet(Widget* row)
    {
        ContainerWidget* rows = RowsContainerGet();
        return (rows && row) ? rows->ChildIndexGet(row) : -1;
    }

    int TableWidget::RowCountGet()
    {
        ContainerWidget* rows = RowsContainerGet();
        return rows ? rows->ChildCountGet() : 0;
    }

    void TableWidget::RowsLayout()
    {
        RowsLayoutFrom(0);
    }

    void TableWidget::RowsLayoutFrom(int first)
    {
        ContainerWidget* rows = RowsContainerGet();
        if (!rows)
            return;
        int count = rows->ChildCountGet();
        if ((first <= 0) || (first > layoutCount) || (first > count))
        {
            first = 0;
            layoutHeight = 0.0f;
        }
        else if (first < layoutCount)
        {
            // Restart from the last trusted row.
            layoutHeight = 0.0f;
            for (int i = 0; i < first; i++)
                layoutHeight += rows->ChildGet(i)->BoundsGet().height;
        }
        float y = layoutHeight;
        TableClipContainerWidget* rowsOnly = dynamic_cast<TableClipContainerWidget*>(rows);
        if (rowsOnly && !rowsOnly->RowsOnlyCheck())
            rowsOnly = nullptr;
        const int ahead = 16;
        for (int i = first; i < count; i++)
        {
            // Rows after a sort lie anywhere in memory: fetch ahead.
            if (rowsOnly && (i + ahead < count))
                static_cast<TableRowWidget*>(rows->ChildGet(i + ahead))->PlacePrefetch();
            Widget* row = rows->ChildGet(i);
            row->PositionSet(Point2F(0.0f, y));
            y += row->BoundsGet().height;
        }
        layoutHeight = y;
        layoutCount = count;
        TableClipContainerWidget* clip = dynamic_cast<TableClipContainerWidget*>(rows);
        if (clip)
            clip->RowsIndexTruncate(first);
        float width = count > 0 ? rows->ChildGet(0)->BoundsGet().width : 1.0f;
        rows->BoundsSet(Box2F(0.0f, 0.0f, width, y));
    }

    void TableWidget::RowForget(Widget* row)
    {
        if (row && (row == selectedRow))
            selectedRow = nullptr;
        layoutCount = 0;
        KeyCacheClear();
    }

    void TableWidget::RowArrived()
    {
        if (!rowAdding)
            layoutCount = 0;
        KeyCacheClear();
    }

    // ---------------------------------------------------------------- sorting

    void TableWidget::SortByColumn(int column)
    {
        bool ascending = !((column == sortColumn) && sortAscending);
        RowsSort(column, ascending);
    }

    void TableWidget::RowsSort(int column, bool ascending)
    {
        ContainerWidget* columns = scrollBox ? scrollBox->ColumnsGet() : nullptr;
        if (columns)
        {
            StateContainerWidget* previous = dynamic_cast<StateContainerWidget*>(columns->ChildGet(sortColumn));
            if (previous)
                previous->StateSet("Unsorted");
            StateContainerWidget* current = dynamic_cast<StateContainerWidget*>(columns->ChildGet(column));
            if (current)
                current->StateSet(ascending ? "Ascending" : "Descending");
        }
        sortColumn = column;
        sortAscending = ascending;
        Widget* cell = CellGet(0, column);
        if (dynamic_cast<NumberLabelWidget*>(cell))
        {
            NumberLabelComparator comparator(column, ascending);
            ChildrenSort(&comparator);
        }
        else if (dynamic_cast<LabelWidget*>(cell))
        {
            LabelComparator comparator(column, ascending);
            ChildrenSort(&comparator);
        }
        else
        {
            RowsLayout();
        }
    }

    void TableWidget::ChildrenSort(ContainerWidgetComparator* comparator)
    {
        ContainerWidget* rows = RowsContainerGet();
        if (!comparator || !rows)
            return;
        TableRowWidgetComparator* rowComparator = dynamic_cast<TableRowWidgetComparator*>(comparator);
        TableClipContainerWidget* clip = dynamic_cast<TableClipContainerWidget*>(rows);
        int count = rows->ChildCountGet();
        if (rowComparator && clip && (count > 1))
        {
            // Each row's key is read once; the keys are sorted, then the rows
            // take their order. The rows, their cells containers and cells
            // lie apart in memory: each step of the way from a row to its
            // key is taken for all rows in turn, fetching ahead, so the
            // waits for memory overlap instead of adding up.
            const int ahead = 16;
            int column = rowComparator->ColumnGet();
            Table<TableRowWidgetComparator::Entry> entries;
            Table<Widget*> steps;
            entries.Init(allocatorTable[HEAP_TEMP]);
            steps.Init(allocatorTable[HEAP_TEMP]);
            entries.Reserve(count);
            // Number keys from the last sort by this column, when nothing
            // they depend on changed: the walk to thousands of cells is
            // spared.
            bool cacheUse = typeid(*rowComparator) == typeid(NumberLabelComparator);
            bool cached = cacheUse && KeyCacheCheck(rows, count, column);
            for (int i = 0; cached && (i < count); i++)
            {
                const KeyCacheEntry& key = keyCache[i];
                TableRowWidgetComparator::Entry entry = {key.number, nullptr, key.valid, static_cast<TableRowWidget*>(key.row), i};
                entries.Add(entry);
            }
            bool rowsOnly = !cached || (entries.SizeGet() == count);
            for (int i = 0; !cached && (i < count); i++)
            {
                if (i + ahead < count)
                    __builtin_prefetch(rows->ChildGet(i + ahead));
                Widget* child = rows->ChildGet(i);
                TableRowWidget* row = (child && (typeid(*child) == typeid(TableRowWidget))) ? static_cast<TableRowWidget*>(child)
                                                                                         : dynamic_cast<TableRowWidget*>(child);
                if (!row)
                {
                    rowsOnly = false;
                    break;
                }
                TableRowWidgetComparator::Entry entry = {0.0, nullptr, false, row, i};
                entries.Add(entry);
            }
            rowsOnly = rowsOnly && (entries.SizeGet() == count);
            bool walk = rowsOnly && !cached;
            if (walk)
                steps.Reserve(count);
            // The cells containers.
            for (int i = 0; walk && (i < count); i++)
            {
                if (i + ahead < count)
                    entries[i + ahead].row->CellsPrefetch();
                steps.Add(entries[i].row->CellsGet());
            }
            walk = walk && (steps.SizeGet() == count);
            rowsOnly = rowsOnly && (cached || walk);
            // The cells.
            for (int i = 0; walk && (i < count); i++)
            {
                if ((i + ahead < count) && steps[i + ahead])
                    static_cast<TableRowCellsContainerWidget*>(steps[i + ahead])->ChildrenPrefetch();
                if ((i + ahead / 2 < count) && steps[i + ahead / 2])
                    static_cast<TableRowCellsContainerWidget*>(steps[i + ahead / 2])->CellPrefetch(column);
                TableRowCellsContainerWidget* cells = static_cast<TableRowCellsContainerWidget*>(steps[i]);
                steps[i] = cells ? cells->CellQuickGet(column) : nullptr;
            }
            // The keys.
            for (int i = 0; walk && (i < count); i++)
            {
                if ((i + ahead < count) && steps[i + ahead])
                    __builtin_prefetch(steps[i + ahead]);
                rowComparator->CellKeyGet(steps[i], &entries[i]);
            }
            steps.Deinit();
            if (walk && cacheUse)
            {
                KeyCacheClear();
                keyCache.Reserve(count);
                for (int i = 0; i < count; i++)
                {
                    KeyCacheEntry key = {entries[i].number, entries[i].row, entries[i].valid};
                    keyCache.Add(key);
                }
                keyCacheColumn = keyCache.SizeGet() == count ? column : -1;
                keyCacheValueCount = NumberLabelWidget::ValueChangeCountGet();
                keyCacheCellsCount = TableRowCellsContainerWidget::CellsChangeCountGet();
            }
            if (rowsOnly && (entries.SizeGet() == count))
            {
                rowComparator->EntriesSort(entries.DataGet(), count);
                Table<int> order;
                order.Init(allocatorTable[HEAP_TEMP]);
                order.Reserve(count);
                for (int i = 0; i < count; i++)
                    order.Add(entries[i].index);
                bool placed = clip->ChildrenOrderSet(order.DataGet(), order.SizeGet());
                // The cache follows the rows (checked again before use).
                if (placed && (keyCacheColumn >= 0) && (keyCache.SizeGet() == count))
                {
                    Table<KeyCacheEntry> previous;
                    previous.Init(allocatorTable[HEAP_TEMP]);
                    previous.Insert(keyCache.DataGet(), count, 0);
                    if (previous.SizeGet() == count)
                    {
                        for (int i = 0; i < count; i++)
                            keyCache[i] = previous[order[i]];
                    }
                    else
                    {
                        KeyCacheClear();
                    }
                    previous.Deinit();
                }
                else if (!placed)
                {
                    KeyCacheClear();
                }
                order.Deinit();
                entries.Deinit();
                if (placed)
                {
                    RowsLayout();
                    return;
                }
            }
            else
            {
                entries.Deinit();
            }
        }
        rows->ChildrenSort(comparator);
        RowsLayout();
    }

    // ---------------------------------------------------------------- paths and events

    Widget* TableWidget::DescendantGetByPath(const char* path)
    {
        if (!path)
            return nullptr;
        const char* dot = strchr(path, '.');
        size_t length = dot ? (size_t)(dot - path) : strlen(path);
        // "Row" and a decimal number from 1.
        bool valid = (length > 3) && (strncmp(path, "Row", 3) == 0);
        long long number = 0;
        for (size_t i = 3; valid && (i < length); i++)
        {
            if ((path[i] < '0') || (path[i] > '9'))
                valid = false;
            else if (number <= INT_MAX)
                number = number * 10 + (path[i] - '0');
        }
        if (!valid)
        {
            char component[GUIManager::PATH_SIZE];
            size_t copied = length < sizeof(component) - 1 ? length : sizeof(component) - 1;
            memcpy(component, path, copied);
            component[copied] = 0;
            WarningPrintf("%s::DescendantGetByPath -- Incorrect path for row of TableWidget \"%s\": %s\nThe correct pattern is \"RowX\".\n",
                          TypeNameGet(), component, NameGet() ? NameGet() : "");
            return nullptr;
        }
        if ((number < 1) || (number > INT_MAX))
            return nullptr;
        TableRowWidget* row = RowGet((int)(number - 1));
        if (!row || !dot)
            return row;
        ContainerWidget* cells = row->CellsGet();
        return cells ? cells->DescendantGetByPath(dot + 1) : nullptr;
    }

    int TableWidget::EventRowIndexGet()
    {
        ContainerWidget* rows = RowsContainerGet();
        return rows ? RowIndexGet(rows->EventChildGet()) : -1;
    }

    void TableWidget::EnterPressFunctionSet(EnterPressFunction function, void* data)
    {
        enterPressFunction = function;
        enterPressData = data;
    }

    void TableWidget::SelectionChangeFunctionSet(SelectionChangeFunction function, void* data)
    {
        selectionChangeFunction = function;
        selectionChangeData = data;
    }

    void TableWidget::RowDoubleClickFunctionSet(RowDoubleClickFunction function, void* data)
    {
        rowDoubleClickFunction = function;
        rowDoubleClickData = data;
    }
}
