// Animated background files: the items, series and sprites as the
// background manager reads them, then the clock run across its wrap. Sprite
// frames have no images here (no graphics context): they fail to load as a
// missing file would.

#include <string>

#include "FuzzSupport.h"
#include "MemoryFileManager.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "graphics/AnimatedBackground.h"
#include "graphics/AnimatedBackgroundManager.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/SpriteManager.h"

using namespace Ambrel;

namespace
{
    MemoryFileManager* files = nullptr;
    const int frames[] = {16, 0, 1000, 65535, 16, 1 << 30, 2147483647, 16};
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStart();
    files = new MemoryFileManager();
    theFileManager = files;
    theEventManager.Init(HEAP_DEFAULT);
    theImageManager.Init(0);
    theSpriteManager.Init();
    theAnimatedBackgroundManager.Init();
    files->FileSet("Graphics/Sprites/Fuzz.json",
                   R"({"Sky": {"Frames": [{"Image": "Sprites/Sky", "Duration": 100}]}, "Cloud": {"Frames": []}})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    files->FileSet("Graphics/Backgrounds/Fuzz.json", std::string((const char*)data, size));
    theAnimatedBackgroundManager.Set("Backgrounds/Fuzz");
    if (AnimatedBackground* background = theAnimatedBackgroundManager.BackgroundGet())
    {
        for (int frame : frames)
            theAnimatedBackgroundManager.Update(frame);
        background->TimeSet(-1);
        background->TimeSet(2147483647);
        theAnimatedBackgroundManager.Update(16);
    }
    theAnimatedBackgroundManager.Clear();
    return 0;
}
