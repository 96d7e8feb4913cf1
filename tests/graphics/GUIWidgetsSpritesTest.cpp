// Sprite, screen-fill, progress bar and particle widgets on a real window
// (their sprites need textures), on an 800 x 600 game area: the sprite
// widget's bounds and per-pixel hits, both fill modes, the progress
// sprite's revealed part (value, empty range, indeterminate sweep), and a
// table of damaged layer files for these widget types and the state
// container and joystick.

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "ScreenTestFixture.h"
#include "GUI/GUIManager.h"
#include "GUI/JoystickNubWidget.h"
#include "GUI/JoystickWidget.h"
#include "GUI/ParticleEffectWidget.h"
#include "GUI/ProgressBarSpriteWidget.h"
#include "GUI/ProgressBarWidget.h"
#include "GUI/ScreenFillSpriteWidget.h"
#include "GUI/SpriteWidget.h"
#include "GUI/StateContainerWidget.h"
#include "GUI/WidgetChildSprite.h"
#include "core/Allocator.h"
#include "core/Memory.h"
#include "data/File.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/ScreenParameters.h"
#include "graphics/SpriteManager.h"
#include "graphics/TextureManagerOpenGL.h"
#include "support/OutputCapture.h"

using namespace Ambrel;

namespace
{
    // Picture: 100 x 50, its left half opaque. Track200 / Track100: 200 x 20
    // and 100 x 20 progress frames. Layers live in Graphics/GUI/<name>.
    const char* const sprites = R"({
        "Picture": {"Filename": "GUI/Art/Picture", "FrameSize": "100|50", "ImageSequence": [1], "Origin": "TopLeft", "KeepBitmapData": true},
        "Track200": {"Filename": "GUI/Art/Track200", "FrameSize": "200|20", "ImageSequence": [1], "Origin": "TopLeft"},
        "Track100": {"Filename": "GUI/Art/Track100", "FrameSize": "100|20", "ImageSequence": [1], "Origin": "TopLeft"}
    })";

    // The fixture builds a data folder under the system temp directory, points the global file
    // manager at it, starts the texture, image and sprite managers, writes the three PNGs named in
    // sprites, and starts the GUI manager. TearDown undoes all of this in reverse and restores the
    // previous file manager. Each test pushes its own layers into this setup.
    class GUIWidgetsSpritesTest : public ScreenTesting::ScreenFixture
    {
    protected:
        // The order matters. The window starts before any texture work. files is initialised
        // before PngWrite, which opens through it. The GUI manager starts last, once the sprite
        // manager and its art exist.
        void SetUp() override
        {
            ScreenFixture::SetUp();
            ScreenParameters parameters;
            parameters.gameSize = Point2I(800, 600);
            ASSERT_TRUE(Start(parameters));
            // The process id in the name keeps test processes running side by side from sharing a
            // folder. remove_all clears leftovers from an earlier aborted run that had the same
            // id.
            folder = std::filesystem::temp_directory_path() / ("ambrel_gui_sprites_" + std::to_string(getpid()));
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder / "Graphics" / "GUI");
            // The root ends in a slash. Paths handed to files are relative to it, such as
            // Graphics/GUI/Art/Picture.png.
            ASSERT_TRUE(files.Init((folder.string() + "/").c_str()));
            // The old pointer is kept so TearDown can put back whatever the global held before
            // this test.
            previousFileManager = theFileManager;
            theFileManager = &files;
            ASSERT_TRUE(theTextureManager.Init(0));
            ASSERT_TRUE(theImageManager.Init(0));
            ASSERT_TRUE(theSpriteManager.Init());
            // Only columns 0 to 49 get alpha 255 and columns 50 to 99 are fully transparent. The
            // per-pixel hit test below depends on this split.
            PngWrite("GUI/Art/Picture", 100, 50, [](int x, int) { return ColorRGBA8(200, 40, 40, x < 50 ? 255 : 0); });
            PngWrite("GUI/Art/Track200", 200, 20, [](int, int) { return ColorRGBA8(240, 200, 60, 255); });
            PngWrite("GUI/Art/Track100", 100, 20, [](int, int) { return ColorRGBA8(240, 200, 60, 255); });
            theGUIManager.Init(false, 5, false);
        }

        // The GUI manager goes first, then the sprite, image and texture managers. The global file
        // manager is restored before files is deinitialised, and the folder is deleted last.
        void TearDown() override
        {
            theGUIManager.Deinit();
            theSpriteManager.Deinit();
            theImageManager.Deinit();
            theTextureManager.Deinit();
            theFileManager = previousFileManager;
            files.Deinit();
            std::filesystem::remove_all(folder);
            ScreenFixture::TearDown();
        }

        // Fills a w x h RGBA8 bitmap by calling colour(x, y) for each pixel, then saves it as
        // Graphics/<name>.png. An ASSERT failure in here returns from this helper, not from the
        // test that called it.
        template <class Colour>
        void PngWrite(const std::string& name, int w, int h, Colour colour)
        {
            Bitmap bitmap;
            ASSERT_TRUE(bitmap.Init(allocatorDefault, Point2I(w, h), Bitmap::RGBA8));
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++)
                {
                    ColorRGBA8 c = colour(x, y);
                    // The channels go in red, green, blue, alpha order to match the RGBA8 format
                    // given to Init.
                    uint8_t p[4] = {c.red, c.green, c.blue, c.alpha};
                    bitmap.PixelSet(p, Point2I(x, y));
                }
            // The name may contain subfolders. For example, GUI/Art/Picture needs Graphics/GUI/Art
            // to exist before the file can be opened for writing.
            std::filesystem::create_directories((folder / "Graphics" / name).parent_path());
            File* file = files.Open(("Graphics/" + name + ".png").c_str(), FILE_OPEN_WRITE, HEAP_TEMP);
            ASSERT_TRUE(file);
            ASSERT_TRUE(theBitmapLoaderPNG.Save(&bitmap, file, HEAP_TEMP));
            files.Close(file);
            bitmap.Deinit();
        }

        // The temporary ofstream is closed and flushed at the end of the statement, so the file is
        // complete before any later load reads it.
        void Write(const std::string& relative, const std::string& text)
        {
            std::filesystem::create_directories((folder / relative).parent_path());
            std::ofstream(folder / relative) << text;
        }

        // Each layer gets its own Widgets.json plus a copy of the shared sprite table. It is then
        // pushed by its folder name, and the GUI manager's success flag is passed back.
        bool Push(const std::string& layer, const std::string& json)
        {
            Write("Graphics/GUI/" + layer + "/Widgets.json", json);
            Write("Graphics/GUI/" + layer + "/Sprites.json", sprites);
            return theGUIManager.Push(layer.c_str(), nullptr, nullptr);
        }

        // dynamic_cast yields null both for a missing path and for a widget of another type, which
        // is why the tests assert on the result.
        template <class T>
        T* Get(const char* path)
        {
            return dynamic_cast<T*>(theGUIManager.WidgetGetByPath(path));
        }

        // Each frame updates the GUI by t milliseconds before drawing, so whatever the update
        // computes is current when drawn.
        void Frames(int count, int t = 16)
        {
            for (int i = 0; i < count; i++)
            {
                theGUIManager.Update(t);
                FrameStart();
                theGUIManager.Draw();
                theScreen.FrameEnd();
            }
        }

        // This is a per-process temporary root that holds Graphics/GUI/<layer> and
        // Graphics/GUI/Art; TearDown deletes it.
        std::filesystem::path folder;
        FileManagerStdio files;
        FileManager* previousFileManager = nullptr;
    };

    // Compares each box component within 0.001, so float results such as 200 / 12 still match. The
    // what label tells failures apart.
    void BoxExpect(const Box2F& expected, const Box2F& actual, const char* what)
    {
        EXPECT_NEAR(expected.x, actual.x, 1e-3f) << what;
        EXPECT_NEAR(expected.y, actual.y, 1e-3f) << what;
        EXPECT_NEAR(expected.width, actual.width, 1e-3f) << what;
        EXPECT_NEAR(expected.height, actual.height, 1e-3f) << what;
    }
}

// Pic has no Bounds, so they come from its 100 x 50 top-left-origin frame. Its 10|20 Position does
// not move BoundsGet, which stays in the widget's own space. Given keeps the 5 x 5 box it was
// given.
TEST_F(GUIWidgetsSpritesTest, SpriteWidgetTakesItsSpritesBoundsAndHitsOnlyOpaquePixels)
{
    ASSERT_TRUE(Push("L", R"({"Children": [
        {"Name": "Pic", "Type": "Sprite", "Position": "10|20", "Animation": "Picture", "PointTestPerPixel": true},
        {"Name": "Given", "Type": "Sprite", "Bounds": "0|0|5|5", "Animation": "Picture", "ClippingAffectsDrawing": false}]})"));
    SpriteWidget* pic = Get<SpriteWidget>("L.Pic");
    ASSERT_TRUE(pic && pic->SpriteGet()->AnimationGet());
    BoxExpect(Box2F(0, 0, 100, 50), pic->BoundsGet(), "bounds from the sprite");
    EXPECT_TRUE(pic->ClippingAffectsDrawingGet());
    Widget* root = theGUIManager.RootGet();
    // The screen point (30, 40) is local (20, 20) after the 10|20 offset, which falls inside the
    // opaque columns 0 to 49.
    EXPECT_EQ(pic, root->PointTest(Point2F(30, 40)));      // opaque half
    // The screen point (90, 40) is local (80, 20), which is still inside the 100 x 50 bounds but
    // on a fully transparent pixel.
    EXPECT_NE(pic, root->PointTest(Point2F(90, 40)));  // transparent half (the layer answers)
    SpriteWidget* given = Get<SpriteWidget>("L.Given");
    ASSERT_TRUE(given);
    BoxExpect(Box2F(0, 0, 5, 5), given->BoundsGet(), "given bounds");
    EXPECT_FALSE(given->ClippingAffectsDrawingGet());
    // Releasing the animation leaves the sprite object in place but empty. The two frames that
    // follow draw the widget in that state.
    pic->AnimationRelease();
    EXPECT_EQ(nullptr, pic->SpriteGet()->AnimationGet());
    Frames(2);
}

TEST_F(GUIWidgetsSpritesTest, ScreenFillCoversTheAreaKeepingTheAspectRatioOrStretched)
{
    // A 100 x 50 sprite on the 800 x 600 area: scaled by 12 (600 / 50) and
    // centred, overflowing left and right; or by (8, 12).
    ASSERT_TRUE(Push("L", R"({"Children": [
        {"Name": "Keep", "Type": "ScreenFillSprite", "Animation": "Picture"},
        {"Name": "Full", "Type": "ScreenFillSprite", "Animation": "Picture", "FillMode": "Full", "Position": "30|40"},
        {"Name": "Bounded", "Type": "ScreenFillSprite", "Animation": "Picture", "Bounds": "0|0|10|10"}]})"));
    BoxExpect(Box2F(0, 0, 800, 600), ScreenFillSpriteWidget::AreaGet(), "area");
    ScreenFillSpriteWidget* keep = Get<ScreenFillSpriteWidget>("L.Keep");
    ASSERT_TRUE(keep);
    EXPECT_EQ(ScreenFillSpriteWidget::FILL_MODE_FULL_KEEP_ASPECT_RATIO, keep->FillModeGet());
    EXPECT_EQ(Point2F(12.0f, 12.0f), keep->ScaleGet());
    // At scale 12 the width becomes 1200, which exceeds 800 by 400. Centring splits that overflow,
    // putting the left edge at -200.
    EXPECT_EQ(Point2F(-200.0f, 0.0f), keep->AbsolutePositionGet());
    // These bounds are in sprite space. The 800 visible screen pixels are 800 / 12 ≈ 66.67 sprite
    // pixels, starting at 200 / 12 ≈ 16.67.
    BoxExpect(Box2F(200.0f / 12.0f, 0, 800.0f / 12.0f, 50), keep->BoundsGet(), "keep: bounds cover the area");
    BoxExpect(Box2F(0, 0, 800, 600), keep->ScreenBoundsGet(), "keep: on the screen");

    ScreenFillSpriteWidget* full = Get<ScreenFillSpriteWidget>("L.Full");
    ASSERT_TRUE(full);
    // Full scales each axis on its own: 800 / 100 = 8 and 600 / 50 = 12. Its 30|40 Position is not
    // kept; the widget sits at 0,0.
    EXPECT_EQ(Point2F(8.0f, 12.0f), full->ScaleGet());
    EXPECT_EQ(Point2F(0.0f, 0.0f), full->AbsolutePositionGet());
    BoxExpect(Box2F(0, 0, 100, 50), full->BoundsGet(), "full: bounds");

    // Switching the mode fits again; given bounds stay.
    full->FillModeSet(ScreenFillSpriteWidget::FILL_MODE_FULL_KEEP_ASPECT_RATIO);
    EXPECT_EQ(Point2F(12.0f, 12.0f), full->ScaleGet());
    ScreenFillSpriteWidget* bounded = Get<ScreenFillSpriteWidget>("L.Bounded");
    ASSERT_TRUE(bounded);
    // The given 10 x 10 bounds do not enter the scale, which still comes from the sprite's 100 x
    // 50 frame.
    EXPECT_EQ(Point2F(12.0f, 12.0f), bounded->ScaleGet());
    BoxExpect(Box2F(0, 0, 10, 10), bounded->BoundsGet(), "given bounds stay");
    // Without a sprite the bounds are empty.
    keep->AnimationRelease();
    BoxExpect(Box2F(), keep->BoundsGet(), "no sprite");
    Frames(2);
}

// Quarter shows the value step, Empty a range of zero width, and Busy the indeterminate sweep.
// Clip areas are read after a frame or after an explicit Update.
TEST_F(GUIWidgetsSpritesTest, ProgressSpriteRevealsTheValueInPixelStepsTheWholeEmptyRangeAndTheSweep)
{
    ASSERT_TRUE(Push("L", R"({"Children": [
        {"Name": "Quarter", "Type": "ProgressBar", "Position": "100|100", "Maximum": 100, "Value": 25, "PixelStep": 8,
         "ProgressSprite": {"Animation": "Track200", "PositionOffset": "4|6"}},
        {"Name": "Empty", "Type": "ProgressBar", "Position": "100|200", "Minimum": 7, "Maximum": 7, "Value": 7,
         "ProgressSprite": {"Animation": "Track200"}},
        {"Name": "Busy", "Type": "ProgressBar", "Position": "100|300", "Indeterminate": true,
         "ProgressSprite": {"Animation": "Track100"}}]})"));
    ProgressBarWidget* quarter = Get<ProgressBarWidget>("L.Quarter");
    ASSERT_TRUE(quarter && quarter->ProgressSpriteGet());
    EXPECT_EQ(25.0f, quarter->ValueGet());
    EXPECT_STREQ("ProgressSprite", quarter->ProgressSpriteGet()->NameGet());
    Frames(1);
    // 25 % of 200 is 50, floored to a multiple of 8: 48 (in the bar's space).
    BoxExpect(Box2F(4, 6, 48, 20), quarter->ProgressSpriteGet()->ClipAreaGet(), "quarter");
    quarter->ValueSet(100.0f);
    Frames(1);
    // At the maximum the clip spans the whole 200 width, which is already a multiple of 8. The 4|6
    // offset still applies.
    BoxExpect(Box2F(4, 6, 200, 20), quarter->ProgressSpriteGet()->ClipAreaGet(), "full");
    char value[32];
    ASSERT_TRUE(quarter->ValueTextGet(value, (int)sizeof(value)));
    // The value text prints two decimals.
    EXPECT_STREQ("100.00", value);

    ProgressBarWidget* empty = Get<ProgressBarWidget>("L.Empty");
    ASSERT_TRUE(empty);
    // Minimum, maximum and value are all 7, and the bar shows its whole 200 x 20 frame. With no
    // PositionOffset, the box starts at 0,0.
    BoxExpect(Box2F(0, 0, 200, 20), empty->ProgressSpriteGet()->ClipAreaGet(), "empty range shows all");

    // A 16-pixel bar over 100 pixels in 1000 ms: from -16, 116 pixels a second.
    ProgressBarWidget* busy = Get<ProgressBarWidget>("L.Busy");
    ASSERT_TRUE(busy && busy->IndeterminateGet());
    ProgressBarSpriteWidget* sweep = busy->ProgressSpriteGet();
    // After IndeterminateSet(true) the effect time reads 0, which is the start of the sweep.
    busy->IndeterminateSet(true);
    EXPECT_EQ(0.0f, sweep->EffectTimeGet());
    // Each step adds t milliseconds, so the times add up to 0, 500, 999, 1000 and 1250. At 500 the
    // bar is at -16 + 58 = 42. At 1000 it starts over at -16. At 1250 it is at -16 + 29 = 13.
    const struct
    {
        int t;
        float x;
    } steps[] = {{0, -16}, {500, 42}, {499, 100}, {1, -16}, {250, 13}};
    for (const auto& step : steps)
    {
        sweep->Update(step.t);
        BoxExpect(Box2F(step.x, 0, 16, 20), sweep->ClipAreaGet(), ("sweep after " + std::to_string(step.t)).c_str());
    }
    ASSERT_TRUE(busy->ValueTextGet(value, (int)sizeof(value)));
    // While indeterminate, the value text is the word indeterminate instead of a number.
    EXPECT_STREQ("indeterminate", value);
    Frames(3);
}

TEST_F(GUIWidgetsSpritesTest, DamagedLayerFilesAreReportedAndGiveSafeWidgets)
{
    struct Case
    {
        const char* child;    // one child specification
        const char* warning;  // expected in the warnings ("" for none)
    };
    // The step rules are measured from the minimum. 10 - 0 is not a multiple of 3, and 2.5 is not
    // a multiple of the default step 1. A reversed range, zero or negative steps, negative effect
    // sizes and a non-numeric DeadZone must all load without any warning.
    const Case cases[] = {
        {R"({"Name": "W", "Type": "Sprite", "Animation": "Nowhere"})",
         "SpriteManager -- Unable to find sprite animation \"Nowhere\""},
        {R"({"Name": "W", "Type": "Sprite", "Animation": 5})", "\"Animation\" is a number.  It should be a string."},
        {R"({"Name": "W", "Type": "ScreenFillSprite", "Animation": "Picture", "FillMode": "Diagonal"})",
         "ScreenFillSpriteWidget::Init -- Unrecognized fill mode: Diagonal\n"},
        {R"({"Name": "W", "Type": "ScreenFillSprite", "FillMode": 3})", "ScreenFillSpriteWidget::Init -- Unrecognized fill mode: (null)\n"},
        {R"({"Name": "W", "Type": "ProgressBar", "Maximum": 10, "StepMinimum": 3, "ProgressSprite": {"Animation": "Track100"}})",
         "ProgressBarWidget W -- Maximum 10.000000 is not a multiple of the minimum step 3.000000 from the minimum 0.000000\n"},
        {R"({"Name": "W", "Type": "ProgressBar", "Maximum": 10, "Value": 2.5, "ProgressSprite": {"Animation": "Track100"}})",
         "ProgressBarWidget W -- Value 2.500000 is not a multiple of the minimum step 1.000000 from the minimum 0.000000\n"},
        {R"({"Name": "W", "Type": "ProgressBar", "Minimum": 10, "Maximum": 0, "Value": 5, "ProgressSprite": {"Animation": "Track100"}})", ""},
        {R"({"Name": "W", "Type": "ProgressBar", "Maximum": 10, "Value": 5, "StepMinimum": 0, "PixelStep": 0, "ProgressSprite": {"Animation": "Track100"}})", ""},
        {R"({"Name": "W", "Type": "ProgressBar", "Maximum": 10, "Value": 4, "StepMinimum": -2, "PixelStep": -8, "ProgressSprite": {"Animation": "Track100"}})", ""},
        {R"({"Name": "W", "Type": "ProgressBar", "Indeterminate": true, "IndeterminateEffectDuration": -5, "IndeterminateEffectBarWidth": -3, "ProgressSprite": {"Animation": "Track100"}})", ""},
        {R"({"Name": "W", "Type": "ProgressBar", "ProgressSprite": "Track100", "BackgroundSprite": {"Animation": "Nowhere"}})",
         "\"ProgressSprite\" is a string.  It should be an object."},
        {R"({"Name": "W", "Type": "StateContainer", "State": "Nowhere"})",
         "StateContainerWidget::Init -- Invalid \"State\" for widget \"W\".  \"Nowhere\" is not a child.\n"},
        {R"({"Type": "StateContainer", "State": "Nowhere", "Children": [{"Name": "A", "Type": "Container"}]})",
         "StateContainerWidget::Init -- Invalid \"State\".  \"Nowhere\" is not a child.\n"},
        {R"({"Name": "W", "Type": "ParticleEffect", "ParticleEffect": 5})",
         "ParticleEffectWidget::Init -- ParticleEffect can only be a string that specifies the file containing the details of the effect.\n"},
        {R"({"Name": "W", "Type": "ParticleEffect", "ParticleEffect": "Effects/Nowhere"})", "unable to find particle effect"},
        {R"({"Name": "W", "Type": "Joystick", "DeadZone": "much", "Nub": {"Bounds": "0|0|48|48"}})", ""},
        {R"({"Name": "W", "Type": "Joystick", "Nub": [1, 2]})", "\"Nub\" is an array.  It should be an object."},
    };
    // Each case gets its own layer folder, Damaged0, Damaged1 and so on, so files written for one
    // case never serve another.
    int index = 0;
    for (const Case& c : cases)
    {
        std::string layer = "Damaged" + std::to_string(index++);
        // The capture starts before Push, so warnings raised while the layer loads are caught.
        OutputCapture capture;
        ASSERT_TRUE(Push(layer, std::string(R"({"Children": [)") + c.child + "]}")) << c.child;
        // An empty warning text means the case must load with no warnings at all.
        if (c.warning[0])
            EXPECT_TRUE(capture.WarningContains(c.warning)) << c.child << "\n" << capture.WarningsGet();
        else
            EXPECT_EQ(0, capture.WarningCountGet()) << c.child << "\n" << capture.WarningsGet();
        // Safe to run and draw; value texts stay short and printable.
        Frames(3, 400);
        // The layer just pushed is the root's last child, and the case's widget is that layer's
        // first child. child may be null if no widget was made.
        Widget* w = theGUIManager.RootGet()->ChildLastGet();
        ASSERT_TRUE(w);
        Widget* child = w->ChildGet(0);
        char value[64];
        if (child && child->ValueTextGet(value, (int)sizeof(value)))
        {
            // A length below the 64-byte buffer shows the text ended inside it.
            EXPECT_LT(strlen(value), sizeof(value)) << c.child;
        }
        if (ProgressBarWidget* bar = dynamic_cast<ProgressBarWidget*>(child))
        {
            // Indeterminate bars move their clip as a sweep, so only determinate bars are held to
            // widths from 0 to 100. 100 is the width of Track100.
            if (bar->ProgressSpriteGet() && !bar->IndeterminateGet())
            {
                Box2F clip = bar->ProgressSpriteGet()->ClipAreaGet();
                EXPECT_GE(clip.width, 0.0f) << c.child;
                EXPECT_LE(clip.width, 100.0f) << c.child;
            }
        }
        if (JoystickWidget* stick = dynamic_cast<JoystickWidget*>(child))
        {
            // A joystick that nothing is pressing must report zero, even when its DeadZone could
            // not be read.
            EXPECT_EQ(Point2F(0.0f, 0.0f), stick->ValueGet()) << c.child;
        }
        // This case's layer is removed before the next one is pushed.
        theGUIManager.Pop();
    }
}
