// 10,000 glyphs a frame drawn as text through Font::Draw (100 lines of 100
// characters), against the same image regions drawn directly with
// Image::DrawRegion at the same places (glyphs and pen positions worked out
// beforehand). Both frames begin and end alike, so the difference is the
// font's own work: decoding the text, finding the glyphs, advancing the pen,
// and the transform push and pop per line. Goal: the font at most 1.1 times
// the direct drawing in CPU time of the main thread. Needs a display (run
// under xvfb-run).
//
// The figure is "font_over_direct" of FontOverDirect: both frames in turn,
// each timed by the main thread's CPU clock (the GL rasteriser's worker
// threads are not counted; their work is the same for both).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Allocator.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "data/ColorRGBA8.h"
#include "data/File.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/FontBitmapDefault.h"
#include "graphics/FontManager.h"
#include "graphics/Image.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/Screen.h"
#include "graphics/ScreenParameters.h"
#include "graphics/TextureManagerOpenGL.h"

using namespace Ambrel;

namespace
{
    const int LINE_COUNT = 100;
    const int LINE_LENGTH = 100;
    const int GLYPH_COUNT = LINE_COUNT * LINE_LENGTH;
    // The glyph sheet: printable ASCII from '!' in rows of 16 cells.
    const int CELL_WIDTH = 10;
    const int CELL_HEIGHT = 14;
    const int CELL_ASCENT = 11;
    const int COLUMNS = 16;
    const int ROWS = 6;
    const char FIRST = '!';
    const char LAST = '~';

    std::filesystem::path folder;
    FileManagerStdio files;
    FontBitmapDefault* font = nullptr;
    std::vector<std::string> lines;
    std::vector<Point2F> linePositions;
    struct DirectGlyph
    {
        Image* image;
        Box2F rect;
        Point2F position;
    };
    std::vector<DirectGlyph> directGlyphs;
    const ColorRGBA8 white(255, 255, 255, 255);

    // Cell (column, row) holds a glyph of its own size: opaque pixels in a
    // rectangle that depends on the character.
    void SheetWrite()
    {
        int width = COLUMNS * CELL_WIDTH;
        int height = ROWS * CELL_HEIGHT;
        Bitmap bitmap;
        bitmap.Init(allocatorDefault, Point2I(width, height), Bitmap::RGBA8);
        for (int y = 0; y < height; y++)
        {
            for (int x = 0; x < width; x++)
            {
                int index = (y / CELL_HEIGHT) * COLUMNS + x / CELL_WIDTH;
                int cx = x % CELL_WIDTH;
                int cy = y % CELL_HEIGHT;
                bool opaque = (index <= LAST - FIRST) && (cx >= 1) && (cx < 4 + index % 6) && (cy >= 2 + index % 3) && (cy < CELL_ASCENT + index % 4);
                uint8_t p[4] = {255, 255, 255, (uint8_t)(opaque ? 255 : 0)};
                bitmap.PixelSet(p, Point2I(x, y));
            }
        }
        File* file = files.Open("Graphics/Fonts/Bench.png", FILE_OPEN_WRITE, HEAP_TEMP);
        if (file)
        {
            theBitmapLoaderPNG.Save(&bitmap, file, HEAP_TEMP);
            files.Close(file);
        }
        bitmap.Deinit();

        std::ofstream json(folder / "Graphics" / "Fonts" / "Bench.json");
        json << "{ \"Width\": " << CELL_WIDTH << ", \"Height\": " << CELL_HEIGHT << ", \"Ascent\": " << CELL_ASCENT
             << ", \"LineSpacing\": 16, \"CharacterSpacing\": 1, \"BlankSpaceWidth\": 4,\n  \"Bitmaps\": [{ \"Name\": \"Bench\", \"Lines\": [\n";
        for (int row = 0; row < ROWS; row++)
        {
            std::string cells;
            for (int column = 0; column < COLUMNS; column++)
            {
                char c = (char)(FIRST + row * COLUMNS + column);
                if (c > LAST)
                    break;
                if ((c == '"') || (c == '\\'))
                    cells += '\\';
                cells += c;
            }
            json << "    \"" << cells << "\"" << ((row + 1 < ROWS) ? ",\n" : "\n");
        }
        json << "  ]}]\n}\n";
    }

    bool SetUp()
    {
        folder = std::filesystem::temp_directory_path() / ("ambrel_font_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Graphics" / "Fonts");
        if (!files.Init(folder.string().c_str()))
            return false;
        theFileManager = &files;
        if (!theEventManager.Init(0))
            return false;
        ScreenParameters parameters;
        if (!theScreen.Init(&parameters))
            return false;
        if (!theTextureManager.Init(0) || !theImageManager.Init(0) || !theFontManager.Init(0))
            return false;
        SheetWrite();
        font = static_cast<FontBitmapDefault*>(theFontManager.Load("Bench", &files));
        if (!font)
            return false;

        // Lines of printable characters without blanks, each starting
        // somewhere else in the set; lines overlap a little so that all fit.
        for (int i = 0; i < LINE_COUNT; i++)
        {
            std::string line;
            for (int j = 0; j < LINE_LENGTH; j++)
                line += (char)(FIRST + (i * 7 + j * 3) % (LAST - FIRST + 1));
            lines.push_back(line);
            Point2F position(4.0f + (float)(i % 3), 12.0f + (float)i * 7.5f);
            linePositions.push_back(position);
            float x = 0.0f;
            for (char c : line)
            {
                const FontGlyph* glyph = font->GlyphGet((unsigned char)c);
                if (!glyph)
                    return false;
                DirectGlyph direct = {glyph->image, glyph->rect, Point2F(position.x + x, position.y - glyph->baselineOffset)};
                directGlyphs.push_back(direct);
                x += glyph->rect.width + font->CharacterSpacingGet();
            }
        }
        return (int)directGlyphs.size() == GLYPH_COUNT;
    }

    void TearDown()
    {
        if (font)
            theFontManager.Unload(font);
        font = nullptr;
        theFontManager.Deinit();
        theImageManager.Deinit();
        theTextureManager.Deinit();
        theScreen.Deinit();
        theEventManager.Deinit();
        theFileManager = nullptr;
        files.Deinit();
        std::filesystem::remove_all(folder);
    }

    void FontFrame()
    {
        theScreen.FrameBegin();
        const Point2F scale(1.0f, 1.0f);
        for (int i = 0; i < LINE_COUNT; i++)
            font->Draw(lines[(size_t)i].c_str(), linePositions[(size_t)i], white, scale, 0.0f, 0.0f);
        theScreen.FrameEnd();
    }

    void DirectFrame()
    {
        theScreen.FrameBegin();
        for (const DirectGlyph& glyph : directGlyphs)
            glyph.image->DrawRegion(glyph.rect, glyph.position, white, 0.0f, 0.0f);
        theScreen.FrameEnd();
    }

    int64_t ThreadCpuNowGet()
    {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
    }

    void GlyphsThroughFont(benchmark::State& state)
    {
        for (auto _ : state)
            FontFrame();
        state.SetItemsProcessed(state.iterations() * GLYPH_COUNT);
    }

    void RegionsDrawnDirectly(benchmark::State& state)
    {
        for (auto _ : state)
            DirectFrame();
        state.SetItemsProcessed(state.iterations() * GLYPH_COUNT);
    }

    // Both in turn, so that the ratio is measured under the same conditions.
    void FontOverDirect(benchmark::State& state)
    {
        int64_t fontNanoseconds = 0;
        int64_t directNanoseconds = 0;
        for (auto _ : state)
        {
            int64_t start = ThreadCpuNowGet();
            FontFrame();
            int64_t middle = ThreadCpuNowGet();
            DirectFrame();
            int64_t end = ThreadCpuNowGet();
            fontNanoseconds += middle - start;
            directNanoseconds += end - middle;
        }
        double frames = (double)state.iterations();
        state.counters["font_ms"] = frames > 0.0 ? (double)fontNanoseconds / 1e6 / frames : 0.0;
        state.counters["direct_ms"] = frames > 0.0 ? (double)directNanoseconds / 1e6 / frames : 0.0;
        state.counters["font_over_direct"] = directNanoseconds > 0 ? (double)fontNanoseconds / (double)directNanoseconds : 0.0;
    }
}

BENCHMARK(GlyphsThroughFont)->Unit(benchmark::kMillisecond);
BENCHMARK(RegionsDrawnDirectly)->Unit(benchmark::kMillisecond);
BENCHMARK(FontOverDirect)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("AMBREL_AUTOMATION", "1", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!SetUp())
    {
        fprintf(stderr, "FontBench: set-up failed (is there a display?)\n");
        TearDown();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TearDown();
    return 0;
}
