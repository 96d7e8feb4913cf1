// The committed art loads through the engine as the game loads it: every
// animation of every sprite resource file the game names comes up with an
// image for each frame, and the plain images load at their sizes, all
// without a warning.

#include <string>

#include "ScreenTestFixture.h"

#include "../data/ArtDataRequired.h"
#include "OutputCapture.h"
#include "data/Box2F.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "data/Point2F.h"
#include "graphics/Image.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteAnimation.h"
#include "graphics/SpriteManager.h"
#include "graphics/TextureManagerOpenGL.h"

using namespace Ambrel;

namespace
{
    // The fixture points theFileManager at a stdio file manager rooted at the source tree's data
    // directory, so the committed art files are read. It then brings up the texture, image and
    // sprite managers in that order.
    class ArtDataLoadTest : public ScreenTesting::ScreenFixture
    {
    protected:
        void SetUp() override
        {
            ScreenFixture::SetUp();
            // The screen must be started before the texture and image managers are initialised on
            // it.
            ASSERT_TRUE(Start());
            ASSERT_TRUE(files.Init((std::string(AMBREL_SOURCE_DIR) + "/data").c_str()));
            // The previous file manager is kept so TearDown can put it back; the art would
            // otherwise stay the global source of files for later tests.
            previousFileManager = theFileManager;
            theFileManager = &files;
            ASSERT_TRUE(theTextureManager.Init(0));
            ASSERT_TRUE(theImageManager.Init(0));
            ASSERT_TRUE(theSpriteManager.Init());
        }

        void TearDown() override
        {
            // Teardown runs in the reverse order of SetUp. The file manager is restored before the
            // stdio one is deinitialised, so the global never refers to a closed manager.
            theSpriteManager.Deinit();
            theImageManager.Deinit();
            theTextureManager.Deinit();
            theFileManager = previousFileManager;
            files.Deinit();
            ScreenFixture::TearDown();
        }

        FileManagerStdio files;
        FileManager* previousFileManager = nullptr;
    };

    // AnimationGet loads each resource file on demand. Each animation must have at least one
    // frame, an image for every frame, and bounds centred on the sprite position. Player, Brick
    // and Flag animations must also have the exact sizes checked below.
    TEST_F(ArtDataLoadTest, EveryAnimationAndImageLoadsWithoutWarnings)
    {
        OutputCapture capture;
        for (const ArtData::ResourceFile& resource : ArtData::RequiredResourceFiles())
        {
            for (const std::string& name : resource.animations)
            {
                SCOPED_TRACE(std::string(resource.name) + ":" + name);
                SpriteAnimation* animation = theSpriteManager.AnimationGet(resource.name, name.c_str());
                ASSERT_TRUE(animation);
                ASSERT_GT(animation->FrameCountGet(), 0);
                for (int i = 0; i < animation->FrameCountGet(); i++)
                    EXPECT_TRUE(animation->FrameImageGet(i)) << "frame " << i;
                // Every animation is centred on the sprite position.
                Box2F bounds = animation->BoundsGet();
                EXPECT_GT(bounds.width, 0.0f);
                // Centring means x = -width / 2 and y = -height / 2, so a 64 x 128 player frame
                // spans -32 to 32 and -64 to 64.
                EXPECT_FLOAT_EQ(-bounds.width / 2, bounds.x);
                EXPECT_FLOAT_EQ(-bounds.height / 2, bounds.y);
                if (std::string(resource.name) == "Sprites/Player")
                {
                    EXPECT_FLOAT_EQ(64.0f, bounds.width);
                    EXPECT_FLOAT_EQ(128.0f, bounds.height);
                }
                if (std::string(resource.name) == "Sprites/Brick" || std::string(resource.name) == "Sprites/Flag")
                {
                    EXPECT_FLOAT_EQ(64.0f, bounds.width);
                    EXPECT_FLOAT_EQ(64.0f, bounds.height);
                }
                // Every AnimationGet is paired with a release, so once all animations are released
                // the resource-file count must fall back to 0.
                theSpriteManager.AnimationRelease(animation);
            }
        }
        EXPECT_EQ(0, theSpriteManager.ResourceFileCountGet());

        // A width of 0 skips the size check, for images that may be any size. Backgrounds must be
        // 1024 x 768. Each image is unloaded right after it is checked.
        auto imageCheck = [&](const char* name, float width, float height) {
            SCOPED_TRACE(name);
            Image* image = theImageManager.Load(name, 0, nullptr, 0, &files, 1);
            ASSERT_TRUE(image);
            Box2F bounds = image->BoundsGet();
            if (width > 0)
            {
                EXPECT_FLOAT_EQ(width, bounds.width);
                EXPECT_FLOAT_EQ(height, bounds.height);
            }
            theImageManager.Unload(image);
        };
        for (const char* name : ArtData::requiredImages)
            imageCheck(name, 0, 0);
        for (const char* name : ArtData::requiredBackgrounds)
            imageCheck(name, 1024, 768);
        // A single capture spans both loops, so any warning from the sprite or image loads fails
        // the test.
        EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
    }

    // Drawn by the engine, each sprite shows its own cell of the sheet,
    // premultiplied: one pixel of known colour per animation, on black.
    TEST_F(ArtDataLoadTest, SpritesDrawTheirOwnCells)
    {
        struct Probe
        {
            const char* file;
            const char* animation;
            float x, y;       // sprite position
            int px, py;       // probed screen pixel
            int red, green, blue;
        };
        // Positions are spaced 128 units apart on the same frame, so no two sprites overlap and
        // each probe falls inside its own sprite. The expected colours are the premultiplied
        // values as drawn on black.
        const Probe probes[] = {
            {"Sprites/Brick", "1Hit", 96, 96, 86, 102, 34, 104, 58},            // block face
            {"Sprites/Brick", "Indestructable", 224, 96, 218, 82, 44, 42, 60},  // recessed plate rim
            {"Sprites/Brick", "Water", 352, 96, 350, 90, 31, 73, 121},          // blue at alpha 150
            {"Sprites/Flag", "Channel_7", 480, 96, 478, 106, 40, 26, 64},       // number plate
            {"Sprites/Player", "Idle", 608, 128, 618, 86, 232, 172, 130},       // face
            {"Sprites/Score", "7", 700, 100, 696, 93, 255, 236, 156},           // top bar of the 7
        };
        // The count is derived from the array, so adding a probe sizes the Sprite array with it.
        const int count = (int)(sizeof(probes) / sizeof(probes[0]));
        Sprite sprites[count];
        for (int i = 0; i < count; i++)
        {
            sprites[i].Init(probes[i].file, probes[i].animation);
            sprites[i].PositionSet(Point2F(probes[i].x, probes[i].y));
        }
        FrameStart();
        for (Sprite& sprite : sprites)
            sprite.Draw();
        FrameRead();
        for (const Probe& p : probes)
            EXPECT_TRUE(Near(p.px, p.py, p.red, p.green, p.blue, 3)) << p.file << ":" << p.animation;
        for (Sprite& sprite : sprites)
            sprite.Deinit();
    }
}
