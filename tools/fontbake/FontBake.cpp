// fontbake: makes the engine's bitmap fonts (a JSON font file and its glyph
// sheets) from a TrueType or OpenType font, or from a bitmap font in the
// common text ".fnt" layout.
//
//   fontbake render <font file> <fonts folder> <name> [options]
//   fontbake import <file.fnt> <fonts folder> <name> [options]
//   fontbake preview <fonts folder> <name> <out.png> [options]
//
// writes <fonts folder>/<name>.json and its sheet(s) <name>.png (or
// <name>_0.png, <name>_1.png, ... when the glyphs need several). The game
// loads it as "Fonts/<name>" from a fonts folder under a graphics folder.
// The same input always gives the same bytes. "preview" sets a text with a
// baked font the way the engine spaces it, for a look without the game.
// Run without arguments for the options.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "BakeFont.h"
#include "CharacterSet.h"
#include "FntImport.h"
#include "FontPreview.h"
#include "FontSheet.h"
#include "FreeTypeRender.h"
#include "core/DebugOutput.h"

using namespace FontBake;

namespace
{
    // Prints the help to stderr and returns 2, the exit code used for every wrong argument;
    // failures while baking return 1 instead.
    int Usage()
    {
        std::fprintf(stderr,
                     "usage: fontbake render <font file> <fonts folder> <name> [options]\n"
                     "       fontbake import <file.fnt> <fonts folder> <name> [options]\n"
                     "       fontbake preview <fonts folder> <name> <out.png> [options]\n"
                     "\n"
                     "Writes <fonts folder>/<name>.json and its glyph sheet(s) <name>.png.\n"
                     "Distances are in the source's pixels, before --scale.\n"
                     "\n"
                     "render (TrueType, OpenType and the other faces FreeType reads):\n"
                     "  --size N            pixel size (the em height), default 16\n"
                     "  --mono              one bit per pixel, hinted for it (default)\n"
                     "  --antialias         256 levels of coverage\n"
                     "  --face N            face index in a font collection, default 0\n"
                     "  --set NAMES         comma-separated: default, ascii, latin1, languages, none\n"
                     "                      (default unless --set is given)\n"
                     "  --chars TEXT        adds the characters of a UTF-8 text\n"
                     "  --chars-file FILE   adds every character of a UTF-8 file\n"
                     "  --range A-B         adds U+A..U+B (hexadecimal, e.g. U+0400-U+045F)\n"
                     "both:\n"
                     "  --scale N           nearest-neighbour scale-up, 1 to 16, default 1\n"
                     "  --outline RRGGBB[AA]   one-pixel outline around every glyph\n"
                     "  --shadow RRGGBB[AA]    drop shadow behind every glyph\n"
                     "  --shadow-offset X,Y    default 1,1\n"
                     "  --spacing N         extra advance after every character (render: 1;\n"
                     "                      import: the gap most glyphs have after their pixels)\n"
                     "  --blank N           advance of a space (default: keeps the source's)\n"
                     "  --tab N             advance of a tab (default: four spaces)\n"
                     "  --line-spacing N    distance between lines (default: the source's)\n"
                     "  --max-sheet N       largest sheet width and height, default 1024\n"
                     "preview:\n"
                     "  --text TEXT         what to set (default: a line in each language)\n"
                     "  --color RRGGBB[AA]  draw colour, default ffffff\n"
                     "  --background RRGGBB default 161222\n"
                     "  --zoom N            nearest-neighbour enlargement, default 1\n");
        return 2;
    }

    // Accepts only a whole decimal number in [low, high]. "12px" fails because end stops at 'p',
    // and an empty text fails even though strtol reports 0 for it. On failure value is left
    // untouched.
    bool IntParse(const char* text, int low, int high, int* value)
    {
        char* end = nullptr;
        long number = std::strtol(text, &end, 10);
        if (!*text || *end || number < low || number > high)
            return false;
        *value = (int)number;
        return true;
    }

    // Takes RRGGBB or RRGGBBAA with an optional '#'; six digits get alpha 255. For "ff8000", value
    // 0xff8000 becomes 0xff8000ff, giving red 255, green 128, blue 0 and alpha 255.
    bool ColorParse(const char* text, Rgba* color)
    {
        size_t length = std::strlen(text);
        if (text[0] == '#')
            text++, length--;
        if (length != 6 && length != 8)
            return false;
        char* end = nullptr;
        unsigned long value = std::strtoul(text, &end, 16);
        if (*end)
            return false;
        if (length == 6)
            value = (value << 8) | 0xFF;
        *color = Rgba((int)(value >> 24) & 0xFF, (int)(value >> 16) & 0xFF, (int)(value >> 8) & 0xFF, (int)value & 0xFF);
        return true;
    }

    // Plain ASCII without quotes or backslashes: the name goes into the
    // JSON file and the image names as it is.
    bool NameCheck(const std::string& name)
    {
        // An inner '/' is allowed, so a name like "ui/small" puts the files in a subfolder, which
        // FontSheetsWrite creates; a leading or trailing '/' is refused.
        if (name.empty() || name.front() == '/' || name.back() == '/')
            return false;
        for (char c : name)
            if (c < 0x20 || c > 0x7E || c == '"' || c == '\\')
                return false;
        return true;
    }

    // Everything the command line sets. The fields holding -1 mean "not given", and the Given
    // flags tell an explicit value from a default.
    struct Options
    {
        RenderOptions render;
        CharacterSet characters;
        bool setGiven = false;
        GlyphStyle style;
        int scale = 1;
        bool spacingGiven = false;  // may be negative: outlines then overlap
        int spacing = 0;
        // -1 when --blank is absent; it is passed to SpacingSet as it stands.
        int blank = -1;
        int tab = -1;
        // -1 keeps the line spacing the renderer or importer produced; Run overrides it only when
        // this is 0 or more.
        int lineSpacing = -1;
        SheetOptions sheets;
    };

    // Reads the options after the three arguments; prints what is wrong.
    bool OptionsParse(int argc, char** argv, bool render, Options* options)
    {
        // Options start at argv[5], because argv[1] to argv[4] are the command, source, folder and
        // name.
        for (int i = 5; i < argc; i++)
        {
            std::string option = argv[i];
            // Character selection and FreeType settings mean nothing to an imported bitmap font,
            // so import refuses them rather than ignoring them.
            bool renderOnly = option == "--size" || option == "--mono" || option == "--antialias" || option == "--face" || option == "--set" ||
                              option == "--chars" || option == "--chars-file" || option == "--range";
            if (renderOnly && !render)
            {
                std::fprintf(stderr, "fontbake: %s is for render only\n", option.c_str());
                return false;
            }
            // The only flags without a value; when both appear, the later one wins.
            if (option == "--mono" || option == "--antialias")
            {
                options->render.monochrome = option == "--mono";
                continue;
            }
            static const char* const valued[] = {"--size", "--face", "--set", "--chars", "--chars-file", "--range", "--scale", "--outline", "--shadow",
                                                 "--shadow-offset", "--spacing", "--blank", "--tab", "--line-spacing", "--max-sheet"};
            // Checked before the value is taken, so an unknown option is reported as unknown
            // rather than as missing its value.
            if (std::find(std::begin(valued), std::end(valued), option) == std::end(valued))
            {
                std::fprintf(stderr, "fontbake: unknown option %s\n", option.c_str());
                return false;
            }
            if (i + 1 >= argc)
            {
                std::fprintf(stderr, "fontbake: %s needs a value\n", option.c_str());
                return false;
            }
            const char* value = argv[++i];
            bool ok = true;
            if (option == "--size")
                ok = IntParse(value, 1, 1024, &options->render.pixelSize);
            else if (option == "--face")
                ok = IntParse(value, 0, 65535, &options->render.faceIndex);
            else if (option == "--set")
            {
                options->setGiven = true;
                std::string names = value;
                size_t at = 0;
                // Splits on commas and passes each piece, even an empty one, to NamedAdd, stopping
                // at the first piece it refuses. For "ascii,latin1" it adds "ascii" and then
                // "latin1"; at is then 13, past the 12-character string, and the loop ends.
                while (ok && at <= names.size())
                {
                    size_t comma = names.find(',', at);
                    if (comma == std::string::npos)
                        comma = names.size();
                    ok = options->characters.NamedAdd(names.substr(at, comma - at));
                    at = comma + 1;
                }
            }
            else if (option == "--chars")
                ok = options->characters.TextAdd(value);
            else if (option == "--chars-file")
                ok = options->characters.FileAdd(value);
            else if (option == "--range")
                ok = options->characters.RangeAdd(value);
            else if (option == "--scale")
                ok = IntParse(value, 1, 16, &options->scale);
            else if (option == "--outline")
                ok = ColorParse(value, &options->style.outline);
            else if (option == "--shadow")
                ok = ColorParse(value, &options->style.shadow);
            else if (option == "--shadow-offset")
            {
                // "2,-1" is cut at the comma into "2" and "-1", each of which must lie within
                // -16..16; a value without a comma fails.
                const char* comma = std::strchr(value, ',');
                ok = comma && IntParse(std::string(value, comma).c_str(), -16, 16, &options->style.shadowX) &&
                     IntParse(comma + 1, -16, 16, &options->style.shadowY);
            }
            else if (option == "--spacing")
            {
                ok = IntParse(value, -64, 256, &options->spacing);
                // Set even when parsing fails, which does no harm because a bad value ends parsing
                // with false just below.
                options->spacingGiven = true;
            }
            else if (option == "--blank")
                ok = IntParse(value, 0, 1024, &options->blank);
            else if (option == "--tab")
                ok = IntParse(value, 0, 4096, &options->tab);
            else if (option == "--line-spacing")
                ok = IntParse(value, 0, 4096, &options->lineSpacing);
            else if (option == "--max-sheet")
                ok = IntParse(value, 16, 8192, &options->sheets.maxSheetSize);
            if (!ok)
            {
                std::fprintf(stderr, "fontbake: bad value for %s: %s\n", option.c_str(), value);
                return false;
            }
        }
        return true;
    }

    // Default preview text. It has several lines, so the line spacing shows, and many characters
    // beyond ASCII, so any missing glyph shows as '?'.
    const char* const previewText =
        "The quick brown fox jumps over the lazy dog. 0123456789\n"
        "Voix ambiguë d\u2019un c\u0153ur qui, au z\u00e9phyr, pr\u00e9f\u00e8re les jattes de kiwis. \u00ab\u00a0\u0152uvre\u00a0\u00bb\n"
        "El ping\u00fcino Wenceslao hizo kil\u00f3metros bajo exhaustiva lluvia. \u00bfQu\u00e9? \u00a1S\u00ed!\n"
        "Quel fez sghembo copre davanti. Perch\u00e9 \u00e8 cos\u00ec.\n"
        "Zw\u00f6lf Boxk\u00e4mpfer jagen Viktor quer \u00fcber den gro\u00dfen Sylter Deich. \u201eGro\u1e9e\u201c\n"
        "\u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 \u044d\u0442\u0438\u0445 "
        "\u043c\u044f\u0433\u043a\u0438\u0445 \u0444\u0440\u0430\u043d\u0446\u0443\u0437\u0441\u043a\u0438\u0445 "
        "\u0431\u0443\u043b\u043e\u043a. \u2116 5\n"
        "Pa\u2019s w\u0133ze lynx bezag vroom het fikse aquaduct. \u0132sselmeer \u20ac 10 \u2026";

    // The font is read from argv[2] and argv[3], and the picture is written to argv[4]. Options
    // come in strict name-value pairs from argv[5]; an unknown name, a bad value or a name with no
    // value after it exits with 2. The name does not go through NameCheck, since nothing is
    // written under it.
    int PreviewRun(int argc, char** argv)
    {
        PreviewOptions options;
        options.text = previewText;
        for (int i = 5; i < argc; i += 2)
        {
            std::string option = argv[i];
            const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
            bool ok = value != nullptr;
            if (ok && option == "--text")
                options.text = value;
            else if (ok && option == "--color")
                ok = ColorParse(value, &options.color);
            else if (ok && option == "--background")
                ok = ColorParse(value, &options.background);
            else if (ok && option == "--zoom")
                ok = IntParse(value, 1, 16, &options.zoom);
            else
                ok = false;
            if (!ok)
            {
                std::fprintf(stderr, "fontbake: bad option %s\n", option.c_str());
                return 2;
            }
        }
        std::string error;
        if (!FontPreviewWrite(argv[2], argv[3], options, argv[4], &error))
        {
            std::fprintf(stderr, "fontbake: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    int Run(int argc, char** argv)
    {
        // Five arguments are the least that any command takes, preview included.
        if (argc < 5)
            return Usage();
        if (std::strcmp(argv[1], "preview") == 0)
            return PreviewRun(argc, argv);
        std::string command = argv[1], source = argv[2], folder = argv[3], name = argv[4];
        bool render = command == "render";
        if (!render && command != "import")
            return Usage();
        if (!NameCheck(name))
        {
            std::fprintf(stderr, "fontbake: the name must be printable ASCII without quotes or backslashes, not starting or ending with '/'\n");
            return 2;
        }
        Options options;
        if (!OptionsParse(argc, argv, render, &options))
            return 2;

        BakeFont font;
        std::string error;
        if (render)
        {
            // The default set applies only when no --set was given, so "--set none" together with
            // --chars gives just those characters.
            if (!options.setGiven)
                options.characters.NamedAdd("default");
            // The engine draws '?' for every character a font lacks.
            options.characters.Add('?');
            // Missing characters are a warning, not a failure: the font is still written, and
            // those characters fall back to '?'.
            std::vector<uint32_t> missing;
            if (!FreeTypeRender(source, options.characters, options.render, &font, &missing, &error))
            {
                std::fprintf(stderr, "fontbake: %s\n", error.c_str());
                return 1;
            }
            if (!missing.empty())
            {
                std::string list;
                for (uint32_t c : missing)
                    list += " " + CodePointName(c);
                // Every missing code point is named through CodePointName on the same single line
                // after the count.
                std::fprintf(stderr, "fontbake: %s has no glyph for %d characters; they draw as '?':%s\n", source.c_str(), (int)missing.size(), list.c_str());
            }
        }
        else
        {
            std::vector<std::string> notes;
            // Notes are printed before the error, so what was passed over still shows when the
            // import fails.
            bool imported = FntImport(source, &font, &notes, &error);
            for (const std::string& note : notes)
                std::fprintf(stderr, "fontbake: %s\n", note.c_str());
            if (!imported)
            {
                std::fprintf(stderr, "fontbake: %s\n", error.c_str());
                return 1;
            }
        }

        // Without --spacing the character spacing the importer or renderer chose is kept; blank
        // and tab stay -1 unless they were given.
        font.SpacingSet(options.spacingGiven ? options.spacing : font.characterSpacing, options.blank, options.tab);
        // The style is applied before Trim and the cell-size check, so any pixels it adds are
        // trimmed and measured together with the glyph.
        options.style.Apply(font);
        if (options.lineSpacing >= 0)
            font.lineSpacing = options.lineSpacing;
        font.Trim();
        // Refused before scaling, which would make the pictures that large.
        int cellWidth = 0, cellHeight = 0, ascent = 0;
        // Checked with a margin of 0 here; FontSheetsBuild repeats the check with the sheet margin
        // after scaling. For example, cells of 40 x 70 with --scale 8 would become 320 x 560. When
        // no glyph has pixels this check is skipped and FontSheetsBuild reports it instead.
        if (CellSizeGet(font, 0, &cellWidth, &cellHeight, &ascent) &&
            (cellWidth * options.scale > CELL_SIZE_MAX || cellHeight * options.scale > CELL_SIZE_MAX))
        {
            std::fprintf(stderr, "fontbake: the glyphs would need cells of %d x %d pixels; at most %d are made\n", cellWidth * options.scale,
                         cellHeight * options.scale, CELL_SIZE_MAX);
            return 1;
        }
        font.Scale(options.scale);
        // The sheets place glyphs in vector order, so this sort decides each glyph's cell and
        // keeps the output the same for the same input.
        font.Sort();

        FontSheets sheets;
        // The build step writes nothing to disk, so writing starts only once every sheet and the
        // JSON text exist in memory.
        if (!FontSheetsBuild(font, name, options.sheets, &sheets, &error) || !FontSheetsWrite(sheets, folder, name, &error))
        {
            std::fprintf(stderr, "fontbake: %s\n", error.c_str());
            return 1;
        }
        // The summary goes to stdout, while every diagnostic above goes to stderr.
        std::printf("fontbake: wrote %s/%s.json: %d glyphs in %d sheet%s, cells %d x %d\n", folder.c_str(), name.c_str(), (int)font.glyphs.size(),
                    (int)sheets.sheets.size(), sheets.sheets.size() == 1 ? "" : "s", sheets.cellWidth, sheets.cellHeight);
        return 0;
    }
}

// The variable is set before DebugOutputInit. Deinit always follows, because Run returns on every
// path instead of exiting.
int main(int argc, char** argv)
{
    // Diagnostics go to the console; no dialog ever waits.
    setenv("AMBREL_AUTOMATION", "1", 1);
    Ambrel::DebugOutputInit();
    int result = Run(argc, argv);
    Ambrel::DebugOutputDeinit();
    return result;
}
