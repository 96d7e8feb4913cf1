#pragma once

// One receiver of a named event: something to call, with a priority (higher
// is called earlier). The EventManager owns registrations.

namespace Ambrel
{
    class Event;

    class EventRegistration
    {
    public:
        explicit EventRegistration(int registrationPriority)
            : priority(registrationPriority), event(nullptr), unregistered(false)
        {
        }

        virtual ~EventRegistration() {}

        // Called by a trigger; a non-zero result stops TriggerUntil.
        virtual int Call(void* argument) = 0;

        // The object the registration belongs to (UnregisterAll finds it by this).
        virtual void* OwnerGet() const { return nullptr; }

        virtual int KindGet() const { return 0; }

        virtual void* UserDataGet() const { return nullptr; }

        int PriorityGet() const { return priority; }
        Event* EventGet() const { return event; }
        void EventSet(Event* newEvent) { event = newEvent; }

        // Set once the registration is unregistered while a trigger is running:
        // it is no longer called, and is deleted when the outermost trigger ends.
        bool UnregisteredCheck() const { return unregistered; }
        void UnregisteredSet() { unregistered = true; }

    private:
        EventRegistration(const EventRegistration&) = delete;
        EventRegistration& operator=(const EventRegistration&) = delete;

        int priority;
        Event* event;
        bool unregistered;
    };
}
