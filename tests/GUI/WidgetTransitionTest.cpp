// Widget transitions on a layer without a window: the slides in and out,
// the linear transition, delays, zero durations, a change of the GUI area
// while a slide runs, and input blocked while one runs.

#include "GUITestSupport.h"
#include "GUI/WidgetTransitionTranslate.h"
#include "core/Progression.h"
#include "core/ProgressionManager.h"
#include "support/OutputCapture.h"

using namespace Ambrel;
using GUITest::EventLogJoined;

namespace
{
    // Every test starts from the layer "L" with one 50 x 40 Recorder at (100, 200) and seven named
    // transitions. "Slide" points at that widget.
    class WidgetTransitionTest : public GUITest::GUIFixture
    {
    protected:
        void SetUp() override
        {
            GUITest::GUIFixture::SetUp();
            LayerWrite("L", R"({
                "Children": [
                    {"Name": "Slide", "Type": "Recorder", "Position": "100|200", "Bounds": "0|0|50|40",
                     "Transitions": {
                        "Enter": "FromLeft",
                        "Exit": "ToBottom",
                        "Grow": {"Type": "Linear"},
                        "Spin": {"Type": "Linear", "Duration": 100, "PositionEnd": "10|20", "ScaleEnd": "2|3", "RotationEnd": 90, "RemainAfterFinished": false},
                        "Late": {"Type": "FromTop", "StartDelay": 200, "Duration": 100, "Progression": "Linear"},
                        "Wide": "FromRight",
                        "Now": {"Type": "FromRight", "Duration": 0}
                     }}
                ]
            })");
            GUIStart();
            ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
            slide = WidgetGet("L.Slide");
            ASSERT_NE(nullptr, slide);
        }

        // Time advances in whole steps, so a length that is not a multiple of the step is rounded
        // up: Run(25) makes three updates of 10 ms.
        void Run(int milliseconds, int step = 10)
        {
            for (int t = 0; t < milliseconds; t += step)
                theGUIManager.Update(step);
        }

        // Expected positions partway through a slide come from this value of the named progression
        // at the given fraction of the duration.
        static float Curve(const char* name, float t) { return theProgressionManager.Get(name)->ValueGet(t); }

        Widget* slide = nullptr;
    };
}

// The test's positions show that FromLeft starts its right edge at x 0, so x is -50. It takes 500
// ms and follows SmoothStop across the 150 units to x 100.
TEST_F(WidgetTransitionTest, EnterSlidesInFromTheLeftAndBlocksInputWhileRunning)
{
    theGUIManager.TransitionStart("Enter");
    EXPECT_TRUE(theGUIManager.TransitionsActiveCheck());
    EXPECT_EQ(1, theGUIManager.TransitionCountGet());
    // Its right edge starts on the area's left edge.
    EXPECT_EQ(Point2F(-50, 200), slide->PositionGet());
    Run(250);
    EXPECT_NEAR(-50.0f + 150.0f * Curve("SmoothStop", 0.5f), slide->PositionGet().x, 0.01f);

    // Under the pointer where it is drawn, but it takes no input yet.
    Frame((int)slide->AbsolutePositionGet().x + 5, 210, true, false, 0);
    Frame((int)slide->AbsolutePositionGet().x + 5, 210, false, false, 0);
    EXPECT_EQ("", EventLogJoined());
    // While a transition runs, the pointer hovers nothing, even though the widget is drawn under
    // it.
    EXPECT_EQ(nullptr, theGUIManager.MouseGet(0)->over);

    Run(250);
    EXPECT_FALSE(theGUIManager.TransitionsActiveCheck());
    EXPECT_EQ(0, theGUIManager.TransitionCountGet());
    EXPECT_EQ(Point2F(100, 200), slide->PositionGet());
    EXPECT_EQ(nullptr, slide->TransitionGet());
    // Once every transition has finished, the same widget takes the full press and release
    // sequence.
    Click(120, 210);
    EXPECT_EQ("Slide:Over Slide:Down Slide:Up Slide:Click", EventLogJoined());
}

// ToBottom moves the widget down to the area's bottom edge at y 768, which is 568 below its start,
// along SmoothStart.
TEST_F(WidgetTransitionTest, ExitStaysOutsideUntilEnterBringsItBack)
{
    theGUIManager.TransitionStart("Exit");
    Run(250);
    EXPECT_NEAR(200.0f + 568.0f * Curve("SmoothStart", 0.5f), slide->PositionGet().y, 0.01f);
    Run(250);
    EXPECT_FALSE(theGUIManager.TransitionsActiveCheck());
    // Below the area, and it stays there.
    EXPECT_EQ(Point2F(100, 768), slide->PositionGet());
    Run(1000);
    EXPECT_EQ(Point2F(100, 768), slide->PositionGet());

    // Enter starts again from its own start point, whatever position the exit left the widget in.
    theGUIManager.TransitionStart("Enter");
    EXPECT_EQ(Point2F(-50, 200), slide->PositionGet());
    Run(500);
    EXPECT_EQ(Point2F(100, 200), slide->PositionGet());
}

// A Linear transition with no keys takes 1000 ms, changes nothing, and stays attached to the
// widget after it finishes.
TEST_F(WidgetTransitionTest, LinearDefaultsDelaysZeroDurationsAndFinishing)
{
    // Without keys: a second of nothing visible, left applied at the end.
    theGUIManager.TransitionStart("Grow");
    Run(990);
    EXPECT_TRUE(theGUIManager.TransitionsActiveCheck());
    EXPECT_EQ(Point2F(100, 200), slide->PositionGet());
    EXPECT_EQ(Point2F(1, 1), slide->ScaleGet());
    EXPECT_EQ(0.0f, slide->RotationGet());
    Run(10);
    EXPECT_FALSE(theGUIManager.TransitionsActiveCheck());
    EXPECT_NE(nullptr, slide->TransitionGet());

    // Offset, scale and rotation together; dropped at the end when asked.
    theGUIManager.TransitionStart("Spin");
    Run(50);
    EXPECT_EQ(Point2F(105, 210), slide->PositionGet());
    EXPECT_EQ(Point2F(1.5f, 2.0f), slide->ScaleGet());
    EXPECT_EQ(45.0f, slide->RotationGet());
    Run(50);
    // With RemainAfterFinished false, the finished transition is removed and the widget returns to
    // (100, 200).
    EXPECT_EQ(nullptr, slide->TransitionGet());
    EXPECT_EQ(Point2F(100, 200), slide->PositionGet());

    // A start delay keeps the start value.
    theGUIManager.TransitionStart("Late");
    Run(200);
    // During the 200 ms delay FromTop holds its start at -40, which places the widget's bottom
    // edge on the area's top. Halfway through the linear 100 ms it is at -40 + 240 / 2 = 80.
    EXPECT_EQ(Point2F(100, -40), slide->PositionGet());
    Run(50);
    EXPECT_EQ(Point2F(100, 80), slide->PositionGet());
    // Finishing jumps each running transition to its end and removes it from the count at once.
    theGUIManager.TransitionsFinish();
    EXPECT_EQ(Point2F(100, 200), slide->PositionGet());
    EXPECT_EQ(0, theGUIManager.TransitionCountGet());

    // No delay and no duration: at the end at once, over by the first update.
    theGUIManager.TransitionStart("Now");
    EXPECT_EQ(Point2F(100, 200), slide->PositionGet());
    theGUIManager.Update(0);
    EXPECT_FALSE(theGUIManager.TransitionsActiveCheck());
    EXPECT_EQ(0, theGUIManager.TransitionCountGet());
}

TEST_F(WidgetTransitionTest, AreaChangeRetargetsARunningSlideWithoutRestarting)
{
    theGUIManager.TransitionStart("Wide");
    // FromRight starts at the area's right edge, x 1024.
    EXPECT_EQ(Point2F(1024, 200), slide->PositionGet());
    Run(100);
    theGUIManager.GUIAreaSet(Box2F(0, 0, 2048, 768));
    // A fixed area no longer follows the window.
    theEventManager.Trigger("OnWindowChange");
    EXPECT_EQ(Box2F(0, 0, 2048, 768), theGUIManager.GUIAreaGet());
    // After 100 of 500 ms the progress is 0.2 and is kept. Only the start point moves to the new
    // right edge, 2048, so the remaining distance is recomputed from there.
    float p = Curve("SmoothStop", 0.2f);
    EXPECT_NEAR(2048.0f + (100.0f - 2048.0f) * p, slide->PositionGet().x, 0.01f);
    Run(400);
    EXPECT_EQ(Point2F(100, 200), slide->PositionGet());
}

TEST_F(WidgetTransitionTest, BadTransitionEntriesAreReportedAndSkipped)
{
    OutputCapture capture;
    LayerWrite("Bad", R"({
        "Children": [
            {"Name": "W", "Type": "Recorder", "Transitions": {
                "A": "Sideways",
                "B": {"Duration": 10},
                "C": 12,
                "D": {"Type": "FromLeft", "Progression": "Wobbly"}
            }},
            {"Type": "Recorder", "Transitions": {"E": {"Type": "Linear", "ScaleEnd": "2"}}}
        ]
    })");
    // The faulty entries are each reported, and building the layer still succeeds.
    ASSERT_TRUE(theGUIManager.Push("Bad", nullptr, nullptr));
    EXPECT_TRUE(capture.WarningContains("RecorderWidget::Init -- Unrecognized transition type: Sideways\n"));
    EXPECT_TRUE(capture.WarningContains("RecorderWidget::Init -- In Widget \"W\", type for transition \"B\" not defined.\n"));
    EXPECT_TRUE(capture.WarningContains("RecorderWidget::Init -- Definition for transition C is neither a string nor an object.\n"));
    EXPECT_TRUE(capture.WarningContains("ProgressionManager::Get -- Unrecognized progression name: Wobbly.  Defaulting to linear.\n"));
    EXPECT_TRUE(capture.WarningContains("TimedTransitionLinear2D -- Incorrect ScaleEnd format for \"RecorderWidget\"."));
    Widget* w = WidgetGet("Bad.W");
    EXPECT_EQ(nullptr, w->TransitionFind("A"));
    // An unknown progression keeps transition D, using linear instead, while the unknown type
    // leaves A uncreated.
    EXPECT_NE(nullptr, w->TransitionFind("D"));
    // An unknown movement name returns 0 after a warning.
    EXPECT_EQ(0, WidgetTransitionTranslate::MovementGet("Diagonal"));
    EXPECT_TRUE(capture.WarningContains("WidgetTransitionTranslate::MovementGet -- invalid movement type: Diagonal\n"));
    EXPECT_EQ(WidgetTransitionTranslate::TO_BOTTOM, WidgetTransitionTranslate::MovementGet("ToBottom"));
}
