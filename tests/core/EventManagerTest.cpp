/*
 * Tests EventManager, which keeps, for each event name, a list of registrations with priorities
 * and calls them when the event is triggered. The tests cover priority order, sorting on Update,
 * TriggerUntil stopping at a result, how long reserved and unreserved events live, unregistering
 * by registration, by name or by owner, the EventID hash, and changes made from inside a trigger.
 * Each fixture test gets its own manager, initialised on the default heap and released in
 * TearDown, plus a calls vector. Receiver appends its name to calls and can run an action with
 * access to the manager and a target registration. ResultRegistration returns a fixed result for
 * TriggerUntil.
 */
#include "core/Event.h"
#include "core/EventID.h"
#include "core/EventManager.h"
#include "core/EventRegistration.h"
#include "core/Memory.h"

#include "OutputCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ambrel;

namespace
{
    class EventManagerTest : public ::testing::Test
    {
    protected:
        // ASSERT_TRUE in SetUp stops the test body from running on a manager that failed to
        // initialise.
        void SetUp() override { ASSERT_TRUE(events.Init(HEAP_DEFAULT)); }
        void TearDown() override { events.Deinit(); }

        EventManager events;
        std::vector<std::string> calls;
    };

    // A receiver that logs its calls and can run an action inside the call.
    struct Receiver
    {
        std::string name;
        std::vector<std::string>* calls;
        EventManager* events;
        // A plain function pointer, so the tests use lambdas without captures and reach the
        // manager through self.
        void (*action)(Receiver* self) = nullptr;
        // Used by the actions in the tests as the registration to unregister, or as a marker that
        // a registration has already been added.
        EventRegistration* target = nullptr;

        void OnEvent()
        {
            calls->push_back(name);
            if (action)
            {
                action(this);
            }
        }
    };

    // A registration with a chosen result, for TriggerUntil.
    class ResultRegistration : public EventRegistration
    {
    public:
        ResultRegistration(int priority, int result, std::vector<std::string>* calls, const char* name)
            : EventRegistration(priority), result(result), calls(calls), name(name)
        {
        }
        int Call(void*) override
        {
            calls->push_back(name);
            return result;
        }
        // Every ResultRegistration in a test reports the calls vector as its owner, so all of them
        // share one owner.
        void* OwnerGet() const override { return calls; }

    private:
        int result;
        std::vector<std::string>* calls;
        const char* name;
    };

    std::string Joined(const std::vector<std::string>& calls)
    {
        std::string text;
        for (const std::string& call : calls)
        {
            // Joins the names with single spaces, with no leading or trailing space.
            text += text.empty() ? call : " " + call;
        }
        return text;
    }
}

TEST_F(EventManagerTest, HigherPriorityIsCalledFirstWhateverTheRegistrationOrder)
{
    struct Case
    {
        std::vector<int> priorities;
        const char* expected;
    };
    const Case cases[] = {
        {{5, 1}, "p5 p1"},
        {{1, 5}, "p5 p1"},
        {{3, -1, 4, 0, 9, 2, 6}, "p9 p6 p4 p3 p2 p0 p-1"},
    };
    for (const Case& c : cases)
    {
        std::vector<Receiver> receivers(c.priorities.size());
        for (size_t i = 0; i < c.priorities.size(); i++)
        {
            receivers[i].name = "p" + std::to_string(c.priorities[i]);
            receivers[i].calls = &calls;
            // Register returns the new registration, or nullptr on failure. The same receivers
            // vector is not resized afterwards, so the pointers stay valid.
            ASSERT_NE(nullptr, events.Register("OnTest", &receivers[i], &Receiver::OnEvent, c.priorities[i]));
        }
        calls.clear();
        events.Trigger("OnTest");
        EXPECT_EQ(c.expected, Joined(calls));
        for (Receiver& receiver : receivers)
        {
            // Removing every receiver must also remove the event, because nothing reserved it, and
            // the count check after this loop relies on that before the next case registers again.
            events.UnregisterAll(&receiver);
        }
        EXPECT_EQ(0, events.EventCountGet());
    }
}

// Equal priorities end where the quicksort leaves them (no tie-break by
// registration order): three equal registrations A, B, C run as C, A, B.
TEST_F(EventManagerTest, EqualPrioritiesFollowTheQuicksortWithoutTieBreak)
{
    Receiver a{"A", &calls, &events}, b{"B", &calls, &events}, c{"C", &calls, &events};
    events.Register("OnTest", &a, &Receiver::OnEvent, 0);
    events.Register("OnTest", &b, &Receiver::OnEvent, 0);
    events.Register("OnTest", &c, &Receiver::OnEvent, 0);
    events.Trigger("OnTest");
    EXPECT_EQ("C A B", Joined(calls));
}

TEST_F(EventManagerTest, UpdateSortsChangedEvents)
{
    Receiver low{"low", &calls, &events}, high{"high", &calls, &events};
    events.Register("OnTest", &low, &Receiver::OnEvent, 0);
    events.Register("OnTest", &high, &Receiver::OnEvent, 2);
    Event* event = events.EventGet("OnTest");
    ASSERT_NE(nullptr, event);
    // Registering marks the event unsorted. Update sorts changed events, after which the highest
    // priority (2) is at position 0.
    EXPECT_FALSE(event->SortedCheck());
    events.Update();
    EXPECT_TRUE(event->SortedCheck());
    EXPECT_EQ(2, event->RegistrationGet(0)->PriorityGet());
    EXPECT_EQ(&high, event->RegistrationGet(0)->OwnerGet());
    // For a member-function registration, both the owner and the user data are the receiver
    // object.
    EXPECT_EQ(&high, event->RegistrationGet(0)->UserDataGet());
    EXPECT_EQ(0, event->RegistrationGet(0)->KindGet());
}

TEST_F(EventManagerTest, TriggerOfUnknownEventDoesNothingAndCreatesNothing)
{
    events.Trigger("OnNobody");
    // TriggerUntil on a name with no event returns 0, and neither call creates the event.
    EXPECT_EQ(0, events.TriggerUntil("OnNobody", &calls));
    EXPECT_EQ(nullptr, events.EventGet("OnNobody"));
    EXPECT_EQ(0, events.EventCountGet());
}

TEST_F(EventManagerTest, TriggerUntilStopsAtTheFirstNonZeroResult)
{
    // The registrations are created on the default heap and handed to the manager; the test does
    // not delete them.
    events.RegistrationAdd("OnAsk", AMBREL_NEW(HEAP_DEFAULT) ResultRegistration(3, 0, &calls, "first"));
    events.RegistrationAdd("OnAsk", AMBREL_NEW(HEAP_DEFAULT) ResultRegistration(2, 7, &calls, "second"));
    events.RegistrationAdd("OnAsk", AMBREL_NEW(HEAP_DEFAULT) ResultRegistration(1, 9, &calls, "third"));
    // "first" returns 0, so the calls go on. "second" returns 7, which stops the loop and is
    // returned, so "third" is never called.
    EXPECT_EQ(7, events.TriggerUntil("OnAsk"));
    EXPECT_EQ("first second", Joined(calls));
    calls.clear();
    events.Trigger("OnAsk"); // Trigger ignores results
    EXPECT_EQ("first second third", Joined(calls));
}

TEST_F(EventManagerTest, EventLivesWhileRegisteredOrReserved)
{
    Receiver receiver{"r", &calls, &events};

    // Unreserved: gone with its last registration.
    EventRegistration* registration = events.Register("OnPlain", &receiver, &Receiver::OnEvent, 0);
    ASSERT_NE(nullptr, events.EventGet("OnPlain"));
    EXPECT_TRUE(events.Unregister(registration));
    EXPECT_EQ(nullptr, events.EventGet("OnPlain"));
    EXPECT_EQ(0, events.OwnerCountGet());

    // Reserved: exists without registrations, stays after the last one goes,
    // and goes with Unreserve.
    events.Reserve("OnKept", 20);
    Event* kept = events.EventGet("OnKept");
    ASSERT_NE(nullptr, kept);
    // Reserve records the count it was given and makes room for at least that many registrations.
    EXPECT_EQ(20, kept->ReservationGet());
    EXPECT_GE(kept->RegistrationCapacityGet(), 20);
    registration = events.Register("OnKept", &receiver, &Receiver::OnEvent, 0);
    events.Unregister(registration);
    EXPECT_EQ(kept, events.EventGet("OnKept"));
    events.Unreserve("OnKept");
    EXPECT_EQ(nullptr, events.EventGet("OnKept"));

    // Unreserve of a registered event keeps it until the registration goes.
    registration = events.Register("OnBoth", &receiver, &Receiver::OnEvent, 0);
    events.Reserve("OnBoth", 1);
    events.Unreserve("OnBoth");
    ASSERT_NE(nullptr, events.EventGet("OnBoth"));
    // After Unreserve the event stays because a registration remains, and its reservation reads
    // -1.
    EXPECT_EQ(-1, events.EventGet("OnBoth")->ReservationGet());
    events.Unregister(registration);
    EXPECT_EQ(0, events.EventCountGet());
}

TEST_F(EventManagerTest, UnreserveOfUnknownNameWarns)
{
    OutputCapture capture;
    events.Unreserve("OnMissing");
    EXPECT_EQ(1, capture.WarningCountGet());
    EXPECT_TRUE(capture.WarningContains("EventManager::Unreserve -- Unable to find Event object for eventID: OnMissing\n"));
}

TEST_F(EventManagerTest, UnregisterAllRemovesEveryEventOfTheOwner)
{
    Receiver owner{"owner", &calls, &events}, other{"other", &calls, &events};
    events.Register("OnOne", &owner, &Receiver::OnEvent, 0);
    events.Register("OnTwo", &owner, &Receiver::OnEvent, 0);
    events.Register("OnThree", &owner, &Receiver::OnEvent, 1);
    events.Register("OnThree", &other, &Receiver::OnEvent, 0);
    // The count covers every event: OnOne, OnTwo and OnThree make 3.
    EXPECT_EQ(3, events.OwnerRegistrationCountGet(&owner));
    EXPECT_EQ(3, events.EventCountGet());

    events.UnregisterAll(&owner);
    EXPECT_EQ(0, events.OwnerRegistrationCountGet(&owner));
    EXPECT_EQ(nullptr, events.EventGet("OnOne"));
    EXPECT_EQ(nullptr, events.EventGet("OnTwo"));
    // OnOne and OnTwo had only the owner's registrations and are gone. OnThree stays because
    // "other" is still registered on it, and OwnerCountGet drops to that single owner.
    ASSERT_NE(nullptr, events.EventGet("OnThree"));
    events.Trigger("OnThree");
    EXPECT_EQ("other", Joined(calls));
    EXPECT_EQ(1, events.OwnerCountGet());

    events.UnregisterAll(&owner); // nothing left: no effect
    EXPECT_EQ(1, events.EventCountGet());
}

TEST_F(EventManagerTest, UnregisterByNameRemovesOnlyThatEventOfTheOwner)
{
    Receiver owner{"owner", &calls, &events}, other{"other", &calls, &events};
    events.Register("OnOne", &owner, &Receiver::OnEvent, 0);
    events.Register("OnOne", &owner, &Receiver::OnEvent, 0);
    events.Register("OnOne", &other, &Receiver::OnEvent, 0);
    events.Register("OnTwo", &owner, &Receiver::OnEvent, 0);

    // Both of the owner's registrations on OnOne are removed, while "other" on OnOne and the owner
    // on OnTwo remain.
    events.Unregister("OnOne", &owner);
    EXPECT_EQ(1, events.OwnerRegistrationCountGet(&owner));
    events.Trigger("OnOne");
    events.Trigger("OnTwo");
    EXPECT_EQ("other owner", Joined(calls));
}

TEST_F(EventManagerTest, EventUnregisterOfAForeignRegistrationWarnsAndDeletesNothing)
{
    Receiver receiver{"r", &calls, &events};
    events.Register("OnA", &receiver, &Receiver::OnEvent, 0);
    EventRegistration* onB = events.Register("OnB", &receiver, &Receiver::OnEvent, 0);
    OutputCapture capture;
    // A registration that belongs to OnB is not in OnA's list, so Event::Unregister returns false,
    // warns with both event names, and leaves the registration working.
    EXPECT_FALSE(events.EventGet("OnA")->Unregister(onB));
    EXPECT_TRUE(capture.WarningContains(
        "Event::Unregister -- Unable to find event registration.  event: OnA, eventRegistration: OnB\n"));
    events.Trigger("OnB");
    EXPECT_EQ("r", Joined(calls));
}

TEST(EventID, HashIsTheAdditiveChecksum)
{
    // "ab": accumulator 97, then 97 + 97 + 98 = 292; sum 195.
    EXPECT_EQ(195u | (292u << 16), EventIDHashCompute("ab"));
    EXPECT_EQ(0u, EventIDHashCompute(""));
    EXPECT_NE(EventIDHashCompute("OnOSFocusGain"), EventIDHashCompute("OnOSFocusLose"));
    // The accumulator wraps at 16 bits and the sum overlaps it past 65535.
    std::string longName(600, 'z');
    unsigned int sum = 600 * 122;
    unsigned int accumulator = 0;
    for (unsigned int i = 1; i <= 600; i++)
    {
        // After i characters of 'z' the running sum is 122 * i, and the accumulator adds that sum
        // each step, wrapping at 16 bits. The sum of 73200 is not masked, so its bits above 16
        // overlap the accumulator in the OR.
        accumulator = (accumulator + 122 * i) & 0xffff;
    }
    EXPECT_EQ(sum | (accumulator << 16), EventIDHashCompute(longName.c_str()));
}

// "aca" and "bab" have the same checksum (same sum, same accumulator): they
// are still different ids and different events.
TEST_F(EventManagerTest, NamesWithEqualHashesStayApart)
{
    EventID aca("aca"), bab("bab");
    // aca: sum 97, 196, 293 and accumulator 97, 293, 586. bab: sum 98, 195, 293 and accumulator
    // 98, 293, 586. The hashes are equal.
    ASSERT_EQ(aca.hash, bab.hash);
    EXPECT_FALSE(aca == bab);
    // With equal hashes, equality and order still tell the names apart. Here "aca" sorts before
    // "bab".
    EXPECT_TRUE(EventIDLess(aca, bab));
    EXPECT_FALSE(EventIDLess(bab, aca));
    EXPECT_TRUE(aca == EventID("aca"));

    Receiver first{"first", &calls, &events}, second{"second", &calls, &events};
    events.Register("aca", &first, &Receiver::OnEvent, 0);
    events.Register("bab", &second, &Receiver::OnEvent, 0);
    EXPECT_EQ(2, events.EventCountGet());
    events.Trigger("bab");
    EXPECT_EQ("second", Joined(calls));
}

// Callbacks that unregister (themselves, later registrations, whole owners)
// or trigger again never reach freed registrations; deletions wait for the
// outermost trigger to end. Run under AddressSanitizer in CI.
TEST_F(EventManagerTest, UnregisterDuringTriggerIsSafe)
{
    Receiver self{"self", &calls, &events}, killer{"killer", &calls, &events}, victim{"victim", &calls, &events},
        nested{"nested", &calls, &events}, last{"last", &calls, &events};

    self.action = [](Receiver* r) { r->events->UnregisterAll(r); };
    killer.action = [](Receiver* r) {
        r->events->Unregister(r->target);
        r->events->Unregister(r->target); // twice: still harmless
    };
    nested.action = [](Receiver* r) {
        r->events->Trigger("OnOther");
        r->events->UnregisterAll(r);
    };

    events.Register("OnTest", &self, &Receiver::OnEvent, 5);
    events.Register("OnTest", &killer, &Receiver::OnEvent, 4);
    killer.target = events.Register("OnTest", &victim, &Receiver::OnEvent, 3);
    events.Register("OnTest", &nested, &Receiver::OnEvent, 2);
    events.Register("OnTest", &last, &Receiver::OnEvent, 1);
    events.Register("OnOther", &last, &Receiver::OnEvent, 0);

    // self (5) removes itself; killer (4) removes victim twice, so victim (3) is skipped; nested
    // (2) triggers OnOther, which calls last, and then removes itself; last (1) runs again. That
    // leaves killer and last on OnTest.
    events.Trigger("OnTest");
    EXPECT_EQ("self killer nested last last", Joined(calls));
    EXPECT_EQ(0, events.OwnerRegistrationCountGet(&self));
    EXPECT_EQ(0, events.OwnerRegistrationCountGet(&victim));
    EXPECT_EQ(2, events.EventGet("OnTest")->RegistrationCountGet()); // killer and last

    // Everyone leaves from inside one trigger: the event goes when it ends.
    last.action = [](Receiver* r) { r->events->UnregisterAll(r); };
    killer.action = [](Receiver* r) { r->events->UnregisterAll(r); };
    calls.clear();
    // killer and last both remove themselves while the event is running, and once the trigger ends
    // the event and both owners are gone.
    events.Trigger("OnTest");
    EXPECT_EQ("killer last", Joined(calls));
    EXPECT_EQ(0, events.EventCountGet());
    EXPECT_EQ(0, events.OwnerCountGet());
}

TEST_F(EventManagerTest, RegistrationAddedDuringTriggerWaitsForTheNextOne)
{
    Receiver adder{"adder", &calls, &events}, late{"late", &calls, &events};
    adder.target = nullptr;
    // The action is a lambda without captures, so the late receiver is reached through a static.
    static Receiver* lateReceiver;
    lateReceiver = &late;
    adder.action = [](Receiver* r) {
        if (!r->target)
        {
            r->target = r->events->Register("OnTest", lateReceiver, &Receiver::OnEvent, 10);
        }
    };
    events.Register("OnTest", &adder, &Receiver::OnEvent, 0);
    // The priority-10 registration added during the first trigger is not called by it. On the next
    // trigger its higher priority puts it before adder, and target stops a second registration
    // being added.
    events.Trigger("OnTest");
    EXPECT_EQ("adder", Joined(calls));
    calls.clear();
    events.Trigger("OnTest");
    EXPECT_EQ("late adder", Joined(calls));
}

TEST(EventManagerGlobal, DeinitReleasesEverything)
{
    struct Listener
    {
        void On() {}
    } listener;
    // Uses the global manager. Deinit must drop the registrations and the reservation alike, leave
    // the manager uninitialised, and do nothing when called again.
    ASSERT_TRUE(theEventManager.Init(HEAP_DEFAULT));
    theEventManager.Register("OnOSFocusGain", &listener, &Listener::On, 0);
    theEventManager.Register("OnOSFocusLose", &listener, &Listener::On, 0);
    theEventManager.Reserve("OnWindowChange", 4);
    theEventManager.Deinit();
    EXPECT_FALSE(theEventManager.InitializedCheck());
    EXPECT_EQ(0, theEventManager.EventCountGet());
    theEventManager.Deinit(); // twice is harmless
}
