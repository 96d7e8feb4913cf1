// The GUI manager without a window: pointer routing (mouse and touch
// points), focus, the destroy queue, layers, preloads and the reload of a
// changed layer file.

#include <filesystem>

#include "GUITestSupport.h"
#include "GUI/GUIGamepad.h"
#include "core/GameStateManager.h"
#include "graphics/FadeManager.h"
#include "support/OutputCapture.h"

using namespace Ambrel;
using GUITest::EventLog;
using GUITest::EventLogJoined;

namespace
{
    // Two recorders side by side, A at (100, 100) and B at (300, 100), each
    // 100 by 50.
    const char* const twoWidgets = R"({
        "Children": [
            {"Name": "A", "Type": "Recorder", "Position": "100|100", "Bounds": "0|0|100|50"},
            {"Name": "B", "Type": "Recorder", "Position": "300|100", "Bounds": "0|0|100|50", "CanHaveFocus": true}
        ]
    })";

    // Adds to the shared GUI fixture a helper that several tests start from; the other tests build
    // their own layers.
    class GUIManagerTest : public GUITest::GUIFixture
    {
    protected:
        // Writes twoWidgets as layer "Menu", starts the GUI, pushes the layer, runs one idle frame
        // and empties the log, so a test sees only the events its own frames cause.
        void PushTwo()
        {
            LayerWrite("Menu", twoWidgets);
            GUIStart();
            ASSERT_TRUE(theGUIManager.Push("Menu", nullptr, nullptr));
            // At (0, 0) the pointer lies left of A, whose box starts at x = 100, so neither
            // recorder is under it when the test begins.
            Frame(0, 0, false);
            EventLog().clear();
        }
    };

    // Counts InitCount calls over the whole run, so a test resets it before use; the per-push
    // count goes through the data pointer instead.
    int initCalls = 0;
    // Fits the init callback that Push takes: it gets the new layer and the pointer given to Push,
    // which it treats as an int and increments.
    void InitCount(LayerWidget*, void* data)
    {
        initCalls++;
        *(int*)data += 1;
    }
}

TEST_F(GUIManagerTest, PressReleaseClickAndDoubleClickTiming)
{
    PushTwo();
    // Hovering first makes A:Over arrive in a frame of its own, before the press.
    Frame(150, 120, false);
    Click(150, 120);
    EXPECT_EQ("A:Over A:Down A:Up A:Click", EventLogJoined());

    // Within 500 ms of the first press: down, then double click.
    EventLog().clear();
    // Stepping 100 ms keeps this press inside the 500 ms window, so Down is followed by
    // DoubleClick, and no Up or Click can come before the release.
    Frame(150, 120, true, false, 100);
    EXPECT_EQ("A:Down A:DoubleClick", EventLogJoined());
    EXPECT_TRUE(WidgetGet("Menu.A")->DoubleClickCheck());
    // Releasing ends the double-click press; its events are cleared unread.
    Frame(150, 120, false, false, 16);

    // The timer started again at 0, so a third quick press is single.
    EventLog().clear();
    // With the 16 ms steps here and at the release, this press comes 32 ms after the
    // double-clicking one and is still logged as a plain Down.
    Frame(150, 120, true, false, 16);
    EXPECT_EQ("A:Down", EventLogJoined());
    Frame(150, 120, false);

    // After the window has passed, no double click either.
    EventLog().clear();
    // 600 ms pass before this press, beyond the window, so it is a first press: the release
    // clicks, and the press 16 ms later pairs with it into a double click.
    Frame(150, 120, true, false, 600);
    Frame(150, 120, false);
    Frame(150, 120, true, false, 16);
    EXPECT_EQ("A:Down A:Up A:Click A:Down A:DoubleClick", EventLogJoined());
}

TEST_F(GUIManagerTest, ReleaseOverAnotherWidgetClicksNobody)
{
    PushTwo();
    // Press on A, drag to B with the button held, then release over B.
    Frame(150, 120, true);
    Frame(350, 120, true);
    Frame(350, 120, false);
    // B gets Up because the release happens over it, but neither widget clicks: A was pressed but
    // not under the pointer, and B was under it but never pressed.
    EXPECT_EQ("A:Over A:Down A:Out B:Over B:Up", EventLogJoined());

    // Leaving and coming back with the button held still clicks.
    EventLog().clear();
    // Pressing A while the pointer was last over B yields B:Out, A:Over and A:Down in one frame.
    Frame(150, 120, true);
    Frame(700, 700, true);
    // A stays the pressed widget while the pointer is away at (700, 700), so coming back and
    // releasing over it still clicks.
    Frame(150, 120, false);
    EXPECT_EQ("B:Out A:Over A:Down A:Out A:Over A:Up A:Click", EventLogJoined());
}

TEST_F(GUIManagerTest, RightButtonAndFocus)
{
    PushTwo();
    Widget* b = WidgetGet("Menu.B");
    // The fourth argument holds the right button; B can take the focus, so FocusGain is logged
    // before RightDown.
    Frame(350, 120, false, true);
    // Releasing the right button over B completes RightUp and RightClick, both on B.
    Frame(350, 120, false, false);
    EXPECT_EQ("B:Over B:FocusGain B:RightDown B:RightUp B:RightClick", EventLogJoined());
    EXPECT_EQ(b, theGUIManager.FocusGet());

    // A cannot take the focus, but the layer's root can: the press moves the
    // focus up to the root, so B loses it.
    EventLog().clear();
    Click(150, 120);
    EXPECT_EQ((Widget*)theGUIManager.RootGet(), theGUIManager.FocusGet());
    // B:FocusLose comes before A:Down, so the focus moves as part of the press.
    EXPECT_EQ("B:Out A:Over B:FocusLose A:Down A:Up A:Click", EventLogJoined());

    // A widget that may not move the focus offers no focusable target, so
    // a press on it clears the focus.
    WidgetGet("Menu.A")->CanChangeFocusSet(false);
    // Hands the focus back to B first, so that the clearing by the press on A can be seen.
    Click(350, 120);
    Click(150, 120);
    EXPECT_EQ(nullptr, theGUIManager.FocusGet());
}

TEST_F(GUIManagerTest, WidgetRemovedByItsOwnClickLivesUntilTheEndOfTheFrame)
{
    PushTwo();
    auto* a = static_cast<GUITest::RecorderWidget*>(WidgetGet("Menu.A"));
    // Static so the capture-free lambda can write it and the test can read it after the frame.
    static bool validDuringFrame = false;
    a->clickAction = [](GUITest::RecorderWidget* self) {
        ContainerWidget* layer = static_cast<ContainerWidget*>(self->ParentGet());
        // Removes A from its layer while the manager is still dispatching A's own click.
        layer->ChildRemove(self);
        // Still a live object until the flush at the end of Update.
        validDuringFrame = self->DestroyPendingGet() && (self->NameGet() != nullptr);
    };
    Frame(150, 120, true);
    Frame(150, 120, false);
    EXPECT_TRUE(validDuringFrame);
    // The frame's Update has flushed the queue, and A can no longer be found by its path.
    EXPECT_TRUE(theGUIManager.DestroyQueueEmptyCheck());
    EXPECT_EQ(nullptr, WidgetGet("Menu.A"));
    // The pointer keeps no reference to the removed widget: over, pressed and clicked are all
    // null.
    GUIMouse* pointer = theGUIManager.MouseGet(0);
    EXPECT_EQ(nullptr, pointer->over);
    EXPECT_EQ(nullptr, pointer->pressed);
    EXPECT_EQ(nullptr, pointer->clicked);
    // Pressing and releasing where A was must run through the routing with no widget there.
    Frame(150, 120, true);
    Frame(150, 120, false);
}

TEST_F(GUIManagerTest, NoInputWhileFadingOrWhileAStateChangeIsPending)
{
    PushTwo();
    // The fade manager is set up only in this test and torn down at its end, together with the
    // state manager.
    theFadeManager.Init();
    Frame(150, 120, false);
    EventLog().clear();

    // While the fade runs, the pointer loses its hover (A:Out), and the press and release reach
    // nobody.
    theFadeManager.FadeOut(100);
    Frame(150, 120, true);
    Frame(150, 120, false);
    EXPECT_EQ("A:Out", EventLogJoined());
    EXPECT_EQ(nullptr, theGUIManager.MouseGet(0)->over);
    // Advances the fade by 200, past the 100 it was started with, so the next part does not run
    // during a fade.
    theFadeManager.Update(200);

    EventLog().clear();
    // Queues a state change that stays pending until theGameStateManager.Update; until then, input
    // gives no events at all, not even a hover.
    theGameStateManager.Push(nullptr);
    Frame(150, 120, true);
    Frame(150, 120, false);
    EXPECT_EQ("", EventLogJoined());
    // Applies the pending change; the click then logs the full sequence, A:Over included, because
    // the hover was dropped during the fade.
    theGameStateManager.Update();
    Click(150, 120);
    EXPECT_EQ("A:Over A:Down A:Up A:Click", EventLogJoined());
    theGameStateManager.Deinit();
    theFadeManager.Deinit();
}

TEST_F(GUIManagerTest, TouchPointsArePresentOnlyWhileTouching)
{
    LayerWrite("Menu", twoWidgets);
    // true selects touch points; the GUI then has as many pointers as
    // MouseManager::MOUSE_COUNT_MAX.
    GUIStart(true);
    ASSERT_TRUE(theGUIManager.Push("Menu", nullptr, nullptr));
    EXPECT_EQ(MouseManager::MOUSE_COUNT_MAX, theGUIManager.MouseCountGet());

    // A finger is neither over anything nor hovering until it touches; the
    // lift still delivers the release and the click.
    PointerSet(theMice[0], 150, 120, false, false, false);
    theGUIManager.Update(16);
    EXPECT_EQ("", EventLogJoined());
    // The finger touches and presses in the same update, so A:Over and A:Down arrive together.
    PointerSet(theMice[0], 150, 120, true, false, true);
    theGUIManager.Update(16);
    PointerSet(theMice[0], 150, 120, false, false, true);
    theGUIManager.Update(16);
    EXPECT_EQ("A:Over A:Down A:Up A:Click", EventLogJoined());
    EXPECT_FALSE(theGUIManager.MouseGet(0)->HoveringCheck());
    // The update after the lift, with the same flags, takes the point off A: A:Out follows
    // although the position has not changed.
    PointerSet(theMice[0], 150, 120, false, false, true);
    theGUIManager.Update(16);
    EXPECT_EQ("A:Over A:Down A:Up A:Click A:Out", EventLogJoined());
}

TEST_F(GUIManagerTest, HoldFiresOnPressThenAfterTheDelayThenEveryInterval)
{
    PushTwo();
    // Turns on logging of hold events, numbered in the order they fire.
    GUITest::HoldLogCheck() = true;
    // The press plus 50 steps of 10 ms and then 10 more give 16 + 500 + 100 = 616 ms held over A;
    // exactly four holds, the first together with the press, fit in that time.
    Frame(150, 120, true, false, 16);
    for (int t = 0; t < 500; t += 10)
        Frame(150, 120, true, false, 10);
    for (int t = 0; t < 100; t += 10)
        Frame(150, 120, true, false, 10);
    std::string log = EventLogJoined();
    EXPECT_NE(std::string::npos, log.find("A:Down A:Hold1 A:Hold2 A:Hold3 A:Hold4")) << log;
    EXPECT_EQ(std::string::npos, log.find("A:Hold5")) << log;
    // Moving off the widget stops the repeat without ending the press.
    EventLog().clear();
    // Twenty steps of 10 ms, 200 ms in all, away from the widget: only A:Out is logged, with no
    // Hold and no Up, because the button stays down.
    for (int t = 0; t < 200; t += 10)
        Frame(700, 700, true, false, 10);
    EXPECT_EQ("A:Out", EventLogJoined());
}

TEST_F(GUIManagerTest, LayersPushInsertPopAndTheirNames)
{
    LayerWrite("Menu", twoWidgets);
    // Over has no DisableLayersBelow key and so disables what it covers; Glass turns that off and
    // has no children.
    LayerWrite("Over", R"({"Children": [{"Name": "C", "Type": "Recorder", "Position": "100|100", "Bounds": "0|0|100|50"}]})");
    LayerWrite("Glass", R"({"DisableLayersBelow": false, "Children": []})");
    GUIStart();
    OutputCapture capture;

    // An unknown name fails with a Warning and adds no layer.
    EXPECT_FALSE(theGUIManager.Push("Missing", nullptr, nullptr));
    EXPECT_TRUE(capture.WarningContains("GUIManager::Push -- GUI layer not found: \"Missing\"\n"));
    EXPECT_EQ(0, theGUIManager.LayerCountGet());

    int calls = 0;
    initCalls = 0;
    // The init callback runs once, during Push, with the data pointer that was passed in.
    EXPECT_TRUE(theGUIManager.Push("Menu", InitCount, &calls));
    EXPECT_EQ(1, calls);
    EXPECT_TRUE(WidgetGet("Menu.A")->EnabledCheck());

    // A covering layer disables the one below without hiding it; a layer
    // that does not disable lets it take input again.
    EXPECT_TRUE(theGUIManager.Push("Over", nullptr, nullptr));
    EXPECT_FALSE(WidgetGet("Menu.A")->EnabledCheck());
    EXPECT_TRUE(WidgetGet("Menu.A")->VisibleCheck());
    // Pop, then Update, so the popped Over is destroyed before Glass goes on.
    theGUIManager.Pop();
    theGUIManager.Update(16);
    EXPECT_TRUE(theGUIManager.Push("Glass", nullptr, nullptr));
    EXPECT_TRUE(WidgetGet("Menu.A")->EnabledCheck());

    // Insertions next to a named layer; an unknown anchor is silent.
    int before = capture.WarningCountGet();
    // The anchor comes first and the new layer second; an anchor that names no layer fails without
    // the Warning that Push gives.
    EXPECT_FALSE(theGUIManager.InsertAbove("Nowhere", "Over", nullptr, nullptr));
    EXPECT_EQ(before, capture.WarningCountGet());
    // Below Menu puts the new Over at index 0; above Menu puts the second one between Menu and
    // Glass, giving Over, Menu, Over, Glass from the root's first child up.
    EXPECT_TRUE(theGUIManager.InsertBelow("Menu", "Over", nullptr, nullptr));
    EXPECT_TRUE(theGUIManager.InsertAbove("Menu", "Over", nullptr, nullptr));
    ContainerWidget* root = theGUIManager.RootGet();
    ASSERT_EQ(4, root->ChildCountGet());
    EXPECT_STREQ("Over", root->ChildGet(0)->NameGet());
    EXPECT_STREQ("Menu", root->ChildGet(1)->NameGet());
    EXPECT_STREQ("Over", root->ChildGet(2)->NameGet());
    EXPECT_STREQ("Glass", root->ChildGet(3)->NameGet());
    // Layers are counted by name, so both instances of Over count.
    EXPECT_EQ(2, theGUIManager.LayerNameCountGet("Over"));

    // The count drops when the removed layer is destroyed at the flush.
    EXPECT_TRUE(theGUIManager.Remove("Over"));
    EXPECT_STREQ("Menu", root->ChildGet(0)->NameGet());
    EXPECT_EQ(2, theGUIManager.LayerNameCountGet("Over"));
    // No layer has that name, so Remove reports false.
    EXPECT_FALSE(theGUIManager.Remove("Nowhere"));
    theGUIManager.Update(16);
    EXPECT_EQ(1, theGUIManager.LayerNameCountGet("Over"));
    // Pops until no layer remains; after the flush every name count is back to 0.
    theGUIManager.Pop();
    theGUIManager.Pop();
    theGUIManager.Pop();
    theGUIManager.Pop();
    theGUIManager.Update(16);
    EXPECT_EQ(0, theGUIManager.LayerCountGet());
    EXPECT_EQ(0, theGUIManager.LayerNameCountGet("Over"));
    EXPECT_EQ(0, theGUIManager.LayerNameCountGet("Menu"));
}

TEST_F(GUIManagerTest, PreloadKeepsTheParsedFileUntilTheLastUndo)
{
    LayerWrite("Menu", twoWidgets);
    GUIStart();
    OutputCapture capture;
    // Two preloads of the same layer are counted, not merged, and the layer's sprite file is
    // registered under GUI/Menu/Sprites.
    theGUIManager.Preload("Menu");
    theGUIManager.Preload("Menu");
    EXPECT_EQ(2, theGUIManager.PreloadCountGet("Menu"));
    EXPECT_NE(nullptr, theSpriteManager.ResourceFileFind("GUI/Menu/Sprites"));

    // Built from the parsed copy: the file is no longer read.
    std::filesystem::remove(folder.Get("Graphics/GUI/Menu/Widgets.json"));
    ASSERT_TRUE(theGUIManager.Push("Menu", nullptr, nullptr));
    EXPECT_NE(nullptr, WidgetGet("Menu.B"));
    // Popping the pushed layer leaves both preloads in place.
    theGUIManager.Pop();

    // It takes one undo per preload; after the first undo the sprites stay.
    theGUIManager.UndoPreload("Menu");
    EXPECT_EQ(1, theGUIManager.PreloadCountGet("Menu"));
    EXPECT_NE(nullptr, theSpriteManager.ResourceFileFind("GUI/Menu/Sprites"));
    // The last undo drops the parsed copy and, after the Update, the sprites; with the file
    // deleted above, Push has nothing left to build from.
    theGUIManager.UndoPreload("Menu");
    theGUIManager.Update(16);
    EXPECT_EQ(0, theGUIManager.PreloadCountGet("Menu"));
    EXPECT_EQ(nullptr, theSpriteManager.ResourceFileFind("GUI/Menu/Sprites"));
    EXPECT_FALSE(theGUIManager.Push("Menu", nullptr, nullptr));

    // Preloading again has to read the file, which is gone, so it warns.
    theGUIManager.Preload("Menu");
    EXPECT_TRUE(capture.WarningContains("GUIManager::Preload -- GUI layer specification file not found: \"GUI/Menu/Widgets\"\n"));
    // A file that is not valid JSON gets a different Warning and no preload count.
    folder.Write("Graphics/GUI/Broken/Widgets.json", "{ nope");
    theGUIManager.Preload("Broken");
    EXPECT_TRUE(capture.WarningContains("GUIManager::Preload -- failed to load GUI layer specification file: \"GUI/Broken/Widgets\"\n"));
    EXPECT_EQ(0, theGUIManager.PreloadCountGet("Broken"));
    // Undoing a preload that never happened, or one with a null name, is only required to return.
    theGUIManager.UndoPreload("Never");
    theGUIManager.UndoPreload(nullptr);
}

TEST_F(GUIManagerTest, ChangedLayerFileIsRebuiltInPlaceOnFocusGain)
{
    LayerWrite("Menu", twoWidgets);
    // Top covers Menu without disabling it, so Menu is a layer below the top one when it is
    // rebuilt.
    LayerWrite("Top", R"({"DisableLayersBelow": false})");
    GUIStart();
    int calls = 0;
    ASSERT_TRUE(theGUIManager.Push("Menu", InitCount, &calls));
    ASSERT_TRUE(theGUIManager.Push("Top", nullptr, nullptr));
    Widget* oldLayer = WidgetGet("Menu");

    // Nothing changed: nothing happens.
    theEventManager.Trigger("OnOSFocusGain");
    EXPECT_EQ(oldLayer, WidgetGet("Menu"));

    LayerWrite("Menu", R"({"Children": [{"Name": "Fresh", "Type": "Recorder", "Bounds": "0|0|10|10"}]})");
    std::string path = folder.Get("Graphics/GUI/Menu/Widgets.json");
    // Moves the write time 5 s ahead, so the rewrite is seen as a change however soon it follows
    // the first write.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    theEventManager.Trigger("OnOSFocusGain");
    // The rebuild calls the init callback again with the data from the original Push, which makes
    // 2 calls.
    EXPECT_EQ(2, calls);
    EXPECT_NE(nullptr, WidgetGet("Menu.Fresh"));
    EXPECT_EQ(nullptr, WidgetGet("Menu.A"));
    // The layer is rebuilt in place: Menu keeps index 0 under Top, and its name count stays at 1,
    // not 2.
    EXPECT_STREQ("Menu", theGUIManager.RootGet()->ChildGet(0)->NameGet());
    EXPECT_STREQ("Top", theGUIManager.RootGet()->ChildGet(1)->NameGet());
    EXPECT_EQ(1, theGUIManager.LayerNameCountGet("Menu"));

    // A file that no longer parses: the layer is rebuilt empty and unnamed.
    OutputCapture capture;
    LayerWrite("Menu", "[ broken");
    // Another 10 s ahead, past the 5 s already added, so this write is seen as newer too.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(10));
    theEventManager.Trigger("OnOSFocusGain");
    EXPECT_TRUE(capture.WarningContains("LayerWidget::InitFromFolder -- failed to load GUI layer specification file: \"GUI/Menu/Widgets\"\n"));
    // The layer is still there and init runs a third time, but its name is gone, so no path
    // reaches it.
    EXPECT_EQ(2, theGUIManager.RootGet()->ChildCountGet());
    EXPECT_EQ(3, calls);
    EXPECT_EQ(nullptr, WidgetGet("Menu"));
}

TEST_F(GUIManagerTest, WidgetsListingGivesPathsBoxesAndFlags)
{
    LayerWrite("Menu", R"({
        "Children": [
            {"Name": "Panel", "Type": "Container", "Position": "10|20", "Children": [
                {"Name": "Inner", "Type": "Recorder", "PositionOffset": "5|6", "Bounds": "1|2|30|40", "Enabled": false}
            ]},
            {"Name": "Hidden", "Type": "Recorder", "Visible": false, "Bounds": "0|0|1.5|2.25"}
        ]
    })");
    GUIStart();
    ASSERT_TRUE(theGUIManager.Push("Menu", nullptr, nullptr));
    OutputCapture capture;
    theGUIManager.WidgetsPrint();
    // Boxes are x, y, width and height on screen: Inner sits at 10 + 5 + 1 = 16 and 20 + 6 + 2 =
    // 28 with size 30 by 40, Panel shows Inner's box, and the layer spans 0 to 16 + 30 = 46 and 0
    // to 28 + 40 = 68. A hidden widget is still listed, and a parent can be enabled over a
    // disabled child.
    EXPECT_EQ("Widget: Menu type=LayerWidget box=0.00,0.00,46.00,68.00 visible=1 enabled=1\n"
              "Widget: Menu.Panel type=ContainerWidget box=16.00,28.00,30.00,40.00 visible=1 enabled=1\n"
              "Widget: Menu.Panel.Inner type=RecorderWidget box=16.00,28.00,30.00,40.00 visible=1 enabled=0\n"
              "Widget: Menu.Hidden type=RecorderWidget box=0.00,0.00,1.50,2.25 visible=0 enabled=1\n",
              capture.OutputGet());
}

namespace
{
    // A gamepad whose buttons the test holds.
    class TestGamepad : public GUIGamepad
    {
    public:
        bool SelectDownCheck() override { return select; }
        bool UpDownCheck() override { return up; }
        bool DownDownCheck() override { return down; }
        bool LeftDownCheck() override { return left; }
        bool RightDownCheck() override { return right; }
        // Flags the test sets and clears between Updates; each override above reports one of them.
        bool select = false, up = false, down = false, left = false, right = false;
    };
}

TEST_F(GUIManagerTest, GamepadMovesAlongTheFocusGridAndClicksWithSelect)
{
    LayerWrite("Grid", R"({"Children": [
        {"Name": "A", "Type": "Recorder", "Bounds": "0|0|10|10"},
        {"Name": "B", "Type": "Recorder", "Bounds": "0|0|10|10"},
        {"Name": "C", "Type": "Recorder", "Bounds": "0|0|10|10", "Enabled": false},
        {"Name": "D", "Type": "Recorder", "Bounds": "0|0|10|10"}
    ]})");
    GUIStart();
    ASSERT_TRUE(theGUIManager.Push("Grid", nullptr, nullptr));
    EXPECT_EQ(4, theGUIManager.GamepadFocusCountGet());  // 5 asks for more than there are
    // The test gamepad gets its focus index chosen before GamepadAdd hands it to the manager.
    TestGamepad* pad = AMBREL_NEW(HEAP_DEFAULT) TestGamepad();
    // The focus count is 4, so only indices 0 to 3 are accepted.
    EXPECT_FALSE(pad->GamepadFocusIndexSet(4, true));
    EXPECT_TRUE(pad->GamepadFocusIndexSet(0, true));
    theGUIManager.GamepadAdd(pad);

    // A B / C D, wrapping sideways only.
    const char* const grid[] = {"Grid.A", "Grid.B", "Grid.C", "Grid.D"};
    // Rows of two, A B over C D; the two flags let the grid wrap sideways but not vertically, so
    // left from A wraps round to B and up from A gives null.
    theGUIManager.FocusGridBuild(grid, 2, 2, false, true);
    EXPECT_EQ(WidgetGet("Grid.B"), WidgetGet("Grid.A")->NeighbourGet(Widget::DIRECTION_RIGHT));
    EXPECT_EQ(WidgetGet("Grid.B"), WidgetGet("Grid.A")->NeighbourGet(Widget::DIRECTION_LEFT));
    EXPECT_EQ(nullptr, WidgetGet("Grid.A")->NeighbourGet(Widget::DIRECTION_UP));
    EXPECT_EQ(WidgetGet("Grid.C"), WidgetGet("Grid.A")->NeighbourGet(Widget::DIRECTION_DOWN));

    theGUIManager.GamepadFocusPush();
    // Slot 0 is the index given to the gamepad above.
    theGUIManager.GamepadFocusSet(WidgetGet("Grid.A"), 0);
    EXPECT_EQ(WidgetGet("Grid.A"), theGUIManager.GamepadFocusGet(0));
    // Down from A: C is disabled and has no way further down, so A keeps it;
    // right goes to B; holding right repeats after 500 ms, every 100 ms.
    pad->down = true;
    theGUIManager.Update(16);
    pad->down = false;
    theGUIManager.Update(16);
    EXPECT_EQ(WidgetGet("Grid.A"), theGUIManager.GamepadFocusGet(0));
    pad->right = true;
    // The first Update with right held moves at once, from A to B.
    theGUIManager.Update(16);
    EXPECT_EQ(WidgetGet("Grid.B"), theGUIManager.GamepadFocusGet(0));
    // Counting from the move, 490 ms is short of 500, so there is no repeat; 490 + 16 = 506 passes
    // it, so the next Update repeats, and right from B wraps to A.
    theGUIManager.Update(490);
    EXPECT_EQ(WidgetGet("Grid.B"), theGUIManager.GamepadFocusGet(0));
    theGUIManager.Update(16);
    EXPECT_EQ(WidgetGet("Grid.A"), theGUIManager.GamepadFocusGet(0));
    pad->right = false;
    theGUIManager.Update(16);

    EventLog().clear();
    // Select is pressed and then released on the focused A, which gives PadPress and then
    // PadClick.
    pad->select = true;
    theGUIManager.Update(16);
    pad->select = false;
    theGUIManager.Update(16);
    EXPECT_EQ("A:PadPress A:PadClick", EventLogJoined());

    // A removed widget leaves the focus stacks.
    static_cast<ContainerWidget*>(WidgetGet("Grid"))->ChildRemoveByName("A");
    EXPECT_EQ(nullptr, theGUIManager.GamepadFocusGet(0));
    theGUIManager.Update(16);
}
