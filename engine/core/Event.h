#pragma once

#include "core/EventID.h"
#include "core/Table.h"

// One named event: its registrations, called in descending priority. Events
// are made and destroyed by the EventManager, and triggered through it (the
// manager defers deletions that happen during a trigger).

namespace Ambrel
{
    class EventRegistration;

    class Event
    {
    public:
        Event();

        // Copies the name of the id onto heapId; the registration table also
        // uses that heap.
        bool Init(const EventID* _eventID, int heapId);

        // Deletes every registration, frees the table and the name.
        void Deinit();

        // Appends; the event becomes unsorted.
        void Register(EventRegistration* eventRegistration);

        // Removes the registration from the table and deletes it; a
        // registration not in the table gives a Warning and is not deleted.
        bool Unregister(EventRegistration* eventRegistration);

        // Orders the table by descending priority (quicksort without a
        // tie-break: equal priorities end in the order the sort leaves them).
        void Sort();

        // Calls every registration present when the trigger starts, skipping
        // those unregistered meanwhile.
        void Trigger(void* argument);

        // The same, but stops at and returns the first non-zero result.
        int TriggerUntil(void* argument);

        const EventID& EventIDGet() const { return eventID; }
        const char* NameGet() const { return eventID.name; }
        bool SortedCheck() const { return sorted; }
        int ReservationGet() const { return reservation; }
        void ReservationSet(int count);
        int RegistrationCountGet() const { return registrations.SizeGet(); }
        EventRegistration* RegistrationGet(int index) const { return registrations[index]; }
        int RegistrationCapacityGet() const { return registrations.CapacityGet(); }
        // True while a trigger of this event is calling its registrations.
        bool TriggeringCheck() const { return triggerDepth > 0; }

    private:
        Event(const Event&) = delete;
        Event& operator=(const Event&) = delete;

        EventID eventID;
        bool sorted;
        int reservation;
        char* nameCopy;
        Table<EventRegistration*> registrations;
        int triggerDepth;
    };
}
