// Scroll boxes without a window: the bars follow the content and view
// sizes, the wheel scrolls by 30 pixels a notch times the coefficient,
// dragging and paging a bar scrolls the box, ScrollToShow picks the
// smallest scroll that shows an area (at once or animated), content paths
// and Lua tables skip the clip container, and damaged specifications are
// reported without harm.

#include "GUITestSupport.h"
#include "GUI/ScrollBoxClipContainerWidget.h"
#include "GUI/ScrollBoxWidget.h"
#include "GUI/ScrollbarWidget.h"
#include "GUI/SliderThumbWidget.h"
#include "data/ScriptManager.h"
#include "support/OutputCapture.h"

#include <string>

using namespace Ambrel;

namespace
{
    // A 200 x 100 view at (100, 100) on ten 30-pixel rows (content 200 x
    // 300), a vertical bar right of it (thumb 20 tall on an 80-pixel
    // travel) and a horizontal bar under it.
    std::string BoxLayer(int rows, const char* boxExtra = "")
    {
        std::string children;
        for (int i = 0; i < rows; i++)
            children += std::string(i ? "," : "") + "{\"Name\": \"Row" + std::to_string(i) +
                        "\", \"Type\": \"Recorder\", \"PositionOffset\": \"0|" + std::to_string(30 * i) +
                        "\", \"Bounds\": \"0|0|200|30\"}";
        return std::string(R"({"Children": [{"Name": "Box", "Type": "ScrollBox", "Position": "100|100", )") + boxExtra +
               R"("ClipContainer": {"ClipArea": "0|0|200|100", "Children": [)" + children + R"(]},
                "VerticalScrollbar": {"PositionOffset": "200|0", "Bounds": "0|0|20|100", "StepLarge": 50,
                    "Thumb": {"Bounds": "0|0|20|20", "PositionMaximumOffset": "0|80"}},
                "HorizontalScrollbar": {"PositionOffset": "0|100", "Bounds": "0|0|200|20",
                    "Thumb": {"Bounds": "0|0|20|20", "PositionMaximumOffset": "180|0"}}}]})";
    }

    class ScrollBoxTest : public GUITest::GUIFixture
    {
    protected:
        void Build(const std::string& json)
        {
            LayerWrite("L", json);
            GUIStart();
            ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
            box = dynamic_cast<ScrollBoxWidget*>(WidgetGet("L.Box"));
            ASSERT_NE(nullptr, box);
        }

        float ScrollY() { return box->ScrollPositionGet().y; }

        ScrollBoxWidget* box = nullptr;
    };
}

TEST_F(ScrollBoxTest, BarsFollowContentAndViewSizes)
{
    Build(BoxLayer(10));
    ScrollbarWidget* vertical = box->VerticalScrollbarGet();
    ScrollbarWidget* horizontal = box->HorizontalScrollbarGet();
    ASSERT_NE(nullptr, vertical);
    ASSERT_NE(nullptr, horizontal);
    EXPECT_TRUE(vertical->VerticalCheck());
    EXPECT_FALSE(horizontal->VerticalCheck());
    EXPECT_TRUE(vertical->VisibleCheck() && vertical->EnabledCheck());
    EXPECT_FLOAT_EQ(0, vertical->MinimumGet());
    EXPECT_FLOAT_EQ(200, vertical->MaximumGet());  // 300 of content in a 100 view
    EXPECT_FLOAT_EQ(0, vertical->ValueGet());
    // As wide as the view: no horizontal scrolling.
    EXPECT_FALSE(horizontal->VisibleCheck());
    EXPECT_FALSE(horizontal->EnabledCheck());
    // Without "Bounds" the box covers its view and its bars.
    EXPECT_EQ(Box2F(0, 0, 220, 120), box->BoundsGet());
    // The content starts at the view's top-left.
    EXPECT_EQ(Point2F(0, 0), box->ClipContainerGet()->PositionGet());

    // More content later (a table adding rows) updates the bars.
    box->ClipContainerGet()->BoundsSet(Box2F(0, 0, 400, 500));
    EXPECT_FLOAT_EQ(400, vertical->MaximumGet());
    EXPECT_TRUE(horizontal->VisibleCheck() && horizontal->EnabledCheck());
    EXPECT_FLOAT_EQ(200, horizontal->MaximumGet());
    // A taller view than content hides the bar again.
    box->ClipContainerGet()->ClipAreaSet(Box2F(0, 0, 400, 600));
    EXPECT_FALSE(vertical->VisibleCheck() || vertical->EnabledCheck());
    EXPECT_FLOAT_EQ(0, vertical->MaximumGet());
}

TEST_F(ScrollBoxTest, WheelScrollsThirtyPixelsANotchTimesTheCoefficientAndStopsAtTheEnds)
{
    Build(BoxLayer(10));
    ScrollbarWidget* vertical = box->VerticalScrollbarGet();
    struct Step
    {
        int notches;
        float scroll;
    };
    const Step steps[] = {{-1, 30}, {-2, 90}, {1, 60}, {5, 0}, {-10, 200}, {-1, 200}, {0, 200}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.notches);
        WheelFrame(150, 150, step.notches);
        EXPECT_FLOAT_EQ(step.scroll, ScrollY());
        EXPECT_FLOAT_EQ(step.scroll, vertical->ValueGet());
        EXPECT_FLOAT_EQ(80 * step.scroll / 200, vertical->ThumbGet()->PositionGet().y);
        EXPECT_FLOAT_EQ(100 - step.scroll, box->ClipContainerGet()->PositionGet().y + 100);
    }
    // Over a bar as well (the walk up finds the box).
    WheelFrame(310, 150, 1);
    EXPECT_FLOAT_EQ(170, ScrollY());
    // Outside the box nothing scrolls.
    WheelFrame(600, 150, 1);
    EXPECT_FLOAT_EQ(170, ScrollY());
}

TEST_F(ScrollBoxTest, CoefficientAndShortContent)
{
    Build(BoxLayer(10, R"("MouseScrollCoefficient": 0.5, )"));
    WheelFrame(150, 150, -1);
    EXPECT_FLOAT_EQ(15, ScrollY());
    theGUIManager.Pop();
    theGUIManager.Update(16);

    // One row in a 100-pixel view: nothing to scroll, the bar hides.
    LayerWrite("Short", BoxLayer(1));
    ASSERT_TRUE(theGUIManager.Push("Short", nullptr, nullptr));
    ScrollBoxWidget* shortBox = dynamic_cast<ScrollBoxWidget*>(WidgetGet("Short.Box"));
    ASSERT_NE(nullptr, shortBox);
    EXPECT_FALSE(shortBox->VerticalScrollbarGet()->VisibleCheck());
    EXPECT_FALSE(shortBox->VerticalScrollbarGet()->EnabledCheck());
    WheelFrame(150, 110, -1);
    EXPECT_FLOAT_EQ(0, shortBox->ScrollPositionGet().y);
}

TEST_F(ScrollBoxTest, DraggingAndPagingTheBarScrollTheBox)
{
    Build(BoxLayer(10));
    // Drag the thumb (at 300..320, 100..120) down by 40 of its 80 pixels.
    Frame(310, 105, true);
    Frame(310, 125, true);
    EXPECT_FLOAT_EQ(50, ScrollY());
    Frame(310, 145, true);
    EXPECT_FLOAT_EQ(100, ScrollY());
    Frame(310, 500, true);  // held past the end: the thumb stays on its track
    EXPECT_FLOAT_EQ(200, ScrollY());
    EXPECT_FLOAT_EQ(80, box->VerticalScrollbarGet()->ThumbGet()->PositionGet().y);
    Frame(310, 500, false);

    // A press on the track above the thumb pages up by the large step.
    Frame(310, 110, true);
    EXPECT_FLOAT_EQ(150, ScrollY());
    Frame(310, 110, false);
}

TEST_F(ScrollBoxTest, ScrollToShowMovesJustEnough)
{
    Build(BoxLayer(10));
    struct Case
    {
        float from;      // scroll y before
        Box2F area;      // content coordinates
        float expected;  // scroll y after
    };
    const Case cases[] = {
        {0, Box2F(0, 150, 200, 30), 80},    // below the view: its bottom to the view's bottom
        {100, Box2F(0, 50, 200, 30), 50},   // above: its top to the view's top
        {100, Box2F(0, 120, 200, 30), 100}, // inside: stays
        {0, Box2F(0, 50, 200, 150), 50},    // larger than the view, starting below its top
        {180, Box2F(0, 50, 200, 150), 100}, // larger, the view sticking out below it
        {60, Box2F(0, 40, 200, 150), 60},   // larger and the view inside it: stays
        {0, Box2F(0, 70, 200, 100), 70},    // same size: aligned
        {30, Box2F(0, 400, 10, 10), 30},    // outside the content: nothing
        {30, Box2F(0, 300, 10, 10), 30},    // touching only its edge: nothing
        {30, Box2F(0, 290, 200, 30), 200},  // cut to the content, then kept inside the range
        {30, Box2F(-50, -50, 100, 60), 0},  // cut to the content's top
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.area.y << "+" << c.area.height);
        box->ScrollPositionSet(0, c.from);
        box->ScrollToShow(c.area);
        EXPECT_FLOAT_EQ(c.expected, ScrollY());
        EXPECT_FLOAT_EQ(0, box->ScrollPositionGet().x);
    }
}

TEST_F(ScrollBoxTest, AnimatedScrollRunsItsCourseUnlessTheUserScrolls)
{
    Build(BoxLayer(10));
    box->ScrollToShowAnimated(Box2F(0, 270, 200, 30), 200, nullptr);
    EXPECT_TRUE(box->ScrollAnimationActiveCheck());
    EXPECT_FLOAT_EQ(0, ScrollY());
    theGUIManager.Update(100);
    EXPECT_FLOAT_EQ(100, ScrollY());  // linear: half way to 200
    EXPECT_FLOAT_EQ(100, box->VerticalScrollbarGet()->ValueGet());
    theGUIManager.Update(150);
    EXPECT_FLOAT_EQ(200, ScrollY());
    EXPECT_FALSE(box->ScrollAnimationActiveCheck());

    // The wheel takes over from a running animation.
    box->ScrollToShowAnimated(Box2F(0, 0, 200, 30), 1000, nullptr);
    theGUIManager.Update(100);
    float during = ScrollY();
    EXPECT_LT(during, 200);
    WheelFrame(150, 150, -1);
    EXPECT_FALSE(box->ScrollAnimationActiveCheck());
    float after = ScrollY();
    theGUIManager.Update(100);
    EXPECT_FLOAT_EQ(after, ScrollY());
}

TEST_F(ScrollBoxTest, ContentPathsAndLuaTablesSkipTheClipContainer)
{
    LayerWrite("L", BoxLayer(3));
    ASSERT_TRUE(theScripts.Init(HEAP_DEFAULT, theFileManager));
    theGUIManager.Init(false, 5, true);
    theGUIManager.WidgetCreatorRegister("Recorder", &GUITest::RecorderCreate);
    ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
    Widget* row = WidgetGet("L.Box.Row1");
    ASSERT_NE(nullptr, row);
    EXPECT_STREQ("ScrollBoxClipContainerWidget", row->ParentGet()->TypeNameGet());
    EXPECT_STREQ("GUI.L.Box.Row1", row->ScriptPathGet());
    EXPECT_FALSE(theScripts.ExpressionNilCheckf("GUI.L.Box.Row1"));
    EXPECT_TRUE(theScripts.ExpressionNilCheckf("GUI.L.Box.ClipContainer"));
    EXPECT_TRUE(theScripts.ExpressionNilCheckf("GUI.L.Box.VerticalScrollbar"));
    // The box's own parts are still found by their names.
    EXPECT_NE(nullptr, dynamic_cast<ScrollbarWidget*>(WidgetGet("L.Box.VerticalScrollbar")));
    EXPECT_EQ(nullptr, WidgetGet("L.Box.Row7"));
    theGUIManager.Deinit();
    theScripts.Deinit();

    // A clip container on its own has no table path.
    OutputCapture capture;
    ScrollBoxClipContainerWidget* orphan = AMBREL_NEW(HEAP_DEFAULT) ScrollBoxClipContainerWidget();
    orphan->Init("Lonely", nullptr);
    EXPECT_EQ(nullptr, orphan->EventHandlerTableBuild(0));
    EXPECT_TRUE(capture.WarningContains(
        "ScrollBoxClipContainerWidget::EventHandlerTableBuild parent not defined for widget \"Lonely\"."));
    orphan->Deinit();
    delete orphan;
}
