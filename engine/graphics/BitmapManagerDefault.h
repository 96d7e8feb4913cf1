#pragma once

#include <cstdint>

// Creates, loads, converts and releases bitmaps. PNG files are found through
// the file manager's graphics path search ("<name>.png").

namespace Ambrel
{
    class Allocator;
    class Bitmap;
    class FileManager;

    class BitmapManagerDefault
    {
    public:
        BitmapManagerDefault() {}

        // Nothing to set up or tear down on this platform.
        bool Init() { return true; }
        void Deinit() {}

        // Whether "<filename>.png" is found through the graphics paths.
        bool Exists(const char* filename, FileManager* fileManager);
        Bitmap* Load(const char* filename, Allocator* dataAllocator, int bitmapHeapId, FileManager* fileManager, int tempHeapId);
        // Deinit and delete.
        void Unload(Bitmap* bitmap);
        // A new, empty bitmap object.
        Bitmap* BitmapCreate(int type, int heapId);
        // A new bitmap with the source's pixels in another format, or null
        // when no converter exists (converters start from RGB8 and RGBA8).
        Bitmap* BitmapDataConvert(int format, Bitmap* sourceBitmap, int heapId, Allocator* dataAllocator);
        // The same into a caller's buffer of the right size.
        bool BitmapDataConvert(void* buffer, int format, Bitmap* sourceBitmap);
        // The file time of "<filename>.png" found through the graphics paths,
        // 0 when not found.
        int64_t FileTimeGet(const char* filename, FileManager* fileManager);
    };

    extern BitmapManagerDefault theBitmapManager;
}
