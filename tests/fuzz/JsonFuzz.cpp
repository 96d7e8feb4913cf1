// JSON data files, read through a File in chunks (as the file manager hands
// them over) and from memory, then walked with the typed getters the engine
// uses on them (numbers, strings, points, boxes, colours).

#include <string>

#include "FuzzSupport.h"
#include "MemoryFileManager.h"
#include "core/Memory.h"
#include "data/Box2F.h"
#include "data/Box3F.h"
#include "data/ColorRGBA8.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "data/Point2F.h"
#include "data/Point2I.h"
#include "data/Point3F.h"

using namespace Ambrel;

namespace
{
    MemoryFileManager* files = nullptr;

    // Calls every typed getter on each value whatever its kind, so each getter also meets values
    // of the wrong type, then recurses into object members and array items.
    void Walk(const JSONValue* value, int depth)
    {
        value->IntGet();
        value->Int64Get();
        value->DoubleGet();
        value->BooleanGet();
        value->Point2ICheck();
        value->Point2FGet();
        value->Point3FGet();
        value->Box2FGet();
        value->Box3FGet();
        value->ColorRGBA8Get();
        // Adding one also reads the terminating null, so a string whose end runs past its buffer
        // is read in full.
        if (const char* text = value->StringGet())
            FuzzTouch(text, std::char_traits<char>::length(text) + 1);
        if (value->ObjectCheck())
        {
            // Each key is also looked up by name on this object through the keyed getters before
            // its value is walked.
            for (JSONObjectIterator it = value->ObjectIteratorGet(); it.ValidCheck(); it.Next())
            {
                value->ObjectGet(it.KeyGet());
                value->StringCheck(it.KeyGet());
                Point2F point;
                value->Point2FGet(&point, it.KeyGet(), Point2F());
                ColorRGBA8 colour;
                value->ColorRGBA8Get(&colour, it.KeyGet(), ColorRGBA8());
                Walk(it.ValueGet(), depth + 1);
            }
        }
        else if (value->ArrayCheck())
        {
            value->ArrayNumberFind(1.0);
            value->ArrayStringFind("a");
            // Each item is read twice: as a box by index with a default, then fetched again and
            // walked.
            for (int index = 0; index < value->SizeGet(); index++)
            {
                Box2F box;
                value->Box2FGet(&box, index, Box2F());
                Walk(value->ArrayGet(index), depth + 1);
            }
        }
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStart();
    files = new MemoryFileManager();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text((const char*)data, size);
    files->FileSet("Fuzz.json", text);
    // The same bytes go through both paths: Load reads the named file from the in-memory file
    // manager, Parse reads the buffer directly with the given length.
    JSONValue* loaded = JSONParser::Load("Fuzz", files, HEAP_DEFAULT, HEAP_TEMP);
    JSONValue* parsed = JSONParser::Parse(text.c_str(), (int)size, "Fuzz.json", HEAP_DEFAULT, HEAP_TEMP);
    if (loaded)
    {
        Walk(loaded, 0);
        JSONValue* copy = loaded->Clone(HEAP_DEFAULT);
        // Merge runs only when both roots are objects; it receives a clone, so parsed itself is
        // still freed below.
        if (copy && copy->ObjectCheck() && parsed && parsed->ObjectCheck())
            copy->Merge(parsed->Clone(HEAP_DEFAULT));
        delete copy;
    }
    delete loaded;
    delete parsed;
    return 0;
}
