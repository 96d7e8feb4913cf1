// JSON documents of about 1 MB parsed into our tree (JSONParser, freed
// afterwards) against YAJL's own tree parser (yajl_tree_parse and
// yajl_tree_free) on the same bytes. Three generated inputs: object-heavy,
// number-heavy and string-heavy. The goal is at least YAJL's throughput;
// "ratio" is our throughput over YAJL's (above 1.0 means faster).

#include "core/Memory.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"

#include <benchmark/benchmark.h>
#include <yajl/yajl_tree.h>

#include <ctime>
#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
    // Each generator appends whole items and checks the size only before the next one, so every
    // input ends slightly above 1,048,576 bytes rather than exactly at it.
    const size_t TARGET_SIZE = 1 << 20;

    // These values are the benchmark arguments and index the array in InputGet, so their order
    // must match the order of its initialiser.
    enum InputKind
    {
        INPUT_OBJECTS = 0,
        INPUT_NUMBERS = 1,
        INPUT_STRINGS = 2
    };

    // Fixed starting state, so every run and both parsers see byte-for-byte the same generated
    // text.
    struct Random
    {
        uint32_t state = 0x2545F491u;
        uint32_t Next()
        {
            // A linear congruential step; unsigned overflow wraps it modulo 2^32.
            state = state * 1664525u + 1013904223u;
            // Dropping the low 8 bits, which repeat with short periods in this kind of step,
            // leaves a 24-bit result (0 to 16,777,215).
            return state >> 8;
        }
    };

    // Lowercase letters only, so a word never needs escaping inside a JSON string; each letter
    // consumes one Next call.
    std::string Word(Random& random, int length)
    {
        std::string word;
        for (int i = 0; i < length; ++i)
        {
            word.push_back((char)('a' + random.Next() % 26));
        }
        return word;
    }

    // Records with a dozen keys each, some nested objects and short arrays.
    std::string ObjectsMake()
    {
        Random random;
        std::string text = "{\"Records\": [\n";
        for (int record = 0; text.size() < TARGET_SIZE; ++record)
        {
            // A comma before every record but the first keeps the array valid JSON.
            if (record)
                text += ",\n";
            text += "  {\"Name\": \"" + Word(random, 6) + "\", \"Id\": " + std::to_string(record);
            text += ", \"Visible\": " + std::string((random.Next() & 1) ? "true" : "false");
            // Position and Color are strings with '|' separators, so to the parser they are plain
            // strings, not numbers.
            text += ", \"Position\": \"" + std::to_string(random.Next() % 1024) + "|" + std::to_string(random.Next() % 768) + "\"";
            text += ", \"Color\": \"255|" + std::to_string(random.Next() % 256) + "|0|255\"";
            text += ", \"Parent\": null, \"Style\": {\"Font\": \"" + Word(random, 5) + "\", \"Scale\": 1.5, \"Align\": " + std::to_string(random.Next() % 9) + "}";
            text += ", \"Transition\": {\"Enter\": {\"Type\": \"Fade\", \"Duration\": 250}, \"Exit\": {\"Type\": \"Slide\", \"Duration\": 500}}";
            text += ", \"Tags\": [\"" + Word(random, 4) + "\", \"" + Word(random, 4) + "\"]";
            // The last key is a random eight-letter lowercase word, which can never equal one of
            // the capitalised fixed keys of the record.
            text += ", \"" + Word(random, 8) + "\": " + std::to_string(random.Next() % 100) + "}";
        }
        text += "\n]}\n";
        return text;
    }

    // Rows of integers and decimals.
    std::string NumbersMake()
    {
        Random random;
        std::string text = "[\n";
        char number[64];
        for (int row = 0; text.size() < TARGET_SIZE; ++row)
        {
            text += row ? ",\n  [" : "  [";
            for (int i = 0; i < 16; ++i)
            {
                uint32_t value = random.Next();
                // Odd positions get decimals: the 24-bit value minus 2^23 spans -8,388,608 to
                // 8,388,607, and dividing by 977 gives about ±8,586, printed with six significant
                // digits. Even positions get integers from -50,000 to 49,999. The ", " prefix is
                // skipped only for position 0.
                if (i & 1)
                    snprintf(number, sizeof(number), "%s%.6g", i ? ", " : "", (double)(int32_t)(value - (1u << 23)) / 977.0);
                else
                    snprintf(number, sizeof(number), "%s%d", i ? ", " : "", (int)(value % 100000) - 50000);
                text += number;
            }
            text += "]";
        }
        text += "\n]\n";
        return text;
    }

    // Localised-text-like objects: short keys, long strings with escapes.
    std::string StringsMake()
    {
        Random random;
        std::string text = "{\n";
        for (int entry = 0; text.size() < TARGET_SIZE; ++entry)
        {
            if (entry)
                text += ",\n";
            // The entry counter makes every key unique: "Text0", "Text1" and so on.
            text += "  \"Text" + std::to_string(entry) + "\": \"";
            // Between 4 and 27 words per string.
            int words = 4 + (int)(random.Next() % 24);
            for (int i = 0; i < words; ++i)
            {
                text += Word(random, 1 + (int)(random.Next() % 9));
                // Each of the first four cases has a one-in-sixteen chance; the other twelve
                // values add a plain space.
                switch (random.Next() % 16)
                {
                case 0:
                    text += "\\n";
                    break;
                case 1:
                    text += " \\\"quoted\\\" ";
                    break;
                case 2:
                    text += " caf\\u00e9 ";
                    break;
                case 3:
                    // Raw multi-byte UTF-8 bytes, left unescaped inside the string.
                    text += " \xE2\x82\xAC ";
                    break;
                default:
                    text += " ";
                    break;
                }
            }
            text += "\"";
        }
        text += "\n}\n";
        return text;
    }

    // Function-local static: all three inputs are built together on the first call, and every
    // benchmark calls this before its timed loop, so generation is never timed. The kind is not
    // range-checked and must be 0 to 2.
    const std::string& InputGet(int kind)
    {
        static const std::string inputs[3] = {ObjectsMake(), NumbersMake(), StringsMake()};
        return inputs[kind];
    }

    void OursParse(const std::string& text)
    {
        // The length is passed explicitly, so the text needs no terminator. A refused input aborts
        // the whole run, so no figure ever comes from a failed parse.
        Ambrel::JSONValue* root = Ambrel::JSONParser::Parse(text.data(), (int)text.size(), nullptr, Ambrel::HEAP_DEFAULT, Ambrel::HEAP_TEMP);
        if (!root)
        {
            fprintf(stderr, "JSONBench: our parser refused the input\n");
            abort();
        }
        benchmark::DoNotOptimize(root);
        // Freeing is inside the timed work, matching yajl_tree_free on the other side, so both
        // sides measure parse plus free.
        delete root;
    }

    void YajlParse(const std::string& text)
    {
        char error[256];
        // yajl_tree_parse reads a NUL-terminated string, hence c_str; on failure it writes its
        // message into the error buffer.
        yajl_val root = yajl_tree_parse(text.c_str(), error, sizeof(error));
        if (!root)
        {
            fprintf(stderr, "JSONBench: yajl refused the input: %s\n", error);
            abort();
        }
        benchmark::DoNotOptimize(root);
        yajl_tree_free(root);
    }

    void JSONOurs(benchmark::State& state)
    {
        const std::string& text = InputGet((int)state.range(0));
        for (auto _ : state)
        {
            OursParse(text);
        }
        // Reported throughput is iterations times input size in bytes per second.
        state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
    }

    void JSONYajlTree(benchmark::State& state)
    {
        const std::string& text = InputGet((int)state.range(0));
        for (auto _ : state)
        {
            YajlParse(text);
        }
        state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
    }

    // Both in turn on the same bytes, so the ratio is measured under the
    // same conditions; processor time, so other load on the machine does not
    // tilt it.
    void JSONRatio(benchmark::State& state)
    {
        const std::string& text = InputGet((int)state.range(0));
        double oursSeconds = 0.0;
        double yajlSeconds = 0.0;
        for (auto _ : state)
        {
            // std::clock counts processor time of the whole process.
            std::clock_t start = std::clock();
            OursParse(text);
            std::clock_t middle = std::clock();
            YajlParse(text);
            std::clock_t end = std::clock();
            oursSeconds += (double)(middle - start) / CLOCKS_PER_SEC;
            yajlSeconds += (double)(end - middle) / CLOCKS_PER_SEC;
        }
        // Both parse the same bytes, so YAJL's time over ours equals our throughput over YAJL's:
        // ours 8 ms against YAJL's 10 ms gives 1.25. Zero when our time rounds down to nothing.
        state.counters["ratio"] = oursSeconds > 0.0 ? yajlSeconds / oursSeconds : 0.0;
        // Shows the actual input size, which is a little above the target.
        state.counters["bytes"] = (double)text.size();
    }
}

// Argument: 0 object-heavy, 1 number-heavy, 2 string-heavy.
BENCHMARK(JSONOurs)->Arg(INPUT_OBJECTS)->Arg(INPUT_NUMBERS)->Arg(INPUT_STRINGS)->Unit(benchmark::kMillisecond);
// Same three inputs, in the order of InputKind.
BENCHMARK(JSONYajlTree)->Arg(INPUT_OBJECTS)->Arg(INPUT_NUMBERS)->Arg(INPUT_STRINGS)->Unit(benchmark::kMillisecond);
BENCHMARK(JSONRatio)->Arg(INPUT_OBJECTS)->Arg(INPUT_NUMBERS)->Arg(INPUT_STRINGS)->Unit(benchmark::kMillisecond);
