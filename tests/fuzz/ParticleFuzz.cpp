// Particle effect files: the emitters, their settings and modifiers as the
// particle manager reads them, then run for a few seconds of game time in
// frames of varied length. Sprite frames have no images here (no graphics
// context): they fail to load as a missing file would.

#include <string>

#include "FuzzSupport.h"
#include "MemoryFileManager.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "core/ProgressionManager.h"
#include "data/FileManager.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/ParticleEffect2D.h"
#include "graphics/ParticleManager2D.h"
#include "graphics/SpriteManager.h"

using namespace Ambrel;

namespace
{
    MemoryFileManager* files = nullptr;
    const int frames[] = {16, 16, 0, 33, 1000, 16, 5000, 1, 16};
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStart();
    files = new MemoryFileManager();
    theFileManager = files;
    theEventManager.Init(HEAP_DEFAULT);
    theImageManager.Init(0);
    theSpriteManager.Init();
    theProgressionManager.Init();
    theParticleManager2D.Init(HEAP_DEFAULT, HEAP_TEMP);
    // A sprite file for effects that name one.
    files->FileSet("Graphics/Sprites/Fuzz.json",
                   R"({"Spark": {"Frames": [{"Image": "Sprites/Spark", "Duration": 50}]}, "Dot": {"Frames": []}})");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    files->FileSet("Graphics/Effects/Fuzz.json", std::string((const char*)data, size));
    ParticleEffect2D effect;
    if (effect.Load("Effects/Fuzz", files, HEAP_DEFAULT, HEAP_TEMP))
    {
        for (int frame : frames)
        {
            effect.Update(frame);
            effect.ParticleCountGet();
        }
        effect.EmissionStop();
        effect.Update(100);
        effect.Restart();
        effect.Update(16);
        effect.KillAll();
    }
    effect.Deinit();
    return 0;
}
