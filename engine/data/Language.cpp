/*
 * Keeps one program-wide language index and announces each change through the event manager as a
 * LanguageChange. LanguageSet stores any int without a range check. Only LanguageNameGet checks
 * the range. LanguageIndexGet scans the fixed name table.
 */
#include "data/Language.h"

#include <cstring>

#include "core/EventManager.h"

namespace Ambrel
{
    namespace
    {
        // Names sit in enum order, so a LANGUAGE_ value indexes its name directly.
        const char* const languageNames[LANGUAGE_COUNT] = {"English", "French", "Spanish", "Italian", "German", "Russian", "Dutch"};

        int languageIndex = LANGUAGE_ENGLISH;

        void LanguageChangeTrigger(int previousIndex, int newIndex)
        {
            LanguageChange change = {previousIndex, newIndex};
            // The change lives on this frame, so listeners may use the pointer only while Trigger
            // runs.
            theEventManager.Trigger("OnLanguageChange", &change);
        }
    }

    void LanguageSet(int index)
    {
        if (index == languageIndex)
        {
            return;
        }
        int previousIndex = languageIndex;
        // The index is stored before the event fires, so listeners calling LanguageCurrentIndexGet
        // already see the new value.
        languageIndex = index;
        LanguageChangeTrigger(previousIndex, index);
    }

    void LanguageRefresh()
    {
        LanguageChangeTrigger(languageIndex, languageIndex);
    }

    const char* LanguageNameGet()
    {
        if ((languageIndex < 0) || (languageIndex >= LANGUAGE_COUNT))
        {
            return nullptr;
        }
        return languageNames[languageIndex];
    }

    int LanguageIndexGet(const char* name)
    {
        if (!name)
        {
            return -1;
        }
        for (int i = 0; i < LANGUAGE_COUNT; i++)
        {
            if (strcmp(name, languageNames[i]) == 0)
            {
                return i;
            }
        }
        return -1;
    }

    int LanguageCurrentIndexGet()
    {
        return languageIndex;
    }
}
