#pragma once

#include <string>

namespace Ambrel
{
    class JSONEditorWidget;
    class JSONValue;
}

// Lets a JSON editor widget of the shown layer edit a JSON file:
//
//     layerview <data folder> <layer> --json <editor path> <file> <schema file> <type>
//
// e.g. layerview data Settings --json Settings.Editor level.json level-schema.json Level
//
// The two files are ordinary paths (not in the data folder). Both are read
// at start; once the layer shows a JSONEditor at <editor path> (again after
// the layer is rebuilt) it gets the schema and the document as the schema's
// type <type>. After every change the whole document is written back to
// <file> (through a temporary file beside it, renamed over it, so a reader
// never sees half a file), with four-space indentation and the members of
// each object in key order. A file or schema that cannot be read, or an
// editor that is not there, is reported as a Warning and nothing is edited.
class JSONFileEditor
{
public:
    JSONFileEditor();
    ~JSONFileEditor();

    // Reads the files; false (with a Warning) when either is unusable.
    bool Init(const char* editorPath, const char* filePath, const char* schemaPath, const char* typeName);
    // Takes the editor back from the document, then frees both.
    void Deinit();
    // Hands the document to the editor when the layer shows a new one.
    void Update();

    // The document as JSON text (what is written to the file).
    static void TextWrite(const Ambrel::JSONValue* value, std::string* out, int depth = 0);

protected:
    static void OnDataChange(Ambrel::JSONEditorWidget* editor, int row, void* data);
    static Ambrel::JSONValue* FileLoad(const char* path);
    bool FileSave();
    Ambrel::JSONEditorWidget* EditorFind();

    std::string editorPath;
    std::string filePath;
    std::string typeName;
    Ambrel::JSONValue* document;
    Ambrel::JSONValue* schema;
    Ambrel::JSONEditorWidget* editor;
    bool missingReported;
};
