// The PNG reader and writer: every row filter, interlacing, the raw-deflate
// variant, save/load round trips and refusal of malformed files.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "OutputCapture.h"
#include "core/Allocator.h"
#include "core/Memory.h"
#include "data/File.h"
#include "data/FileManagerStdio.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/BitmapManagerDefault.h"
#include "graphics/PNGScreenshotWriter.h"

using namespace Ambrel;

namespace
{
    // Byte buffers used to build PNG files by hand and to inspect what the writer produced.
    typedef std::vector<uint8_t> Bytes;

    // Appends big-endian, as PNG stores every 32-bit field. For example, 0x0000010A appends 00 00
    // 01 0A.
    void Put32(Bytes& out, uint32_t value)
    {
        out.push_back((uint8_t)(value >> 24));
        out.push_back((uint8_t)(value >> 16));
        out.push_back((uint8_t)(value >> 8));
        out.push_back((uint8_t)value);
    }

    // Reverses Put32 for four bytes at p. The caller checks that four bytes are there.
    uint32_t Get32(const uint8_t* p)
    {
        return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
    }

    // Writes one chunk as length, type, data and then a CRC-32. The CRC covers type and data but
    // not the length, which is why typeAt marks where the type starts and the CRC spans
    // data.size()+4 bytes. type must point at four characters.
    void ChunkPut(Bytes& out, const char* type, const Bytes& data)
    {
        Put32(out, (uint32_t)data.size());
        size_t typeAt = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        Put32(out, (uint32_t)crc32(0, out.data() + typeAt, (uInt)(data.size() + 4)));
    }

    // Picks whichever of left (a), up (b) and up-left (c) lies nearest to a+b-c, preferring a,
    // then b, on ties. For example, a=10, b=20, c=15 gives p=15 with distances 5, 5 and 0, so c=15
    // is returned.
    int Paeth(int a, int b, int c)
    {
        int p = a + b - c;
        int pa = abs(p - a), pb = abs(p - b), pc = abs(p - c);
        if (pa <= pb && pa <= pc)
            return a;
        return pb <= pc ? b : c;
    }

    // Filters rows of a (sub)image; filter -1 cycles through all five.
    Bytes RowsFilter(const Bytes& pixels, int width, int height, int bpp, int filter)
    {
        // Each output row is its filter byte followed by rowBytes bytes, each being the pixel byte
        // minus its prediction, wrapped mod 256 by the cast. With filter -1, row y uses y%5, so
        // rows 0..4 use types 0..4 and then repeat.
        Bytes out;
        int rowBytes = width * bpp;
        for (int y = 0; y < height; y++)
        {
            int f = filter < 0 ? y % 5 : filter;
            out.push_back((uint8_t)f);
            const uint8_t* row = &pixels[(size_t)y * rowBytes];
            // The first row has no row above, so the up and up-left predictions are zero there.
            const uint8_t* up = y ? row - rowBytes : nullptr;
            for (int i = 0; i < rowBytes; i++)
            {
                // Bytes of the row's first pixel have no left neighbour, so a and c are zero for i
                // < bpp.
                int a = i >= bpp ? row[i - bpp] : 0;
                int b = up ? up[i] : 0;
                int c = (up && i >= bpp) ? up[i - bpp] : 0;
                // Type 3 averages with integer division: a=255 and b=0 predict 127.
                int pred = f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : f == 4 ? Paeth(a, b, c) : 0;
                out.push_back((uint8_t)(row[i] - pred));
            }
        }
        return out;
    }

    // Controls how Encode builds a PNG. Chunks in `before` go between IHDR and IDAT.
    struct EncodeOptions
    {
        int filter = 0;            // -1: cycle through all five
        bool interlace = false;
        int colorType = -1;        // default from the channel count
        // colorType and bitDepth only go into IHDR. The pixel bytes stay 8-bit with `channels` per
        // pixel either way, which is how the malformed cases get headers that disagree with their
        // data.
        int bitDepth = 8;
        int idatPiece = 0;         // split IDAT into chunks of this many bytes
        bool rawDeflate = false;   // the CgBI variant (pixels given as RGB(A), stored BGR(A))
        std::vector<std::pair<std::string, Bytes>> before;  // chunks before IDAT
    };

    // Level 9; windowBits -15 gives raw deflate with no zlib header or check value, and 15 gives
    // the zlib-wrapped stream. The output buffer is sized from deflateBound plus slack so that a
    // single Z_FINISH call completes the stream. The result is then cut to total_out.
    Bytes Deflate(const Bytes& data, bool raw)
    {
        z_stream s;
        memset(&s, 0, sizeof(s));
        deflateInit2(&s, 9, Z_DEFLATED, raw ? -15 : 15, 8, Z_DEFAULT_STRATEGY);
        Bytes out(deflateBound(&s, data.size()) + 16);
        s.next_in = (Bytef*)data.data();
        s.avail_in = (uInt)data.size();
        s.next_out = out.data();
        s.avail_out = (uInt)out.size();
        // The check sits inside the helper, so a stream that did not finish in one call fails the
        // calling test.
        EXPECT_EQ(Z_STREAM_END, deflate(&s, Z_FINISH));
        out.resize(s.total_out);
        deflateEnd(&s);
        return out;
    }

    // Builds a whole PNG byte by byte. It swaps red and blue for the raw variant, filters the rows
    // (pass by pass when interlaced) and compresses the concatenated result. It then writes the
    // signature, an optional CgBI chunk, IHDR, any extra chunks, the IDAT pieces and IEND.
    Bytes Encode(const Bytes& pixels, int width, int height, int channels, const EncodeOptions& o = EncodeOptions())
    {
        Bytes stored = pixels;
        // Swaps bytes 0 and 2 of each pixel. The i+2 bound stops before any trailing partial
        // pixel.
        if (o.rawDeflate)
            for (size_t i = 0; i + 2 < stored.size(); i += channels)
                std::swap(stored[i], stored[i + 2]);
        Bytes filtered;
        if (!o.interlace)
            filtered = RowsFilter(stored, width, height, channels, o.filter);
        else
        {
            // Each entry is one interlace pass as {x start, y start, x step, y step}.
            static const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
            for (auto& p : passes)
            {
                // Ceiling division gives the pass's size. With width 7 and pass {4,0,8,8},
                // (7-4+8-1)/8 = 1 column; a start at or past the edge gives 0.
                int pw = width > p[0] ? (width - p[0] + p[2] - 1) / p[2] : 0;
                int ph = height > p[1] ? (height - p[1] + p[3] - 1) / p[3] : 0;
                // An empty pass adds no bytes at all, not even filter bytes.
                if (!pw || !ph)
                    continue;
                Bytes sub;
                for (int y = 0; y < ph; y++)
                    for (int x = 0; x < pw; x++)
                        for (int c = 0; c < channels; c++)
                            sub.push_back(stored[((size_t)(p[1] + y * p[3]) * width + p[0] + x * p[2]) * channels + c]);
                // Each pass is filtered as its own small image, so its first row has no row above.
                Bytes f = RowsFilter(sub, pw, ph, channels, o.filter);
                filtered.insert(filtered.end(), f.begin(), f.end());
            }
        }
        Bytes z = Deflate(filtered, o.rawDeflate);

        Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        if (o.rawDeflate)
            ChunkPut(out, "CgBI", Bytes{0x50, 0x00, 0x20, 0x02});
        Bytes ihdr;
        Put32(ihdr, (uint32_t)width);
        Put32(ihdr, (uint32_t)height);
        ihdr.push_back((uint8_t)o.bitDepth);
        // Without an explicit colorType, 3 channels give type 2 and any other count gives 6.
        ihdr.push_back((uint8_t)(o.colorType >= 0 ? o.colorType : channels == 3 ? 2 : 6));
        // Compression and filter methods are 0; the interlace byte is 1 when the layout is
        // interlaced.
        ihdr.push_back(0);
        ihdr.push_back(0);
        ihdr.push_back(o.interlace ? 1 : 0);
        ChunkPut(out, "IHDR", ihdr);
        for (auto& c : o.before)
            ChunkPut(out, c.first.c_str(), c.second);
        // idatPiece 0 writes one IDAT holding all of z. Otherwise z is cut up: 23 bytes in pieces
        // of 5 give chunks of 5, 5, 5, 5 and 3.
        size_t piece = o.idatPiece ? (size_t)o.idatPiece : z.size();
        for (size_t at = 0; at < z.size(); at += piece)
            ChunkPut(out, "IDAT", Bytes(z.begin() + at, z.begin() + std::min(z.size(), at + piece)));
        ChunkPut(out, "IEND", Bytes());
        return out;
    }

    // Gradients, noise and flat areas, like real artwork.
    Bytes PixelsMake(int width, int height, int channels, unsigned seed)
    {
        // The output is fully determined by the seed, so a failing case can be reproduced.
        std::mt19937 random(seed);
        Bytes pixels((size_t)width * height * channels);
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                for (int c = 0; c < channels; c++)
                {
                    // The base value is a diagonal gradient: x=0, y=0, c=1 gives 50. 4x4 blocks
                    // where (x/4+y/4)%3 == 1 (for example x 4..7, y 0..3) become noise. Otherwise
                    // columns 24..31 of every 32 become a flat 200.
                    uint8_t v = (x * 7 + y * 3 + c * 50) & 0xFF;
                    if ((x / 4 + y / 4) % 3 == 1)
                        v = (uint8_t)random();
                    else if ((x / 8) % 4 == 3)
                        v = 200;
                    pixels[((size_t)y * width + x) * channels + c] = v;
                }
        return pixels;
    }

    // Each test gets a fresh folder with a Graphics subfolder and a file manager rooted there.
    class PngTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The process id and the test name keep concurrent runs and separate tests out of each
            // other's files. Anything left by an earlier run is removed first.
            folder = std::filesystem::temp_directory_path() / ("ambrel_png_" + std::to_string(getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder / "Graphics");
            ASSERT_TRUE(files.Init(folder.string().c_str()));
        }

        void TearDown() override
        {
            files.Deinit();
            std::filesystem::remove_all(folder);
        }

        // Writes through stdio rather than the file manager, so tests control every byte on disk.
        // An empty buffer still creates an empty file, because only the write is skipped.
        void FileWrite(const char* name, const Bytes& bytes)
        {
            FILE* f = fopen((folder / name).string().c_str(), "wb");
            ASSERT_TRUE(f);
            if (!bytes.empty())
                fwrite(bytes.data(), 1, bytes.size(), f);
            fclose(f);
        }

        // A missing file gives an empty buffer.
        Bytes FileRead(const char* name)
        {
            FILE* f = fopen((folder / name).string().c_str(), "rb");
            Bytes bytes;
            if (!f)
                return bytes;
            int c;
            while ((c = fgetc(f)) != EOF)
                bytes.push_back((uint8_t)c);
            fclose(f);
            return bytes;
        }

        // The loader reads from a File, so the bytes go through "image.png" first. A refusal
        // returns null. A result must be released with theBitmapManager.Unload.
        Bitmap* Decode(const Bytes& bytes)
        {
            FileWrite("image.png", bytes);
            File* file = files.Open("image.png", FILE_OPEN_READ, HEAP_TEMP);
            EXPECT_TRUE(file);
            if (!file)
                return nullptr;
            Bitmap* bitmap = theBitmapLoaderPNG.Load(file, allocatorDefault, HEAP_DEFAULT, HEAP_TEMP);
            files.Close(file);
            return bitmap;
        }

        // Returns false if the file cannot be opened or the loader refuses the bitmap.
        bool Save(Bitmap* bitmap, const char* name)
        {
            File* file = files.Open(name, FILE_OPEN_WRITE, HEAP_TEMP);
            EXPECT_TRUE(file);
            if (!file)
                return false;
            bool saved = theBitmapLoaderPNG.Save(bitmap, file, HEAP_TEMP);
            files.Close(file);
            return saved;
        }

        // Copies DataSizeGet bytes, so comparing with the source pixels checks both the size and
        // the content.
        static Bytes PixelsGet(Bitmap* bitmap)
        {
            return Bytes(bitmap->DataGet(), bitmap->DataGet() + bitmap->DataSizeGet());
        }

        std::filesystem::path folder;
        FileManagerStdio files;
    };

    TEST_F(PngTest, DecodesEveryFilterPlainAndInterlaced)
    {
        // 1x1 and 2x3 leave several interlace passes empty; 33x17 and 64x9 give passes with
        // partial last rows and columns.
        const int sizes[][2] = {{1, 1}, {2, 3}, {7, 5}, {33, 17}, {64, 9}};
        for (int channels = 3; channels <= 4; channels++)
            for (auto& size : sizes)
                for (int filter = -1; filter <= 4; filter++)
                    for (int interlace = 0; interlace <= 1; interlace++)
                    {
                        SCOPED_TRACE(testing::Message() << channels << " channels " << size[0] << "x" << size[1] << " filter " << filter << " interlace " << interlace);
                        // The seed changes with the filter and the width, so the images differ
                        // between cases.
                        Bytes pixels = PixelsMake(size[0], size[1], channels, (unsigned)(filter + 7 * size[0]));
                        EncodeOptions options;
                        options.filter = filter;
                        options.interlace = interlace != 0;
                        options.idatPiece = (filter == -1) ? 5 : 0;  // rows spread over many tiny chunks
                        Bitmap* bitmap = Decode(Encode(pixels, size[0], size[1], channels, options));
                        ASSERT_TRUE(bitmap);
                        EXPECT_EQ(channels == 3 ? Bitmap::RGB8 : Bitmap::RGBA8, bitmap->FormatGet());
                        EXPECT_EQ(size[0], bitmap->WidthGet());
                        EXPECT_EQ(size[1], bitmap->HeightGet());
                        // Exact equality also shows that the loaded rows are packed with no
                        // padding.
                        EXPECT_EQ(pixels, PixelsGet(bitmap));
                        theBitmapManager.Unload(bitmap);
                    }
    }

    // The encoder stores this variant with red and blue swapped, so equality with the given pixels
    // proves the loader swaps them back.
    TEST_F(PngTest, RawDeflateVariantSwapsRedAndBlue)
    {
        for (int channels = 3; channels <= 4; channels++)
        {
            Bytes pixels = PixelsMake(19, 11, channels, 5);
            EncodeOptions options;
            options.rawDeflate = true;
            options.filter = -1;
            Bitmap* bitmap = Decode(Encode(pixels, 19, 11, channels, options));
            ASSERT_TRUE(bitmap);
            EXPECT_EQ(pixels, PixelsGet(bitmap));
            theBitmapManager.Unload(bitmap);
        }
    }

    TEST_F(PngTest, SaveLoadRoundTripForEveryWritableFormat)
    {
        // Native formats are saved too, but they load back as RGB8 or RGBA8 chosen by pixel size.
        const int formats[] = {Bitmap::RGB8, Bitmap::RGBA8, Bitmap::RGB8_NATIVE, Bitmap::RGBA8_NATIVE};
        const int sizes[][2] = {{1, 1}, {61, 13}, {300, 2}};
        for (int format : formats)
            for (auto& size : sizes)
            {
                SCOPED_TRACE(testing::Message() << "format " << format << " " << size[0] << "x" << size[1]);
                Bitmap source;
                ASSERT_TRUE(source.Init(allocatorDefault, Point2I(size[0], size[1]), format));
                // Using PixelSizeGet as the channel count makes the generated pixels fill the
                // bitmap exactly.
                Bytes pixels = PixelsMake(size[0], size[1], source.PixelSizeGet(), 11);
                memcpy(source.DataGet(), pixels.data(), pixels.size());
                ASSERT_TRUE(Save(&source, "saved.png"));

                File* file = files.Open("saved.png", FILE_OPEN_READ, HEAP_TEMP);
                ASSERT_TRUE(file);
                Bitmap* loaded = theBitmapLoaderPNG.Load(file, allocatorDefault, HEAP_DEFAULT, HEAP_TEMP);
                files.Close(file);
                ASSERT_TRUE(loaded);
                EXPECT_EQ(source.PixelSizeGet() == 3 ? Bitmap::RGB8 : Bitmap::RGBA8, loaded->FormatGet());
                EXPECT_EQ(pixels, PixelsGet(loaded));
                theBitmapManager.Unload(loaded);
            }
    }

    TEST_F(PngTest, SavedFileIsSignatureHeaderOneDataChunkAndEnd)
    {
        Bitmap source;
        ASSERT_TRUE(source.Init(allocatorDefault, Point2I(1, 1), Bitmap::RGB8));
        source.DataGet()[0] = 10;
        source.DataGet()[1] = 20;
        source.DataGet()[2] = 30;
        ASSERT_TRUE(Save(&source, "one.png"));
        Bytes bytes = FileRead("one.png");
        // Smallest possible size: 8 signature bytes, a 25-byte IHDR chunk, an empty 12-byte IDAT
        // and a 12-byte IEND; real data makes it larger.
        ASSERT_GT(bytes.size(), 8u + 25u + 12u + 12u);
        EXPECT_EQ(0, memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8));
        std::vector<std::string> types;
        size_t at = 8;
        // Walks the chunks, each 12 bytes of length, type and CRC around its data, and checks
        // every CRC against type plus data.
        while (at + 12 <= bytes.size())
        {
            uint32_t length = Get32(&bytes[at]);
            ASSERT_LE(at + 12 + length, bytes.size());
            types.push_back(std::string((const char*)&bytes[at + 4], 4));
            EXPECT_EQ(crc32(0, &bytes[at + 4], length + 4), Get32(&bytes[at + 8 + length])) << types.back();
            at += 12 + length;
        }
        // The walk must end exactly at the file's end, with no trailing bytes.
        EXPECT_EQ(bytes.size(), at);
        EXPECT_EQ((std::vector<std::string>{"IHDR", "IDAT", "IEND"}), types);
        // IHDR data starts at offset 16, after the signature, the length and the type: width 1,
        // height 1, depth 8, colour type 2, then compression, filter and interlace 0.
        const uint8_t ihdr[] = {0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0};
        EXPECT_EQ(0, memcmp(&bytes[16], ihdr, sizeof(ihdr)));
    }

    TEST_F(PngTest, SaveRefusesFormatsWithoutPngForm)
    {
        OutputCapture capture;
        Bitmap source;
        ASSERT_TRUE(source.Init(allocatorDefault, Point2I(2, 2), Bitmap::RGBA4));
        source.Clear();
        EXPECT_FALSE(Save(&source, "no.png"));
        // The warning carries the format's numeric value.
        EXPECT_TRUE(capture.WarningContains("BimapLoaderPNG::Save -- Format not supported: 2\n"));
    }

    // Each malformed file gives null, the named message (none for a file that
    // is not a PNG at all) and no access outside the buffers.
    TEST_F(PngTest, MalformedFilesAreRefused)
    {
        Bytes pixels = PixelsMake(16, 8, 4, 3);
        Bytes good = Encode(pixels, 16, 8, 4);
        // ihdrAt is the offset just after the signature. The IHDR data starts 8 bytes later, at
        // ihdrAt+8.
        const size_t ihdrAt = 8;               // length of the IHDR chunk
        // idatAt is the 8 signature bytes plus the IHDR chunk: 4 length, 4 type, 13 data and 4 CRC
        // bytes.
        const size_t idatAt = 8 + 25;          // length of the IDAT chunk
        uint32_t idatLength = Get32(&good[idatAt]);

        struct Case
        {
            const char* name;
            Bytes bytes;
            const char* warning;  // null: no message at all
        };
        std::vector<Case> cases;
        // Re-encodes the same 16x8 RGBA pixels with the given colour type and depth, then
        // overwrites width, height and interlace inside the IHDR data. Only the header is changed;
        // the pixel data is the same as before.
        auto withHeader = [&](uint32_t width, uint32_t height, int colorType, int bitDepth, int interlace) {
            EncodeOptions o;
            o.colorType = colorType;
            o.bitDepth = bitDepth;
            Bytes bytes = Encode(pixels, 16, 8, 4, o);
            bytes[ihdrAt + 8] = (uint8_t)(width >> 24);
            bytes[ihdrAt + 9] = (uint8_t)(width >> 16);
            bytes[ihdrAt + 10] = (uint8_t)(width >> 8);
            bytes[ihdrAt + 11] = (uint8_t)width;
            bytes[ihdrAt + 12] = (uint8_t)(height >> 24);
            bytes[ihdrAt + 13] = (uint8_t)(height >> 16);
            bytes[ihdrAt + 14] = (uint8_t)(height >> 8);
            bytes[ihdrAt + 15] = (uint8_t)height;
            bytes[ihdrAt + 20] = (uint8_t)interlace;
            return bytes;
        };

        Bytes wrongSignature = good;
        wrongSignature[1] = 'Q';
        cases.push_back({"wrong signature", wrongSignature, nullptr});
        cases.push_back({"empty file", Bytes(), nullptr});
        cases.push_back({"signature only", Bytes(good.begin(), good.begin() + 8), "No IHDR chunk"});

        Bytes badLength = good;
        // Setting the top byte of the IDAT length adds 2^31 to it.
        badLength[idatAt] = 0x80;
        cases.push_back({"chunk length over 2^31", badLength, "Bad chunk length: 2147484160"});
        Bytes badHeaderLength = good;
        // Changes the low byte of the IHDR length from 13 to 12.
        badHeaderLength[ihdrAt + 3] = 12;
        cases.push_back({"IHDR of 12 bytes", badHeaderLength, "Bad IHDR chunk length: 12"});

        // Keeps the IDAT header and half of its data.
        cases.push_back({"IDAT cut in the middle", Bytes(good.begin(), good.begin() + idatAt + 8 + idatLength / 2), "runs past the end of the file"});
        // Keeps the IDAT length, its type and two data bytes.
        cases.push_back({"IDAT cut after its first bytes", Bytes(good.begin(), good.begin() + idatAt + 10), "runs past the end of the file"});
        Bytes pastEnd(good.begin(), good.begin() + idatAt);
        // Declares 100000 bytes, but only the real data follows.
        Put32(pastEnd, 100000);
        pastEnd.insert(pastEnd.end(), good.begin() + idatAt + 4, good.end());
        cases.push_back({"IDAT longer than the file", pastEnd, "Chunk \"IDAT\" of 100000 bytes runs past the end of the file.\n"});
        Bytes skippedPastEnd(good.begin(), good.begin() + idatAt);
        // An ancillary chunk that declares far more bytes than the file holds, followed by only
        // three bytes. It must be refused rather than skipped.
        Put32(skippedPastEnd, 0x7FFFFFF0);
        skippedPastEnd.insert(skippedPastEnd.end(), {'t', 'E', 'X', 't', 1, 2, 3});
        cases.push_back({"ancillary chunk past the end", skippedPastEnd, "Chunk \"tEXt\" of 2147483632 bytes runs past the end of the file.\n"});
        {
            // A complete, valid zlib stream of half the filtered bytes: 8 rows of 65 give 520
            // bytes, so only 260 (4 rows) are present and the image cannot be filled.
            Bytes bytes(good.begin(), good.begin() + idatAt);
            Bytes filtered = RowsFilter(pixels, 16, 8, 4, 0);
            filtered.resize(filtered.size() / 2);
            ChunkPut(bytes, "IDAT", Deflate(filtered, false));
            ChunkPut(bytes, "IEND", Bytes());
            cases.push_back({"stream ends after half the rows", bytes, "Image data is cut short or corrupt"});
        }

        Bytes corrupt = good;
        // Flips every third byte from after the 2-byte zlib header up to the 4-byte check value,
        // so inflating itself fails.
        for (size_t i = idatAt + 8 + 2; i < idatAt + 8 + idatLength - 4; i += 3)
            corrupt[i] ^= 0x5A;
        cases.push_back({"scrambled deflate data", corrupt, "ZLib error! -3"});
        Bytes badCheck = good;
        badCheck[idatAt + 8 + idatLength - 1] ^= 1;  // the stream's check value
        cases.push_back({"wrong stream check value", badCheck, "ZLib error! -3"});

        EncodeOptions badFilter;
        badFilter.filter = 0;
        Bytes filtered = RowsFilter(pixels, 16, 8, 4, 0);
        // Filtered rows are 1+16*4 = 65 bytes, so index 195 is the filter byte of row 3. 7 lies
        // outside types 0..4.
        filtered[(16 * 4 + 1) * 3] = 7;  // row 3
        {
            Bytes bytes(good.begin(), good.begin() + idatAt);
            ChunkPut(bytes, "IDAT", Deflate(filtered, false));
            ChunkPut(bytes, "IEND", Bytes());
            cases.push_back({"row filter type 7", bytes, "Invalid row filter type 7 in row 3"});
        }

        cases.push_back({"zero width", withHeader(0, 8, 6, 8, 0), "Invalid image size: 0 x 8"});
        cases.push_back({"zero height", withHeader(16, 0, 6, 8, 0), "Invalid image size: 16 x 0"});
        cases.push_back({"width over 2^31", withHeader(0x80000000u, 8, 6, 8, 0), "Invalid image size: 2147483648 x 8"});
        // 65536 x 65536 x 4 = 2^34, more than 32 bits can hold.
        cases.push_back({"width x height x 4 over 32 bits", withHeader(65536, 65536, 6, 8, 0), "Image too large: 65536 x 65536"});
        cases.push_back({"interlaced, huge", withHeader(0x7FFFFFFF, 0x7FFFFFFF, 6, 8, 1), "Image too large"});
        // 20000 x 20000 x 4 = 1.6e9 fits in 32 bits, but the file holds only a small image's data.
        cases.push_back({"large for a small file", withHeader(20000, 20000, 6, 8, 0), "is too large for its file"});
        cases.push_back({"grey", withHeader(16, 8, 0, 8, 0), "Unsupported color type: 0"});
        cases.push_back({"grey with alpha", withHeader(16, 8, 4, 8, 0), "Unsupported color type: 4"});
        cases.push_back({"sixteen bits", withHeader(16, 8, 6, 16, 0), "Unsupported bit depth: 16"});
        cases.push_back({"interlace method 2", withHeader(16, 8, 6, 8, 2), "Unsupported interlace method: 2"});
        {
            EncodeOptions o;
            o.colorType = 3;
            // Colour type 3 with a PLTE chunk before the data.
            o.before.push_back({"PLTE", Bytes{0, 0, 0, 255, 255, 255}});
            cases.push_back({"palette", Encode(pixels, 16, 8, 4, o), "BitmapLoaderPNG::Load -- Paletes not currently supported.\n"});
        }
        {
            EncodeOptions o;
            // A tRNS chunk in a 3-channel truecolour file gets the same refusal as a palette.
            o.before.push_back({"tRNS", Bytes{0, 1, 0, 2, 0, 3}});
            cases.push_back({"truecolour with tRNS", Encode(pixels, 16, 8, 3, o), "BitmapLoaderPNG::Load -- Paletes not currently supported.\n"});
        }
        {
            // The signature is followed directly by IDAT and IEND.
            Bytes bytes(good.begin(), good.begin() + 8);
            bytes.insert(bytes.end(), good.begin() + idatAt, good.end());
            cases.push_back({"no IHDR", bytes, "Image data before the IHDR chunk"});
        }
        {
            // IHDR is followed directly by IEND.
            Bytes bytes(good.begin(), good.begin() + idatAt);
            ChunkPut(bytes, "IEND", Bytes());
            cases.push_back({"no IDAT", bytes, "No image data"});
        }
        {
            // The IHDR chunk appears twice before the data.
            Bytes bytes(good.begin(), good.begin() + idatAt);
            bytes.insert(bytes.end(), good.begin() + ihdrAt, good.begin() + idatAt);
            bytes.insert(bytes.end(), good.begin() + idatAt, good.end());
            cases.push_back({"two IHDR", bytes, "More than one IHDR chunk"});
        }
        {
            EncodeOptions o;
            o.rawDeflate = true;
            Bytes raw = Encode(pixels, 16, 8, 4, o);
            raw.resize(raw.size() - 12 - 4 - 20);  // lose the end of the data and the chunks after it
            cases.push_back({"raw-deflate variant cut short", raw, "runs past the end of the file"});
        }

        // Each case gets its own capture, so its messages are counted alone.
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            OutputCapture capture;
            Bitmap* bitmap = Decode(c.bytes);
            EXPECT_EQ(nullptr, bitmap);
            if (bitmap)
                theBitmapManager.Unload(bitmap);
            // The refusals of the format are Warnings; what exactly is
            // damaged is debug output, so that the caller's Warning is the
            // first one.
            bool refusal = c.warning && (strstr(c.warning, "Paletes") || strstr(c.warning, "ZLib error!") ||
                                         strstr(c.warning, "Unsupported color type"));
            // Only palette, zlib and colour-type refusals are expected as exactly one Warning.
            // Every other named message must appear in the output with no Warning. A non-PNG file
            // must produce no Warning at all.
            if (refusal)
            {
                EXPECT_TRUE(capture.WarningContains(c.warning)) << capture.WarningsGet();
                EXPECT_EQ(1, capture.WarningCountGet()) << capture.WarningsGet();
            }
            else if (c.warning)
            {
                EXPECT_TRUE(capture.OutputContains(c.warning)) << capture.OutputGet();
                EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
            }
            else
                EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
        }

        // The unmodified file loads, so the cases above fail for their own reason.
        Bitmap* bitmap = Decode(good);
        // Also proves that the patched offsets above point into a file the loader accepts.
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(pixels, PixelsGet(bitmap));
        theBitmapManager.Unload(bitmap);
    }

    TEST_F(PngTest, ManagerFindsLoadsAndReportsThroughGraphicsPaths)
    {
        Bytes pixels = PixelsMake(5, 4, 3, 9);
        FileWrite("Graphics/Tile.png", Encode(pixels, 5, 4, 3));
        // Starts with a GIF header, so it is found but not decoded as PNG.
        FileWrite("Graphics/NotPng.png", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});

        // Names are given without folder or extension and are found under Graphics; a missing one
        // gives file time 0.
        EXPECT_TRUE(theBitmapManager.Exists("Tile", &files));
        EXPECT_FALSE(theBitmapManager.Exists("Missing", &files));
        EXPECT_GT(theBitmapManager.FileTimeGet("Tile", &files), 0);
        EXPECT_EQ(0, theBitmapManager.FileTimeGet("Missing", &files));

        Bitmap* bitmap = theBitmapManager.Load("Tile", allocatorDefault, HEAP_DEFAULT, &files, HEAP_TEMP);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(pixels, PixelsGet(bitmap));
        theBitmapManager.Unload(bitmap);

        OutputCapture capture;
        EXPECT_EQ(nullptr, theBitmapManager.Load("Missing", allocatorDefault, HEAP_DEFAULT, &files, HEAP_TEMP));
        EXPECT_TRUE(capture.WarningContains("BitmapManagerDefault::Load -- unable to find bitmap: \"Missing\"\n"));
        EXPECT_EQ(nullptr, theBitmapManager.Load("NotPng", allocatorDefault, HEAP_DEFAULT, &files, HEAP_TEMP));
        EXPECT_TRUE(capture.WarningContains("BitmapManagerDefault::Load -- unable to load bitmap: \"NotPng\"\n"));
        // Exactly one Warning per failed Load, so the loader adds none for the non-PNG file.
        EXPECT_EQ(2, capture.WarningCountGet()) << capture.WarningsGet();

        // A damaged PNG: the manager's text is the Warning (the one a first-warning
        // box shows); the loader's detail is in the output.
        Bytes cut = Encode(pixels, 5, 4, 3);
        // Dropping 20 bytes removes IEND and the end of the IDAT chunk.
        cut.resize(cut.size() - 20);
        FileWrite("Graphics/Cut.png", cut);
        OutputCapture damaged;
        EXPECT_EQ(nullptr, theBitmapManager.Load("Cut", allocatorDefault, HEAP_DEFAULT, &files, HEAP_TEMP));
        // Exact equality means the loader's own detail went to the output, not to the Warnings.
        EXPECT_EQ("BitmapManagerDefault::Load -- unable to load bitmap: \"Cut\"\n", damaged.WarningsGet());
        EXPECT_TRUE(damaged.OutputContains("BitmapLoaderPNG::Load -- ")) << damaged.OutputGet();
    }

    TEST_F(PngTest, ScreenshotWriterKeepsColoursAndDropsAlpha)
    {
        // 3x2 RGBA pixels, with varied alpha values to show that alpha does not reach the file.
        const uint8_t rgba[] = {255, 0, 0, 10, 0, 255, 0, 0, 0, 0, 255, 255,
                                1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        std::string path = (folder / "shot.png").string();
        ASSERT_TRUE(PNGScreenshotWriter::Write(path.c_str(), 3, 2, rgba));
        File* file = files.Open("shot.png", FILE_OPEN_READ, HEAP_TEMP);
        ASSERT_TRUE(file);
        Bitmap* bitmap = theBitmapLoaderPNG.Load(file, allocatorDefault, HEAP_DEFAULT, HEAP_TEMP);
        files.Close(file);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(Bitmap::RGB8, bitmap->FormatGet());
        // Pixel i's colour sits at i*4 in the source and at i*3 in the loaded RGB8 data.
        for (int i = 0; i < 6; i++)
            for (int c = 0; c < 3; c++)
                EXPECT_EQ(rgba[i * 4 + c], bitmap->DataGet()[i * 3 + c]);
        theBitmapManager.Unload(bitmap);

        OutputCapture capture;
        // Writing into a folder that does not exist fails with one Warning.
        EXPECT_FALSE(PNGScreenshotWriter::Write((folder / "missing" / "shot.png").string().c_str(), 3, 2, rgba));
        EXPECT_EQ(1, capture.WarningCountGet());
    }
}
