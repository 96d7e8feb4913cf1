// Batched drawing against drawing every quad alone: the same scenes drawn
// both ways in a real window, read back and compared pixel for pixel; and the
// GL calls a batch saves (draw calls, matrix uploads, texture parameters),
// counted by wrapping libepoxy's entry points.

#include "ScreenTestFixture.h"

#include "core/Memory.h"
#include "data/File.h"
#include "data/FileManager.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/Image.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/ImageSegment.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteManager.h"
#include "graphics/Texture.h"
#include "graphics/TextureManagerOpenGL.h"

#include <epoxy/gl.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <unistd.h>

using namespace Ambrel;

namespace
{
    // GL calls counted while a CallCounter lives.
    struct CallCounts
    {
        int draws = 0;
        int texParameters = 0;
        int matrixUploads = 0;
    };
    CallCounts counts;

    decltype(epoxy_glDrawArrays) realDrawArrays = nullptr;
    decltype(epoxy_glDrawElements) realDrawElements = nullptr;
    decltype(epoxy_glTexParameteri) realTexParameteri = nullptr;
    decltype(epoxy_glUniformMatrix4fv) realUniformMatrix4fv = nullptr;

    void GLAPIENTRY DrawArraysCounted(GLenum mode, GLint first, GLsizei count)
    {
        counts.draws++;
        realDrawArrays(mode, first, count);
    }

    void GLAPIENTRY DrawElementsCounted(GLenum mode, GLsizei count, GLenum type, const void* indices)
    {
        counts.draws++;
        realDrawElements(mode, count, type, indices);
    }

    void GLAPIENTRY TexParameteriCounted(GLenum target, GLenum name, GLint value)
    {
        counts.texParameters++;
        realTexParameteri(target, name, value);
    }

    void GLAPIENTRY UniformMatrix4fvCounted(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value)
    {
        counts.matrixUploads++;
        realUniformMatrix4fv(location, count, transpose, value);
    }

    class CallCounter
    {
    public:
        CallCounter()
        {
            // Resolve the entry points first: the pointers start at a resolver.
            GLint unused = 0;
            glGetIntegerv(GL_CURRENT_PROGRAM, &unused);
            glDrawArrays(GL_POINTS, 0, 0);
            glDrawElements(GL_POINTS, 0, GL_UNSIGNED_SHORT, nullptr);
            glUniformMatrix4fv(-1, 1, GL_FALSE, nullptr);
            GLint filter = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            realDrawArrays = epoxy_glDrawArrays;
            realDrawElements = epoxy_glDrawElements;
            realTexParameteri = epoxy_glTexParameteri;
            realUniformMatrix4fv = epoxy_glUniformMatrix4fv;
            epoxy_glDrawArrays = DrawArraysCounted;
            epoxy_glDrawElements = DrawElementsCounted;
            epoxy_glTexParameteri = TexParameteriCounted;
            epoxy_glUniformMatrix4fv = UniformMatrix4fvCounted;
            counts = CallCounts();
        }

        ~CallCounter()
        {
            epoxy_glDrawArrays = realDrawArrays;
            epoxy_glDrawElements = realDrawElements;
            epoxy_glTexParameteri = realTexParameteri;
            epoxy_glUniformMatrix4fv = realUniformMatrix4fv;
        }
    };

    // The texels of the test art: colour and alpha vary across the image so
    // that filtering and blending show any difference.
    ColorRGBA8 CheckerTexel(int x, int y)
    {
        bool dark = ((x / 4) + (y / 4)) % 2 != 0;
        return ColorRGBA8((uint8_t)(x * 8), (uint8_t)(255 - y * 8), dark ? 40 : 220, (uint8_t)(96 + ((x * 5 + y * 3) % 160)));
    }

    ColorRGBA8 StripTexel(int x, int y)
    {
        return ColorRGBA8((uint8_t)(x % 256), (uint8_t)(y * 6), (uint8_t)((x / 3) % 256), 255);
    }
}

class RendererBatchTest : public ScreenTesting::ScreenFixture
{
protected:
    void TearDown() override
    {
        sprites.clear();
        if (artLoaded)
        {
            theImageManager.Unload(checker);
            theImageManager.Unload(strip);
            for (Font* font : fonts)
            {
                if (font)
                    theFontManager.Unload(font);
            }
            theFontManager.Deinit();
            theSpriteManager.Deinit();
            theImageManager.Deinit();
            theTextureManager.Deinit();
            theFileManager = previousFileManager;
            files.Deinit();
            std::filesystem::remove_all(folder);
        }
        ScreenFixture::TearDown();
    }

    // Opens the screen with the parameters and loads the art: a 32x32 image,
    // a 300x40 image (two segments), sprites of both, and the game's fonts.
    void ArtLoad(const ScreenParameters& parameters)
    {
        ASSERT_TRUE(Start(parameters));
        ASSERT_TRUE(theScreen.BatchingCheck());
        folder = std::filesystem::temp_directory_path() / ("ambrel_batch_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Graphics" / "Batch");
        ASSERT_TRUE(files.Init(folder.string().c_str()));
        previousFileManager = theFileManager;
        theFileManager = &files;
        artLoaded = true;
        ASSERT_TRUE(theTextureManager.Init(0));
        ASSERT_TRUE(theImageManager.Init(0));
        ASSERT_TRUE(theSpriteManager.Init());
        ASSERT_TRUE(theFontManager.Init(0));
        std::filesystem::copy(std::string(AMBREL_SOURCE_DIR) + "/data/Graphics/Fonts", folder / "Graphics" / "Fonts");
        fonts[0] = theFontManager.Load("UI", &files);
        fonts[1] = theFontManager.Load("Title", &files);
        ASSERT_TRUE(fonts[0] && fonts[1]);
        PngWrite("Batch/Checker", 32, 32, CheckerTexel);
        PngWrite("Batch/Strip", 300, 40, StripTexel);
        std::ofstream json(folder / "Graphics" / "Batch" / "Art.json");
        json << "{ \"Checker\": \"Batch/Checker\","
                "  \"Centred\": { \"Filename\": \"Batch/Checker\", \"Origin\": \"Center\" },"
                "  \"Strip\": { \"Filename\": \"Batch/Strip\", \"Origin\": \"Center\" } }";
        json.close();
        checker = theImageManager.Load("Batch/Checker", 0, nullptr, 0, &files, HEAP_TEMP);
        strip = theImageManager.Load("Batch/Strip", 0, nullptr, 0, &files, HEAP_TEMP);
        ASSERT_TRUE(checker && strip);
        ASSERT_EQ(2, strip->SegmentCountGet());
    }

    void PngWrite(const char* name, int width, int height, ColorRGBA8 (*texel)(int, int))
    {
        Bitmap bitmap;
        ASSERT_TRUE(bitmap.Init(allocatorDefault, Point2I(width, height), Bitmap::RGBA8));
        for (int y = 0; y < height; y++)
        {
            for (int x = 0; x < width; x++)
            {
                ColorRGBA8 c = texel(x, y);
                uint8_t p[4] = { c.red, c.green, c.blue, c.alpha };
                bitmap.PixelSet(p, Point2I(x, y));
            }
        }
        std::string relative = std::string("Graphics/") + name + ".png";
        File* file = files.Open(relative.c_str(), FILE_OPEN_WRITE, HEAP_TEMP);
        ASSERT_TRUE(file);
        ASSERT_TRUE(theBitmapLoaderPNG.Save(&bitmap, file, HEAP_TEMP));
        files.Close(file);
        bitmap.Deinit();
    }

    Sprite* SpriteMake(const char* animation)
    {
        sprites.emplace_back(new Sprite());
        sprites.back()->Init("Batch/Art", animation);
        EXPECT_TRUE(sprites.back()->AnimationGet()) << animation;
        return sprites.back().get();
    }

    // Draws the scene once with batching on and once with it off; the two
    // frames must be the same, pixel for pixel, and not empty.
    void BothWaysCompare(const std::function<void()>& scene)
    {
        std::vector<uint8_t> frames[2];
        for (int batched = 1; batched >= 0; batched--)
        {
            theScreen.BatchingSet(batched != 0);
            FrameStart();
            scene();
            FrameRead();
            frames[batched] = pixels;
        }
        theScreen.BatchingSet(true);
        ASSERT_EQ(frames[0].size(), frames[1].size());
        int differing = 0;
        int firstX = -1;
        int firstY = -1;
        int lit = 0;
        for (size_t i = 0; i < frames[0].size(); i += 4)
        {
            bool same = (frames[0][i] == frames[1][i]) && (frames[0][i + 1] == frames[1][i + 1]) && (frames[0][i + 2] == frames[1][i + 2]);
            if (!same && (differing++ == 0))
            {
                firstX = (int)((i / 4) % (size_t)width);
                firstY = (int)((i / 4) / (size_t)width);
            }
            lit += (frames[1][i] | frames[1][i + 1] | frames[1][i + 2]) ? 1 : 0;
        }
        EXPECT_EQ(0, differing) << "first at (" << firstX << ", " << firstY << ")";
        EXPECT_GT(lit, width * height / 20) << "the scene drew (almost) nothing";
    }

    // Every kind of drawing, interleaved: images and sprites with every
    // blend amount, colours, rotation, scale and flips, sub-rectangles,
    // rectangles (clipped too), outlines, lines (subtractive too), text, a
    // nested transform, a scissored region, depth-tested quads, and many
    // small sprites at fractional places and angles.
    void SceneDraw()
    {
        const ColorRGBA8 white(255, 255, 255, 255);
        theScreen.RectangleDraw(Box2F(0.0f, 0.0f, 1024.0f, 768.0f), ColorRGBA8(60, 70, 80, 255), 0.0f, nullptr);

        struct Tint
        {
            ColorRGBA8 color;
            float additive;
        };
        const Tint tints[] = {
            { white, 0.0f },
            { ColorRGBA8(255, 128, 64, 200), 0.0f },
            { white, 1.0f },
            { ColorRGBA8(100, 200, 255, 128), 0.5f },
            { ColorRGBA8(255, 255, 255, 0), 0.0f },
            { ColorRGBA8(10, 250, 90, 255), 0.25f },
        };
        for (int i = 0; i < 6; i++)
        {
            // The same place twice, so that the blend reads a drawn pixel.
            Point2F at(20.0f + 40.0f * (float)i + 0.37f * (float)i, 20.25f);
            checker->Draw(at, tints[i].color, 0.0f, tints[i].additive);
            checker->Draw(Point2F(at.x + 7.5f, at.y + 9.0f), tints[(i + 2) % 6].color, 0.0f, tints[(i + 2) % 6].additive);
        }

        // Sprites: rotation, scale, flips, colours, additive, sub-rectangles.
        struct Pose
        {
            const char* animation;
            float x, y, rotation, scaleX, scaleY;
            int tint;
            bool region;
        };
        const Pose poses[] = {
            { "Centred", 300.0f, 60.0f, 17.5f, 1.0f, 1.0f, 0, false },
            { "Centred", 350.3f, 61.7f, 90.0f, 1.0f, 1.0f, 1, false },
            { "Centred", 400.0f, 60.0f, 0.0f, 1.5f, 0.75f, 2, false },
            { "Centred", 450.6f, 60.2f, 200.0f, -1.0f, 1.0f, 3, false },
            { "Centred", 500.0f, 60.0f, -33.3f, 2.0f, -1.25f, 5, false },
            { "Checker", 540.25f, 40.0f, 0.0f, 1.0f, 1.0f, 0, true },
            { "Checker", 600.0f, 70.0f, 45.0f, 1.25f, 1.25f, 1, true },
            { "Strip", 820.0f, 60.0f, 0.0f, 1.0f, 1.0f, 0, false },
            { "Strip", 820.5f, 130.5f, 8.0f, 0.9f, 1.1f, 3, false },
            { "Strip", 820.0f, 200.0f, 0.0f, 1.0f, 1.0f, 5, true },
        };
        for (const Pose& pose : poses)
        {
            Sprite* sprite = SpriteMake(pose.animation);
            sprite->PositionSet(Point2F(pose.x, pose.y));
            sprite->RotationSet(pose.rotation);
            sprite->ScaleSet(Point2F(pose.scaleX, pose.scaleY));
            sprite->ColorSet(tints[pose.tint].color);
            sprite->AdditiveBlendingSet(tints[pose.tint].additive);
            if (pose.region)
            {
                // Across the seam of the strip's two segments (at 256).
                sprite->SourceRectSet((pose.animation[0] == 'S') ? Box2F(100.0f, 5.0f, 190.0f, 30.0f) : Box2F(4.5f, 3.0f, 20.0f, 17.25f));
                sprite->SourceRectUsedSet(true);
            }
            sprite->Draw();
        }
        strip->DrawRegion(Box2F(230.0f, 10.0f, 60.0f, 20.0f), Point2F(700.0f, 250.0f), ColorRGBA8(255, 255, 255, 180), 0.0f, 0.0f);

        // Rectangles, outlines and lines between images.
        const float lineA[2] = { 20.0f, 150.0f };
        const float lineB[2] = { 300.0f, 190.5f };
        const float lineC[2] = { 20.0f, 200.0f };
        const float lineD[2] = { 300.0f, 160.0f };
        const Box2F clip(50.0f, 140.0f, 100.0f, 40.0f);
        checker->Draw(Point2F(30.0f, 140.0f), white, 0.0f, 0.0f);
        theScreen.RectangleDraw(Box2F(40.0f, 150.0f, 30.0f, 30.0f), ColorRGBA8(255, 0, 0, 128), 0.0f, nullptr);
        checker->Draw(Point2F(55.0f, 145.0f), white, 0.0f, 0.5f);
        theScreen.LineDraw2D(lineA, lineB, ColorRGBA8(255, 255, 0, 255), 2.0f, 0.0f);
        checker->Draw(Point2F(90.0f, 150.0f), ColorRGBA8(200, 200, 255, 220), 0.0f, 0.0f);
        theScreen.RectangleOutlineDraw(Box2F(85.0f, 145.0f, 50.0f, 40.0f), ColorRGBA8(0, 255, 255, 160), 3.0f, 0.3f, nullptr);
        theScreen.LineDrawSubtractive(lineC, lineD, ColorRGBA8(80, 80, 80, 255), 3.0f);
        checker->Draw(Point2F(130.0f, 150.0f), white, 0.0f, 1.0f);
        theScreen.RectangleDraw(Box2F(20.0f, 120.0f, 200.0f, 100.0f), ColorRGBA8(0, 0, 255, 90), 0.0f, &clip);

        // Text: both fonts, colours, blend amounts, scales, a clipped line,
        // aligned lines, text over text.
        struct Line
        {
            int font;
            const char* text;
            float x, y, scale;
            int tint;
        };
        const Line lines[] = {
            { 0, "Batched or not: the same pixels.", 330.0f, 160.0f, 1.0f, 0 },
            { 0, "Colour, blend 0.5", 330.5f, 176.25f, 1.0f, 3 },
            { 1, "Title 123", 330.0f, 212.0f, 1.0f, 1 },
            { 1, "Scaled", 560.3f, 160.0f, 1.7f, 5 },
            { 0, "Additive over it", 560.0f, 180.0f, 1.25f, 2 },
        };
        for (const Line& line : lines)
        {
            fonts[line.font]->Draw(line.text, Point2F(line.x, line.y), tints[line.tint].color, Point2F(line.scale, line.scale), 0.0f, tints[line.tint].additive);
        }
        fonts[1]->Draw("Cut at the clip edge", Point2F(330.0f, 255.0f), Box2F(340.5f, 228.0f, 150.0f, 20.5f), tints[1].color, Point2F(1.0f, 1.0f), 0.0f, 0.0f);
        fonts[0]->DrawAligned("Centred\ntwo lines", Box2F(560.0f, 200.0f, 200.0f, 60.0f), Font::ALIGN_CENTER, true, white, Point2F(1.0f, 1.0f), 0.0f, 0.0f, false);

        // A group under an enclosing transform: sprites inside it, text and a
        // rectangle.
        theScreen.MatrixPush();
        theScreen.TranslateAfter(200.5f, 330.25f, 0.0f);
        theScreen.RotateBefore(12.0f);
        theScreen.ScaleBefore(1.2f, 0.8f, 1.0f);
        for (int i = 0; i < 5; i++)
        {
            Sprite* sprite = SpriteMake("Centred");
            sprite->PositionSet(Point2F(40.0f * (float)i, 10.0f * (float)i));
            sprite->RotationSet(15.0f * (float)i);
            sprite->Draw();
        }
        theScreen.RectangleDraw(Box2F(0.0f, 30.0f, 150.0f, 8.0f), ColorRGBA8(255, 0, 255, 200), 0.0f, nullptr);
        fonts[0]->Draw("Turned with the group", Point2F(0.0f, 60.0f), tints[1].color, Point2F(1.0f, 1.0f), 0.0f, 0.0f);
        theScreen.MatrixPop();

        // A scissored region: quads on both sides of its edges.
        theScreen.BatchFlush();
        glScissor(420, 768 - 380, 120, 90);
        for (int i = 0; i < 8; i++)
        {
            checker->Draw(Point2F(400.0f + 19.0f * (float)i, 280.0f + 11.0f * (float)i), tints[i % 6].color, 0.0f, tints[i % 6].additive);
        }
        theScreen.RectangleDraw(Box2F(410.0f, 300.0f, 150.0f, 10.0f), ColorRGBA8(255, 255, 255, 255), 0.0f, nullptr);
        theScreen.ProjectionSet(false);

        // Depth: quads drawn out of depth order with the depth test on; the
        // nearer (larger z) wins wherever they overlap.
        theScreen.BatchFlush();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        const float depths[] = { 0.25f, -0.5f, 0.75f, 0.0f, 0.5f };
        for (int i = 0; i < 5; i++)
        {
            checker->Draw(Point2F(620.0f + 12.0f * (float)i, 300.0f + 6.0f * (float)i), tints[i].color, depths[i], 0.0f);
            Sprite* sprite = SpriteMake("Centred");
            sprite->PositionSet(Point2F(700.0f + 10.0f * (float)i, 330.0f));
            sprite->DepthSet(-depths[i]);
            sprite->RotationSet(10.0f * (float)i);
            sprite->Draw();
        }
        theScreen.RectangleDraw(Box2F(610.0f, 290.0f, 140.0f, 70.0f), ColorRGBA8(0, 0, 0, 255), 0.0f, nullptr);
        theScreen.BatchFlush();
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        theScreen.DepthClear();

        // Many small sprites at fractional places, angles and sizes.
        unsigned int seed = 12345;
        auto next = [&seed]() {
            seed = seed * 1103515245u + 12345u;
            return (float)((seed >> 8) & 0xFFFF) / 65536.0f;
        };
        for (int i = 0; i < 300; i++)
        {
            Sprite* sprite = SpriteMake("Centred");
            sprite->PositionSet(Point2F(20.0f + 980.0f * next(), 420.0f + 330.0f * next()));
            sprite->RotationSet(360.0f * next());
            float size = 0.3f + 1.5f * next();
            sprite->ScaleSet(Point2F(size, size * (0.5f + next())));
            sprite->ColorSet(tints[i % 6].color);
            sprite->AdditiveBlendingSet(tints[(i / 6) % 6].additive);
            sprite->Draw();
        }

        // A fade over everything, as the fade manager draws it.
        theScreen.RectangleDraw(Box2F(0.0f, 0.0f, 1024.0f, 768.0f), ColorRGBA8(0, 0, 0, 60), 0.0f, nullptr);
    }

    std::filesystem::path folder;
    FileManagerStdio files;
    FileManager* previousFileManager = nullptr;
    bool artLoaded = false;
    Image* checker = nullptr;
    Image* strip = nullptr;
    Font* fonts[2] = { nullptr, nullptr };
    std::vector<std::unique_ptr<Sprite>> sprites;
};

TEST_F(RendererBatchTest, SceneIsTheSameBatchedOrNot)
{
    ScreenParameters parameters;
    ArtLoad(parameters);
    BothWaysCompare([this]() { SceneDraw(); });
}

TEST_F(RendererBatchTest, LetterboxedSceneIsTheSameBatchedOrNot)
{
    // A fixed screen wider than the game: bars left and right, the game area
    // scaled by 0.8 (so no vertex lands on a whole pixel by chance).
    ScreenParameters parameters;
    parameters.fixedScreen = true;
    parameters.fixedScreenSize = Point2I(1280, 768);
    ArtLoad(parameters);
    BothWaysCompare([this]() { SceneDraw(); });
}

TEST_F(RendererBatchTest, RunsOfOneTextureAreOneDrawCall)
{
    ArtLoad(ScreenParameters());
    const ColorRGBA8 tints[3] = { ColorRGBA8(255, 255, 255, 255), ColorRGBA8(255, 100, 50, 180), ColorRGBA8(20, 200, 90, 255) };
    // Many sprites of one texture, each with its own place, angle, colour.
    std::vector<std::unique_ptr<Sprite>> crowd;
    for (int i = 0; i < 1000; i++)
    {
        crowd.emplace_back(new Sprite());
        crowd.back()->Init("Batch/Art", "Centred");
        crowd.back()->PositionSet(Point2F((float)((i * 37) % 1000) + 0.5f, (float)((i * 53) % 740)));
        crowd.back()->RotationSet((float)(i % 360));
        crowd.back()->ColorSet(tints[i % 3]);
        crowd.back()->AdditiveBlendingSet((i % 4) * 0.25f);
    }
    struct Case
    {
        const char* name;
        bool batched;
        std::function<void()> draw;
        int draws;               // draw calls
        int matrixUploadsMax;    // model-view and projection uploads
        int texParametersMax;    // glTexParameteri calls
        int quads;
    };
    const Case cases[] = {
        { "1000 sprites", true, [&]() { for (auto& s : crowd) s->Draw(); }, 1, 1, 4, 1000 },
        { "1000 sprites, alone", false, [&]() { for (auto& s : crowd) s->Draw(); }, 1000, 1000000, 1000000, 1000 },
        // The strip's two segments are two textures: three runs per round,
        // and each texture's parameters set once.
        { "10 rounds of three textures", true, [&]() {
              for (int i = 0; i < 10; i++)
              {
                  checker->Draw(Point2F(10.0f, 10.0f), tints[0], 0.0f, 0.0f);
                  strip->Draw(Point2F(50.0f, 10.0f), tints[1], 0.0f, 0.0f);
              }
          }, 30, 1, 12, 30 },
        // Rectangles and images take turns: a run each.
        { "rectangles between images", true, [&]() {
              for (int i = 0; i < 5; i++)
              {
                  theScreen.RectangleDraw(Box2F(0.0f, 0.0f, 5.0f, 5.0f), tints[i % 3], 0.0f, nullptr);
                  theScreen.RectangleDraw(Box2F(10.0f, 0.0f, 5.0f, 5.0f), tints[2], 0.5f, nullptr);
                  checker->Draw(Point2F(10.0f, 10.0f), tints[i % 3], 0.0f, 0.0f);
              }
          }, 10, 2, 4, 15 },
        // A full batch is drawn and the next one started.
        { "more rectangles than a batch holds", true, [&]() {
              for (int i = 0; i < ScreenOpenGL::BATCH_QUAD_CAPACITY + 10; i++)
                  theScreen.RectangleDraw(Box2F((float)(i % 1000), (float)(i % 700), 3.0f, 3.0f), tints[i % 3], 0.0f, nullptr);
          }, 2, 1, 0, ScreenOpenGL::BATCH_QUAD_CAPACITY + 10 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        theScreen.BatchingSet(c.batched);
        FrameStart();
        int triangles = theScreen.TriangleCountGet();
        {
            CallCounter counter;
            c.draw();
            theScreen.BatchFlush();
            EXPECT_EQ(c.draws, counts.draws);
            EXPECT_LE(counts.matrixUploads, c.matrixUploadsMax);
            EXPECT_LE(counts.texParameters, c.texParametersMax);
        }
        // Two triangles a quad, batched or not.
        EXPECT_EQ(2 * c.quads, theScreen.TriangleCountGet() - triangles);
        FrameRead();
    }
    theScreen.BatchingSet(true);
}

TEST_F(RendererBatchTest, TextureChangesWaitForTheQuadsAlreadyCollected)
{
    // Quads collected with a texture show the contents it had when they
    // were drawn, though new contents are uploaded before the batch is
    // drawn; a texture deleted and made again (GL hands out the same name)
    // gets its wrap and filter parameters again.
    ArtLoad(ScreenParameters());
    auto solid = [](Bitmap& bitmap, const ColorRGBA8& c) {
        ASSERT_TRUE(bitmap.Init(allocatorDefault, Point2I(8, 8), Bitmap::RGBA8));
        uint8_t p[4] = { c.red, c.green, c.blue, c.alpha };
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++)
                bitmap.PixelSet(p, Point2I(x, y));
    };
    Bitmap red;
    Bitmap blue;
    solid(red, ColorRGBA8(255, 0, 0, 255));
    solid(blue, ColorRGBA8(0, 0, 255, 255));
    const ColorRGBA8 white(255, 255, 255, 255);
    Texture texture;
    auto scene = [&]() {
        ASSERT_TRUE(texture.Init(0));
        ASSERT_TRUE(texture.Upload(&red, false));
        theScreen.TexturedRectangleDraw(texture.TextureIDGet(), Box2F(10.0f, 10.0f, 40.0f, 40.0f), 0.0f, 0.0f, 1.0f, 1.0f, white, 0.0f);
        ASSERT_TRUE(texture.Upload(&blue, false));
        theScreen.TexturedRectangleDraw(texture.TextureIDGet(), Box2F(60.0f, 10.0f, 40.0f, 40.0f), 0.0f, 0.0f, 1.0f, 1.0f, white, 0.0f);
        texture.Deinit();
        ASSERT_TRUE(texture.Init(0));
        ASSERT_TRUE(texture.Upload(&red, false));
        theScreen.TexturedRectangleDraw(texture.TextureIDGet(), Box2F(110.0f, 10.0f, 40.0f, 40.0f), 0.0f, 0.0f, 1.0f, 1.0f, white, 0.0f);
        // Enough of the art around it that the frame is not empty.
        theScreen.RectangleDraw(Box2F(0.0f, 100.0f, 1024.0f, 100.0f), ColorRGBA8(90, 90, 90, 255), 0.0f, nullptr);
        texture.Deinit();
    };
    BothWaysCompare(scene);
    EXPECT_TRUE(Near(30, 30, 255, 0, 0));
    EXPECT_TRUE(Near(80, 30, 0, 0, 255));
    EXPECT_TRUE(Near(130, 30, 255, 0, 0));
    red.Deinit();
    blue.Deinit();
}

TEST_F(RendererBatchTest, ReplacedShadersDrawEveryQuadAlone)
{
    // The batch programs cannot follow shaders of the application's own: a
    // screen with any shader replaced never batches.
    ScreenParameters parameters;
    parameters.untexturedFragmentShaderSource =
        "#version 110\n"
        "uniform vec4 colorModulative;\n"
        "void main()\n"
        "{\n"
        "   gl_FragColor = colorModulative.bgra;\n"
        "}";
    ASSERT_TRUE(Start(parameters));
    EXPECT_FALSE(theScreen.BatchingCheck());
    theScreen.BatchingSet(true);
    EXPECT_FALSE(theScreen.BatchingCheck());
    FrameStart();
    {
        CallCounter counter;
        for (int i = 0; i < 3; i++)
            theScreen.RectangleDraw(Box2F(10.0f * (float)i, 0.0f, 5.0f, 5.0f), ColorRGBA8(255, 0, 0, 255), 0.0f, nullptr);
        EXPECT_EQ(3, counts.draws);
    }
    FrameRead();
    // The application's shader drew them: red comes out blue.
    EXPECT_TRUE(Near(2, 2, 0, 0, 255));
}
