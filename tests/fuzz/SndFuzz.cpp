// ".snd" streams: the header checks and the CELT frames through the decoding
// half of the stream (no audio device needed), a few pages once through and
// looping.

#include <string>

#include "FuzzSupport.h"
#include "MemoryFileManager.h"
#include "core/Memory.h"
#include "data/File.h"
#include "sound/SoundStreamOpenALCelt.h"

using namespace Ambrel;

namespace
{
    MemoryFileManager* files = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStart();
    files = new MemoryFileManager();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    files->FileSet("Sounds/Fuzz.snd", std::string((const char*)data, size));
    for (bool loop : {false, true})
    {
        File* file = files->Open("Sounds/Fuzz.snd", FILE_OPEN_READ, HEAP_DEFAULT);
        if (!file)
            __builtin_trap();
        SoundStreamOpenALCelt stream(nullptr);
        if (stream.DecodeBegin(file, files, HEAP_DEFAULT, loop))
        {
            for (int page = 0; page < 6; page++)
            {
                stream.PageDecode();
                FuzzTouch(stream.PageDataGet(), (size_t)stream.PageSizeGet());
            }
        }
        stream.Deinit();
    }
    return 0;
}
