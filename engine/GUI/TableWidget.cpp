/*
 * Lays out, selects and sorts the rows of a table, each row a TableRowWidget built from a cloned
 * template inside the clip container of a TableScrollBoxWidget that the table creates in Init. To
 * sort without visiting every cell, each row arriving (RowArrived) takes a slot, the keys of its
 * cells are stored per column in keyColumns, and bits in slotKeysKnown mark which stored keys stay
 * valid; rowSlots caches the slot of each child in order and is checked again before use. When
 * every row shares the same bounds and nothing moves, layout only records each row's y (rowPlaces)
 * and moves rows later, all at once in RowsPlacePending or a range at a time in RowsPlaceRange,
 * tagged with placeGeneration. Arrow, page and Enter keys repeat through hold trackers, and
 * selection changes reach scripts and an optional callback.
 */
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
#include <limits>
#include <typeinfo>

namespace Ambrel
{
    // sortColumn of -1 means no column is sorted; placeGeneration starts at 0 and RowsLayoutFrom
    // never sets it back to 0 when it steps it.
    TableWidget::TableWidget()
        : sortAscending(false), sortColumn(-1), selectedRow(nullptr), scrollBox(nullptr), rowTemplate(nullptr),
          enterPressFunction(nullptr), enterPressData(nullptr), selectionChangeFunction(nullptr), selectionChangeData(nullptr),
          rowDoubleClickFunction(nullptr), rowDoubleClickData(nullptr), shiftDownOnEnter(false), layoutCount(0),
          layoutHeight(0.0f), rowAdding(false), rowBoundsOddCount(0), rowsMoving(false), placePending(false), placeGeneration(0)
    {
        // Every kept table gets its allocator before first use; KeysClear later empties five of
        // them by Deinit and Init with the same heap.
        rowPlaces.Init(allocatorTable[HEAP_DEFAULT]);
        slotRows.Init(allocatorTable[HEAP_DEFAULT]);
        slotKeysKnown.Init(allocatorTable[HEAP_DEFAULT]);
        slotsFree.Init(allocatorTable[HEAP_DEFAULT]);
        keyColumns.Init(allocatorTable[HEAP_DEFAULT]);
        rowSlots.Init(allocatorTable[HEAP_DEFAULT]);
    }

    TableWidget::~TableWidget()
    {
        // placePending is cleared first so the RowsPlacePending call inside KeysClear returns at
        // once instead of moving rows during destruction.
        placePending = false;
        KeysClear();
        slotRows.Deinit();
        slotKeysKnown.Deinit();
        slotsFree.Deinit();
        keyColumns.Deinit();
        rowSlots.Deinit();
        rowPlaces.Deinit();
    }

    // ---------------------------------------------------------------- kept sort keys

    void TableWidget::KeysClear()
    {
        // Rows still holding a slot are told they have none, so RowArrived, which needs a slot
        // below 0, gives them a fresh one later instead of an index that no longer exists.
        for (int i = 0; i < slotRows.SizeGet(); i++)
        {
            if (slotRows[i])
                slotRows[i]->KeySlotSet(-1);
        }
        // Each column's keys are a nested table and are released before the outer table that holds
        // them.
        for (int i = 0; i < keyColumns.SizeGet(); i++)
            keyColumns[i].keys.Deinit();
        Allocator* allocator = allocatorTable[HEAP_DEFAULT];
        // Deinit then Init leaves each table empty with the same allocator.
        slotRows.Deinit();
        slotKeysKnown.Deinit();
        slotsFree.Deinit();
        keyColumns.Deinit();
        rowSlots.Deinit();
        slotRows.Init(allocator);
        slotKeysKnown.Init(allocator);
        slotsFree.Init(allocator);
        keyColumns.Init(allocator);
        rowSlots.Init(allocator);
        // The rows' bounds are taken again as they arrive; a layout waiting
        // is made now.
        RowsPlacePending();
        // With every slot gone no row counts as odd and no transition is known; the next row to
        // report its bounds while it is the only kept row sets the common bounds again.
        rowBoundsOddCount = 0;
        rowsMoving = false;
    }

    // Gives a row a slot. A freed slot is reused; otherwise slotRows, slotKeysKnown and the keys
    // of each used column all grow by one and must stay the same length. If any Add leaves a size
    // other than slot + 1, all kept keys are dropped through KeysClear and false is returned,
    // leaving the row without a slot. Example: with 3 slots and none free, the row gets slot 3 and
    // each used column's keys grow to 4 entries.
    bool TableWidget::SlotTake(TableRowWidget* row)
    {
        int slot = -1;
        if (slotsFree.SizeGet() > 0)
        {
            slot = slotsFree.RemoveLast();
            slotRows[slot] = row;
            // A reused slot starts with no known key bits, since the keys stored there belonged to
            // the row that left.
            slotKeysKnown[slot] = 0;
        }
        else
        {
            slot = slotRows.SizeGet();
            slotRows.Add(row);
            slotKeysKnown.Add(0);
            bool grown = (slotRows.SizeGet() == slot + 1) && (slotKeysKnown.SizeGet() == slot + 1);
            for (int i = 0; grown && (i < keyColumns.SizeGet()); i++)
            {
                KeyColumn& column = keyColumns[i];
                if (!column.used)
                    continue;
                Key none = {0.0, nullptr};
                column.keys.Add(none);
                grown = column.keys.SizeGet() == slot + 1;
            }
            if (!grown)
            {
                // Every row keeps its slot: the keys start again.
                KeysClear();
                return false;
            }
        }
        row->KeySlotSet(slot);
        return true;
    }

    // Makes column's keys table as long as slotRows, creating unused entries for any lower columns
    // first. Columns outside 0..KEY_COLUMN_COUNT-1 are refused, since each column is one bit of
    // the unsigned ints in slotKeysKnown. Returns false when memory cannot be had; a column
    // already in use returns true at once.
    bool TableWidget::KeyColumnUse(int column)
    {
        if ((column < 0) || (column >= KEY_COLUMN_COUNT))
            return false;
        while (keyColumns.SizeGet() <= column)
        {
            KeyColumn unused;
            unused.keys.Init(allocatorTable[HEAP_DEFAULT]);
            unused.used = false;
            int size = keyColumns.SizeGet();
            keyColumns.Add(unused);
            // An Add that leaves the size unchanged is taken as a failed allocation.
            if (keyColumns.SizeGet() == size)
                return false;
        }
        KeyColumn& kept = keyColumns[column];
        if (kept.used)
            return true;
        int count = slotRows.SizeGet();
        // Reserving up front and checking the capacity means the filling loop below cannot stop
        // part way and leave keys shorter than slotRows.
        kept.keys.Reserve(count);
        if (kept.keys.CapacityGet() < count)
            return false;
        Key none = {0.0, nullptr};
        for (int i = 0; i < count; i++)
            kept.keys.Add(none);
        // The new keys are blanks, so the column's bit is cleared in every slot and the next sort
        // reads these keys from the cells.
        unsigned int bit = 1u << column;
        for (int i = 0; i < count; i++)
            slotKeysKnown[i] &= ~bit;
        kept.used = true;
        return true;
    }

    // Makes sure rowSlots[i] is the slot of children[i] for every child. If the cached list still
    // matches it is kept as is; otherwise it is rebuilt from each row's own KeySlotGet. Any child
    // that is not a TableRowWidget owning a live slot makes it return false with rowSlots left
    // empty.
    bool TableWidget::RowSlotsCheck(Widget* const* children, int count)
    {
        int slots = slotRows.SizeGet();
        bool same = rowSlots.SizeGet() == count;
        for (int i = 0; same && (i < count); i++)
        {
            int slot = rowSlots[i];
            same = (slot >= 0) && (slot < slots) && (slotRows[slot] == children[i]);
        }
        if (same)
            return true;
        // Found again from the rows.
        rowSlots.Clear();
        rowSlots.Reserve(count);
        if (rowSlots.CapacityGet() < count)
            return false;
        for (int i = 0; i < count; i++)
        {
            Widget* child = children[i];
            // The exact typeid test skips the cost of dynamic_cast for a plain TableRowWidget;
            // subclasses still go through dynamic_cast.
            TableRowWidget* row = (child && (typeid(*child) == typeid(TableRowWidget))) ? static_cast<TableRowWidget*>(child)
                                                                                     : dynamic_cast<TableRowWidget*>(child);
            int slot = row ? row->KeySlotGet() : -1;
            if ((slot < 0) || (slot >= slots) || (slotRows[slot] != row))
            {
                rowSlots.Clear();
                return false;
            }
            rowSlots.Add(slot);
        }
        return true;
    }

    // The key is a number (NaN when the cell has none) and a text pointer; a null cell or a widget
    // that is no label gives NaN and null text with keep true. Exact LabelWidget and
    // NumberLabelWidget types are matched by typeid first, while a subclass of either is read
    // through dynamic_cast with keep false, so its stored key is never trusted.
    TableWidget::Key TableWidget::KeyRead(Widget* cell, bool* keep)
    {
        // Plain labels and number labels tell of every change of their text
        // and value; a widget that is no label has no key to change. Other
        // labels (text entries, counting numbers) are read at every sort.
        Key key = {std::numeric_limits<double>::quiet_NaN(), nullptr};
        *keep = true;
        if (!cell)
            return key;
        const std::type_info& type = typeid(*cell);
        if (type == typeid(NumberLabelWidget))
        {
            NumberLabelWidget* number = static_cast<NumberLabelWidget*>(cell);
            key.number = number->ValueGet();
            key.text = number->TextGet();
            return key;
        }
        if (type == typeid(LabelWidget))
        {
            key.text = static_cast<LabelWidget*>(cell)->TextGet();
            return key;
        }
        LabelWidget* label = dynamic_cast<LabelWidget*>(cell);
        if (!label)
            return key;
        *keep = false;
        NumberLabelWidget* number = dynamic_cast<NumberLabelWidget*>(cell);
        if (number)
            key.number = number->ValueGet();
        key.text = label->TextGet();
        return key;
    }

    // Stores the keys of the row's first cells, up to KEY_COLUMN_COUNT; the loop stops at the
    // first column KeyColumnUse cannot set up, leaving that column and later ones unknown.
    void TableWidget::RowKeysRead(TableRowWidget* row)
    {
        TableRowCellsContainerWidget* cells = row->CellsGet();
        int columns = cells ? cells->ChildCountGet() : 0;
        if (columns > KEY_COLUMN_COUNT)
            columns = KEY_COLUMN_COUNT;
        for (int column = 0; (column < columns) && KeyColumnUse(column); column++)
            CellKeyStore(row, column, cells->CellQuickGet(column));
    }

    // Clears every known bit of the row's slot so all its columns are read from their cells at the
    // next sort; a row that does not own a valid slot is ignored.
    void TableWidget::RowKeysForget(TableRowWidget* row)
    {
        int slot = row ? row->KeySlotGet() : -1;
        if ((slot >= 0) && (slot < slotRows.SizeGet()) && (slotRows[slot] == row))
            slotKeysKnown[slot] = 0;
    }

    // Stores one cell's key in the row's slot. It does nothing unless the row owns its slot and
    // the column is already in use, so it never grows any table.
    void TableWidget::CellKeyStore(TableRowWidget* row, int column, Widget* cell)
    {
        int slot = row ? row->KeySlotGet() : -1;
        if ((slot < 0) || (slot >= slotRows.SizeGet()) || (slotRows[slot] != row))
            return;
        if ((column < 0) || (column >= keyColumns.SizeGet()) || !keyColumns[column].used)
            return;
        bool keep = false;
        keyColumns[column].keys[slot] = KeyRead(cell, &keep);
        unsigned int bit = 1u << column;
        if (keep)
            slotKeysKnown[slot] |= bit;
        else
            slotKeysKnown[slot] &= ~bit;
    }

    // Resets every setting, drops the kept keys through KeysClear, and rebuilds the hold trackers
    // with the current start delay and repeat interval.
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
        KeysClear();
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

    bool TableWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        // Defaults are set before the base Init and again after it, so the table's own fields
        // start from defaults whatever the base Init did.
        TableDefaultsSet();
        ContainerWidget::Init(nameNew, parentNew, specification);
        TableDefaultsSet();
        if (!specification || !specification->ObjectCheck())
            specification = nullptr;
        ChildrenReserve(ChildCountGet() + 2);

        JSONValue* scrollBoxSpecification = specification ? specification->ObjectGet("ScrollBox") : nullptr;
        if (!scrollBoxSpecification || !scrollBoxSpecification->ObjectCheck())
        {
            MissingPartReport("ScrollBox");
        }
        else
        {
            scrollBox = AMBREL_NEW(HEAP_DEFAULT) TableScrollBoxWidget();
            scrollBox->TableSet(this);
            scrollBox->Init("ScrollBox", this, scrollBoxSpecification);
            ChildAdd(scrollBox);
            // Without "Bounds" in the specification the table takes the scroll box's bounds moved
            // by its position, joined with the table's own bounds when it has other children.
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
            MissingPartReport("RowTemplate");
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
                // An entry that is not an array adds no row, so the rows after it shift up by one
                // index.
                TableRowWidget* row = cellsValue->ArrayCheck() ? RowAdd() : nullptr;
                for (int column = 0; row && (column < cellsValue->SizeGet()); column++)
                {
                    JSONValue* value = cellsValue->ArrayGet(column);
                    Widget* cell = row->CellGet(column);
                    NumberLabelWidget* number = dynamic_cast<NumberLabelWidget*>(cell);
                    LabelWidget* label = dynamic_cast<LabelWidget*>(cell);
                    // A number cell takes only numbers and a plain label only strings; a value of
                    // the other kind leaves that cell unchanged.
                    if (number && value->NumberCheck())
                        number->ValueSet(value->DoubleGet());
                    else if (label && !number && value->StringCheck())
                        label->TextSet(value->StringGet());
                }
            }
        }
        if (specification && KeyTypeCheck(specification, "ShiftDownOnEnter", JSONValue::TYPE_BOOLEAN))
            specification->BooleanGet(&shiftDownOnEnter, "ShiftDownOnEnter", false);
        // The trackers are built once more after the specification has been read, with the delay
        // and interval then in force.
        for (HoldTracker& tracker : holdTrackers)
        {
            tracker = HoldTracker(HoldStartDelayGet(), HoldIntervalDurationGet());
        }
        return true;
    }

    void TableWidget::Deinit()
    {
        // Leaving rows do not count as a change of selection, and are not
        // placed any more.
        selectedRow = nullptr;
        placePending = false;
        rowPlaces.Clear();
        enterPressFunction = nullptr;
        selectionChangeFunction = nullptr;
        rowDoubleClickFunction = nullptr;
        ContainerWidget::Deinit();
        // KeysClear runs after the base Deinit has let the rows go, leaving every kept table
        // empty.
        KeysClear();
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

    // Writes the one-based selection (0 for none), the row count, the sort column and its
    // direction. Example: third row of 10 selected and column 1 sorted descending gives
    // "3,10,1,down"; with no sort the last two fields read "-1,-".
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
        // Keys count only while the scroll box exists, the table has focus, accepts input and is
        // not about to be destroyed.
        bool active = scrollBox && !DestroyPendingCheck() && FocusCheck() && InputAcceptCheck();
        // The first key held of up, down, page up, page down.
        static const int moveKeys[HOLD_ENTER] = {KEY_UP, KEY_DOWN, KEY_PAGE_UP, KEY_PAGE_DOWN};
        int held = -1;
        // Only the first held key of the four, in the order up, down, page up, page down, is
        // taken.
        for (int i = 0; active && (i < HOLD_ENTER) && (held < 0); i++)
        {
            if (keys.KeyDownCheck(moveKeys[i]))
                held = i;
        }
        for (int i = 0; i < HOLD_ENTER; i++)
        {
            // Every tracker is updated each frame, with false when its key is not the one held or
            // the table is inactive, so a tracker sees the key as released when focus is lost.
            if (!holdTrackers[i].Update(t, held == i))
                continue;
            int page = PageSizeGet();
            static const int signs[HOLD_ENTER] = {-1, 1, -1, 1};
            // Up and down move by one row, the page keys by PageSizeGet with the same sign;
            // example: page size 9 makes page up move by -9.
            int delta = (i < HOLD_PAGE_UP) ? signs[i] : signs[i] * page;
            SelectionMove(delta, false, true);
        }
        bool alt = keys.KeyDownCheck(KEY_LEFT_ALT) || keys.KeyDownCheck(KEY_RIGHT_ALT);
        // Enter pressed with either Alt key held is ignored.
        bool enter = active && keys.KeyDownCheck(KEY_ENTER) && !alt;
        if (holdTrackers[HOLD_ENTER].Update(t, enter))
        {
            // OnEnterPress fires only on the first count of a hold, while with shiftDownOnEnter
            // every count also moves the selection down one, wrapping from the last row to the
            // first.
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

    // Null clears the selection. Picking the row already selected only sets its button on again
    // and scrolls to it, with no change event.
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
            // The buttons are switched and selectedRow set before the event, so handlers already
            // see the new selection.
            OnSelectionChange(row, old, fromUser);
        }
        else if (row && row->RowButtonGet())
        {
            row->RowButtonGet()->OnSet(true);
        }
        if (row && scrollBox && !row->DestroyPendingCheck())
        {
            // The row's bounds are shifted by its position, giving the area within the rows
            // container that ScrollToShow brings into view.
            Box2F area = row->BoundsGet();
            Point2F at = row->PositionGet();
            area.x += at.x;
            area.y += at.y;
            scrollBox->ScrollToShow(area);
        }
    }

    void TableWidget::SelectionSet(int index, bool fromUser)
    {
        // An index with no row leaves the selection as it was.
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
        // The index is looked up on each call, so it follows the row through sorts, inserts and
        // removals.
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
            // Scripts get one-based indices with 0 for none; example: moving from the first to the
            // second row by key sends "2,1,true".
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

    // With no selection any move selects the first row. The sum is taken in long long so a large
    // delta cannot overflow. Wrapping keeps the remainder non-negative: with 5 rows, 4 + 1 gives 0
    // and 0 - 1 gives 4. Without wrap the index is clamped to 0..count-1.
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

    // Counts the whole rows that fit in the view, taken from the first row's height, less one.
    // Example: a view 250 high with rows 24 high gives floor(250 / 24) = 10, so a page is 9.
    // Returns 0 with no rows, no clip area or an empty view.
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
        // The quotient is capped before the cast so a tiny row in a huge view cannot overflow int.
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
        // Builds a row from the template with the rows container as parent and the table set
        // before Init; the row is not yet a child, RowAdd adds it.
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
        // rowAdding tells RowArrived, reached while the row is added, not to reset layoutCount, so
        // an appended row can be laid out alone.
        rowAdding = true;
        rows->ChildAdd(row);
        rowAdding = false;
        int count = rows->ChildCountGet();
        // If the new row is last and every row before it was laid out, only it is placed; example:
        // 5 rows laid out and a sixth added lays out from index 5.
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
        // The selection is cleared, with its event, before the row is removed.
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

    // Stacks rows top to bottom from first, keeping layoutHeight as the y below the last placed
    // row and layoutCount as the number of rows covered. A first of 0 or below, past layoutCount
    // or past count restarts from row 0 at y 0.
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
        TableClipContainerWidget* clip = dynamic_cast<TableClipContainerWidget*>(rows);
        // All the rows are this table's, of the row class, with the same
        // bounds and never a transition: their places are known without
        // visiting them, and they are placed when needed.
        bool later = (first == 0) && clip && clip->RowsPlainCheck() && (count > 0) && (rowBoundsOddCount == 0) && !rowsMoving &&
                     (slotRows.SizeGet() - slotsFree.SizeGet() == count);
        if (later)
        {
            placePending = false;
            rowPlaces.Clear();
            rowPlaces.Reserve(count);
            // If the places cannot be reserved, the direct path below places the rows.
            later = rowPlaces.CapacityGet() >= count;
        }
        else
        {
            // Places still waiting from an earlier deferred layout are made first, so no row is
            // left waiting on stale places before it is placed again.
            RowsPlacePending();
        }
        if (later)
        {
            float y = 0.0f;
            float height = rowBoundsCommon.height;
            for (int i = 0; i < count; i++)
            {
                rowPlaces.Add(y);
                y += height;
            }
            // The clip container is given the places and the common bounds. placeGeneration is
            // then stepped, skipping 0, so RowsPlaceRange sees every row placed under an older
            // layout as out of date.
            clip->RowsIndexFill(rowPlaces.DataGet(), count, rowBoundsCommon);
            placeGeneration++;
            if (placeGeneration == 0)
                placeGeneration = 1;
            placePending = true;
            layoutHeight = y;
            layoutCount = count;
            rows->BoundsSet(Box2F(0.0f, 0.0f, rowBoundsCommon.width, y));
            return;
        }
        else if (first < layoutCount)
        {
            // Restart from the last trusted row.
            layoutHeight = 0.0f;
            // The heights of the rows before first are summed again, since layoutHeight covered
            // all layoutCount rows and not just those.
            for (int i = 0; i < first; i++)
                layoutHeight += rows->ChildGet(i)->BoundsGet().height;
        }
        float y = layoutHeight;
        const int ahead = 16;
        if (clip && clip->RowsPlainCheck())
        {
            // RowsPlace is given the start row and its y and returns the y below the last row.
            y = clip->RowsPlace(first, y);
        }
        else
        {
            TableClipContainerWidget* rowsOnly = (clip && clip->RowsOnlyCheck()) ? clip : nullptr;
            for (int i = first; i < count; i++)
            {
                // A row 16 ahead is fetched only when every child is known to be a row, so the
                // static_cast is sound.
                if (rowsOnly && (i + ahead < count))
                    static_cast<TableRowWidget*>(rows->ChildGet(i + ahead))->PlacePrefetch();
                Widget* row = rows->ChildGet(i);
                row->PositionSet(Point2F(0.0f, y));
                y += row->BoundsGet().height;
            }
            if (clip)
                clip->RowsIndexTruncate(first);
        }
        layoutHeight = y;
        layoutCount = count;
        // Width comes from the first row; an empty table gets width 1 and height 0.
        float width = count > 0 ? rows->ChildGet(0)->BoundsGet().width : 1.0f;
        rows->BoundsSet(Box2F(0.0f, 0.0f, width, y));
    }

    void TableWidget::RowPlaceChange()
    {
        TableClipContainerWidget* clip = dynamic_cast<TableClipContainerWidget*>(RowsContainerGet());
        // A row placed on its own makes the clip container drop its whole index of rows.
        if (clip)
            clip->RowsIndexTruncate(0);
    }

    // Runs as a row leaves: it clears the selection without an event, forces a full relayout, and
    // frees the row's slot for reuse. The cached order survives only when the leaving row is the
    // last child, so removing rows from the end keeps the fast sort path.
    void TableWidget::RowForget(Widget* row)
    {
        if (row && (row == selectedRow))
            selectedRow = nullptr;
        layoutCount = 0;
        TableRowWidget* tableRow = (row && (typeid(*row) == typeid(TableRowWidget))) ? static_cast<TableRowWidget*>(row)
                                                                                  : dynamic_cast<TableRowWidget*>(row);
        int slot = tableRow ? tableRow->KeySlotGet() : -1;
        if ((slot < 0) || (slot >= slotRows.SizeGet()) || (slotRows[slot] != tableRow))
            return;
        // The last row leaving (rows removed from the end) keeps the order
        // of the others.
        ContainerWidget* rows = RowsContainerGet();
        int count = rows ? rows->ChildCountGet() : 0;
        if ((rowSlots.SizeGet() == count) && (count > 0) && (rowSlots.LastGet() == slot) && (rows->ChildGet(count - 1) == row))
            rowSlots.RemoveLast();
        else
            rowSlots.Clear();
        slotRows[slot] = nullptr;
        slotKeysKnown[slot] = 0;
        tableRow->KeySlotSet(-1);
        slotsFree.Add(slot);
        // The row's odd mark is taken off the count with it and cleared, so the row starts
        // unmarked if it joins again.
        if (tableRow->BoundsOddGet() && (rowBoundsOddCount > 0))
            rowBoundsOddCount--;
        tableRow->BoundsOddSet(false);
    }

    // Runs as a row joins. A row of this table with no slot gets one, extends the cached order
    // when appended, has its keys read and its bounds checked against the common bounds. A row of
    // another table, one already holding a slot, or a failed SlotTake drops the cached order
    // instead.
    void TableWidget::RowArrived(Widget* row)
    {
        if (!rowAdding)
            layoutCount = 0;
        TableRowWidget* tableRow = (row && (typeid(*row) == typeid(TableRowWidget))) ? static_cast<TableRowWidget*>(row)
                                                                                  : dynamic_cast<TableRowWidget*>(row);
        ContainerWidget* rows = RowsContainerGet();
        int count = rows ? rows->ChildCountGet() : 0;
        if (!tableRow || (tableRow->TableGet() != this) || (tableRow->KeySlotGet() >= 0) || !SlotTake(tableRow))
        {
            rowSlots.Clear();
            return;
        }
        // A row added at the end extends the order.
        if ((rowSlots.SizeGet() == count - 1) && (count > 0) && (rows->ChildGet(count - 1) == row))
            rowSlots.Add(tableRow->KeySlotGet());
        else
            rowSlots.Clear();
        // Its cells were just made or changed: their keys are read now, so
        // that even the first sort by a column reads no cell.
        RowKeysRead(tableRow);
        // The odd mark is cleared first so RowBoundsChange does not take one off a count this row
        // never added to.
        tableRow->BoundsOddSet(false);
        RowBoundsChange(tableRow);
        if (tableRow->TransitionGet())
            rowsMoving = true;
    }

    // Recounts the row against the common bounds: its old odd mark is taken off the count, then
    // the row is compared field by field and counted again if any field differs. Example: common
    // height 20 and a row of height 24 raise rowBoundsOddCount to 1, and deferred layout is
    // skipped until that row is back to 20 or has left.
    void TableWidget::RowBoundsChange(TableRowWidget* row)
    {
        int slot = row ? row->KeySlotGet() : -1;
        if ((slot < 0) || (slot >= slotRows.SizeGet()) || (slotRows[slot] != row))
            return;
        Box2F box = row->BoundsGet();
        int rowsKept = slotRows.SizeGet() - slotsFree.SizeGet();
        if (row->BoundsOddGet() && (rowBoundsOddCount > 0))
            rowBoundsOddCount--;
        // The only row sets the bounds the rows share.
        if (rowsKept <= 1)
        {
            rowBoundsCommon = box;
            rowBoundsOddCount = 0;
        }
        bool odd = (box.x != rowBoundsCommon.x) || (box.y != rowBoundsCommon.y) || (box.width != rowBoundsCommon.width) ||
                   (box.height != rowBoundsCommon.height);
        row->BoundsOddSet(odd);
        if (odd)
            rowBoundsOddCount++;
    }

    void TableWidget::RowTransitionStart()
    {
        // A transition on any row turns off deferred layout until KeysClear resets this flag.
        rowsMoving = true;
    }

    // Moves every row to its recorded y at once and drops the places. Rows past the recorded list
    // are left where they are, and fetching 16 rows ahead lets the memory waits overlap.
    void TableWidget::RowsPlacePending()
    {
        if (!placePending)
            return;
        placePending = false;
        TableClipContainerWidget* clip = dynamic_cast<TableClipContainerWidget*>(RowsContainerGet());
        int count = clip ? clip->ChildCountGet() : 0;
        if (count > rowPlaces.SizeGet())
            count = rowPlaces.SizeGet();
        Widget* const* children = clip ? clip->ChildrenDataGet() : nullptr;
        const int ahead = 16;
        for (int i = 0; i < count; i++)
        {
            if (i + ahead < count)
                static_cast<TableRowWidget*>(children[i + ahead])->PlaceAtPrefetch();
            static_cast<TableRowWidget*>(children[i])->PlaceFor(rowPlaces[i], placeGeneration);
        }
        rowPlaces.Clear();
    }

    // Places only rows first..last, inclusive, that are behind the current generation, and keeps
    // the places pending for the rest; a negative first starts from 0.
    void TableWidget::RowsPlaceRange(int first, int last)
    {
        if (!placePending)
            return;
        TableClipContainerWidget* clip = dynamic_cast<TableClipContainerWidget*>(RowsContainerGet());
        int count = clip ? clip->ChildCountGet() : 0;
        if (count > rowPlaces.SizeGet())
            count = rowPlaces.SizeGet();
        Widget* const* children = clip ? clip->ChildrenDataGet() : nullptr;
        for (int i = first < 0 ? 0 : first; (i <= last) && (i < count); i++)
        {
            TableRowWidget* row = static_cast<TableRowWidget*>(children[i]);
            if (row->PlacedGenerationGet() != placeGeneration)
                row->PlaceFor(rowPlaces[i], placeGeneration);
        }
    }

    // ---------------------------------------------------------------- sorting

    void TableWidget::SortByColumn(int column)
    {
        // The sorted column, if ascending, turns descending; any other column, or a descending
        // one, goes ascending. Example: sorting column 2 twice gives ascending, then descending.
        bool ascending = !((column == sortColumn) && sortAscending);
        RowsSort(column, ascending);
    }

    void TableWidget::RowsSort(int column, bool ascending)
    {
        ContainerWidget* columns = scrollBox ? scrollBox->ColumnsGet() : nullptr;
        if (columns)
        {
            // The previous title is set to "Unsorted" before the new one is marked, so sorting the
            // same column again still ends with it marked.
            StateContainerWidget* previous = dynamic_cast<StateContainerWidget*>(columns->ChildGet(sortColumn));
            if (previous)
                previous->StateSet("Unsorted");
            StateContainerWidget* current = dynamic_cast<StateContainerWidget*>(columns->ChildGet(column));
            if (current)
                current->StateSet(ascending ? "Ascending" : "Descending");
        }
        sortColumn = column;
        sortAscending = ascending;
        // The first row's cell chooses the comparator; a column whose cells are neither numbers
        // nor labels keeps its order and is only laid out again.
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

    // Fills cells with the cell at column of each row listed by indices, in the order of indices;
    // an entry is null when the row or its cells container is missing. The same table holds rows,
    // then cells containers, then cells, each pass replacing the last. If count cannot be reserved
    // it stays empty, which callers check by size.
    void TableWidget::CellsWalk(Widget* const* children, const int* indices, int count, int column, Table<Widget*>* cells)
    {
        // The rows, their cells containers and cells lie apart in memory:
        // each step of the way is taken for all rows in turn, fetching
        // ahead, so the waits for memory overlap instead of adding up.
        const int ahead = 16;
        cells->Clear();
        cells->Reserve(count);
        if (cells->CapacityGet() < count)
            return;
        for (int k = 0; k < count; k++)
        {
            if (k + ahead < count)
                __builtin_prefetch(children[indices[k + ahead]]);
            Widget* child = children[indices[k]];
            TableRowWidget* row = (child && (typeid(*child) == typeid(TableRowWidget))) ? static_cast<TableRowWidget*>(child)
                                                                                     : dynamic_cast<TableRowWidget*>(child);
            cells->Add(row);
        }
        Widget** steps = cells->DataGet();
        for (int k = 0; k < count; k++)
        {
            if ((k + ahead < count) && steps[k + ahead])
                static_cast<TableRowWidget*>(steps[k + ahead])->CellsPrefetch();
            steps[k] = steps[k] ? static_cast<TableRowWidget*>(steps[k])->CellsGet() : nullptr;
        }
        for (int k = 0; k < count; k++)
        {
            if ((k + ahead < count) && steps[k + ahead])
                static_cast<TableRowCellsContainerWidget*>(steps[k + ahead])->ChildrenPrefetch();
            if ((k + ahead / 2 < count) && steps[k + ahead / 2])
                static_cast<TableRowCellsContainerWidget*>(steps[k + ahead / 2])->CellPrefetch(column);
            TableRowCellsContainerWidget* container = static_cast<TableRowCellsContainerWidget*>(steps[k]);
            steps[k] = container ? container->CellQuickGet(column) : nullptr;
        }
        // The cells themselves, for the reader.
        for (int k = 0; (k < ahead) && (k < count); k++)
        {
            if (steps[k])
                __builtin_prefetch(steps[k]);
        }
    }

    // Fast sort path for the number and text comparators. With the cached order valid and the
    // column in use, it gathers the stored key of every row, reads from the cells only those not
    // known, storing them back, and lets the comparator fill order from the key array. Returns
    // false, with order untouched, when it cannot.
    bool TableWidget::KeptOrderGet(Widget* const* children, int count, TableRowWidgetComparator* comparator, int* order)
    {
        const std::type_info& type = typeid(*comparator);
        bool byNumber = type == typeid(NumberLabelComparator);
        int column = comparator->ColumnGet();
        // Only these exact comparator types are taken, because their keys are sorted as plain
        // arrays by NumbersOrderGet and TextsOrderGet.
        if ((!byNumber && (type != typeid(LabelComparator))) || !RowSlotsCheck(children, count) || !KeyColumnUse(column))
            return false;
        // The kept keys in row order; the rows whose key is not known are
        // then read from their cells.
        Table<double> numbers;
        Table<const char*> texts;
        Table<int> indices;
        Table<Widget*> cells;
        numbers.Init(allocatorTable[HEAP_TEMP]);
        texts.Init(allocatorTable[HEAP_TEMP]);
        indices.Init(allocatorTable[HEAP_TEMP]);
        cells.Init(allocatorTable[HEAP_TEMP]);
        if (byNumber)
            numbers.Reserve(count);
        else
            texts.Reserve(count);
        bool read = (byNumber ? numbers.CapacityGet() : texts.CapacityGet()) >= count;
        unsigned int bit = 1u << column;
        const int* slots = rowSlots.DataGet();
        unsigned int* known = slotKeysKnown.DataGet();
        Key* keys = keyColumns[column].keys.DataGet();
        int unknown = 0;
        for (int i = 0; read && (i < count); i++)
        {
            int slot = slots[i];
            if (byNumber)
                numbers.Add(keys[slot].number);
            else
                texts.Add(keys[slot].text);
            if (!(known[slot] & bit))
            {
                unknown++;
                indices.Add(i);
            }
        }
        // A shorter indices list means an unknown key failed to be recorded and would go unread,
        // so the fast path is given up.
        read = read && (indices.SizeGet() == unknown);
        if (read && (unknown > 0))
        {
            CellsWalk(children, indices.DataGet(), unknown, column, &cells);
            read = cells.SizeGet() == unknown;
        }
        const int ahead = 16;
        for (int k = 0; read && (k < unknown); k++)
        {
            if ((k + ahead < unknown) && cells[k + ahead])
                __builtin_prefetch(cells[k + ahead]);
            bool keep = false;
            int i = indices[k];
            int slot = slots[i];
            // A read key is stored in its slot in any case, but only a key that may be kept gets
            // its bit, so the rest are read again at the next sort.
            Key key = KeyRead(cells[k], &keep);
            keys[slot] = key;
            if (keep)
                known[slot] |= bit;
            if (byNumber)
                numbers[i] = key.number;
            else
                texts[i] = key.text;
        }
        if (read && byNumber)
            static_cast<NumberLabelComparator*>(comparator)->NumbersOrderGet(numbers.DataGet(), count, order);
        else if (read)
            static_cast<LabelComparator*>(comparator)->TextsOrderGet(texts.DataGet(), count, order);
        numbers.Deinit();
        texts.Deinit();
        indices.Deinit();
        cells.Deinit();
        return read;
    }

    // General path: one Entry per row, in child order, holding the row, its index and the
    // comparator's key for its cell. Fails when any table cannot reserve count.
    bool TableWidget::EntriesRead(Widget* const* children, int count, TableRowWidgetComparator* comparator,
                                  Table<TableRowWidgetComparator::Entry>* entries)
    {
        int column = comparator->ColumnGet();
        entries->Clear();
        entries->Reserve(count);
        Table<int> indices;
        Table<Widget*> cells;
        indices.Init(allocatorTable[HEAP_TEMP]);
        cells.Init(allocatorTable[HEAP_TEMP]);
        indices.Reserve(count);
        bool read = (entries->CapacityGet() >= count) && (indices.CapacityGet() >= count);
        for (int i = 0; read && (i < count); i++)
            indices.Add(i);
        if (read)
        {
            CellsWalk(children, indices.DataGet(), count, column, &cells);
            read = cells.SizeGet() == count;
        }
        const int ahead = 16;
        for (int i = 0; read && (i < count); i++)
        {
            if ((i + ahead < count) && cells[i + ahead])
                __builtin_prefetch(cells[i + ahead]);
            TableRowWidgetComparator::Entry entry = {0.0, nullptr, false, static_cast<TableRowWidget*>(children[i]), i};
            comparator->CellKeyGet(cells[i], &entry);
            entries->Add(entry);
        }
        indices.Deinit();
        cells.Deinit();
        return read && (entries->SizeGet() == count);
    }

    // With a row comparator on a clip container holding only rows, the new order is computed as an
    // index array, from kept keys when possible and otherwise from fresh entries, and applied in
    // one step; any other case uses the container's own sort. Either way the rows are laid out
    // again.
    void TableWidget::ChildrenSort(ContainerWidgetComparator* comparator)
    {
        ContainerWidget* rows = RowsContainerGet();
        if (!comparator || !rows)
            return;
        TableRowWidgetComparator* rowComparator = dynamic_cast<TableRowWidgetComparator*>(comparator);
        TableClipContainerWidget* clip = dynamic_cast<TableClipContainerWidget*>(rows);
        int count = rows->ChildCountGet();
        if (rowComparator && clip && clip->RowsOnlyCheck() && (count > 1))
        {
            // Each row's key is kept from before (the number and text
            // comparators) or read once; the keys are sorted, then the rows
            // take their order.
            Widget* const* children = clip->ChildrenDataGet();
            Table<int> order;
            order.Init(allocatorTable[HEAP_TEMP]);
            order.Reserve(count);
            // order's buffer is written as a raw int array, so its capacity is checked to hold
            // count.
            int* places = order.CapacityGet() >= count ? order.DataGet() : nullptr;
            bool ordered = places && KeptOrderGet(children, count, rowComparator, places);
            if (places && !ordered)
            {
                Table<TableRowWidgetComparator::Entry> entries;
                entries.Init(allocatorTable[HEAP_TEMP]);
                ordered = EntriesRead(children, count, rowComparator, &entries);
                if (ordered)
                    rowComparator->OrderGet(entries.DataGet(), count, places);
                entries.Deinit();
            }
            // The layout after the sort places every row again: the places
            // still waiting are dropped rather than made.
            if (ordered)
            {
                placePending = false;
                rowPlaces.Clear();
            }
            // As the slot update below shows, position i now holds the child that was at
            // places[i].
            bool placed = ordered && clip->ChildrenOrderSet(places, count);
            // The slots follow their rows (checked again before use).
            if (placed && (rowSlots.SizeGet() == count))
            {
                // Each position takes the slot of the child it came from; example: places {2,0,1}
                // with slots {7,3,5} give slots {5,7,3}. Writing into places first keeps rowSlots
                // whole while it is read.
                for (int i = 0; i < count; i++)
                    places[i] = rowSlots[places[i]];
                for (int i = 0; i < count; i++)
                    rowSlots[i] = places[i];
            }
            order.Deinit();
            if (placed)
            {
                RowsLayout();
                return;
            }
        }
        // Reached when the fast path cannot run or the reordering failed.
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
            // The bad component is copied, cut to the buffer size, only for the warning.
            size_t copied = length < sizeof(component) - 1 ? length : sizeof(component) - 1;
            memcpy(component, path, copied);
            component[copied] = 0;
            WarningPrintf("%s::DescendantGetByPath -- Incorrect path for row of TableWidget \"%s\": %s\nThe correct pattern is \"RowX\".\n",
                          TypeNameGet(), component, NameGet() ? NameGet() : "");
            return nullptr;
        }
        // "Row0" and numbers above INT_MAX give null without a warning.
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
        // The index of the row that took the current event, or -1.
        return rows ? RowIndexGet(rows->EventChildGet()) : -1;
    }

    void TableWidget::EnterPressFunctionSet(EnterPressFunction function, void* data)
    {
        // Replaces any earlier callback; data is passed back with each call.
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
