/*
 * Keeps named events in a map ordered by EventID, and keeps a second map from each owner pointer
 * to the set of its registrations, so registrations can be dropped per event, per name and owner,
 * or per owner. Trigger and TriggerUntil raise triggerDepth around the event's own call. While the
 * depth is above zero, Unregister only marks and queues a registration, and EventRemoveIfUnused
 * only sets eventCheckPending. When the outermost trigger ends, TriggerEnd performs those removals
 * and sweeps out events left with no registrations and no reservation. Init must come before any
 * registration, and Deinit refuses to run while a trigger runs.
 */
#include "core/EventManager.h"

#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Event.h"
#include "core/EventRegistration.h"

#include <cstdint>
#include <cstring>

namespace Ambrel
{
    // The global instance; every public call checks or asserts initialized, so it does nothing
    // useful before Init.
    EventManager theEventManager;

    namespace
    {
        // Owners are compared as integers because relational operators on unrelated pointers give
        // no guaranteed order, while uintptr_t values do.
        bool OwnerLess(const void* a, const void* b)
        {
            return (uintptr_t)a < (uintptr_t)b;
        }

        // The per-owner set maps each registration to itself, so it is ordered by address only.
        bool RegistrationLess(EventRegistration* a, EventRegistration* b)
        {
            return (uintptr_t)a < (uintptr_t)b;
        }
    }

    EventManager::EventManager()
        : heapId(HEAP_DEFAULT), triggerDepth(0), eventCheckPending(false), initialized(false)
    {
    }

    // An out-of-range heap id asserts, then falls back to HEAP_DEFAULT where the assert does not
    // stop execution. Calling Init again first tears down every event and registration. Always
    // returns true.
    bool EventManager::Init(int newHeapId)
    {
        AMBREL_ASSERT((newHeapId >= 0) && (newHeapId < ALLOCATOR_TABLE_SIZE));
        if (newHeapId < 0 || newHeapId >= ALLOCATOR_TABLE_SIZE)
        {
            newHeapId = HEAP_DEFAULT;
        }
        if (initialized)
        {
            Deinit();
        }
        heapId = newHeapId;
        events.Init(&EventIDLess, allocatorTable[heapId]);
        ownerRegistrations.Init(&OwnerLess, allocatorTable[heapId]);
        pendingRemovals.Init(allocatorTable[heapId]);
        triggerDepth = 0;
        eventCheckPending = false;
        initialized = true;
        return true;
    }

    void EventManager::Deinit()
    {
        if (!initialized)
        {
            return;
        }
        // Never from inside a callback: the running trigger still walks the
        // registrations.
        AMBREL_ASSERT(triggerDepth == 0);
        if (triggerDepth > 0)
        {
            return;
        }
        // Registrations still pending belong to their events' tables and go
        // with them.
        pendingRemovals.Deinit();
        // Each event is deinitialised before it is deleted; the registrations it holds, pending
        // ones included, go with it.
        for (Map<EventID, Event*>::Iterator it = events.Begin(); it.ValidCheck(); it.Next())
        {
            Event* event = it.ValueGet();
            event->Deinit();
            delete event;
        }
        events.Deinit();
        // Owner sets are freed only after the events, so they are dropped here with their pointer
        // entries.
        for (Map<const void*, RegistrationSet*>::Iterator it = ownerRegistrations.Begin(); it.ValidCheck(); it.Next())
        {
            RegistrationSet* registrationSet = it.ValueGet();
            registrationSet->Deinit();
            delete registrationSet;
        }
        ownerRegistrations.Deinit();
        triggerDepth = 0;
        eventCheckPending = false;
        initialized = false;
    }

    // Lookup only: an unknown name yields null and creates nothing. The temporary id points at the
    // caller's string just for the search.
    Event* EventManager::EventGet(const char* eventName)
    {
        if (!initialized || !eventName)
        {
            return nullptr;
        }
        Event** event = events.ValueFind(EventID(eventName));
        return event ? *event : nullptr;
    }

    // Callers check initialized and the name; this method does not. When Event::Init fails, the
    // half-built event is deinitialised and deleted, and null is returned.
    Event* EventManager::EventFindOrCreate(const char* eventName)
    {
        EventID eventID(eventName);
        Event** found = events.ValueFind(eventID);
        if (found)
        {
            return *found;
        }
        Event* event = AMBREL_NEW(heapId) Event();
        if (!event->Init(&eventID, heapId))
        {
            event->Deinit();
            delete event;
            return nullptr;
        }
        // Keyed by the event's own copy of the name.
        events.Insert(event->EventIDGet(), event);
        return event;
    }

    bool EventManager::RegistrationAdd(const char* eventName, EventRegistration* eventRegistration)
    {
        AMBREL_ASSERT(initialized);
        AMBREL_ASSERT(eventName);
        AMBREL_ASSERT(eventRegistration);
        if (!initialized || !eventName || !eventRegistration)
        {
            return false;
        }
        // The event is found or created before the owner is touched, so a failed creation leaves
        // the owner map unchanged.
        Event* event = EventFindOrCreate(eventName);
        if (!event)
        {
            return false;
        }
        event->Register(eventRegistration);

        // The default OwnerGet returns null, so all such registrations share one set keyed by the
        // null owner.
        const void* owner = eventRegistration->OwnerGet();
        RegistrationSet** found = ownerRegistrations.ValueFind(owner);
        RegistrationSet* registrationSet = found ? *found : nullptr;
        if (!registrationSet)
        {
            registrationSet = AMBREL_NEW(heapId) RegistrationSet();
            registrationSet->Init(&RegistrationLess, allocatorTable[heapId]);
            ownerRegistrations.Insert(owner, registrationSet);
        }
        registrationSet->Insert(eventRegistration, eventRegistration);
        return true;
    }

    // An owner's set is destroyed as soon as it empties, so OwnerCountGet counts only owners that
    // still have live registrations.
    void EventManager::OwnerRemove(EventRegistration* eventRegistration)
    {
        const void* owner = eventRegistration->OwnerGet();
        RegistrationSet** found = ownerRegistrations.ValueFind(owner);
        if (!found)
        {
            return;
        }
        RegistrationSet* registrationSet = *found;
        registrationSet->Remove(eventRegistration);
        if (registrationSet->EmptyCheck())
        {
            ownerRegistrations.Remove(owner);
            registrationSet->Deinit();
            delete registrationSet;
        }
    }

    // Returns true for a registration that is already marked, because it has been queued and is no
    // longer in its owner's set.
    bool EventManager::Unregister(EventRegistration* eventRegistration)
    {
        if (!initialized || !eventRegistration)
        {
            return false;
        }
        if (eventRegistration->UnregisteredCheck())
        {
            // Already unregistered during the running trigger.
            return true;
        }
        Event* event = eventRegistration->EventGet();
        AMBREL_ASSERT(event);
        if (!event)
        {
            return false;
        }
        // The owner entry is removed before the deferral check, so even a deferred registration
        // stops counting for its owner; UnregisterAll relies on this for its set to shrink.
        OwnerRemove(eventRegistration);

        if (triggerDepth > 0)
        {
            // A trigger may be walking this registration's table: mark it and
            // delete it when the outermost trigger ends.
            eventRegistration->UnregisteredSet();
            pendingRemovals.Add(eventRegistration);
            return true;
        }
        // No trigger runs, so the event drops the registration at once and may itself be
        // destroyed. The result is the event's own answer.
        bool removed = event->Unregister(eventRegistration);
        EventRemoveIfUnused(event);
        return removed;
    }

    // Every registration of the owner whose event name matches is removed, one per pass, each
    // found by a fresh linear scan. Example: an owner with three registrations, two on "X". Pass
    // one finds the first "X", pass two finds the second, and pass three finds no match and
    // returns.
    void EventManager::Unregister(const char* eventName, const void* owner)
    {
        if (!initialized || !eventName)
        {
            return;
        }
        // Each pass removes one registration from the owner's set (and may
        // destroy the set), so look the set up again every time.
        for (;;)
        {
            RegistrationSet** found = ownerRegistrations.ValueFind(owner);
            if (!found)
            {
                return;
            }
            EventRegistration* match = nullptr;
            for (RegistrationSet::Iterator it = (*found)->Begin(); it.ValidCheck(); it.Next())
            {
                EventRegistration* eventRegistration = it.KeyGet();
                Event* event = eventRegistration->EventGet();
                if (event && event->NameGet() && strcmp(event->NameGet(), eventName) == 0)
                {
                    match = eventRegistration;
                    break;
                }
            }
            if (!match)
            {
                return;
            }
            Unregister(match);
        }
    }

    void EventManager::UnregisterAll(const void* owner)
    {
        if (!initialized)
        {
            return;
        }
        // The set is looked up anew each pass because removing its last registration destroys it.
        for (;;)
        {
            RegistrationSet** found = ownerRegistrations.ValueFind(owner);
            if (!found || (*found)->EmptyCheck())
            {
                return;
            }
            Unregister((*found)->Begin().KeyGet());
        }
    }

    // A reservation of -1 means unreserved; a reserved event survives even at zero registrations,
    // including a reservation of 0.
    void EventManager::EventRemoveIfUnused(Event* event)
    {
        if (event->ReservationGet() != -1 || event->RegistrationCountGet() != 0)
        {
            return;
        }
        // The event being destroyed may be the one whose trigger is running, so the check is
        // handed to TriggerEnd.
        if (triggerDepth > 0)
        {
            eventCheckPending = true;
            return;
        }
        events.Remove(event->EventIDGet());
        event->Deinit();
        delete event;
    }

    // A callback may trigger another event, which raises the depth again. Only the outermost
    // TriggerEnd does the cleanup.
    void EventManager::TriggerEnd()
    {
        triggerDepth--;
        if (triggerDepth > 0)
        {
            return;
        }
        // The outermost trigger is over: carry out the deferred removals.
        while (pendingRemovals.SizeGet() > 0)
        {
            // Queued registrations are handled last-in first-out. The depth is zero now, so
            // EventRemoveIfUnused destroys emptied events at once.
            EventRegistration* eventRegistration = pendingRemovals.RemoveLast();
            Event* event = eventRegistration->EventGet();
            event->Unregister(eventRegistration);
            EventRemoveIfUnused(event);
        }
        // The sweep catches events emptied during the trigger by means other than the queue, such
        // as Unreserve or an immediate Unregister.
        if (eventCheckPending)
        {
            eventCheckPending = false;
            Map<EventID, Event*>::Iterator it = events.Begin();
            while (it.ValidCheck())
            {
                Event* event = it.ValueGet();
                if (event->ReservationGet() == -1 && event->RegistrationCountGet() == 0)
                {
                    // Next is called only when an event is kept, so Remove(it) must leave the
                    // iterator on the following entry.
                    events.Remove(it);
                    event->Deinit();
                    delete event;
                }
                else
                {
                    it.Next();
                }
            }
        }
    }

    // An unknown name does nothing and creates no event.
    void EventManager::Trigger(const char* eventName, void* argument)
    {
        Event* event = EventGet(eventName);
        if (!event)
        {
            return;
        }
        triggerDepth++;
        event->Trigger(argument);
        TriggerEnd();
    }

    // Returns 0 for an unknown event; otherwise it returns the event's result, which is non-zero
    // when a callback stopped the walk.
    int EventManager::TriggerUntil(const char* eventName, void* argument)
    {
        Event* event = EventGet(eventName);
        if (!event)
        {
            return 0;
        }
        triggerDepth++;
        int result = event->TriggerUntil(argument);
        TriggerEnd();
        return result;
    }

    // The event is created if missing, and a negative count is clamped to 0. Because only -1 marks
    // an event as unused, any reservation keeps the event alive until Unreserve.
    void EventManager::Reserve(const char* eventName, int registrationCount)
    {
        AMBREL_ASSERT(initialized);
        AMBREL_ASSERT(eventName);
        if (!initialized || !eventName)
        {
            return;
        }
        Event* event = EventFindOrCreate(eventName);
        if (event)
        {
            event->ReservationSet(registrationCount < 0 ? 0 : registrationCount);
        }
    }

    // Resets the reservation to -1, so the event may be destroyed now or at the end of the running
    // trigger.
    void EventManager::Unreserve(const char* eventName)
    {
        Event* event = EventGet(eventName);
        if (!event)
        {
            WarningPrintf("EventManager::Unreserve -- Unable to find Event object for eventID: %s\n",
                          eventName ? eventName : "(null)");
            return;
        }
        event->ReservationSet(-1);
        EventRemoveIfUnused(event);
    }

    // Only events reporting themselves unsorted are sorted, once per call.
    void EventManager::Update()
    {
        if (!initialized)
        {
            return;
        }
        for (Map<EventID, Event*>::Iterator it = events.Begin(); it.ValidCheck(); it.Next())
        {
            Event* event = it.ValueGet();
            if (!event->SortedCheck())
            {
                event->Sort();
            }
        }
    }

    // Returns 0 for an owner without a set. A null owner counts the registrations whose OwnerGet
    // returns null.
    int EventManager::OwnerRegistrationCountGet(const void* owner)
    {
        RegistrationSet** found = ownerRegistrations.ValueFind(owner);
        return found ? (*found)->SizeGet() : 0;
    }
}
