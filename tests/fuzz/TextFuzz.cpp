// Localised text files ("Text/<Language>/<file>.json"): read and merged by
// the text manager as a language change does, then looked up by key.

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "MemoryFileManager.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "data/TextManager.h"

using namespace Ambrel;

namespace
{
    MemoryFileManager* files = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStart();
    files = new MemoryFileManager();
    theFileManager = files;
    theEventManager.Init(HEAP_DEFAULT);
    theTextManager.Init();
    theTextManager.FileAdd("More");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    // The same bytes as the first file and, cut in half, as the second (a
    // later file's keys win).
    std::string text((const char*)data, size);
    files->FileSet("Text/English/Text.json", text);
    files->FileSet("Text/English/More.json", text.substr(0, size / 2));
    theTextManager.OnLanguageChange();
    for (const char* key : {"Title", "A", "", "Missing"})
    {
        if (const char* value = theTextManager.TextGet(key))
            FuzzTouch(value, std::char_traits<char>::length(value) + 1);
    }
    return 0;
}
