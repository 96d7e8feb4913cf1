#include "LayerViewState.h"

#include "JSONFileEditor.h"
#include "MainUpdate.h"
#include "GUI/ContainerWidget.h"
#include "GUI/GUIManager.h"
#include "GUI/LayerWidget.h"
#include "core/DebugOutput.h"
#include "core/EventManager.h"
#include "input/KeyboardManager.h"

#include <cstdio>
#include <cstring>

using namespace Ambrel;

namespace
{
    const int keyEscape = 27;
    // The state line is one Output line; values past this are left out. It
    // stays within the 2048 bytes one Output call takes (with its newline),
    // so a long line is cut between values, not by the Output channel.
    const int LINE_SIZE = 2040;
    const int VALUE_SIZE = 512;
}

LayerViewState::LayerViewState() : layerName(nullptr), pushed(false), fileTime(0), jsonFileEditor(nullptr)
{
}

LayerViewState::~LayerViewState()
{
}

void LayerViewState::Init()
{
    // A missing layer is reported by the GUI; the window stays open and
    // empty so that the layer file can still be fixed.
    fileTime = GUILayerFileTimeGet(layerName);
    pushed = layerName && theGUIManager.Push(layerName, nullptr, nullptr);
    theGUIManager.TransitionStart("Enter");
    // Lower than the GUI's: runs after its reload.
    theEventManager.Register("OnOSFocusGain", this, &LayerViewState::OnOSFocusGain, -1);
}

void LayerViewState::OnOSFocusGain()
{
    if (!layerName || LayerGet())
        return;
    int64_t time = GUILayerFileTimeGet(layerName);
    if (time == fileTime)
        return;
    fileTime = time;
    // The empty layers left by a file that did not parse go first.
    ContainerWidget* root = theGUIManager.RootGet();
    for (int i = root ? root->ChildCountGet() - 1 : -1; i >= 0; i--)
    {
        LayerWidget* layer = dynamic_cast<LayerWidget*>(root->ChildGet(i));
        if (layer && !layer->NameGet())
            root->ChildRemove(layer);
    }
    if (theGUIManager.Push(layerName, nullptr, nullptr))
    {
        pushed = true;
        theGUIManager.TransitionStart("Enter");
    }
}

void LayerViewState::Deinit()
{
    theEventManager.UnregisterAll(this);
    if (jsonFileEditor)
        jsonFileEditor->Deinit();
    if (pushed)
        theGUIManager.Pop();
    pushed = false;
}

void LayerViewState::Update()
{
    if (theKeyboardManager.KeyPressedCheck(keyEscape))
        theMainUpdate.QuitRequest();
    if (jsonFileEditor)
        jsonFileEditor->Update();
}

LayerWidget* LayerViewState::LayerGet()
{
    ContainerWidget* root = theGUIManager.RootGet();
    if (!root || !layerName)
        return nullptr;
    for (int i = root->ChildCountGet() - 1; i >= 0; i--)
    {
        LayerWidget* layer = dynamic_cast<LayerWidget*>(root->ChildGet(i));
        if (layer && !layer->DestroyPendingGet() && layer->NameGet() && (strcmp(layer->NameGet(), layerName) == 0))
            return layer;
    }
    return nullptr;
}

void LayerViewState::ValuesAppend(Widget* widget, char* path, int pathLength, char* line, int lineSize)
{
    const char* widgetName = widget->NameGet() ? widget->NameGet() : "";
    int length = pathLength;
    length += snprintf(path + length, (size_t)(GUIManager::PATH_SIZE - length), "%s%s", (length > 0) ? "." : "", widgetName);
    if (length >= GUIManager::PATH_SIZE)
        length = GUIManager::PATH_SIZE - 1;
    char value[VALUE_SIZE];
    if (widget->ValueTextGet(value, (int)sizeof(value)))
    {
        int used = (int)strlen(line);
        int needed = snprintf(nullptr, 0, " %s=%s", path, value);
        if (used + needed < lineSize)
            snprintf(line + used, (size_t)(lineSize - used), " %s=%s", path, value);
    }
    int count = widget->ChildCountGet();
    for (int i = 0; i < count; i++)
    {
        Widget* child = widget->ChildGet(i);
        if (child && !child->DestroyPendingGet())
            ValuesAppend(child, path, length, line, lineSize);
    }
    path[pathLength] = 0;
}

void LayerViewState::StatePrint()
{
    static char line[LINE_SIZE];
    snprintf(line, sizeof(line), "State: layer=%s", layerName ? layerName : "");
    LayerWidget* layer = LayerGet();
    if (!layer)
    {
        DebugPrintf("%s missing\n", line);
        return;
    }
    char path[GUIManager::PATH_SIZE];
    path[0] = 0;
    ValuesAppend(layer, path, 0, line, LINE_SIZE);
    DebugPrintf("%s\n", line);
}
