// Sprites: play types over time, where origins, offsets, rotation, scale and
// source rectangles put the pixels, and animation queues.

#include <string>
#include <vector>

#include "SpriteTestFixture.h"

#include "OutputCapture.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteAnimation.h"
#include "graphics/SpriteResourceFile.h"

using namespace Ambrel;

namespace
{
    class SpriteTest : public SpriteTesting::SpriteFixture
    {
    protected:
        // The frame a loop or one-shot sprite shows now.
        static int FrameShown(const Sprite& sprite)
        {
            return sprite.AnimationGet()->FrameIndexGet((int)sprite.FramePositionGet());
        }
    };

    struct PlayStep
    {
        int milliseconds;
        float framePosition;  // after the update
        int frame;            // the frame index at that position (-1: not checked)
        bool finished;        // FinishedCheck
    };

    struct PlayCase
    {
        const char* label;
        const char* animation;
        float speed;
        bool paused;
        std::vector<PlayStep> steps;
    };

    TEST_F(SpriteTest, PlayTypesAdvanceTheFramePosition)
    {
        const PlayCase cases[] = {
            // "Spin": Loop, 3 frames of 100 ms.
            {"loop", "Spin", 1.0f, false, {{50, 50, 0, false}, {100, 150, 1, false}, {200, 50, 0, false}, {250, 0, 0, false}, {299, 299, 2, false}}},
            // "Pop": OneShot, frames of 10, 20, 30 ms: stops on its last frame.
            {"one shot", "Pop", 1.0f, false, {{25, 25, 1, false}, {20, 45, 2, false}, {100, 60, 2, true}, {10, 60, 2, true}}},
            // "Wave": PingPongLoop of 300 ms wraps at 600.
            {"ping-pong", "Wave", 1.0f, false, {{400, 400, -1, false}, {250, 50, 0, false}, {600, 50, 0, false}}},
            {"double speed", "Spin", 2.0f, false, {{100, 200, 2, false}, {100, 100, 1, false}}},
            {"backwards", "Spin", -1.0f, false, {{50, 250, 2, false}, {100, 150, 1, false}}},
            {"paused", "Spin", 1.0f, true, {{100, 0, 0, false}}},
        };
        for (const PlayCase& play : cases)
        {
            SCOPED_TRACE(play.label);
            Sprite sprite;
            sprite.Init("Sprites/Ball", play.animation);
            ASSERT_TRUE(sprite.AnimationGet());
            EXPECT_EQ(sprite.AnimationGet()->PlayTypeGet(), sprite.PlayTypeGet());
            sprite.SpeedSet(play.speed);
            sprite.PausedSet(play.paused);
            for (size_t i = 0; i < play.steps.size(); i++)
            {
                const PlayStep& step = play.steps[i];
                SCOPED_TRACE("step " + std::to_string(i));
                sprite.Update(step.milliseconds);
                EXPECT_FLOAT_EQ(step.framePosition, sprite.FramePositionGet());
                if (step.frame >= 0)
                {
                    EXPECT_EQ(step.frame, FrameShown(sprite));
                }
                EXPECT_EQ(step.finished, sprite.FinishedCheck());
            }
            sprite.Deinit();
        }
    }

    TEST_F(SpriteTest, PingPongDrawsTheSecondHalfBackwards)
    {
        // Frames red, green, blue of 100 ms: position 400 shows the frame of
        // time 200 (blue), 450 that of 150 (green), 650 wraps to 50 (red).
        Sprite sprite;
        sprite.Init("Sprites/Ball", "Wave");
        sprite.PositionSet(Point2F(100, 100));
        const int steps[3] = {400, 50, 200};
        const ColorRGBA8 expected[3] = {SpriteTesting::spinColors[2], SpriteTesting::spinColors[1], SpriteTesting::spinColors[0]};
        for (int i = 0; i < 3; i++)
        {
            sprite.Update(steps[i]);
            FrameStart();
            sprite.Draw();
            FrameRead();
            EXPECT_TRUE(Near(103, 103, expected[i].red, expected[i].green, expected[i].blue, 2)) << "step " << i;
        }
        sprite.Deinit();

        // A ping-pong too long to double in an int (frames of 1 ms and of the
        // longest a frame may last, INT_MAX / 2): 2 000 000 000 ms into its
        // 2^30 ms is time 2^31 - 2 000 000 000 on the way back, the second frame.
        JsonWrite("Sprites/Long", "{\"Wave\": {\"Filename\": \"Sprites/Ball/Spin\", \"FrameCount\": 2, "
                                  "\"FrameDurations\": [1, 1073741823], \"PlayType\": \"PingPongLoop\"}}");
        Sprite longWave;
        longWave.Init("Sprites/Long", "Wave");
        longWave.PositionSet(Point2F(100, 100));
        longWave.Update(2000000000);
        FrameStart();
        longWave.Draw();
        FrameRead();
        const ColorRGBA8& green = SpriteTesting::spinColors[1];
        EXPECT_TRUE(Near(103, 103, green.red, green.green, green.blue, 2));
        longWave.Deinit();
    }

    TEST_F(SpriteTest, OriginsAndOffsetsPlaceTheFrame)
    {
        // An 8 x 6 plate with every named origin, and the rules between "Origin" and "Offset".
        PngWrite("Sprites/Plate", 8, 6, [](int, int) { return ColorRGBA8(255, 255, 255, 255); });
        struct OriginCase
        {
            const char* description;
            float x;
            float y;
        };
        const OriginCase cases[] = {
            {"\"Origin\": \"Center\"", -4, -3},
            {"\"Origin\": \"TopLeft\"", 0, 0},
            {"\"Origin\": \"Top\"", -4, 0},
            {"\"Origin\": \"TopRight\"", -8, 0},
            {"\"Origin\": \"Left\"", 0, -3},
            {"\"Origin\": \"Right\"", -8, -3},
            {"\"Origin\": \"BottomLeft\"", 0, -6},
            {"\"Origin\": \"Bottom\"", -4, -6},
            {"\"Origin\": \"BottomRight\"", -8, -6},
            {"\"Origin\": \"2.5|1\"", -2.5f, -1},
            {"\"Offset\": \"5|-7\"", 5, -7},
            {"\"Origin\": \"Center\", \"Offset\": \"1|2\"", 1, 2},   // an offset beats a named origin
            {"\"Origin\": \"1|1\", \"Offset\": \"5|5\"", -1, -1},    // a point origin beats an offset
        };
        std::string json = "{";
        for (int i = 0; i < (int)(sizeof(cases) / sizeof(cases[0])); i++)
        {
            json += std::string(i ? ", " : "") + "\"A" + std::to_string(i) + "\": {\"Filename\": \"Sprites/Plate\", " + cases[i].description + "}";
        }
        JsonWrite("Sprites/Plates", json + "}");
        OutputCapture capture;
        for (int i = 0; i < (int)(sizeof(cases) / sizeof(cases[0])); i++)
        {
            SCOPED_TRACE(cases[i].description);
            Sprite sprite;
            sprite.Init("Sprites/Plates", ("A" + std::to_string(i)).c_str());
            ASSERT_TRUE(sprite.AnimationGet());
            EXPECT_EQ(Point2F(cases[i].x, cases[i].y), sprite.OffsetGet());
            Box2F bounds = sprite.BoundsGet();
            EXPECT_EQ(Box2F(cases[i].x, cases[i].y, 8, 6), bounds);
            EXPECT_EQ(Point2F(8, 6), sprite.FrameSizeGet(0));
            sprite.Deinit();
        }
        EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
    }

    TEST_F(SpriteTest, DrawPutsPixelsWhereOriginRotationScaleAndSourceRectSay)
    {
        Sprite pop;       // 8 x 8 red, "Center", rows 6 and 7 transparent
        Sprite turned;    // 8 x 8 white, no offset, turned half round and doubled
        Sprite wide;      // the same, three times as wide
        Sprite sheet;     // cell 1 of the sheet (60, 60, 255), "Origin" 3|4
        Sprite part;      // cell 5 (120, 120, 255) through a source rectangle
        Sprite hidden;
        Sprite tinted;
        Sprite plain;     // 8 x 8 red, premultiplied, no offset
        plain.Init("Sprites/Ball", "Wave");
        plain.PositionSet(Point2F(150, 100));
        pop.Init("Sprites/Ball", "Pop");
        pop.PositionSet(Point2F(100, 100));
        turned.Init("Sprites/Ball", "Idle");
        turned.PositionSet(Point2F(300, 300));
        turned.RotationSet(180.0f);
        turned.ScaleSet(Point2F(2, 2));
        wide.Init("Sprites/Ball", "Idle");
        wide.PositionSet(Point2F(400, 100));
        wide.ScaleSet(Point2F(3, 1));
        sheet.Init("Sprites/Ball", "Sheet");
        sheet.PositionSet(Point2F(500, 100));
        part.Init("Sprites/Ball", "SheetPick");
        part.PositionSet(Point2F(600, 300));
        part.SourceRectUsedSet(true);
        part.SourceRectSet(Box2F(8, 7, 4, 4));  // frame pixels (10, 10)-(14, 14): offset -2|-3
        hidden.Init("Sprites/Ball", "Idle");
        hidden.PositionSet(Point2F(700, 100));
        hidden.VisibleSet(false);
        tinted.Init("Sprites/Ball", "Idle");
        tinted.PositionSet(Point2F(800, 100));
        tinted.ColorSet(ColorRGBA8(0, 255, 0, 255));

        int depth = theScreen.MatrixStackDepthGet();
        FrameStart();
        Sprite* sprites[] = {&pop, &turned, &wide, &sheet, &part, &hidden, &tinted, &plain};
        for (Sprite* sprite : sprites)
        {
            sprite->Draw();
        }
        EXPECT_EQ(depth, theScreen.MatrixStackDepthGet());
        FrameRead();

        EXPECT_TRUE(Near(96, 96, 255, 0, 0, 2));
        EXPECT_TRUE(Near(103, 101, 255, 0, 0, 2));
        EXPECT_TRUE(Near(95, 98, 0, 0, 0, 2));
        EXPECT_TRUE(Near(104, 98, 0, 0, 0, 2));
        EXPECT_TRUE(Near(100, 95, 0, 0, 0, 2));
        // Colours kept ("PreMultiplyAlpha": false): the transparent rows still add their red.
        EXPECT_TRUE(Near(100, 102, 255, 0, 0, 2));
        EXPECT_TRUE(Near(100, 104, 0, 0, 0, 2));
        // Premultiplied, the same frame's transparent rows leave the background alone.
        EXPECT_TRUE(Near(153, 105, 255, 0, 0, 2));      // (150, 100)-(158, 106), then transparent to 108
        EXPECT_TRUE(Near(153, 107, 0, 0, 0, 2));

        EXPECT_TRUE(Near(285, 285, 255, 255, 255, 2));   // (284, 284)-(300, 300)
        EXPECT_TRUE(Near(298, 298, 255, 255, 255, 2));
        EXPECT_TRUE(Near(301, 290, 0, 0, 0, 2));
        EXPECT_TRUE(Near(290, 301, 0, 0, 0, 2));
        EXPECT_TRUE(Near(282, 290, 0, 0, 0, 2));

        EXPECT_TRUE(Near(422, 106, 255, 255, 255, 2));   // (400, 100)-(424, 108)
        EXPECT_TRUE(Near(425, 103, 0, 0, 0, 2));
        EXPECT_TRUE(Near(410, 109, 0, 0, 0, 2));

        EXPECT_TRUE(Near(497, 96, 60, 60, 255, 2));      // (497, 96)-(529, 128)
        EXPECT_TRUE(Near(528, 127, 60, 60, 255, 2));
        EXPECT_TRUE(Near(496, 100, 0, 0, 0, 2));
        EXPECT_TRUE(Near(529, 100, 0, 0, 0, 2));
        EXPECT_TRUE(Near(510, 128, 0, 0, 0, 2));

        EXPECT_TRUE(Near(600, 300, 120, 120, 255, 2));   // (600, 300)-(604, 304)
        EXPECT_TRUE(Near(603, 303, 120, 120, 255, 2));
        EXPECT_TRUE(Near(604, 301, 0, 0, 0, 2));
        EXPECT_TRUE(Near(601, 304, 0, 0, 0, 2));
        EXPECT_TRUE(Near(599, 301, 0, 0, 0, 2));

        EXPECT_TRUE(Near(703, 103, 0, 0, 0, 2));
        EXPECT_TRUE(Near(803, 103, 0, 255, 0, 2));

        for (Sprite* sprite : sprites)
        {
            sprite->Deinit();
        }
    }

    TEST_F(SpriteTest, QueuedAnimationsFollowInOrder)
    {
        Sprite sprite;
        sprite.Init("Sprites/Ball", "Pop");                 // one shot of 60 ms
        sprite.AnimationQueue("Spin");                      // same file
        sprite.AnimationQueue("Sprites/Ball", "Idle");
        ASSERT_EQ(2, sprite.AnimationQueueGet().SizeGet());
        EXPECT_STREQ("Pop", sprite.AnimationGet()->NameGet());

        sprite.Update(30);
        EXPECT_STREQ("Pop", sprite.AnimationGet()->NameGet());
        sprite.Update(40);                                  // finished: the first queued one starts at 0
        EXPECT_STREQ("Spin", sprite.AnimationGet()->NameGet());
        EXPECT_FLOAT_EQ(0.0f, sprite.FramePositionGet());
        EXPECT_EQ(SpriteAnimation::PLAY_TYPE_LOOP, sprite.PlayTypeGet());
        sprite.Update(299);
        EXPECT_STREQ("Spin", sprite.AnimationGet()->NameGet());
        sprite.Update(1);                                   // a loop finishes at its end too
        EXPECT_STREQ("Idle", sprite.AnimationGet()->NameGet());
        EXPECT_EQ(0, sprite.AnimationQueueGet().SizeGet());
        sprite.Update(1000);                                // nothing left: it loops on
        EXPECT_STREQ("Idle", sprite.AnimationGet()->NameGet());

        // Without a queue a one-shot rests on its last frame.
        sprite.AnimationSet("Pop");
        sprite.Update(1000);
        EXPECT_STREQ("Pop", sprite.AnimationGet()->NameGet());
        EXPECT_TRUE(sprite.FinishedCheck());
        EXPECT_EQ(2, FrameShown(sprite));

        // Removing every queued entry of a name; setting an animation drops the queue.
        SpriteResourceFile* file = theSpriteManager.ResourceFileFind("Sprites/Ball");
        ASSERT_TRUE(file);
        sprite.AnimationQueue("Spin");
        sprite.AnimationQueue("Idle");
        sprite.AnimationQueue("Spin");
        EXPECT_EQ(3, sprite.AnimationQueueGet().SizeGet());
        EXPECT_EQ(3, file->AnimationCountGet());
        sprite.AnimationQueueRemove("Sprites/Ball", "Spin");
        ASSERT_EQ(1, sprite.AnimationQueueGet().SizeGet());
        EXPECT_STREQ("Idle", sprite.AnimationQueueGet()[0]->NameGet());
        EXPECT_EQ(2, file->AnimationCountGet());           // "Spin" was given back
        sprite.AnimationSet("Spin");                        // the file stays loaded meanwhile
        EXPECT_EQ(0, sprite.AnimationQueueGet().SizeGet());
        EXPECT_EQ(file, theSpriteManager.ResourceFileFind("Sprites/Ball"));
        EXPECT_EQ(1, file->AnimationCountGet());
        EXPECT_EQ(2, file->ReferenceCountGet());

        // Queueing without a current animation starts it at once.
        Sprite other;
        other.InitDefaults();
        other.AnimationQueue("Sprites/Ball", "Idle");
        ASSERT_TRUE(other.AnimationGet());
        EXPECT_STREQ("Idle", other.AnimationGet()->NameGet());
        EXPECT_EQ(0, other.AnimationQueueGet().SizeGet());

        other.Deinit();
        sprite.Deinit();
        EXPECT_EQ(0, theSpriteManager.ResourceFileCountGet());
    }

    TEST_F(SpriteTest, SpriteWithoutAnimationIsHarmless)
    {
        OutputCapture capture;
        Sprite sprite;
        sprite.Init("Sprites/Ball", "NoSuchAnimation");
        EXPECT_TRUE(capture.WarningContains("SpriteManager -- Unable to find sprite animation \"NoSuchAnimation\" in resource file \"Sprites/Ball\"\n"));
        EXPECT_EQ(nullptr, sprite.AnimationGet());
        EXPECT_EQ(Point2F(1, 1), sprite.ScaleGet());
        EXPECT_EQ(ColorRGBA8(255, 255, 255, 255), sprite.ColorGet());
        EXPECT_FLOAT_EQ(1.0f, sprite.SpeedGet());
        EXPECT_TRUE(sprite.VisibleCheck());
        EXPECT_FALSE(sprite.PausedCheck());
        EXPECT_FALSE(sprite.SourceRectUsedCheck());
        EXPECT_GE(sprite.AnimationQueueGet().CapacityGet(), 2);

        EXPECT_TRUE(sprite.FinishedCheck());
        EXPECT_EQ(Box2F(), sprite.BoundsGet());
        EXPECT_EQ(Point2F(), sprite.OffsetGet());
        EXPECT_EQ(Point2F(), sprite.FrameSizeGet(0));
        sprite.Update(100);
        EXPECT_FLOAT_EQ(0.0f, sprite.FramePositionGet());
        FrameStart();
        sprite.Draw();
        theScreen.FrameEnd();
        sprite.AnimationRelease();
        sprite.Deinit();
        sprite.Deinit();  // twice is fine
        EXPECT_EQ(0, theSpriteManager.ResourceFileCountGet());
    }
}
