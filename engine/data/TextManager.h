#pragma once

#include <cstdint>

#include "core/Table.h"

// Localised texts: per-language JSON files "Text/<Language>/<file>.json",
// merged into one object in the order the files were added (a later file's
// key wins), looked up by key. The texts follow the language setting
// (data/Language.h) and are reloaded when any text file changed on disk by
// the time the window regains focus, so texts can be edited while the
// program runs.
//     const char* title = theTextManager.TextGet("Title");   // null: none
//     if (!title) title = "Title";                          // the caller's fallback

namespace Ambrel
{
    class EventRegistration;
    class JSONValue;

    class TextManager
    {
    public:
        TextManager();
        ~TextManager();

        // Adds the file "Text", listens to "OnLanguageChange" (priority 1, so
        // before the widgets that show the texts) and "OnOSFocusGain", and
        // loads the texts of the current language.
        bool Init();
        void Deinit();
        bool InitializedCheck() const { return initialized; }

        // The string under key, or null (nothing loaded, no such key, or not a
        // string). Valid until the next reload.
        const char* TextGet(const char* key) const;
        // Adds a text file (base name, without language folder and ".json")
        // and reloads every text file, the new one last.
        void FileAdd(const char* name);
        int FileCountGet() const { return files.SizeGet(); }

        // Event handlers: reload every file of the current language; reload
        // when a file's time on disk differs from the one seen at the last load.
        void OnLanguageChange();
        void OnOSFocusGain();

    private:
        TextManager(const TextManager&);
        TextManager& operator=(const TextManager&);

        struct TextFile
        {
            char* name;
            int reserved;
            int64_t modificationTime;  // at the last load; 0 when the file was missing
        };

        JSONValue* texts;
        Table<TextFile> files;
        EventRegistration* languageChangeRegistration;
        EventRegistration* focusGainRegistration;
        bool initialized;
    };

    extern TextManager theTextManager;
}
