#pragma once

#include "core/EventID.h"
#include "core/Map.h"
#include "core/Memory.h"
#include "core/Method0EventRegistration.h"
#include "core/Table.h"

// Named events. Senders trigger an event by name; receivers register a member
// function of an object with a priority (higher is called earlier) and
// unregister by registration, by name and owner, or all of an owner's at once.
// Events are created on first registration and destroyed when their last
// registration goes, unless reserved. Main thread only.
//
// Unregistering from inside a callback is safe: while any trigger runs, an
// unregistered registration is only marked (it is no longer called and no
// longer belongs to its owner) and is deleted, together with an event that is
// left empty, when the outermost trigger ends.

namespace Ambrel
{
    class Event;
    class EventRegistration;

    class EventManager
    {
    public:
        EventManager();

        bool Init(int heapId);
        void Deinit();

        // Binds object->method to the event of that name (created when
        // missing). Returns the registration, owned by the manager.
        template <class T>
        EventRegistration* Register(const char* eventName, T* object, void (T::*method)(), int priority = 0)
        {
            EventRegistration* eventRegistration =
                AMBREL_NEW(heapId) Method0EventRegistration<T>(object, method, priority);
            if (!RegistrationAdd(eventName, eventRegistration))
            {
                delete eventRegistration;
                return nullptr;
            }
            return eventRegistration;
        }

        // Adds a registration made elsewhere (on this manager's heap); the
        // manager owns it from now on.
        bool RegistrationAdd(const char* eventName, EventRegistration* eventRegistration);

        bool Unregister(EventRegistration* eventRegistration);
        void Unregister(const char* eventName, const void* owner);
        void UnregisterAll(const void* owner);

        void Trigger(const char* eventName, void* argument = nullptr);
        int TriggerUntil(const char* eventName, void* argument = nullptr);

        void Reserve(const char* eventName, int registrationCount);
        void Unreserve(const char* eventName);

        // Once per frame: sorts every event that changed.
        void Update();

        // The event of that name, or null.
        Event* EventGet(const char* eventName);
        int EventCountGet() const { return events.SizeGet(); }
        // The number of live registrations of an owner.
        int OwnerRegistrationCountGet(const void* owner);
        int OwnerCountGet() const { return ownerRegistrations.SizeGet(); }
        bool InitializedCheck() const { return initialized; }

    private:
        EventManager(const EventManager&) = delete;
        EventManager& operator=(const EventManager&) = delete;

        typedef Map<EventRegistration*, EventRegistration*> RegistrationSet;

        Event* EventFindOrCreate(const char* eventName);
        // Destroys an event left without registrations and reservation, unless
        // a trigger is running (then the end of the trigger does it).
        void EventRemoveIfUnused(Event* event);
        void OwnerRemove(EventRegistration* eventRegistration);
        void TriggerEnd();

        int heapId;
        Map<EventID, Event*> events;
        Map<const void*, RegistrationSet*> ownerRegistrations;
        // Registrations unregistered during a trigger, deleted when it ends.
        Table<EventRegistration*> pendingRemovals;
        int triggerDepth;
        bool eventCheckPending;
        bool initialized;
    };

    extern EventManager theEventManager;
}
