// PNG decoding speed: the engine's reader against libpng, libspng and
// stb_image on the same files. The files are made here, deterministically:
// a 1024 x 768 picture with gradients, noise and flat areas (RGB and RGBA),
// and a 1024 x 1024 sprite sheet (RGBA, mostly transparent). They are encoded
// with per-row adaptive filters, as usual PNG writers do.
//
// The reference decoders are compiled in when the build defines
// AMBREL_PNG_REFERENCES (bench/PngBench.cmake does when libpng, libspng and
// stb_image are installed); otherwise only the engine's reader is measured.
// Throughput is reported as decoded bytes per second.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include "core/Allocator.h"
#include "core/Memory.h"
#include "data/File.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/BitmapManagerDefault.h"

#if defined(AMBREL_PNG_REFERENCES)
#include <csetjmp>
#include <png.h>
#include <spng.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#endif

using namespace Ambrel;

namespace
{
    typedef std::vector<uint8_t> Bytes;

    // A read-only file over a memory buffer.
    class MemoryFile : public File
    {
    public:
        // The file keeps a reference to the caller's bytes, not a copy, so the buffer must outlive
        // it; every benchmark here builds it over a sample held in the static list from
        // SamplesGet.
        MemoryFile(const Bytes& bytes) : bytes(bytes), position(0) {}
        int Read(void* buffer, int size) override
        {
            // Copies the smaller of the request and what is left: with 100 bytes at position 90, a
            // 16-byte read copies 10, and the next read returns 0.
            int64_t left = (int64_t)bytes.size() - position;
            int count = (int)((size < left) ? size : left);
            if (count <= 0)
                return 0;
            memcpy(buffer, bytes.data() + position, (size_t)count);
            position += count;
            return count;
        }
        int64_t SizeGet() override { return (int64_t)bytes.size(); }
        int64_t PositionGet() override { return position; }
        bool PositionSet(int64_t offset, int origin) override
        {
            // Origin 0 counts from the start, 1 from the current position, any other value from
            // the end; only a negative result is refused, so a seek past the end is kept and later
            // reads return 0.
            int64_t base = origin == 0 ? 0 : origin == 1 ? position : (int64_t)bytes.size();
            if (base + offset < 0)
                return false;
            position = base + offset;
            return true;
        }
        bool EndCheck() override { return position >= (int64_t)bytes.size(); }

    private:
        const Bytes& bytes;
        int64_t position;
    };

    // Writes the value most significant byte first, as PNG stores lengths and sizes: 13 becomes 00
    // 00 00 0D.
    void Put32(Bytes& out, uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back((uint8_t)(value >> shift));
    }

    // A chunk is length, four-byte type, data and CRC; the CRC covers the type and the data but
    // not the length, which is why typeAt marks where the type begins.
    void ChunkPut(Bytes& out, const char* type, const Bytes& data)
    {
        Put32(out, (uint32_t)data.size());
        size_t typeAt = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        Put32(out, (uint32_t)crc32(0, out.data() + typeAt, (uInt)(data.size() + 4)));
    }

    // Predicts from left (a), above (b) and upper-left (c) by taking whichever is closest to a + b
    // - c, ties going to a and then b: a=10, b=20, c=15 gives p=15 and picks c.
    int Paeth(int a, int b, int c)
    {
        int p = a + b - c;
        int pa = abs(p - a), pb = abs(p - b), pc = abs(p - c);
        return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
    }

    // Rows filtered with whichever of the five filters gives the smallest sum
    // of absolute (signed) differences, then deflated at level 6.
    Bytes PngEncode(const Bytes& pixels, int width, int height, int channels)
    {
        int rowBytes = width * channels;
        Bytes filtered;
        Bytes candidate(rowBytes);
        Bytes best(rowBytes);
        for (int y = 0; y < height; y++)
        {
            const uint8_t* row = &pixels[(size_t)y * rowBytes];
            // The first row has no row above, so the up and upper-left neighbours read as 0.
            const uint8_t* up = y ? row - rowBytes : nullptr;
            // A negative sum means no filter has been tried yet, so filter 0 is always taken first
            // and only a strictly smaller sum replaces it.
            long bestSum = -1;
            int bestFilter = 0;
            for (int f = 0; f < 5; f++)
            {
                long sum = 0;
                for (int i = 0; i < rowBytes; i++)
                {
                    // The left neighbour is the same channel one pixel back, and 0 for the first
                    // pixel of the row.
                    int a = i >= channels ? row[i - channels] : 0;
                    int b = up ? up[i] : 0;
                    int c = (up && i >= channels) ? up[i - channels] : 0;
                    // Filters 0 to 4 are none, sub, up, average (rounded down) and Paeth, in PNG's
                    // numbering.
                    int pred = f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : f == 4 ? Paeth(a, b, c) : 0;
                    candidate[i] = (uint8_t)(row[i] - pred);
                    // Each byte counts as a signed value, so 255 (a step of -1) adds 1 rather than
                    // 255, favouring residues near zero.
                    sum += abs((int8_t)candidate[i]);
                }
                if (bestSum < 0 || sum < bestSum)
                {
                    bestSum = sum;
                    bestFilter = f;
                    // Swapping keeps the winner in best and hands its old buffer to candidate,
                    // which the next filter overwrites completely.
                    best.swap(candidate);
                }
            }
            // Each filtered row starts with its filter type byte, so the stream is height ×
            // (rowBytes + 1) bytes.
            filtered.push_back((uint8_t)bestFilter);
            filtered.insert(filtered.end(), best.begin(), best.end());
        }
        // compressBound gives the worst-case size for the buffer, and compress2 lowers size to
        // what it actually wrote.
        uLongf size = compressBound(filtered.size());
        Bytes z(size);
        compress2(z.data(), &size, filtered.data(), filtered.size(), 6);
        z.resize(size);

        // The eight-byte PNG signature.
        Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        Bytes ihdr;
        Put32(ihdr, (uint32_t)width);
        Put32(ihdr, (uint32_t)height);
        // Bit depth 8, colour type 2 for RGB and 6 for RGBA (any channel count other than 3 is
        // written as RGBA), then default compression and filter methods and no interlacing.
        ihdr.insert(ihdr.end(), {8, (uint8_t)(channels == 3 ? 2 : 6), 0, 0, 0});
        ChunkPut(out, "IHDR", ihdr);
        // IDAT in 8 KiB chunks, as common writers split them.
        for (size_t at = 0; at < z.size(); at += 8192)
            ChunkPut(out, "IDAT", Bytes(z.begin() + at, z.begin() + std::min(z.size(), at + 8192)));
        // IEND carries no data, so it is just length 0, the type and its CRC.
        ChunkPut(out, "IEND", Bytes());
        return out;
    }

    Bytes PictureMake(int width, int height, int channels)
    {
        // A fixed seed makes every run encode the same pixels and the same file.
        std::mt19937 random(1234);
        Bytes pixels((size_t)width * height * channels);
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
            {
                uint8_t* p = &pixels[((size_t)y * width + x) * channels];
                // Flat areas are 128 × 96 tiles on every fourth diagonal: tile (0,0) is flat,
                // (1,0) is not, (4,0) is again.
                bool flat = ((x / 128) + (y / 96)) % 4 == 0;
                // Noisy blocks are 64 × 64 and chosen by a different pattern, so noise can fall on
                // flat tiles too.
                bool noisy = ((x / 64) * 7 + (y / 64) * 3) % 5 == 1;
                for (int c = 0; c < 3; c++)
                {
                    // Flat tiles hold one colour per channel (40, 100, 160); elsewhere each
                    // channel follows its own sine gradient around 127.
                    int v = flat ? 40 + 60 * c : (int)(127 + 120 * std::sin((x * (c + 1)) / 97.0 + y / 71.0));
                    if (noisy)
                        v += (int)(random() % 41) - 20;
                    else if (!flat)
                        v += (int)(random() % 5) - 2;
                    // Noise can push values outside 0..255, so they are clamped before the cast.
                    p[c] = (uint8_t)std::min(255, std::max(0, v));
                }
                // Flat tiles are opaque; elsewhere alpha ramps from 0 at the top left to 254 at
                // the bottom right (1790 × 255 / 1792 for 1024 × 768).
                if (channels == 4)
                    p[3] = flat ? 255 : (uint8_t)((x + y) * 255 / (width + height));
            }
        return pixels;
    }

    Bytes SpriteSheetMake(int width, int height)
    {
        std::mt19937 random(99);
        // Zero-filled, so everything outside the circles is fully transparent black.
        Bytes pixels((size_t)width * height * 4, 0);
        const int cell = 64;
        for (int cy = 0; cy < height / cell; cy++)
            for (int cx = 0; cx < width / cell; cx++)
            {
                // Radii run from 12 to 29, so each circle stays inside its 64-pixel cell.
                int radius = 12 + (int)(random() % 18);
                uint8_t r = (uint8_t)random(), g = (uint8_t)random(), b = (uint8_t)random();
                for (int y = 0; y < cell; y++)
                    for (int x = 0; x < cell; x++)
                    {
                        // The half-pixel offset centres the distance between pixels 31 and 32,
                        // making each circle symmetric.
                        double d = std::hypot(x - cell / 2 + 0.5, y - cell / 2 + 0.5);
                        if (d > radius)
                            continue;
                        uint8_t* p = &pixels[((size_t)(cy * cell + y) * width + cx * cell + x) * 4];
                        // Brightness falls from full at the centre to half at the rim.
                        double shade = 1.0 - 0.5 * d / radius;
                        p[0] = (uint8_t)(r * shade);
                        p[1] = (uint8_t)(g * shade);
                        p[2] = (uint8_t)(b * shade);
                        // The outermost one-pixel ring is half transparent.
                        p[3] = d > radius - 1 ? 128 : 255;
                    }
            }
        return pixels;
    }

    struct Sample
    {
        const char* name;
        Bytes png;
        // Width × height × channels of the raw pixels; it is the figure used for throughput, not
        // the file size.
        size_t decodedSize;
    };

    std::vector<Sample>& SamplesGet()
    {
        // Built once on first use; the order matches the indices 0 to 2 given to every benchmark.
        static std::vector<Sample> samples;
        if (samples.empty())
        {
            samples.push_back({"Picture_RGB_1024x768", PngEncode(PictureMake(1024, 768, 3), 1024, 768, 3), 1024 * 768 * 3});
            samples.push_back({"Picture_RGBA_1024x768", PngEncode(PictureMake(1024, 768, 4), 1024, 768, 4), 1024 * 768 * 4});
            samples.push_back({"SpriteSheet_RGBA_1024x1024", PngEncode(SpriteSheetMake(1024, 1024), 1024, 1024, 4), 1024 * 1024 * 4});
        }
        return samples;
    }

    void Report(benchmark::State& state, const Sample& sample)
    {
        // Throughput is iterations times the decoded size, so decoders of different output sizes
        // compare fairly per pixel byte.
        state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)sample.decodedSize);
        state.counters["file_bytes"] = (double)sample.png.size();
    }

    void BM_Ambrel(benchmark::State& state)
    {
        const Sample& sample = SamplesGet()[state.range(0)];
        state.SetLabel(sample.name);
        for (auto _ : state)
        {
            // A new file per iteration starts reading at position 0.
            MemoryFile file(sample.png);
            Bitmap* bitmap = theBitmapLoaderPNG.Load(&file, allocatorDefault, HEAP_DEFAULT, HEAP_TEMP);
            if (!bitmap)
            {
                state.SkipWithError("decode failed");
                break;
            }
            benchmark::DoNotOptimize(bitmap->DataGet());
            // Unloading each bitmap keeps memory flat across iterations; DoNotOptimize above keeps
            // the decode from being discarded.
            theBitmapManager.Unload(bitmap);
        }
        Report(state, sample);
    }

#if defined(AMBREL_PNG_REFERENCES)
    struct LibpngSource
    {
        const uint8_t* data;
        size_t size;
        size_t position;
    };

    void LibpngRead(png_structp png, png_bytep out, png_size_t count)
    {
        LibpngSource* source = (LibpngSource*)png_get_io_ptr(png);
        // png_error does not return: it jumps back to the setjmp in LibpngDecode, which frees the
        // structs and reports failure.
        if (source->position + count > source->size)
            png_error(png, "read past end");
        memcpy(out, source->data + source->position, count);
        source->position += count;
    }

    bool LibpngDecode(const Bytes& bytes, std::vector<uint8_t>& out)
    {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        std::vector<png_bytep> rows;
        if (setjmp(png_jmpbuf(png)))
        {
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
        LibpngSource source = {bytes.data(), bytes.size(), 0};
        png_set_read_fn(png, &source, LibpngRead);
        png_read_info(png, info);
        png_uint_32 width = png_get_image_width(png, info);
        png_uint_32 height = png_get_image_height(png, info);
        // No transforms are set, so rows keep the file's own layout of 3 or 4 bytes per pixel.
        size_t rowBytes = png_get_rowbytes(png, info);
        out.resize(rowBytes * height);
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; y++)
            rows[y] = out.data() + y * rowBytes;
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        (void)width;
        return true;
    }

    void BM_Libpng(benchmark::State& state)
    {
        const Sample& sample = SamplesGet()[state.range(0)];
        state.SetLabel(sample.name);
        std::vector<uint8_t> out;
        for (auto _ : state)
        {
            // A fresh buffer per image, as the engine allocates one per load.
            std::vector<uint8_t>().swap(out);
            if (!LibpngDecode(sample.png, out))
            {
                state.SkipWithError("decode failed");
                break;
            }
            benchmark::DoNotOptimize(out.data());
        }
        Report(state, sample);
    }

    void BM_Spng(benchmark::State& state)
    {
        const Sample& sample = SamplesGet()[state.range(0)];
        state.SetLabel(sample.name);
        for (auto _ : state)
        {
            // A new context per iteration, so its setup cost is timed as part of each decode.
            spng_ctx* context = spng_ctx_new(0);
            spng_set_png_buffer(context, sample.png.data(), sample.png.size());
            size_t size = 0;
            // SPNG_FMT_PNG keeps the file's own pixel format, matching the other decoders' output.
            spng_decoded_image_size(context, SPNG_FMT_PNG, &size);
            std::vector<uint8_t> out(size);
            int result = spng_decode_image(context, out.data(), size, SPNG_FMT_PNG, 0);
            spng_ctx_free(context);
            if (result)
            {
                state.SkipWithError("decode failed");
                break;
            }
            benchmark::DoNotOptimize(out.data());
        }
        Report(state, sample);
    }

    void BM_StbImage(benchmark::State& state)
    {
        const Sample& sample = SamplesGet()[state.range(0)];
        state.SetLabel(sample.name);
        for (auto _ : state)
        {
            int width, height, channels;
            // Zero as the last argument asks for the file's own channel count.
            stbi_uc* pixels = stbi_load_from_memory(sample.png.data(), (int)sample.png.size(), &width, &height, &channels, 0);
            if (!pixels)
            {
                state.SkipWithError("decode failed");
                break;
            }
            benchmark::DoNotOptimize(pixels);
            stbi_image_free(pixels);
        }
        Report(state, sample);
    }
#endif
}

// DenseRange(0, 2) runs each decoder on all three samples.
BENCHMARK(BM_Ambrel)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
#if defined(AMBREL_PNG_REFERENCES)
BENCHMARK(BM_Libpng)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spng)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbImage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
#endif
