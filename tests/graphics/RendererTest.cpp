// Drawing through the real renderer in a real window, checked pixel by pixel.

#include "ScreenTestFixture.h"

#include "core/Assert.h"

using namespace Ambrel;
using ScreenTesting::ScreenFixture;

namespace
{
    const ColorRGBA8 white(255, 255, 255, 255);
    const ColorRGBA8 red(255, 0, 0, 255);

    int assertionsSeen = 0;
    void AssertionCount(const char*, const char*, int)
    {
        assertionsSeen++;
    }
}

class RendererTest : public ScreenFixture
{
};

TEST_F(RendererTest, FilledRectangleCoversExactlyItsPixels)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Point2I(1024, 768), theScreen.FrameBufferSizeGet());
    FrameStart();
    theScreen.RectangleDraw(Box2F(100.0f, 50.0f, 200.0f, 100.0f), white, 0.0f, nullptr);
    EXPECT_EQ(2, theScreen.TriangleCountGet());
    FrameRead();

    // Corners and edges, just inside and just outside.
    EXPECT_TRUE(Near(100, 50, 255, 255, 255));
    EXPECT_TRUE(Near(299, 149, 255, 255, 255));
    EXPECT_TRUE(Near(100, 149, 255, 255, 255));
    EXPECT_TRUE(Near(299, 50, 255, 255, 255));
    EXPECT_TRUE(Near(99, 100, 0, 0, 0));
    EXPECT_TRUE(Near(300, 100, 0, 0, 0));
    EXPECT_TRUE(Near(200, 49, 0, 0, 0));
    EXPECT_TRUE(Near(200, 150, 0, 0, 0));
    // Count the whole picture: nothing else was touched.
    int lit = 0;
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            lit += (At(x, y).red != 0) ? 1 : 0;
        }
    }
    EXPECT_EQ(200 * 100, lit);
}

TEST_F(RendererTest, EmptyAndClippedRectangles)
{
    ASSERT_TRUE(Start());
    FrameStart();
    const Box2F clip(0.0f, 0.0f, 50.0f, 50.0f);
    theScreen.RectangleDraw(Box2F(10.0f, 10.0f, 0.0f, 30.0f), white, 0.0f, nullptr);   // no width
    theScreen.RectangleDraw(Box2F(10.0f, 10.0f, 30.0f, -5.0f), white, 0.0f, nullptr);  // negative height
    theScreen.RectangleDraw(Box2F(60.0f, 60.0f, 30.0f, 30.0f), white, 0.0f, &clip);    // outside its clip
    EXPECT_EQ(0, theScreen.TriangleCountGet());
    theScreen.RectangleDraw(Box2F(40.0f, 40.0f, 30.0f, 30.0f), red, 0.0f, &clip);      // cut to 40..49
    FrameRead();
    EXPECT_TRUE(Near(40, 40, 255, 0, 0));
    EXPECT_TRUE(Near(49, 49, 255, 0, 0));
    EXPECT_TRUE(Near(50, 45, 0, 0, 0));
    EXPECT_TRUE(Near(45, 50, 0, 0, 0));
    EXPECT_TRUE(Near(20, 20, 0, 0, 0));
    EXPECT_TRUE(Near(70, 70, 0, 0, 0));
}

TEST_F(RendererTest, OutlineDrawsFourStrips)
{
    ASSERT_TRUE(Start());
    FrameStart();
    theScreen.RectangleOutlineDraw(Box2F(10.0f, 10.0f, 40.0f, 30.0f), white, 2.0f, 0.0f, nullptr);
    EXPECT_EQ(8, theScreen.TriangleCountGet());
    FrameRead();
    EXPECT_TRUE(Near(10, 20, 255, 255, 255));
    EXPECT_TRUE(Near(11, 20, 255, 255, 255));
    EXPECT_TRUE(Near(12, 20, 0, 0, 0));
    EXPECT_TRUE(Near(49, 20, 255, 255, 255));
    EXPECT_TRUE(Near(47, 20, 0, 0, 0));
    EXPECT_TRUE(Near(30, 10, 255, 255, 255));
    EXPECT_TRUE(Near(30, 39, 255, 255, 255));
    EXPECT_TRUE(Near(30, 25, 0, 0, 0));
}

TEST_F(RendererTest, AdditiveFactorMovesFromNormalToAdditiveBlending)
{
    ASSERT_TRUE(Start());
    FrameStart();
    const ColorRGBA8 base(100, 50, 0, 255);
    const ColorRGBA8 halfWhite(255, 255, 255, 128);
    struct Case
    {
        float additive;
        int x;
        int expected[3];
    };
    // Premultiplied: the source adds 128 (255 * 128 / 255); the destination
    // keeps (1 - 0.502) of itself at factor 0 and all of itself at factor 1.
    const Case cases[] = {
        { 0.0f, 0, { 178, 153, 128 } },
        { 1.0f, 100, { 228, 178, 128 } },
        { 0.5f, 200, { 203, 165, 128 } },
    };
    for (const Case& c : cases)
    {
        theScreen.RectangleDraw(Box2F((float)c.x, 0.0f, 100.0f, 100.0f), base, 0.0f, nullptr);
        theScreen.RectangleDraw(Box2F((float)c.x, 0.0f, 100.0f, 100.0f), halfWhite, c.additive, nullptr);
        EXPECT_EQ(c.additive, theScreen.AdditiveBlendingGet());
    }
    // An opaque colour is the same either way.
    theScreen.RectangleDraw(Box2F(300.0f, 0.0f, 100.0f, 100.0f), base, 1.0f, nullptr);
    FrameRead();
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Near(c.x + 50, 50, c.expected[0], c.expected[1], c.expected[2], 2)) << "additive " << c.additive;
    }
    EXPECT_TRUE(Near(350, 50, 100, 50, 0, 1));
}

TEST_F(RendererTest, LetterboxBarsWhenTheFrameBufferIsWiderThanTheGame)
{
    // A fixed 1280x768 display keeps the 4:3 game area in the middle: 128
    // pixels of bar left and right, cut by the scissor.
    struct Case
    {
        int scaleMode;
        bool scissorDisabled;
        int gameLeft;    // first frame-buffer column of the game area
        int gameRight;   // last one
        bool barsLit;    // the over-wide rectangle shows in the bars
    };
    const Case cases[] = {
        { 1, false, 128, 1151, false },
        { 1, true, 128, 1151, true },
        { 0, false, 0, 1279, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "scaleMode " << c.scaleMode << " scissorDisabled " << c.scissorDisabled);
        ScreenParameters parameters;
        parameters.fixedScreen = true;
        parameters.fixedScreenSize = Point2I(1280, 768);
        parameters.scaleMode = c.scaleMode;
        parameters.scissorDisabled = c.scissorDisabled;
        ASSERT_TRUE(Start(parameters));
        ASSERT_EQ(Point2I(1280, 768), theScreen.FrameBufferSizeGet());

        FrameStart();
        // Red well beyond the game area, then the game area in white, then a
        // 1-unit marker at the game's top-left corner.
        theScreen.RectangleDraw(Box2F(-300.0f, 0.0f, 1624.0f, 768.0f), red, 0.0f, nullptr);
        theScreen.RectangleDraw(Box2F(1.0f, 0.0f, 1022.0f, 768.0f), white, 0.0f, nullptr);
        FrameRead();

        const int barColour = c.barsLit ? 255 : 0;
        if (c.gameLeft > 0)
        {
            EXPECT_TRUE(Near(0, 384, barColour, 0, 0));
            EXPECT_TRUE(Near(c.gameLeft - 1, 384, barColour, 0, 0));
            EXPECT_TRUE(Near(c.gameRight + 1, 384, barColour, 0, 0));
            EXPECT_TRUE(Near(1279, 384, barColour, 0, 0));
        }
        // Game columns 0 and 1023 are red (outside the white), 1..1022 white.
        float unit = (float)(c.gameRight + 1 - c.gameLeft) / 1024.0f;
        EXPECT_TRUE(Near(c.gameLeft, 384, 255, 0, 0));
        EXPECT_TRUE(Near(c.gameRight, 384, 255, 0, 0));
        EXPECT_TRUE(Near(c.gameLeft + (int)(unit * 1.5f), 384, 255, 255, 255));
        EXPECT_TRUE(Near(c.gameRight - (int)(unit * 1.5f), 384, 255, 255, 255));
        EXPECT_TRUE(Near(640, 0, 255, 255, 255));
        EXPECT_TRUE(Near(640, 767, 255, 255, 255));

        theScreen.Deinit();
        started = false;
    }
}

TEST_F(RendererTest, LetterboxGeometry)
{
    ScreenParameters parameters;
    parameters.fixedScreen = true;
    parameters.fixedScreenSize = Point2I(1280, 768);
    ASSERT_TRUE(Start(parameters));
    Point2F scale = theScreen.AspectScaleGet();
    EXPECT_FLOAT_EQ(0.8f, scale.x);
    EXPECT_FLOAT_EQ(1.0f, scale.y);
    // The visible area spans the whole frame buffer: 128 units of bar on
    // each side (the whole units inside, after float rounding).
    Box2F exact = theScreen.VisibleAreaExactGet();
    EXPECT_NEAR(-128.0f, exact.x, 0.001f);
    EXPECT_NEAR(1280.0f, exact.width, 0.001f);
    EXPECT_EQ(0.0f, exact.y);
    EXPECT_EQ(768.0f, exact.height);
    ScreenOpenGL::Area visible = theScreen.VisibleAreaGet();
    EXPECT_GE(visible.x, -128);
    EXPECT_LE(visible.x, -127);
    EXPECT_GE(visible.x + visible.width, 1151);
    EXPECT_LE(visible.x + visible.width, 1152);
    EXPECT_EQ(0, visible.y);
    EXPECT_EQ(768, visible.height);
    // Client pixels back to game units: the centre stays, the bar edge is 0.
    Point2F centre = theScreen.FrameBufferToGameConvert(Point2F(640.0f, 384.0f));
    EXPECT_NEAR(512.0f, centre.x, 0.01f);
    EXPECT_NEAR(384.0f, centre.y, 0.01f);
    Point2F edge = theScreen.FrameBufferToGameConvert(Point2F(128.0f, 0.0f));
    EXPECT_NEAR(0.0f, edge.x, 0.01f);
    // Without a prepared area shown, the screen fill is the game area.
    EXPECT_EQ(Box2F(0.0f, 0.0f, 1024.0f, 768.0f), theScreen.ScreenFillAreaGet());
}

TEST_F(RendererTest, PreparedAreaShownOnAFixedScreenWidensTheScissor)
{
    // Artwork exists 100 units left and right of the game; a fixed 1366x768
    // display shows about 171 units of bar on each side, so the visible part
    // of the prepared area is 1224 wide and the scissor follows it.
    ScreenParameters parameters;
    parameters.fixedScreen = true;
    parameters.fixedScreenSize = Point2I(1366, 768);
    parameters.preparedAreaShowFullscreen = true;
    parameters.preparedArea[0] = -100;
    parameters.preparedArea[2] = 1224;
    parameters.preparedArea[3] = 768;
    ASSERT_TRUE(Start(parameters));
    ScreenOpenGL::Area visiblePrepared = theScreen.PreparedAreaVisibleGet();
    EXPECT_EQ(-100, visiblePrepared.x);
    EXPECT_EQ(1224, visiblePrepared.width);
    Box2F fill = theScreen.ScreenFillAreaGet();
    EXPECT_FLOAT_EQ(-100.0f, fill.x);
    EXPECT_FLOAT_EQ(1224.0f, fill.width);

    FrameStart();
    theScreen.RectangleDraw(Box2F(-400.0f, 0.0f, 1824.0f, 768.0f), white, 0.0f, nullptr);
    FrameRead();
    // Scissor width floor(1366 * (1224/768) / (1366/768)) = 1224 at x = 71.
    EXPECT_TRUE(Near(70, 384, 0, 0, 0));
    EXPECT_TRUE(Near(71, 384, 255, 255, 255));
    EXPECT_TRUE(Near(1294, 384, 255, 255, 255));
    EXPECT_TRUE(Near(1295, 384, 0, 0, 0));
}

TEST_F(RendererTest, FrameBeginClearsTheBarsToo)
{
    ScreenParameters parameters;
    parameters.fixedScreen = true;
    parameters.fixedScreenSize = Point2I(1280, 768);
    ASSERT_TRUE(Start(parameters));
    theScreen.ClearColorSet(ColorRGBA8(0, 0, 255, 255));
    theScreen.FrameBegin();
    FrameRead();
    EXPECT_TRUE(Near(0, 0, 0, 0, 255));
    EXPECT_TRUE(Near(1279, 767, 0, 0, 255));
    EXPECT_TRUE(Near(640, 384, 0, 0, 255));
}

TEST_F(RendererTest, TransformStackMovesScalesAndRotatesDrawing)
{
    ASSERT_TRUE(Start());
    FrameStart();
    const Box2F unit(0.0f, 0.0f, 20.0f, 10.0f);

    theScreen.MatrixPush();
    theScreen.TranslateAfter(100.0f, 100.0f, 0.0f);
    theScreen.RectangleDraw(unit, white, 0.0f, nullptr);   // 100..119 x 100..109
    theScreen.MatrixPush();
    theScreen.ScaleBefore(2.0f, 3.0f, 1.0f);
    theScreen.RectangleDraw(Box2F(0.0f, 20.0f, 20.0f, 10.0f), red, 0.0f, nullptr);  // 100..139 x 160..189
    theScreen.MatrixPop();
    theScreen.MatrixPop();
    EXPECT_EQ(1, theScreen.MatrixStackDepthGet());

    // Rotation by 90 degrees about (0, 0, -1) turns +x into -y (up on screen).
    theScreen.MatrixPush();
    theScreen.TranslateAfter(400.0f, 400.0f, 0.0f);
    theScreen.RotateBefore(90.0f);
    theScreen.RectangleDraw(unit, white, 0.0f, nullptr);   // 400..409 x 380..399
    theScreen.MatrixPop();

    // Back at the identity.
    theScreen.RectangleDraw(Box2F(600.0f, 600.0f, 10.0f, 10.0f), red, 0.0f, nullptr);
    FrameRead();

    EXPECT_TRUE(Near(100, 100, 255, 255, 255));
    EXPECT_TRUE(Near(119, 109, 255, 255, 255));
    EXPECT_TRUE(Near(120, 105, 0, 0, 0));
    EXPECT_TRUE(Near(100, 160, 255, 0, 0));
    EXPECT_TRUE(Near(139, 189, 255, 0, 0));
    EXPECT_TRUE(Near(140, 175, 0, 0, 0));
    EXPECT_TRUE(Near(100, 190, 0, 0, 0));
    EXPECT_TRUE(Near(401, 381, 255, 255, 255));
    EXPECT_TRUE(Near(408, 398, 255, 255, 255));
    EXPECT_TRUE(Near(411, 390, 0, 0, 0));
    EXPECT_TRUE(Near(405, 402, 0, 0, 0));
    EXPECT_TRUE(Near(405, 377, 0, 0, 0));
    EXPECT_TRUE(Near(600, 600, 255, 0, 0));
    EXPECT_TRUE(Near(609, 609, 255, 0, 0));
}

TEST_F(RendererTest, PoppingTheLastTransformLeavesTheIdentity)
{
    ASSERT_TRUE(Start());
    theScreen.TranslateAfter(5.0f, 6.0f, 0.0f);
    AssertionHandler previous = AssertionHandlerSet(AssertionCount);
    assertionsSeen = 0;
    theScreen.MatrixPop();
    AssertionHandlerSet(previous);
    EXPECT_EQ(1, assertionsSeen);
    EXPECT_EQ(1, theScreen.MatrixStackDepthGet());
    Matrix43 identity;
    identity.IdentitySet();
    EXPECT_TRUE(theScreen.MatrixGet().EqualCheck(identity));
}

TEST_F(RendererTest, PixelSpaceProjectionIgnoresTheLetterbox)
{
    ScreenParameters parameters;
    parameters.fixedScreen = true;
    parameters.fixedScreenSize = Point2I(1280, 768);
    parameters.scissorDisabled = true;
    ASSERT_TRUE(Start(parameters));
    theScreen.ProjectionSet(true);
    FrameStart();
    theScreen.RectangleDraw(Box2F(0.0f, 0.0f, 10.0f, 10.0f), white, 0.0f, nullptr);
    FrameRead();
    EXPECT_TRUE(Near(0, 0, 255, 255, 255));
    EXPECT_TRUE(Near(9, 9, 255, 255, 255));
    EXPECT_TRUE(Near(10, 10, 0, 0, 0));
}

TEST_F(RendererTest, FullScreenLetterboxesOnTheDesktopMode)
{
    // Full screen in the desktop's mode keeps the 4:3 game's shape: on the
    // usual 1280x1024 test display that is 1280x960 in the middle with
    // 32-pixel bars above and below. The expectations follow the display
    // the test finds.
    ScreenParameters parameters;
    parameters.fullscreen = true;
    ASSERT_TRUE(Start(parameters));
    if (!theScreen.FullscreenCheck())
    {
        GTEST_SKIP() << "no full-screen display mode on this display";
    }
    EXPECT_TRUE(theScreen.DisplayModeChangedCheck());
    Point2I desktop = theScreen.DesktopSizeGet();
    Point2I frameBuffer = theScreen.FrameBufferSizeGet();
    ASSERT_EQ(desktop, frameBuffer);
    Point2F scale = theScreen.AspectScaleGet();
    if (desktop == Point2I(1280, 1024))
    {
        EXPECT_FLOAT_EQ(1.0f, scale.x);
        EXPECT_FLOAT_EQ(0.9375f, scale.y);
        // Raw pointer motion is scaled to game units.
        Point2F windowToGame = theScreen.WindowToGameScaleGet();
        EXPECT_FLOAT_EQ(0.8f, windowToGame.x);
        EXPECT_FLOAT_EQ(0.8f, windowToGame.y);
    }

    FrameStart();
    theScreen.RectangleDraw(Box2F(-200.0f, -200.0f, 1424.0f, 1168.0f), white, 0.0f, nullptr);
    FrameRead();
    // The game area in pixels, with a pixel of slack at each edge for the
    // rounding of the scissor.
    int gameWidth = (int)((float)frameBuffer.x * scale.x);
    int gameHeight = (int)((float)frameBuffer.y * scale.y);
    int left = (frameBuffer.x - gameWidth) / 2;
    int top = (frameBuffer.y - gameHeight) / 2;
    int midX = frameBuffer.x / 2;
    int midY = frameBuffer.y / 2;
    EXPECT_TRUE(Near(left + 1, midY, 255, 255, 255));
    EXPECT_TRUE(Near(left + gameWidth - 2, midY, 255, 255, 255));
    EXPECT_TRUE(Near(midX, top + 1, 255, 255, 255));
    EXPECT_TRUE(Near(midX, top + gameHeight - 2, 255, 255, 255));
    if (left > 1)
    {
        EXPECT_TRUE(Near(left - 2, midY, 0, 0, 0));
        EXPECT_TRUE(Near(left + gameWidth + 1, midY, 0, 0, 0));
    }
    if (top > 1)
    {
        EXPECT_TRUE(Near(midX, top - 2, 0, 0, 0));
        EXPECT_TRUE(Near(midX, top + gameHeight + 1, 0, 0, 0));
        EXPECT_TRUE(Near(0, 0, 0, 0, 0));
    }

    // Leaving full screen gives the game-sized window back.
    theScreen.FullscreenSet(false);
    EXPECT_FALSE(theScreen.DisplayModeChangedCheck());
    EXPECT_EQ(Point2I(1024, 768), theScreen.FrameBufferSizeGet());
}

namespace
{
    // The renderer's letterbox geometry for a full-screen 1366x768 mode on a
    // 1920x1080 desktop, without a window: only the geometry is asked for.
    class LetterboxGeometryScreen : public ScreenOpenGL
    {
    public:
        LetterboxGeometryScreen(bool showPrepared) : showPrepared(showPrepared)
        {
            frameBufferSize = Point2I(1366, 768);
            preparedArea.x = -100;
            preparedArea.y = 0;
            preparedArea.width = 1224;
            preparedArea.height = 768;
        }
        bool PreparedAreaShowCheck() override { return showPrepared; }
        bool AspectRatioKeepCheck() override { return true; }
        Point2I DesktopSizeGet() override { return Point2I(1920, 1080); }
        bool showPrepared;
    };
}

TEST(RendererLetterbox, FullScreenModeWiderThanTheGame)
{
    LetterboxGeometryScreen screen(false);
    screen.VisibleAreaUpdate();
    Point2F scale = screen.AspectScaleGet();
    EXPECT_FLOAT_EQ(0.75f, scale.x);
    EXPECT_FLOAT_EQ(1.0f, scale.y);

    ScreenOpenGL::Area scissor = screen.ScissorAreaGet(false);
    EXPECT_EQ(171, scissor.x);
    EXPECT_EQ(0, scissor.y);
    EXPECT_EQ(1024, scissor.width);
    EXPECT_EQ(768, scissor.height);
    ScreenOpenGL::Area pixelSpace = screen.ScissorAreaGet(true);
    EXPECT_EQ(0, pixelSpace.x);
    EXPECT_EQ(1366, pixelSpace.width);

    Box2F exact = screen.VisibleAreaExactGet();
    EXPECT_NEAR(-512.0f / 3.0f, exact.x, 0.001f);
    EXPECT_NEAR(4096.0f / 3.0f, exact.width, 0.001f);
    ScreenOpenGL::Area visible = screen.VisibleAreaGet();
    EXPECT_EQ(-170, visible.x);
    EXPECT_EQ(0, visible.y);
    EXPECT_EQ(1364, visible.width);
    EXPECT_EQ(768, visible.height);

    Point2F centre = screen.FrameBufferToGameConvert(Point2F(683.0f, 384.0f));
    EXPECT_NEAR(512.0f, centre.x, 0.01f);
    EXPECT_NEAR(384.0f, centre.y, 0.01f);
    Point2F barEdge = screen.FrameBufferToGameConvert(Point2F(171.0f, 0.0f));
    EXPECT_NEAR(0.25f, barEdge.x, 0.01f);
    EXPECT_NEAR(0.0f, barEdge.y, 0.01f);

    // The prepared area's visible part: all of it lies inside the bars.
    ScreenOpenGL::Area visiblePrepared = screen.PreparedAreaVisibleGet();
    EXPECT_EQ(-100, visiblePrepared.x);
    EXPECT_EQ(1224, visiblePrepared.width);
    // Not shown: the screen fill is the game area.
    EXPECT_EQ(Box2F(0.0f, 0.0f, 1024.0f, 768.0f), screen.ScreenFillAreaGet());
}

TEST(RendererLetterbox, ShownPreparedAreaGetsAScissorOfItsShape)
{
    LetterboxGeometryScreen screen(true);
    screen.VisibleAreaUpdate();
    // (1224 / 768) / (1920 / 1080) of the width: 1224 pixels, centred.
    ScreenOpenGL::Area scissor = screen.ScissorAreaGet(false);
    EXPECT_EQ(1224, scissor.width);
    EXPECT_EQ(768, scissor.height);
    EXPECT_EQ(71, scissor.x);
    Box2F fill = screen.ScreenFillAreaGet();
    EXPECT_FLOAT_EQ(-100.0f, fill.x);
    EXPECT_FLOAT_EQ(1224.0f, fill.width);
}
