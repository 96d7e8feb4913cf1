// Bitmap font files: the description, its bitmaps and every line of
// characters cut into glyphs against a real image, then measured and asked
// for undefined characters. Needs a graphics context (a hidden window; run
// under a virtual display as CI does); the images "Tiny" and "UI" are there,
// any other name fails to load as a missing file would.

#include <fstream>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "MemoryFileManager.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/Screen.h"
#include "graphics/ScreenParameters.h"
#include "graphics/TextureManagerOpenGL.h"

using namespace Ambrel;

namespace
{
    MemoryFileManager* files = nullptr;

    std::string FileRead(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStart();
    files = new MemoryFileManager();
    theEventManager.Init(HEAP_DEFAULT);
    ScreenParameters parameters;
    if (!theScreen.Init(&parameters))
        __builtin_trap();
    theFileManager = files;
    theTextureManager.Init(0);
    theImageManager.Init(0);
    theFontManager.Init(0);
    theFontManager.UndefinedCharactersRecordSet(true);
    files->FileSet("Graphics/Fonts/Tiny.png", FileRead(AMBREL_SOURCE_DIR "/tests/fixtures/fonts/Graphics/Fonts/Tiny.png"));
    files->FileSet("Graphics/Fonts/UI.png", FileRead(AMBREL_SOURCE_DIR "/data/Graphics/Fonts/UI.png"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    files->FileSet("Graphics/Fonts/Fuzz.json", std::string((const char*)data, size));
    if (Font* font = theFontManager.Load("Fuzz", files))
    {
        const char* texts[] = {"", "A", "ABg?e\t\xc3\xa9 x\n\xe2\x82\xac", "\xef\xbb\xbf\xf0\x9f\x98\x80", "\xff\xfe"};
        for (const char* text : texts)
        {
            font->BoundsGet(text, true);
            font->BoundsGet(text, false);
        }
        theFontManager.Unload(font);
    }
    return 0;
}
