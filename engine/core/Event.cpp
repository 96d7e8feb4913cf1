/*
 * Holds one event's registrations and calls them in descending priority. Register appends and
 * marks the table unsorted, and the next Trigger or TriggerUntil sorts it first. If a trigger of
 * this event is already running, the order stays as it is and the table stays marked unsorted.
 * triggerDepth counts nested triggers so that Sort never reorders under an index walk. The event
 * owns its registrations: Unregister and Deinit delete them.
 */
#include "core/Event.h"

#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/EventRegistration.h"
#include "core/Memory.h"
#include "core/StringUtility.h"

namespace Ambrel
{
    namespace
    {
        bool Before(const EventRegistration* a, const EventRegistration* b)
        {
            // Higher priority first; equal priorities are not Before each other in either
            // direction.
            return a->PriorityGet() > b->PriorityGet();
        }

        void Swap(EventRegistration** items, int a, int b)
        {
            EventRegistration* swapped = items[a];
            items[a] = items[b];
            items[b] = swapped;
        }

        // The containers' quicksort, applied directly to the registration
        // pointers with no tie-break by position.
        void QuickSort(EventRegistration** items, int first, int last)
        {
            while (first < last)
            {
                if (last - first == 1)
                {
                    if (Before(items[last], items[first]))
                    {
                        Swap(items, first, last);
                    }
                    return;
                }
                int middle = first + (last - first) / 2;
                if (Before(items[first], items[middle]))
                {
                    Swap(items, first, middle);
                }
                if (Before(items[last], items[first]))
                {
                    // After this, items[last] is not Before the pivot taken from first.
                    Swap(items, first, last);
                }
                EventRegistration* pivot = items[first];

                int i = first;
                int j = last;
                for (;;)
                {
                    // j stops at first at the latest, because the pivot is not Before itself.
                    while (Before(pivot, items[j]))
                    {
                        j--;
                    }
                    i++;
                    bool crossed = i >= j;
                    while (!crossed && Before(items[i], pivot))
                    {
                        i++;
                        crossed = i >= j;
                    }
                    if (crossed)
                    {
                        // The pivot is swapped into position j, which the calls below leave out of
                        // both parts.
                        Swap(items, first, j);
                        break;
                    }
                    Swap(items, i, j);
                    j--;
                }

                // Recurse into the smaller part, loop on the larger one.
                if (j - first < last - j)
                {
                    QuickSort(items, first, j - 1);
                    first = j + 1;
                }
                else
                {
                    QuickSort(items, j + 1, last);
                    last = j - 1;
                }
            }
        }
    }

    Event::Event()
        : sorted(true), reservation(-1), nameCopy(nullptr), triggerDepth(0)
    {
    }

    bool Event::Init(const EventID* _eventID, int heapId)
    {
        AMBREL_ASSERT(_eventID->name);
        // A null name returns false before any state changes.
        if (!_eventID->name)
        {
            return false;
        }
        AMBREL_ASSERT((heapId >= 0) && (heapId < ALLOCATOR_TABLE_SIZE));
        if (heapId < 0 || heapId >= ALLOCATOR_TABLE_SIZE)
        {
            // An out-of-range heap id falls back to HEAP_DEFAULT after the assertion.
            heapId = HEAP_DEFAULT;
        }
        nameCopy = StringDuplicate(_eventID->name, heapId);
        eventID.hash = _eventID->hash;
        eventID.name = nameCopy;
        sorted = true;
        reservation = -1;
        triggerDepth = 0;
        registrations.Init(allocatorTable[heapId]);
        // A failed name copy returns false, though the table is already initialised.
        return nameCopy != nullptr;
    }

    void Event::Deinit()
    {
        AMBREL_ASSERT(triggerDepth == 0);
        for (int i = 0; i < registrations.SizeGet(); i++)
        {
            // The event owns its registrations; those already flagged unregistered are deleted
            // here too.
            delete registrations[i];
        }
        registrations.Deinit();
        StringFree(&nameCopy);
        eventID.name = nullptr;
        reservation = -1;
        sorted = true;
    }

    void Event::Register(EventRegistration* eventRegistration)
    {
        AMBREL_ASSERT(eventRegistration);
        if (!eventRegistration)
        {
            return;
        }
        // The registration records its event; Unregister's Warning reads it to name the event the
        // registration really belongs to.
        eventRegistration->EventSet(this);
        registrations.Add(eventRegistration);
        sorted = false;
    }

    bool Event::Unregister(EventRegistration* eventRegistration)
    {
        int index = registrations.Find(eventRegistration);
        if (index < 0)
        {
            const char* registrationEventName = "(none)";
            if (eventRegistration && eventRegistration->EventGet() && eventRegistration->EventGet()->NameGet())
            {
                registrationEventName = eventRegistration->EventGet()->NameGet();
            }
            WarningPrintf("Event::Unregister -- Unable to find event registration.  event: %s, eventRegistration: %s\n",
                          eventID.name ? eventID.name : "(none)", registrationEventName);
            return false;
        }
        // Removal keeps the order, so a sorted table stays sorted.
        registrations.Remove(index);
        delete eventRegistration;
        return true;
    }

    void Event::Sort()
    {
        // Never reorder under a running trigger: it walks the table by index.
        if (triggerDepth > 0)
        {
            // Returning early leaves sorted false, so the first trigger after the running one
            // finishes sorts the table.
            return;
        }
        if (registrations.SizeGet() > 1)
        {
            QuickSort(registrations.DataGet(), 0, registrations.SizeGet() - 1);
        }
        sorted = true;
    }

    void Event::ReservationSet(int count)
    {
        reservation = count;
        // Zero or negative counts are stored but reserve nothing; -1 is the value from
        // construction.
        if (count > 0)
        {
            registrations.Reserve(count);
        }
    }

    void Event::Trigger(void* argument)
    {
        if (!sorted)
        {
            Sort();
        }
        triggerDepth++;
        // Registrations added by a callback are not called by this trigger;
        // removals are deferred, so indices below count stay valid.
        int count = registrations.SizeGet();
        for (int i = 0; i < count; i++)
        {
            EventRegistration* eventRegistration = registrations[i];
            if (!eventRegistration->UnregisteredCheck())
            {
                // A callback may trigger this event again; triggerDepth keeps that nested call
                // from sorting the table under this loop.
                eventRegistration->Call(argument);
            }
        }
        triggerDepth--;
    }

    int Event::TriggerUntil(void* argument)
    {
        if (!sorted)
        {
            Sort();
        }
        triggerDepth++;
        int result = 0;
        int count = registrations.SizeGet();
        // Stops at the first non-zero result; unregistered registrations do not change it, and an
        // empty table returns 0.
        for (int i = 0; i < count && result == 0; i++)
        {
            EventRegistration* eventRegistration = registrations[i];
            if (!eventRegistration->UnregisteredCheck())
            {
                result = eventRegistration->Call(argument);
            }
        }
        triggerDepth--;
        return result;
    }
}
