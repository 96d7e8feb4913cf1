/*
 * Adapts a member function of T that takes no arguments into an EventRegistration. It binds an
 * object pointer and a method at construction and calls the method on the object at each Call.
 */
#pragma once

#include "core/EventRegistration.h"

namespace Ambrel
{
    // Calls a member function without arguments; the trigger's argument is not
    // passed on.
    template <class T>
    class Method0EventRegistration : public EventRegistration
    {
    public:
        typedef void (T::*Method)();

        Method0EventRegistration(T* registrationObject, Method registrationMethod, int registrationPriority)
            : EventRegistration(registrationPriority), object(registrationObject), method(registrationMethod)
        {
        }

        int Call(void* argument) override
        {
            (void)argument;
            (object->*method)();
            // Always returns 0, whatever the method did.
            return 0;
        }

        // Owner and user data are both the bound object pointer.
        void* OwnerGet() const override { return object; }
        int KindGet() const override { return 0; }
        void* UserDataGet() const override { return object; }

    private:
        T* object;
        Method method;
    };
}
