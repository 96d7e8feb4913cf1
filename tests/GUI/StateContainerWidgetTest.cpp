// State containers without a window: the first state, the named state, a
// name that is not a child, switching (shown and enabled only the state),
// no event when the state does not change, the native callback by path,
// and a state child that is removed.

#include "GUITestSupport.h"
#include "GUI/StateContainerWidget.h"
#include "support/OutputCapture.h"

using namespace Ambrel;

namespace
{
    class StateContainerWidgetTest : public GUITest::GUIFixture
    {
    protected:
        StateContainerWidget* Build(const char* stateKey)
        {
            // The state key is inserted before "Children", so callers end it with ", ". The three
            // Recorder children share the same bounds.
            std::string json = std::string(R"({"Children": [{"Name": "S", "Type": "StateContainer", )") + stateKey +
                               R"("Children": [
                {"Name": "A", "Type": "Recorder", "Bounds": "0|0|10|10"},
                {"Name": "B", "Type": "Recorder", "Bounds": "0|0|10|10"},
                {"Name": "C", "Type": "Recorder", "Bounds": "0|0|10|10"}]}]})";
            LayerWrite("L", json);
            GUIStart();
            EXPECT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
            return dynamic_cast<StateContainerWidget*>(WidgetGet("L.S"));
        }

        // "A:vis,en B:vis,en C:vis,en" for the three children.
        std::string Shown()
        {
            std::string text;
            for (const char* child : {"A", "B", "C"})
            {
                Widget* w = WidgetGet((std::string("L.S.") + child).c_str());
                // Each child adds its name and two digits, visible then enabled, with a space
                // between children.
                text += std::string(text.empty() ? "" : " ") + child + ":" + (w->VisibleCheck() ? "1" : "0") +
                        (w->EnabledCheck() ? "1" : "0");
            }
            return text;
        }
    };

    // A file-wide log shared by all tests; the switching test clears it before registering the
    // callback.
    std::vector<std::string> changes;
    void ChangeLog(Widget* newState, Widget* oldState, StateContainerWidget*, void*)
    {
        // Null states are written as "-", with the new state before "<" and the old one after it.
        changes.push_back(std::string(newState ? newState->NameGet() : "-") + "<" + (oldState ? oldState->NameGet() : "-"));
    }
}

TEST_F(StateContainerWidgetTest, WithoutStateTheFirstChildIsShownAndEnabledTheOthersNot)
{
    StateContainerWidget* s = Build("");
    ASSERT_TRUE(s);
    EXPECT_STREQ("A", s->StateNameGet());
    EXPECT_EQ("A:11 B:00 C:00", Shown());
    char value[32];
    // The value text is the state name in double quotes.
    ASSERT_TRUE(s->ValueTextGet(value, (int)sizeof(value)));
    EXPECT_STREQ("\"A\"", value);
}

TEST_F(StateContainerWidgetTest, StateNamesTheShownChildAndANameThatIsNoChildIsReported)
{
    StateContainerWidget* s = Build(R"("State": "B", )");
    ASSERT_TRUE(s);
    EXPECT_EQ("A:00 B:11 C:00", Shown());
    // The GUI is torn down before the layer is built again with a different state key.
    theGUIManager.Deinit();

    OutputCapture capture;
    s = Build(R"("State": "Nowhere", )");
    ASSERT_TRUE(s);
    EXPECT_TRUE(capture.WarningContains(
        "StateContainerWidget::Init -- Invalid \"State\" for widget \"S\".  \"Nowhere\" is not a child.\n"))
        << capture.WarningsGet();
    // An unknown name is reported and the first child is shown instead.
    EXPECT_EQ("A:11 B:00 C:00", Shown());
}

TEST_F(StateContainerWidgetTest, SwitchingShowsOneChildAndTellsOnlyRealChanges)
{
    StateContainerWidget* s = Build("");
    ASSERT_TRUE(s);
    changes.clear();
    // Setting by path succeeds only for a state container: a child path and a missing path both
    // return false.
    ASSERT_TRUE(StateContainerWidget::StateChangeFunctionSet("L.S", &ChangeLog, nullptr));
    EXPECT_FALSE(StateContainerWidget::StateChangeFunctionSet("L.S.A", &ChangeLog, nullptr));
    EXPECT_FALSE(StateContainerWidget::StateChangeFunctionSet("L.Nothing", &ChangeLog, nullptr));

    EXPECT_TRUE(s->StateSet("C"));
    EXPECT_EQ("A:00 B:00 C:11", Shown());
    // Setting the current state again still returns true, but logs nothing.
    EXPECT_TRUE(s->StateSet("C"));  // the same state: no event
    // An unknown name and a null name both return false and leave C as the state.
    EXPECT_FALSE(s->StateSet("Nowhere"));
    EXPECT_FALSE(s->StateSet(nullptr));
    EXPECT_STREQ("C", s->StateNameGet());
    // Clearing the state hides and disables every child and logs "-<C". The later switch to B is
    // logged as "B<-".
    s->StateSetWidget(nullptr);
    EXPECT_EQ("A:00 B:00 C:00", Shown());
    EXPECT_EQ(nullptr, s->StateNameGet());
    s->StateSetWidget(WidgetGet("L.S.B"));
    EXPECT_EQ((std::vector<std::string>{"C<A", "-<C", "B<-"}), changes);

    // Cleared by path: no more calls.
    ASSERT_TRUE(StateContainerWidget::StateChangeFunctionSet("L.S", nullptr, nullptr));
    s->StateSet("A");
    EXPECT_EQ(3u, changes.size());
}

TEST_F(StateContainerWidgetTest, RemovingTheStateChildLeavesNoState)
{
    StateContainerWidget* s = Build(R"("State": "B", )");
    ASSERT_TRUE(s);
    // The state is cleared as soon as the state child is removed, before it is destroyed.
    ASSERT_TRUE(s->ChildRemoveByName("B"));
    EXPECT_EQ(nullptr, s->StateGet());
    Frame(5, 5, false);  // the removed child is destroyed here
    char value[32];
    ASSERT_TRUE(s->ValueTextGet(value, (int)sizeof(value)));
    // With no state, the value text is a bare "-" without quotes.
    EXPECT_STREQ("-", value);
    EXPECT_TRUE(s->StateSet("C"));
    EXPECT_STREQ("C", s->StateNameGet());
}
