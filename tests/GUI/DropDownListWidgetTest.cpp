// Drop-down lists without a window: opening and closing, choosing by
// pointer and keyboard, the selection events, items from text keys that
// follow the language, the Lua events with GUI scripting on.

#include <string>
#include <vector>

#include "GUITestSupport.h"
#include "GUI/DropDownListItemButtonWidget.h"
#include "GUI/DropDownListOpenButtonWidget.h"
#include "GUI/DropDownListWidget.h"
#include "GUI/ScrollBoxWidget.h"
#include "data/Language.h"
#include "data/ScriptManager.h"
#include "data/TextManager.h"
#include "input/KeyboardManager.h"
#include "platform/PlatformMessagePump.h"
#include "support/OutputCapture.h"

using namespace Ambrel;

namespace
{
    // A list at (400, 100): the open button 150 x 20, below it a view of
    // 150 x 60 (three items of 20), and a press button elsewhere.
    const char* const listLayer = R"({"Children": [
        {"Name": "List", "Type": "DropDownList", "Position": "400|100",
         "OpenButton": {"Bounds": "0|0|150|20"},
         "ScrollBox": {"PositionOffset": "0|20", "ClipContainer": {"ClipArea": "0|0|150|60"}},
         "ItemTemplate": {"Bounds": "0|0|150|20"}},
        {"Name": "Elsewhere", "Type": "Recorder", "Position": "0|0", "Bounds": "0|0|100|100"}
    ]})";

    // All three callbacks append to this one string, so the tests check both which events fired
    // and in what order. SetUp clears it.
    std::string eventLog;
    void SelectionLog(DropDownListWidget*, DropDownListItemButtonWidget* itemNew, DropDownListItemButtonWidget* itemOld, bool fromUser, void*)
    {
        // Each entry is "select new,old", with "-" for a null item and ",user" when fromUser is
        // set, followed by a space: a first choice of "normal" by the pointer logs "select
        // normal,-,user ".
        eventLog += std::string("select ") + (itemNew ? itemNew->NameGet() : "-") + "," + (itemOld ? itemOld->NameGet() : "-") + (fromUser ? ",user " : " ");
    }
    void ChangeLog(DropDownListWidget*, DropDownListItemButtonWidget* itemNew, DropDownListItemButtonWidget* itemOld, bool fromUser, void*)
    {
        eventLog += std::string("change ") + (itemNew ? itemNew->NameGet() : "-") + "," + (itemOld ? itemOld->NameGet() : "-") + (fromUser ? ",user " : " ");
    }
    void OpenLog(DropDownListWidget*, bool open, void*) { eventLog += open ? "open " : "close "; }

    class DropDownListWidgetTest : public GUITest::GUIFixture
    {
    protected:
        void SetUp() override
        {
            GUIFixture::SetUp();
            eventLog.clear();
            // The pump and the keyboard are reset so that keys from an earlier test cannot carry
            // into this one.
            PlatformMessagePumpReset();
            theKeyboardManager.Init();
        }

        void TearDown() override
        {
            PlatformMessagePumpReset();
            theKeyboardManager.Init();
            // Teardown runs in the reverse of ListBuild's order: the GUI goes down before the
            // scripts it was started with and before the text manager.
            theGUIManager.Deinit();
            if (scriptsStarted)
                theScripts.Deinit();
            if (textStarted)
            {
                // The language is set back to English before the text manager goes down, so the
                // next test starts in English.
                LanguageSet(LANGUAGE_ENGLISH);
                theTextManager.Deinit();
            }
            GUIFixture::TearDown();
        }

        DropDownListWidget* ListBuild(bool scripting = false)
        {
            LayerWrite("L", listLayer);
            if (scripting)
            {
                EXPECT_TRUE(theScripts.Init(HEAP_DEFAULT, theFileManager));
                scriptsStarted = true;
            }
            theGUIManager.Init(false, 5, scripting);
            // The layer's "Elsewhere" widget has this type, so the creator must be registered
            // before Push.
            theGUIManager.WidgetCreatorRegister("Recorder", &GUITest::RecorderCreate);
            EXPECT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
            // A wrong or missing widget gives null, which every test asserts on before going
            // further.
            DropDownListWidget* list = dynamic_cast<DropDownListWidget*>(WidgetGet("L.List"));
            if (list)
            {
                // Four items of 20 against a 60-high view, so the list has to scroll.
                list->ItemAdd("easy", "Easy", DropDownListWidget::TEXT_LITERAL);
                list->ItemAdd("normal", "Normal", DropDownListWidget::TEXT_LITERAL);
                list->ItemAdd("hard", "Hard", DropDownListWidget::TEXT_LITERAL);
                list->ItemAdd("insane", "Insane", DropDownListWidget::TEXT_LITERAL);
                list->SelectionFunctionSet(SelectionLog, nullptr);
                list->SelectionChangeFunctionSet(ChangeLog, nullptr);
                list->OpenChangeFunctionSet(OpenLog, nullptr);
            }
            // One frame, so that the layer is laid out before the test clicks.
            Frame(0, 0, false);
            return list;
        }

        void KeysFrame(std::initializer_list<int> down, int t = 16)
        {
            // Every watched code gets a down or an up message on every call, so any code left out
            // of down is released.
            static const int watched[] = {13, 33, 34, 38, 40, 164, 165};
            for (int code : watched)
            {
                bool isDown = false;
                for (int d : down)
                    isDown = isDown || (d == code);
                PlatformMessagePost(nullptr, isDown ? WM_KEYDOWN : WM_KEYUP, (uintptr_t)code, 0);
            }
            WindowMessage message;
            // The pump is emptied with PM_REMOVE before the keyboard manager updates.
            while (PlatformMessagePeek(&message, PM_REMOVE))
            {
            }
            theKeyboardManager.Update(true);
            Frame(0, 0, false, false, t);
        }

        bool scriptsStarted = false;
        bool textStarted = false;
    };
}

TEST_F(DropDownListWidgetTest, StartsClosedOpensOnTheButtonAndAReleaseOnAnItemChoosesIt)
{
    DropDownListWidget* list = ListBuild();
    ASSERT_NE(nullptr, list);
    EXPECT_FALSE(list->OpenGet());
    EXPECT_FALSE(list->ScrollBoxGet()->VisibleCheck());
    EXPECT_EQ(4, list->ItemCountGet());
    EXPECT_EQ(2, list->PageSizeGet());
    // Items are stacked 20 apart from 0, so item 2 sits at 40.
    EXPECT_EQ(40.0f, list->ItemGet(2)->PositionGet().y);
    // Closed, the place of the items is not the list's.
    Click(420, 150);
    EXPECT_EQ("", eventLog);

    // The point (420, 110) lies inside the open button, which spans 400 to 550 and 100 to 120.
    Click(420, 110);
    EXPECT_TRUE(list->OpenGet());
    EXPECT_TRUE(list->OpenButtonGet()->OnCheck());
    EXPECT_TRUE(list->ScrollBoxGet()->VisibleCheck() && list->ScrollBoxGet()->EnabledCheck());
    // The view starts at y 120, so y 145 falls in its second row, 140 to 160: item 1, "normal".
    Click(420, 100 + 20 + 20 + 5);
    EXPECT_FALSE(list->OpenGet());
    EXPECT_STREQ("normal", list->SelectionNameGet());
    EXPECT_EQ(1, list->SelectionIndexGet());
    EXPECT_STREQ("Normal", list->OpenButtonGet()->TextGet());
    // Opening, closing, then the change event before the selection event.
    EXPECT_EQ("open close change normal,-,user select normal,-,user ", eventLog);

    // The open button toggles; choosing the selected item again is a
    // selection but no change.
    eventLog.clear();
    Click(420, 110);
    Click(420, 110);
    EXPECT_EQ("open close ", eventLog);
    eventLog.clear();
    Click(420, 110);
    // The release is on the already-selected "normal", so only a selection event is logged, with
    // the same item as new and old.
    Click(420, 145);
    EXPECT_EQ("open close select normal,normal,user ", eventLog);

    // A press outside closes without choosing; so does a press on nothing.
    eventLog.clear();
    Click(420, 110);
    // This press lands on the "Elsewhere" widget; (900, 700) below lands on no widget at all.
    Click(50, 50);
    EXPECT_FALSE(list->OpenGet());
    Click(420, 110);
    Click(900, 700);
    EXPECT_FALSE(list->OpenGet());
    EXPECT_EQ("open close open close ", eventLog);
    EXPECT_STREQ("normal", list->SelectionNameGet());

    // The list closes when it stops taking input.
    Click(420, 110);
    // Disabling takes effect on the next frame.
    list->EnabledSet(false);
    Frame(0, 0, false);
    EXPECT_FALSE(list->OpenGet());
}

TEST_F(DropDownListWidgetTest, HoverHighlightsAndTheKeysChooseTheHighlightedItem)
{
    DropDownListWidget* list = ListBuild();
    ASSERT_NE(nullptr, list);
    Click(420, 110);
    // A hovering pointer that moves onto an item highlights it.
    Frame(420, 165, false);
    EXPECT_STREQ("hard", list->HighlightGet() ? list->HighlightGet()->NameGet() : "-");
    EXPECT_TRUE(list->ItemGet(2)->OnCheck());
    Frame(420, 125, false);
    EXPECT_STREQ("easy", list->HighlightGet()->NameGet());
    EXPECT_FALSE(list->ItemGet(2)->OnCheck());

    // The list has the focus from the press on its button.
    EXPECT_TRUE(list->FocusCheck());
    // Each key frame is followed by an empty frame, so every press is a fresh one. The second key
    // takes the highlight from "normal" to the last item.
    KeysFrame({40});
    KeysFrame({});
    KeysFrame({34});
    KeysFrame({});
    EXPECT_STREQ("insane", list->HighlightGet()->NameGet());
    // The view follows the highlight: item 3 ends at 80, the view is 60.
    EXPECT_EQ(20.0f, list->ScrollBoxGet()->ScrollPositionGet().y);
    KeysFrame({38});
    KeysFrame({});
    eventLog.clear();
    // With the second code also held, the list stays open; the plain key alone then chooses the
    // highlighted item.
    KeysFrame({13, 165});
    KeysFrame({});
    EXPECT_TRUE(list->OpenGet());
    KeysFrame({13});
    KeysFrame({});
    EXPECT_FALSE(list->OpenGet());
    EXPECT_STREQ("hard", list->SelectionNameGet());
    // A choice made with the keys is reported as coming from the user, just like a click.
    EXPECT_EQ("close change hard,-,user select hard,-,user ", eventLog);

    // Keys do nothing while the list is closed.
    KeysFrame({40});
    KeysFrame({});
    EXPECT_STREQ("hard", list->HighlightGet()->NameGet());
}

TEST_F(DropDownListWidgetTest, ItemsComeAndGoAndTheSelectionIsClearedWithThem)
{
    DropDownListWidget* list = ListBuild();
    ASSERT_NE(nullptr, list);
    // A known name returns true and an unknown one returns false; the out-of-range index 9 that
    // follows leaves the selection unchanged.
    EXPECT_TRUE(list->SelectionSetByName("hard", false));
    EXPECT_FALSE(list->SelectionSetByName("nope", false));
    list->SelectionSet(9, false);
    EXPECT_STREQ("hard", list->SelectionNameGet());
    eventLog.clear();
    // Removing the selected item clears the selection and empties the button text. The events
    // report a null new item and "hard" as the old one, without the user flag.
    EXPECT_TRUE(list->ItemRemoveByName("hard"));
    EXPECT_EQ(nullptr, list->SelectionNameGet());
    EXPECT_STREQ("", list->OpenButtonGet()->TextGet());
    EXPECT_EQ("change -,hard select -,hard ", eventLog);
    EXPECT_EQ(3, list->ItemCountGet());
    // The remaining items close up, so "insane" moves to 40.
    EXPECT_EQ(40.0f, list->ItemGet(2)->PositionGet().y);
    EXPECT_FALSE(list->ItemRemoveByName("hard"));
    // ItemsClear also drops the highlight.
    list->HighlightSet(list->ItemGet(0));
    list->ItemsClear();
    EXPECT_EQ(0, list->ItemCountGet());
    EXPECT_EQ(nullptr, list->HighlightGet());
    // After one frame, the removed item widgets have left the destroy queue.
    Frame(0, 0, false);
    EXPECT_TRUE(theGUIManager.DestroyQueueEmptyCheck());
}

TEST_F(DropDownListWidgetTest, AnItemFromATextKeyMakesTheOpenButtonFollowTheLanguage)
{
    // The English and French texts are written into the fixture's folder before the text manager
    // starts.
    folder.Write("Text/English/Text.json", R"({"Hard": "Hard", "Easy": "Easy"})");
    folder.Write("Text/French/Text.json", R"({"Hard": "Difficile", "Easy": "Facile"})");
    ASSERT_TRUE(theTextManager.Init());
    textStarted = true;
    DropDownListWidget* list = ListBuild();
    ASSERT_NE(nullptr, list);
    // With TEXT_KEY, "Hard" is looked up as a key instead of being shown as it stands.
    list->ItemAdd("keyed", "Hard", DropDownListWidget::TEXT_KEY);
    list->SelectionSetByName("keyed", false);
    EXPECT_STREQ("Hard", list->OpenButtonGet()->TextGet());
    EXPECT_STREQ("Hard", list->OpenButtonGet()->TextKeyGet());
    LanguageSet(LANGUAGE_FRENCH);
    EXPECT_STREQ("Difficile", list->OpenButtonGet()->TextGet());
    // A literal item afterwards drops the key.
    list->SelectionSetByName("easy", false);
    LanguageSet(LANGUAGE_ENGLISH);
    EXPECT_STREQ("Easy", list->OpenButtonGet()->TextGet());
    EXPECT_EQ(nullptr, list->OpenButtonGet()->TextKeyGet());
}

TEST_F(DropDownListWidgetTest, ScriptEventsNameTheItemsAsLuaStrings)
{
    DropDownListWidget* list = ListBuild(true);
    ASSERT_NE(nullptr, list);
    ASSERT_TRUE(theScripts.Execute("Events = ''\n"
                                   "GUI.L.List.OnSelection = function(n, o, u) Events = Events .. 'sel:' .. tostring(n) .. ',' .. tostring(o) .. ',' .. tostring(u) .. ' ' end\n"
                                   "GUI.L.List.OnSelectionChange = function(n, o, u) Events = Events .. 'chg:' .. tostring(n) .. ',' .. tostring(o) .. ',' .. tostring(u) .. ' ' end\n"));
    // A name containing an apostrophe and quotes checks that the name reaches Lua unchanged.
    list->ItemAdd("it's \"odd\"", "Odd", DropDownListWidget::TEXT_LITERAL);
    // fromUser false appears as false, and a missing old item appears as nil.
    list->SelectionSetByName("easy", false);
    list->SelectionSetByName("it's \"odd\"", true);
    // Choosing the same item again logs only a selection event, with no change event.
    list->SelectionSetByName("it's \"odd\"", true);
    EXPECT_STREQ("chg:easy,nil,false sel:easy,nil,false chg:it's \"odd\",easy,true sel:it's \"odd\",easy,true sel:it's \"odd\",it's \"odd\",true ",
                 theScripts.StringGet("_G", "Events"));
}
