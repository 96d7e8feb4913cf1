// The committed animated background and particle effects load through the
// engine without a warning, every sprite of the background has faded out
// before its clock wraps (nothing pops), and the effects run with particles
// to spare in their pools. With AMBREL_TEST_SCREENSHOTS=<folder> the frames
// are saved there to look at.

#include <string>

#include "ScreenTestFixture.h"

#include "OutputCapture.h"
#include "core/ProgressionManager.h"
#include "core/Random.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "graphics/AnimatedBackground.h"
#include "graphics/AnimatedBackgroundManager.h"
#include "graphics/AnimatedBackgroundSeries.h"
#include "graphics/AnimatedBackgroundSprite.h"
#include "graphics/Image.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/ParticleEffect2D.h"
#include "graphics/ParticleEmitter2D.h"
#include "graphics/ParticleManager2D.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteManager.h"
#include "graphics/TextureManagerOpenGL.h"

using namespace Ambrel;

namespace
{
    // Fixture that starts a screen, then the file, texture, image, sprite, progression, particle
    // and background managers over the committed data folder; TearDown shuts them down in the
    // reverse of that order before the screen fixture's own TearDown.
    class AnimatedArtDataTest : public ScreenTesting::ScreenFixture
    {
    protected:
        void SetUp() override
        {
            ScreenFixture::SetUp();
            ASSERT_TRUE(Start());
            // The stdio file manager is rooted at the source tree's data folder and installed as
            // the global one; the old pointer is kept so TearDown can put it back before this
            // manager is deinitialised.
            ASSERT_TRUE(files.Init((std::string(AMBREL_SOURCE_DIR) + "/data").c_str()));
            previousFileManager = theFileManager;
            theFileManager = &files;
            ASSERT_TRUE(theTextureManager.Init(0));
            ASSERT_TRUE(theImageManager.Init(0));
            ASSERT_TRUE(theSpriteManager.Init());
            theProgressionManager.Init();
            ASSERT_TRUE(theParticleManager2D.Init(0, true));
            ASSERT_TRUE(theAnimatedBackgroundManager.Init());
            // A fixed seed makes any random choices in sprites and particles repeat from run to
            // run.
            RandomSeedSet(11);
        }

        void TearDown() override
        {
            // Background and particles go first because they were started last, and the texture
            // manager goes last because it was started first.
            theAnimatedBackgroundManager.Deinit();
            theParticleManager2D.Deinit();
            theProgressionManager.Deinit();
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

    TEST_F(AnimatedArtDataTest, ValleyBackgroundLoadsAndNothingPopsAtTheWrap)
    {
        // Warnings printed while loading, drawing and clearing are collected here, and the test
        // ends by requiring none.
        OutputCapture capture;
        theAnimatedBackgroundManager.Set("Backgrounds/Valley");
        AnimatedBackground* background = theAnimatedBackgroundManager.BackgroundGet();
        ASSERT_GT(background->ItemCountGet(), 1);
        ASSERT_GT(background->DurationGet(), 0);
        for (int i = 0; i < background->ItemCountGet(); i++)
        {
            SCOPED_TRACE("item " + std::to_string(i));
            AnimatedBackgroundItem* item = background->ItemGet(i);
            if (AnimatedBackgroundSeries* series = dynamic_cast<AnimatedBackgroundSeries*>(item))
            {
                // The series fills the screen and comes round exactly at the wrap.
                ASSERT_GT(series->SpriteCountGet(), 1);
                // The duration must be a whole number of full cycles of the series: with a period
                // of 1000 and 4 sprites one cycle is 4000, so a duration of 24000 passes
                // (remainder 0) and 26000 fails (remainder 2000).
                EXPECT_EQ(0, background->DurationGet() % (series->PeriodGet() * series->SpriteCountGet()));
                for (int k = 0; k < series->SpriteCountGet(); k++)
                {
                    // Every sprite of the series must cover exactly the 1024x768 game area.
                    EXPECT_EQ(Box2F(0, 0, 1024, 768), series->SpriteGet(k)->BoundsGet());
                }
            }
            else
            {
                AnimatedBackgroundSprite* sprite = dynamic_cast<AnimatedBackgroundSprite*>(item);
                ASSERT_TRUE(sprite && sprite->SpriteGet() && sprite->SpriteGet()->AnimationGet());
                // A lone sprite must start at 0 or later and end no later than the duration, so it
                // is over before the clock wraps back to 0.
                EXPECT_GE(sprite->StartTimeGet(), 0);
                EXPECT_LE(sprite->EndGet(), background->DurationGet());
            }
        }

        // Day, a cross-fade, dusk, night with the moon and a shooting star, dawn.
        for (int time : {3000, 7500, 12000, 19700, 30000})
        {
            SCOPED_TRACE("time " + std::to_string(time));
            // The time is set directly instead of advanced by updates, so each sample shows the
            // background at exactly that moment.
            background->TimeSet(time);
            FrameStart();
            theAnimatedBackgroundManager.Draw();
            FrameRead();
            // The sky is never black.
            ScreenTesting::Pixel sky = At(512, 40);
            // The summed channels must exceed 30: (10, 10, 11) passes and (10, 10, 10) fails.
            EXPECT_GT(sky.red + sky.green + sky.blue, 30);
        }
        // Clearing happens inside the capture, so warnings printed on unloading are counted too.
        theAnimatedBackgroundManager.Clear();
        EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
    }

    TEST_F(AnimatedArtDataTest, EffectsRunWithParticlesToSpare)
    {
        OutputCapture capture;
        // The fountain over the fountain background, at its nozzle; the fire
        // at night in the valley.
        Image* court = theImageManager.Load("fountain", 0, nullptr, 0, &files, 1);
        ASSERT_TRUE(court);
        theAnimatedBackgroundManager.Set("Backgrounds/Valley");
        theAnimatedBackgroundManager.BackgroundGet()->TimeSet(21000);
        struct Scene
        {
            const char* effect;
            Point2F position;
            bool court;
        };
        for (const Scene& scene : {Scene{"Effects/Fountain", Point2F(512, 318), true}, Scene{"Effects/Embers", Point2F(512, 700), false}})
        {
            SCOPED_TRACE(scene.effect);
            ParticleEffect2D effect;
            ASSERT_TRUE(effect.Load(scene.effect, &files, 0, 1));
            effect.PositionSet(scene.position);
            // The position is set before the pools are emptied and the effect restarted, so the
            // restarted particles begin from the scene's position.
            effect.KillAll();
            effect.Restart();  // warmed up where it stands
            for (int frame = 0; frame < 90; frame++)
            {
                // 90 updates of 16 ms run the effect for 1440 ms in all.
                effect.Update(16);
                // Every emitter keeps free particles: no emission is lost.
                for (int i = 0; i < effect.EmitterCountGet(); i++)
                {
                    EXPECT_GT(effect.EmitterGet(i)->FreeParticleCountGet(), 0) << "emitter " << i << " frame " << frame;
                }
            }
            // After the 90 updates more than 40 particles must still be alive.
            EXPECT_GT(effect.ParticleCountGet(), 40);
            FrameStart();
            if (scene.court)
            {
                court->Draw(Point2F(0, 0), ColorRGBA8(255, 255, 255, 255), 0.0f, 0.0f);
            }
            else
            {
                theAnimatedBackgroundManager.Draw();
            }
            effect.Draw();
            FrameRead();
            // Each scene's effect is local to the loop, so it is deinitialised before the next one
            // loads.
            effect.Deinit();
        }
        // The image and the background are released before the warning check so their unloading
        // falls inside the capture.
        theImageManager.Unload(court);
        theAnimatedBackgroundManager.Clear();
        EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
    }
}
