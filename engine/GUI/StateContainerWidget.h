#pragma once

#include "GUI/ContainerWidget.h"

// A container that shows exactly one of its children, its state: the state
// child is visible and enabled, every other child hidden and disabled.
//
// Specification keys after the container's: "State" (the name of the child
// shown first; default the first child).
//     container->StateSet("Open");   // false when there is no such child

namespace Ambrel
{
    class StateContainerWidget : public ContainerWidget
    {
    public:
        // Told after every change of state (newState or oldState may be null).
        typedef void (*StateChangeFunction)(Widget* newState, Widget* oldState, StateContainerWidget* container, void* data);

        StateContainerWidget();
        ~StateContainerWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        const char* TypeNameGet() override;
        bool ScriptEventsCheck() override;
        bool ValueTextGet(char* buffer, int bufferSize) override;

        // Shows child (or nothing for null); nothing happens when child is
        // already the state.
        virtual void StateSetWidget(Widget* child);
        // Shows the child of that name; false when there is none.
        virtual bool StateSet(const char* childName);
        virtual Widget* StateGet();
        // The state's name, or null without a state.
        virtual const char* StateNameGet();
        // The script event "OnStateChange" (with GUI scripting on), then the
        // native callback.
        virtual void OnStateChange(Widget* newState, Widget* oldState);

        // A removed or detached state child leaves the container without a
        // state (no event: the child is going away).
        void ChildRemoveBefore(Widget* child) override;
        bool ChildDetach(Widget* child) override;

        void StateChangeFunctionSet(StateChangeFunction function, void* data);
        void StateChangeFunctionClear();
        // Sets (function not null) or clears the native callback of the state
        // container at a GUI path ("Layer.Child"); false when the path names
        // no state container.
        static bool StateChangeFunctionSet(const char* path, StateChangeFunction function, void* data);

    protected:

        Widget* state;
        StateChangeFunction stateChangeFunction;
        void* stateChangeData;
    };
}
