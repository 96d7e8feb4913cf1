// Sliders without a window: the range keys and their whole-step checks,
// paging on the track while held (towards the pointer and never back),
// dragging the thumb, the value buttons and their repeat, the gamepad
// directions, the value callback, and a table of damaged specifications
// for the slider and scroll box types.

#include "GUITestSupport.h"
#include "GUI/GUIGamepad.h"
#include "GUI/GUIGamepadFocus.h"
#include "GUI/ScrollBoxWidget.h"
#include "GUI/SliderThumbWidget.h"
#include "GUI/SliderValueChangeButtonWidget.h"
#include "GUI/SliderWidget.h"
#include "data/ScriptManager.h"
#include "support/OutputCapture.h"

#include <string>
#include <vector>

using namespace Ambrel;

namespace
{
    // One recorded call of the value callback: the new value, the value before it, and whether the
    // change came from pointer, button or gamepad input rather than from a program call passing
    // false.
    struct Change
    {
        float value;
        float old;
        bool fromUser;
    };

    // The log is a function-local static, so every test shares it. SetUp and the table loops clear
    // it, so a count asserted later only sees calls made since then.
    std::vector<Change>& Changes()
    {
        static std::vector<Change> changes;
        return changes;
    }

    // The slider and user-data arguments are ignored. Entries are appended in call order, so
    // back() is always the latest change.
    void ChangeRecord(float value, float old, bool fromUser, SliderWidget*, void*)
    {
        Changes().push_back(Change{value, old, fromUser});
    }

    // A gamepad whose directions the test holds.
    class TestGamepad : public GUIGamepad
    {
    public:
        // Select is never reported as held. The four direction flags are only changed by the test
        // between updates.
        bool SelectDownCheck() override { return false; }
        bool UpDownCheck() override { return up; }
        bool DownDownCheck() override { return down; }
        bool LeftDownCheck() override { return left; }
        bool RightDownCheck() override { return right; }
        // All four start false, so a newly added pad holds no direction until a test sets one.
        bool up = false, down = false, left = false, right = false;
    };

    // A 220 x 20 track at (100, 100), range 0 to 100: the thumb (thumbWidth
    // wide) stands at x = 2 * value.
    std::string TrackLayer(int thumbWidth, const char* extra = "")
    {
        // The extra keys go right before "Thumb", so callers end them with ", ". The thumb's
        // largest offset is 200, so the range 0 to 100 maps to 2 pixels per unit. For example,
        // value 70 puts a 20-wide thumb over track x 140..160, which is screen x 240..260.
        return std::string(R"({"Children": [{"Name": "S", "Type": "Slider", "Position": "100|100", "Bounds": "0|0|220|20", )") +
               extra + R"("Thumb": {"Bounds": "0|0|)" + std::to_string(thumbWidth) +
               R"(|20", "PositionMaximumOffset": "200|0"}}]})";
    }

    class SliderTest : public GUITest::GUIFixture
    {
    protected:
        void SetUp() override
        {
            GUIFixture::SetUp();
            // The log is cleared after the base fixture has set up, so nothing recorded by an
            // earlier test remains.
            Changes().clear();
        }

        SliderWidget* Build(const std::string& json, const char* path = "L.S")
        {
            // Layer "L" is written before the GUI starts and is then pushed. The callback is only
            // attached after Push, so nothing done while the layer loads reaches the log.
            LayerWrite("L", json);
            GUIStart();
            EXPECT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
            SliderWidget* slider = dynamic_cast<SliderWidget*>(WidgetGet(path));
            EXPECT_NE(nullptr, slider);
            // EXPECT_NE does not stop the test, so the null check keeps a missing slider from
            // crashing here; callers assert on the result themselves.
            if (slider)
                slider->ValueChangeFunctionSet(ChangeRecord, nullptr);
            return slider;
        }

        // Holds the left button at (x, y) for duration ms in 10 ms frames.
        void Hold(int x, int y, int duration)
        {
            // Runs one pressed frame per started 10 ms, so 480 gives 48 frames and 20 gives 2. The
            // button stays held throughout, so a press begun earlier simply continues.
            for (int elapsed = 0; elapsed < duration; elapsed += 10)
                Frame(x, y, true, false, 10);
        }
    };
}

TEST_F(SliderTest, RangeKeysAndOffGridValuesAreReportedAndSnapped)
{
    // One layout case: the extra slider keys, the warning expected while loading, the starting
    // value and maximum, and the value that a later request of 1000 ends up at.
    struct Case
    {
        const char* keys;
        const char* warning;  // empty: no warning at all
        float value;
        float maximum;
        float snapOfHigh;     // what ValueSet (1000) stores
    };
    // In the Value 12 case, loading snaps 12 down to 10 on the grid of 5. In the Maximum 99 case,
    // 1000 is clamped to 99 and then snapped to 95.
    const Case cases[] = {
        {"", "", 0, 100, 100},
        {R"("StepMinimum": 5, "Maximum": 99, "StepSmall": 5, "StepLarge": 10)",
         "SliderWidget S -- Maximum 99.000000 is not a multiple of the minimum step 5.000000 from the minimum 0.000000\n", 0, 99, 95},
        {R"("StepMinimum": 5, "Value": 12, "StepSmall": 5)",
         "SliderWidget S -- Value 12.000000 is not a multiple of the minimum step 5.000000 from the minimum 0.000000\n", 10, 100, 100},
        {R"("StepMinimum": 5, "StepSmall": 5, "StepLarge": 12)",
         "SliderWidget S -- StepLarge 12.000000 is not a multiple of the minimum step 5.000000 from the minimum 0.000000\n", 0, 100, 100},
        {R"("StepMinimum": 5)",  // the default small step of 1 is off the grid too
         "SliderWidget S -- StepSmall 1.000000 is not a multiple of the minimum step 5.000000 from the minimum 0.000000\n", 0, 100, 100},
        // Steps are distances: a step of 5 from a minimum of 3 is fine.
        {R"("StepMinimum": 5, "Minimum": 3, "Maximum": 103, "Value": 13, "StepSmall": 5, "StepLarge": 10)", "", 13, 103, 103},
        {R"("StepMinimum": 0, "Maximum": 1, "Value": 0.33, "StepSmall": 0.1, "StepLarge": 0.25)", "", 0.33f, 1, 1},
    };
    // Each case builds a fresh GUI and deinitialises it at the end, so warnings and state never
    // carry over between cases.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keys);
        Changes().clear();
        OutputCapture capture;
        // The comma is added only when keys are present, so the empty case still yields valid
        // JSON.
        SliderWidget* slider = Build(std::string(R"({"Children": [{"Name": "S", "Type": "Slider", )") + c.keys +
                                     (c.keys[0] ? ", " : "") + R"("Bounds": "0|0|10|10"}]})");
        ASSERT_NE(nullptr, slider);
        // An empty expected warning means the capture must hold no warnings at all, not merely
        // lack a particular one.
        if (c.warning[0])
            EXPECT_TRUE(capture.WarningContains(c.warning)) << capture.WarningsGet();
        else
            EXPECT_EQ("", capture.WarningsGet());
        EXPECT_FLOAT_EQ(c.value, slider->ValueGet());
        EXPECT_FLOAT_EQ(c.maximum, slider->MaximumGet());
        EXPECT_TRUE(Changes().empty());  // "Value" is set without notification
        // The request of 1000 is clamped first and then snapped from the minimum. With minimum 3
        // and step 5, the maximum 103 equals 3 + 20 * 5, so it is kept.
        slider->ValueSetNotify(1000, false);
        EXPECT_FLOAT_EQ(c.snapOfHigh, slider->ValueGet());
        // Deinit tears down the layer before the next Build writes and pushes it again.
        theGUIManager.Deinit();
    }

    // Without a name the message has none either.
    OutputCapture capture;
    // An unnamed slider is reached through its type name in the path, and the warning then carries
    // no name either.
    Build(R"({"Children": [{"Type": "Slider", "StepMinimum": 5, "Maximum": 99, "StepSmall": 5}]})", "L.SliderWidget");
    EXPECT_TRUE(capture.WarningContains(
        "SliderWidget -- Maximum 99.000000 is not a multiple of the minimum step 5.000000 from the minimum 0.000000\n"))
        << capture.WarningsGet();
}

TEST_F(SliderTest, HoldingTheTrackPagesTowardsThePointerAndStopsThere)
{
    // At value 0 the 20-wide thumb covers screen x 100..120, left of the pointer used below.
    SliderWidget* slider = Build(TrackLayer(20));
    // The pointer at x 150 of the track: pages of 10 until the thumb is under it.
    Frame(250, 110, true, false, 10);
    EXPECT_FLOAT_EQ(10, slider->ValueGet());  // one page on the press, not two
    EXPECT_FLOAT_EQ(1, slider->PageDirectionGet());
    // With the press frame this makes 490 ms held, still short of the repeat delay. The next 20 ms
    // pass it and add one page.
    Hold(250, 110, 480);
    EXPECT_FLOAT_EQ(10, slider->ValueGet());  // the repeat starts after 500 ms
    Hold(250, 110, 20);
    EXPECT_FLOAT_EQ(20, slider->ValueGet());
    // Pages of 10 continue through 30, 40 and so on until the thumb reaches the pointer.
    Hold(250, 110, 1000);
    // At 70 the thumb (140..160) is under the pointer: paging ends there.
    EXPECT_FLOAT_EQ(70, slider->ValueGet());
    EXPECT_EQ(slider->ThumbGet(), theGUIManager.MouseGet(0)->over);
    Frame(250, 110, false);
    // Seven pages take the value from 0 to 70, one change each, so the last change goes from 60 to
    // 70.
    ASSERT_EQ(7u, Changes().size());
    EXPECT_FLOAT_EQ(70, Changes().back().value);
    EXPECT_FLOAT_EQ(60, Changes().back().old);
    EXPECT_TRUE(Changes().back().fromUser);

    // Left of the thumb pages down.
    Frame(105, 110, true, false, 10);
    EXPECT_FLOAT_EQ(60, slider->ValueGet());
    EXPECT_FLOAT_EQ(-1, slider->PageDirectionGet());
    Frame(105, 110, false);
}

TEST_F(SliderTest, PagingPastThePointerNeverTurnsBackDuringOneHold)
{
    // A 4-pixel thumb: from 70 (142 centre) the next page lands at 80
    // (centre 162), beyond the pointer at 153 without covering it.
    SliderWidget* slider = Build(TrackLayer(4, R"("Value": 70, )"));
    // Value 70 times 2 pixels per unit puts the thumb at x 140, spanning 140..144.
    EXPECT_FLOAT_EQ(140, slider->ThumbGet()->PositionGet().x);
    Frame(253, 110, true, false, 10);
    EXPECT_FLOAT_EQ(80, slider->ValueGet());
    // Even after 2 s the thumb at 160..164 lies beyond the pointer, yet no page comes back within
    // the same hold.
    Hold(253, 110, 2000);
    EXPECT_FLOAT_EQ(80, slider->ValueGet());
    Frame(253, 110, false);
    // A new press may page back.
    Frame(253, 110, true, false, 10);
    EXPECT_FLOAT_EQ(70, slider->ValueGet());
    Frame(253, 110, false);
}

TEST_F(SliderTest, DraggingTheThumbMovesTheValueInStepsAndTheThumbSmoothly)
{
    SliderWidget* slider = Build(TrackLayer(20, R"("StepMinimum": 5, "StepSmall": 5, )"));
    SliderThumbWidget* thumb = slider->ThumbGet();
    // Screen x 110 is track x 10, inside the thumb at 0..20, so this press grabs the thumb instead
    // of paging.
    Frame(110, 110, true);
    Frame(123, 110, true);  // 13 pixels: 6.5 snaps to 5
    EXPECT_FLOAT_EQ(5, slider->ValueGet());
    // The thumb follows the pointer pixel for pixel while the value moves only in steps of 5.
    EXPECT_FLOAT_EQ(13, thumb->PositionGet().x);
    Frame(123, 180, true);  // off the track sideways: it stays on it
    EXPECT_FLOAT_EQ(0, thumb->PositionGet().y);
    // The pointer is far past the track end: the value clamps to 100 and the thumb to its
    // 200-pixel limit.
    Frame(900, 110, true);  // far beyond the end
    EXPECT_FLOAT_EQ(100, slider->ValueGet());
    EXPECT_FLOAT_EQ(200, thumb->PositionGet().x);
    // A 23-pixel offset from the grab point gives 11.5 units.
    Frame(133, 110, true);
    EXPECT_FLOAT_EQ(10, slider->ValueGet());  // 11.5 snaps to 10
    // Two release frames. After them the thumb is placed at 2 * value = 20 rather than at the
    // pointer.
    Frame(133, 110, false);
    Frame(133, 110, false);
    // Released: the thumb settles on the value.
    EXPECT_FLOAT_EQ(20, thumb->PositionGet().x);
    // Three changes: 0 to 5, 5 to 100, then 100 to 10.
    ASSERT_EQ(3u, Changes().size());
    EXPECT_TRUE(Changes()[0].fromUser);
}

TEST_F(SliderTest, ValueButtonsStepOnThePressThenRepeatWhileHeld)
{
    // The decrease button covers slider x 0..20 and the increase button x 200..220.
    SliderWidget* slider = Build(R"({"Children": [{"Name": "S", "Type": "Slider", "Position": "100|100", "Value": 50,
        "StepSmall": 2,
        "DecreaseButton": {"Bounds": "0|0|20|20"},
        "IncreaseButton": {"PositionOffset": "200|0", "Bounds": "0|0|20|20"}}]})");
    ASSERT_NE(nullptr, slider->IncreaseButtonGet());
    ASSERT_NE(nullptr, slider->DecreaseButtonGet());
    EXPECT_STREQ("IncreaseButton", slider->IncreaseButtonGet()->NameGet());
    EXPECT_EQ(Box2F(0, 0, 220, 20), slider->BoundsGet());  // the parts make the bounds
    // Screen x 310 is slider x 210, on the increase button. The press alone adds one small step of
    // 2.
    Frame(310, 110, true, false, 10);
    EXPECT_FLOAT_EQ(52, slider->ValueGet());
    // The press frame plus 490 ms has not yet repeated; one more 10 ms frame gives the first
    // repeat.
    Hold(310, 110, 490);
    EXPECT_FLOAT_EQ(52, slider->ValueGet());
    Hold(310, 110, 10);
    EXPECT_FLOAT_EQ(54, slider->ValueGet());
    // 100 ms at one step per 50 ms adds two more steps, from 54 to 58.
    Hold(310, 110, 100);  // every 50 ms
    EXPECT_FLOAT_EQ(58, slider->ValueGet());
    Frame(310, 110, false);
    // Slider x 10 is on the decrease button, so the click takes one step of 2 off.
    Click(110, 110);
    EXPECT_FLOAT_EQ(56, slider->ValueGet());
    // A press on the track without a thumb pages nothing.
    Click(150, 110);
    EXPECT_FLOAT_EQ(56, slider->ValueGet());
}

TEST_F(SliderTest, GamepadDirectionsFollowTheLayout)
{
    struct Case
    {
        const char* parts;
        int increase;
        int decrease;
    };
    // Swapping the maximum offset for the minimum offset swaps the two results. An offset that is
    // mostly vertical selects the other pair of values. A lone button gives the same values as the
    // plain horizontal case.
    const Case cases[] = {
        {R"("Thumb": {"Bounds": "0|0|10|10", "PositionMaximumOffset": "100|0"})", 3, 2},
        {R"("Thumb": {"Bounds": "0|0|10|10", "PositionMinimumOffset": "100|0"})", 2, 3},
        {R"("Thumb": {"Bounds": "0|0|10|10", "PositionMaximumOffset": "10|100"})", 1, 0},
        {R"("Thumb": {"Bounds": "0|0|10|10", "PositionMinimumOffset": "0|100"})", 0, 1},
        {R"("IncreaseButton": {"Bounds": "0|0|10|10"}, "DecreaseButton": {"PositionOffset": "0|50", "Bounds": "0|0|10|10"})", 0, 1},
        {R"("IncreaseButton": {"PositionOffset": "50|0", "Bounds": "0|0|10|10"}, "DecreaseButton": {"Bounds": "0|0|10|10"})", 3, 2},
        {R"("IncreaseButton": {"PositionOffset": "0|50", "Bounds": "0|0|10|10"})", 3, 2},  // one button: defaults
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.parts);
        SliderWidget* slider = Build(std::string(R"({"Children": [{"Name": "S", "Type": "Slider", )") + c.parts + "}]}");
        ASSERT_NE(nullptr, slider);
        // The direction is derived from the layout of the thumb or buttons alone, since no gamepad
        // is involved.
        EXPECT_EQ(c.increase, slider->IncreaseDirectionGet());
        EXPECT_EQ(c.decrease, slider->DecreaseDirectionGet());
        theGUIManager.Deinit();
    }
}

TEST_F(SliderTest, GamepadStepsTheFocusedSliderAndLightsItsParts)
{
    SliderWidget* slider = Build(R"({"Children": [{"Name": "S", "Type": "Slider", "Value": 50, "StepSmall": 5,
        "Thumb": {"Bounds": "0|0|10|10", "PositionMaximumOffset": "100|0"},
        "IncreaseButton": {"PositionOffset": "120|0", "Bounds": "0|0|10|10"}}]})");
    // The test keeps the pointer so it can change the held directions after the pad is handed to
    // the manager.
    TestGamepad* pad = AMBREL_NEW(HEAP_DEFAULT) TestGamepad();
    pad->GamepadFocusIndexSet(0, true);
    theGUIManager.GamepadAdd(pad);
    theGUIManager.GamepadFocusPush();
    // Focus is set in a freshly pushed focus context. The update that follows lets the slider's
    // parts pick up the focused state.
    theGUIManager.GamepadFocusSet(slider, 0);
    theGUIManager.Update(16);
    EXPECT_EQ(1, slider->ThumbGet()->InteractionStateGet());  // focused: over
    EXPECT_EQ(1, slider->IncreaseButtonGet()->InteractionStateGet());

    pad->right = true;
    theGUIManager.Update(16);
    EXPECT_FLOAT_EQ(55, slider->ValueGet());
    EXPECT_EQ(3, slider->IncreaseButtonGet()->InteractionStateGet());  // its direction held: pressed
    EXPECT_EQ(3, slider->ThumbGet()->InteractionStateGet());
    // One 500 ms update reaches the repeat delay and adds a second step, from 55 to 60.
    theGUIManager.Update(500);  // repeats after 500 ms
    EXPECT_FLOAT_EQ(60, slider->ValueGet());
    pad->right = false;
    pad->left = true;
    // Left takes one step off, and the increase button goes back from pressed to the focused
    // state.
    theGUIManager.Update(16);
    EXPECT_FLOAT_EQ(55, slider->ValueGet());
    EXPECT_EQ(1, slider->IncreaseButtonGet()->InteractionStateGet());
    pad->left = false;
    theGUIManager.Update(16);
    ASSERT_FALSE(Changes().empty());
    EXPECT_TRUE(Changes().back().fromUser);

    // With a neighbour to the right, right navigates instead.
    Widget* other = WidgetGet("L");
    // Once a neighbour exists in a direction, that direction moves the focus instead of stepping,
    // so the value stays at 55.
    slider->NeighbourSet(Widget::DIRECTION_RIGHT, other);
    pad->right = true;
    theGUIManager.Update(16);
    EXPECT_FLOAT_EQ(55, slider->ValueGet());
    pad->right = false;
    theGUIManager.Update(16);
}

TEST_F(SliderTest, DamagedSpecificationsAreReportedAndStaySafe)
{
    struct Case
    {
        const char* name;
        const char* child;    // the slider or scroll box entry
        const char* warning;  // expected among the warnings (empty: none)
    };
    // Each case is loaded into its own layer named after the case. Cases with a non-empty warning
    // check for that text among the captured warnings, while cases with an empty one require no
    // warnings at all.
    const Case cases[] = {
        {"MinAboveMax", R"({"Name": "W", "Type": "Slider", "Minimum": 50, "Maximum": 10, "Value": 30,
            "Thumb": {"Bounds": "0|0|10|10", "PositionMaximumOffset": "100|0"}})",
         "SliderWidget::Init -- In Widget \"W\", Minimum 50.000000 is above the Maximum 10.000000; the range is empty\n"},
        {"NegativeSteps", R"({"Name": "W", "Type": "Slider", "StepMinimum": -5, "StepSmall": -5, "StepLarge": -10,
            "Thumb": {"Bounds": "0|0|10|10", "PositionMaximumOffset": "100|0"}, "IncreaseButton": {"Bounds": "0|20|10|10"}})",
         "SliderWidget::Init -- In Widget \"W\", StepLarge -10.000000 is negative; 10.000000 is used\n"},
        {"ZeroSteps", R"({"Name": "W", "Type": "Slider", "StepMinimum": 0, "StepSmall": 0, "StepLarge": 0,
            "Thumb": {"Bounds": "0|0|10|10", "PositionMaximumOffset": "100|0"}, "IncreaseButton": {"Bounds": "0|20|10|10"}})", ""},
        {"EmptyRange", R"({"Name": "W", "Type": "Slider", "Minimum": 5, "Maximum": 5,
            "Thumb": {"Bounds": "0|0|10|10", "PositionMaximumOffset": "100|0"}})", ""},
        {"FlatTrack", R"({"Name": "W", "Type": "Slider", "Thumb": {"Bounds": "0|0|10|10"}})", ""},
        {"WrongTypes", R"({"Name": "W", "Type": "Slider", "Maximum": "lots", "Value": true, "StepSmall": [1],
            "Thumb": "Knob", "BackgroundSprite": 3, "IncreaseButton": 1})",
         "SliderWidget::Init -- In Widget \"W\", \"Maximum\" is a string.  It should be a number.\n"},
        {"BadThumbPosition", R"({"Name": "W", "Type": "Slider", "Thumb": {"Bounds": "0|0|10|10", "PositionMaximum": "abc",
            "PositionMinimumOffset": 7}})", "SliderThumbWidget::Init -- In Widget \"Thumb\", \"PositionMinimumOffset\" is a number.  It should be a string.\n"},
        {"MissingSprite", R"({"Name": "W", "Type": "Slider", "BackgroundSprite": {"Animation": "Nope"},
            "Thumb": {"Bounds": "0|0|10|10", "PositionMaximumOffset": "100|0"}})", "Nope"},
        {"NoClip", R"({"Name": "W", "Type": "ScrollBox", "Bounds": "0|0|100|100",
            "VerticalScrollbar": {"Thumb": {"Bounds": "0|0|10|10", "PositionMaximumOffset": "0|90"}}})",
         "ScrollBoxWidget::Init -- Missing \"ClipContainer\" for widget \"W\"\n"},
        {"NoClipUnnamed", R"({"Type": "ScrollBox", "Bounds": "0|0|100|100"})", "ScrollBoxWidget::Init -- Missing \"ClipContainer\"\n"},
        {"ClipNotObject", R"({"Name": "W", "Type": "ScrollBox", "ClipContainer": "Content", "HorizontalScrollbar": 5})",
         "ScrollBoxWidget::Init -- Missing \"ClipContainer\" for widget \"W\"\n"},
        {"EmptyContent", R"({"Name": "W", "Type": "ScrollBox", "ClipContainer": {},
            "VerticalScrollbar": {"Thumb": {"Bounds": "0|0|10|10", "PositionMaximumOffset": "0|90"}}})", ""},
        {"HugeContent", R"({"Name": "W", "Type": "ScrollBox", "ClipContainer": {"ClipArea": "0|0|100|100",
            "Bounds": "0|0|1e30|1e38"}, "VerticalScrollbar": {"Thumb": {"Bounds": "0|0|10|10", "PositionMaximumOffset": "0|90"}}})", ""},
    };
    // The GUI starts once here; each case pushes its layer and pops it again.
    GUIStart();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OutputCapture capture;
        LayerWrite(c.name, std::string(R"({"Children": [)") + c.child + "]}");
        ASSERT_TRUE(theGUIManager.Push(c.name, nullptr, nullptr));
        if (c.warning[0])
            EXPECT_TRUE(capture.WarningContains(c.warning)) << capture.WarningsGet();
        else
            EXPECT_EQ("", capture.WarningsGet());
        // The last child of the root is the layer just pushed, and its first child is the widget
        // under test.
        Widget* widget = theGUIManager.RootGet()->ChildLastGet()->ChildGet(0);
        ASSERT_NE(nullptr, widget);
        // The casts choose which checks apply: slider cases get the range checks, scroll box cases
        // the scroll calls.
        SliderWidget* slider = dynamic_cast<SliderWidget*>(widget);
        if (slider)
        {
            // Whatever was loaded, the range must not be inverted and the value must lie within
            // it.
            EXPECT_LE(slider->MinimumGet(), slider->MaximumGet());
            EXPECT_GE(slider->ValueGet(), slider->MinimumGet());
            EXPECT_LE(slider->ValueGet(), slider->MaximumGet());
            // Extreme requests in both directions must still leave the value at or above the
            // minimum.
            slider->ValueSetNotify(1e9f, true);
            slider->ValueSetNotify(-1e9f, true);
            EXPECT_GE(slider->ValueGet(), slider->MinimumGet());
        }
        ScrollBoxWidget* box = dynamic_cast<ScrollBoxWidget*>(widget);
        if (box)
        {
            box->ScrollToShow(Box2F(0, 50, 10, 10));
            // A target near 1e20 and an animated scroll must be accepted, whatever the content
            // size.
            box->ScrollToShowAnimated(Box2F(0, 1e20f, 10, 10), 100, nullptr);
            box->ScrollPositionSet(5, 5);
        }
        // Press, hold, drag and wheel over it.
        for (int i = 0; i < 60; i++)
            Frame(5 + i, 5, true, false, 20);
        Frame(40, 40, false);
        WheelFrame(20, 20, -3);
        WheelFrame(20, 20, 5);
        // The count is checked after an update that follows the pop, and the layer must be gone by
        // then.
        theGUIManager.Pop();
        theGUIManager.Update(16);
        EXPECT_EQ(0, theGUIManager.LayerCountGet());
    }
}

TEST_F(SliderTest, ValueChangesReachLuaWithScriptingOn)
{
    LayerWrite("L", TrackLayer(20));
    ASSERT_TRUE(theScripts.Init(HEAP_DEFAULT, theFileManager));
    theGUIManager.Init(false, 5, true);
    ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
    SliderWidget* slider = dynamic_cast<SliderWidget*>(WidgetGet("L.S"));
    ASSERT_NE(nullptr, slider);
    // The script handler appends each event as "new,old,fromUser;" to the global Calls.
    ASSERT_TRUE(theScripts.Executef("%s", "Calls = ''\nfunction GUI.L.S.OnValueChange(v, o, u) "
                                          "Calls = Calls .. string.format('%g,%g,%s;', v, o, tostring(u)) end"));
    // The first call reports 30 from 0 with fromUser false.
    slider->ValueSetNotify(30, false);
    slider->ValueSetNotify(30, false);  // no change, no event
    // At value 30 the thumb covers screen x 160..180, so screen x 105 pages down by 10, from 30 to
    // 20, as user input.
    Frame(105, 110, true);              // a page down from the track
    Frame(105, 110, false);
    // The expression yields nil unless Calls matches exactly, so a false nil check means both
    // events arrived in order.
    EXPECT_FALSE(theScripts.ExpressionNilCheckf("%s", "(Calls == '30,0,false;20,30,true;') or nil"));
    theGUIManager.Deinit();
    theScripts.Deinit();
}
