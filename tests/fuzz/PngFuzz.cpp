// PNG files through the loader, as the bitmap manager hands them over.

#include <string>

#include "FuzzSupport.h"
#include "MemoryFileManager.h"
#include "core/Allocator.h"
#include "core/Memory.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/BitmapManagerDefault.h"

using namespace Ambrel;

// Each input is the whole PNG file; there is no size cap here, unlike the other targets.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The string holds every input byte, including zero bytes, and the file reads exactly size of
    // them.
    std::string bytes((const char*)data, size);
    MemoryFile file(bytes, (int64_t)size);
    Bitmap* bitmap = theBitmapLoaderPNG.Load(&file, allocatorDefault, HEAP_DEFAULT, HEAP_TEMP);
    if (bitmap)
    {
        // The reported pixel data and its size go to FuzzTouch together, so the loader's size must
        // match the buffer it returns.
        FuzzTouch(bitmap->DataGet(), (size_t)bitmap->DataSizeGet());
        theBitmapManager.Unload(bitmap);
    }
    return 0;
}
