// ".tex" and ".img" files: the container (size and raw deflate stream) and,
// from the same bytes taken as a payload, the texture header and the image
// segments (the deflate stream would hide most payloads from the fuzzer).

#include "FuzzSupport.h"
#include "core/Allocator.h"
#include "graphics/ImagePrepacked.h"
#include "graphics/TexturePrepacked.h"

using namespace Ambrel;

namespace
{
    void PayloadParse(const void* payload, int size)
    {
        int format = 0;
        int width = 0;
        int height = 0;
        TexturePrepacked::TextureHeaderParse(payload, size, "Fuzz.tex", &format, &width, &height);

        // A negative segment count fails a check the loader keeps on purpose
        // (and then refuses the file): exactly those payloads are skipped.
        if (size >= 4 && TexturePrepacked::LittleEndianRead(payload) < 0)
            return;
        ImagePrepacked reader;
        if (!reader.Init(payload, size, "Fuzz.img"))
            return;
        for (int index = 0; index < reader.SegmentCountGet(); index++)
        {
            ImagePrepackedSegment segment;
            if (!reader.SegmentNext(&segment))
                break;
            FuzzTouch(segment.pixels, (size_t)segment.pixelsSize);
        }
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    int payloadSize = 0;
    void* payload = TexturePrepacked::Inflate(data, (int)size, allocatorDefault, "Fuzz.img", &payloadSize);
    if (payload)
    {
        PayloadParse(payload, payloadSize);
        allocatorDefault->Free(payload);
    }
    PayloadParse(data, (int)size);
    return 0;
}
