#pragma once

#include "GUI/ContainerWidget.h"
#include "GUI/HoldTracker.h"
#include "GUI/TableRowWidgetComparator.h"
#include "core/Table.h"

// A vertical list of rows built from a row template inside a scroll box,
// with one selected row, keyboard navigation (arrows, page up and down,
// enter), sortable columns and double click:
//     Table > "ScrollBox" (TableScrollBoxWidget, also holding "Columns")
//           > clip container > rows ("Row": "RowButton" and "Cells")
// Rows are addressed by index from 0 in code and as "Row1", "Row2", ... in
// paths ("Scores.Table.Row3.Score"). Only the rows inside the view are
// updated, drawn and hit-tested, so the cost of a frame does not grow with
// the rows scrolled away. The table keeps every row's sort keys as its
// cells change, so a sort reads no cell; after a sort, rows that share their
// bounds are placed when first needed (those in the view when drawn).
//
// Specification keys after the container's: "ScrollBox" (scroll box
// specification with "Columns", required), "RowTemplate" (required),
// "ShiftDownOnEnter" (bool, false: enter also moves the selection down),
// "Rows" (optional rows to start with: an array per row of the cells'
// values in cell order, a text for a label cell, a number for a number
// label cell, null to leave a cell as the template made it).
//
//     TableRowWidget* row = table->RowAdd();
//     static_cast<LabelWidget*>(row->CellGet(0))->TextSet("Ada");
//     table->SelectionChangeFunctionSet(OnPick, this);

namespace Ambrel
{
    class ContainerWidgetComparator;
    class JSONValue;
    class TableClipContainerWidget;
    class TableRowWidget;
    class TableScrollBoxWidget;

    class TableWidget : public ContainerWidget
    {
    public:
        typedef void (*EnterPressFunction)(TableWidget* table, void* data);
        typedef void (*SelectionChangeFunction)(TableWidget* table, TableRowWidget* rowNew, TableRowWidget* rowOld, bool fromUser, void* data);
        typedef void (*RowDoubleClickFunction)(TableWidget* table, TableRowWidget* row, void* data);

        enum
        {
            KEY_ENTER = 13,
            KEY_PAGE_UP = 33,
            KEY_PAGE_DOWN = 34,
            KEY_UP = 38,
            KEY_DOWN = 40,
            KEY_LEFT_ALT = 164,
            KEY_RIGHT_ALT = 165
        };

        TableWidget();
        ~TableWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Update(int t) override;
        const char* TypeNameGet() override;
        bool CanHaveFocusDefaultGet() override;
        bool ScriptEventsCheck() override;
        // "Row<n>" (from 1) then a path in that row's cells; the row itself
        // when the path ends there.
        Widget* DescendantGetByPath(const char* path) override;
        // Sorts the rows (then lays them out again).
        void ChildrenSort(ContainerWidgetComparator* comparator) override;
        void ChildRemoveBefore(Widget* child) override;
        // "<selected row from 1, 0 for none>,<rows>,<sorted column or -1>,<up|down|->",
        // for example "3,10,1,up".
        bool ValueTextGet(char* buffer, int bufferSize) override;

        virtual void SelectionClear();
        virtual void SelectionSetRow(TableRowWidget* row, bool fromUser);
        // Nothing for an index without a row.
        virtual void SelectionSet(int index, bool fromUser);
        virtual TableScrollBoxWidget* ScrollBoxGet();
        // The selected row's index, or -1.
        virtual int SelectionGet();
        virtual Widget* CellGet(int row, int column);
        virtual void OnSelectionChange(TableRowWidget* rowNew, TableRowWidget* rowOld, bool fromUser);
        virtual void OnEnterPress();
        virtual TableRowWidget* RowAdd();
        virtual bool RowRemoveRow(TableRowWidget* row);
        virtual bool RowRemove(int index);
        virtual TableRowWidget* RowGet(int index);
        virtual int RowIndexGet(Widget* row);
        virtual int RowCountGet();
        virtual void SortByColumn(int column);
        virtual void RowsSort(int column, bool ascending);
        // The row through which the current script event came, or -1.
        virtual int EventRowIndexGet();
        virtual void OnRowDoubleClick(TableRowWidget* row);
        virtual int PageSizeGet();
        virtual bool ShiftDownOnEnterGet();
        virtual void ShiftDownOnEnterSet(bool on);
        // A new row from the template, not yet added (null without template).
        virtual TableRowWidget* RowCreate();
        virtual void RowsLayout();
        virtual void SelectionMove(int delta, bool wrap, bool fromUser);

        int SortColumnGet() const { return sortColumn; }
        bool SortAscendingGet() const { return sortAscending; }
        TableRowWidget* SelectedRowGet() const { return selectedRow; }
        // The clip container holding the rows, or null.
        ContainerWidget* RowsContainerGet();

        void EnterPressFunctionSet(EnterPressFunction function, void* data);
        void SelectionChangeFunctionSet(SelectionChangeFunction function, void* data);
        void RowDoubleClickFunctionSet(RowDoubleClickFunction function, void* data);

        // The rows container tells the table that a row is leaving it, or
        // that a row came in.
        void RowForget(Widget* row);
        void RowArrived(Widget* row);
        // A row of this table tells that its cells changed (its sort keys
        // are read again at the next sort), or that the key of its cell at
        // column changed.
        void RowKeysForget(TableRowWidget* row);
        void CellKeyStore(TableRowWidget* row, int column, Widget* cell);
        // A row of this table was moved or resized by other code than the
        // layout: the index of row extents is taken again.
        void RowPlaceChange();
        // A row of this table was resized, or starts a transition.
        void RowBoundsChange(TableRowWidget* row);
        void RowTransitionStart();

        // After a layout of rows that all have the same bounds (and never
        // a transition), the rows are placed when first needed: those in
        // the view when visited, all of them when any other row's place is
        // asked for or the rows change. Until then the places wait here
        // (pending, with a generation that rows placed since carry).
        bool PlacePendingCheck() const { return placePending; }
        unsigned int PlaceGenerationGet() const { return placeGeneration; }
        // Places every row still waiting.
        void RowsPlacePending();
        // Places the rows from first to last still waiting.
        void RowsPlaceRange(int first, int last);

    protected:
        enum
        {
            HOLD_UP = 0,
            HOLD_DOWN = 1,
            HOLD_PAGE_UP = 2,
            HOLD_PAGE_DOWN = 3,
            HOLD_ENTER = 4,
            HOLD_COUNT = 5
        };

        // What a sort by a column reads from a row's cell: its number (NaN
        // when it has none) and its text (null when it has none).
        struct Key
        {
            double number;
            const char* text;
        };

        // The keys of one column by row slot.
        struct KeyColumn
        {
            Table<Key> keys;
            bool used;
        };

        enum
        {
            KEY_COLUMN_COUNT = 32
        };

        void KeyboardUpdate(int t);
        // Forgets every slot and key.
        void KeysClear();
        // A slot for a row arriving; false when memory ran out.
        bool SlotTake(TableRowWidget* row);
        // Reads the keys of all the row's cells.
        void RowKeysRead(TableRowWidget* row);
        // True when rowSlots holds the slot of every row in order (found
        // again when the rows changed other than through the table).
        bool RowSlotsCheck(Widget* const* children, int count);
        // The column's keys kept from now on (all unknown at first); false
        // when memory ran out.
        bool KeyColumnUse(int column);
        // The key a sort reads from the cell, and whether the cell tells of
        // every change of it (so the key can be kept).
        static Key KeyRead(Widget* cell, bool* keep);
        // The rows' cells at the column (indices: the rows' places, count of
        // them), the cells containers, cells and keys of thousands of rows
        // read one step for all rows at a time, fetching ahead.
        static void CellsWalk(Widget* const* children, const int* indices, int count, int column, Table<Widget*>* cells);
        // The order of a sort by the number or the text comparator from the
        // kept keys (reading only the keys not known); false for another
        // comparator or when it could not.
        bool KeptOrderGet(Widget* const* children, int count, TableRowWidgetComparator* comparator, int* order);
        // Entries in row order for any cell comparator, read from the cells;
        // false when it could not.
        bool EntriesRead(Widget* const* children, int count, TableRowWidgetComparator* comparator, Table<TableRowWidgetComparator::Entry>* entries);
        // Places the rows from index first on, trusting the ones above.
        void RowsLayoutFrom(int first);
        void TableDefaultsSet();

        bool sortAscending;
        int sortColumn;
        TableRowWidget* selectedRow;
        TableScrollBoxWidget* scrollBox;
        JSONValue* rowTemplate;
        EnterPressFunction enterPressFunction;
        void* enterPressData;
        SelectionChangeFunction selectionChangeFunction;
        void* selectionChangeData;
        RowDoubleClickFunction rowDoubleClickFunction;
        void* rowDoubleClickData;
        HoldTracker holdTrackers[HOLD_COUNT];
        bool shiftDownOnEnter;
        // Rows laid out from the top (RowAdd places only the new one when
        // nothing changed above it) and their total height.
        int layoutCount;
        float layoutHeight;
        bool rowAdding;
        // Per slot: its row (null when free) and the columns whose key is
        // known (a bit each); the free slots; per column its keys by slot;
        // the slot of each row in the order of the rows.
        Table<TableRowWidget*> slotRows;
        Table<unsigned int> slotKeysKnown;
        Table<int> slotsFree;
        Table<KeyColumn> keyColumns;
        Table<int> rowSlots;
        // The bounds the rows share, and how many rows of this table differ
        // from them; whether a row ever had a transition; the places of a
        // layout not yet made, by row index.
        Box2F rowBoundsCommon;
        int rowBoundsOddCount;
        bool rowsMoving;
        bool placePending;
        unsigned int placeGeneration;
        Table<float> rowPlaces;
    };
}
