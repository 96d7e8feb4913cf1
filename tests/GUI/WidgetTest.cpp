// The widget base and containers without a window: names, geometry read
// from the specification, hit tests, clipping, dragging, the hold repeat,
// children by path and the container's bounds.

#include "GUITestSupport.h"
#include "GUI/HoldTracker.h"
#include "support/OutputCapture.h"

using namespace Ambrel;
using GUITest::EventLog;
using GUITest::EventLogJoined;

namespace
{
    class WidgetTest : public GUITest::GUIFixture
    {
    protected:
        // Writes the layer, starts the GUI and pushes it. An ASSERT failing here returns only from
        // this helper, not from the calling test.
        void Build(const char* json)
        {
            LayerWrite("L", json);
            GUIStart();
            ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
        }

        // The point is in GUI area coordinates and is tested from the root down, so any layer or
        // widget under it may come back.
        Widget* Hit(float x, float y) { return theGUIManager.RootGet()->PointTest(Point2F(x, y)); }
    };
}

// The steps show a 500 ms delay and a 50 ms interval. The press fires at once, and 499 + 1 ms of
// holding fires again. After that, each 50 ms fires, and time beyond 50 in one update is lost: 30
// + 40 = 70 fires, and the next fire needs a full 49 + 1. Releasing resets the count to 0.
TEST(HoldTrackerTest, FiresOnPressAfterTheDelayAndEveryIntervalWithoutCarry)
{
    struct Step
    {
        int t;
        bool down;
        bool fires;
        int count;
    };
    const Step steps[] = {
        {16, false, false, 0}, {16, true, true, 1},   {499, true, false, 1}, {1, true, true, 2},
        {30, true, false, 2},  {40, true, true, 3},   // 70 >= 50: fires; the 20 ms over are dropped
        {49, true, false, 3},  {1, true, true, 4},    {16, false, false, 0}, {16, true, true, 1},
    };
    HoldTracker tracker;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "t=" << step.t << " down=" << step.down);
        EXPECT_EQ(step.fires, tracker.Update(step.t, step.down));
        EXPECT_EQ(step.count, tracker.CountGet());
    }
    // With firing on press turned off, the first fire waits until the held time reaches the first
    // argument: 5 + 100 = 105 ms.
    HoldTracker quiet(100, 10);
    quiet.FireOnPressSet(false);
    EXPECT_FALSE(quiet.Update(5, true));
    EXPECT_TRUE(quiet.Update(100, true));
}

// An unnamed container is named by its type, "ContainerWidget", both in paths and in the event
// handler path.
TEST_F(WidgetTest, NamesPositionsAndDepthFromTheSpecification)
{
    OutputCapture capture;
    Build(R"({
        "Children": [
            {"Type": "Container", "Position": "30|20", "Children": [
                {"Name": "Abs", "Type": "Recorder", "Position": "100|50", "PositionOffset": "1|1"},
                {"Name": "Rel", "Type": "Recorder", "PositionOffset": "5|6", "Depth": "2"}
            ]}
        ]
    })");
    Widget* unnamed = WidgetGet("L.ContainerWidget");
    ASSERT_NE(nullptr, unnamed);
    // The returned path is allocated, so it must be released with MemoryFree. It starts with
    // "GUI." ahead of the layer path.
    char* path = unnamed->EventHandlerTableBuild(0);
    EXPECT_STREQ("GUI.L.ContainerWidget", path);
    MemoryFree(path);

    Widget* absolute = WidgetGet("L.ContainerWidget.Abs");
    // A given Position is absolute, and PositionGet is relative to the parent at (30, 20): 100 -
    // 30 = 70 and 50 - 20 = 30. The PositionOffset of 1|1 is not added.
    EXPECT_EQ(Point2F(70, 30), absolute->PositionGet());
    EXPECT_EQ(Point2F(100, 50), absolute->AbsolutePositionGet());
    Widget* relative = WidgetGet("L.ContainerWidget.Rel");
    // Without Position the offset is taken from the parent: 30 + 5 = 35 and 20 + 6 = 26.
    EXPECT_EQ(Point2F(35, 26), relative->AbsolutePositionGet());
    EXPECT_TRUE(capture.WarningContains("RecorderWidget::Init -- In Widget \"Rel\", \"Depth\" is a string.  It should be a number.\n"));
    EXPECT_EQ(0.0f, relative->DepthGet());
}

// Box covers x from 100 up to but not including 150, so 149.9 hits and 150 misses; y 140 misses
// the same way. Clipped's clip area spans x 300 to 320, which is why 330 misses. Under and Above
// overlap, and the later child, Above, is hit. Off is skipped because its point test is disabled.
TEST_F(WidgetTest, HitTestsEdgesRotationClipAndDrawOrder)
{
    Build(R"({
        "Children": [
            {"Name": "Box", "Type": "Recorder", "Position": "100|100", "Bounds": "0|0|50|40"},
            {"Name": "Clipped", "Type": "Recorder", "Position": "300|100", "Bounds": "0|0|50|50", "ClipArea": "300|100|20|20"},
            {"Name": "Turned", "Type": "Recorder", "Position": "500|100", "Bounds": "0|0|50|50", "Rotation": 90, "ClipArea": "0|0|1|1"},
            {"Name": "Under", "Type": "Recorder", "Position": "700|100", "Bounds": "0|0|50|50"},
            {"Name": "Above", "Type": "Recorder", "Position": "700|100", "Bounds": "0|0|50|50"},
            {"Name": "Off", "Type": "Recorder", "Position": "800|100", "Bounds": "0|0|50|50", "PointTestEnabled": false}
        ]
    })");
    struct Case
    {
        float x;
        float y;
        const char* name;  // null: the layer or nothing of the test's
    };
    const Case cases[] = {
        {100, 100, "Box"},  {149.9f, 139.9f, "Box"}, {150, 120, nullptr},   {120, 140, nullptr},
        {310, 110, "Clipped"}, {330, 110, nullptr},   // outside its own clip area
        {490, 110, "Turned"},  // rotated by 90: the box lies to the left, the clip area is not asked
        {720, 120, "Above"},   {820, 120, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Widget* hit = Hit(c.x, c.y);
        if (c.name)
        {
            ASSERT_NE(nullptr, hit);
            EXPECT_STREQ(c.name, hit->NameGet());
        }
        else
        {
            // A miss may return nothing, the root or the layer's own container, and any of these
            // passes.
            EXPECT_TRUE(hit == nullptr || hit->ParentGet() == nullptr || hit == WidgetGet("L"));
        }
    }

    // Reversed drawing order: the first child is on top and is hit first.
    static_cast<ContainerWidget*>(WidgetGet("L"))->ChildrenDrawOrderReverseSet(true);
    EXPECT_STREQ("Under", Hit(720, 120)->NameGet());
}

TEST_F(WidgetTest, ContainersBuildBoundsAndFindChildrenByPath)
{
    OutputCapture capture;
    Build(R"({
        "Children": [
            {"Name": "Group", "Type": "Container", "Children": [
                {"Name": "One", "Type": "Recorder", "Position": "10|10", "Bounds": "0|0|20|20"},
                {"Name": "Bad", "Type": "Spinner"},
                {"Name": "Two", "Type": "Recorder", "Position": "50|0", "Bounds": "0|0|10|10"},
                {"Name": "One", "Type": "Recorder", "Position": "90|0"},
                {"Name": "NoType"},
                {"Type": 4}
            ]}
        ]
    })");
    ContainerWidget* group = static_cast<ContainerWidget*>(WidgetGet("L.Group"));
    ASSERT_NE(nullptr, group);
    // One spans (10..30, 10..30) and Two spans (50..60, 0..10); the union is x 10..60 and y 0..30,
    // given as x, y, width and height. The second One has no bounds and adds nothing.
    EXPECT_EQ(Box2F(10, 0, 50, 30), group->BoundsGet());
    // Only three children are built: "Spinner", the entry without a type and the one whose type is
    // a number are each reported and left out.
    ASSERT_EQ(3, group->ChildCountGet());
    EXPECT_STREQ("One", group->ChildGet(0)->NameGet());
    EXPECT_STREQ("Two", group->ChildGet(1)->NameGet());
    EXPECT_TRUE(capture.WarningContains("ContainerWidget -- Unrecognized widget type name: \"Spinner\"\n"));
    EXPECT_TRUE(capture.WarningContains("ContainerWidget -- Missing type for widget \"NoType\" in: Group\n"));
    EXPECT_TRUE(capture.WarningContains("ContainerWidget -- Missing type for widget\n"));

    // Two children of one name: look-up and removal find the first.
    Widget* first = WidgetGet("L.Group.One");
    EXPECT_EQ(group->ChildGet(0), first);
    // A path that goes past a widget without children, or that stops inside a name, finds nothing.
    EXPECT_EQ(nullptr, WidgetGet("L.Group.One.Deeper"));
    EXPECT_EQ(nullptr, WidgetGet("L.Gro"));
    // Names match whole parts of the path only.
    for (const char* path : {"L.GroupX", "L.Group.Tw", "L.Group.Two.", "L..Group", "L.Group.", ".L", ""})
        EXPECT_EQ(nullptr, WidgetGet(path)) << path;
    EXPECT_EQ(group->ChildGet(1), WidgetGet("L.Group.Two"));
    // Only the first "One" is removed. The later look-up then finds the second one, at (90, 0).
    EXPECT_TRUE(group->ChildRemoveByName("One"));
    EXPECT_EQ(Point2F(90, 0), WidgetGet("L.Group.One")->PositionGet());
    // The removed widget is no longer among the children, so removing it again returns false.
    EXPECT_FALSE(group->ChildRemove(first));
    EXPECT_EQ(Box2F(50, 0, 10, 10), group->ChildrenBoundsGet());  // empty bounds add nothing
}

TEST_F(WidgetTest, EffectiveClipAreaFollowsAncestorsUnlessIgnored)
{
    Build(R"({
        "Children": [
            {"Name": "Frame", "Type": "Container", "Position": "100|100", "Bounds": "0|0|200|200", "ClipArea": "100|100|200|200", "Children": [
                {"Name": "Inner", "Type": "Recorder", "PositionOffset": "50|50", "ClipArea": "-50|-50|100|100"},
                {"Name": "Free", "Type": "Recorder", "PositionOffset": "50|50", "ClipArea": "-50|-50|100|100", "AncestorClippingIgnore": true},
                {"Name": "Plain", "Type": "Recorder", "PositionOffset": "10|10"},
                {"Name": "Scaled", "Type": "Recorder", "PositionOffset": "0|0"}
            ]}
        ]
    })");
    // Own clip areas are given in the parent's space; the results are in the
    // widget's own space.
    EXPECT_EQ(Box2F(0, 0, 200, 200), WidgetGet("L.Frame")->ClipAreaEffectiveGet(false));
    // Inner's clip area spans -50..50 in Frame's space; cut to Frame's 0..200 it becomes 0..50,
    // which is -50..0 in Inner's own space, shifted by its 50 offset.
    EXPECT_EQ(Box2F(-50, -50, 50, 50), WidgetGet("L.Frame.Inner")->ClipAreaEffectiveGet(false));
    // Ignoring the ancestors keeps the whole -50..50, which becomes -100..0 in Inner's space.
    EXPECT_EQ(Box2F(-100, -100, 100, 100), WidgetGet("L.Frame.Free")->ClipAreaEffectiveGet(false));
    // Without a clip area of its own, Plain gets Frame's 0..200 moved by its 10 offset.
    EXPECT_EQ(Box2F(-10, -10, 200, 200), WidgetGet("L.Frame.Plain")->ClipAreaEffectiveGet(false));
    Widget* scaled = WidgetGet("L.Frame.Scaled");
    scaled->ScaleSet(Point2F(2.0f, -4.0f));
    // Frame's 0..200 divided by the scale becomes x 0..100 and y 0..-50. The negative factor flips
    // y, and the box is stored with y from -50 and a height of 50.
    EXPECT_EQ(Box2F(0, -50, 100, 50), scaled->ClipAreaEffectiveGet(false));
}

// Knob starts at absolute (110, 110). The press at (120, 120) and the move to (170, 150) shift it
// by (50, 30), from the offset (10, 10) to (60, 40).
TEST_F(WidgetTest, DraggingStaysInsideTheParentUnlessTheBufferIsEmpty)
{
    Build(R"({
        "Children": [
            {"Name": "Area", "Type": "Container", "Position": "100|100", "Bounds": "0|0|300|200", "Children": [
                {"Name": "Knob", "Type": "Recorder", "PositionOffset": "10|10", "Bounds": "0|0|40|40", "CanDrag": true},
                {"Name": "Dot", "Type": "Recorder", "PositionOffset": "100|100", "Bounds": "0|0|40|40", "CanDrag": true, "DragBufferArea": "0|0|0|0"}
            ]}
        ]
    })");
    Widget* knob = WidgetGet("L.Area.Knob");
    Frame(120, 120, true);
    Frame(170, 150, true);
    EXPECT_EQ(Point2F(60, 40), knob->PositionGet());
    // Far beyond the bottom right corner: the bounds touch the parent's edges.
    Frame(900, 700, true);
    // The 40 x 40 bounds are kept inside the 300 x 200 parent: 300 - 40 = 260 and 200 - 40 = 160.
    EXPECT_EQ(Point2F(260, 160), knob->PositionGet());
    Frame(900, 700, false);
    Frame(900, 700, false);
    std::string log = EventLogJoined();
    // A drag ends with DragEnd rather than Up or Click, and the second release frame adds no
    // event.
    EXPECT_EQ("Knob:Over Knob:Down Knob:Out Knob:Drag Knob:Drag Knob:DragEnd", log);

    Widget* dot = WidgetGet("L.Area.Dot");
    Frame(200, 200, true);
    Frame(900, 700, true);
    // With an empty drag buffer, the position itself, not the bounds, is kept inside the parent,
    // so Dot stops at the corner (300, 200) and its 40 x 40 box reaches past it.
    EXPECT_EQ(Point2F(300, 200), dot->PositionGet());
    Frame(900, 700, false);
}
