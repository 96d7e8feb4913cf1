// Tables, each against a reference in the same run. Needs a display (run
// under Xvfb); the figures are CPU time of the main thread.
//
//   TableScroll/<rows>  a table of 1,000 or 10,000 rows (a row button and
//                       two label cells each) in a view of 20 rows, scrolled
//                       by a page every frame: the GUI manager's Update and
//                       Draw, against drawing the texts of the rows in view
//                       directly (clipped to the view, at the pens the
//                       labels use). Counter table_over_direct: the ratio
//                       (goal: at most 1.5, the same for both row counts).
//   TableSort/<column>  sorting 10,000 rows by the number column (0) or the
//                       text column (1), from the order of the other column,
//                       ascending and descending in turn, against
//                       std::stable_sort of the same keys from the same
//                       orders. Counter sort_over_stable_sort (goal: at most
//                       1.5).
//   TableSortCold/<column>/<changed>
//                       the same, but before each sort (untimed) the sorted
//                       column's cells of <changed> rows in a hundred (all of
//                       them, or one in a hundred, spread over the table)
//                       take new values or texts, so nothing read before
//                       the change can be reused. Same counter and goal.
//   TableSortFirst/<column>
//                       the first sort of a table just filled with 10,000
//                       rows (a new table every run, untimed). Same counter
//                       and goal.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "GUI/GUIManager.h"
#include "GUI/LabelWidget.h"
#include "GUI/LayerWidget.h"
#include "GUI/NumberLabelWidget.h"
#include "GUI/ScrollBoxClipContainerWidget.h"
#include "GUI/TableRowWidget.h"
#include "GUI/TableScrollBoxWidget.h"
#include "GUI/TableWidget.h"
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
#include "input/Mouse.h"
#include "input/MouseManager.h"

using namespace Ambrel;

namespace
{
    const int FRAME_MILLISECONDS = 16;
    const int ROW_HEIGHT = 20;
    const int VIEW_ROWS = 20;
    const int SORT_ROWS = 10000;

    std::filesystem::path folder;
    FileManagerStdio files;

    double ThreadSecondsGet()
    {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
    }

    const char* const tableLayer = R"({"Font": "UI", "Children": [{"Name": "Table", "Type": "Table", "Position": "100|100",
        "ScrollBox": {"ClipContainer": {"ClipArea": "0|20|400|400"}, "Columns": {}},
        "RowTemplate": {"Bounds": "0|0|400|20", "RowButton": {"Bounds": "0|0|400|20"},
                        "Cells": {"Children": [{"Name": "Name", "Type": "Label", "Bounds": "0|0|250|20", "TextAlignment": "Left"},
                                               {"Name": "Score", "Type": "NumberLabel", "PositionOffset": "250|0", "Bounds": "0|0|150|20", "TextAlignment": "Right"}]}}}]})";

    bool SetUp()
    {
        folder = std::filesystem::temp_directory_path() / ("ambrel_table_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Graphics" / "GUI" / "Rows");
        std::filesystem::path data = AMBREL_DATA_DIR;
        std::filesystem::create_directory_symlink(data / "Graphics" / "Fonts", folder / "Graphics" / "Fonts");
        std::ofstream(folder / "Graphics" / "GUI" / "Rows" / "Widgets.json") << tableLayer;
        std::ofstream(folder / "Graphics" / "GUI" / "Rows" / "Sprites.json") << "{}";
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
        Mouse::Area area = {0, 0, 1024, 768};
        theMouseCombined.Init(Point2I(0, 0), area, true);
        theGUIManager.Init(false, 5, false);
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

    // The mouse rests over the table.
    void PointerStep()
    {
        Mouse& mouse = theMouseCombined;
        mouse.FrameStart();
        mouse.MotionTargetSet(300.0f, 300.0f);
        mouse.ButtonRawSet(Mouse::BUTTON_LEFT, false);
        mouse.Update(true);
    }

    // A pseudo-random text and score per row, the same every run.
    void RowsFill(TableWidget* table, int count)
    {
        unsigned int seed = 12345;
        for (int i = 0; i < count; i++)
        {
            seed = seed * 1103515245u + 12345u;
            TableRowWidget* row = table->RowAdd();
            char text[32];
            snprintf(text, sizeof(text), "Player %05u", (seed >> 8) % 100000u);
            static_cast<LabelWidget*>(row->CellGet(0))->TextSet(text);
            static_cast<NumberLabelWidget*>(row->CellGet(1))->ValueSet((double)((seed >> 4) % 10000u));
        }
    }

    TableWidget* TablePush(int count)
    {
        if (!theGUIManager.Push("Rows", nullptr, nullptr))
            return nullptr;
        TableWidget* table = dynamic_cast<TableWidget*>(theGUIManager.WidgetGetByPath("Rows.Table"));
        if (table)
            RowsFill(table, count);
        theGUIManager.Update(0);
        return table;
    }

    void TablePop()
    {
        theGUIManager.Pop();
        theGUIManager.Update(0);
    }

    // What the labels of one row draw, relative to the row: the texts and
    // their pens.
    struct DirectText
    {
        std::string text;
        Point2F pen;
    };

    void TableScroll(benchmark::State& state)
    {
        int count = (int)state.range(0);
        TableWidget* table = TablePush(count);
        if (!table)
        {
            state.SkipWithError("table not built");
            return;
        }
        TableScrollBoxWidget* box = table->ScrollBoxGet();
        ContainerWidget* rows = table->RowsContainerGet();
        Box2F view = rows->ClipAreaGet();
        Point2F boxAt = box->AbsolutePositionGet();
        Box2F viewAbsolute(boxAt.x + view.x, boxAt.y + view.y, view.width, view.height);
        Font* font = table->FontGet();
        // Every row's texts and pens, recorded once (a program that draws its
        // list itself knows them).
        std::vector<std::vector<DirectText>> direct((size_t)count);
        for (int i = 0; i < count; i++)
        {
            TableRowWidget* row = table->RowGet(i);
            for (int c = 0; c < 2; c++)
            {
                LabelWidget* label = static_cast<LabelWidget*>(row->CellGet(c));
                Point2F at = label->PositionGet();
                Point2F pen = font->AlignedPositionGet(label->TextGet(), label->TextBoundsGet(), label->TextAlignmentFlagsGet(), false,
                                                       label->TextScaleEffectiveGet());
                direct[(size_t)i].push_back({label->TextGet(), Point2F(at.x + pen.x, at.y + pen.y)});
            }
        }
        const ColorRGBA8 white(255, 255, 255, 255);
        float maximum = (float)(count * ROW_HEIGHT) - view.height;
        float scroll = 0.0f;
        double tableSeconds = 0.0;
        double directSeconds = 0.0;
        for (auto _ : state)
        {
            scroll += view.height;
            if (scroll > maximum)
                scroll = 0.0f;
            double start = ThreadSecondsGet();
            PointerStep();
            box->ScrollPositionSet(0.0f, scroll);
            theScreen.FrameBegin();
            theGUIManager.Update(FRAME_MILLISECONDS);
            theGUIManager.Draw();
            theScreen.FrameEnd();
            double middle = ThreadSecondsGet();
            theScreen.FrameBegin();
            int first = (int)(scroll / ROW_HEIGHT);
            int last = (int)((scroll + view.height - 1.0f) / ROW_HEIGHT);
            for (int i = first; (i <= last) && (i < count); i++)
            {
                float top = viewAbsolute.y + (float)(i * ROW_HEIGHT) - scroll;
                for (const DirectText& text : direct[(size_t)i])
                    font->Draw(text.text.c_str(), Point2F(viewAbsolute.x + text.pen.x, top + text.pen.y), viewAbsolute, white,
                               Point2F(1.0f, 1.0f), 0.0f, 0.0f);
            }
            theScreen.FrameEnd();
            double end = ThreadSecondsGet();
            tableSeconds += middle - start;
            directSeconds += end - middle;
        }
        TablePop();
        double frames = (double)state.iterations();
        state.counters["table_ms"] = frames > 0.0 ? 1000.0 * tableSeconds / frames : 0.0;
        state.counters["direct_ms"] = frames > 0.0 ? 1000.0 * directSeconds / frames : 0.0;
        state.counters["table_over_direct"] = directSeconds > 0.0 ? tableSeconds / directSeconds : 0.0;
        state.counters["rows"] = (double)count;
    }

    // Keys of the number column (0) or the text column (1) of the rows in
    // their present order.
    void KeysRead(TableWidget* table, std::vector<double>* numbers, std::vector<const char*>* texts)
    {
        numbers->clear();
        texts->clear();
        for (int i = 0; i < table->RowCountGet(); i++)
        {
            numbers->push_back(static_cast<NumberLabelWidget*>(table->CellGet(i, 1))->ValueGet());
            texts->push_back(static_cast<LabelWidget*>(table->CellGet(i, 0))->TextGet());
        }
    }

    // New values for the cells of column in changed rows of every hundred
    // (spread over the table), different at every round.
    void CellsChange(TableWidget* table, int column, int changed, unsigned int round)
    {
        unsigned int seed = 777u + round * 2654435761u;
        int count = table->RowCountGet();
        for (int i = 0; i < count; i++)
        {
            if ((i * 37 + (int)round) % 100 >= changed)
                continue;
            seed = seed * 1103515245u + 12345u;
            if (column == 1)
            {
                static_cast<NumberLabelWidget*>(table->CellGet(i, 1))->ValueSet((double)((seed >> 4) % 10000u));
            }
            else
            {
                char text[32];
                snprintf(text, sizeof(text), "Player %05u", (seed >> 8) % 100000u);
                static_cast<LabelWidget*>(table->CellGet(i, 0))->TextSet(text);
            }
        }
    }

    // Sorting by column (0: number, 1: text) from the order of the other
    // column; with changed > 0 the column's cells of that many rows in a
    // hundred change before each sort.
    void SortRun(benchmark::State& state, int column, int changed)
    {
        TableWidget* table = TablePush(SORT_ROWS);
        if (!table)
        {
            state.SkipWithError("table not built");
            return;
        }
        // Each sort starts from the rows sorted by the other column, as when
        // a player clicks one column title after the other; the reference
        // sorts the same keys from the same order. Only the sort itself is
        // timed.
        int tableColumn = column == 0 ? 1 : 0;
        int otherColumn = 1 - tableColumn;
        std::vector<double> numbersBefore[2];
        std::vector<const char*> textsBefore[2];
        for (int direction = 0; (changed == 0) && (direction < 2); direction++)
        {
            table->RowsSort(otherColumn, direction == 0);
            KeysRead(table, &numbersBefore[direction], &textsBefore[direction]);
        }
        std::vector<double> numbers;
        std::vector<const char*> texts;
        bool ascending = true;
        unsigned int round = 0;
        double tableSeconds = 0.0;
        double referenceSeconds = 0.0;
        for (auto _ : state)
        {
            int direction = ascending ? 0 : 1;
            table->RowsSort(otherColumn, ascending);
            if (changed > 0)
            {
                CellsChange(table, tableColumn, changed, round++);
                KeysRead(table, &numbers, &texts);
            }
            else
            {
                numbers = numbersBefore[direction];
                texts = textsBefore[direction];
            }
            double start = ThreadSecondsGet();
            table->RowsSort(tableColumn, ascending);
            double middle = ThreadSecondsGet();
            if (column == 0)
            {
                if (ascending)
                    std::stable_sort(numbers.begin(), numbers.end(), [](double a, double b) { return a < b; });
                else
                    std::stable_sort(numbers.begin(), numbers.end(), [](double a, double b) { return b < a; });
                benchmark::DoNotOptimize(numbers.data());
            }
            else
            {
                if (ascending)
                    std::stable_sort(texts.begin(), texts.end(), [](const char* a, const char* b) { return strcmp(a, b) < 0; });
                else
                    std::stable_sort(texts.begin(), texts.end(), [](const char* a, const char* b) { return strcmp(b, a) < 0; });
                benchmark::DoNotOptimize(texts.data());
            }
            double end = ThreadSecondsGet();
            tableSeconds += middle - start;
            referenceSeconds += end - middle;
            ascending = !ascending;
        }
        TablePop();
        double runs = (double)state.iterations();
        state.counters["sort_ms"] = runs > 0.0 ? 1000.0 * tableSeconds / runs : 0.0;
        state.counters["stable_sort_ms"] = runs > 0.0 ? 1000.0 * referenceSeconds / runs : 0.0;
        state.counters["sort_over_stable_sort"] = referenceSeconds > 0.0 ? tableSeconds / referenceSeconds : 0.0;
        state.counters["rows"] = (double)SORT_ROWS;
    }

    void TableSortFirst(benchmark::State& state)
    {
        int column = (int)state.range(0);
        int tableColumn = column == 0 ? 1 : 0;
        std::vector<double> numbers;
        std::vector<const char*> texts;
        double tableSeconds = 0.0;
        double referenceSeconds = 0.0;
        for (auto _ : state)
        {
            TableWidget* table = TablePush(SORT_ROWS);
            if (!table)
            {
                state.SkipWithError("table not built");
                return;
            }
            KeysRead(table, &numbers, &texts);
            double start = ThreadSecondsGet();
            table->RowsSort(tableColumn, true);
            double middle = ThreadSecondsGet();
            if (column == 0)
            {
                std::stable_sort(numbers.begin(), numbers.end(), [](double a, double b) { return a < b; });
                benchmark::DoNotOptimize(numbers.data());
            }
            else
            {
                std::stable_sort(texts.begin(), texts.end(), [](const char* a, const char* b) { return strcmp(a, b) < 0; });
                benchmark::DoNotOptimize(texts.data());
            }
            double end = ThreadSecondsGet();
            tableSeconds += middle - start;
            referenceSeconds += end - middle;
            TablePop();
        }
        double runs = (double)state.iterations();
        state.counters["sort_ms"] = runs > 0.0 ? 1000.0 * tableSeconds / runs : 0.0;
        state.counters["stable_sort_ms"] = runs > 0.0 ? 1000.0 * referenceSeconds / runs : 0.0;
        state.counters["sort_over_stable_sort"] = referenceSeconds > 0.0 ? tableSeconds / referenceSeconds : 0.0;
        state.counters["rows"] = (double)SORT_ROWS;
    }

    void TableSort(benchmark::State& state)
    {
        SortRun(state, (int)state.range(0), 0);
    }

    void TableSortCold(benchmark::State& state)
    {
        SortRun(state, (int)state.range(0), (int)state.range(1));
    }
}

BENCHMARK(TableScroll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(TableSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TableSortFirst)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TableSortCold)->Args({0, 100})->Args({1, 100})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("AMBREL_AUTOMATION", "1", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!SetUp())
    {
        fprintf(stderr, "TableBench: set-up failed (is there a display?)\n");
        TearDown();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TearDown();
    return 0;
}
