/*
 * Reads and writes the prepacked container: a 4-byte little-endian payload size followed by a raw
 * deflate stream. Load finds and loads the file through the graphics paths, Inflate checks the
 * stated size against the compressed length and then decompresses into a buffer from the caller's
 * allocator, and the loaded file is freed either way. Deflate builds the same container, and
 * TextureHeaderParse checks the 12-byte format, width and height header of a ".tex" payload
 * against the bytes that follow. zlib's own working memory comes from the temporary heap through
 * the two allocation hooks.
 */
#include "graphics/TexturePrepacked.h"

#include <climits>
#include <cstring>

#include <zlib.h>

#include "core/Allocator.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "graphics/Bitmap.h"

namespace Ambrel
{
    namespace
    {
        // Deflate expands by at most about 1032 to 1: a stated size beyond
        // that is a lie and is refused before anything is allocated for it.
        const int64_t INFLATE_RATIO_MAX = 1032;
        // Added to the ratio bound so tiny streams with fixed overhead are not refused.
        const int64_t INFLATE_SLACK = 1024;

        // zlib passes HEAP_TEMP through opaque; the byte count is computed in size_t.
        voidpf ZlibAllocate(voidpf opaque, uInt items, uInt size)
        {
            return MemoryAllocateLogged((size_t)items * size, (int)(intptr_t)opaque, 16, "TexturePrepacked", __LINE__);
        }

        void ZlibFree(voidpf, voidpf address)
        {
            MemoryFree(address);
        }
    }

    // Byte order is fixed regardless of the host: bytes 0x10 0x00 0x00 0x00 read as 16.
    int32_t TexturePrepacked::LittleEndianRead(const void* bytes)
    {
        const uint8_t* b = (const uint8_t*)bytes;
        return (int32_t)((uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24));
    }

    void TexturePrepacked::LittleEndianWrite(void* bytes, int32_t value)
    {
        uint8_t* b = (uint8_t*)bytes;
        uint32_t v = (uint32_t)value;
        b[0] = (uint8_t)v;
        b[1] = (uint8_t)(v >> 8);
        b[2] = (uint8_t)(v >> 16);
        b[3] = (uint8_t)(v >> 24);
    }

    void* TexturePrepacked::Inflate(const void* file, int fileSize, Allocator* allocator, const char* name, int* sizeOut)
    {
        if (!file || !allocator || (fileSize < HEADER_SIZE))
        {
            WarningPrintf("TexturePrepacked::Inflate -- File too short: \"%s\"\n", name ? name : "");
            return nullptr;
        }
        uint32_t size = (uint32_t)LittleEndianRead(file);
        int64_t compressedSize = fileSize - HEADER_SIZE;
        // A 100-byte file has 96 compressed bytes and may state up to 96 * 1032 + 1024 = 100096
        // bytes; the check runs before allocation, so an absurd size costs nothing.
        if ((size == 0) || (size > (uint32_t)INT_MAX) || ((int64_t)size > compressedSize * INFLATE_RATIO_MAX + INFLATE_SLACK))
        {
            WarningPrintf("TexturePrepacked::Inflate -- Stated size %u does not fit the data: \"%s\"\n", size, name ? name : "");
            return nullptr;
        }
        uint8_t* output = (uint8_t*)allocator->Allocate(size);
        if (!output)
        {
            WarningPrintf("TexturePrepacked::Inflate -- Unable to allocate %u bytes: \"%s\"\n", size, name ? name : "");
            return nullptr;
        }
        z_stream stream;
        memset(&stream, 0, sizeof(stream));
        stream.zalloc = ZlibAllocate;
        stream.zfree = ZlibFree;
        stream.opaque = (voidpf)(intptr_t)HEAP_TEMP;
        // A window of -15 selects a raw deflate stream with a 32 KB window, matching Deflate.
        if (inflateInit2(&stream, -15) != Z_OK)
        {
            allocator->Free(output);
            return nullptr;
        }
        stream.next_in = (Bytef*)file + HEADER_SIZE;
        stream.avail_in = (uInt)compressedSize;
        stream.next_out = output;
        stream.avail_out = size;
        int result = inflate(&stream, Z_FINISH);
        // The stream must end exactly at the stated size with all input used.
        bool success = (result == Z_STREAM_END) && (stream.avail_in == 0) && (stream.avail_out == 0);
        // inflateEnd runs on every path after a successful init, so zlib's memory is always
        // released.
        if (inflateEnd(&stream) != Z_OK)
        {
            success = false;
        }
        if (!success)
        {
            // The byte count shows how far inflation got before it stopped.
            WarningPrintf("TexturePrepacked::Inflate -- Damaged data (inflate result %d, %u of %u bytes): \"%s\"\n", result, size - stream.avail_out, size, name ? name : "");
            allocator->Free(output);
            return nullptr;
        }
        if (sizeOut)
        {
            *sizeOut = (int)size;
        }
        return output;
    }

    void* TexturePrepacked::Load(const char* path, Allocator* allocator, FileManager* fileManager, int tempHeapId, int* sizeOut)
    {
        // The existence check lets a missing file return null quietly, without a load attempt or
        // warning.
        if (!path || !allocator || !fileManager || !fileManager->GraphicsPathFind(path, nullptr, 0))
        {
            return nullptr;
        }
        int fileSize = 0;
        void* file = fileManager->GraphicsPathLoad(path, &fileSize, 16, tempHeapId, HEAP_TEMP, nullptr, 0);
        if (!file)
        {
            return nullptr;
        }
        void* payload = Inflate(file, fileSize, allocator, path, sizeOut);
        // The returned payload is a separate buffer, so the loaded file can be freed at once.
        fileManager->LoadFree(file);
        return payload;
    }

    void* TexturePrepacked::Deflate(const void* payload, int payloadSize, Allocator* allocator, int* sizeOut)
    {
        if (!payload || (payloadSize <= 0) || !allocator)
        {
            return nullptr;
        }
        z_stream stream;
        memset(&stream, 0, sizeof(stream));
        stream.zalloc = ZlibAllocate;
        stream.zfree = ZlibFree;
        stream.opaque = (voidpf)(intptr_t)HEAP_TEMP;
        // Raw deflate at best compression with memory level 9; the -15 window must match what
        // Inflate uses.
        if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        {
            return nullptr;
        }
        // deflateBound gives the largest output for this size and these settings, so one Z_FINISH
        // call has room to finish.
        uLong bound = deflateBound(&stream, (uLong)payloadSize);
        // The check keeps the total size, reported as an int, within range.
        if (bound + HEADER_SIZE > (uLong)INT_MAX)
        {
            deflateEnd(&stream);
            return nullptr;
        }
        uint8_t* output = (uint8_t*)allocator->Allocate(bound + HEADER_SIZE);
        if (!output)
        {
            deflateEnd(&stream);
            return nullptr;
        }
        // The uncompressed size goes in the header, which Inflate later requires to match exactly.
        LittleEndianWrite(output, payloadSize);
        stream.next_in = (Bytef*)payload;
        stream.avail_in = (uInt)payloadSize;
        stream.next_out = output + HEADER_SIZE;
        stream.avail_out = (uInt)bound;
        int result = deflate(&stream, Z_FINISH);
        int written = (int)stream.total_out;
        deflateEnd(&stream);
        if (result != Z_STREAM_END)
        {
            allocator->Free(output);
            return nullptr;
        }
        if (sizeOut)
        {
            *sizeOut = written + HEADER_SIZE;
        }
        return output;
    }

    bool TexturePrepacked::TextureHeaderParse(const void* payload, int payloadSize, const char* name, int* formatOut, int* widthOut, int* heightOut)
    {
        const uint8_t* bytes = (const uint8_t*)payload;
        if (!bytes || (payloadSize < TEXTURE_HEADER_SIZE))
        {
            WarningPrintf("TexturePrepacked::TextureHeaderParse -- Texture header cut short: \"%s\"\n", name ? name : "");
            return false;
        }
        int format = LittleEndianRead(bytes);
        int width = LittleEndianRead(bytes + 4);
        int height = LittleEndianRead(bytes + 8);
        int64_t dataSize = Bitmap::DataSizeCompute(format, width, height);
        // Bitmap::DataSizeCompute decides whether the format is known; a non-positive result
        // refuses the payload.
        if ((width <= 0) || (height <= 0) || (dataSize <= 0))
        {
            WarningPrintf("TexturePrepacked::TextureHeaderParse -- Bad format or size (%d, %d x %d): \"%s\"\n", format, width, height, name ? name : "");
            return false;
        }
        // Pixel data beyond the stated size is allowed; only too little is refused. The outputs
        // are written only on success.
        if (dataSize > (int64_t)payloadSize - TEXTURE_HEADER_SIZE)
        {
            WarningPrintf("TexturePrepacked::TextureHeaderParse -- Pixel data cut short (%d of %lld bytes): \"%s\"\n", payloadSize - TEXTURE_HEADER_SIZE, (long long)dataSize, name ? name : "");
            return false;
        }
        *formatOut = format;
        *widthOut = width;
        *heightOut = height;
        return true;
    }

    // The same as TexturePrepacked::Load, without the payload size.
    void* PrepackedLoad(const char* path, Allocator* allocator, FileManager* fileManager, int tempHeapId)
    {
        return TexturePrepacked::Load(path, allocator, fileManager, tempHeapId, nullptr);
    }
}
