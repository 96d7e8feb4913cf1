#pragma once

#include "data/FileReferenceCounter.h"

// Loads bitmap fonts and shares them: each font is loaded once per (name,
// file manager) and counted; every Load is matched by one Unload.
//
// A font file is "Fonts/<name>.json" in the graphics folders (always read
// through theFileManager; the file manager given only keys the cache):
//     {
//         "Width": 8, "Height": 10,          // cell size in the glyph images
//         "Ascent": 8,                       // cell top to baseline
//         "LineSpacing": 12, "CharacterSpacing": 1,
//         "BlankSpaceWidth": 4, "TabWidth": 12,        // TabWidth optional: 3 x BlankSpaceWidth
//         "MapSrc": "\u00e9", "MapDst": "e",  // optional, both or neither: draw é as e
//         "Bitmaps": [ { "Name": "UI", "Lines": [ "ABCD", "abcd" ] } ]
//     }
// String j of "Lines" lists, left to right, the characters in cell row j of
// the image "Fonts/<Name>". Every glyph is trimmed to its opaque pixels.

namespace Ambrel
{
    class FileManager;
    class Font;

    class FontManager
    {
    public:
        FontManager();
        ~FontManager();

        bool Init(int heapId);
        // Unloads every font, whatever its count.
        void Deinit();
        bool InitializedCheck() const { return initialized; }

        // Counted; null with a Warning when the font file or an image is
        // missing or malformed.
        Font* Load(const char* name, FileManager* fileManager);
        // Drops a reference; the last one deletes the font.
        void Unload(Font* font);
        void Unload(const char* name, FileManager* fileManager);
        // The loaded font, or null; loads nothing and counts nothing.
        Font* Find(const char* name, FileManager* fileManager);
        int LoadedCountGet() const { return cache.SizeGet(); }

        // While on (off after Init), fonts record the characters they were
        // asked to draw or measure but have no glyph for.
        void UndefinedCharactersRecordSet(bool record) { undefinedCharactersRecord = record; }
        bool UndefinedCharactersRecordCheck() const { return undefinedCharactersRecord; }
        // Prints, for every loaded font that recorded any, its name and the
        // characters (UTF-8 and code point).
        void UndefinedCharactersDebugPrint();
        // Whether any loaded font recorded a character.
        bool UndefinedCharactersRecordedCheck();

    private:
        FontManager(const FontManager&);
        FontManager& operator=(const FontManager&);

        int heapId;
        bool initialized;
        bool undefinedCharactersRecord;
        FileReferenceCounter cache;
    };

    extern FontManager theFontManager;
}
