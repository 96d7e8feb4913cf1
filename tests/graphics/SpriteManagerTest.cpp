// Reference counting of sprite resource files, animations and their images
// through theSpriteManager.

#include "SpriteTestFixture.h"

#include "OutputCapture.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteAnimation.h"
#include "graphics/SpriteResourceFile.h"

using namespace Ambrel;

namespace
{
    // Adds nothing to SpriteFixture, so every test starts with empty sprite and image managers and
    // the images written in SetUp.
    class SpriteManagerTest : public SpriteTesting::SpriteFixture
    {
    };

    // Checks how sprites share resources: two sprites naming the same animation get one
    // SpriteAnimation, a third sprite naming another animation adds to the same file, and each
    // release takes back exactly what its Init added.
    TEST_F(SpriteManagerTest, SpritesShareFilesAnimationsAndImagesAndReleaseThem)
    {
        Sprite first;
        Sprite second;
        Sprite third;
        first.Init("Sprites/Ball", "Spin");
        second.Init("Sprites/Ball", "Spin");
        third.Init("Sprites/Ball", "Bounce");
        SpriteAnimation* spin = first.AnimationGet();
        ASSERT_TRUE(spin);
        EXPECT_EQ(spin, second.AnimationGet());
        // Both "Spin" sprites hold the same object, so its count is 2 rather than there being two
        // animations.
        EXPECT_EQ(2, spin->ReferenceCountGet());
        EXPECT_EQ(1, theSpriteManager.ResourceFileCountGet());
        SpriteResourceFile* file = theSpriteManager.ResourceFileFind("Sprites/Ball");
        ASSERT_TRUE(file);
        EXPECT_EQ(file, spin->ResourceFileGet());
        // Three animation references (two to "Spin", one to "Bounce") at two each give 6.
        EXPECT_EQ(6, file->ReferenceCountGet());   // two per animation reference
        EXPECT_EQ(2, file->AnimationCountGet());
        EXPECT_EQ(3, theImageManager.CachedCountGet());  // "Bounce" reuses two of the three "Spin" images

        first.Deinit();
        EXPECT_EQ(1, spin->ReferenceCountGet());
        // Releasing one "Spin" reference removes its two file references: 6 becomes 4.
        EXPECT_EQ(4, file->ReferenceCountGet());
        third.Deinit();
        EXPECT_EQ(1, file->AnimationCountGet());
        // "Bounce" uses only images that "Spin" also uses, so releasing it empties no cache entry
        // while "Spin" is still held.
        EXPECT_EQ(3, theImageManager.CachedCountGet());
        second.Deinit();
        // With the last reference gone, the file is unloaded and every image it pulled in leaves
        // the cache.
        EXPECT_EQ(0, theSpriteManager.ResourceFileCountGet());
        EXPECT_EQ(0, theImageManager.CachedCountGet());
    }

    // A lookup of an absent animation must not leave the file it had to load behind, and null
    // names must fail quietly.
    TEST_F(SpriteManagerTest, MissingAnimationWarnsAndUnloadsTheFileAgain)
    {
        OutputCapture capture;
        EXPECT_EQ(nullptr, theSpriteManager.AnimationGet("Sprites/Ball", "Nope"));
        EXPECT_TRUE(capture.WarningContains("SpriteManager -- Unable to find sprite animation \"Nope\" in resource file \"Sprites/Ball\"\n"));
        EXPECT_EQ(0, theSpriteManager.ResourceFileCountGet());
        EXPECT_EQ(nullptr, theSpriteManager.AnimationGet(nullptr, "Spin"));
        EXPECT_EQ(nullptr, theSpriteManager.AnimationGet("Sprites/Ball", nullptr));

        // While another animation holds the file, it stays.
        SpriteAnimation* spin = theSpriteManager.AnimationGet("Sprites/Ball", "Spin");
        ASSERT_TRUE(spin);
        // A key whose value is null counts as absent, just like a missing key.
        EXPECT_EQ(nullptr, theSpriteManager.AnimationGet("Sprites/Ball", "Nothing"));  // null in the file
        // Neither failed lookup left a reference behind: only spin's two remain.
        EXPECT_EQ(2, spin->ResourceFileGet()->ReferenceCountGet());
        theSpriteManager.AnimationRelease(spin);
        EXPECT_EQ(0, theSpriteManager.ResourceFileCountGet());
    }

    // Existence checks answer from the file contents without leaving the file or any image loaded;
    // a null-valued key, an absent key and an absent file all answer false.
    TEST_F(SpriteManagerTest, ExistenceChecksLeaveNothingLoaded)
    {
        EXPECT_TRUE(theSpriteManager.ResourceFileExistsCheck("Sprites/Ball"));
        EXPECT_FALSE(theSpriteManager.ResourceFileExistsCheck("Sprites/Nowhere"));
        EXPECT_FALSE(theSpriteManager.ResourceFileExistsCheck(nullptr));
        EXPECT_TRUE(theSpriteManager.AnimationExistsCheck("Sprites/Ball", "Spin"));
        EXPECT_FALSE(theSpriteManager.AnimationExistsCheck("Sprites/Ball", "Nothing"));
        EXPECT_FALSE(theSpriteManager.AnimationExistsCheck("Sprites/Ball", "Nope"));
        EXPECT_FALSE(theSpriteManager.AnimationExistsCheck("Sprites/Nowhere", "Spin"));
        EXPECT_EQ(0, theSpriteManager.ResourceFileCountGet());
        EXPECT_EQ(0, theImageManager.CachedCountGet());  // checks never load images
    }

    TEST_F(SpriteManagerTest, PreloadKeepsEveryAnimationUntilUnload)
    {
        theSpriteManager.ResourceFilePreload("Sprites/Ball");
        SpriteResourceFile* file = theSpriteManager.ResourceFileFind("Sprites/Ball");
        ASSERT_TRUE(file);
        EXPECT_EQ(7, file->AnimationCountGet());   // every key but the null one
        EXPECT_EQ(15, file->ReferenceCountGet());  // the manager's, plus two per animation

        Sprite sprite;
        sprite.Init("Sprites/Ball", "Sheet");
        SpriteAnimation* sheet = sprite.AnimationGet();
        ASSERT_TRUE(sheet);
        // "Sheet" is held once by the preload and once by the sprite.
        EXPECT_EQ(2, sheet->ReferenceCountGet());

        // Unloading drops the preload's hold on the file and on each animation, but anything a
        // sprite still uses survives.
        theSpriteManager.ResourceFileUnload("Sprites/Ball");
        EXPECT_EQ(file, theSpriteManager.ResourceFileFind("Sprites/Ball"));  // the sprite still holds it
        EXPECT_EQ(1, file->AnimationCountGet());
        EXPECT_EQ(1, sheet->ReferenceCountGet());
        sprite.Deinit();
        EXPECT_EQ(0, theSpriteManager.ResourceFileCountGet());
        EXPECT_EQ(0, theImageManager.CachedCountGet());

        OutputCapture capture;
        // A preload of a missing file only warns, and registers nothing.
        theSpriteManager.ResourceFilePreload("Sprites/Nowhere");
        EXPECT_TRUE(capture.WarningContains("SpriteResourceFile::Init -- failed to load sprite resource file: \"Sprites/Nowhere\"\n"));
        EXPECT_EQ(0, theSpriteManager.ResourceFileCountGet());
    }

    // The capture is opened before the manager's Deinit so both warnings land in it.
    TEST_F(SpriteManagerTest, DeinitReportsWhatWasNotGivenBack)
    {
        // A sprite that outlives the manager: the manager frees the file and
        // its animation with warnings, and the sprite only forgets them.
        Sprite sprite;
        sprite.Init("Sprites/Ball", "Spin");
        ASSERT_TRUE(sprite.AnimationGet());
        OutputCapture capture;
        // Deinit with references still out frees the file and the animation and releases their
        // images, warning for each.
        theSpriteManager.Deinit();
        EXPECT_TRUE(capture.WarningContains("SpriteResourceFile::Deinit -- SpriteResourceFile \"Sprites/Ball\" was not already freed.\n"));
        EXPECT_TRUE(capture.WarningContains("SpriteAnimation::Deinit -- Image data for animation \"Spin\" was not already freed.\n"));
        EXPECT_EQ(0, theImageManager.CachedCountGet());
        sprite.Deinit();
        EXPECT_EQ(nullptr, sprite.AnimationGet());
    }
}
