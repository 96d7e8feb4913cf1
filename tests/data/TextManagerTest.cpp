// Localised texts: merging the text files of the current language, the
// language setting and its event, and reloading after a file changed on disk.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "FileTestFolder.h"
#include "OutputCapture.h"
#include "core/EventManager.h"
#include "core/EventRegistration.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "data/Language.h"
#include "data/TextManager.h"

using namespace Ambrel;

namespace
{
    // Records every "OnLanguageChange" with its pair of indices and what the
    // text manager answers for one key at that moment.
    struct LanguageChangeLog
    {
        struct Entry
        {
            int previousIndex;
            int newIndex;
            std::string text;  // "(null)" when there was none
        };
        const char* key = "A";
        std::vector<Entry> entries;
    };

    class LanguageChangeListener : public EventRegistration
    {
    public:
        explicit LanguageChangeListener(LanguageChangeLog* logNew) : EventRegistration(0), log(logNew) {}

        int Call(void* argument) override
        {
            const LanguageChange* change = (const LanguageChange*)argument;
            const char* text = theTextManager.TextGet(log->key);
            log->entries.push_back({change->previousIndex, change->newIndex, text ? text : "(null)"});
            return 0;
        }

        void* OwnerGet() const override { return log; }

    private:
        LanguageChangeLog* log;
    };

    class TextManagerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(theEventManager.Init(HEAP_DEFAULT));
            ASSERT_TRUE(files.Init(folder.Get().c_str()));
            previousFileManager = theFileManager;
            theFileManager = &files;
            // A listener of the normal priority, registered before the text
            // manager: the texts must be new by the time it is called.
            theEventManager.RegistrationAdd("OnLanguageChange", AMBREL_NEW(HEAP_DEFAULT) LanguageChangeListener(&log));
        }

        void TearDown() override
        {
            theTextManager.Deinit();
            theEventManager.UnregisterAll(&log);
            LanguageSet(LANGUAGE_ENGLISH);
            theFileManager = previousFileManager;
            files.Deinit();
            theEventManager.Deinit();
        }

        // Writes Text/<language>/<name>.json.
        void TextWrite(const std::string& language, const std::string& name, const std::string& json)
        {
            folder.Write("Text/" + language + "/" + name + ".json", json);
        }

        // Moves the file's time on disk by seconds (times have whole seconds).
        void TimeShift(const std::string& language, const std::string& name, int seconds)
        {
            std::filesystem::path path = folder.Get("Text/" + language + "/" + name + ".json");
            std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(seconds));
        }

        static std::string Text(const char* key)
        {
            const char* text = theTextManager.TextGet(key);
            return text ? text : "(null)";
        }

        FileTestFolder folder;
        FileManagerStdio files;
        FileManager* previousFileManager = nullptr;
        LanguageChangeLog log;
    };
}

TEST_F(TextManagerTest, FilesMergeInTheOrderAddedAndALaterFileWins)
{
    TextWrite("English", "Text", R"({"A": "text A", "B": "text B", "Number": 5})");
    TextWrite("English", "Menu", R"({"B": "menu B", "C": "menu C"})");
    TextWrite("English", "Late", R"({"C": "late C"})");
    ASSERT_TRUE(theTextManager.Init());
    EXPECT_EQ(1, theTextManager.FileCountGet());
    EXPECT_EQ("text A", Text("A"));
    EXPECT_EQ("text B", Text("B"));
    EXPECT_EQ("(null)", Text("C"));
    EXPECT_EQ("(null)", Text("Number"));   // not a string
    EXPECT_EQ("(null)", Text("Missing"));

    theTextManager.FileAdd("Menu");
    theTextManager.FileAdd("Late");
    EXPECT_EQ(3, theTextManager.FileCountGet());
    EXPECT_EQ("text A", Text("A"));
    EXPECT_EQ("menu B", Text("B"));
    EXPECT_EQ("late C", Text("C"));

    // Every file added reloads everything: listeners hear (0, 0) each time,
    // and already see the new texts.
    ASSERT_EQ(2u, log.entries.size());
    EXPECT_EQ(0, log.entries[1].previousIndex);
    EXPECT_EQ(0, log.entries[1].newIndex);
    EXPECT_EQ("text A", log.entries[1].text);
}

TEST_F(TextManagerTest, LanguageChangesReloadBeforeOtherListenersAndTheSameIndexDoesNothing)
{
    TextWrite("English", "Text", R"({"A": "Hello"})");
    TextWrite("German", "Text", R"({"A": "Hallo"})");
    ASSERT_TRUE(theTextManager.Init());
    EXPECT_EQ("Hello", Text("A"));

    LanguageSet(LANGUAGE_ENGLISH);
    EXPECT_TRUE(log.entries.empty());

    LanguageSet(LanguageIndexGet("German"));
    EXPECT_EQ(LANGUAGE_GERMAN, LanguageCurrentIndexGet());
    EXPECT_STREQ("German", LanguageNameGet());
    EXPECT_EQ("Hallo", Text("A"));

    // No French files: no text at all, not the previous language's.
    LanguageSet(LANGUAGE_FRENCH);
    EXPECT_EQ("(null)", Text("A"));

    // Outside the table there is no language and no text.
    LanguageSet(LANGUAGE_COUNT);
    EXPECT_EQ(nullptr, LanguageNameGet());
    EXPECT_EQ("(null)", Text("A"));

    LanguageRefresh();
    LanguageSet(LANGUAGE_ENGLISH);
    EXPECT_EQ("Hello", Text("A"));

    struct Expected
    {
        int previousIndex;
        int newIndex;
        const char* text;
    };
    const Expected expected[] = {
        {0, 4, "Hallo"}, {4, 1, "(null)"}, {1, 7, "(null)"}, {7, 7, "(null)"}, {7, 0, "Hello"},
    };
    ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), log.entries.size());
    for (size_t i = 0; i < log.entries.size(); i++)
    {
        EXPECT_EQ(expected[i].previousIndex, log.entries[i].previousIndex) << "change " << i;
        EXPECT_EQ(expected[i].newIndex, log.entries[i].newIndex) << "change " << i;
        EXPECT_EQ(expected[i].text, log.entries[i].text) << "change " << i;
    }
}

TEST_F(TextManagerTest, LanguageNamesAreMatchedExactly)
{
    const struct
    {
        const char* name;
        int index;
    } cases[] = {
        {"English", 0}, {"French", 1}, {"Spanish", 2}, {"Italian", 3}, {"German", 4}, {"Russian", 5}, {"Dutch", 6},
        {"english", -1}, {"ENGLISH", -1}, {"English ", -1}, {"", -1}, {nullptr, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.index, LanguageIndexGet(c.name)) << (c.name ? c.name : "(null)");
}

TEST_F(TextManagerTest, BadFilesAreReportedAndSkippedWhileTheOthersLoad)
{
    const struct
    {
        const char* json;
        const char* warning;
    } cases[] = {
        {R"(["A", "B"])", "TextManager::OnLanguageChange -- Root of Text/English/Menu is not a JSON object.\n"},
        {R"("just a string")", "TextManager::OnLanguageChange -- Root of Text/English/Menu is not a JSON object.\n"},
        {R"({"B": })", "JSONParser error in "},
        {"", "JSONParser error in "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        TextWrite("English", "Text", R"({"A": "text A"})");
        TextWrite("English", "Menu", c.json);
        TextWrite("English", "Last", R"({"C": "last C"})");
        OutputCapture capture;
        ASSERT_TRUE(theTextManager.Init());
        theTextManager.FileAdd("Menu");
        theTextManager.FileAdd("Last");
        EXPECT_TRUE(capture.WarningContains(c.warning)) << capture.WarningsGet();
        // Reported at each of the two loads that read it, and nothing else.
        EXPECT_EQ(2, capture.WarningCountGet()) << capture.WarningsGet();
        EXPECT_EQ("text A", Text("A"));
        EXPECT_EQ("last C", Text("C"));
        theTextManager.Deinit();
    }

    // A first file that is bad leaves the later ones to start the texts.
    TextWrite("English", "Text", "[1, 2, 3]");
    OutputCapture capture;
    ASSERT_TRUE(theTextManager.Init());
    EXPECT_TRUE(capture.WarningContains("TextManager::OnLanguageChange -- Root of Text/English/Text is not a JSON object.\n"));
    EXPECT_EQ("(null)", Text("A"));
    theTextManager.FileAdd("Last");
    EXPECT_EQ("last C", Text("C"));
}

TEST_F(TextManagerTest, FocusGainReloadsOnceAfterAFileChangedOnDisk)
{
    TextWrite("English", "Text", R"({"A": "before"})");
    TextWrite("English", "Menu", R"({"B": "menu"})");
    ASSERT_TRUE(theTextManager.Init());
    theTextManager.FileAdd("Menu");
    log.entries.clear();

    // Nothing changed: nothing happens.
    theEventManager.Trigger("OnOSFocusGain");
    EXPECT_TRUE(log.entries.empty());

    // The second file changes: everything is reloaded once.
    TextWrite("English", "Menu", R"({"B": "menu after", "A": "overridden"})");
    TimeShift("English", "Menu", 10);
    theEventManager.Trigger("OnOSFocusGain");
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("overridden", log.entries[0].text);
    EXPECT_EQ("menu after", Text("B"));
    theEventManager.Trigger("OnOSFocusGain");
    EXPECT_EQ(1u, log.entries.size());

    // A file that goes away is noticed once too, and the texts lose its keys.
    std::filesystem::remove(folder.Get("Text/English/Menu.json"));
    theEventManager.Trigger("OnOSFocusGain");
    theEventManager.Trigger("OnOSFocusGain");
    EXPECT_EQ(2u, log.entries.size());
    EXPECT_EQ("before", Text("A"));
    EXPECT_EQ("(null)", Text("B"));

    // In a language without files, returning to the window reloads nothing.
    LanguageSet(LANGUAGE_DUTCH);
    theEventManager.Trigger("OnOSFocusGain");
    theEventManager.Trigger("OnOSFocusGain");
    EXPECT_EQ(3u, log.entries.size());
}

TEST_F(TextManagerTest, DeinitLeavesNoListenerAndNoText)
{
    TextWrite("English", "Text", R"({"A": "text A"})");
    ASSERT_TRUE(theTextManager.Init());
    theTextManager.FileAdd("Menu");  // missing: skipped silently
    EXPECT_EQ("text A", Text("A"));
    theTextManager.Deinit();
    EXPECT_EQ(0, theEventManager.OwnerRegistrationCountGet(&theTextManager));
    EXPECT_EQ("(null)", Text("A"));
    log.entries.clear();
    LanguageRefresh();
    EXPECT_EQ(1u, log.entries.size());
    EXPECT_EQ("(null)", log.entries[0].text);
}
