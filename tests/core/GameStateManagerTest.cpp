/*
 * Checks the game state manager's stack and its deferred change protocol using recording states
 * whose every callback appends to one shared call list. Requests that change the top of the stack
 * only mark a change pending. The actual handover runs inside Update, the frame's safe point, and
 * only once no blocker is held: DeinitPrepare and Deinit of the leaving state, a
 * GameStatePostDeinit event, then Init of the entering state. Each test starts with a fresh event
 * manager carrying the post-deinit listener and a reset clock, and tears the manager down before
 * the event manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Assert.h"
#include "core/Clock.h"
#include "core/EventManager.h"
#include "core/GameState.h"
#include "core/GameStateManager.h"

using namespace Ambrel;

namespace
{
    // Shared, ordered log of state callbacks and post-deinit events. Tests clear it before the
    // step they want to inspect, because setup calls such as Init also log into it.
    std::vector<std::string> calls;

    // Records every call the manager makes on it.
    class RecordingState : public GameState
    {
    public:
        explicit RecordingState(const char* stateName) : name(stateName) {}

        // Logs first, then may request a push from inside Init. This exercises a change requested
        // while the manager is already carrying one out.
        void Init() override
        {
            calls.push_back(name + ".Init");
            if (pushOnInit)
                theGameStateManager.Push(pushOnInit);
        }
        void DeinitPrepare() override { calls.push_back(name + ".DeinitPrepare"); }
        void Deinit() override { calls.push_back(name + ".Deinit"); }
        void UpdateEarly() override { calls.push_back(name + ".UpdateEarly"); }
        void Update() override { calls.push_back(name + ".Update"); }
        void Draw() override { calls.push_back(name + ".Draw"); }
        void OnLanguageChange() override { calls.push_back(name + ".OnLanguageChange"); }

        std::string name;
        // State to push when this one is initialised; null means Init only logs.
        GameState* pushOnInit = nullptr;
    };

    // Logs the GameStatePostDeinit event as a bare entry, so its position between one state's
    // Deinit and the next state's Init can be checked.
    struct PostDeinitListener
    {
        void OnPostDeinit() { calls.push_back("PostDeinit"); }
    };

    int assertionCount = 0;
    // Assertion handler that counts failures instead of stopping, so out-of-range calls can be
    // made and the test can carry on.
    void AssertionCount(const char*, const char*, int)
    {
        assertionCount++;
    }

    class GameStateManagerTest : public testing::Test
    {
    protected:
        // The event manager must be up before the listener is registered. The clock is reset so
        // its delta-skip flag reflects only what the manager does in the test.
        void SetUp() override
        {
            calls.clear();
            assertionCount = 0;
            theEventManager.Init(HEAP_DEFAULT);
            theEventManager.Register("GameStatePostDeinit", &listener, &PostDeinitListener::OnPostDeinit, 0);
            theClock.Init();
        }

        void TearDown() override
        {
            // The manager goes down first, while the event manager can still deliver whatever
            // Deinit announces.
            theGameStateManager.Deinit();
            theEventManager.Deinit();
        }

        // Runs one frame's safe point and returns what it called.
        std::vector<std::string> Frame()
        {
            // Clearing first makes the returned list hold only this Update's calls.
            calls.clear();
            theGameStateManager.Update();
            return calls;
        }

        typedef std::vector<std::string> Calls;
        PostDeinitListener listener;
        // The manager hands these states back through StateGet, so they must outlive it; TearDown
        // runs before the fixture members are destroyed.
        RecordingState a{"A"};
        RecordingState b{"B"};
        RecordingState c{"C"};
    };
}

// Init with a state enters it at once, with no pending change, and sets the clock's delta skip.
// Update then runs only UpdateEarly; Update and Draw come through StateUpdate and StateDraw
// separately.
TEST_F(GameStateManagerTest, InitMakesTheFirstStateCurrentAtOnce)
{
    theGameStateManager.Init(&a, 32, HEAP_DEFAULT);
    EXPECT_EQ(Calls({"A.Init"}), calls);
    EXPECT_EQ(&a, theGameStateManager.CurrentGet());
    EXPECT_EQ(&a, theGameStateManager.StateGet(0));
    EXPECT_FALSE(theGameStateManager.ChangePendingCheck());
    EXPECT_TRUE(theClock.DeltaSkipPendingCheck());

    EXPECT_EQ(Calls({"A.UpdateEarly"}), Frame());
    calls.clear();
    theGameStateManager.StateUpdate();
    theGameStateManager.StateDraw();
    EXPECT_EQ(Calls({"A.Update", "A.Draw"}), calls);
}

TEST_F(GameStateManagerTest, PushAndPopChangeOnlyAtTheSafePointWithoutBlockers)
{
    theGameStateManager.Init(&a, 32, HEAP_DEFAULT);

    // A leaving state holds the change back until its exit has finished.
    theGameStateManager.BlockerAdd();
    // With a blocker held, the push stays pending and A stays current across frames.
    theGameStateManager.Push(&b);
    EXPECT_TRUE(theGameStateManager.ChangePendingCheck());
    EXPECT_EQ(&a, theGameStateManager.CurrentGet());
    // Clears the skip flag left by entering A, so the following check proves that waiting frames
    // do not set it.
    theClock.Init();
    EXPECT_EQ(Calls({"A.UpdateEarly"}), Frame());
    EXPECT_EQ(Calls({"A.UpdateEarly"}), Frame());
    EXPECT_FALSE(theClock.DeltaSkipPendingCheck());

    theGameStateManager.BlockerRemove();
    // Once the blocker is gone, one Update leaves A fully, announces the change, enters B and runs
    // B's UpdateEarly in that same frame.
    EXPECT_EQ(Calls({"A.DeinitPrepare", "A.Deinit", "PostDeinit", "B.Init", "B.UpdateEarly"}), Frame());
    EXPECT_EQ(&b, theGameStateManager.CurrentGet());
    EXPECT_FALSE(theGameStateManager.ChangePendingCheck());
    EXPECT_TRUE(theClock.DeltaSkipPendingCheck());
    // With the skip pending, the clock's next Update reports a frame time of 0.
    theClock.Update();
    EXPECT_EQ(0, theClock.FrameTimeGet());
    // Pushing keeps A below B rather than replacing it.
    EXPECT_EQ(2, theGameStateManager.StackSizeGet());

    // The state below becomes current again when the pushed one is popped.
    theGameStateManager.Pop();
    // The state below is entered afresh with Init, not resumed.
    EXPECT_EQ(Calls({"B.DeinitPrepare", "B.Deinit", "PostDeinit", "A.Init", "A.UpdateEarly"}), Frame());
    EXPECT_EQ(&a, theGameStateManager.CurrentGet());
}

TEST_F(GameStateManagerTest, PopOfTheLastStateLeavesNoCurrentStateAndStillAnnouncesEveryChange)
{
    theGameStateManager.Init(&a, 32, HEAP_DEFAULT);
    // Popping the last state and then popping the empty stack leads to a single handover in the
    // next frame, with one PostDeinit.
    theGameStateManager.Pop();
    theGameStateManager.Pop();  // empty stack: only requests a change
    EXPECT_EQ(Calls({"A.DeinitPrepare", "A.Deinit", "PostDeinit"}), Frame());
    EXPECT_EQ(nullptr, theGameStateManager.CurrentGet());

    // A change without a current state is still announced.
    theGameStateManager.Pop();
    // A change with nothing current emits only the event; the following frame has nothing pending
    // and calls nothing.
    EXPECT_EQ(Calls({"PostDeinit"}), Frame());
    EXPECT_EQ(Calls({}), Frame());

    // Nothing current: nothing to leave at shut-down.
    calls.clear();
    // Deinit with no current state makes no calls and emits no event.
    theGameStateManager.Deinit();
    EXPECT_EQ(Calls({}), calls);
}

TEST_F(GameStateManagerTest, DeinitLeavesTheCurrentStateOnceEvenWithAChangePending)
{
    theGameStateManager.Init(&a, 32, HEAP_DEFAULT);
    theGameStateManager.BlockerAdd();
    theGameStateManager.Push(&b);
    calls.clear();
    // Deinit leaves A once and drops the still-pending push, so B is never initialised and the
    // stack ends empty.
    theGameStateManager.Deinit();
    EXPECT_EQ(Calls({"A.DeinitPrepare", "A.Deinit", "PostDeinit"}), calls);
    EXPECT_EQ(nullptr, theGameStateManager.CurrentGet());
    EXPECT_EQ(0, theGameStateManager.StackSizeGet());

    calls.clear();
    // A second Deinit and an Update after shut-down both do nothing.
    theGameStateManager.Deinit();
    theGameStateManager.Update();
    EXPECT_EQ(Calls({}), calls);
}

TEST_F(GameStateManagerTest, AChangeRequestedByInitIsCarriedOutInTheSameFrame)
{
    // C hands over to B as soon as it becomes current.
    c.pushOnInit = &b;
    // Init with null starts with no current state and makes no calls.
    theGameStateManager.Init(nullptr, 32, HEAP_DEFAULT);
    EXPECT_EQ(nullptr, theGameStateManager.CurrentGet());
    EXPECT_EQ(Calls({}), calls);

    theGameStateManager.Push(&c);
    // Leaving "nothing" still emits PostDeinit. C's Init then pushes B, and the manager leaves C
    // and enters B within the same Update, so only B gets UpdateEarly.
    EXPECT_EQ(Calls({"PostDeinit", "C.Init", "C.DeinitPrepare", "C.Deinit", "PostDeinit", "B.Init", "B.UpdateEarly"}),
              Frame());
    EXPECT_EQ(&b, theGameStateManager.CurrentGet());
}

TEST_F(GameStateManagerTest, StackEditing)
{
    theGameStateManager.Init(&a, 32, HEAP_DEFAULT);
    theGameStateManager.Push(&b);
    Frame();

    // Inserting below does not request a change.
    theGameStateManager.InsertBelow(&b, &c);
    EXPECT_FALSE(theGameStateManager.ChangePendingCheck());
    ASSERT_EQ(3, theGameStateManager.StackSizeGet());
    EXPECT_EQ(&a, theGameStateManager.StateGet(0));
    EXPECT_EQ(&c, theGameStateManager.StateGet(1));
    EXPECT_EQ(&b, theGameStateManager.StateGet(2));
    EXPECT_EQ(nullptr, theGameStateManager.StateGet(3));
    EXPECT_EQ(nullptr, theGameStateManager.StateGet(-1));

    // Not on the stack: nothing happens.
    RecordingState d("D");
    // A reference state not on the stack is ignored, so the size stays 3.
    theGameStateManager.InsertBelow(&d, &d);
    EXPECT_EQ(3, theGameStateManager.StackSizeGet());

    // Removal happens at once, so the entries above shift down. It also marks a change pending,
    // even though the removed state was not current.
    theGameStateManager.RemoveAt(0);
    EXPECT_TRUE(theGameStateManager.ChangePendingCheck());
    EXPECT_EQ(&c, theGameStateManager.StateGet(0));
    EXPECT_EQ(&b, theGameStateManager.StateGet(1));

    // Out of range: the check fires and nothing is removed.
    AssertionHandler previous = AssertionHandlerSet(AssertionCount);
    theGameStateManager.RemoveAt(2);
    theGameStateManager.RemoveAt(-1);
    AssertionHandlerSet(previous);
    EXPECT_GE(assertionCount, 2);
    EXPECT_EQ(2, theGameStateManager.StackSizeGet());

    // A push of nothing re-initialises the top of the stack.
    theGameStateManager.Push(nullptr);
    EXPECT_EQ(Calls({"B.DeinitPrepare", "B.Deinit", "PostDeinit", "B.Init", "B.UpdateEarly"}), Frame());

    theGameStateManager.Clear();
    // Clear leaves only the current state B; C, which was never entered, gets no calls.
    EXPECT_EQ(Calls({"B.DeinitPrepare", "B.Deinit", "PostDeinit"}), Frame());
    EXPECT_EQ(nullptr, theGameStateManager.CurrentGet());
}

TEST_F(GameStateManagerTest, LanguageChangeReachesOnlyTheCurrentState)
{
    // B's push has not been carried out yet, so A is still current and alone receives the event.
    // After Deinit the manager no longer reacts to it.
    theGameStateManager.Init(&a, 32, HEAP_DEFAULT);
    theGameStateManager.Push(&b);
    calls.clear();
    theEventManager.Trigger("OnLanguageChange", nullptr);
    EXPECT_EQ(Calls({"A.OnLanguageChange"}), calls);

    theGameStateManager.Deinit();
    calls.clear();
    theEventManager.Trigger("OnLanguageChange", nullptr);
    EXPECT_EQ(Calls({}), calls);
}
