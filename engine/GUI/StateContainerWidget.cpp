/*
 * Keeps one child, the state, visible and enabled, and every other child hidden and disabled. Init
 * picks the first state from the "State" key or falls back to the first child, without firing an
 * event. StateSet and StateSetWidget swap visibility and then call OnStateChange, which runs the
 * script event and then the native callback. The removal and detach overrides clear the state
 * pointer so that it never refers to a child that has left. A static helper finds a container by
 * GUI path to attach or clear its callback.
 */
#include "GUI/StateContainerWidget.h"

#include "GUI/GUIManager.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "data/JSONValue.h"
#include "data/ScriptManager.h"
#include "core/DebugOutput.h"

#include <cstdio>
#include <cstring>

namespace Ambrel
{
    StateContainerWidget::StateContainerWidget()
        : state(nullptr), stateChangeFunction(nullptr), stateChangeData(nullptr)
    {
    }

    StateContainerWidget::~StateContainerWidget()
    {
    }

    bool StateContainerWidget::Init(const char* nameNew, Widget* parentNew)
    {
        ContainerWidget::Init(nameNew, parentNew);
        // These are reset after the base Init, so an Init run again forgets an earlier state and
        // callback.
        state = nullptr;
        stateChangeFunction = nullptr;
        stateChangeData = nullptr;
        return true;
    }

    bool StateContainerWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        // The "State" lookup below searches the children the container has once this call returns.
        ContainerWidget::Init(nameNew, parentNew, specification);
        state = nullptr;
        stateChangeFunction = nullptr;
        stateChangeData = nullptr;
        const char* stateName = nullptr;
        if (specification && specification->ObjectCheck() && KeyTypeCheck(specification, "State", JSONValue::TYPE_STRING))
            stateName = specification->ObjectGet("State")->StringGet();
        if (stateName)
        {
            state = ChildGetByName(stateName);
            if (!state)
            {
                // The warning names the widget only when it was given a name.
                if (nameGiven)
                    WarningPrintf("%s::Init -- Invalid \"State\" for widget \"%s\".  \"%s\" is not a child.\n", TypeNameGet(), name, stateName);
                else
                    WarningPrintf("%s::Init -- Invalid \"State\".  \"%s\" is not a child.\n", TypeNameGet(), stateName);
            }
        }
        // A missing or unknown name falls back to the first child, and state stays null in a
        // container with no children.
        if (!state)
            state = ChildFirstGet();
        // Each child is set to match the chosen state directly, so Init fires no OnStateChange.
        for (int i = 0; i < children.SizeGet(); i++)
        {
            Widget* child = children[i];
            child->VisibleSet(child == state);
            child->EnabledSet(child == state);
        }
        return true;
    }

    const char* StateContainerWidget::TypeNameGet()
    {
        return "StateContainerWidget";
    }

    bool StateContainerWidget::ScriptEventsCheck()
    {
        return true;
    }

    bool StateContainerWidget::ValueTextGet(char* buffer, int bufferSize)
    {
        // Quotes the state's name, or passes null when there is no state.
        ValueTextQuote(StateNameGet(), buffer, bufferSize);
        return true;
    }

    void StateContainerWidget::StateSetWidget(Widget* child)
    {
        // Setting the same child again hides, shows and notifies nothing, so calling
        // StateSet("Open") twice fires one event.
        if (child == state)
            return;
        Widget* old = state;
        if (old)
        {
            old->VisibleSet(false);
            old->EnabledSet(false);
        }
        state = child;
        if (state)
        {
            state->VisibleSet(true);
            state->EnabledSet(true);
        }
        // The event comes after the visibility swap, so handlers see the new child shown and the
        // old one hidden.
        OnStateChange(state, old);
    }

    bool StateContainerWidget::StateSet(const char* childName)
    {
        // A null name or an unknown child answers false and leaves the state as it was.
        Widget* child = childName ? ChildGetByName(childName) : nullptr;
        if (!child)
            return false;
        StateSetWidget(child);
        return true;
    }

    Widget* StateContainerWidget::StateGet()
    {
        return state;
    }

    const char* StateContainerWidget::StateNameGet()
    {
        return state ? state->NameGet() : nullptr;
    }

    void StateContainerWidget::OnStateChange(Widget* newState, Widget* oldState)
    {
        if (theGUIManager.ScriptingEnabledCheck())
        {
            // The literals are allocated on the temporary heap and freed after the call; when a
            // literal comes back null, the script gets "nil".
            char* newLiteral = ScriptManager::QuotedStringCreate(newState ? newState->NameGet() : nullptr, HEAP_TEMP);
            char* oldLiteral = ScriptManager::QuotedStringCreate(oldState ? oldState->NameGet() : nullptr, HEAP_TEMP);
            EventScriptCall("OnStateChange", "%s, %s", newLiteral ? newLiteral : "nil", oldLiteral ? oldLiteral : "nil");
            StringFree(&newLiteral);
            StringFree(&oldLiteral);
        }
        // The native callback runs after the script event.
        if (stateChangeFunction)
            stateChangeFunction(newState, oldState, this, stateChangeData);
    }

    void StateContainerWidget::ChildRemoveBefore(Widget* child)
    {
        // The state is cleared before the base removal, so it never points at the child being
        // removed, and no event fires.
        if (child && (child == state))
            state = nullptr;
        ContainerWidget::ChildRemoveBefore(child);
    }

    bool StateContainerWidget::ChildDetach(Widget* child)
    {
        // Only a child actually held by this container clears the state.
        if (child && (child == state) && (ChildIndexGet(child) >= 0))
            state = nullptr;
        return ContainerWidget::ChildDetach(child);
    }

    void StateContainerWidget::StateChangeFunctionSet(StateChangeFunction function, void* data)
    {
        stateChangeFunction = function;
        stateChangeData = data;
    }

    void StateContainerWidget::StateChangeFunctionClear()
    {
        stateChangeFunction = nullptr;
        stateChangeData = nullptr;
    }

    bool StateContainerWidget::StateChangeFunctionSet(const char* path, StateChangeFunction function, void* data)
    {
        // The dynamic_cast gives null for a missing widget or a widget that is not a state
        // container, and both answer false.
        StateContainerWidget* container = dynamic_cast<StateContainerWidget*>(theGUIManager.WidgetGetByPath(path));
        if (!container)
            return false;
        if (function)
            container->StateChangeFunctionSet(function, data);
        else
            container->StateChangeFunctionClear();
        return true;
    }
}
