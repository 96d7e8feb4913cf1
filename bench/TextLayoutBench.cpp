// Laying out a 100 KB marked-up text document (TextDocumentWidget::TextSet:
// clearing the previous layout, word wrap to a 600-pixel page, one label per
// run of text on a line, the line placement and the visibility index, plus
// the destruction of the previous layout's pieces), against measuring the
// same words with Font::BoundsGet alone (each word once, with the font of
// its run). Goal: the layout at most 2 times the measuring, in CPU time of
// the main thread. Needs a display for the fonts' images (run under
// xvfb-run).
//
// The document: paragraphs of words (Latin, accented and Cyrillic, all in
// the game's fonts), each paragraph headed by a title in the "Title" font,
// with colour runs every few words and a scale run now and then.
//
// Counters of LayoutOverMeasure: layout_ms, measure_ms, layout_over_measure
// (the figure), and the document's bytes, words, lines and pieces.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "GUI/GUIManager.h"
#include "GUI/TextDocumentWidget.h"
#include "GUI/TextDocumentWidgetContentContainer.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/Screen.h"
#include "graphics/ScreenParameters.h"
#include "graphics/SpriteManager.h"
#include "graphics/TextureManagerOpenGL.h"

using namespace Ambrel;

namespace
{
    const size_t DOCUMENT_BYTES = 100 * 1024;

    std::filesystem::path folder;
    FileManagerStdio files;
    std::string documentText;
    // The words of the document without markup, each with the font it is
    // drawn in.
    struct Word
    {
        Font* font;
        size_t offset;
        int length;
    };
    std::string wordBytes;
    std::vector<Word> words;

    double ThreadSecondsGet()
    {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
    }

    // A deterministic document of at least DOCUMENT_BYTES bytes.
    std::string DocumentMake()
    {
        static const char* const vocabulary[] = {
            "the", "water", "runs", "down", "through", "channels", "and", "levers", "open", "gates", "while", "bricks",
            "fall", "from", "above", "player", "jumps", "over", "every", "gap", "caf\xC3\xA9", "na\xC3\xAFve", "\xC3\xA9t\xC3\xA9",
            "Stra\xC3\x9F" "e", "\xD0\xB2\xD0\xBE\xD0\xB4\xD0\xB0", "\xD0\xBC\xD0\xB8\xD1\x80", "a", "of", "to", "in",
            "steadily", "across", "bright", "stones", "toward", "lanterns", "quietly", "beneath", "ancient", "towers",
        };
        const int vocabularySize = (int)(sizeof(vocabulary) / sizeof(vocabulary[0]));
        std::string text;
        unsigned int seed = 12345u;
        int chapter = 1;
        while (text.size() < DOCUMENT_BYTES)
        {
            text += "<Font=Title>Chapter " + std::to_string(chapter++) + "</Font>\n";
            for (int i = 0; i < 90; i++)
            {
                seed = seed * 1103515245u + 12345u;
                const char* word = vocabulary[(seed >> 16) % (unsigned int)vocabularySize];
                if (i > 0)
                    text += ' ';
                if ((i % 11) == 5)
                    text += std::string("<TextColor=255|200|64|255>") + word + "</TextColor>";
                else if ((i % 37) == 20)
                    text += std::string("<TextScale=1.5|1.5>") + word + "</TextScale>";
                else
                    text += word;
            }
            text += ".\n\n";
        }
        return text;
    }

    // Splits the document into its words (markup removed), noting each
    // word's font as the layout will use it.
    void WordsCollect(Font* bodyFont, Font* titleFont)
    {
        wordBytes.clear();
        words.clear();
        Font* font = bodyFont;
        size_t i = 0;
        std::string word;
        auto wordEnd = [&]() {
            if (word.empty())
                return;
            words.push_back({font, wordBytes.size(), (int)word.size()});
            wordBytes += word;
            word.clear();
        };
        while (i < documentText.size())
        {
            char c = documentText[i];
            if (c == '<')
            {
                size_t close = documentText.find('>', i);
                std::string tag = documentText.substr(i, close - i + 1);
                wordEnd();
                if (tag == "<Font=Title>")
                    font = titleFont;
                else if (tag == "</Font>")
                    font = bodyFont;
                i = close + 1;
                continue;
            }
            if ((c == ' ') || (c == '\n') || (c == '\t') || (c == '\r'))
                wordEnd();
            else
                word += c;
            i++;
        }
        wordEnd();
    }

    bool SetUp()
    {
        folder = std::filesystem::temp_directory_path() / ("ambrel_text_layout_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Graphics" / "GUI" / "Document");
        std::filesystem::path data = AMBREL_DATA_DIR;
        std::filesystem::create_directory_symlink(data / "Graphics" / "Fonts", folder / "Graphics" / "Fonts");
        // The title label loads the font the markup names.
        std::ofstream(folder / "Graphics" / "GUI" / "Document" / "Widgets.json")
            << "{\"Font\": \"UI\", \"Children\": ["
               "{\"Name\": \"Title\", \"Type\": \"Label\", \"Font\": \"Title\", \"Bounds\": \"0|0|10|10\"},"
               "{\"Name\": \"Doc\", \"Type\": \"TextDocument\", \"ClipContainer\": {\"ClipArea\": \"0|0|600|400\"}}]}";
        std::ofstream(folder / "Graphics" / "GUI" / "Document" / "Sprites.json") << "{}";
        if (!files.Init((folder.string() + "/").c_str()))
            return false;
        theFileManager = &files;
        if (!theEventManager.Init(0))
            return false;
        ScreenParameters parameters;
        if (!theScreen.Init(&parameters))
            return false;
        if (!theTextureManager.Init(0) || !theImageManager.Init(0) || !theFontManager.Init(0) || !theSpriteManager.Init())
            return false;
        theGUIManager.Init(false, 5, false);
        if (!theGUIManager.Push("Document", nullptr, nullptr))
            return false;
        documentText = DocumentMake();
        Font* body = theFontManager.Find("UI", theFileManager);
        Font* title = theFontManager.Find("Title", theFileManager);
        if (!body || !title)
            return false;
        WordsCollect(body, title);
        return true;
    }

    void TearDown()
    {
        theGUIManager.Deinit();
        theSpriteManager.Deinit();
        theFontManager.Deinit();
        theImageManager.Deinit();
        theTextureManager.Deinit();
        theScreen.Deinit();
        theEventManager.Deinit();
        theFileManager = nullptr;
        files.Deinit();
        std::filesystem::remove_all(folder);
    }

    float WordsMeasure()
    {
        float total = 0.0f;
        const char* bytes = wordBytes.c_str();
        for (const Word& word : words)
            total += word.font->BoundsGet(bytes + word.offset, word.length, true).width;
        return total;
    }

    void LayoutOverMeasure(benchmark::State& state)
    {
        TextDocumentWidget* document = dynamic_cast<TextDocumentWidget*>(theGUIManager.WidgetGetByPath("Document.Doc"));
        if (!document)
        {
            state.SkipWithError("document not built");
            return;
        }
        double layoutSeconds = 0.0;
        double measureSeconds = 0.0;
        float sink = 0.0f;
        for (auto _ : state)
        {
            double start = ThreadSecondsGet();
            document->TextSet(documentText.c_str());
            theGUIManager.DestroyQueueFlush();
            double middle = ThreadSecondsGet();
            sink += WordsMeasure();
            double end = ThreadSecondsGet();
            layoutSeconds += middle - start;
            measureSeconds += end - middle;
        }
        benchmark::DoNotOptimize(sink);
        double runs = (double)state.iterations();
        state.counters["layout_ms"] = runs > 0.0 ? 1000.0 * layoutSeconds / runs : 0.0;
        state.counters["measure_ms"] = runs > 0.0 ? 1000.0 * measureSeconds / runs : 0.0;
        state.counters["layout_over_measure"] = measureSeconds > 0.0 ? layoutSeconds / measureSeconds : 0.0;
        state.counters["bytes"] = (double)documentText.size();
        state.counters["words"] = (double)words.size();
        state.counters["lines"] = (double)document->LineCountGet();
        state.counters["pieces"] = (double)document->ContentGet()->ChildCountGet();
    }
}

BENCHMARK(LayoutOverMeasure)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("AMBREL_AUTOMATION", "1", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!SetUp())
    {
        fprintf(stderr, "TextLayoutBench: set-up failed (is there a display?)\n");
        TearDown();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TearDown();
    return 0;
}
