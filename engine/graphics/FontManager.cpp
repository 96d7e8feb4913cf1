/*
 * Loads bitmap fonts described in JSON, builds a FontBitmapDefault for each file, and shares it
 * through a reference-counting cache keyed by name and file manager. Load reads every numeric
 * metric, then the optional replacement map, then each entry of "Bitmaps" through BitmapRead.
 * BitmapRead loads that entry's image, walks its cells row by row and adds one glyph per
 * character, trimmed to its opaque pixels. Any failure after the font is built sends it through
 * FontDestroy, the same Deinit-then-delete path that Unload and Deinit use. Init must run before
 * Load, and Unload prints a font's recorded undefined characters before destroying it.
 */
#include "graphics/FontManager.h"

#include <cstdio>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/QuorlString.h"
#include "core/Table.h"
#include "core/Unicode.h"
#include "data/FileManager.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "graphics/FontBitmapDefault.h"
#include "graphics/Image.h"
#include "graphics/ImageManagerOpenGL.h"

namespace Ambrel
{
    FontManager theFontManager;

    namespace
    {
        // Size of every path and name buffer here; a "Fonts/<name>" longer than this fails to
        // format and is reported as not found.
        const int fontPathSize = 260;

        // Visitor for EntriesVisit that gathers each cached font into the Table<Font*> behind
        // userData, so Deinit can destroy them after the cache itself is gone.
        void FontCollect(const FileKey&, FileReferenceEntry& entry, void* userData)
        {
            ((Table<Font*>*)userData)->Add((Font*)entry.data);
        }

        // Every font made here leaves through this: Deinit unloads the images the font owns, then
        // the object is deleted.
        void FontDestroy(Font* font)
        {
            font->Deinit();
            delete font;
        }

        // Only ever sets the bool behind userData to true, so the caller must clear it first; one
        // font with any recorded character is enough.
        void UndefinedCharactersAnyCheck(const FileKey&, FileReferenceEntry& entry, void* userData)
        {
            if (((Font*)entry.data)->UndefinedCharacterCountGet() > 0)
            {
                *(bool*)userData = true;
            }
        }

        // Fonts with nothing recorded print nothing; otherwise the entry's name comes first, then
        // one line per character.
        void UndefinedCharactersPrint(const FileKey& key, FileReferenceEntry& entry, void*)
        {
            Font* font = (Font*)entry.data;
            int count = font->UndefinedCharacterCountGet();
            if (count == 0)
            {
                return;
            }
            DebugPrintf("%s\n", key.fileName);
            for (int i = 0; i < count; i++)
            {
                unsigned int character = font->UndefinedCharacterGet(i);
                // Zeroed so the text stays terminated after any encoding that fits; a failed
                // encoding is blanked below and prints as an empty text beside the code point.
                char text[8] = {0};
                if (UnicodeCharacterToUTF8(text, character, (int)sizeof(text)) <= 0)
                {
                    text[0] = 0;
                }
                DebugPrintf("   %s (0x%06x)\n", text, character);
            }
        }

        // A font about to go that recorded characters lists them, so that
        // what could not be shown is known even after its last user left.
        void UndefinedCharactersOfFontPrint(const char* name, Font* font)
        {
            if (font->UndefinedCharacterCountGet() == 0)
            {
                return;
            }
            // A key and entry are built by hand so the shared printer also works for a font that
            // is about to leave the cache.
            FileKey key;
            key.fileName = const_cast<char*>(name);
            FileReferenceEntry entry;
            entry.data = font;
            DebugPrintf("FontManager::UndefinedCharactersDebugPrint -- Characters may not appear\ncorrectly in the debug output window, so check the log file using a text\neditor that supports UTF-8.\n");
            UndefinedCharactersPrint(key, entry, nullptr);
        }

        // The glyphs of one entry of "Bitmaps": its image, and a glyph per
        // character of its "Lines", cell by cell. False (with a Warning) at
        // the first fault.
        bool BitmapRead(FontBitmapDefault* font, JSONValue* bitmap, const char* path, float cellWidth, float cellHeight, float cellAscent)
        {
            // Anything other than an object with a string "Name" fails here.
            const char* bitmapName = bitmap->ObjectCheck() ? bitmap->ObjectGet("Name")->StringGet() : nullptr;
            if (!bitmapName)
            {
                WarningPrintf("FontManager::Load -- Unable to get bitmap name from file: \"%s\"\n", path);
                return false;
            }
            char imagePath[fontPathSize];
            int imagePathLength = snprintf(imagePath, sizeof(imagePath), "Fonts/%s", bitmapName);
            Image* image = nullptr;
            // snprintf returns the length it wanted: a negative result, or one at least the buffer
            // size, means the path did not fit, and no image is loaded.
            if ((imagePathLength >= 0) && (imagePathLength < (int)sizeof(imagePath)))
            {
                // Unique, so that its pixels stay readable for trimming.
                image = theImageManager.Load(imagePath, ImageManagerOpenGL::FLAG_UNIQUE, nullptr, HEAP_DEFAULT, theFileManager, HEAP_TEMP);
            }
            if (!image)
            {
                WarningPrintf("FontManager::Load -- Unable to get load image \"%s\" from file: \"%s\"\n", imagePath, path);
                return false;
            }
            // Added before the lines are checked, so the font owns the image even when this bitmap
            // fails, and FontDestroy unloads it.
            font->ImageAdd(image);
            JSONValue* lines = bitmap->ObjectGet("Lines");
            if (!lines->ArrayCheck() || (lines->SizeGet() == 0))
            {
                WarningPrintf("FontManager::Load -- Unable to get the Lines table from font file: \"%s\"\n", path);
                return false;
            }
            // Cells are laid out from the image's top-left corner: row j starts at bounds.y + j *
            // cellHeight.
            Box2F bounds = image->BoundsGet();
            bool success = true;
            for (int j = 0; success && (j < lines->SizeGet()); j++)
            {
                const char* line = lines->ArrayGet(j)->StringGet();
                if (!line)
                {
                    WarningPrintf("FontManager::Load -- Unable to get line of characters from font file: \"%s\"\n", path);
                    success = false;
                    break;
                }
                // The baseline of row j; for example, Height 10 and Ascent 8 put row 2's baseline
                // at 28, so a glyph trimmed to start at y 22 gets a baseline offset of 6.
                float baseline = (float)j * cellHeight + cellAscent;
                Box2F cell(bounds.x, bounds.y + (float)j * cellHeight, cellWidth, cellHeight);
                while (*line)
                {
                    unsigned int character = 0;
                    int length = UTF8CharacterToUnicode(&character, line);
                    if (length <= 0)
                    {
                        WarningPrintf("FontManager::Load -- Failed to decode character for font file: \"%s\"\n", path);
                        success = false;
                        break;
                    }
                    // This is the cell clipped to the image. A cell lying wholly past the right or
                    // bottom edge, because a line has too many characters or there are too many
                    // lines, has no area and fails the bitmap.
                    float x0 = (cell.x > bounds.x) ? cell.x : bounds.x;
                    float y0 = (cell.y > bounds.y) ? cell.y : bounds.y;
                    float x1 = (cell.x + cell.width < bounds.x + bounds.width) ? cell.x + cell.width : bounds.x + bounds.width;
                    float y1 = (cell.y + cell.height < bounds.y + bounds.height) ? cell.y + cell.height : bounds.y + bounds.height;
                    if (!(x1 > x0) || !(y1 > y0))
                    {
                        WarningPrintf("FontManager::Load -- Character %d specified outside the bitmap in font: \"%s\"\n", (int)character, path);
                        success = false;
                        break;
                    }
                    FontGlyph glyph;
                    glyph.image = image;
                    // A blank cell trims to an empty rect, so it gets an offset of 0 instead of
                    // one measured from a meaningless top.
                    glyph.rect = image->OpaqueBoundsGet(&cell);
                    glyph.baselineOffset = (glyph.rect.height > 0.0f) ? baseline - glyph.rect.y : 0.0f;
                    char characterText[8] = {0};
                    // Copies only this character's bytes, capped at 7 so the final zero survives,
                    // because GlyphAdd takes the text of a single character.
                    for (int k = 0; (k < length) && (k < 7); k++)
                    {
                        characterText[k] = line[k];
                    }
                    font->GlyphAdd(characterText, &glyph);
                    // One cell per character: the line advances by the decoded byte length, so a
                    // multi-byte character still takes only one cell.
                    cell.x += cellWidth;
                    line += length;
                }
            }
            // Runs on success and failure alike: the image was loaded unique so its pixels could
            // be read for trimming, and they are released once this bitmap's glyphs are cut.
            image->DataRelease();
            return success;
        }
    }

    FontManager::FontManager() : heapId(0), initialized(false), undefinedCharactersRecord(false), cache()
    {
    }

    FontManager::~FontManager()
    {
    }

    bool FontManager::Init(int heapIdNew)
    {
        // A second Init keeps the first heap and cache untouched and still returns true.
        if (initialized)
        {
            return true;
        }
        heapId = heapIdNew;
        cache.Init(heapId);
        undefinedCharactersRecord = false;
        initialized = true;
        return true;
    }

    void FontManager::Deinit()
    {
        if (!initialized)
        {
            return;
        }
        // Fonts are collected first and destroyed only after cache.Deinit, whatever their
        // reference counts, so no font is deleted while the cache still holds it.
        Table<Font*> fonts;
        fonts.Init(allocatorTemp);
        cache.EntriesVisit(FontCollect, &fonts);
        cache.Deinit();
        for (int i = 0; i < fonts.SizeGet(); i++)
        {
            FontDestroy(fonts[i]);
        }
        fonts.Deinit();
        undefinedCharactersRecord = false;
        initialized = false;
    }

    Font* FontManager::Load(const char* name, FileManager* fileManager)
    {
        AMBREL_ASSERT(initialized);
        if (!initialized || !name || !fileManager)
        {
            return nullptr;
        }
        // A hit adds a reference and returns the shared font; only a miss reads the file.
        Font* cached = (Font*)cache.ReferenceAdd(name, fileManager);
        if (cached)
        {
            return cached;
        }

        char path[fontPathSize];
        int pathLength = snprintf(path, sizeof(path), "Fonts/%s", name);
        JSONValue* document = nullptr;
        // The file is always read through theFileManager; the fileManager argument only keys the
        // cache entry.
        if ((pathLength >= 0) && (pathLength < (int)sizeof(path)) && theFileManager)
        {
            document = JSONParser::GraphicsPathLoad(path, theFileManager, HEAP_DEFAULT, HEAP_TEMP);
        }
        // Only a JSON object can describe a font; anything else is deleted here so the single null
        // check below reports it.
        if (document && !document->ObjectCheck())
        {
            // Not a font description at all (an array, a lone value).
            delete document;
            document = nullptr;
        }
        if (!document)
        {
            WarningPrintf("FontManager::Load -- unable to load font file: \"%s\"\n", name);
            return nullptr;
        }

        // Every required number is read, so that one load reports all that is missing.
        bool success = true;
        float width = 0.0f;
        float height = 0.0f;
        float ascent = 0.0f;
        float lineSpacing = 0.0f;
        float characterSpacing = 0.0f;
        float blankSpaceWidth = 0.0f;
        float tabWidth = 0.0f;
        if (!document->NumberGet(&width, "Width", 0.0f))
        {
            WarningPrintf("FontManager::Load -- unable to get width from font file: \"%s\"\n", path);
            success = false;
        }
        if (!document->NumberGet(&height, "Height", 0.0f))
        {
            WarningPrintf("FontManager::Load -- unable to get height from font file: \"%s\"\n", path);
            success = false;
        }
        if (!document->NumberGet(&ascent, "Ascent", 0.0f))
        {
            WarningPrintf("FontManager::Load -- unable to get ascent from font file: \"%s\"\n", path);
            success = false;
        }
        if (!document->NumberGet(&lineSpacing, "LineSpacing", 0.0f))
        {
            WarningPrintf("FontManager::Load -- unable to get line spacing from font file: \"%s\"\n", path);
            success = false;
        }
        if (!document->NumberGet(&characterSpacing, "CharacterSpacing", 0.0f))
        {
            WarningPrintf("FontManager::Load -- unable to get character spacing from font file: \"%s\"\n", path);
            success = false;
        }
        if (!document->NumberGet(&blankSpaceWidth, "BlankSpaceWidth", 0.0f))
        {
            WarningPrintf("FontManager::Load -- unable to get BlankSpaceWidth from font file: \"%s\"\n", path);
            success = false;
        }
        // TabWidth is optional and defaults to three blank spaces (BlankSpaceWidth 4 gives 12); it
        // is read after BlankSpaceWidth so the default uses the loaded value.
        document->NumberGet(&tabWidth, "TabWidth", 3.0f * blankSpaceWidth);
        const char* mapSource = document->ObjectGet("MapSrc")->StringGet();
        const char* mapDestination = document->ObjectGet("MapDst")->StringGet();
        // The replacement map needs both strings: either one alone is a fault, while neither is
        // fine.
        if (mapSource && !mapDestination)
        {
            WarningPrintf("FontManager::Load -- found MapSrc, but not MapDst in font file: \"%s\"\n", path);
            success = false;
        }
        else if (mapDestination && !mapSource)
        {
            WarningPrintf("FontManager::Load -- found MapDst, but not MapSrc in font file: \"%s\"\n", path);
            success = false;
        }
        if (!success)
        {
            delete document;
            return nullptr;
        }

        // From here on a failure goes through FontDestroy, so images already added are unloaded
        // together with the font.
        FontBitmapDefault* font = AMBREL_NEW(heapId) FontBitmapDefault();
        font->Init(heapId);
        font->CharacterSpacingSet(characterSpacing);
        font->LineSpacingSet(lineSpacing);
        font->BlankSpaceWidthSet(blankSpaceWidth);
        font->TabWidthSet(tabWidth);
        // The destination string comes first; ReplacementsSet fails on malformed text or on
        // strings whose character counts differ.
        if (mapSource && mapDestination && !font->ReplacementsSet(mapDestination, mapSource))
        {
            WarningPrintf("FontManager::Load -- problem occurred when setting the character replacements for font file: \"%s\"\n", path);
            success = false;
        }

        JSONValue* bitmaps = document->ObjectGet("Bitmaps");
        // A missing or empty Bitmaps array fails the load, so no font without glyph images is ever
        // cached.
        if (success && !bitmaps->ArrayCheck())
        {
            WarningPrintf("FontManager::Load -- unable to get Bitmaps array from font file: \"%s\"\n", path);
            success = false;
        }
        else if (success && (bitmaps->SizeGet() == 0))
        {
            WarningPrintf("FontManager::Load -- Bitmaps array is empty in font file: \"%s\"\n", path);
            success = false;
        }
        // Stops at the first bitmap that fails. When two bitmaps define the same character, the
        // earlier one wins, because GlyphAdd keeps the first glyph.
        for (int i = 0; success && (i < bitmaps->SizeGet()); i++)
        {
            success = BitmapRead(font, bitmaps->ArrayGet(i), path, width, height, ascent);
        }
        delete document;

        if (!success)
        {
            FontDestroy(font);
            return nullptr;
        }
        // Cached only after full success, so a failed load leaves no entry and a later Load
        // retries the file.
        cache.Add(name, fileManager, font, 0);
        return font;
    }

    void FontManager::Unload(Font* font)
    {
        AMBREL_ASSERT(font);
        if (!font)
        {
            return;
        }
        // A font that is not loaded here (or already gone) is left alone.
        FileKey key;
        // Looks up the key from the font pointer, so the name is known for printing.
        bool loaded = cache.FindByData(font, &key);
        AMBREL_ASSERT(loaded);
        if (!loaded)
        {
            return;
        }
        // The key's name belongs to the cache entry, which goes with the
        // last reference: the list is printed from a copy.
        char name[fontPathSize];
        QuorlStrncpy(name, key.fileName ? key.fileName : "", (int)sizeof(name));
        // Non-null only when this was the last reference; the font is then out of the cache, and
        // this call destroys it.
        Font* released = (Font*)cache.ReferenceRemoveByData(font);
        if (released)
        {
            UndefinedCharactersOfFontPrint(name, released);
            FontDestroy(released);
        }
    }

    void FontManager::Unload(const char* name, FileManager* fileManager)
    {
        if (!name || !fileManager)
        {
            return;
        }
        // As with the pointer form, only the last reference returns the font for printing and
        // destruction.
        Font* released = (Font*)cache.ReferenceRemove(name, fileManager);
        if (released)
        {
            UndefinedCharactersOfFontPrint(name, released);
            FontDestroy(released);
        }
    }

    Font* FontManager::Find(const char* name, FileManager* fileManager)
    {
        if (!initialized || !name || !fileManager)
        {
            return nullptr;
        }
        // Get neither adds a reference nor loads anything.
        return (Font*)cache.Get(name, fileManager);
    }

    void FontManager::UndefinedCharactersDebugPrint()
    {
        DebugPrintf("FontManager::UndefinedCharactersDebugPrint -- Characters may not appear\ncorrectly in the debug output window, so check the log file using a text\neditor that supports UTF-8.\n");
        cache.EntriesVisit(UndefinedCharactersPrint, nullptr);
    }

    bool FontManager::UndefinedCharactersRecordedCheck()
    {
        bool recorded = false;
        // Starts false because the visitor can only set it true.
        cache.EntriesVisit(UndefinedCharactersAnyCheck, &recorded);
        return recorded;
    }
}
