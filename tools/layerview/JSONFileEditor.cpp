/*
 * Keeps a JSON document and its schema loaded from disk, hands them to the JSONEditorWidget found
 * at a GUI path, and writes the document back after each change the widget reports. Init loads
 * both files; Update, called every frame, looks the widget up again and sets it up whenever it is
 * a different widget or no longer holds the schema. The widget's change callback calls FileSave,
 * which serialises with TextWrite through a temporary file. Deinit detaches the widget it set up
 * before freeing the document and schema.
 */
#include "JSONFileEditor.h"

#include "GUI/GUIManager.h"
#include "GUI/JSONEditorWidget.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"

#include <cmath>
#include <cstdio>
#include <vector>

using namespace Ambrel;

JSONFileEditor::JSONFileEditor() : document(nullptr), schema(nullptr), editor(nullptr), missingReported(false)
{
}

JSONFileEditor::~JSONFileEditor()
{
    Deinit();
}

JSONValue* JSONFileEditor::FileLoad(const char* path)
{
    FILE* file = fopen(path, "rb");
    if (!file)
    {
        WarningPrintf("layerview: cannot open JSON file \"%s\"\n", path);
        return nullptr;
    }
    std::vector<char> text;
    char buffer[4096];
    size_t count = 0;
    // The whole file is gathered in 4096-byte chunks, since the parser takes one buffer and a
    // length.
    while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.insert(text.end(), buffer, buffer + count);
    bool failed = ferror(file) != 0;
    fclose(file);
    if (failed)
    {
        WarningPrintf("layerview: cannot read JSON file \"%s\"\n", path);
        return nullptr;
    }
    // The parser reports a malformed file itself.
    return JSONParser::Parse(text.data(), (int)text.size(), path, HEAP_DEFAULT, HEAP_TEMP);
}

bool JSONFileEditor::Init(const char* editorPathNew, const char* filePathNew, const char* schemaPath, const char* typeNameNew)
{
    // A second Init frees the previous document and schema first. Null arguments become empty
    // strings; an empty editor path makes EditorFind return null, so no editor is ever set up.
    Deinit();
    editorPath = editorPathNew ? editorPathNew : "";
    filePath = filePathNew ? filePathNew : "";
    typeName = typeNameNew ? typeNameNew : "";
    document = FileLoad(filePath.c_str());
    // The schema is read only when the document was; if either fails both are freed and Update
    // then does nothing.
    schema = document ? FileLoad(schemaPath) : nullptr;
    if (!document || !schema)
    {
        Deinit();
        return false;
    }
    return true;
}

JSONEditorWidget* JSONFileEditor::EditorFind()
{
    if (editorPath.empty() || !theGUIManager.InitializedCheck())
        return nullptr;
    Widget* widget = theGUIManager.WidgetGetByPath(editorPath.c_str());
    // A widget waiting to be destroyed, as when a layer is rebuilt, counts as absent; dynamic_cast
    // yields null for a widget of another type at that path.
    if (widget && widget->DestroyPendingGet())
        return nullptr;
    return dynamic_cast<JSONEditorWidget*>(widget);
}

void JSONFileEditor::Deinit()
{
    // Detaches only when the widget at the path is still the one this object set up, and does so
    // before the document and schema it was given are deleted.
    JSONEditorWidget* shown = document ? EditorFind() : nullptr;
    if (shown && (shown == editor))
    {
        // An edit still in a text entry is written first.
        shown->SchemaSet(nullptr);
        shown->DataChangeFunctionSet(nullptr, nullptr);
    }
    // Pointers are nulled so a later call, such as the destructor's after Deinit, deletes nothing.
    editor = nullptr;
    delete document;
    delete schema;
    document = nullptr;
    schema = nullptr;
    // Cleared so that after the next Init a missing editor is reported again.
    missingReported = false;
}

void JSONFileEditor::Update()
{
    if (!document || !schema)
        return;
    JSONEditorWidget* found = EditorFind();
    if (!found)
    {
        // The warning appears at most once while the editor stays absent; editor is cleared so a
        // widget that appears later is set up again.
        if (!missingReported && theGUIManager.InitializedCheck())
            WarningPrintf("layerview: no JSONEditor at \"%s\"\n", editorPath.c_str());
        missingReported = true;
        editor = nullptr;
        return;
    }
    // A layer built again has a new editor, without a schema.
    if ((found == editor) && (found->SchemaGet() == schema))
        return;
    editor = found;
    found->SchemaSet(schema);
    found->DataChangeFunctionSet(OnDataChange, this);
    // A document that does not fit the type is reported but stays attached, and later frames
    // return early above.
    if (!found->DataSet(document, typeName.c_str()))
        WarningPrintf("layerview: \"%s\" does not fit the type \"%s\" of its schema\n", filePath.c_str(), typeName.c_str());
}

void JSONFileEditor::OnDataChange(JSONEditorWidget*, int, void* data)
{
    // data is the this pointer registered in Update; every change, whatever the row, rewrites the
    // whole file.
    static_cast<JSONFileEditor*>(data)->FileSave();
}

bool JSONFileEditor::FileSave()
{
    if (!document)
        return false;
    std::string text;
    TextWrite(document, &text);
    text += "\n";
    std::string temporary = filePath + ".tmp";
    FILE* file = fopen(temporary.c_str(), "wb");
    // Fails when the temporary file cannot be opened, the write is short, or closing it fails,
    // since buffered data may only be flushed there.
    bool written = file && (fwrite(text.data(), 1, text.size(), file) == text.size());
    if (file && (fclose(file) != 0))
        written = false;
    // Only a fully written temporary file is renamed onto the target; otherwise it is removed and
    // the existing file is left untouched.
    if (!written || (rename(temporary.c_str(), filePath.c_str()) != 0))
    {
        WarningPrintf("layerview: cannot write JSON file \"%s\"\n", filePath.c_str());
        remove(temporary.c_str());
        return false;
    }
    return true;
}

namespace
{
    void StringWrite(const char* string, std::string* out)
    {
        *out += '"';
        // A null string writes an empty literal. Bytes from 0x80 up are copied unchanged, so UTF-8
        // passes through.
        for (const unsigned char* c = (const unsigned char*)string; c && *c; ++c)
        {
            switch (*c)
            {
            case '"': *out += "\\\""; break;
            case '\\': *out += "\\\\"; break;
            case '\n': *out += "\\n"; break;
            case '\r': *out += "\\r"; break;
            case '\t': *out += "\\t"; break;
            case '\b': *out += "\\b"; break;
            case '\f': *out += "\\f"; break;
            default:
                if (*c < 0x20)
                {
                    char escaped[8];
                    snprintf(escaped, sizeof(escaped), "\\u%04x", *c);
                    *out += escaped;
                }
                else
                {
                    *out += (char)*c;
                }
            }
        }
        *out += '"';
    }

    void Indent(int depth, std::string* out)
    {
        // Four spaces per level.
        out->append((size_t)(4 * depth), ' ');
    }
}

void JSONFileEditor::TextWrite(const JSONValue* value, std::string* out, int depth)
{
    char number[40];
    switch (value->TypeGet())
    {
    case JSONValue::TYPE_BOOLEAN:
        *out += value->BooleanGet() ? "true" : "false";
        break;
    case JSONValue::TYPE_NUMBER:
    {
        double d = value->DoubleGet();
        if (!std::isfinite(d))
            *out += "null";  // JSON has no such numbers
        else
        {
            // Whole numbers under 9e15, below 2^53 where every integer is exact in a double, print
            // without a fraction, so 3.0 gives 3. Others get 17 significant digits so the same
            // double reads back: 0.1 gives 0.10000000000000001 and 1e20 gives 1e+20.
            if ((d == std::floor(d)) && (std::fabs(d) < 9.0e15))
                snprintf(number, sizeof(number), "%lld", (long long)d);
            else
                snprintf(number, sizeof(number), "%.17g", d);
            *out += number;
        }
        break;
    }
    case JSONValue::TYPE_STRING:
        StringWrite(value->StringGet(), out);
        break;
    case JSONValue::TYPE_OBJECT:
    {
        if (value->SizeGet() == 0)
        {
            *out += "{}";
            break;
        }
        *out += "{\n";
        bool first = true;
        for (JSONObjectIterator it = value->ObjectIteratorGet(); it.ValidCheck(); it.Next())
        {
            if (!first)
                *out += ",\n";
            first = false;
            Indent(depth + 1, out);
            StringWrite(it.KeyGet(), out);
            *out += ": ";
            TextWrite(it.ValueGet(), out, depth + 1);
        }
        *out += "\n";
        Indent(depth, out);
        *out += "}";
        break;
    }
    case JSONValue::TYPE_ARRAY:
    {
        if (value->SizeGet() == 0)
        {
            *out += "[]";
            break;
        }
        *out += "[\n";
        for (int i = 0; i < value->SizeGet(); i++)
        {
            if (i > 0)
                *out += ",\n";
            Indent(depth + 1, out);
            TextWrite(value->ArrayGet(i), out, depth + 1);
        }
        *out += "\n";
        Indent(depth, out);
        *out += "]";
        break;
    }
    // Null and any other type are written as null.
    default:
        *out += "null";
        break;
    }
}
