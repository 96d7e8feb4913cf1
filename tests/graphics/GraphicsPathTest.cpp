// The graphics path list the screen starts with, and the choice of a
// resolution folder that an application hands to it.

#include <cstring>
#include <string>

#include "ScreenTestFixture.h"

#include "OutputCapture.h"
#include "data/FileManagerStdio.h"
#include "data/GraphicsPathManager.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "data/Point2I.h"
#include "graphics/GraphicsFolderChoose.h"

#include "../data/FileTestFolder.h"

using namespace Ambrel;

namespace
{
    struct FolderCase
    {
        Point2I wanted;
        const char* sizes;  // JSON, or null for no document
        Point2I chosen;
        const char* folder;
        const char* common;
    };

    class GraphicsPathTest : public ScreenTesting::ScreenFixture
    {
    protected:
        void TearDown() override
        {
            ScreenFixture::TearDown();
            theGraphicsPathManager.Reset();
        }
    };
}

TEST(GraphicsFolderChooseTest, ClosestAspectThenClosestArea)
{
    const Point2I defaultSize(1024, 768);
    const FolderCase cases[] = {
        {Point2I(1024, 768), "[\"1024|768\", \"1280|720\"]", Point2I(1024, 768), "Graphics/1024x768", "Graphics/Common"},
        // Aspect differences 0.267 and 0.178.
        {Point2I(1280, 800), "[\"1024|768\", \"1280|720\"]", Point2I(1280, 720), "Graphics/1280x720", "Graphics/Common"},
        // Same aspect: the closer area wins, whatever the order.
        {Point2I(1600, 1200), "[\"800|600\", \"1024|768\"]", Point2I(1024, 768), "Graphics/1024x768", "Graphics/Common"},
        {Point2I(640, 480), "[\"1024|768\", \"800|600\"]", Point2I(800, 600), "Graphics/800x600", "Graphics/Common"},
        // Aspects within 0.01 count as equal: 1366 x 768 (1.7786) against
        // 1280 x 720 (1.7778) for 1280 x 720 wanted goes by area.
        {Point2I(1280, 720), "[\"1366|768\", \"1280|720\"]", Point2I(1280, 720), "Graphics/1280x720", "Graphics/Common"},
        // Elements that are not "x|y" strings (or have no area) are skipped.
        {Point2I(1024, 768), "[5, null, \"wide\", \"0|0\", \"800|-600\", \"1280|\", \"800|600\"]", Point2I(800, 600), "Graphics/800x600", "Graphics/Common"},
        {Point2I(1024, 768), "[\"junk\", \"1|0\"]", defaultSize, "Graphics", ""},
        {Point2I(1024, 768), "[]", defaultSize, "Graphics", ""},
        {Point2I(1024, 768), "{\"1024|768\": true}", defaultSize, "Graphics", ""},
        {Point2I(1024, 768), nullptr, defaultSize, "Graphics", ""},
        // A wanted size without height still picks something.
        {Point2I(1024, 0), "[\"1024|768\"]", Point2I(1024, 768), "Graphics/1024x768", "Graphics/Common"},
    };
    for (const FolderCase& c : cases)
    {
        JSONValue* sizes = c.sizes ? JSONParser::Parse(c.sizes, (int)strlen(c.sizes), "sizes") : nullptr;
        ASSERT_TRUE(c.sizes == nullptr || sizes != nullptr) << c.sizes;
        Point2I chosen(-1, -1);
        char folder[64] = "unset";
        char common[64] = "unset";
        GraphicsFolderChoose(c.wanted, sizes, &chosen, folder, sizeof(folder), common, sizeof(common), defaultSize);
        EXPECT_EQ(c.chosen, chosen) << (c.sizes ? c.sizes : "null");
        EXPECT_STREQ(c.folder, folder) << (c.sizes ? c.sizes : "null");
        EXPECT_STREQ(c.common, common) << (c.sizes ? c.sizes : "null");

        // Outputs without a buffer are skipped.
        GraphicsFolderChoose(c.wanted, sizes, nullptr, nullptr, 0, nullptr, 0, defaultSize);
        delete sizes;
    }
}

TEST_F(GraphicsPathTest, ScreenPutsTheChosenFoldersFirst)
{
    const char* text = "[\"800|600\", \"1024|768\"]";
    JSONValue* sizes = JSONParser::Parse(text, (int)strlen(text), "sizes");
    ASSERT_NE(nullptr, sizes);
    char folder[64];
    char common[64];
    GraphicsFolderChoose(Point2I(1024, 768), sizes, nullptr, folder, sizeof(folder), common, sizeof(common), Point2I(1024, 768));
    delete sizes;

    ScreenParameters parameters;
    parameters.graphicsPath = folder;
    parameters.graphicsPathSecondary = common;
    ASSERT_TRUE(Start(parameters));
    ASSERT_EQ(2, theGraphicsPathManager.CountGet());
    EXPECT_STREQ("Graphics/1024x768/", theGraphicsPathManager.Get(0));
    EXPECT_STREQ("Graphics/Common/", theGraphicsPathManager.Get(1));

    // A file of the resolution folder hides the common one; others fall
    // through to the common folder.
    FileTestFolder files;
    files.Write("Graphics/1024x768/Title.png", "sized");
    files.Write("Graphics/Common/Title.png", "common");
    files.Write("Graphics/Common/Font.png", "common");
    files.Write("Graphics/Font.png", "not searched");
    FileManagerStdio fileManager;
    ASSERT_TRUE(fileManager.Init(files.Get().c_str()));
    char found[FILE_MANAGER_PATH_SIZE];
    EXPECT_TRUE(fileManager.GraphicsPathFind("Title.png", found, sizeof(found)));
    EXPECT_STREQ("Graphics/1024x768/Title.png", found);
    EXPECT_TRUE(fileManager.GraphicsPathFind("Font.png", found, sizeof(found)));
    EXPECT_STREQ("Graphics/Common/Font.png", found);
    fileManager.Deinit();
}

TEST_F(GraphicsPathTest, DefaultsAndEmptyFoldersGiveTheSingleGraphicsFolder)
{
    // Left over from an earlier start.
    theGraphicsPathManager.Set(0, "Graphics/800x600");
    theGraphicsPathManager.Set(1, "Graphics/Common");

    // Without a best size the chooser gives "Graphics" and an empty common
    // folder; an empty folder must not become the prefix "/".
    const char* primaries[] = {"Graphics", ""};
    for (const char* primary : primaries)
    {
        ScreenParameters parameters;
        parameters.graphicsPath = primary;
        parameters.graphicsPathSecondary = "";
        ASSERT_TRUE(Start(parameters)) << primary;
        EXPECT_EQ(1, theGraphicsPathManager.CountGet()) << primary;
        EXPECT_STREQ("Graphics/", theGraphicsPathManager.Get(0)) << primary;
        theScreen.Deinit();
    }
    ASSERT_TRUE(Start());
    EXPECT_EQ(1, theGraphicsPathManager.CountGet());
    EXPECT_STREQ("Graphics/", theGraphicsPathManager.Get(0));
}
