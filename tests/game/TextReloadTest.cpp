// Texts edited while the program is in the background: the whole program runs
// on a copy of the data folder, the window loses the focus, a text file is
// changed, and the texts are new once the window has the focus again.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "GameHarness.h"
#include "data/TextManager.h"

using namespace Ambrel;

namespace
{
    class TextReloadTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            folder = std::filesystem::temp_directory_path() / ("ambrel_text_reload_" + std::to_string(getpid()));
            std::filesystem::remove_all(folder);
            std::filesystem::copy(AMBREL_SOURCE_DIR "/data", folder, std::filesystem::copy_options::recursive);
        }

        void TearDown() override
        {
            harness.Stop();
            std::filesystem::remove_all(folder);
        }

        std::filesystem::path folder;
        GameHarness harness;
    };
}

TEST_F(TextReloadTest, ATextEditedInTheBackgroundShowsWhenTheWindowComesBack)
{
    ASSERT_TRUE(harness.Start("2 focus lose\n"
                              "6 focus gain\n",
                              "", folder.string() + "/"));
    harness.Run(3);
    ASSERT_STREQ("Ambrel", theTextManager.TextGet("Title"));

    std::filesystem::path text = folder / "Text" / "English" / "Text.json";
    std::filesystem::file_time_type before = std::filesystem::last_write_time(text);
    {
        std::ofstream stream(text, std::ios::binary | std::ios::trunc);
        stream << "{ \"Title\": \"Edited\", \"Play\": \"Play\" }\n";
    }
    // File times have whole seconds: make sure the change shows.
    std::filesystem::last_write_time(text, before + std::chrono::seconds(10));

    // Still in the background: nothing is reloaded yet.
    harness.Run(2);
    EXPECT_STREQ("Ambrel", theTextManager.TextGet("Title"));

    harness.Run(3);
    EXPECT_STREQ("Edited", theTextManager.TextGet("Title"));
    EXPECT_EQ(nullptr, theTextManager.TextGet("Exit"));
}
