#pragma once

#include <cstdint>

// The prepacked container of ".tex" and ".img" files: a 4-byte little-endian
// payload size, then the payload as a raw deflate stream (no zlib header or
// trailer). A ".tex" payload is three little-endian int32 (bitmap format,
// width, height) followed by the pixel data in that format.

namespace Ambrel
{
    class Allocator;
    class FileManager;

    class TexturePrepacked
    {
    public:
        enum
        {
            HEADER_SIZE = 4,
            TEXTURE_HEADER_SIZE = 12
        };

        // Finds the file through the graphics paths and inflates it into a
        // buffer from allocator (free it with allocator->Free). Null, with a
        // Warning naming the file when it is damaged, when it is missing or
        // cannot be inflated to exactly its stated size. sizeOut (optional)
        // receives the payload size.
        static void* Load(const char* path, Allocator* allocator, FileManager* fileManager, int tempHeapId, int* sizeOut);

        // The same for a container already in memory.
        static void* Inflate(const void* file, int fileSize, Allocator* allocator, const char* name, int* sizeOut);

        // Packs a payload into a container (buffer from allocator); null on failure.
        static void* Deflate(const void* payload, int payloadSize, Allocator* allocator, int* sizeOut);

        // Checks a ".tex" payload: a known format, positive sides and enough
        // pixel data. Warning naming the file when it does not fit.
        static bool TextureHeaderParse(const void* payload, int payloadSize, const char* name, int* formatOut, int* widthOut, int* heightOut);

        static int32_t LittleEndianRead(const void* bytes);
        static void LittleEndianWrite(void* bytes, int32_t value);
    };

    // PrepackedLoad(path, allocator, fileManager, tempHeapId): the payload of a
    // prepacked file found through the graphics paths, or null.
    void* PrepackedLoad(const char* path, Allocator* allocator, FileManager* fileManager, int tempHeapId);
}
