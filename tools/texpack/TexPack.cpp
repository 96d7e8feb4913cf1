// texpack: turns PNG artwork into the prepacked forms the engine loads
// without decoding, splitting or premultiplying at run time.
//
//   texpack tex <input.png> <output.tex> [--keep-colors]
//   texpack img <input.png> <output.img> [--keep-colors]
//
// ".tex": one texture, the whole bitmap. ".img": an image cut into
// power-of-two pieces (8 to 1024 pixels, steps of 256) exactly as the image
// manager cuts a PNG. Colours are premultiplied by alpha unless
// --keep-colors is given. Output is deterministic.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Allocator.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/Table.h"
#include "data/File.h"
#include "data/FileManagerStdio.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/BitmapManagerDefault.h"
#include "graphics/BitmapSegment.h"
#include "graphics/BitmapSplitter.h"
#include "graphics/TexturePrepacked.h"

using namespace Ambrel;

namespace
{
    typedef std::vector<unsigned char> Bytes;

    void Int32Put(Bytes& out, int32_t value)
    {
        unsigned char bytes[4];
        TexturePrepacked::LittleEndianWrite(bytes, value);
        out.insert(out.end(), bytes, bytes + 4);
    }

    // memcpy moves the float's bit pattern into an int32_t unchanged, so the exact float bits are
    // written rather than a converted integer.
    void FloatPut(Bytes& out, float value)
    {
        int32_t bits;
        memcpy(&bits, &value, 4);
        Int32Put(out, bits);
    }

    void BitmapPut(Bytes& out, Bitmap* bitmap)
    {
        const unsigned char* pixels = bitmap->DataGet();
        out.insert(out.end(), pixels, pixels + bitmap->DataSizeGet());
    }

    // The texture payload is format, width and height as three 32-bit values, then the raw pixel
    // bytes with no padding.
    Bytes TexturePayloadMake(Bitmap* bitmap)
    {
        Bytes payload;
        Int32Put(payload, bitmap->FormatGet());
        Int32Put(payload, bitmap->WidthGet());
        Int32Put(payload, bitmap->HeightGet());
        BitmapPut(payload, bitmap);
        return payload;
    }

    // Padding comes first so that each segment header starts on a 4-byte boundary; a payload of
    // 1030 bytes, for example, gets two zero bytes. The piece's width and height, six floats
    // (offset, two zeros, covered width and height) and the pixel byte count then come before the
    // pixels.
    void SegmentPut(Bytes& payload, Bitmap* bitmap, float offsetX, float offsetY, float width, float height)
    {
        while (payload.size() % 4)
            payload.push_back(0);
        Int32Put(payload, bitmap->WidthGet());
        Int32Put(payload, bitmap->HeightGet());
        FloatPut(payload, offsetX);
        FloatPut(payload, offsetY);
        FloatPut(payload, 0.0f);
        FloatPut(payload, 0.0f);
        FloatPut(payload, width);
        FloatPut(payload, height);
        Int32Put(payload, (int32_t)bitmap->DataSizeGet());
        BitmapPut(payload, bitmap);
    }

    bool ImagePayloadMake(Bitmap* bitmap, Bytes& payload)
    {
        bool success = false;
        Table<BitmapSegment>* segments = BitmapSplitter::Split(bitmap, &success, 8, 1024, 256, allocatorDefault, HEAP_DEFAULT, HEAP_DEFAULT);
        // A successful split can still return no table; in that case the whole bitmap is written
        // as one segment at offset 0, 0.
        if (!success)
            return false;
        // The segment count leads the payload, and is 1 in the unsplit case, so a reader knows how
        // many segment headers follow the format.
        Int32Put(payload, segments ? segments->SizeGet() : 1);
        Int32Put(payload, bitmap->FormatGet());
        if (!segments)
        {
            SegmentPut(payload, bitmap, 0.0f, 0.0f, (float)bitmap->WidthGet(), (float)bitmap->HeightGet());
            return true;
        }
        for (int i = 0; i < segments->SizeGet(); i++)
        {
            BitmapSegment& s = (*segments)[i];
            SegmentPut(payload, s.bitmap, (float)s.position.x, (float)s.position.y, (float)s.rect.width, (float)s.rect.height);
        }
        // The table is freed only after every piece's pixels have been copied, because SegmentPut
        // reads s.bitmap.
        BitmapSplitter::SegmentsFree(segments);
        return true;
    }

    int Usage()
    {
        fprintf(stderr, "usage: texpack tex|img <input.png> <output> [--keep-colors]\n");
        // Exit code 2 marks a bad command line; every other failure returns 1.
        return 2;
    }
}

int main(int argc, char** argv)
{
    // Diagnostics go to the console; no dialog ever waits.
    setenv("AMBREL_AUTOMATION", "1", 1);
    DebugOutputInit();
    if (argc < 4 || argc > 5)
        return Usage();
    bool image = strcmp(argv[1], "img") == 0;
    if (!image && strcmp(argv[1], "tex") != 0)
        return Usage();
    // A fifth argument is accepted only when it is exactly --keep-colors.
    bool keepColors = argc == 5 && strcmp(argv[4], "--keep-colors") == 0;
    if (argc == 5 && !keepColors)
        return Usage();

    FileManagerStdio files;
    files.Init(nullptr);
    File* input = files.Open(argv[2], FILE_OPEN_READ, HEAP_TEMP);
    if (!input)
        return 1;
    Bitmap* bitmap = theBitmapLoaderPNG.Load(input, allocatorDefault, HEAP_DEFAULT, HEAP_TEMP);
    // The input file is closed right after loading, whether or not decoding succeeded.
    files.Close(input);
    if (!bitmap)
    {
        fprintf(stderr, "texpack: %s is not a PNG the engine reads\n", argv[2]);
        return 1;
    }
    // Premultiplying happens before either payload is built, so .tex and .img outputs carry the
    // same pixels.
    if (!keepColors)
        bitmap->PreMultiplyAlpha();

    Bytes payload;
    bool made = true;
    if (image)
        made = ImagePayloadMake(bitmap, payload);
    else
        payload = TexturePayloadMake(bitmap);
    // The bitmap can be unloaded before the split result is checked, because the payload already
    // holds copies of its pixels.
    theBitmapManager.Unload(bitmap);
    if (!made)
    {
        fprintf(stderr, "texpack: unable to split %s\n", argv[2]);
        return 1;
    }

    int packedSize = 0;
    // The whole payload is compressed as one block; the result comes from allocatorDefault and is
    // freed there after writing.
    void* packed = TexturePrepacked::Deflate(payload.data(), (int)payload.size(), allocatorDefault, &packedSize);
    if (!packed)
    {
        fprintf(stderr, "texpack: unable to compress %s\n", argv[2]);
        return 1;
    }
    File* output = files.Open(argv[3], FILE_OPEN_WRITE, HEAP_TEMP);
    // The result of Close is combined with the write result, so a failure while closing also
    // counts as not written.
    bool written = output && output->Write(packed, packedSize) == packedSize;
    if (output)
        written = files.Close(output) && written;
    allocatorDefault->Free(packed);
    DebugOutputDeinit();
    if (!written)
    {
        fprintf(stderr, "texpack: unable to write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
