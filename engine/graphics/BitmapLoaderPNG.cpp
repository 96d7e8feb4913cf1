/*
 * Decodes 8-bit RGB and RGBA PNG files into bitmaps, and writes RGB and RGBA bitmaps back out.
 * Load builds a PNGDecoder, whose Run reads the signature, walks the chunks, feeds each IDAT piece
 * through DataAdd and ends with ImageFinish. The decoder owns every temporary buffer, the zlib
 * stream and the bitmap until Run hands the bitmap over, so any early return releases all of them
 * in its destructor. Plain images inflate straight into the bitmap row by row, interlaced ones
 * into a temporary buffer, and the raw-deflate variant only at the end. Save writes one IDAT chunk
 * whose length and CRC are patched in afterwards.
 */
#include "graphics/BitmapLoaderPNG.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include <zlib.h>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/File.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapManagerDefault.h"
#include "graphics/PNGRowFilter.h"

namespace Ambrel
{
    // What exactly is wrong with a damaged file is debug output (console and
    // log). The Warnings, and so the first-warning box, are the caller's
    // "unable to load" text and the loader's refusals of palettes, colour
    // types and damaged deflate data.

    BitmapLoaderPNG theBitmapLoaderPNG;

    namespace
    {
        const uint8_t PNG_SIGNATURE[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
        // A 4-byte chunk of type "CgBI": the raw-deflate, blue-green-red variant.
        const uint8_t CGBI_CHUNK_HEAD[8] = {0x00, 0x00, 0x00, 0x04, 0x43, 0x67, 0x42, 0x49};
        // The whole closing chunk, written byte for byte by Save after the image data.
        const uint8_t IEND_CHUNK[12] = {0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

        // Chunk data is read through a buffer of this size in pieces, and the collected
        // raw-deflate data grows from this size.
        const int CHUNK_BUFFER_SIZE = 65536;
        // Any chunk length above this is treated as damage, and Save never writes an IDAT longer
        // than this.
        const uint32_t CHUNK_LENGTH_MAX = 0x7FFFFFFFu;
        const uint32_t IHDR_LENGTH = 13;
        // Deflate cannot expand data by more than about 1032 to 1; an image
        // that would need more than that from its file is refused up front
        // instead of allocating for it.
        const int64_t INFLATE_RATIO_MAX = 1032;
        // The slack lets tiny files still decode small images: a 100-byte file may claim up to 100
        // x 1032 + 65536 = 168736 bytes of inflated stream.
        const int64_t INFLATE_SLACK = 65536;

        const int COLOR_TYPE_RGB = 2;
        const int COLOR_TYPE_RGBA = 6;

        // Adam7 passes: x start, y start, x step, y step.
        const int ADAM7_PASSES[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

        inline uint32_t BigEndianRead(const uint8_t* bytes)
        {
            return ((uint32_t)bytes[0] << 24) | ((uint32_t)bytes[1] << 16) | ((uint32_t)bytes[2] << 8) | (uint32_t)bytes[3];
        }

        inline void BigEndianWrite(uint8_t* bytes, uint32_t value)
        {
            bytes[0] = (uint8_t)(value >> 24);
            bytes[1] = (uint8_t)(value >> 16);
            bytes[2] = (uint8_t)(value >> 8);
            bytes[3] = (uint8_t)value;
        }

        inline bool ChunkTypeCheck(const uint8_t* type, const char* name)
        {
            return memcmp(type, name, 4) == 0;
        }

        // The zlib allocation callbacks send every zlib buffer to the temporary heap whose id
        // rides in the opaque pointer.
        voidpf ZlibAllocate(voidpf opaque, uInt items, uInt size)
        {
            return MemoryAllocateLogged((size_t)items * size, (int)(intptr_t)opaque, 16, "BitmapLoaderPNG", __LINE__);
        }

        void ZlibFree(voidpf, voidpf address)
        {
            MemoryFree(address);
        }

        // Zeroing the stream and installing the callbacks must come before inflateInit or
        // deflateInit, which use these fields.
        void ZlibStreamPrepare(z_stream* stream, int tempHeapId)
        {
            memset(stream, 0, sizeof(*stream));
            stream->zalloc = ZlibAllocate;
            stream->zfree = ZlibFree;
            stream->opaque = (voidpf)(intptr_t)tempHeapId;
        }

        // Size of one pass of an interlaced image along one axis.
        inline int64_t PassLengthGet(int64_t length, int start, int step)
        {
            // Counts the pixels one pass visits. Width 13 with start 4 and step 8 gives (13 - 4 +
            // 7) / 8 = 2, namely columns 4 and 12; a length no greater than start gives 0.
            return (length > start) ? (length - start + step - 1) / step : 0;
        }

        // Holds the state of one load. ChunksRead drives it, ImageStart prepares it at the first
        // IDAT, the inflate steps fill it, and ImageFinish checks and completes it.
        class PNGDecoder
        {
        public:
            PNGDecoder(File* file, Allocator* dataAllocator, int bitmapHeapId, int tempHeapId);
            ~PNGDecoder();

            Bitmap* Run();

        private:
            bool SignatureRead();
            bool ChunksRead();
            bool HeaderRead(uint32_t length);
            bool ImageStart();
            bool DataAdd(const uint8_t* input, uInt inputSize);
            bool CompressedAppend(const uint8_t* input, uInt inputSize);
            bool StreamInflate(const uint8_t* input, uInt inputSize);
            bool RowsInflate();
            bool DecodedInflate();
            bool TrailerInflate();
            bool InterlacedReconstruct();
            bool ImageFinish();
            void ZlibErrorReport(int result);
            void* TempAllocate(size_t size);

            File* file;
            Allocator* dataAllocator;
            int bitmapHeapId;
            int tempHeapId;

            // headerSeen blocks a second IHDR. imageStarted marks that IDAT processing began, so
            // that ImageStart runs only once.
            bool headerSeen;
            bool rawDeflate;
            uint32_t width;
            uint32_t height;
            int bitDepth;
            int colorType;
            int compressionMethod;
            int filterMethod;
            int interlaceMethod;
            // Stays -1 when the file size is unknown, which turns off the chunk-length and
            // inflate-ratio checks.
            int64_t fileSize;

            uint8_t* chunkBuffer;
            z_stream stream;
            bool streamActive;
            bool streamEnded;

            Bitmap* bitmap;
            bool imageStarted;
            // Set once every row (or every byte of the interlaced buffer) has been received; after
            // that, input only goes to TrailerInflate.
            bool complete;
            int bytesPerPixel;
            int64_t rowBytes;

            // Plain images are inflated straight into the bitmap's rows: row
            // y (with its filter-type byte) lands one byte before the row, on
            // the last byte of row y - 1, which is kept aside meanwhile.
            uint32_t rowIndex;
            // Bytes of the current row received so far, counting its filter-type byte, from 0 to
            // rowBytes + 1.
            int64_t rowFilled;
            // Row 0 has no previous row to lend a byte, so its filter type is inflated into this
            // field instead.
            uint8_t firstFilterType;
            uint8_t savedByte;

            // Interlaced images are inflated whole, then reconstructed pass by pass.
            uint8_t* decoded;
            int64_t decodedSize;
            int64_t decodedFilled;

            // The raw-deflate variant is collected first and inflated at the end.
            uint8_t* compressed;
            // Bytes collected so far, and the current allocation size, which grows by
            // CompressedAppend.
            int64_t compressedSize;
            int64_t compressedCapacity;
        };

        PNGDecoder::PNGDecoder(File* file, Allocator* dataAllocator, int bitmapHeapId, int tempHeapId)
            : file(file), dataAllocator(dataAllocator), bitmapHeapId(bitmapHeapId), tempHeapId(tempHeapId),
              headerSeen(false), rawDeflate(false), width(0), height(0), bitDepth(0), colorType(0),
              compressionMethod(0), filterMethod(0), interlaceMethod(0), fileSize(-1), chunkBuffer(nullptr),
              streamActive(false), streamEnded(false), bitmap(nullptr), imageStarted(false), complete(false),
              bytesPerPixel(0), rowBytes(0), rowIndex(0), rowFilled(0), firstFilterType(0), savedByte(0),
              decoded(nullptr), decodedSize(0), decodedFilled(0), compressed(nullptr), compressedSize(0),
              compressedCapacity(0)
        {
            // The stream is prepared here so the destructor and both init paths always start from
            // zeroed fields.
            ZlibStreamPrepare(&stream, tempHeapId);
        }

        PNGDecoder::~PNGDecoder()
        {
            // inflateEnd runs only if an inflateInit call succeeded.
            if (streamActive)
            {
                inflateEnd(&stream);
            }
            MemoryFree(chunkBuffer);
            MemoryFree(decoded);
            MemoryFree(compressed);
            if (bitmap)
            {
                // A bitmap that Run did not hand over is returned to the manager here.
                theBitmapManager.Unload(bitmap);
            }
        }

        void* PNGDecoder::TempAllocate(size_t size)
        {
            return MemoryAllocateLogged(size, tempHeapId, 16, "BitmapLoaderPNG", __LINE__);
        }

        void PNGDecoder::ZlibErrorReport(int result)
        {
            // A stream that asks for a preset dictionary is malformed here.
            WarningPrintf("ZLib error! %d\n", (result == Z_NEED_DICT) ? Z_DATA_ERROR : result);
        }

        Bitmap* PNGDecoder::Run()
        {
            if (!SignatureRead())
            {
                return nullptr;
            }
            chunkBuffer = (uint8_t*)TempAllocate(CHUNK_BUFFER_SIZE);
            if (!chunkBuffer)
            {
                return nullptr;
            }
            // ChunksRead returning true only means reading stopped cleanly; ImageFinish decides
            // whether the image is whole.
            if (!ChunksRead() || !ImageFinish())
            {
                return nullptr;
            }
            // Clearing the field keeps the destructor from unloading the bitmap being returned.
            Bitmap* result = bitmap;
            bitmap = nullptr;
            return result;
        }

        bool PNGDecoder::SignatureRead()
        {
            uint8_t head[16];
            // Reads 16 bytes so that, besides the signature, it can see whether the first chunk is
            // the 4-byte CgBI chunk.
            int got = file->Read(head, 16);
            if ((got < 8) || (memcmp(head, PNG_SIGNATURE, 8) != 0))
            {
                return false;
            }
            // The CgBI chunk's 4 data bytes and 4 CRC bytes are skipped, leaving the file at the
            // next chunk.
            if ((got == 16) && (memcmp(head + 8, CGBI_CHUNK_HEAD, 8) == 0))
            {
                uint8_t skipped[8];
                if (file->Read(skipped, 8) != 8)
                {
                    DebugPrintf("BitmapLoaderPNG::Load -- No image data.\n");
                    return false;
                }
                rawDeflate = true;
            }
            else if (got > 8)
            {
                // Otherwise the got - 8 bytes read past the signature are given back, so chunk
                // parsing starts right after it.
                if (!file->PositionSet(8 - got, 1))
                {
                    return false;
                }
            }
            int64_t size = file->SizeGet();
            // A size of zero or less is treated as unknown.
            fileSize = (size > 0) ? size : -1;
            return true;
        }

        bool PNGDecoder::ChunksRead()
        {
            for (;;)
            {
                uint8_t head[8];
                if (file->Read(head, 8) != 8)
                {
                    // A short read of a chunk head ends reading without error; ImageFinish then
                    // reports whatever is missing.
                    return true;  // the end of the file, or nothing more can be read
                }
                uint32_t length = BigEndianRead(head);
                const uint8_t* type = head + 4;
                if (length > CHUNK_LENGTH_MAX)
                {
                    DebugPrintf("BitmapLoaderPNG::Load -- Bad chunk length: %u\n", length);
                    return false;
                }
                // IEND stops the loop, and anything after it is never read.
                if (ChunkTypeCheck(type, "IEND"))
                {
                    return true;
                }
                if (fileSize > 0)
                {
                    int64_t position = file->PositionGet();
                    // The chunk's data plus its 4-byte CRC must fit in the file: at position 100,
                    // a 50-byte chunk in a 150-byte file needs 154 bytes and is refused.
                    if ((position >= 0) && (position + (int64_t)length + 4 > fileSize))
                    {
                        DebugPrintf("BitmapLoaderPNG::Load -- Chunk \"%.4s\" of %u bytes runs past the end of the file.\n", (const char*)type, length);
                        return false;
                    }
                }
                if (ChunkTypeCheck(type, "IHDR"))
                {
                    if (!HeaderRead(length))
                    {
                        return false;
                    }
                }
                else if (ChunkTypeCheck(type, "PLTE") || ChunkTypeCheck(type, "tRNS"))
                {
                    // Palette and transparency chunks are refused as soon as they are seen, even
                    // after the image data has begun.
                    WarningPrintf("BitmapLoaderPNG::Load -- Paletes not currently supported.\n");
                    return false;
                }
                else if (ChunkTypeCheck(type, "IDAT"))
                {
                    // The image is set up at the first IDAT only; later IDAT chunks continue the
                    // same stream.
                    if (!imageStarted && !ImageStart())
                    {
                        return false;
                    }
                    uint32_t remaining = length;
                    while (remaining > 0)
                    {
                        int piece = (remaining < (uint32_t)CHUNK_BUFFER_SIZE) ? (int)remaining : CHUNK_BUFFER_SIZE;
                        int got = file->Read(chunkBuffer, piece);
                        if ((got > 0) && !DataAdd(chunkBuffer, (uInt)got))
                        {
                            return false;
                        }
                        // A short read ends the chunk loop with success, and ImageFinish later
                        // judges whether enough data arrived.
                        if (got != piece)
                        {
                            return true;  // cut short: whatever arrived is all there is
                        }
                        remaining -= (uint32_t)piece;
                    }
                }
                else if (!file->PositionSet((int64_t)length, 1))
                {
                    return true;
                }
                uint8_t crc[4];
                // The four CRC bytes are read past; a short read ends the chunk loop.
                if (file->Read(crc, 4) != 4)
                {
                    return true;
                }
            }
        }

        bool PNGDecoder::HeaderRead(uint32_t length)
        {
            // An IHDR after the image data has begun is refused as well as a second one.
            if (headerSeen || imageStarted)
            {
                DebugPrintf("BitmapLoaderPNG::Load -- More than one IHDR chunk.\n");
                return false;
            }
            if (length != IHDR_LENGTH)
            {
                DebugPrintf("BitmapLoaderPNG::Load -- Bad IHDR chunk length: %u\n", length);
                return false;
            }
            uint8_t bytes[IHDR_LENGTH];
            if (file->Read(bytes, IHDR_LENGTH) != (int)IHDR_LENGTH)
            {
                DebugPrintf("BitmapLoaderPNG::Load -- IHDR chunk is cut short.\n");
                return false;
            }
            // The header fields are stored as read; ImageStart checks them once the image data
            // begins.
            width = BigEndianRead(bytes);
            height = BigEndianRead(bytes + 4);
            bitDepth = bytes[8];
            colorType = bytes[9];
            compressionMethod = bytes[10];
            filterMethod = bytes[11];
            interlaceMethod = bytes[12];
            headerSeen = true;
            return true;
        }

        // Checks the header once the image data begins (after any palette
        // chunks, so that those get their own message) and prepares the
        // bitmap and the stream.
        bool PNGDecoder::ImageStart()
        {
            // Set before the checks, so even a start that fails counts as having begun.
            imageStarted = true;
            if (!headerSeen)
            {
                DebugPrintf("BitmapLoaderPNG::Load -- Image data before the IHDR chunk.\n");
                return false;
            }
            if ((colorType != COLOR_TYPE_RGB) && (colorType != COLOR_TYPE_RGBA))
            {
                WarningPrintf("BitmapLoaderPNG::Load -- Unsupported color type: %d\n", colorType);
                return false;
            }
            if (bitDepth != 8)
            {
                DebugPrintf("BitmapLoaderPNG::Load -- Unsupported bit depth: %d\n", bitDepth);
                return false;
            }
            if (compressionMethod != 0)
            {
                DebugPrintf("BitmapLoaderPNG::Load -- Unsupported compression method: %d\n", compressionMethod);
                return false;
            }
            if (filterMethod != 0)
            {
                DebugPrintf("BitmapLoaderPNG::Load -- Unsupported filter method: %d\n", filterMethod);
                return false;
            }
            if ((interlaceMethod != 0) && (interlaceMethod != 1))
            {
                DebugPrintf("BitmapLoaderPNG::Load -- Unsupported interlace method: %d\n", interlaceMethod);
                return false;
            }
            // Both sides must fit in an int, which is what Bitmap and Point2I hold.
            if ((width == 0) || (height == 0) || (width > (uint32_t)INT_MAX) || (height > (uint32_t)INT_MAX))
            {
                DebugPrintf("BitmapLoaderPNG::Load -- Invalid image size: %u x %u\n", width, height);
                return false;
            }
            int format = (colorType == COLOR_TYPE_RGB) ? Bitmap::RGB8 : Bitmap::RGBA8;
            // Images whose pixel buffer would exceed the bitmap limit are refused here, before
            // anything is allocated.
            if (Bitmap::DataSizeCompute(format, (int)width, (int)height) < 0)
            {
                DebugPrintf("BitmapLoaderPNG::Load -- Image too large: %u x %u\n", width, height);
                return false;
            }
            bytesPerPixel = (colorType == COLOR_TYPE_RGB) ? 3 : 4;
            rowBytes = (int64_t)width * bytesPerPixel;

            // Each row carries one filter byte: a 100 x 50 RGBA image needs 50 x (400 + 1) = 20050
            // bytes.
            int64_t streamSize = (int64_t)height * (rowBytes + 1);
            if (interlaceMethod == 1)
            {
                streamSize = 0;
                for (int pass = 0; pass < 7; pass++)
                {
                    int64_t passWidth = PassLengthGet(width, ADAM7_PASSES[pass][0], ADAM7_PASSES[pass][2]);
                    int64_t passHeight = PassLengthGet(height, ADAM7_PASSES[pass][1], ADAM7_PASSES[pass][3]);
                    if (passWidth && passHeight)
                    {
                        // Empty passes add no rows and no filter bytes: a 1 x 1 RGB image has only
                        // the first pass, so its stream is 1 x (3 + 1) = 4 bytes.
                        streamSize += passHeight * (passWidth * bytesPerPixel + 1);
                    }
                }
            }
            // A 1000-byte file allows up to 1000 x 1032 + 65536 = 1097536 inflated bytes, so a
            // claimed 10000 x 10000 RGB image, needing 300010000, is refused before allocating.
            if ((fileSize > 0) && (streamSize > fileSize * INFLATE_RATIO_MAX + INFLATE_SLACK))
            {
                DebugPrintf("BitmapLoaderPNG::Load -- Image of %u x %u is too large for its file (%lld bytes).\n", width, height, (long long)fileSize);
                return false;
            }

            bitmap = theBitmapManager.BitmapCreate(format, bitmapHeapId);
            if (!bitmap)
            {
                return false;
            }
            if (!bitmap->Init(dataAllocator, Point2I((int)width, (int)height), format))
            {
                DebugPrintf("BitmapLoaderPNG::Load -- Unable to allocate a %u x %u bitmap.\n", width, height);
                return false;
            }
            if (interlaceMethod == 1)
            {
                // The interlaced buffer holds exactly the expected stream, and DecodedInflate
                // stops once it is full.
                decodedSize = streamSize;
                decoded = (uint8_t*)TempAllocate((size_t)decodedSize);
                if (!decoded)
                {
                    DebugPrintf("BitmapLoaderPNG::Load -- Unable to allocate %lld bytes for the image data.\n", (long long)decodedSize);
                    return false;
                }
            }
            // The raw-deflate variant starts its stream in ImageFinish, after all of its data has
            // been collected.
            if (!rawDeflate)
            {
                if (inflateInit(&stream) != Z_OK)
                {
                    return false;
                }
                streamActive = true;
            }
            return true;
        }

        bool PNGDecoder::DataAdd(const uint8_t* input, uInt inputSize)
        {
            if (rawDeflate)
            {
                return CompressedAppend(input, inputSize);
            }
            return StreamInflate(input, inputSize);
        }

        bool PNGDecoder::CompressedAppend(const uint8_t* input, uInt inputSize)
        {
            // Capacity doubles plus 64 KiB: the first append gives 65536 bytes, and outgrowing
            // that gives 196608.
            if (compressedSize + inputSize > compressedCapacity)
            {
                int64_t capacity = compressedCapacity * 2 + CHUNK_BUFFER_SIZE;
                while (capacity < compressedSize + inputSize)
                {
                    capacity *= 2;
                }
                // The old buffer is freed only after the new one exists and holds a copy, so a
                // failed growth keeps the data collected so far.
                uint8_t* grown = (uint8_t*)TempAllocate((size_t)capacity);
                if (!grown)
                {
                    return false;
                }
                if (compressed)
                {
                    memcpy(grown, compressed, (size_t)compressedSize);
                    MemoryFree(compressed);
                }
                compressed = grown;
                compressedCapacity = capacity;
            }
            memcpy(compressed + compressedSize, input, inputSize);
            compressedSize += inputSize;
            return true;
        }

        bool PNGDecoder::StreamInflate(const uint8_t* input, uInt inputSize)
        {
            // Once the stream has ended, any later IDAT bytes are ignored.
            if (streamEnded)
            {
                return true;  // anything after the stream is ignored
            }
            stream.next_in = (Bytef*)input;
            stream.avail_in = inputSize;
            // Input goes to the row or interlaced inflater until the image is complete; whatever
            // input is left then goes on to TrailerInflate in the same call.
            if (!complete && !((interlaceMethod == 1) ? DecodedInflate() : RowsInflate()))
            {
                return false;
            }
            return !complete || TrailerInflate();
        }

        // Once every row is there, the rest of the stream (normally just its
        // check value) is still inflated, so that damaged data is noticed.
        bool PNGDecoder::TrailerInflate()
        {
            // The trailer's output, if any, is written here and discarded.
            uint8_t scratch[1024];
            while (!streamEnded && (stream.avail_in > 0))
            {
                stream.next_out = scratch;
                stream.avail_out = sizeof(scratch);
                int result = inflate(&stream, Z_NO_FLUSH);
                if (result == Z_STREAM_END)
                {
                    streamEnded = true;
                }
                else if (result == Z_BUF_ERROR)
                {
                    return true;
                }
                else if (result != Z_OK)
                {
                    ZlibErrorReport(result);
                    return false;
                }
            }
            return true;
        }

        bool PNGDecoder::RowsInflate()
        {
            uint8_t* pixels = bitmap->DataGet();
            while (!complete)
            {
                uint8_t* rowStart = pixels + (int64_t)rowIndex * rowBytes;
                if (rowIndex == 0)
                {
                    // Row 0's filter byte goes to firstFilterType. Later bytes are placed so that
                    // byte k of the row's data, received as byte k + 1, lands at rowStart[k].
                    if (rowFilled == 0)
                    {
                        stream.next_out = &firstFilterType;
                        stream.avail_out = 1;
                    }
                    else
                    {
                        stream.next_out = rowStart + rowFilled - 1;
                        stream.avail_out = (uInt)(rowBytes + 1 - rowFilled);
                    }
                }
                else
                {
                    if (rowFilled == 0)
                    {
                        // For later rows the filter byte lands on rowStart[-1], the
                        // already-unfiltered last byte of the row above, so that byte is saved
                        // before it is overwritten.
                        savedByte = rowStart[-1];
                    }
                    stream.next_out = rowStart - 1 + rowFilled;
                    stream.avail_out = (uInt)(rowBytes + 1 - rowFilled);
                }
                uInt before = stream.avail_out;
                int result = inflate(&stream, Z_NO_FLUSH);
                // rowFilled grows by the bytes this call produced, which may stop in the middle of
                // a row.
                rowFilled += before - stream.avail_out;
                if (rowFilled == rowBytes + 1)
                {
                    int filterType = firstFilterType;
                    if (rowIndex > 0)
                    {
                        filterType = rowStart[-1];
                        // The borrowed byte must be restored before unfiltering, because the row
                        // above is passed in as previousRow and its last byte takes part.
                        rowStart[-1] = savedByte;
                    }
                    // The row above in the bitmap is already unfiltered, which is what Unfilter
                    // needs as its reference row.
                    const uint8_t* previousRow = (rowIndex > 0) ? rowStart - rowBytes : nullptr;
                    if (!PNGRowFilter::Unfilter(filterType, rowStart, previousRow, (int)rowBytes, bytesPerPixel))
                    {
                        DebugPrintf("BitmapLoaderPNG::Load -- Invalid row filter type %d in row %u.\n", filterType, rowIndex);
                        return false;
                    }
                    rowFilled = 0;
                    rowIndex++;
                    complete = (rowIndex == height);
                }
                // The stream may end before every row has arrived; complete stays false, and
                // ImageFinish reports the data as cut short.
                if (result == Z_STREAM_END)
                {
                    streamEnded = true;
                    return true;
                }
                if (result == Z_BUF_ERROR)
                {
                    return true;  // needs more input
                }
                if (result != Z_OK)
                {
                    ZlibErrorReport(result);
                    return false;
                }
                // With input used up and room still left in the row, this waits for the next piece
                // of data.
                if ((stream.avail_in == 0) && (stream.avail_out != 0))
                {
                    return true;
                }
            }
            return true;
        }

        bool PNGDecoder::DecodedInflate()
        {
            while (!complete)
            {
                int64_t space = decodedSize - decodedFilled;
                stream.next_out = decoded + decodedFilled;
                // avail_out is a uInt, so a buffer larger than UINT_MAX is filled over several
                // calls.
                stream.avail_out = (space > (int64_t)UINT_MAX) ? UINT_MAX : (uInt)space;
                uInt before = stream.avail_out;
                int result = inflate(&stream, Z_NO_FLUSH);
                decodedFilled += before - stream.avail_out;
                complete = (decodedFilled == decodedSize);
                if (result == Z_STREAM_END)
                {
                    streamEnded = true;
                    return true;
                }
                if (result == Z_BUF_ERROR)
                {
                    return true;
                }
                if (result != Z_OK)
                {
                    ZlibErrorReport(result);
                    return false;
                }
                if ((stream.avail_in == 0) && (stream.avail_out != 0))
                {
                    return true;
                }
            }
            return true;
        }

        bool PNGDecoder::InterlacedReconstruct()
        {
            uint8_t* pixels = bitmap->DataGet();
            // passRow walks the buffer in the same order that ImageStart sized it: pass by pass,
            // row by row, each row a filter byte and then passRowBytes.
            uint8_t* passRow = decoded;
            for (int pass = 0; pass < 7; pass++)
            {
                int xStart = ADAM7_PASSES[pass][0];
                int yStart = ADAM7_PASSES[pass][1];
                int xStep = ADAM7_PASSES[pass][2];
                int yStep = ADAM7_PASSES[pass][3];
                int64_t passWidth = PassLengthGet(width, xStart, xStep);
                int64_t passHeight = PassLengthGet(height, yStart, yStep);
                if (!passWidth || !passHeight)
                {
                    continue;
                }
                int64_t passRowBytes = passWidth * bytesPerPixel;
                // The first row of each pass has no row above it, so the reference row starts
                // empty for every pass.
                const uint8_t* previousRow = nullptr;
                for (int64_t y = 0; y < passHeight; y++)
                {
                    int filterType = passRow[0];
                    uint8_t* row = passRow + 1;
                    if (!PNGRowFilter::Unfilter(filterType, row, previousRow, (int)passRowBytes, bytesPerPixel))
                    {
                        DebugPrintf("BitmapLoaderPNG::Load -- Invalid row filter type %d in pass %d.\n", filterType, pass + 1);
                        return false;
                    }
                    // Pass pixel (x, y) lands at bitmap column xStart + x x xStep and row yStart +
                    // y x yStep. In the second pass, pixel 1 of row 0 goes to column 12 of row 0.
                    uint8_t* destination = pixels + ((yStart + y * yStep) * (int64_t)width + xStart) * bytesPerPixel;
                    int64_t destinationStep = (int64_t)xStep * bytesPerPixel;
                    for (int64_t x = 0; x < passWidth; x++)
                    {
                        memcpy(destination + x * destinationStep, row + x * bytesPerPixel, (size_t)bytesPerPixel);
                    }
                    // The reference for the next row is this pass row, unfiltered in place, not
                    // the bitmap.
                    previousRow = row;
                    passRow += passRowBytes + 1;
                }
            }
            return true;
        }

        bool PNGDecoder::ImageFinish()
        {
            if (!headerSeen)
            {
                DebugPrintf("BitmapLoaderPNG::Load -- No IHDR chunk.\n");
                return false;
            }
            if (!imageStarted)
            {
                DebugPrintf("BitmapLoaderPNG::Load -- No image data.\n");
                return false;
            }
            if (rawDeflate)
            {
                // Negative window bits make zlib read a raw deflate stream with no zlib header or
                // check value, as this variant stores it.
                if (inflateInit2(&stream, -15) != Z_OK)
                {
                    return false;
                }
                streamActive = true;
                // The collected data is inflated in one call, and avail_in cannot describe more
                // than UINT_MAX bytes.
                if (compressedSize > (int64_t)UINT_MAX)
                {
                    return false;
                }
                if (!StreamInflate(compressed, (uInt)compressedSize))
                {
                    return false;
                }
            }
            // Without every row, the image is refused even when the stream itself decoded cleanly.
            if (!complete)
            {
                DebugPrintf("BitmapLoaderPNG::Load -- Image data is cut short or corrupt.\n");
                return false;
            }
            if ((interlaceMethod == 1) && !InterlacedReconstruct())
            {
                return false;
            }
            if (rawDeflate)
            {
                // Stored blue-green-red: swap the first and third byte of every pixel.
                uint8_t* pixel = bitmap->DataGet();
                // The swap covers every pixel in the bitmap, after any interlaced reconstruction
                // has placed them.
                int64_t count = (int64_t)width * height;
                for (int64_t i = 0; i < count; i++, pixel += bytesPerPixel)
                {
                    uint8_t red = pixel[2];
                    pixel[2] = pixel[0];
                    pixel[0] = red;
                }
            }
            return true;
        }

        // Writes a whole chunk: length, type, data, CRC of type and data.
        bool ChunkWrite(File* file, const char* type, const uint8_t* data, uint32_t length)
        {
            uint8_t head[8];
            BigEndianWrite(head, length);
            memcpy(head + 4, type, 4);
            uLong crc = crc32(0L, head + 4, 4);
            if (length)
            {
                crc = crc32(crc, data, length);
            }
            uint8_t tail[4];
            BigEndianWrite(tail, (uint32_t)crc);
            // Any short write fails the whole chunk.
            return (file->Write(head, 8) == 8) && (!length || (file->Write(data, (int)length) == (int)length)) && (file->Write(tail, 4) == 4);
        }
    }

    BitmapLoaderPNG::~BitmapLoaderPNG()
    {
    }

    Bitmap* BitmapLoaderPNG::Load(File* file, Allocator* dataAllocator, int bitmapHeapId, int tempHeapId)
    {
        AMBREL_ASSERT(file);
        AMBREL_ASSERT(dataAllocator);
        if (!file || !dataAllocator)
        {
            return nullptr;
        }
        // The decoder lives only for this call; its destructor frees whatever Run did not hand
        // over.
        PNGDecoder decoder(file, dataAllocator, bitmapHeapId, tempHeapId);
        return decoder.Run();
    }

    bool BitmapLoaderPNG::Save(Bitmap* bitmap, File* file, int tempHeapId)
    {
        AMBREL_ASSERT(bitmap);
        AMBREL_ASSERT(file);
        if (!bitmap || !file)
        {
            return false;
        }
        int format = bitmap->FormatGet();
        int colorType;
        int pixelSize;
        // The native formats are written with their bytes in RGB or RGBA order, unchanged.
        if ((format == Bitmap::RGB8) || (format == Bitmap::RGB8_NATIVE))
        {
            colorType = COLOR_TYPE_RGB;
            pixelSize = 3;
        }
        else if ((format == Bitmap::RGBA8) || (format == Bitmap::RGBA8_NATIVE))
        {
            colorType = COLOR_TYPE_RGBA;
            pixelSize = 4;
        }
        else
        {
            WarningPrintf("BimapLoaderPNG::Save -- Format not supported: %d\n", format);
            return false;
        }
        int width = bitmap->WidthGet();
        int height = bitmap->HeightGet();
        const uint8_t* pixels = bitmap->DataGet();
        if (!pixels || (width <= 0) || (height <= 0))
        {
            return false;
        }

        if (file->Write(PNG_SIGNATURE, 8) != 8)
        {
            return false;
        }
        uint8_t header[IHDR_LENGTH];
        BigEndianWrite(header, (uint32_t)width);
        BigEndianWrite(header + 4, (uint32_t)height);
        // Bit depth 8, with compression, filter and interlace methods 0: plain rows, each with its
        // own filter byte.
        header[8] = 8;
        header[9] = (uint8_t)colorType;
        header[10] = 0;
        header[11] = 0;
        header[12] = 0;
        if (!ChunkWrite(file, "IHDR", header, IHDR_LENGTH))
        {
            return false;
        }

        // The IDAT header goes out with length 0 and is rewritten at the end.
        int64_t idatPosition = file->PositionGet();
        if ((idatPosition < 0) || !ChunkWrite(file, "IDAT", nullptr, 0) || !file->PositionSet(-4, 1))
        {
            return false;
        }

        int64_t rowBytes = (int64_t)width * pixelSize;
        // Each deflate call gets an output buffer of width x 8 bytes; the inner loop repeats while
        // a call fills it completely.
        int64_t outputSize = (int64_t)width * 8;
        uint8_t* rowBuffer = (uint8_t*)MemoryAllocateLogged((size_t)rowBytes + 1, tempHeapId, 16, "BitmapLoaderPNG", __LINE__);
        uint8_t* output = (uint8_t*)MemoryAllocateLogged((size_t)outputSize, tempHeapId, 16, "BitmapLoaderPNG", __LINE__);
        z_stream stream;
        ZlibStreamPrepare(&stream, tempHeapId);
        bool streamActive = false;
        // A row plus its filter byte must fit in the stream's uInt input count.
        bool success = rowBuffer && output && (rowBytes + 1 <= (int64_t)UINT_MAX);
        if (success)
        {
            // Window bits 15 give the zlib-wrapped stream that IDAT data holds, unlike the raw
            // stream read for CgBI files.
            success = (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK);
            streamActive = success;
        }
        uint32_t idatLength = 0;
        // The CRC starts with the chunk type and then takes in each compressed byte as it is
        // written.
        uLong crc = crc32(0L, (const Bytef*)"IDAT", 4);
        for (int y = 0; success && (y < height); y++)
        {
            // Every row is written with filter type 0, so its bytes are the pixels as they are.
            rowBuffer[0] = 0;
            memcpy(rowBuffer + 1, pixels + (int64_t)y * rowBytes, (size_t)rowBytes);
            stream.next_in = rowBuffer;
            stream.avail_in = (uInt)(rowBytes + 1);
            // Z_FINISH on the last row flushes everything and closes the stream.
            int flush = (y == height - 1) ? Z_FINISH : Z_NO_FLUSH;
            for (;;)
            {
                stream.next_out = output;
                stream.avail_out = (uInt)outputSize;
                int result = deflate(&stream, flush);
                if (result == Z_STREAM_ERROR)
                {
                    success = false;
                    break;
                }
                uInt produced = (uInt)outputSize - stream.avail_out;
                if (produced)
                {
                    // The chunk's length field is 32 bits, so output is stopped if it would pass
                    // CHUNK_LENGTH_MAX.
                    if ((idatLength + (uint64_t)produced > CHUNK_LENGTH_MAX) || (file->Write(output, (int)produced) != (int)produced))
                    {
                        success = false;
                        break;
                    }
                    crc = crc32(crc, output, produced);
                    idatLength += produced;
                }
                // For earlier rows, a call that leaves output space has taken all of its input;
                // the last row loops until deflate reports the stream end.
                if ((flush == Z_FINISH) ? (result == Z_STREAM_END) : (stream.avail_out != 0))
                {
                    break;
                }
            }
        }
        // The stream and both buffers are released on failure as well as on success.
        if (streamActive)
        {
            deflateEnd(&stream);
        }
        MemoryFree(rowBuffer);
        MemoryFree(output);
        if (!success)
        {
            return false;
        }

        uint8_t bytes[4];
        BigEndianWrite(bytes, idatLength);
        // The real length goes at the start of the IDAT chunk, and the CRC goes right after its
        // idatLength data bytes.
        if (!file->PositionSet(idatPosition, 0) || (file->Write(bytes, 4) != 4))
        {
            return false;
        }
        BigEndianWrite(bytes, (uint32_t)crc);
        if (!file->PositionSet(idatPosition + 8 + idatLength, 0) || (file->Write(bytes, 4) != 4))
        {
            return false;
        }
        // IEND follows directly after the patched CRC, which is the end of the data written.
        return file->Write(IEND_CHUNK, 12) == 12;
    }
}
