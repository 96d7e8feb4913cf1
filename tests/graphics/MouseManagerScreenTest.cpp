// The mouse manager reading the real screen: a 1024 x 768 window shows the
// game one to one, so the system cursor is used and client points are game
// points.

#include "ScreenTestFixture.h"

#include "input/MouseManager.h"

using namespace Ambrel;

namespace
{
    class MouseManagerScreenTest : public ScreenTesting::ScreenFixture
    {
    };
}

TEST_F(MouseManagerScreenTest, FollowsTheRealScreen)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(theMouseManager.Init(nullptr, MouseManager::MODE_SCREEN));
    MouseManager::ScreenGeometry geometry = theMouseManager.ScreenGeometryGet();
    EXPECT_EQ(theScreen.WindowGet(), geometry.window);
    EXPECT_EQ(1024, geometry.clientWidth);
    EXPECT_EQ(768, geometry.clientHeight);
    EXPECT_TRUE(theMouseManager.SystemCursorCheck());  // mode 3 in a window
    const Mouse::Area& area = theMouseManager.CombinedMouseGet()->AreaGet();
    EXPECT_EQ(0, area.x);
    EXPECT_EQ(0, area.y);
    EXPECT_EQ(1024, area.width);
    EXPECT_EQ(768, area.height);

    WindowResult result = 0;
    EXPECT_FALSE(theMouseManager.WindowMessageHandle(theScreen.WindowGet(), WM_MOUSEMOVE, 0, MAKELPARAM(321, 123), result));
    theMouseManager.Update(true);
    EXPECT_EQ(Point2I(321, 123), theMouseManager.CombinedMouseGet()->PositionGet());
    theMouseManager.Deinit();
}
