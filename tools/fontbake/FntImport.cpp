/*
 * Turns a text font description (info, common, page and char lines) and its PNG pages into a
 * BakeFont. FntImport reads the whole file, splits each line with LineSplit into a tag and
 * key/value pairs, and lets Reader check every number; this first pass only collects the common
 * metrics, page file names and char records. A second pass validates each char, loads each page it
 * needs once through PageLoad, cuts the glyph's pixels out with GlyphPixelsGet and derives the
 * character spacing and space width. Failures leave one message in error and return false; lesser
 * problems are appended to notes.
 */
#include "FntImport.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "CharacterSet.h"
#include "core/Allocator.h"
#include "core/Memory.h"
#include "data/File.h"
#include "data/FileManagerStdio.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/BitmapManagerDefault.h"

namespace FontBake
{
    namespace
    {
        // One line: its tag and its key=value pairs, in order.
        struct FntLine
        {
            // Line number counted from 1, used only in messages.
            int number = 0;
            std::string tag;
            std::vector<std::pair<std::string, std::string>> values;

            // The first value with that key, or null; the pointer is valid as long as the line is.
            const std::string* Find(const char* key) const
            {
                for (const auto& value : values)
                    if (value.first == key)
                        return &value.second;
                return nullptr;
            }
        };

        FntLine LineSplit(const std::string& text, int number)
        {
            FntLine line;
            line.number = number;
            size_t at = 0, size = text.size();
            // Only spaces and tabs separate words; the caller has already removed a trailing CR.
            auto blank = [&](size_t i) { return text[i] == ' ' || text[i] == '\t'; };
            while (at < size && blank(at))
                at++;
            // The first word is the tag, e.g. "char" in "char id=65 x=0".
            while (at < size && !blank(at))
                line.tag += text[at++];
            while (at < size)
            {
                while (at < size && blank(at))
                    at++;
                std::string key, value;
                // A key ends at a blank or '='; a word without '=' is kept with an empty value,
                // and an '=' with no key before it has its value dropped.
                while (at < size && !blank(at) && text[at] != '=')
                    key += text[at++];
                if (at < size && text[at] == '=')
                {
                    at++;
                    if (at < size && text[at] == '"')
                    {
                        // Quoted: up to the closing quote (file and face names hold spaces).
                        size_t close = text.find('"', at + 1);
                        // An unclosed quote takes the rest of the line: file="a b.png yields a
                        // b.png.
                        size_t end = close == std::string::npos ? size : close;
                        value = text.substr(at + 1, end - at - 1);
                        at = close == std::string::npos ? size : close + 1;
                    }
                    else
                    {
                        while (at < size && !blank(at))
                            value += text[at++];
                    }
                }
                if (!key.empty())
                    line.values.emplace_back(key, value);
            }
            return line;
        }

        // Holds the caller's error string so every failed number check writes its message there.
        class Reader
        {
        public:
            Reader(std::string* errorNew) : error(errorNew) {}

            // A required or optional whole number within a sane range.
            bool Int(const FntLine& line, const char* key, int* value, bool required)
            {
                const std::string* text = line.Find(key);
                if (!text)
                {
                    if (required)
                        *error = "line " + std::to_string(line.number) + ": \"" + line.tag + "\" has no " + key;
                    // A missing optional key succeeds and leaves *value at the caller's default.
                    return !required;
                }
                errno = 0;
                char* end = nullptr;
                long number = std::strtol(text->c_str(), &end, 10);
                // Rejects empty text, trailing characters such as "12px", strtol overflow and
                // magnitudes over one million; that bound keeps sums like c.x + c.width within
                // int.
                if (text->empty() || *end || errno || number < -1000000 || number > 1000000)
                {
                    *error = "line " + std::to_string(line.number) + ": " + key + "=" + *text + " is not a whole number";
                    return false;
                }
                *value = (int)number;
                return true;
            }

        private:
            std::string* error;
        };

        // Fields as the char line gives them; channel stays 15 when chnl is absent, which
        // GlyphPixelsGet reads as full colour.
        struct FntChar
        {
            int line = 0;
            int id = 0, x = 0, y = 0, width = 0, height = 0;
            int xoffset = 0, yoffset = 0, xadvance = 0, page = 0, channel = 15;
        };

        struct BitmapDeleter
        {
            // Hands the bitmap back to theBitmapManager, so pages held in a BitmapPointer are
            // released on every return from FntImport, early ones included.
            void operator()(Ambrel::Bitmap* bitmap) const { Ambrel::theBitmapManager.Unload(bitmap); }
        };
        typedef std::unique_ptr<Ambrel::Bitmap, BitmapDeleter> BitmapPointer;

        BitmapPointer PageLoad(const std::string& path)
        {
            // A file manager is set up and torn down for each page, with the file closed before
            // Deinit; the result is null when the file cannot be opened or the PNG loader returns
            // nothing.
            Ambrel::FileManagerStdio files;
            files.Init(nullptr);
            BitmapPointer bitmap;
            Ambrel::File* file = files.Open(path.c_str(), Ambrel::FILE_OPEN_READ, Ambrel::HEAP_TEMP);
            if (file)
            {
                bitmap.reset(Ambrel::theBitmapLoaderPNG.Load(file, Ambrel::allocatorDefault, Ambrel::HEAP_DEFAULT, Ambrel::HEAP_TEMP));
                files.Close(file);
            }
            files.Deinit();
            return bitmap;
        }

        // The glyph's pixels: RGBA as it is, one channel of a packed page as
        // white with that channel as alpha, and RGB (no alpha) as if it had
        // been drawn over black.
        Pixmap GlyphPixelsGet(const Ambrel::Bitmap& page, const FntChar& c)
        {
            Pixmap out(c.width, c.height);
            const uint8_t* data = page.DataGet();
            bool rgba = page.FormatGet() == Ambrel::Bitmap::RGBA8;
            int bytes = rgba ? 4 : 3;
            // chnl: 1 blue, 2 green, 4 red, 8 alpha.
            int single = -1;
            // Bytes lie in R, G, B(, A) order, so the blue bit reads byte 2 and red byte 0; chnl 8
            // on an RGB page, 15 or any combination falls through to full colour.
            if (c.channel == 1)
                single = 2;
            else if (c.channel == 2)
                single = 1;
            else if (c.channel == 4)
                single = 0;
            else if (c.channel == 8 && rgba)
                single = 3;
            for (int y = 0; y < c.height; y++)
            {
                for (int x = 0; x < c.width; x++)
                {
                    // Byte offset of (c.x + x, c.y + y) with rows WidthGet() pixels long, computed
                    // in size_t.
                    const uint8_t* p = data + ((size_t)(c.y + y) * page.WidthGet() + (size_t)(c.x + x)) * bytes;
                    Rgba pixel;
                    if (single >= 0)
                        pixel = Rgba(255, 255, 255, p[single]);
                    else if (rgba)
                        pixel = Rgba(p[0], p[1], p[2], p[3]);
                    else
                    {
                        // The brightest component becomes alpha and is divided back out of the
                        // colour: (128, 64, 0) becomes (255, 127, 0) at alpha 128; black is left
                        // unset.
                        int alpha = std::max(p[0], std::max(p[1], p[2]));
                        if (alpha)
                            pixel = Rgba(p[0] * 255 / alpha, p[1] * 255 / alpha, p[2] * 255 / alpha, alpha);
                    }
                    // Pixels with zero alpha are not written, so they keep the Pixmap's initial
                    // value.
                    if (pixel.a)
                        out.Set(x, y, pixel);
                }
            }
            return out;
        }

        std::string FolderOf(const std::string& path)
        {
            // Keeps the trailing slash so a page name can be appended; only '/' counts, and a path
            // without one yields an empty folder, leaving page names as given.
            size_t slash = path.find_last_of('/');
            return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        }
    }

    bool FntImport(const std::string& path, BakeFont* font, std::vector<std::string>* notes, std::string* error)
    {
        std::ifstream stream(path, std::ios::binary);
        if (!stream)
        {
            *error = "cannot read " + path;
            return false;
        }
        std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        // A UTF-8 byte-order mark would otherwise become part of the first tag.
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            text.erase(0, 3);
        // Binary descriptions begin with BMF, XML ones with '<'.
        if (text.compare(0, 3, "BMF") == 0 || text.compare(0, 1, "<") == 0)
        {
            *error = path + " is a binary or XML font description; only the text layout is read";
            return false;
        }

        Reader reader(error);
        bool haveCommon = false;
        int lineHeight = 0, base = 0, pageCount = 0;
        std::map<int, std::string> pageFiles;
        std::vector<FntChar> chars;
        size_t at = 0;
        int number = 0;
        while (at < text.size())
        {
            size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            std::string raw = text.substr(at, end - at);
            // Steps past the newline; a last line without one ends at the end of the text.
            at = end + 1;
            number++;
            // CRLF files leave a CR that would otherwise end up in the last value of the line.
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            FntLine line = LineSplit(raw, number);
            // Tags other than info, common, page and char are ignored.
            if (line.tag == "info")
            {
                // unicode defaults to 1, so a missing key gives no note.
                int unicode = 1;
                if (!reader.Int(line, "unicode", &unicode, false))
                    return false;
                if (!unicode)
                    notes->push_back("the font's character ids are code page numbers; they are read as Unicode code points");
            }
            else if (line.tag == "common")
            {
                // pages is optional and only compared with the page lines at the end.
                if (!reader.Int(line, "lineHeight", &lineHeight, true) || !reader.Int(line, "base", &base, true) || !reader.Int(line, "pages", &pageCount, false))
                    return false;
                haveCommon = true;
            }
            else if (line.tag == "page")
            {
                int id = 0;
                if (!reader.Int(line, "id", &id, true))
                    return false;
                const std::string* file = line.Find("file");
                if (!file || file->empty())
                {
                    *error = "line " + std::to_string(number) + ": \"page\" has no file";
                    return false;
                }
                // emplace keeps the first file for an id and reports false on a second.
                if (!pageFiles.emplace(id, *file).second)
                {
                    *error = "line " + std::to_string(number) + ": page " + std::to_string(id) + " is given twice";
                    return false;
                }
            }
            else if (line.tag == "char")
            {
                // Only parsed here; ids, sizes and pages are checked after all lines are read, so
                // a page line may come after the chars that use it.
                FntChar c;
                c.line = number;
                if (!reader.Int(line, "id", &c.id, true) || !reader.Int(line, "x", &c.x, true) || !reader.Int(line, "y", &c.y, true) ||
                    !reader.Int(line, "width", &c.width, true) || !reader.Int(line, "height", &c.height, true) ||
                    !reader.Int(line, "xoffset", &c.xoffset, false) || !reader.Int(line, "yoffset", &c.yoffset, false) ||
                    !reader.Int(line, "xadvance", &c.xadvance, true) || !reader.Int(line, "page", &c.page, false) ||
                    !reader.Int(line, "chnl", &c.channel, false))
                    return false;
                chars.push_back(c);
            }
        }
        if (!haveCommon)
        {
            *error = path + " has no \"common\" line (lineHeight, base)";
            return false;
        }
        if (lineHeight <= 0)
        {
            *error = "the line height must be positive";
            return false;
        }

        std::map<int, BitmapPointer> pages;
        *font = BakeFont();
        font->lineSpacing = lineHeight;
        // -1 marks that no space character has been seen.
        font->spaceAdvance = -1;
        std::vector<int> gaps;
        std::vector<uint32_t> seen;
        for (const FntChar& c : chars)
        {
            std::string where = "line " + std::to_string(c.line) + ": char " + std::to_string(c.id);
            // Negative ids, ids past U+10FFFF and surrogates are noted and skipped.
            if (c.id < 0 || c.id > 0x10FFFF || (c.id >= 0xD800 && c.id <= 0xDFFF))
            {
                notes->push_back(where + " is not a Unicode character; passed over");
                continue;
            }
            uint32_t codePoint = (uint32_t)c.id;
            // Linear search over every id accepted so far.
            if (std::find(seen.begin(), seen.end(), codePoint) != seen.end())
            {
                notes->push_back(where + " is given again; the first one is kept");
                continue;
            }
            seen.push_back(codePoint);
            // The space contributes only its advance, later used for the blank width; it gets no
            // glyph.
            if (codePoint == ' ')
            {
                font->spaceAdvance = c.xadvance;
                continue;
            }
            // Tab and line feed are the engine's own; controls draw nothing.
            if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0))
                continue;
            // Blanks become replacements drawn as the space instead of glyphs.
            if (BlankCheck(codePoint))
            {
                font->mapSource.push_back(codePoint);
                font->mapDestination.push_back(' ');
                continue;
            }
            // Checked after the space and blanks, so a negative size on those is not an error.
            if (c.width < 0 || c.height < 0)
            {
                *error = where + " has a negative size";
                return false;
            }
            BakeGlyph glyph;
            glyph.codePoint = codePoint;
            glyph.left = c.xoffset;
            // top counts up from the baseline, yoffset down from the line top: base 26 and yoffset
            // 4 put row 0 22 pixels above the baseline.
            glyph.top = base - c.yoffset;
            glyph.advance = c.xadvance;
            // A zero-sized char still becomes a glyph with empty pixels and its advance, and needs
            // no page.
            if (c.width > 0 && c.height > 0)
            {
                // Pages are loaded on first use and kept in pages; a page no char uses is never
                // read.
                auto found = pages.find(c.page);
                if (found == pages.end())
                {
                    auto file = pageFiles.find(c.page);
                    if (file == pageFiles.end())
                    {
                        *error = where + " is on page " + std::to_string(c.page) + ", which no \"page\" line names";
                        return false;
                    }
                    BitmapPointer bitmap = PageLoad(FolderOf(path) + file->second);
                    if (!bitmap)
                    {
                        *error = "cannot read page " + std::to_string(c.page) + " (" + FolderOf(path) + file->second +
                                 "): it must be a PNG with 8-bit RGB or RGBA pixels (no palette, no grey levels)";
                        return false;
                    }
                    found = pages.emplace(c.page, std::move(bitmap)).first;
                }
                const Ambrel::Bitmap& page = *found->second;
                // Each term is at most one million, so these sums cannot overflow.
                if (c.x < 0 || c.y < 0 || c.x + c.width > page.WidthGet() || c.y + c.height > page.HeightGet())
                {
                    *error = where + " (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.width) + " x " +
                             std::to_string(c.height) + ") lies outside page " + std::to_string(c.page) + " (" +
                             std::to_string(page.WidthGet()) + " x " + std::to_string(page.HeightGet()) + ")";
                    return false;
                }
                glyph.pixels = GlyphPixelsGet(page, c);
                // Fully transparent glyphs add no gap, so they do not sway the spacing.
                PixelRect ink = glyph.pixels.OpaqueBoundsGet();
                if (!ink.EmptyCheck())
                    gaps.push_back(c.xadvance - ink.width);
            }
            font->glyphs.push_back(std::move(glyph));
        }
        // A missing or zero pages count skips this check.
        if (pageCount > 0 && (int)pageFiles.size() != pageCount)
            notes->push_back("\"common\" announces " + std::to_string(pageCount) + " pages, " + std::to_string(pageFiles.size()) + " are named");
        if (font->glyphs.empty())
        {
            *error = path + " holds no glyph";
            return false;
        }

        // The engine advances by a glyph's opaque width plus one spacing for
        // all: the spacing that fits the most glyphs is the median gap.
        if (!gaps.empty())
        {
            std::sort(gaps.begin(), gaps.end());
            // Lower median for even counts: gaps 0, 1, 1, 2 give index (4 - 1) / 2 = 1 and spacing
            // 1; with no gaps the spacing stays 0.
            font->characterSpacing = gaps[(gaps.size() - 1) / 2];
        }
        if (font->spaceAdvance < 0)
        {
            // A line height of 32 gives 8; heights under 4 give 1.
            font->spaceAdvance = std::max(1, lineHeight / 4);
            notes->push_back("no space character; a space advances " + std::to_string(font->spaceAdvance) + " pixels");
        }
        return true;
    }
}
