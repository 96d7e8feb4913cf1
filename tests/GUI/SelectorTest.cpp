// Selectors without a window: moving the selection with and without
// wrap-around, the ring turning the short way to bring the selection to the
// front at its rotation speed, the item list's cursor glide, bob and
// centring scroll, the linear selector's horizon, the item template, the
// buttons with their hold repeat, the wheel, the callbacks and Lua events,
// removing items, and a table of damaged specifications.

#include "GUITestSupport.h"
#include "GUI/ItemListSelectorWidget.h"
#include "GUI/LinearSelectorWidget.h"
#include "GUI/RingSelectorWidget.h"
#include "GUI/ScrollBoxClipContainerWidget.h"
#include "GUI/ScrollBoxWidget.h"
#include "GUI/SelectorItemWidget.h"
#include "GUI/SelectorSelectionChangeButtonWidget.h"
#include "GUI/SpriteWidget.h"
#include "GUI/TextDocumentWidget.h"
#include "core/MathTrig.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "data/Language.h"
#include "data/ScriptManager.h"
#include "data/TextManager.h"
#include "support/OutputCapture.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Ambrel;

namespace
{
    // One recorded call of the selection-change callback: the new item's name, the old one's, and
    // whether the change came from the user.
    struct Change
    {
        std::string item;  // "-" for none
        std::string old;
        bool fromUser;
    };

    // A function-local static, so the list outlives each test; SetUp clears it, and tests that
    // count events clear it again just before the step they measure.
    std::vector<Change>& Changes()
    {
        static std::vector<Change> changes;
        return changes;
    }

    // Maps a null widget to "-", so an empty selection shows in joined records, e.g. "->A" for a
    // first selection or "-<B" when B is cleared.
    std::string NameOf(Widget* widget)
    {
        return widget ? widget->NameGet() : "-";
    }

    // Does nothing; its only use is as a different function pointer, to check that clearing with
    // it leaves ChangeRecord in place.
    void OtherChange(SelectorItemWidget*, SelectorItemWidget*, bool, SelectorWidget*, void*)
    {
    }

    // Matches the selector's change-callback signature; the selector and user-data arguments are
    // ignored.
    void ChangeRecord(SelectorItemWidget* item, SelectorItemWidget* old, bool fromUser, SelectorWidget*, void*)
    {
        Changes().push_back(Change{NameOf(item), NameOf(old), fromUser});
    }

    // Joins the records as "new<old", with "!" added when the change came from the user. For
    // example, a quietly selected first item followed by a user choice of B gives "A<- B<A!".
    std::string ChangesJoined()
    {
        std::string joined;
        for (const Change& c : Changes())
            joined += (joined.empty() ? "" : " ") + c.item + "<" + c.old + (c.fromUser ? "!" : "");
        return joined;
    }

    std::vector<std::string>& Clicks()
    {
        static std::vector<std::string> clicks;
        return clicks;
    }

    // The flag becomes ":again" or ":new", so clicking B twice records "B:new" then "B:again".
    void ClickRecord(bool wasSelected, SelectorItemWidget* item, void*)
    {
        Clicks().push_back(NameOf(item) + (wasSelected ? ":again" : ":new"));
    }

    // Item specifications named by the letters of names, each 40 x 30.
    std::string Items(const std::string& names, const char* extra = "")
    {
        // The extra text is added inside each object right after the Bounds string, so it must
        // begin with a comma. Items("AB") yields two objects named A and B, each with Bounds
        // 0|0|40|30.
        std::string items;
        for (char c : names)
            items += std::string(items.empty() ? "" : ",") + R"({"Name": ")" + c + R"(", "Bounds": "0|0|40|30")" + extra + "}";
        return "[" + items + "]";
    }

    class SelectorTest : public GUITest::GUIFixture
    {
    protected:
        // The recorders are statics, so each test starts by emptying them after the base set-up.
        void SetUp() override
        {
            GUIFixture::SetUp();
            Changes().clear();
            Clicks().clear();
        }

        // The layer "L" with one selector "S" of that type and those keys.
        template <class T>
        T* Build(const char* type, const std::string& keys, bool scripting = false)
        {
            // The keys are spliced in after the Type member and a comma, so they must be one or
            // more JSON members with no trailing comma; an empty string would leave a dangling
            // comma.
            LayerWrite("L", std::string(R"({"Children": [{"Name": "S", "Type": ")") + type + R"(", )" + keys + "}]}");
            // Scripting tests start the GUI manager directly because they initialise the script
            // manager themselves first.
            if (scripting)
                theGUIManager.Init(false, 5, true);
            else
                GUIStart();
            // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
            // returning void.
            EXPECT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
            T* selector = dynamic_cast<T*>(WidgetGet("L.S"));
            EXPECT_NE(nullptr, selector);
            if (selector)
            {
                // Both recorders are hooked after Push, so any selection made while the layer is
                // built is never recorded; only later changes and clicks show up.
                selector->SelectionChangeFunctionSet(ChangeRecord, nullptr);
                selector->ItemClickFunctionSet(ClickRecord, nullptr);
            }
            return selector;
        }

        static std::string Selected(SelectorWidget* selector) { return NameOf(selector->SelectionGet()); }

        // Frames of t ms with the mouse away from everything.
        void Run(int frames, int t = 16)
        {
            for (int i = 0; i < frames; i++)
                Frame(1000, 760, false, false, t);
        }
    };
}

TEST_F(SelectorTest, SelectionMovesWrapAroundOrStopAtTheEnds)
{
    struct Case
    {
        bool wrap;
        const char* start;  // "" for no selection
        int delta;
        const char* expected;
        bool event;
    };
    // With four items and wrap-around, A moved by 5 lands on index (0 + 5) mod 4 = 1, B, and A
    // moved by -6 on (0 - 6) mod 4 = 2, C. Without wrap the index clamps, so A+5 gives D and B-6
    // gives A. From no selection, any delta picks A. A zero move, or one stopped at an end, raises
    // no event.
    const Case cases[] = {
        {true, "D", 1, "D>A", true},   {true, "A", -1, "A>D", true},  {true, "A", 5, "A>B", true},
        {true, "A", -6, "A>C", true},  {true, "B", 0, "B>B", false},  {true, "", 2, "->A", true},
        {false, "D", 1, "D>D", false}, {false, "A", -1, "A>A", false}, {false, "A", 5, "A>D", true},
        {false, "B", -6, "B>A", true}, {false, "", -3, "->A", true},
    };
    // Each case builds its own layer and deinitialises it at the end, so the next Build starts
    // fresh.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.wrap ? "wrap " : "stop ") + c.start + " " + std::to_string(c.delta));
        LinearSelectorWidget* selector = Build<LinearSelectorWidget>(
            "LinearSelector", std::string(R"("WrapAround": )") + (c.wrap ? "true" : "false") + R"(, "Items": )" + Items("ABCD"));
        ASSERT_NE(nullptr, selector);
        if (c.start[0])
            ASSERT_TRUE(selector->SelectionSetByName(c.start, false));
        else
            selector->SelectionClear();
        std::string before = Selected(selector);
        // Setting the start selection may raise its own event, so the list is emptied to count
        // only the move.
        Changes().clear();
        selector->SelectionMove(c.delta, true);
        EXPECT_EQ(c.expected, before + ">" + Selected(selector));
        EXPECT_EQ(c.event ? 1u : 0u, Changes().size());
        if (c.event && !Changes().empty())
        {
            // The move was made with the user flag set, so the event must say so.
            EXPECT_TRUE(Changes()[0].fromUser);
        }
        // One item of the group is on: the selected one.
        for (int i = 0; i < selector->ItemCountGet(); i++)
            EXPECT_EQ(selector->ItemGet(i) == selector->SelectionGet(), selector->ItemGet(i)->OnCheck()) << i;
        theGUIManager.Deinit();
    }
}

TEST_F(SelectorTest, FirstItemSelectsItselfAndSelectionByNameOrItem)
{
    // The layer has no "Items" key, so the selector starts empty. The Bounds member is only there
    // so that the keys passed to Build are not empty.
    LinearSelectorWidget* selector = Build<LinearSelectorWidget>("LinearSelector", R"("Bounds": "0|0|10|10")");
    ASSERT_NE(nullptr, selector);
    EXPECT_EQ(nullptr, selector->SelectionGet());
    const char* textA = R"({"Name": "A"})";
    const char* textB = R"({"Name": "B"})";
    // The item specifications are parsed by hand with their length and no extra argument. They are
    // freed right after ItemAdd, while the items stay in use below.
    JSONValue* a = JSONParser::Parse(textA, (int)strlen(textA), nullptr);
    JSONValue* b = JSONParser::Parse(textB, (int)strlen(textB), nullptr);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    ASSERT_NE(nullptr, selector->ItemAdd(a));
    ASSERT_NE(nullptr, selector->ItemAdd(b));
    delete a;
    delete b;
    // The first one, not from the user; the second changes nothing.
    EXPECT_EQ("A<-", ChangesJoined());
    EXPECT_EQ("A", Selected(selector));
    EXPECT_FALSE(selector->SelectionSetByName("Nope", true));
    // ItemContainer is a child name inside the selector, not an item, so selecting by it fails
    // like an unknown name.
    EXPECT_FALSE(selector->SelectionSetByName("ItemContainer", true));
    EXPECT_TRUE(selector->SelectionSetByName("B", true));
    // Selecting the item that is already selected still returns true; the joined record shows that
    // it raises no second event.
    EXPECT_TRUE(selector->SelectionSetByName("B", true));  // already: no event
    EXPECT_EQ("A<- B<A!", ChangesJoined());
    // Turning an item on selects it (not from the user).
    selector->ItemGet(0)->OnSet(true);
    EXPECT_EQ("A", Selected(selector));
    EXPECT_FALSE(selector->ItemGet(1)->OnCheck());
    EXPECT_EQ("A<- B<A! A<B", ChangesJoined());
    EXPECT_STREQ("A", selector->SelectionNameGet());
    char value[32];
    // The value text is the selected name in JSON quotes.
    ASSERT_TRUE(selector->ValueTextGet(value, (int)sizeof(value)));
    EXPECT_STREQ("\"A\"", value);
}

TEST_F(SelectorTest, RingPlacesTheSelectionAtTheFrontAndTurnsTheShortWay)
{
    // RingBounds 100|100|400|200 puts the ellipse's centre at 300|200, with radii 200 and 100.
    // Depth d runs from 0 at the back to 1 at the front, and scale and colour run from the back
    // values to the front ones: scale x = 1 + d, scale y = 0.5 + 1.5d, red = 55 + 200d.
    RingSelectorWidget* ring = Build<RingSelectorWidget>(
        "RingSelector", R"("Position": "10|20", "RingBounds": "100|100|400|200", "ItemFrontScale": "2|2", "ItemBackScale": "1|0.5",
            "ItemFrontColor": "255|255|255|255", "ItemBackColor": "55|55|55|255", "Items": )" + Items("ABCD"));
    ASSERT_NE(nullptr, ring);
    // One frame lays the items out on the ring.
    Run(1);
    // A at the front: the bottom centre of the ellipse; C at the back, B right.
    struct Place
    {
        int item;
        float x, y, d;
    };
    // The sides have depth 0.5, so B at 500|200 has scale 1.5 by 1.25 and red 155. The expected
    // positions ignore the selector's own Position of 10|20.
    const Place places[] = {{0, 300, 300, 1}, {1, 500, 200, 0.5f}, {2, 300, 100, 0}, {3, 100, 200, 0.5f}};
    for (const Place& p : places)
    {
        Widget* item = ring->ItemGet(p.item);
        SCOPED_TRACE(item->NameGet());
        EXPECT_NEAR(p.x, item->PositionGet().x, 0.01);
        EXPECT_NEAR(p.y, item->PositionGet().y, 0.01);
        EXPECT_NEAR(1 + p.d, item->ScaleGet().x, 0.001);
        EXPECT_NEAR(0.5f + 1.5f * p.d, item->ScaleGet().y, 0.001);
        EXPECT_NEAR(55 + 200 * p.d, item->ColorGet().red, 1);
        EXPECT_EQ(255, item->ColorGet().alpha);
    }
    // Items on the ring never take the pointer: at A's place the ring is hit.
    Frame(10 + 300 + 20, 20 + 300 + 15, false);
    EXPECT_EQ("RootWidget", NameOf(theGUIManager.WidgetUnderMouseGet(theGUIManager.MouseGet(0))));

    // From D (the last) "next" comes to A by -90 degrees, not +270.
    ring->SelectionSetByName("D", false);
    ring->SelectionSnap();
    EXPECT_FLOAT_EQ(-270, ring->RingAngleGet());
    EXPECT_NEAR(300, ring->ItemGet(3)->PositionGet().y, 0.01);
    // Wrapping from D to A keeps the ring in the same place but counts it a turn on (-270 + 360 =
    // 90), so the turn to A's target of 0 is -90 rather than +270.
    ring->SelectionMove(1, true);
    EXPECT_EQ("A", Selected(ring));
    EXPECT_FLOAT_EQ(90, ring->RingAngleGet());  // the same place, one turn on
    EXPECT_FLOAT_EQ(0, ring->TargetAngleGet());
    // After one frame the angle lies strictly between the start and the target, so the ring is
    // turning, not jumping.
    Run(1);
    EXPECT_LT(ring->RingAngleGet(), 90);
    EXPECT_GT(ring->RingAngleGet(), 0);
    // And back: from A "previous" comes to D by +90.
    ring->SelectionSnap();
    // Going back from A at 0 to D, the angle becomes 0 - 360 = -360 with target -270, a turn of
    // +90.
    ring->SelectionMove(-1, true);
    EXPECT_FLOAT_EQ(-360, ring->RingAngleGet());
    EXPECT_FLOAT_EQ(-270, ring->TargetAngleGet());
    // Without a wrap no turn is added.
    ring->SelectionSnap();
    // D to C is a plain step from -270 towards -180, so the current angle is left as it is.
    ring->SelectionMove(-1, true);
    EXPECT_EQ("C", Selected(ring));
    EXPECT_FLOAT_EQ(-270, ring->RingAngleGet());
}

TEST_F(SelectorTest, RingCoversItsSpeedOfTheRemainingTurnPerSecondAndSnaps)
{
    // Each frame leaves (1 - speed) to the power of the elapsed seconds of the remaining turn. The
    // default leaves 3 % after a second, so from 0 towards -90 the ring reaches -90 + 2.7 = -87.3.
    // At speed 0.5 over 2000 ms, 0.5² = 0.25 of 90 is left.
    struct Case
    {
        const char* speed;  // "" for the default
        float from;         // the ring angle before one frame
        int t;
        float expected;
    };
    // Target: B of four, -90.
    const Case cases[] = {
        {"", 0, 1000, -90 + 0.03f * 90},        // 97 % of the way in a second
        {"", -89.9f, 16, -90},                  // within 0.1 degree: snaps
        {"", -89.8f, 16, -90 + std::pow(0.03f, 0.016f) * 0.2f},
        {"", 0, 0, 0},                          // no time, no turn
        {"\"RingRotationSpeed\": 0.5, ", 0, 2000, -90 + 0.25f * 90},
        {"\"RingRotationSpeed\": 1, ", 0, 16, -90},
        {"\"RingRotationSpeed\": 0, ", 30, 5000, 30},
        {"\"RingRotationSpeed\": 4, ", 0, 16, -90},   // clamped to 1: no turning past or NaN
        {"\"RingRotationSpeed\": -2, ", 30, 16, 30},  // clamped to 0
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.speed) + std::to_string(c.from) + " " + std::to_string(c.t));
        RingSelectorWidget* ring = Build<RingSelectorWidget>(
            "RingSelector", std::string(c.speed) + R"("RingBounds": "0|0|200|100", "Items": )" + Items("ABCD"));
        ASSERT_NE(nullptr, ring);
        // Selecting B quietly sets the target to -90. The current angle is then forced to the
        // case's start, so a single Update of t ms is measured from a known place.
        ring->SelectionSetByName("B", false);
        ring->RingAngleSet(c.from);
        // Update is called directly with the case's time, with no mouse frame around it.
        ring->Update(c.t);
        EXPECT_NEAR(c.expected, ring->RingAngleGet(), 0.001);
        theGUIManager.Deinit();
    }
}

TEST_F(SelectorTest, ItemListCursorGlidesBobsAndTheListScrollsTheSelectionToTheMiddle)
{
    // Items 30 tall with spacing 0|10 sit 40 apart, so ten items span 9 * 40 + 30 = 390. The
    // cursor sits at the item's position plus -20|5. The view is 100 tall.
    ItemListSelectorWidget* list = Build<ItemListSelectorWidget>(
        "ItemListSelector", R"("Position": "100|100", "ItemSpacing": "0|10", "CursorOffsetFromItem": "-20|5",
            "CursorPositionTransitionDuration": 200, "CursorBobbingTransitionDuration": 400,
            "CursorBobbingTransitionOffset": "10|0", "CursorSprite": {"Bounds": "0|0|10|10"},
            "ScrollBox": {"ClipContainer": {"ClipArea": "0|0|100|100"}}, "Items": )" + Items("ABCDEFGHIJ"));
    ASSERT_NE(nullptr, list);
    ScrollBoxWidget* box = list->ScrollBoxGet();
    ASSERT_NE(nullptr, box);
    SpriteWidget* cursor = list->CursorSpriteGet();
    ASSERT_NE(nullptr, cursor);
    // The cursor and the item container live under the list's scroll box, and their paths skip its
    // clip container.
    EXPECT_EQ(cursor, WidgetGet("L.S.ScrollBox.CursorSprite"));
    EXPECT_EQ(list->ItemGet(3), WidgetGet("L.S.ScrollBox.ItemContainer.D"));
    // 40 x 30 items one under the other, 10 apart; the content covers them.
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(Point2F(0, 40.0f * i), list->ItemGet(i)->PositionGet()) << i;
    EXPECT_EQ(Box2F(0, 0, 40, 390), box->ClipContainerGet()->BoundsGet());
    EXPECT_TRUE(cursor->VisibleCheck());

    // F: the cursor glides from A over 200 ms ("Smooth": half way at half
    // time) and bobs along its curve; the list scrolls F to the middle.
    list->SelectionSetByName("F", true);
    Run(1, 100);
    // A quarter of the bob: Smooth(0.25) = 0.1464 along the curve to 10|0 and back.
    EXPECT_NEAR(-20 + 2 * (1 - 0.14645f) * 0.14645f * 10, cursor->PositionGet().x, 0.05);
    EXPECT_NEAR(5 + 0.5f * 200, cursor->PositionGet().y, 0.05);
    EXPECT_TRUE(box->ScrollAnimationActiveCheck());
    Run(1, 100);
    EXPECT_NEAR(-20 + 5, cursor->PositionGet().x, 0.05);  // the bob's middle: half its offset
    EXPECT_NEAR(205, cursor->PositionGet().y, 0.01);
    // F's centre is 200 + 15 = 215; half of the 100-pixel view above it gives a scroll of 165.
    EXPECT_NEAR(200 + 15 - 50, box->ScrollPositionGet().y, 0.01);  // F's centre in the view's middle
    // At 400 ms the bob completes its cycle and its offset is back to zero. Another 200 ms puts it
    // at its middle again, 5 pixels out.
    Run(1, 200);
    EXPECT_NEAR(-20, cursor->PositionGet().x, 0.05);  // the bob ends and starts over
    Run(1, 200);
    EXPECT_NEAR(-15, cursor->PositionGet().x, 0.05);

    // The last item cannot come to the middle: the scroll stops at the end.
    list->SelectionSetByName("J", false);
    list->SelectionSnap();
    EXPECT_NEAR(365, cursor->PositionGet().y, 0.05);
    Run(20);
    EXPECT_NEAR(390 - 100, box->ScrollPositionGet().y, 0.01);

    // Removing the selection hides the cursor.
    list->SelectionClear();
    EXPECT_FALSE(cursor->VisibleCheck());
}

TEST_F(SelectorTest, HorizontalItemListFollowsEachItemsWidth)
{
    // Horizontally, each item starts 5 past the previous item's right edge and 1 lower. Narrow is
    // at 100 + 5 = 105 and y 1; Mid is at 105 + 20 + 5 = 130 and y 2.
    ItemListSelectorWidget* list = Build<ItemListSelectorWidget>(
        "ItemListSelector", R"("ItemPositioningType": "Horizontal", "ItemSpacing": "5|1",
            "ScrollBox": {"ClipContainer": {"ClipArea": "0|0|100|50"}}, "Items": [
            {"Name": "Wide", "Bounds": "0|0|100|20"}, {"Name": "Narrow", "Bounds": "0|0|20|20"}, {"Name": "Mid", "Bounds": "0|0|50|20"}])");
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(ItemListSelectorWidget::POSITIONING_HORIZONTAL, list->PositioningGet());
    EXPECT_EQ(Point2F(0, 0), list->ItemGet(0)->PositionGet());
    EXPECT_EQ(Point2F(105, 1), list->ItemGet(1)->PositionGet());
    EXPECT_EQ(Point2F(130, 2), list->ItemGet(2)->PositionGet());
    // Without a cursor duration the scroll is immediate on the next frame.
    list->SelectionSetByName("Mid", true);
    Run(1);
    // Mid's centre is 155, so centring it would need 105, but the content ends at 180 in a
    // 100-wide view, which limits the scroll to 80.
    EXPECT_NEAR(180 - 100, list->ScrollBoxGet()->ScrollPositionGet().x, 0.01);
}

TEST_F(SelectorTest, ClickingAnItemSelectsItAndTellsTheClickCallback)
{
    ItemListSelectorWidget* list = Build<ItemListSelectorWidget>(
        "ItemListSelector", R"("Position": "100|100", "ScrollBox": {"ClipContainer": {"ClipArea": "0|0|100|200"}}, "Items": )" +
                                Items("ABC"));
    ASSERT_NE(nullptr, list);
    // The list is at 100|100 and items are 30 tall with no spacing, so y 135 falls on B's box (130
    // to 160) and y 105 on A's.
    Click(110, 100 + 30 + 5);  // B
    EXPECT_EQ("B", Selected(list));
    Click(110, 100 + 30 + 5);
    Click(110, 100 + 5);  // A
    ASSERT_EQ(3u, Clicks().size());
    EXPECT_EQ("B:new", Clicks()[0]);
    EXPECT_EQ("B:again", Clicks()[1]);
    EXPECT_EQ("A:new", Clicks()[2]);
    // An item turned on by its click is selected "not from the user".
    EXPECT_EQ("B<A A<B", ChangesJoined());
}

TEST_F(SelectorTest, LinearSelectorShowsTheSelectionAndItsHorizonWrapping)
{
    struct Case
    {
        const char* horizon;
        const char* select;
        const char* visible;  // letter per visible item with its step from the selection
    };
    // The selection sits at 300|100 and each step away adds 50|-5. With horizon 2, six items and A
    // selected, steps -2 to 2 wrap to E and F before A. A horizon of 2.9 shows the same span as 2.
    // No horizon key, or a negative one, shows only the selection.
    const Case cases[] = {
        {"", "A", "A0"},
        {R"("ItemCountHorizon": 2, )", "A", "A0 B1 C2 E-2 F-1"},
        {R"("ItemCountHorizon": 2, )", "F", "A1 B2 D-2 E-1 F0"},
        {R"("ItemCountHorizon": 2.9, )", "C", "A-2 B-1 C0 D1 E2"},
        {R"("ItemCountHorizon": 9, )", "A", "A0 B1 C2 D3 E-2 F-1"},  // 5 others: three after, two before
        {R"("ItemCountHorizon": -1, )", "B", "B0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.horizon) + c.select);
        LinearSelectorWidget* selector = Build<LinearSelectorWidget>(
            "LinearSelector", std::string(c.horizon) +
                                  R"("ItemSelectedPositionOffset": "300|100", "ItemNextPositionOffset": "50|-5", "Items": )" +
                                  Items("ABCDEF"));
        ASSERT_NE(nullptr, selector);
        selector->SelectionSetByName(c.select, true);
        // Snapping puts every item at its final place without running frames.
        selector->SelectionSnap();
        std::string visible;
        for (int i = 0; i < selector->ItemCountGet(); i++)
        {
            Widget* item = selector->ItemGet(i);
            if (!item->VisibleCheck())
                continue;
            Point2F at = item->PositionGet();
            // The step is recovered from the x offset, and y is then checked against it, so a
            // wrong row shows as a y mismatch.
            int step = (int)std::lround((at.x - 300) / 50);
            EXPECT_FLOAT_EQ(100 - 5.0f * step, at.y) << item->NameGet();
            visible += std::string(visible.empty() ? "" : " ") + item->NameGet() + std::to_string(step);
        }
        EXPECT_EQ(c.visible, visible);
        theGUIManager.Deinit();
    }
}

TEST_F(SelectorTest, ItemTemplateIsMergedUnderEveryItem)
{
    // The template supplies bounds, text colour and a detail text. An item's own Bounds wins (Own
    // is 8 x 8), and every item gets the template's colour.
    LinearSelectorWidget* selector = Build<LinearSelectorWidget>(
        "LinearSelector", R"("ItemTemplate": {"Bounds": "0|0|64|64", "TextColor": "1|2|3|255", "DetailText": "from the template"},
            "Items": [{"Name": "Plain"}, {"Name": "Own", "Bounds": "0|0|8|8", "DetailTextKey": "Own.Detail"},
                      {"Name": "Both", "DetailTextKey": "Key", "DetailText": "literal"},
                      {"Name": "File", "DetailTextFilename": "Story", "DetailTextExpression": "x"}])");
    ASSERT_NE(nullptr, selector);
    ASSERT_EQ(4, selector->ItemCountGet());
    struct Expected
    {
        Box2F bounds;
        const char* detail;
        int kind;
    };
    const Expected expected[] = {
        {Box2F(0, 0, 64, 64), "from the template", SelectorItemWidget::DETAIL_TEXT_LITERAL},
        {Box2F(0, 0, 8, 8), "Own.Detail", SelectorItemWidget::DETAIL_TEXT_KEY},
        // The key is looked for before the literal of the template and the item.
        {Box2F(0, 0, 64, 64), "Key", SelectorItemWidget::DETAIL_TEXT_KEY},
        {Box2F(0, 0, 64, 64), "Story", SelectorItemWidget::DETAIL_TEXT_FILENAME},
    };
    for (int i = 0; i < 4; i++)
    {
        SelectorItemWidget* item = selector->ItemGet(i);
        SCOPED_TRACE(item->NameGet());
        EXPECT_EQ(expected[i].bounds, item->BoundsGet());
        EXPECT_EQ(ColorRGBA8(1, 2, 3, 255), item->TextColorGet());
        EXPECT_STREQ(expected[i].detail, item->DetailTextGet());
        EXPECT_EQ(expected[i].kind, item->DetailTextKindGet());
    }
    // The template is the selector's own copy.
    ASSERT_NE(nullptr, selector->ItemTemplateGet());
    // The copy has the template's three members: Bounds, TextColor and DetailText.
    EXPECT_EQ(3, selector->ItemTemplateGet()->SizeGet());
}

TEST_F(SelectorTest, DetailTextDocumentShowsTheSelectedItemsDetail)
{
    // These files give the key Sword.Detail its text and the filename Shield its contents, in the
    // English text folder.
    folder.Write("Text/English/Text.json", R"({"Sword.Detail": "Sharp and shiny"})");
    folder.Write("Text/English/Shield.txt", "Round and heavy");
    ASSERT_TRUE(theTextManager.Init());
    ASSERT_TRUE(theScripts.Init(HEAP_DEFAULT, theFileManager));
    LayerWrite("L", R"({"Children": [{"Name": "S", "Type": "LinearSelector",
        "DetailTextDocument": {"PositionOffset": "0|100", "ClipContainer": {"ClipArea": "0|0|400|100"}},
        "Items": [{"Name": "Axe", "DetailText": "Heavy"},
                  {"Name": "Sword", "DetailText": "plain", "DetailTextKey": "Sword.Detail"},
                  {"Name": "Shield", "DetailTextFilename": "Shield"},
                  {"Name": "Wand", "DetailTextExpression": "'Magic ' .. 6 * 7"},
                  {"Name": "Rock"}]}]})");
    GUITest::MonoFont font;
    theGUIManager.Init(false, 5, true);
    theGUIManager.RootGet()->FontSet(&font);
    ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
    SelectorWidget* selector = dynamic_cast<SelectorWidget*>(WidgetGet("L.S"));
    ASSERT_NE(nullptr, selector);
    TextDocumentWidget* document = selector->DetailTextDocumentGet();
    ASSERT_NE(nullptr, document);
    EXPECT_EQ(document, WidgetGet("L.S.DetailTextDocument"));
    // Rock has no detail text of any kind, so the document is expected to hold no text at all.
    // Wand's Lua expression evaluates to "Magic 42".
    const char* const expected[] = {"Heavy", "Sharp and shiny", "Round and heavy", "Magic 42", nullptr};
    for (int i = 0; i < 5; i++)
    {
        SCOPED_TRACE(i);
        // The first item selected itself when the layer was built, and each pass moves one step
        // on.
        EXPECT_EQ(i, selector->SelectionIndexGet());
        if (expected[i])
            EXPECT_STREQ(expected[i], document->TextGet());
        else
            EXPECT_EQ(nullptr, document->TextGet());
        selector->SelectionMove(1, true);
    }
    // A new detail text of the selected item shows at once; another item's waits.
    selector->SelectionSetByName("Axe", false);
    // The selected item's new text shows at once. The change to Sword, which is not selected,
    // leaves "Blunt" in place.
    selector->ItemGet(0)->DetailTextSet("Blunt", SelectorItemWidget::DETAIL_TEXT_LITERAL);
    EXPECT_STREQ("Blunt", document->TextGet());
    selector->ItemGet(1)->DetailTextSet("Bent", SelectorItemWidget::DETAIL_TEXT_LITERAL);
    EXPECT_STREQ("Blunt", document->TextGet());
    // Removing the selected item clears the selection and the detail text.
    selector->ItemRemove(selector->ItemGet(0));
    EXPECT_EQ(nullptr, selector->SelectionGet());
    EXPECT_EQ(nullptr, document->TextGet());
    EXPECT_EQ(0, document->LineCountGet());
    theGUIManager.Deinit();
    theScripts.Deinit();
    theTextManager.Deinit();
}

TEST_F(SelectorTest, ButtonsMoveOnThePressAndOnHoldRepeats)
{
    // Next covers 200..250 x 0..50 and Previous covers 0..50 x 0..50. Twenty-six items leave room
    // for the held repeats below.
    LinearSelectorWidget* selector = Build<LinearSelectorWidget>(
        "LinearSelector", R"("Bounds": "0|0|300|100", "ItemSelectedPositionOffset": "100|50",
            "NextButton": {"PositionOffset": "200|0", "Bounds": "0|0|50|50"},
            "PreviousButton": {"PositionOffset": "0|0", "Bounds": "0|0|50|50"}, "Items": )" + Items("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    ASSERT_NE(nullptr, selector);
    ASSERT_NE(nullptr, selector->NextButtonGet());
    ASSERT_NE(nullptr, selector->PreviousButtonGet());
    EXPECT_TRUE(selector->NextButtonGet()->NextGet());
    EXPECT_FALSE(selector->PreviousButtonGet()->NextGet());
    EXPECT_EQ(selector->NextButtonGet(), WidgetGet("L.S.NextButton"));
    EXPECT_EQ(selector->PreviousButtonGet(), WidgetGet("L.S.PreviousButton"));

    Click(210, 10);
    EXPECT_EQ("B", Selected(selector));
    EXPECT_EQ("B<A!", ChangesJoined());
    Click(10, 10);
    // From B, two presses of Previous give A and then, by the default wrap-around, Z.
    Click(10, 10);
    EXPECT_EQ("Z", Selected(selector));  // wrapped back past A

    // Held: one step on the press, the next after 500 ms, then every 50 ms.
    selector->SelectionSetByName("A", false);
    // 49 frames of 10 ms keep the button held for 490 ms, so only the press's own step (A to B)
    // has happened.
    for (int t = 0; t < 490; t += 10)
        Frame(210, 10, true, false, 10);
    EXPECT_EQ("B", Selected(selector));
    // Two more frames pass 500 ms, so the first repeat steps to C.
    for (int t = 0; t < 20; t += 10)
        Frame(210, 10, true, false, 10);
    EXPECT_EQ("C", Selected(selector));
    // Another 100 ms gives repeats at 550 and 600 ms, reaching E.
    for (int t = 0; t < 100; t += 10)
        Frame(210, 10, true, false, 10);
    EXPECT_EQ("E", Selected(selector));
    Frame(210, 10, false, false, 10);

    // A disabled button does nothing.
    selector->NextButtonGet()->EnabledSet(false);
    Click(210, 10);
    EXPECT_EQ("E", Selected(selector));
}

TEST_F(SelectorTest, WheelMovesTheSelectionAgainstTheNotches)
{
    RingSelectorWidget* ring = Build<RingSelectorWidget>(
        "RingSelector", R"("Position": "100|100", "Bounds": "0|0|200|100", "RingBounds": "0|0|200|100", "Items": )" + Items("ABCDE"));
    ASSERT_NE(nullptr, ring);
    // One notch towards the user is -1 and moves +1. Two notches away then move -2 from B (index
    // 1) to -1, which wraps to E (index 4).
    WheelFrame(150, 150, -1);  // towards the user: next
    EXPECT_EQ("B", Selected(ring));
    WheelFrame(150, 150, 2);
    EXPECT_EQ("E", Selected(ring));
    EXPECT_EQ("B<A! E<B!", ChangesJoined());
    ring->MouseScrollCoefficientSet(2);
    // With the coefficient at 2, one notch moves 2: E (4) + 2 = 6, and 6 mod 5 = 1, B.
    WheelFrame(150, 150, -1);
    EXPECT_EQ("B", Selected(ring));
    WheelFrame(500, 500, -1);  // not over the selector
    EXPECT_EQ("B", Selected(ring));
}

TEST_F(SelectorTest, CallbacksByPathAndRemovingItems)
{
    LinearSelectorWidget* selector = Build<LinearSelectorWidget>("LinearSelector", R"("Items": )" + Items("ABC"));
    ASSERT_NE(nullptr, selector);
    // The instance callback from Build is removed, so the path-based set below is the only one in
    // place.
    selector->SelectionChangeFunctionClear(ChangeRecord);
    // The path lookups fail for a missing widget, for the layer itself, and for an item rather
    // than a selector.
    EXPECT_FALSE(SelectorWidget::SelectionChangeFunctionSet("L.Nope", ChangeRecord, nullptr));
    EXPECT_FALSE(SelectorWidget::SelectionChangeFunctionSet("L", ChangeRecord, nullptr));
    EXPECT_FALSE(SelectorWidget::ItemClickFunctionSet("L.S.ItemContainer.A", ClickRecord, nullptr));
    EXPECT_TRUE(SelectorWidget::SelectionChangeFunctionSet("L.S", ChangeRecord, nullptr));
    // Clearing with another function keeps the one set.
    EXPECT_TRUE(SelectorWidget::SelectionChangeFunctionClear("L.S", OtherChange));
    // The move is made without the user flag, so the record has no "!".
    selector->SelectionMove(1, false);
    EXPECT_EQ("B<A", ChangesJoined());

    // Removing the selection clears it (with an event); others go quietly.
    EXPECT_FALSE(selector->ItemRemoveByName("Nope"));
    // Removing an unselected item raises no event. Removing the selected B clears the selection,
    // recorded as "-<B" without the user flag.
    EXPECT_TRUE(selector->ItemRemoveByName("A"));
    EXPECT_EQ("B", Selected(selector));
    EXPECT_TRUE(selector->ItemRemoveByName("B"));
    EXPECT_EQ(nullptr, selector->SelectionGet());
    EXPECT_EQ("B<A -<B", ChangesJoined());
    EXPECT_EQ(1, selector->ItemCountGet());
    // From no selection a move picks the first remaining item, C.
    selector->SelectionMove(1, true);
    EXPECT_EQ("C", Selected(selector));

    // An item taken out by other means does not leave the selection behind.
    ContainerWidget* items = selector->ItemContainerGet();
    // The item is removed through the container, not the selector, and the selection still
    // empties. With no items left, a move selects nothing.
    items->ChildRemove(selector->ItemGet(0));
    EXPECT_EQ(nullptr, selector->SelectionGet());
    Run(2);
    selector->SelectionMove(1, true);
    EXPECT_EQ(nullptr, selector->SelectionGet());

    // Both clears succeed because these functions are the ones set on S.
    EXPECT_TRUE(SelectorWidget::SelectionChangeFunctionClear("L.S", ChangeRecord));
    EXPECT_TRUE(SelectorWidget::ItemClickFunctionClear("L.S", ClickRecord));
}

TEST_F(SelectorTest, SelectionChangesReachLuaWithScriptingOn)
{
    ASSERT_TRUE(theScripts.Init(HEAP_DEFAULT, theFileManager));
    RingSelectorWidget* ring = Build<RingSelectorWidget>(
        "RingSelector", R"("RingBounds": "0|0|200|100", "NextButton": {"Bounds": "0|0|20|20"}, "Items": )" + Items("AB"), true);
    ASSERT_NE(nullptr, ring);
    // The handler appends "new,old,fromUser;" to a Lua string for each change, with nil for an
    // absent item.
    ASSERT_TRUE(theScripts.Executef("%s", "Calls = ''\nfunction GUI.L.S.OnSelectionChange(n, o, u) "
                                          "Calls = Calls .. string.format('%s,%s,%s;', tostring(n), tostring(o), tostring(u)) end"));
    // Items and buttons have no tables of their own.
    EXPECT_TRUE(theScripts.ExpressionNilCheckf("%s", "GUI.L.S.NextButton"));
    // The and-expression is nil if either the item container's table or A's table is absent.
    EXPECT_TRUE(theScripts.ExpressionNilCheckf("%s", "GUI.L.S.ItemContainer and GUI.L.S.ItemContainer.A"));
    Click(5, 5);
    ring->SelectionClear();
    // The "or nil" turns a failed comparison into nil, so a non-nil result means the two calls
    // arrived in this order with these arguments.
    EXPECT_FALSE(theScripts.ExpressionNilCheckf("%s", "(Calls == 'B,A,true;nil,B,false;') or nil"));
    theGUIManager.Deinit();
    theScripts.Deinit();
}

TEST_F(SelectorTest, DamagedSpecificationsAreReportedAndStaySafe)
{
    struct Case
    {
        const char* type;
        const char* keys;
        const char* warning;  // empty: no warning at all
        int items;
    };
    // Cases whose keys end with an open "Items": get these four items appended, which is why they
    // expect 4.
    const std::string four = Items("ABCD");
    const Case cases[] = {
        {"RingSelector", R"("Items": [{"Name": "A"}])", "RingSelectorWidget -- RingBounds not specified as a string for \"S\".\n", 1},
        {"RingSelector", R"("RingBounds": "1|2", "Items": [{"Name": "A"}])",
         "RingSelectorWidget -- Incorrect RingBounds format for \"S\".  Correct format is \"x|y|width|height\" with no spaces.\n", 1},
        {"RingSelector", R"("RingBounds": 7, "Items": [])", "RingSelectorWidget::Init -- In Widget \"S\", \"RingBounds\" is", 0},
        {"ItemListSelector", R"("Items": [{"Name": "A"}])", "ItemListSelectorWidget::Init -- Missing ScrollBox definition.", 0},
        {"ItemListSelector", R"("ScrollBox": 3, "Items": [{"Name": "A"}])", "ItemListSelectorWidget::Init -- Missing ScrollBox definition.", 0},
        {"ItemListSelector", R"("ScrollBox": {}, "Items": [{"Name": "A"}])", "ScrollBoxWidget::Init -- Missing \"ClipContainer\" for widget \"ScrollBox\"\n", 0},
        {"LinearSelector", R"("Items": {"Name": "A"})", "SelectorWidget::ItemsAddLast -- Items not specified as a JSON array for selector S.\n", 0},
        {"LinearSelector", R"("Items": [3, {"Name": "B"}])", "SelectorWidget::ItemCreate -- Item not specified as a JSON object for selector S.\n", 1},
        {"LinearSelector", R"("Items": [{"Bounds": "0|0|1|1"}, {"Name": "B"}])", "SelectorWidget::ItemCreate -- Name not specified for item for selector S.\n", 1},
        {"LinearSelector", R"("Items": [{"Name": 5}])", "SelectorWidget::ItemCreate -- Name not specified for item for selector S.\n", 0},
        {"LinearSelector", R"("ItemTemplate": "big", "Items": [{"Name": "A"}])", "\"ItemTemplate\" is", 1},
        {"LinearSelector", R"("ItemTemplate": {}, "Items": [{"Name": "A"}, {"Name": "B"}])", "", 2},
        {"LinearSelector", R"("WrapAround": "yes", "ItemCountHorizon": "two", "Items": [{"Name": "A"}])", "\"WrapAround\" is", 1},
        {"LinearSelector", R"("NextButton": 5, "PreviousButton": [], "Items": [])", "\"NextButton\" is", 0},
        {"LinearSelector", R"("Items": [{"Name": "A", "DetailText": 4}])", "\"DetailText\" is", 1},
        {"LinearSelector", R"("Items": [])", "", 0},
        {"LinearSelector", R"("ItemCountHorizon": 1e300, "Items": )", "", 4},
        {"RingSelector", R"("RingBounds": "0|0|100|50", "RingRotationSpeed": "fast", "ItemFrontColor": "red", "Items": [])", "\"RingRotationSpeed\" is", 0},
        {"RingSelector", R"("RingBounds": "0|0|0|0", "ItemBackScale": "0|0", "Items": )", "", 4},
        {"ItemListSelector", R"("ItemPositioningType": "Diagonal", "CursorPositionTransitionDuration": 1e30, "ScrollBox": {"ClipContainer": {}}, "CursorSprite": 2, "Items": )",
         "\"CursorSprite\" is", 4},
        {"ItemListSelector", R"("CursorPositionTransitionDuration": -5, "CursorBobbingTransitionDuration": "long", "ScrollBox": {"ClipContainer": {"ClipArea": "0|0|50|50"}}, "Items": [])",
         "\"CursorBobbingTransitionDuration\" is", 0},
    };
    for (const Case& c : cases)
    {
        std::string keys = c.keys;
        if (keys.size() > 9 && keys.compare(keys.size() - 9, 9, "\"Items\": ") == 0)
            keys += four;
        SCOPED_TRACE(std::string(c.type) + " " + keys);
        OutputCapture capture;
        // Building as the base type lets one loop cover ring, list and linear selectors.
        SelectorWidget* selector = Build<SelectorWidget>(c.type, keys);
        ASSERT_NE(nullptr, selector);
        // A warning is matched by substring, so a case may give only the start of a message. An
        // empty one demands no warnings at all.
        if (c.warning[0])
            EXPECT_TRUE(capture.WarningContains(c.warning)) << capture.WarningsGet();
        else
            EXPECT_EQ("", capture.WarningsGet());
        EXPECT_TRUE(capture.ErrorsGet().empty()) << capture.ErrorsGet();
        EXPECT_EQ(c.items, selector->ItemCountGet());
        // The selection exists exactly when items do, since the first item selects itself.
        EXPECT_EQ(c.items > 0, selector->SelectionGet() != nullptr);
        // Everything a selector is asked to do stays safe.
        for (int delta : {1, -1, 3, -7})
        {
            selector->SelectionMove(delta, true);
            Run(1);
        }
        WheelFrame(10, 10, -1);
        Click(10, 10);
        selector->SelectionSnap();
        selector->ItemsLayout();
        selector->DetailTextUpdate();
        EXPECT_FALSE(selector->SelectionSetByName(nullptr, true));
        EXPECT_EQ(nullptr, selector->ItemAdd(nullptr));
        if (selector->SelectionGet())
            selector->ItemRemove(selector->SelectionGet());
        Run(2);
        theGUIManager.Deinit();
    }

    // Without a name the messages have none either.
    OutputCapture capture;
    // Neither selector has a name, so the messages are expected without the "for selector" part.
    LayerWrite("L", R"({"Children": [{"Type": "LinearSelector", "Items": [7, {"Bounds": "0|0|1|1"}]},
                                      {"Type": "RingSelector", "Items": 3}]})");
    GUIStart();
    ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
    EXPECT_TRUE(capture.WarningContains("SelectorWidget::ItemCreate -- Item not specified as a JSON object.\n")) << capture.WarningsGet();
    EXPECT_TRUE(capture.WarningContains("SelectorWidget::ItemCreate -- Name not specified for item.\n")) << capture.WarningsGet();
    EXPECT_TRUE(capture.WarningContains("SelectorWidget::ItemsAddLast -- Items not specified as a JSON array.\n")) << capture.WarningsGet();
}
