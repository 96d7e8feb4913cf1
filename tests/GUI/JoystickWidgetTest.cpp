// Joysticks without a window: the nub's range, the value in the unit disc
// with its dead zone (up positive), dragging by the mouse and by touch, the
// nub's way home at its return speed, and a joystick without nub or room.

#include <cmath>

#include "GUITestSupport.h"
#include "GUI/JoystickNubWidget.h"
#include "GUI/JoystickWidget.h"
#include "support/OutputCapture.h"

using namespace Ambrel;

namespace
{
    // A 148 x 148 joystick at (100, 100) with a 48 x 48 nub at home (50, 50):
    // its position may take (0, 0) to (100, 100), so its range is 50.
    const char* const stick = R"({"Children": [{"Name": "Stick", "Type": "Joystick", "Position": "100|100",
        "Bounds": "0|0|148|148", "DeadZone": 0.2,
        "Nub": {"PositionOffset": "50|50", "Bounds": "0|0|48|48", "ReturnSpeed": 20}}]})";

    class JoystickWidgetTest : public GUITest::GUIFixture
    {
    protected:
        JoystickWidget* Build(const char* json = stick)
        {
            LayerWrite("L", json);
            GUIStart();
            EXPECT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
            return dynamic_cast<JoystickWidget*>(WidgetGet("L.Stick"));
        }

        // The nub moved from home by (dx, dy).
        static void NubPlace(JoystickWidget* j, float dx, float dy)
        {
            Point2F home = j->NubGet()->HomeGet();
            j->NubGet()->PositionSet(Point2F(home.x + dx, home.y + dy));
        }
    };
}

TEST_F(JoystickWidgetTest, ValueIsInTheUnitDiscWithItsDeadZoneAndUpPositive)
{
    JoystickWidget* j = Build();
    ASSERT_TRUE(j && j->NubGet());
    EXPECT_EQ(50.0f, j->NubGet()->RangeGet());
    EXPECT_STREQ("Nub", j->NubGet()->NameGet());
    struct Case
    {
        float dx, dy, x, y;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {5, 0, 0, 0},          // 10 % of the range: in the dead zone
        {-10, 0, 0, 0},        // exactly on the dead zone's edge
        {50, 0, 1, 0},         // fully right
        {80, 0, 1, 0},         // past the range: still length 1
        {0, -50, 0, 1},        // up reads a positive y
        {0, 30, 0, -0.5f},     // 0.6 of the range down: (0.6 - 0.2) / 0.8
        {30, -40, 0.6f, 0.8f}, // length 1 on a diagonal
    };
    for (const Case& c : cases)
    {
        NubPlace(j, c.dx, c.dy);
        Point2F v = j->ValueGet();
        EXPECT_NEAR(c.x, v.x, 1e-5f) << c.dx << "," << c.dy;
        EXPECT_NEAR(c.y, v.y, 1e-5f) << c.dx << "," << c.dy;
    }
    NubPlace(j, 0, -50);
    char value[32];
    ASSERT_TRUE(j->ValueTextGet(value, (int)sizeof(value)));
    EXPECT_STREQ("0.00,1.00", value);
}

TEST_F(JoystickWidgetTest, DraggingByMouseOrTouchPutsTheNubInTheDiscAndTheDeadZone)
{
    for (bool touch : {false, true})
    {
        JoystickWidget* j = Build();
        ASSERT_TRUE(j);
        JoystickNubWidget* nub = j->NubGet();
        // The nub's centre is at (174, 174).
        PointerSet(theMouseCombined, 174, 174, false, false, touch);
        theGUIManager.Update(16);
        PointerSet(theMouseCombined, 174, 174, true, false, touch);
        theGUIManager.Update(16);
        PointerSet(theMouseCombined, 179, 174, true, false, touch);  // 5 pixels: dead zone
        theGUIManager.Update(16);
        EXPECT_EQ(Point2F(0.0f, 0.0f), j->ValueGet()) << touch;
        EXPECT_EQ(nub->HomeGet(), nub->PositionGet()) << touch;
        PointerSet(theMouseCombined, 300, 174, true, false, touch);  // far right
        theGUIManager.Update(16);
        EXPECT_NEAR(1.0f, j->ValueGet().x, 1e-5f) << touch;
        EXPECT_EQ(Point2F(100.0f, 50.0f), nub->PositionGet()) << touch;
        PointerSet(theMouseCombined, 300, 300, true, false, touch);  // far down right: on the disc
        theGUIManager.Update(16);
        Point2F v = j->ValueGet();
        EXPECT_NEAR(1.0f, std::sqrt(v.x * v.x + v.y * v.y), 1e-4f) << touch;
        EXPECT_LT(v.y, 0.0f) << touch;
        EXPECT_NEAR(50.0f + 50.0f * std::sqrt(0.5f), nub->PositionGet().x, 0.01f) << touch;
        theGUIManager.Deinit();
    }
}

TEST_F(JoystickWidgetTest, ReleasedNubSlidesHomeAtRangeTimesReturnSpeedAndStopsThere)
{
    JoystickWidget* j = Build();
    ASSERT_TRUE(j);
    JoystickNubWidget* nub = j->NubGet();
    Point2F home = nub->HomeGet();
    // 50 x 20 = 1000 pixels a second: 16 pixels a 16 ms frame.
    NubPlace(j, 50, 0);
    Frame(0, 0, false);
    EXPECT_FLOAT_EQ(home.x + 34.0f, nub->PositionGet().x);
    Frame(0, 0, false);
    Frame(0, 0, false);
    EXPECT_FLOAT_EQ(home.x + 2.0f, nub->PositionGet().x);
    Frame(0, 0, false);
    EXPECT_EQ(home, nub->PositionGet());
    // A diagonal: along the line home, and never past home on either axis.
    NubPlace(j, -30, 40);
    Frame(0, 0, false, false, 10);
    EXPECT_NEAR(home.x - 24.0f, nub->PositionGet().x, 1e-4f);
    EXPECT_NEAR(home.y + 32.0f, nub->PositionGet().y, 1e-4f);
    Frame(0, 0, false, false, 100);
    EXPECT_EQ(home, nub->PositionGet());
}

TEST_F(JoystickWidgetTest, NoNubOrNoRoomReadsZeroAndTheDeadZoneIsClamped)
{
    JoystickWidget* j = Build(R"({"Children": [
        {"Name": "Stick", "Type": "Joystick", "Bounds": "0|0|100|100", "DeadZone": 5},
        {"Name": "Tight", "Type": "Joystick", "Bounds": "0|0|48|48", "DeadZone": -1,
         "Nub": {"Bounds": "0|0|48|48"}}]})");
    ASSERT_TRUE(j);
    EXPECT_EQ(nullptr, j->NubGet());
    EXPECT_EQ(Point2F(0.0f, 0.0f), j->ValueGet());
    EXPECT_EQ(1.0f, j->DeadZoneGet());
    JoystickWidget* tight = dynamic_cast<JoystickWidget*>(WidgetGet("L.Tight"));
    ASSERT_TRUE(tight && tight->NubGet());
    EXPECT_EQ(0.0f, tight->DeadZoneGet());
    EXPECT_EQ(0.0f, tight->NubGet()->RangeGet());
    // Moved by code with no range to come back in: it jumps home.
    NubPlace(tight, 10, 0);
    EXPECT_EQ(Point2F(0.0f, 0.0f), tight->ValueGet());
    Frame(0, 0, false);
    EXPECT_EQ(tight->NubGet()->HomeGet(), tight->NubGet()->PositionGet());
    // Removing the nub leaves the joystick at rest.
    ASSERT_TRUE(tight->ChildRemoveByName("Nub"));
    EXPECT_EQ(nullptr, tight->NubGet());
    EXPECT_EQ(Point2F(0.0f, 0.0f), tight->ValueGet());
}
