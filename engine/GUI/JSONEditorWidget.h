#pragma once

#include "GUI/TableWidget.h"
#include "core/Table.h"
#include "data/Point2F.h"

// A table that shows one JSON object or array as rows of key and value and
// edits the document it is given in place. A schema of named types says
// what each member holds:
//     {"Types": {
//         "Level": {"Type": "Object", "Children": [
//             {"Name": "Title", "Type": "String"},
//             {"Name": "Speed", "Type": "Number", "Default": 3},
//             {"Name": "Mode", "Type": "String", "Values": ["Easy", "Hard"]},
//             {"Name": "Locked", "Type": "Boolean", "ReadOnly": true},
//             {"Name": "Enemies", "Type": "EnemyList"}]},
//         "EnemyList": {"Type": "Array", "Children": {"Type": "Enemy"}},
//         "Enemy": {"Type": "Object", "PrimaryKey": "Name", "Children": [...]}}}
// A member description has "Name" (objects only), "Type" (a base type
// "Number", "String", "Boolean", or a type name), and optional "ReadOnly",
// "Default", "Values" (allowed values; a number holds the index into them)
// and "PrimaryKey", each overriding the same key of its type definition.
//
// Every row's first cell is the key, a press button named after the member
// (or the element's index) built from "ItemKeyReadOnlyTemplate"; the value
// cell "Value" follows it: a text entry ("ItemStringTemplate") for numbers
// and strings, written back when it loses the focus; a drop-down list
// ("ItemEnumerationTemplate") for values from "Values" and for booleans; a
// label ("ItemStringReadOnlyTemplate") for read-only values; an edit button
// ("ItemEditButtonTemplate") that walks into a nested object or array. The
// optional "BackButton" (a press button specification) walks back out.
// A value cell whose template is missing is left out. Members that are
// missing from the document are shown with their default, and numbers and
// strings are written into the document at once.
//
// The owner hands over the document and hears of every change:
//     editor->SchemaSet(schema);
//     editor->DataSet(document, "Level");
//     editor->DataChangeFunctionSet(OnLevelEdited, this);
// The schema and the document stay the owner's and must outlive their use
// by the editor (until SchemaSet, DataSet or Deinit).

namespace Ambrel
{
    class DropDownListItemButtonWidget;
    class DropDownListWidget;
    class PressButtonWidget;
    class TableRowWidget;
    class TextEntryWidget;

    class JSONEditorWidget : public TableWidget
    {
    public:
        typedef void (*DataChangeFunction)(JSONEditorWidget* editor, int row, void* data);

        JSONEditorWidget();
        ~JSONEditorWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        const char* TypeNameGet() override;
        // Only the keys (column 0) sort.
        void RowsSort(int column, bool ascending) override;
        void ChildRemoveBefore(Widget* child) override;

        // Builds the rows of the current level again, keeping the scroll
        // position (after the owner changed the document).
        virtual void DataRefresh();
        // Calls the native callback with the row that was written.
        virtual void OnDataChange(int row);

        // Empties the editor; a non-object schema counts as none.
        virtual void SchemaSet(JSONValue* schema);
        // Shows value (an object or array) as the type typeName of the
        // schema; false (and nothing shown) when they do not fit.
        virtual bool DataSet(JSONValue* value, const char* typeName);
        // Walks into the member name of the current object (creating it,
        // empty, when it is missing) or the element index of the current
        // array. False, with the current level shown again, when it cannot.
        virtual bool DataPush(const char* name);
        virtual bool DataPush(int index);
        // Walks back out (nothing at the top level).
        virtual bool DataPop();
        // The value and type name of the current level, or null.
        virtual JSONValue* DataGet();
        virtual const char* DataTypeGet();

        void DataChangeFunctionSet(DataChangeFunction function, void* data);
        int LevelCountGet() const { return levels.SizeGet(); }
        JSONValue* SchemaGet() const { return schema; }
        PressButtonWidget* BackButtonGet() const { return backButton; }

    protected:
        struct Level
        {
            JSONValue* value;
            char* typeName;
            Point2F scrollPosition;
        };

        void EditorFieldsClear();
        void TemplatesFree();
        void LevelPush(JSONValue* value, const char* typeName);
        // Saves the scroll position, shows the value as a new level and
        // scrolls to its top; on failure the level that was shown comes back.
        bool LevelEnter(JSONValue* value, const char* typeName);
        void LevelPop();
        void LevelsClear();
        void RowsRemoveAll();
        Point2F ScrollGet();
        void ScrollRestore(const Point2F& position);
        // Builds the rows of the top level; false when the schema and the
        // value do not fit.
        bool DataSetHelper();
        // The key cell and the value cell of one member (name) or element
        // (index) described by description.
        void ItemWidgetsAdd(TableRowWidget* row, const char* name, int index, JSONValue* description);

        // The row of this editor holding cell, or null when the cell is
        // being removed or belongs elsewhere.
        TableRowWidget* CellRowGet(Widget* cell);
        // The member or element a row shows, created null when missing.
        JSONValue* RowValueGetOrAdd(TableRowWidget* row);
        void RowWritten(TableRowWidget* row);
        void RowSelect(Widget* cell);

        static void KeyPressed(PressButtonWidget* button, void* data);
        static void EditPressed(PressButtonWidget* button, void* data);
        static void EditClicked(PressButtonWidget* button, void* data);
        static void BackClicked(PressButtonWidget* button, void* data);
        static void EntryFocusGained(TextEntryWidget* entry, void* data);
        static void NumberFocusLost(TextEntryWidget* entry, void* data);
        static void StringFocusLost(TextEntryWidget* entry, void* data);
        static void EntryEnterPressed(TextEntryWidget* entry, void* data);
        static void ListOpened(DropDownListWidget* list, bool open, void* data);
        static void NumberChosen(DropDownListWidget* list, DropDownListItemButtonWidget* itemNew,
                                 DropDownListItemButtonWidget* itemOld, bool fromUser, void* data);
        static void StringChosen(DropDownListWidget* list, DropDownListItemButtonWidget* itemNew,
                                 DropDownListItemButtonWidget* itemOld, bool fromUser, void* data);
        static void BooleanChosen(DropDownListWidget* list, DropDownListItemButtonWidget* itemNew,
                                  DropDownListItemButtonWidget* itemOld, bool fromUser, void* data);

        JSONValue* schema;
        JSONValue* types;
        JSONValue* itemKeyReadOnlyTemplate;
        JSONValue* itemStringTemplate;
        JSONValue* itemStringReadOnlyTemplate;
        JSONValue* itemEditButtonTemplate;
        JSONValue* itemEnumerationTemplate;
        DataChangeFunction dataChangeFunction;
        void* dataChangeData;
        Table<Level> levels;
        PressButtonWidget* backButton;
    };
}
