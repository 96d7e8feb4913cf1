// The drawn cursor on a real GL context: the image's top-left corner at the
// followed mouse's position, nothing while a finger drives the mouse, nothing
// without an image or for a mouse index out of range; without an image, the
// cursor's sprite animation at the mouse position.

#include <filesystem>
#include <fstream>
#include <string>

#include "ScreenTestFixture.h"

#include "OutputCapture.h"
#include "core/Allocator.h"
#include "core/Memory.h"
#include "data/ColorRGBA8.h"
#include "data/File.h"
#include "data/FileManagerStdio.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteManager.h"
#include "graphics/TextureManagerOpenGL.h"
#include "input/Cursor.h"
#include "input/MouseManager.h"
#include "platform/PlatformMessagePump.h"

#include <unistd.h>

using namespace Ambrel;

namespace
{
    // Every test gets its own temporary root holding a 6 x 6 green Graphics/Cursor.png, with the
    // file, texture and image managers pointed at it. Every test also gets a mouse manager whose
    // window maps one to one onto the game area. TearDown undoes this in the reverse order and
    // restores the previous global file manager.
    class CursorTest : public ScreenTesting::ScreenFixture
    {
    protected:
        void SetUp() override
        {
            ScreenFixture::SetUp();
            ASSERT_TRUE(Start());
            PlatformMessagePumpReset();
            // The process id keeps parallel test processes apart, and removing the folder first
            // clears anything a previous run with the same id left behind.
            folder = std::filesystem::temp_directory_path() / ("ambrel_cursor_" + std::to_string(getpid()));
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder / "Graphics");
            ASSERT_TRUE(files.Init(folder.string().c_str()));
            // Saved so that TearDown can put the global back once this fixture's file manager is
            // deinitialised.
            previousFileManager = theFileManager;
            theFileManager = &files;
            ASSERT_TRUE(theTextureManager.Init(0));
            ASSERT_TRUE(theImageManager.Init(0));
            // The image covers x to x + 5 and y to y + 5 from its top-left, so with the mouse at
            // (100, 200) pixel (105, 205) is lit and (106, 206) is not.
            PngWrite("Cursor", 6, 6);

            // The game area fills the 1024 x 768 window one to one.
            MouseManager::ScreenGeometry geometry = {};
            geometry.window = theScreen.WindowGet();
            geometry.clientWidth = geometry.frameBufferWidth = 1024;
            geometry.clientHeight = geometry.frameBufferHeight = 768;
            geometry.projectionArea = {0, 0, 1024, 768};
            geometry.defaultArea = {0, 0, 1024, 768};
            geometry.windowToGameScaleX = geometry.windowToGameScaleY = 1.0f;
            // A mouse that never moves starts at this known position, which is why mouse 3 later
            // lights (302, 202).
            geometry.cursorKnown = true;
            geometry.cursorX = 300;
            geometry.cursorY = 200;
            theMouseManager.ScreenGeometrySet(&geometry);
            // Called only after the geometry is set; TearDown clears the geometry with nullptr
            // only after Deinit.
            ASSERT_TRUE(theMouseManager.Init(nullptr, MouseManager::MODE_SYSTEM_CURSOR));
        }

        void TearDown() override
        {
            // The cursor is torn down before the sprite, image and texture managers.
            cursor.Deinit();
            // Only the sprite test initialises the sprite manager, so it is deinitialised only
            // when it is running.
            if (theSpriteManager.InitializedCheck())
            {
                theSpriteManager.Deinit();
            }
            theMouseManager.Deinit();
            theMouseManager.ScreenGeometrySet(nullptr);
            theImageManager.Deinit();
            theTextureManager.Deinit();
            theFileManager = previousFileManager;
            files.Deinit();
            std::filesystem::remove_all(folder);
            PlatformMessagePumpReset();
            ScreenFixture::TearDown();
        }

        // Fills the whole bitmap with one colour and saves it as Graphics/<name>.png. Nested names
        // such as Sprites/Arrow/001 get their folders created first. A failed ASSERT here only
        // returns from this helper, not from the test.
        void PngWrite(const char* name, int width, int height, ColorRGBA8 color = ColorRGBA8(0, 255, 0, 255))
        {
            Bitmap bitmap;
            ASSERT_TRUE(bitmap.Init(allocatorDefault, Point2I(width, height), Bitmap::RGBA8));
            const uint8_t pixel[4] = {color.red, color.green, color.blue, color.alpha};
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++)
                    bitmap.PixelSet(pixel, Point2I(x, y));
            std::string path = std::string("Graphics/") + name + ".png";
            std::filesystem::create_directories((folder / path).parent_path());
            File* file = files.Open(path.c_str(), FILE_OPEN_WRITE, HEAP_TEMP);
            ASSERT_TRUE(file);
            ASSERT_TRUE(theBitmapLoaderPNG.Save(&bitmap, file, HEAP_TEMP));
            files.Close(file);
            bitmap.Deinit();
        }

        // Moves the combined mouse (and mouse 0) to a client point.
        void MouseMove(int x, int y)
        {
            WindowResult result = 0;
            // MAKELPARAM packs x into the low word and y into the high word, as a real
            // WM_MOUSEMOVE does. Update(true) then applies the message, so the new position is in
            // place before the next draw.
            theMouseManager.WindowMessageHandle(theScreen.WindowGet(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y), result);
            theMouseManager.Update(true);
        }

        // Draws the cursor into a black frame and reads it back.
        void CursorFrame()
        {
            FrameStart();
            cursor.Draw();
            FrameRead();
        }

        // Each channel may be off by 2, which allows for rounding in the drawn colour.
        bool Green(int x, int y) const { return Near(x, y, 0, 255, 0, 2); }
        bool Black(int x, int y) const { return Near(x, y, 0, 0, 0, 2); }
        bool Red(int x, int y) const { return Near(x, y, 255, 0, 0, 2); }
        bool Blue(int x, int y) const { return Near(x, y, 0, 0, 255, 2); }

        std::filesystem::path folder;
        FileManagerStdio files;
        FileManager* previousFileManager = nullptr;
        Cursor cursor;
    };
}

TEST_F(CursorTest, ImageTopLeftSitsAtTheMousePosition)
{
    cursor.Init();
    cursor.ImageSet("Cursor");
    ASSERT_NE(nullptr, cursor.ImageGet());
    MouseMove(100, 200);
    CursorFrame();
    EXPECT_TRUE(Green(100, 200));
    EXPECT_TRUE(Green(105, 205));
    EXPECT_TRUE(Black(99, 200));
    EXPECT_TRUE(Black(100, 199));
    EXPECT_TRUE(Black(106, 206));

    // Mouse 3 is not connected: the cursor sits at its unmoving start.
    cursor.MouseIndexSet(3);
    CursorFrame();
    EXPECT_TRUE(Green(302, 202));
    EXPECT_TRUE(Black(102, 202));

    // Out of range, or hidden: nothing.
    const int indices[] = {8, -2};
    for (int index : indices)
    {
        cursor.MouseIndexSet(index);
        CursorFrame();
        EXPECT_TRUE(Black(102, 202)) << index;
        EXPECT_TRUE(Black(302, 202)) << index;
    }
    cursor.MouseIndexSet(-1);
    cursor.VisibleSet(false);
    CursorFrame();
    EXPECT_TRUE(Black(102, 202));
}

TEST_F(CursorTest, TouchHidesTheCursorUntilTheMouseMoves)
{
    cursor.Init();
    cursor.ImageSet("Cursor");
    // A touch at (400, 300) is queued on the window. The loop below hands every queued message to
    // the mouse manager, as a window procedure would.
    PlatformInputTouchQueue(theScreen.WindowGet(), 0, 400, 300, 1, true);
    WindowMessage message;
    while (PlatformMessagePeek(&message, PM_REMOVE | PM_NOYIELD))
    {
        WindowResult result = 0;
        theMouseManager.WindowMessageHandle(message.window, message.message, message.wParam, message.lParam, result);
    }
    theMouseManager.Update(true);
    ASSERT_TRUE(theMouseManager.CombinedMouseGet()->TouchCheck());
    EXPECT_EQ(Point2I(400, 300), theMouseManager.CombinedMouseGet()->PositionGet());
    CursorFrame();
    // The combined mouse is at (400, 300) and driven by a finger, so the cursor stays hidden.
    EXPECT_TRUE(Black(402, 302));

    MouseMove(50, 60);
    CursorFrame();
    // A real mouse move hands the combined mouse back, and the image shows again at (50, 60).
    EXPECT_TRUE(Green(52, 62));
}

TEST_F(CursorTest, MissingImageDrawsNothing)
{
    cursor.Init();
    cursor.ImageSet("Cursor");
    // The capture starts after the valid image is set, so only the warning for the missing name is
    // checked.
    OutputCapture capture;
    // A missing image name clears the image that was set before, rather than keeping it.
    cursor.ImageSet("NoSuchCursor");
    EXPECT_EQ(nullptr, cursor.ImageGet());
    EXPECT_TRUE(capture.WarningContains("NoSuchCursor"));
    MouseMove(100, 100);
    CursorFrame();
    EXPECT_TRUE(Black(102, 102));

    int warnings = capture.WarningCountGet();
    // Clearing with nullptr is a deliberate request, so the warning count must stay the same.
    cursor.ImageSet(nullptr);  // no image, no warning
    EXPECT_EQ(warnings, capture.WarningCountGet());
    cursor.ImageSet("Cursor");
    CursorFrame();
    EXPECT_TRUE(Green(102, 102));
}

TEST_F(CursorTest, SpriteAnimatesAtTheMousePositionWhenNoImageIsSet)
{
    ASSERT_TRUE(theSpriteManager.Init());
    // A two-frame blink, 8 x 8 red then blue, 100 ms each.
    PngWrite("Sprites/Arrow/001", 8, 8, ColorRGBA8(255, 0, 0, 255));
    PngWrite("Sprites/Arrow/002", 8, 8, ColorRGBA8(0, 0, 255, 255));
    // Blink takes two numbered frames from the Sprites/Arrow folder, 100 ms each; Still is the
    // single blue frame 002.
    std::ofstream(folder / "Graphics/Sprites/Arrow.json")
        << "{ \"Blink\": { \"Filename\": \"Sprites/Arrow\", \"FrameCount\": 2, \"FrameDuration\": 100 },\n"
           "  \"Still\": \"Sprites/Arrow/002\" }\n";

    cursor.Init();
    MouseMove(100, 200);
    // No sprite file is set yet, so there is nothing to draw.
    CursorFrame();  // an empty sprite draws nothing
    EXPECT_TRUE(Black(101, 201));

    cursor.ImageSet("Cursor");
    cursor.SpriteSet("Sprites/Arrow", "Blink");  // the image is released
    EXPECT_EQ(nullptr, cursor.ImageGet());
    CursorFrame();
    EXPECT_TRUE(Red(101, 201));
    EXPECT_TRUE(Black(301, 201));

    // Fractions of a millisecond add up: 60 x 1.75 ms reach the second frame.
    for (int i = 0; i < 60; i++)
        cursor.Update(1.75f);
    // The move checks that the animation follows the mouse: the old position turns black.
    MouseMove(300, 200);
    CursorFrame();
    EXPECT_TRUE(Blue(301, 201));
    EXPECT_TRUE(Black(101, 201));

    // Another animation of the same file; an image set again takes precedence.
    cursor.AnimationSet("Still");
    CursorFrame();
    EXPECT_TRUE(Blue(301, 201));
    // Setting an image again wins over the running sprite animation.
    cursor.ImageSet("Cursor");
    CursorFrame();
    EXPECT_TRUE(Green(301, 201));

    // Without a file to take it from, an animation name only warns.
    cursor.Deinit();
    cursor.Init();
    OutputCapture capture;
    cursor.AnimationSet("Blink");
    EXPECT_TRUE(capture.WarningContains("Cursor::AnimationSet -- "));
    CursorFrame();
    EXPECT_TRUE(Black(301, 201));
}
