/*
 * Edits a JSON document through a table driven by a schema. The schema's "Types" object describes
 * each type either as an "Object" with a "Children" array of member descriptions or as an "Array"
 * with one "Children" description for every element. DataSet shows a root value as the first of a
 * stack of levels, and DataSetHelper builds one row per member or element of the top level: a key
 * cell, then a value cell chosen by base type and read-only state. Edit buttons push a level for a
 * nested object or array, and the back button pops one; each level keeps its own scroll position.
 * Cell callbacks find their row through the widget tree, find the value by the key cell's name,
 * write into the document and announce the row.
 */
#include "GUI/JSONEditorWidget.h"

#include "GUI/DropDownListItemButtonWidget.h"
#include "GUI/DropDownListWidget.h"
#include "GUI/GUIManager.h"
#include "GUI/LabelWidget.h"
#include "GUI/PressButtonWidget.h"
#include "GUI/TableRowCellsContainerWidget.h"
#include "GUI/TableRowWidget.h"
#include "GUI/TableScrollBoxWidget.h"
#include "GUI/TextEntryWidget.h"
#include "core/Allocator.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "core/Unicode.h"
#include "data/JSONValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Ambrel
{
    namespace
    {
        // The key cell is named after the member or the element index, and RowValueGetOrAdd reads
        // that name back. The value cell always has this name.
        const char* const VALUE_CELL_NAME = "Value";

        // False for a null value and for a value that is not a string.
        bool StringIs(JSONValue* value, const char* text)
        {
            const char* string = value ? value->StringGet() : nullptr;
            return string && (strcmp(string, text) == 0);
        }

        // A key of a member description, else the same key of its type
        // definition (dummyValue when neither has it).
        JSONValue* DescriptionKeyGet(JSONValue* description, JSONValue* definition, const char* key)
        {
            // The description's own key wins unless it is null. Only then, and only for a named
            // type, is the type definition asked.
            JSONValue* value = description->ObjectGet(key);
            if (!value->NullCheck() || !definition)
                return value;
            return definition->ObjectGet(key);
        }

        // Whole numbers as integers, the rest with every digit a double
        // keeps. Whole numbers past the range of a 64-bit integer take the
        // second form too.
        void NumberFormat(double number, char* buffer, int size)
        {
            // The 9e18 bound stays below the 64-bit limit, so the cast is exact. For example 3.0
            // prints as "3" and 0.1 prints as "0.10000000000000000555".
            if (std::isfinite(number) && (number == std::floor(number)) && (std::fabs(number) < 9.0e18))
                snprintf(buffer, (size_t)size, "%lld", (long long)number);
            else
                snprintf(buffer, (size_t)size, "%.20g", number);
        }

        // A value of a "Values" list as the text of its item or label.
        const char* ValueTextMake(JSONValue* value, char* buffer, int size)
        {
            // A string is returned as is, not copied into buffer; other kinds are written into
            // buffer, and anything else gives an empty text.
            if (value->StringCheck())
                return value->StringGet();
            if (value->NumberCheck())
                NumberFormat(value->DoubleGet(), buffer, size);
            else if (value->BooleanCheck())
                snprintf(buffer, (size_t)size, "%s", value->BooleanGet() ? "true" : "false");
            else
                buffer[0] = 0;
            return buffer;
        }

        // The text of a number read from a text entry: one number, finite
        // (a JSON document has no way to hold the others).
        bool NumberParse(const char* text, double* number)
        {
            // sscanf reads only a leading number, so "12abc" gives 12. "inf" and "nan" may be read
            // but are rejected by the finite check.
            if (!text || (sscanf(text, "%lg", number) != 1))
                return false;
            return std::isfinite(*number);
        }

        // The array index written as the name of an element's key cell.
        bool IndexParse(const char* text, int* index)
        {
            // The whole text must be read by strtol: "3" gives 3, while "", "3x" and "-1" are
            // rejected.
            if (!text || !*text)
                return false;
            char* end = nullptr;
            long parsed = strtol(text, &end, 10);
            if (!end || *end || (parsed < 0) || (parsed > 0x7FFFFFFF))
                return false;
            *index = (int)parsed;
            return true;
        }

        JSONValue* TemplateCopy(JSONValue* specification, const char* key)
        {
            JSONValue* value = specification->ObjectGet(key);
            // The clone belongs to the editor and is freed by TemplatesFree; a key that is not an
            // object gives null.
            return value->ObjectCheck() ? value->Clone(HEAP_DEFAULT) : nullptr;
        }
    }

    JSONEditorWidget::JSONEditorWidget()
        : schema(nullptr), types(nullptr), itemKeyReadOnlyTemplate(nullptr), itemStringTemplate(nullptr),
          itemStringReadOnlyTemplate(nullptr), itemEditButtonTemplate(nullptr), itemEnumerationTemplate(nullptr),
          dataChangeFunction(nullptr), dataChangeData(nullptr), backButton(nullptr)
    {
        // The level stack lives as long as the widget; the destructor empties it before releasing
        // it.
        levels.Init(allocatorTable[HEAP_DEFAULT]);
    }

    JSONEditorWidget::~JSONEditorWidget()
    {
        LevelsClear();
        TemplatesFree();
        levels.Deinit();
    }

    void JSONEditorWidget::EditorFieldsClear()
    {
        LevelsClear();
        TemplatesFree();
        schema = nullptr;
        types = nullptr;
        dataChangeFunction = nullptr;
        dataChangeData = nullptr;
        backButton = nullptr;
    }

    void JSONEditorWidget::TemplatesFree()
    {
        // The five template copies are freed together and nulled so that a second call is
        // harmless.
        JSONValue** templates[] = {&itemKeyReadOnlyTemplate, &itemStringTemplate, &itemStringReadOnlyTemplate,
                                   &itemEditButtonTemplate, &itemEnumerationTemplate};
        for (JSONValue** item : templates)
        {
            delete *item;
            *item = nullptr;
        }
    }

    bool JSONEditorWidget::Init(const char* nameNew, Widget* parentNew)
    {
        // Clearing first drops any rows, levels and templates of an earlier Init before the table
        // is rebuilt.
        EditorFieldsClear();
        return TableWidget::Init(nameNew, parentNew);
    }

    bool JSONEditorWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        EditorFieldsClear();
        TableWidget::Init(nameNew, parentNew, specification);
        if (!specification || !specification->ObjectCheck())
            return true;
        // Copies: a layer's specification is gone once the layer is built.
        itemKeyReadOnlyTemplate = TemplateCopy(specification, "ItemKeyReadOnlyTemplate");
        itemStringTemplate = TemplateCopy(specification, "ItemStringTemplate");
        itemStringReadOnlyTemplate = TemplateCopy(specification, "ItemStringReadOnlyTemplate");
        itemEditButtonTemplate = TemplateCopy(specification, "ItemEditButtonTemplate");
        itemEnumerationTemplate = TemplateCopy(specification, "ItemEnumerationTemplate");

        // The back button pops one level when clicked; without a "BackButton" object there is
        // none, and only DataPop can go back.
        JSONValue* backSpecification = specification->ObjectGet("BackButton");
        if (backSpecification->ObjectCheck())
        {
            backButton = AMBREL_NEW(HEAP_DEFAULT) PressButtonWidget();
            backButton->Init("BackButton", this, backSpecification);
            backButton->ClickFunctionSet(BackClicked, this);
            ChildAdd(backButton);
        }
        return true;
    }

    void JSONEditorWidget::Deinit()
    {
        // Nothing is written or announced while the rows go.
        dataChangeFunction = nullptr;
        dataChangeData = nullptr;
        // Levels go before the table's Deinit, and with the callback already null, so any write
        // back during row removal is not announced.
        LevelsClear();
        schema = nullptr;
        types = nullptr;
        TableWidget::Deinit();
        TemplatesFree();
        backButton = nullptr;
    }

    const char* JSONEditorWidget::TypeNameGet()
    {
        return "JSONEditorWidget";
    }

    void JSONEditorWidget::RowsSort(int column, bool ascending)
    {
        // Only the key column sorts; a request to sort by the value column does nothing.
        if (column == 0)
            TableWidget::RowsSort(column, ascending);
    }

    void JSONEditorWidget::ChildRemoveBefore(Widget* child)
    {
        // The pointer is forgotten so that Deinit and callbacks never touch a removed button.
        if (child && (child == backButton))
            backButton = nullptr;
        TableWidget::ChildRemoveBefore(child);
    }

    void JSONEditorWidget::DataChangeFunctionSet(DataChangeFunction function, void* data)
    {
        dataChangeFunction = function;
        dataChangeData = data;
    }

    void JSONEditorWidget::OnDataChange(int row)
    {
        // The callback gets the editor, the index of the row written and the data given with it.
        if (dataChangeFunction)
            dataChangeFunction(this, row, dataChangeData);
    }

    // ---------------------------------------------------------------- levels

    void JSONEditorWidget::LevelPush(JSONValue* value, const char* typeName)
    {
        // Only the type name is copied; LevelPop frees that copy. The value pointer is stored as
        // given and not freed here.
        Level level;
        level.value = value;
        level.typeName = typeName ? StringDuplicate(typeName, HEAP_DEFAULT) : nullptr;
        level.scrollPosition = Point2F(0.0f, 0.0f);
        levels.Add(level);
    }

    void JSONEditorWidget::LevelPop()
    {
        if (levels.SizeGet() == 0)
            return;
        Level level = levels.RemoveLast();
        StringFree(&level.typeName);
    }

    void JSONEditorWidget::LevelsClear()
    {
        while (levels.SizeGet() > 0)
            LevelPop();
    }

    JSONValue* JSONEditorWidget::DataGet()
    {
        // The top level is the object or array the rows show now; null when no data was set.
        return levels.SizeGet() ? levels.LastGet().value : nullptr;
    }

    const char* JSONEditorWidget::DataTypeGet()
    {
        return levels.SizeGet() ? levels.LastGet().typeName : nullptr;
    }

    void JSONEditorWidget::RowsRemoveAll()
    {
        // An edit still in a focused entry is written before its row goes.
        Widget* focus = theGUIManager.InitializedCheck() ? theGUIManager.FocusGet() : nullptr;
        // When the focus is inside this editor, clearing it makes the focused entry lose focus,
        // and its focus-lose callback writes the edit while its row still exists. Focus on the
        // editor itself is left alone.
        for (Widget* walk = focus; walk; walk = walk->ParentGet())
        {
            if (walk == this)
            {
                if (focus != this)
                    theGUIManager.FocusSet(nullptr);
                break;
            }
        }
        // Removed from the last row back, so the indices of rows not yet removed stay valid.
        for (int i = RowCountGet() - 1; i >= 0; i--)
            RowRemove(i);
    }

    Point2F JSONEditorWidget::ScrollGet()
    {
        TableScrollBoxWidget* box = ScrollBoxGet();
        return box ? box->ScrollPositionGet() : Point2F(0.0f, 0.0f);
    }

    void JSONEditorWidget::ScrollRestore(const Point2F& position)
    {
        TableScrollBoxWidget* box = ScrollBoxGet();
        if (!box)
            return;
        // Any running scroll animation is stopped so it cannot carry the view away from the
        // restored position.
        box->ScrollAnimationStop();
        Point2F minimum, maximum;
        box->ScrollRangeGet(&minimum, &maximum);
        // Clamped to the current range: a saved y of 450 becomes 300 when the rebuilt rows only
        // allow 0 to 300.
        float x = position.x < minimum.x ? minimum.x : (position.x > maximum.x ? maximum.x : position.x);
        float y = position.y < minimum.y ? minimum.y : (position.y > maximum.y ? maximum.y : position.y);
        box->ScrollPositionSet(x, y);
    }

    // ---------------------------------------------------------------- data

    void JSONEditorWidget::SchemaSet(JSONValue* schemaNew)
    {
        // Rows and levels made under the old schema are dropped. Data must be set again after a
        // new schema.
        RowsRemoveAll();
        LevelsClear();
        schema = (schemaNew && schemaNew->ObjectCheck()) ? schemaNew : nullptr;
        types = nullptr;
        if (schema && schema->ObjectGet("Types")->ObjectCheck())
            types = schema->ObjectGet("Types");
    }

    bool JSONEditorWidget::DataSet(JSONValue* value, const char* typeName)
    {
        // On failure both the rows and the level are removed, so the editor shows nothing rather
        // than a partial table.
        RowsRemoveAll();
        LevelsClear();
        LevelPush(value, typeName);
        if (DataSetHelper())
            return true;
        RowsRemoveAll();
        LevelPop();
        return false;
    }

    bool JSONEditorWidget::DataSetHelper()
    {
        // Fails with no level or with no "Types" in the schema, so SchemaSet must come before
        // DataSet.
        if (!levels.SizeGet() || !types)
            return false;
        Level& top = levels.LastGet();
        JSONValue* value = top.value;
        // A level without a type name is looked up as "".
        const char* typeName = top.typeName ? top.typeName : "";
        if (!value || (!value->ObjectCheck() && !value->ArrayCheck()))
        {
            // A member or element that should hold a nested object or array
            // holds something else.
            if (value && types->ObjectGet(typeName)->ObjectCheck())
                WarningPrintf("JSONEditorWidget::DataSetHelper -- Declared \"Type\" for %s does not match JSONValue type.\n", typeName);
            return false;
        }
        JSONValue* definition = types->ObjectGet(typeName);
        if (!definition->ObjectCheck())
        {
            WarningPrintf("JSONEditorWidget::DataSetHelper -- type not defined in schema: %s\n", typeName);
            return false;
        }
        JSONValue* type = definition->ObjectGet("Type");
        if (!type->StringCheck())
        {
            WarningPrintf("JSONEditorWidget::DataSetHelper -- \"Type\" not defined in schema for %s\n", typeName);
            return false;
        }
        // For an object this is the array of member descriptions. For an array it is a single
        // description shared by every element.
        JSONValue* children = definition->ObjectGet("Children");
        if (value->ObjectCheck())
        {
            if (!StringIs(type, "Object"))
            {
                WarningPrintf("JSONEditorWidget::DataSetHelper -- Declared \"Type\" for %s does not match JSONValue type.\n", typeName);
                return false;
            }
            if (!children->ArrayCheck())
            {
                WarningPrintf("JSONEditorWidget::DataSetHelper -- Children array not defined for %s.\n", typeName);
                return false;
            }
            int count = children->SizeGet();
            for (int i = 0; i < count; i++)
            {
                JSONValue* description = children->ArrayGet(i);
                const char* memberName = description->ObjectGet("Name")->StringGet();
                // A description without a "Name" string gets no row.
                if (!memberName)
                    continue;
                TableRowWidget* row = RowAdd();
                if (!row)
                    return false;
                // The new row's index is passed, though for members ItemWidgetsAdd keys cells by
                // name, not by index.
                ItemWidgetsAdd(row, memberName, RowCountGet() - 1, description);
            }
            return true;
        }
        if (!StringIs(type, "Array"))
        {
            WarningPrintf("JSONEditorWidget::DataSetHelper -- Declared \"Type\" for %s does not match JSONValue type.\n", typeName);
            return false;
        }
        if (!children->ObjectCheck())
        {
            WarningPrintf("JSONEditorWidget::DataSetHelper -- Children object not defined for %s.\n", typeName);
            return false;
        }
        // One row per element, in document order, each keyed by its index.
        int count = value->SizeGet();
        for (int i = 0; i < count; i++)
        {
            TableRowWidget* row = RowAdd();
            if (!row)
                return false;
            ItemWidgetsAdd(row, nullptr, i, children);
        }
        return true;
    }

    bool JSONEditorWidget::DataPush(const char* memberName)
    {
        if (!levels.SizeGet() || !types || !memberName)
            return false;
        Level& top = levels.LastGet();
        const char* topTypeName = top.typeName ? top.typeName : "";
        if (!top.value || !top.value->ObjectCheck())
            return false;
        JSONValue* children = types->ObjectGet(topTypeName)->ObjectGet("Children");
        if (!children->ArrayCheck())
        {
            WarningPrintf("JSONEditorWidget::DataPush -- Children array not defined for %s.\n", topTypeName);
            return false;
        }
        JSONValue* description = nullptr;
        // The first description whose "Name" matches is used.
        for (int i = 0; (i < children->SizeGet()) && !description; i++)
        {
            if (StringIs(children->ArrayGet(i)->ObjectGet("Name"), memberName))
                description = children->ArrayGet(i);
        }
        if (!description)
            return false;
        const char* typeName = description->ObjectGet("Type")->StringGet();
        if (!typeName)
        {
            WarningPrintf("JSONEditorWidget::DataPush -- \"Type\" not defined in schema for %s\n", memberName);
            return false;
        }
        JSONValue* member = top.value->ObjectGet(memberName);
        // An absent member is created in the document as an empty object or array, as its type's
        // "Type" says. After that the document holds the new member even if the push then fails.
        if (member->NullCheck())
        {
            JSONValue* type = types->ObjectGet(typeName)->ObjectGet("Type");
            if (!type->StringCheck())
            {
                WarningPrintf("JSONEditorWidget::DataPush -- \"Type\" not defined in schema for %s\n", typeName);
                return false;
            }
            bool object = StringIs(type, "Object");
            if (!object && !StringIs(type, "Array"))
            {
                WarningPrintf("JSONEditorWidget::DataPush -- Child must be either an object or an array.\n");
                return false;
            }
            member = top.value->ObjectValueGetOrAdd(memberName);
            if (!member)
                return false;
            if (object)
                member->ObjectSet();
            else
                member->ArraySet();
        }
        return LevelEnter(member, typeName);
    }

    bool JSONEditorWidget::DataPush(int index)
    {
        if (!levels.SizeGet() || !types)
            return false;
        Level& top = levels.LastGet();
        const char* topTypeName = top.typeName ? top.typeName : "";
        // Only an existing element in range can be entered; absent elements are never created
        // here.
        if (!top.value || !top.value->ArrayCheck() || (index < 0) || (index >= top.value->SizeGet()))
            return false;
        JSONValue* children = types->ObjectGet(topTypeName)->ObjectGet("Children");
        if (!children->ObjectCheck())
        {
            WarningPrintf("JSONEditorWidget::DataPush -- Children object not defined for %s.\n", topTypeName);
            return false;
        }
        const char* typeName = children->ObjectGet("Type")->StringGet();
        if (!typeName)
        {
            WarningPrintf("JSONEditorWidget::DataPush -- \"Type\" not defined in schema for children of %s\n", topTypeName);
            return false;
        }
        JSONValue* element = top.value->ArrayGet(index);
        // A null element is not entered.
        if (element->NullCheck())
            return false;
        return LevelEnter(element, typeName);
    }

    bool JSONEditorWidget::LevelEnter(JSONValue* value, const char* typeName)
    {
        // The scroll position is saved for either kind of push, so coming
        // back to a long array finds the element that was opened where it was.
        levels.LastGet().scrollPosition = ScrollGet();
        RowsRemoveAll();
        LevelPush(value, typeName);
        if (DataSetHelper())
        {
            // A newly entered level starts at the top.
            ScrollRestore(Point2F(0.0f, 0.0f));
            return true;
        }
        // The level that was shown comes back.
        RowsRemoveAll();
        LevelPop();
        // On failure the level being left is rebuilt and scrolled back to where it was.
        DataRefresh();
        ScrollRestore(levels.LastGet().scrollPosition);
        return false;
    }

    bool JSONEditorWidget::DataPop()
    {
        // The root level stays; popping needs at least two levels.
        if (levels.SizeGet() < 2)
            return false;
        RowsRemoveAll();
        LevelPop();
        // Rebuilds the rows of the level below, then restores the scroll it had when it was left.
        DataSetHelper();
        ScrollRestore(levels.LastGet().scrollPosition);
        return true;
    }

    void JSONEditorWidget::DataRefresh()
    {
        if (!levels.SizeGet())
            return;
        // Rebuilding keeps the current scroll position, clamped to the new range.
        Point2F position = ScrollGet();
        RowsRemoveAll();
        DataSetHelper();
        ScrollRestore(position);
    }

    // ---------------------------------------------------------------- rows

    void JSONEditorWidget::ItemWidgetsAdd(TableRowWidget* row, const char* memberName, int index, JSONValue* description)
    {
        TableRowCellsContainerWidget* cells = row ? row->CellsGet() : nullptr;
        if (!cells || !description || !types || !levels.SizeGet())
            return;
        // Members and elements are read from the top level's value.
        JSONValue* parentValue = levels.LastGet().value;
        bool member = memberName != nullptr;

        // 1. The base type, and the type definition behind a type name.
        const char* typeName = description->ObjectGet("Type")->StringGet();
        if (!typeName)
        {
            WarningPrintf("JSONEditorWidget::ItemWidgetsAdd -- item type not specified.\n");
            return;
        }
        // A named type is resolved through "Types" exactly one step. A definition whose "Type" is
        // another named type is reported as unrecognised.
        static const char* const baseTypes[] = {"Number", "String", "Boolean", "Object", "Array"};
        const char* base = nullptr;
        for (const char* candidate : baseTypes)
        {
            if (strcmp(typeName, candidate) == 0)
                base = candidate;
        }
        JSONValue* definition = nullptr;
        if (!base)
        {
            definition = types->ObjectGet(typeName);
            if (!definition->ObjectCheck())
            {
                WarningPrintf("JSONEditorWidget::ItemWidgetsAdd -- unrecognized type: %s\n", typeName);
                return;
            }
            const char* definitionType = definition->ObjectGet("Type")->StringGet();
            if (!definitionType)
            {
                WarningPrintf("JSONEditorWidget::ItemWidgetsAdd -- base type not specified.\n");
                return;
            }
            for (const char* candidate : baseTypes)
            {
                if (strcmp(definitionType, candidate) == 0)
                    base = candidate;
            }
            if (!base)
            {
                WarningPrintf("JSONEditorWidget::ItemWidgetsAdd -- unrecognized type: %s\n", definitionType);
                return;
            }
        }
        JSONValue* readOnlyValue = DescriptionKeyGet(description, definition, "ReadOnly");
        // Read-only only when the key holds the boolean true; any other value means editable.
        bool readOnly = readOnlyValue->BooleanCheck() && readOnlyValue->BooleanGet();
        JSONValue* defaultValue = DescriptionKeyGet(description, definition, "Default");
        JSONValue* values = DescriptionKeyGet(description, definition, "Values");
        if (!values->ArrayCheck())
            values = nullptr;
        JSONValue* primaryKey = DescriptionKeyGet(description, definition, "PrimaryKey");
        // A member or element that is absent gives the null value, which the number and string
        // branches below may replace.
        JSONValue* data = member ? parentValue->ObjectGet(memberName) : parentValue->ArrayGet(index);

        // 2. The key: the member's name, or the element's index shown as its
        // primary key.
        char keyName[32];
        const char* key = memberName;
        const char* caption = memberName;
        char captionBuffer[64];
        if (!member)
        {
            // Example: element 2 of an object type with PrimaryKey "Id" and data {"Id": "Sword"}
            // gets caption "Sword". The cell's name stays "2", and that name is what later finds
            // the element.
            snprintf(keyName, sizeof(keyName), "%d", index);
            key = keyName;
            caption = keyName;
            if ((strcmp(base, "Object") == 0) && primaryKey->StringCheck() && data->ObjectCheck())
            {
                JSONValue* label = data->ObjectGet(primaryKey->StringGet());
                if (label->StringCheck() || label->NumberCheck())
                    caption = ValueTextMake(label, captionBuffer, (int)sizeof(captionBuffer));
            }
        }

        // 3. The key cell.
        if (!itemKeyReadOnlyTemplate)
        {
            WarningPrintf("JSONEditorWidget::ItemWidgetsAdd -- ItemKeyReadOnlyTemplate not specified.\n");
            return;
        }
        PressButtonWidget* keyCell = AMBREL_NEW(HEAP_DEFAULT) PressButtonWidget();
        // The key cell goes first, so it is cell 0, whose name later finds the document value.
        keyCell->Init(key, cells, itemKeyReadOnlyTemplate);
        keyCell->TextSet(caption);
        keyCell->PressFunctionSet(KeyPressed, this);
        cells->ChildAddFirst(keyCell);

        // 4. The value cell.
        Widget* valueCell = nullptr;
        char text[64];
        bool number = strcmp(base, "Number") == 0;
        bool string = strcmp(base, "String") == 0;
        // Editable numbers and strings with "Values" always take this branch. Without an
        // enumeration template they get no value cell at all.
        if ((number || string) && values && !readOnly)
        {
            if (itemEnumerationTemplate)
            {
                DropDownListWidget* list = AMBREL_NEW(HEAP_DEFAULT) DropDownListWidget();
                list->Init(VALUE_CELL_NAME, cells, itemEnumerationTemplate);
                int count = values->SizeGet();
                for (int i = 0; i < count; i++)
                {
                    const char* itemText = ValueTextMake(values->ArrayGet(i), text, (int)sizeof(text));
                    char itemName[32];
                    snprintf(itemName, sizeof(itemName), "%d", i);
                    // Number items are named by their index, so NumberChosen stores the index.
                    // String items are named by their text, so StringChosen stores the text.
                    // Values ["Low", "High"] on a number give names "0" and "1".
                    list->ItemAdd(number ? itemName : itemText, itemText, DropDownListWidget::TEXT_LITERAL);
                }
                if (number)
                {
                    int selected = -1;
                    if (data->NumberCheck())
                        selected = data->IntGet();
                    else if (defaultValue->NumberCheck())
                        selected = defaultValue->IntGet();
                    else if (defaultValue->StringCheck())
                        selected = values->ArrayStringFind(defaultValue->StringGet());
                    if ((selected >= 0) && (selected < count))
                        list->SelectionSet(selected, false);
                    list->SelectionFunctionSet(NumberChosen, this);
                }
                else
                {
                    // With neither a string value nor a string default, nothing is selected.
                    const char* selected = data->StringCheck() ? data->StringGet() : defaultValue->StringGet();
                    if (selected)
                        list->SelectionSetByName(selected, false);
                    list->SelectionFunctionSet(StringChosen, this);
                }
                list->OpenChangeFunctionSet(ListOpened, this);
                valueCell = list;
            }
        }
        else if (number || string)
        {
            const char* shown = nullptr;
            if (number)
            {
                double current = 0.0;
                // Precedence: the document's number, then a numeric default, then the index of a
                // text default in "Values", else 0.
                if (data->NumberCheck())
                    current = data->DoubleGet();
                else if (defaultValue->NumberCheck())
                    current = defaultValue->DoubleGet();
                else if (defaultValue->StringCheck() && values && (values->ArrayStringFind(defaultValue->StringGet()) >= 0))
                    current = values->ArrayStringFind(defaultValue->StringGet());
                // A missing number is written into the document when its row is built, so showing
                // a level can change the data.
                if (data->NullCheck())
                {
                    JSONValue* created = member ? parentValue->ObjectValueGetOrAdd(memberName) : parentValue->ArrayGet(index);
                    if (created && (created != &dummyValue))
                        created->NumberSet(current);
                }
                NumberFormat(current, text, (int)sizeof(text));
                shown = text;
                double whole = std::floor(current);
                // With "Values" this branch is reached only when read-only. The number then shows
                // its item text, so 1 with ["Low", "High"] shows "High".
                if (values && (whole == current) && (whole >= 0.0) && (whole < (double)values->SizeGet()))
                    shown = ValueTextMake(values->ArrayGet((int)whole), text, (int)sizeof(text));
            }
            else
            {
                shown = data->StringCheck() ? data->StringGet() : defaultValue->StringGet();
                if (!shown)
                    shown = "";
                // A missing string is likewise written into the document as its default, or as ""
                // when there is none.
                if (data->NullCheck())
                {
                    JSONValue* created = member ? parentValue->ObjectValueGetOrAdd(memberName) : parentValue->ArrayGet(index);
                    if (created && (created != &dummyValue))
                    {
                        created->StringSet(shown);
                        // The shown text now points at the document's own string.
                        shown = created->StringGet();
                    }
                }
            }
            // A text longer than an entry can hold is only shown: editing
            // it would write back a cut copy.
            int length = UTF8Length(shown);
            // A negative length from UTF8Length counts as not fitting.
            bool fits = (length >= 0) && (length <= TextEntryWidget::TEXT_LENGTH_MAX_LIMIT);
            if (!readOnly && fits && itemStringTemplate)
            {
                TextEntryWidget* entry = AMBREL_NEW(HEAP_DEFAULT) TextEntryWidget();
                entry->Init(VALUE_CELL_NAME, cells, itemStringTemplate);
                // The entry's limit is raised so that the current text is never cut.
                if (entry->TextLengthMaxGet() < length)
                    entry->TextLengthMaxSet(length);
                entry->TextSet(shown);
                entry->FocusGainFunctionSet(EntryFocusGained, this);
                if (number)
                {
                    // Enter only drops the focus; NumberFocusLost then parses and writes.
                    entry->EnterPressFunctionSet(EntryEnterPressed, this);
                    entry->FocusLoseFunctionSet(NumberFocusLost, this);
                }
                else
                {
                    // Strings are written only when the entry loses focus, not on each keystroke.
                    entry->FocusLoseFunctionSet(StringFocusLost, this);
                }
                valueCell = entry;
            }
            else if ((readOnly || !fits) && itemStringReadOnlyTemplate)
            {
                LabelWidget* label = AMBREL_NEW(HEAP_DEFAULT) LabelWidget();
                label->Init(VALUE_CELL_NAME, cells, itemStringReadOnlyTemplate);
                label->TextSet(shown);
                valueCell = label;
            }
        }
        else if (strcmp(base, "Boolean") == 0)
        {
            // Without a boolean value or a boolean default the value reads false; unlike numbers
            // and strings, nothing is written to the document.
            bool current = data->BooleanCheck() ? data->BooleanGet() : (defaultValue->BooleanCheck() && defaultValue->BooleanGet());
            if (readOnly)
            {
                if (itemStringReadOnlyTemplate)
                {
                    LabelWidget* label = AMBREL_NEW(HEAP_DEFAULT) LabelWidget();
                    label->Init(VALUE_CELL_NAME, cells, itemStringReadOnlyTemplate);
                    label->TextSet(current ? "true" : "false");
                    valueCell = label;
                }
            }
            else if (itemEnumerationTemplate)
            {
                DropDownListWidget* list = AMBREL_NEW(HEAP_DEFAULT) DropDownListWidget();
                list->Init(VALUE_CELL_NAME, cells, itemEnumerationTemplate);
                list->ItemAdd("false", "false", DropDownListWidget::TEXT_LITERAL);
                list->ItemAdd("true", "true", DropDownListWidget::TEXT_LITERAL);
                list->SelectionSetByName(current ? "true" : "false", false);
                list->SelectionFunctionSet(BooleanChosen, this);
                list->OpenChangeFunctionSet(ListOpened, this);
                valueCell = list;
            }
        }
        else if (itemEditButtonTemplate)
        {
            // "Object" or "Array".
            PressButtonWidget* edit = AMBREL_NEW(HEAP_DEFAULT) PressButtonWidget();
            edit->Init(VALUE_CELL_NAME, cells, itemEditButtonTemplate);
            // Pressing selects the row; the click opens the nested level through DataPush.
            edit->PressFunctionSet(EditPressed, this);
            edit->ClickFunctionSet(EditClicked, this);
            valueCell = edit;
        }
        // The value cell goes right after the key cell, or at the end when that insert fails.
        if (valueCell && !cells->ChildInsertAfter(keyCell, valueCell))
            cells->ChildAdd(valueCell);
    }

    // ---------------------------------------------------------------- cell events

    TableRowWidget* JSONEditorWidget::CellRowGet(Widget* cell)
    {
        // The nearest table row above the cell decides: it must belong to this table, not be
        // pending destruction and still be listed.
        if (!cell || cell->DestroyPendingCheck() || !levels.SizeGet())
            return nullptr;
        for (Widget* walk = cell->ParentGet(); walk; walk = walk->ParentGet())
        {
            TableRowWidget* row = dynamic_cast<TableRowWidget*>(walk);
            if (row)
                return (row->TableGet() == this) && !row->DestroyPendingCheck() && (RowIndexGet(row) >= 0) ? row : nullptr;
        }
        return nullptr;
    }

    JSONValue* JSONEditorWidget::RowValueGetOrAdd(TableRowWidget* row)
    {
        Widget* keyCell = row ? row->CellGet(0) : nullptr;
        JSONValue* parentValue = DataGet();
        const char* key = keyCell ? keyCell->NameGet() : nullptr;
        if (!key || !parentValue)
            return nullptr;
        // In an object the member is created when absent, so writing to a missing member adds it.
        if (parentValue->ObjectCheck())
            return parentValue->ObjectValueGetOrAdd(key);
        int index = 0;
        // In an array only an existing index is returned; nothing is appended.
        if (parentValue->ArrayCheck() && IndexParse(key, &index) && (index < parentValue->SizeGet()))
            return parentValue->ArrayGet(index);
        return nullptr;
    }

    void JSONEditorWidget::RowWritten(TableRowWidget* row)
    {
        OnDataChange(RowIndexGet(row));
    }

    void JSONEditorWidget::RowSelect(Widget* cell)
    {
        TableRowWidget* row = CellRowGet(cell);
        if (row)
            SelectionSetRow(row, true);
    }

    void JSONEditorWidget::KeyPressed(PressButtonWidget* button, void* data)
    {
        static_cast<JSONEditorWidget*>(data)->RowSelect(button);
    }

    void JSONEditorWidget::EditPressed(PressButtonWidget* button, void* data)
    {
        static_cast<JSONEditorWidget*>(data)->RowSelect(button);
    }

    void JSONEditorWidget::EditClicked(PressButtonWidget* button, void* data)
    {
        JSONEditorWidget* editor = static_cast<JSONEditorWidget*>(data);
        TableRowWidget* row = editor->CellRowGet(button);
        Widget* keyCell = row ? row->CellGet(0) : nullptr;
        JSONValue* parentValue = editor->DataGet();
        if (!keyCell || !keyCell->NameGet() || !parentValue)
            return;
        if (parentValue->ObjectCheck())
        {
            editor->DataPush(keyCell->NameGet());
            return;
        }
        int index = 0;
        if (IndexParse(keyCell->NameGet(), &index))
            editor->DataPush(index);
    }

    void JSONEditorWidget::BackClicked(PressButtonWidget*, void* data)
    {
        static_cast<JSONEditorWidget*>(data)->DataPop();
    }

    void JSONEditorWidget::EntryFocusGained(TextEntryWidget* entry, void* data)
    {
        static_cast<JSONEditorWidget*>(data)->RowSelect(entry);
    }

    void JSONEditorWidget::EntryEnterPressed(TextEntryWidget* entry, void*)
    {
        // Clearing the focus makes NumberFocusLost run, which writes the number.
        if (theGUIManager.FocusGet() == entry)
            theGUIManager.FocusSet(nullptr);
    }

    void JSONEditorWidget::NumberFocusLost(TextEntryWidget* entry, void* data)
    {
        JSONEditorWidget* editor = static_cast<JSONEditorWidget*>(data);
        TableRowWidget* row = editor->CellRowGet(entry);
        if (!row)
            return;
        double number = 0.0;
        JSONValue* target = nullptr;
        // "12abc" is read as 12, and the entry is rewritten as "12". Text with no number puts the
        // document's number back. If the document holds no number, the entry keeps the text and
        // nothing is written.
        if (NumberParse(entry->TextGet(), &number))
        {
            target = editor->RowValueGetOrAdd(row);
            if (target)
                target->NumberSet(number);
        }
        else
        {
            // Not a number: the entry shows the document's value again.
            target = editor->RowValueGetOrAdd(row);
            if (!target || !target->NumberCheck())
                return;
            number = target->DoubleGet();
            target = nullptr;
        }
        char text[64];
        NumberFormat(number, text, (int)sizeof(text));
        entry->TextSet(text);
        // The change is announced only when a number was written.
        if (target)
            editor->RowWritten(row);
    }

    void JSONEditorWidget::StringFocusLost(TextEntryWidget* entry, void* data)
    {
        JSONEditorWidget* editor = static_cast<JSONEditorWidget*>(data);
        TableRowWidget* row = editor->CellRowGet(entry);
        JSONValue* target = row ? editor->RowValueGetOrAdd(row) : nullptr;
        if (!target)
            return;
        const char* text = entry->TextGet();
        // A null text is stored as the empty string.
        target->StringSet(text ? text : "");
        editor->RowWritten(row);
    }

    void JSONEditorWidget::ListOpened(DropDownListWidget* list, bool open, void* data)
    {
        // Opening a list selects its row; closing it does nothing.
        if (open)
            static_cast<JSONEditorWidget*>(data)->RowSelect(list);
    }

    void JSONEditorWidget::NumberChosen(DropDownListWidget* list, DropDownListItemButtonWidget* itemNew,
                                        DropDownListItemButtonWidget*, bool fromUser, void* data)
    {
        JSONEditorWidget* editor = static_cast<JSONEditorWidget*>(data);
        // Only selections made by the user write. The selections set while building rows pass
        // false and change nothing.
        TableRowWidget* row = fromUser && itemNew ? editor->CellRowGet(list) : nullptr;
        int index = 0;
        if (!row || !IndexParse(itemNew->NameGet(), &index))
            return;
        JSONValue* target = editor->RowValueGetOrAdd(row);
        if (!target)
            return;
        // The chosen item's index is stored as the number.
        target->NumberSet(index);
        editor->RowWritten(row);
    }

    void JSONEditorWidget::StringChosen(DropDownListWidget* list, DropDownListItemButtonWidget* itemNew,
                                        DropDownListItemButtonWidget*, bool fromUser, void* data)
    {
        JSONEditorWidget* editor = static_cast<JSONEditorWidget*>(data);
        TableRowWidget* row = fromUser && itemNew ? editor->CellRowGet(list) : nullptr;
        JSONValue* target = row ? editor->RowValueGetOrAdd(row) : nullptr;
        if (!target)
            return;
        // The item name is the value text itself.
        target->StringSet(itemNew->NameGet() ? itemNew->NameGet() : "");
        editor->RowWritten(row);
    }

    void JSONEditorWidget::BooleanChosen(DropDownListWidget* list, DropDownListItemButtonWidget* itemNew,
                                         DropDownListItemButtonWidget*, bool fromUser, void* data)
    {
        JSONEditorWidget* editor = static_cast<JSONEditorWidget*>(data);
        TableRowWidget* row = fromUser && itemNew ? editor->CellRowGet(list) : nullptr;
        JSONValue* target = row ? editor->RowValueGetOrAdd(row) : nullptr;
        if (!target)
            return;
        // Only the name "true" stores true; any other name stores false.
        target->BooleanSet(itemNew->NameGet() && (strcmp(itemNew->NameGet(), "true") == 0));
        editor->RowWritten(row);
    }
}
