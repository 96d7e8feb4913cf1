#pragma once

// The language setting: one program-wide language index, 0 ("English") at
// start. Changing it triggers "OnLanguageChange" with a LanguageChange
// (previous index, new index), so that texts and widgets reload.
//     LanguageSet(LanguageIndexGet("French"));

namespace Ambrel
{
    enum
    {
        LANGUAGE_ENGLISH = 0,
        LANGUAGE_FRENCH = 1,
        LANGUAGE_SPANISH = 2,
        LANGUAGE_ITALIAN = 3,
        LANGUAGE_GERMAN = 4,
        LANGUAGE_RUSSIAN = 5,
        LANGUAGE_DUTCH = 6,
        LANGUAGE_COUNT = 7
    };

    // The argument of "OnLanguageChange".
    struct LanguageChange
    {
        int previousIndex;
        int newIndex;
    };

    // Stores the index and triggers "OnLanguageChange" when it differs from
    // the current one; the same index triggers nothing.
    void LanguageSet(int index);
    // Triggers "OnLanguageChange" with (current, current): every listener
    // reloads.
    void LanguageRefresh();
    // The name of the current language ("English" ... "Dutch"), or null when
    // the index is outside 0 to 6.
    const char* LanguageNameGet();
    // The index of exactly that name (case matters), or -1.
    int LanguageIndexGet(const char* name);
    // The current index.
    int LanguageCurrentIndexGet();
}
