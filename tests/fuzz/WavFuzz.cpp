// WAV sound effects through the sound manager (OpenAL on its null backend):
// the loader reads them through a File and uploads what it accepts.

#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "MemoryFileManager.h"
#include "core/Allocator.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "sound/Sound.h"
#include "sound/SoundManagerOpenAL.h"

using namespace Ambrel;

namespace
{
    MemoryFileManager* files = nullptr;

    uint32_t Read32(const uint8_t* bytes)
    {
        return (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) | ((uint32_t)bytes[3] << 24);
    }

    // ADPCM fails a check the loader keeps on purpose (and is then refused):
    // exactly the files that reach it, a whole format chunk of tag 2.
    bool AdpcmCheck(const uint8_t* data, size_t size)
    {
        if (size < 36 || memcmp(data, "RIFF", 4) != 0 || memcmp(data + 8, "WAVE", 4) != 0 || memcmp(data + 12, "fmt ", 4) != 0)
            return false;
        uint32_t formatSize = Read32(data + 16);
        return formatSize >= 16 && 20 + (uint64_t)formatSize <= size && data[20] == 2 && data[21] == 0;
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStart();
    files = new MemoryFileManager();
    theEventManager.Init(HEAP_DEFAULT);
    if (!theSoundManager.Init(HEAP_DEFAULT, HEAP_SOUND_THREAD, allocatorTable[12]))
        __builtin_trap();
    // The sound thread ends before the manager goes with the other statics.
    atexit([] { theSoundManager.Deinit(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (AdpcmCheck(data, size))
        return 0;
    files->FileSet("Sounds/Fuzz.wav", std::string((const char*)data, size));
    Sound* sound = theSoundManager.Load("Sounds/Fuzz", files);
    if (sound)
        theSoundManager.Unload(sound);
    return 0;
}
