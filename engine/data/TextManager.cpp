/*
 * Keeps the localised texts as one JSON object, built by loading every registered text file of the
 * current language in order and merging each later root into the first. Init adds the base file,
 * registers both handlers and does the first load, and FileAdd appends a name and calls
 * LanguageRefresh. OnLanguageChange records each file's time on disk, and OnOSFocusGain compares
 * those times with the disk to start a reload. Deinit unregisters the handlers and frees the texts
 * and every file name.
 */
#include "data/TextManager.h"

#include <cstdio>

#include "core/Allocator.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "core/DebugOutput.h"
#include "data/FileManager.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "data/Language.h"

namespace Ambrel
{
    TextManager theTextManager;

    namespace
    {
        const char* const firstFileName = "Text";
        // Size of both path buffers with the terminator included: TextPathMake accepts a formatted
        // length up to 259, and 260 or more means snprintf truncated.
        const int textPathSize = 260;

        // "Text/<language>/<name>" plus extension (".json" or ""); false when
        // it does not fit.
        bool TextPathMake(char* path, const char* language, const char* name, const char* extension)
        {
            int length = snprintf(path, textPathSize, "Text/%s/%s%s", language, name, extension);
            return (length >= 0) && (length < textPathSize);
        }
    }

    TextManager::TextManager()
        : texts(nullptr), files(), languageChangeRegistration(nullptr), focusGainRegistration(nullptr), initialized(false)
    {
    }

    TextManager::~TextManager()
    {
    }

    bool TextManager::Init()
    {
        if (initialized)
        {
            return true;
        }
        files.Init(allocatorDefault);
        TextFile file = {StringDuplicate(firstFileName, HEAP_DEFAULT), 0, 0};
        files.Add(file);
        initialized = true;
        languageChangeRegistration = theEventManager.Register("OnLanguageChange", this, &TextManager::OnLanguageChange, 1);
        OnLanguageChange();
        focusGainRegistration = theEventManager.Register("OnOSFocusGain", this, &TextManager::OnOSFocusGain, 0);
        return true;
    }

    void TextManager::Deinit()
    {
        if (!initialized)
        {
            return;
        }
        // UnregisterAll drops both registrations made in Init, so the two pointers only need
        // clearing here.
        theEventManager.UnregisterAll(this);
        languageChangeRegistration = nullptr;
        focusGainRegistration = nullptr;
        delete texts;
        texts = nullptr;
        for (int i = 0; i < files.SizeGet(); i++)
        {
            StringFree(&files[i].name);
        }
        files.Deinit();
        initialized = false;
    }

    const char* TextManager::TextGet(const char* key) const
    {
        if (!texts || !key)
        {
            return nullptr;
        }
        return texts->ObjectGet(key)->StringGet();
    }

    void TextManager::FileAdd(const char* name)
    {
        if (!initialized || !name)
        {
            return;
        }
        // The old texts are dropped first, so TextGet returns null from here until a reload loads
        // them again.
        delete texts;
        texts = nullptr;
        TextFile file = {StringDuplicate(name, HEAP_DEFAULT), 0, 0};
        if (!file.name)
        {
            return;
        }
        files.Add(file);
        LanguageRefresh();
    }

    void TextManager::OnLanguageChange()
    {
        delete texts;
        texts = nullptr;
        const char* language = LanguageNameGet();
        if (!language || !theFileManager)
        {
            return;
        }
        for (int i = 0; i < files.SizeGet(); i++)
        {
            TextFile& file = files[i];
            char path[textPathSize];
            char jsonPath[textPathSize];
            // A file is skipped when either path is too long or its .json file is absent; path,
            // without the extension, is what JSONParser::Load is given.
            if (!TextPathMake(path, language, file.name, "") || !TextPathMake(jsonPath, language, file.name, ".json") ||
                !theFileManager->ExistsCheck(jsonPath))
            {
                // Nothing to watch: a file that appears later differs from 0.
                file.modificationTime = 0;
                continue;
            }
            JSONValue* root = JSONParser::Load(path, theFileManager, HEAP_DEFAULT, HEAP_TEMP);
            // The time is taken even when parsing fails below, so a broken file is not reloaded at
            // every focus gain, only after it changes on disk again.
            file.modificationTime = theFileManager->ModificationTimeGet(jsonPath);
            if (!root)
            {
                continue;
            }
            if (!root->ObjectCheck())
            {
                WarningPrintf("TextManager::OnLanguageChange -- Root of %s is not a JSON object.\n", path);
                delete root;
                continue;
            }
            if (!texts)
            {
                // The first object root becomes the texts, and each later one is merged into it.
                texts = root;
            }
            else
            {
                texts->Merge(root);
            }
        }
    }

    void TextManager::OnOSFocusGain()
    {
        const char* language = LanguageNameGet();
        if (!language || !theFileManager)
        {
            return;
        }
        for (int i = 0; i < files.SizeGet(); i++)
        {
            char jsonPath[textPathSize];
            // A path that does not fit reads as time 0, the same value OnLanguageChange stores for
            // it, so it alone never starts a reload.
            int64_t time = TextPathMake(jsonPath, language, files[i].name, ".json") ? theFileManager->ModificationTimeGet(jsonPath) : 0;
            if (time != files[i].modificationTime)
            {
                LanguageRefresh();
                // One refresh reloads all files, so the scan stops at the first mismatch: with
                // stored times 100 and 0, a first file now at 150 starts it before the second is
                // read.
                return;
            }
        }
    }
}
